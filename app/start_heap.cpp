// SPDX-License-Identifier: GPL-3.0-or-later
#include "start_heap.h"

#include "core/support/huge_pages.h"

#include <malloc.h>
#include <unistd.h>

#include <array>
#include <cstdlib>

namespace sorvane {

namespace {

// The allocator's own top pad, which release() restores.
constexpr int kUsualTopPad = 128 << 10;
// Setting the pad fixes the mmap threshold, which the allocator otherwise raises to the largest
// block freed; these are the values it would take after a 4 MiB block (the trim threshold twice it).
constexpr int kLargestHeapBlock = 4 << 20;
constexpr int kTrimThreshold = 2 * kLargestHeapBlock;
// A block below the smallest mmap threshold, so it comes from the heap and grows it by the pad.
constexpr std::size_t kGrowingBlock = std::size_t{64} << 10;
constexpr std::size_t kMostGrowingBlocks = 64;

// Whether reserve() changed the allocator's options, so release() has something to undo.
bool reserved = false;

char* heapEnd() {
    return static_cast<char*>(sbrk(0));
}

// Allocates small blocks until the heap has grown (the first block the heap's free top cannot hold
// grows it by the pad), then frees them back into the grown top.
void growHeap(const char* before) {
    std::array<void*, kMostGrowingBlocks> blocks{};
    std::size_t count = 0;
    while (heapEnd() == before && count < blocks.size()) blocks[count++] = std::malloc(kGrowingBlock);
    for (std::size_t index = 0; index < count; ++index) std::free(blocks[index]);
}

}  // namespace

void StartHeap::reserve() {
    const char* before = heapEnd();
    if (before == reinterpret_cast<char*>(-1)) return;
    if (mallopt(M_TOP_PAD, static_cast<int>(kReserve)) != 1) return;
    reserved = true;
    mallopt(M_MMAP_THRESHOLD, kLargestHeapBlock);
    mallopt(M_TRIM_THRESHOLD, kTrimThreshold);
    growHeap(before);
    support::adviseHugePagesWithin(before, heapEnd());
}

void StartHeap::release() {
    if (!reserved) return;
    reserved = false;
    mallopt(M_TOP_PAD, kUsualTopPad);
    malloc_trim(0);
}

}  // namespace sorvane
