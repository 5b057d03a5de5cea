// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The heap the window's start grows into. On a virtual machine the first touch of each fresh 4 KiB
// page costs more than the work done on it, and building the window touches thousands; so the heap
// grows once by a large step that asks for huge pages (one touch per 2 MiB), and after the first
// frame it grows and shrinks in the allocator's usual steps again.
#include <cstddef>

namespace sorvane {

struct StartHeap {
    StartHeap() = delete;

    // How far the heap grows at once for the start.
    static constexpr std::size_t kReserve = std::size_t{64} << 20;

    // Grows the heap by kReserve and advises huge pages on it. Blocks smaller than 4 MiB come from
    // the heap from now on: once its pad is set the allocator no longer raises that limit itself
    // (it would, to the size of each larger mapped block freed), so it is set to what the start's
    // own 4 MiB blocks would raise it to. Does nothing under an allocator that takes no options
    // (the sanitizers'). Call before the window is built.
    static void reserve();
    // Gives back what the start left free (the rest of the reserve, and the pages of the blocks it
    // freed), so the desk holds what it would without the reserve; call after the first frame.
    static void release();
};

}  // namespace sorvane
