// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The simulated audio hardware layer lives with the platform layers (the demo desk uses it too).
#include "platform/simulated/simulated_audio_hardware.h"
