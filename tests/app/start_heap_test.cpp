// SPDX-License-Identifier: GPL-3.0-or-later
#include "start_heap.h"

#include <gtest/gtest.h>
#include <malloc.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace sorvane {
namespace {

char* heapEnd() {
    return static_cast<char*>(sbrk(0));
}

// A block of 1 MiB, written so the compiler keeps the allocation, and freed.
void allocateAndFreeABlock() {
    auto* volatile block = static_cast<char*>(std::malloc(std::size_t{1} << 20));
    block[0] = 1;
    std::free(block);
}

// The kernel's flags of the mapping that holds `address` ("hg": huge pages advised), from smaps.
std::string mappingFlags(std::uintptr_t address) {
    std::ifstream smaps("/proc/self/smaps");
    bool inside = false;
    for (std::string line; std::getline(smaps, line);) {
        std::uintptr_t start = 0;
        std::uintptr_t end = 0;
        char dash = 0;
        std::istringstream range(line);
        if (range >> std::hex >> start >> dash >> end && dash == '-') {
            inside = start <= address && address < end;
        } else if (inside && line.rfind("VmFlags:", 0) == 0) {
            return line;
        }
    }
    return {};
}

TEST(StartHeapTest, GrowsTheHeapOnceWithHugePagesAndGivesTheRestBackAfterRelease) {
    if (mallopt(M_TOP_PAD, 128 << 10) != 1) GTEST_SKIP() << "this allocator takes no options";
    const char* before = heapEnd();

    StartHeap::reserve();
    const char* grown = heapEnd();
    // keepcost: the free top of the heap, what it can hand out before it grows again.
    ASSERT_GE(mallinfo2().keepcost, StartHeap::kReserve * 7 / 8);
    const std::uintptr_t middle = reinterpret_cast<std::uintptr_t>(before + (grown - before) / 2);
    EXPECT_NE(mappingFlags(middle).find(" hg"), std::string::npos) << mappingFlags(middle);

    // A block from the top, freed: while the reserve holds, the heap keeps it.
    allocateAndFreeABlock();
    EXPECT_GE(mallinfo2().keepcost, StartHeap::kReserve * 7 / 8);

    StartHeap::release();
    allocateAndFreeABlock();
    EXPECT_LT(mallinfo2().keepcost, StartHeap::kReserve / 8);
    EXPECT_LT(heapEnd(), grown - StartHeap::kReserve / 2);
}

}  // namespace
}  // namespace sorvane
