// SPDX-License-Identifier: GPL-3.0-or-later
// A core record the platform layer must not use.
#pragma once
