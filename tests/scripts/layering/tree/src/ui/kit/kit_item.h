// SPDX-License-Identifier: GPL-3.0-or-later
// A kit header the store may use.
#pragma once
