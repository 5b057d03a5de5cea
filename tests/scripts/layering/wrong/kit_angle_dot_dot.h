// SPDX-License-Identifier: GPL-3.0-or-later
// The kit reaching up to the store in angle brackets, through its own folder and back.
#pragma once

#include <ui/./kit/../store/route_store.h>
