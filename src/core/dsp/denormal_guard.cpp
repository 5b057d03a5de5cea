// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/dsp/denormal_guard.h"

#if defined(__x86_64__) || defined(_M_X64) || defined(__SSE2__)
#include <xmmintrin.h>
// Sets and queries the flush bits in the calling thread's floating-point control register, MXCSR
// on x86 and FPCR on 64-bit Arm. The platform macro defined here selects the branch each method
// compiles; on other targets enabling does nothing and the query returns false.
#define SORVANE_FTZ_X86 1
#elif defined(__aarch64__)
#include <fenv.h>
#define SORVANE_FTZ_ARM64 1
#endif

namespace sorvane {

namespace {

#if defined(SORVANE_FTZ_X86)
constexpr unsigned int flushToZeroBit = 1u << 15;      // MXCSR FTZ
constexpr unsigned int denormalsAreZeroBit = 1u << 6;  // MXCSR DAZ
constexpr unsigned int requiredBits = flushToZeroBit | denormalsAreZeroBit;
#elif defined(SORVANE_FTZ_ARM64)
constexpr unsigned long long flushToZeroBit = 1ull << 24;  // FPCR FZ
#endif

}  // namespace

void DenormalGuard::enableFlushToZero() {
#if defined(SORVANE_FTZ_X86)
    const unsigned int csr = _mm_getcsr();
    // Skips the register write only when both bits are set; otherwise the OR adds what is missing
    // and leaves the rounding and exception bits as they were.
    if ((csr & requiredBits) == requiredBits) return;
    _mm_setcsr(csr | requiredBits);
#elif defined(SORVANE_FTZ_ARM64)
    fenv_t env;
    fegetenv(&env);
    if (env.__fpcr & flushToZeroBit) return;
    env.__fpcr |= flushToZeroBit;
    fesetenv(&env);
#endif
}

bool DenormalGuard::isFlushToZeroEnabled() {
#if defined(SORVANE_FTZ_X86)
    return (_mm_getcsr() & requiredBits) == requiredBits;
#elif defined(SORVANE_FTZ_ARM64)
    fenv_t env;
    fegetenv(&env);
    return (env.__fpcr & flushToZeroBit) != 0;
#else
    return false;
#endif
}

}  // namespace sorvane
