// SPDX-License-Identifier: GPL-3.0-or-later
// A platform header that uses the core's helpers, which it may.
#pragma once

#include "../core/support/uuid.h"
#include "core/support/uuid.h"
