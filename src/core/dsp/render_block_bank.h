// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What an equaliser's render side takes for one block: the coefficient bank it holds until the block
// ends, and whether the stage is bypassed for that block.
namespace sorvane {

template <class Bank>
struct RenderBlockBank {
    Bank* bank = nullptr;
    bool bypassed = false;
};

}  // namespace sorvane
