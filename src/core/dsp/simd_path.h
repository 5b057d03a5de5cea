// SPDX-License-Identifier: GPL-3.0-or-later
// The instruction sets the render kernels are built for, and which of them this machine can run.
#pragma once

namespace sorvane {

enum class SimdPath {
    portable,  // plain C++, one section and one channel at a time: the reference arithmetic
    sse2,
    avx2,
    avx512,
};

// Whether this build has the path and this CPU and operating system can run it; portable always.
bool isSimdPathAvailable(SimdPath path);
// The widest available path; detected once, on first use.
SimdPath fastestSimdPath();
const char* simdPathName(SimdPath path);

}  // namespace sorvane
