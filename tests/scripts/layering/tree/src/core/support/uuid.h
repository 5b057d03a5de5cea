// SPDX-License-Identifier: GPL-3.0-or-later
// A core helper the platform layer may use.
#pragma once
