// SPDX-License-Identifier: GPL-3.0-or-later
// A store header that uses the kit below it in every allowed spelling.
#pragma once

#include "../kit/kit_item.h"
#include "ui//kit/kit_item.h"
#include "ui/kit/kit_item.h"
#include <ui/kit/kit_item.h>
