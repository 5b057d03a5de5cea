// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Memory the process touches all at once (the start's heap, large pictures) asks the kernel for
// huge pages: one page fault per 2 MiB instead of one per 4 KiB.
#include <cstddef>

namespace sorvane::support {

inline constexpr std::size_t kHugePageSize = std::size_t{2} << 20;

// Advises huge pages for the whole huge pages between `from` and `to`; the ragged ends keep
// ordinary pages. Without huge pages (switched off, or none free) the range stays as it was.
void adviseHugePagesWithin(const void* from, const void* to);

}  // namespace sorvane::support
