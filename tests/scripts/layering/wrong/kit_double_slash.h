// SPDX-License-Identifier: GPL-3.0-or-later
// The kit reaching up to the store through an empty path part.
#pragma once

#include "ui//store/route_store.h"
