// SPDX-License-Identifier: GPL-3.0-or-later
// The platform layer reaching a core record through the helpers' folder and back.
#pragma once

#include "../core/support/../models/route_record.h"
