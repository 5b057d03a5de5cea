// SPDX-License-Identifier: GPL-3.0-or-later
// Switches the calling thread's floating-point unit to flush subnormal numbers to zero; every
// real-time callback calls it on entry.
#pragma once

namespace sorvane {

class DenormalGuard final {
public:
    DenormalGuard() = delete;

    // Sets flush-to-zero (and denormals-are-zero on x86-64) when not set yet; never clears them.
    static void enableFlushToZero();
    // Whether the calling thread currently flushes subnormal results to zero.
    static bool isFlushToZeroEnabled();
};

}  // namespace sorvane
