#pragma once
// Counts the heap allocations (operator new) made on the calling thread, so tests can check that
// real-time and per-block code allocates nothing once it runs.
#include <cstdint>

namespace sorvane::testing {

// Allocations made by operator new on this thread since it started.
std::uint64_t allocationsOnThisThread();

}  // namespace sorvane::testing
