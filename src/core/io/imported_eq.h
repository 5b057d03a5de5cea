// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A parametric EQ read from AutoEq or EqualizerAPO text: model name, preamp and filters.
#include "core/models/parametric_filter.h"

#include <string>
#include <vector>

namespace sorvane {

struct ImportedEQ {
    std::string modelName;
    double preampDb = 0;
    std::vector<ParametricFilterSpec> filters;

    bool operator==(const ImportedEQ&) const = default;
};

}  // namespace sorvane
