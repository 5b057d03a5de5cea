// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/support/huge_pages.h"

#include <sys/mman.h>

#include <cstdint>

namespace sorvane::support {

// Rounds the start up and the end down, so 1 MiB to 5 MiB advises only 2 to 4 MiB. A range holding
// no whole huge page makes no call.
void adviseHugePagesWithin(const void* from, const void* to) {
    const std::uintptr_t start =
        (reinterpret_cast<std::uintptr_t>(from) + kHugePageSize - 1) / kHugePageSize * kHugePageSize;
    const std::uintptr_t end = reinterpret_cast<std::uintptr_t>(to) / kHugePageSize * kHugePageSize;
    if (end > start) madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE);
}

}  // namespace sorvane::support
