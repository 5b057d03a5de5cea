// SPDX-License-Identifier: GPL-3.0-or-later
// The design kinds of a second-order filter section.
#pragma once

namespace sorvane {

enum class BiquadKind {
    peaking,
    lowShelf,
    highShelf
};

}  // namespace sorvane
