// SPDX-License-Identifier: GPL-3.0-or-later
// The platform layer reaching up to the user interface.
#pragma once

#include "ui/store/route_store.h"
