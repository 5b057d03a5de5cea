// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/dsp/simd_path.h"

#include <initializer_list>

namespace sorvane {

namespace {

#if defined(__x86_64__)
// Tells which instruction sets this processor can run, using the compiler's CPU feature checks on
// x86-64 and a fixed answer of portable alone on other targets. The fastest path comes from trying
// the widest set first, and that result is kept for the rest of the process.
bool cpuRuns(SimdPath path) {
    __builtin_cpu_init();
    switch (path) {
        case SimdPath::portable:
        case SimdPath::sse2:
            return true;
        case SimdPath::avx2:
            return __builtin_cpu_supports("avx2");
        case SimdPath::avx512:
            // AVX-512 is split into extensions that a CPU reports separately, so one with avx512f
            // but not the other three fails here and detection moves on to avx2.
            return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512vl") &&
                   __builtin_cpu_supports("avx512dq") && __builtin_cpu_supports("avx512bw");
    }
    return false;
}
#else
bool cpuRuns(SimdPath path) {
    return path == SimdPath::portable;
}
#endif

SimdPath detectFastest() {
    for (SimdPath path : {SimdPath::avx512, SimdPath::avx2, SimdPath::sse2}) {
        if (cpuRuns(path)) return path;
    }
    return SimdPath::portable;
}

}  // namespace

bool isSimdPathAvailable(SimdPath path) {
    return cpuRuns(path);
}

SimdPath fastestSimdPath() {
    static const SimdPath fastest = detectFastest();
    return fastest;
}

const char* simdPathName(SimdPath path) {
    switch (path) {
        case SimdPath::portable:
            return "portable";
        case SimdPath::sse2:
            return "sse2";
        case SimdPath::avx2:
            return "avx2";
        case SimdPath::avx512:
            return "avx512";
    }
    return "portable";
}

}  // namespace sorvane
