// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The sections of a route's headphone correction and imported parametric EQ, for the editor's
// curve, designed once per change of either EQ and otherwise taken from a per-route cache.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/dsp/biquad_coefficients.h"
#include "core/dsp/correction_eq.h"
#include "core/models/parametric_filter.h"
#include "core/support/uuid.h"

namespace sorvane {

class CorrectionCoefficientsCache {
public:
    // The correction's sections followed by the imported EQ's; an EQ contributes only while it has
    // a profile and is not bypassed. Preamps are not sections.
    const std::vector<BiquadCoefficients>& coefficients(const support::Uuid& routeID, const CorrectionEQ& correction,
                                                        const CorrectionEQ& imported);
    void forget(const support::Uuid& routeID);

    // The key of the route's cached sections, none before the first call.
    std::optional<std::string> cachedKey(const support::Uuid& routeID) const;

    // "<profile id or ->|<bypass>|<rate>" for the correction, then the same for the imported EQ,
    // the rate with one decimal: "p1|false|48000.0|-|false|48000.0".
    static std::string key(const CorrectionEQ& correction, const CorrectionEQ& imported);

private:
    // The key alone misses a profile whose filters changed under the same identifier, so the
    // filters the sections were designed from are kept and compared as well.
    struct Entry {
        std::string key;
        std::vector<ParametricFilterSpec> correctionFilters;
        std::vector<ParametricFilterSpec> importedFilters;
        std::vector<BiquadCoefficients> sections;
    };

    std::map<support::Uuid, Entry> entries_;
};

}  // namespace sorvane
