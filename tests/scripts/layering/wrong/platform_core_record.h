// SPDX-License-Identifier: GPL-3.0-or-later
// The platform layer reaching a core record.
#pragma once

#include "core/models/route_record.h"
