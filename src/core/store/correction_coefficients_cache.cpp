// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/store/correction_coefficients_cache.h"

#include "core/support/number_format.h"

namespace sorvane {

namespace {

// Filter sections for a route's two EQs are designed on demand and kept per route. A request
// builds a text key from both EQs and compares it, then the filters themselves, with the route's
// entry; if anything differs the whole entry is designed again and replaced. The helpers here
// treat a missing profile as an empty filter list, so that both sides of the comparison agree.
std::string keyPart(const CorrectionEQ& eq) {
    const std::string id = eq.profile() ? eq.profile()->id : "-";
    return id + (eq.isBypassed() ? "|true|" : "|false|") + support::formatFixed(eq.sampleRate(), 1);
}

std::vector<ParametricFilterSpec> filtersOf(const CorrectionEQ& eq) {
    return eq.profile() ? eq.profile()->filters : std::vector<ParametricFilterSpec>{};
}

// Compares in place, without copying the profile's filters. An EQ without a profile matches only
// an entry that was also made from no filters.
bool designedFrom(const std::vector<ParametricFilterSpec>& kept, const CorrectionEQ& eq) {
    return eq.profile() ? kept == eq.profile()->filters : kept.empty();
}

void appendSections(std::vector<BiquadCoefficients>& sections, const CorrectionEQ& eq) {
    if (!eq.profile() || eq.isBypassed()) return;
    for (const ParametricFilterSpec& filter : eq.profile()->filters) {
        sections.push_back(BiquadCoefficients::designSafe(biquadKind(filter.shape), eq.sampleRate(), filter.frequencyHz,
                                                          filter.gainDb, filter.q));
    }
}

}  // namespace

std::string CorrectionCoefficientsCache::key(const CorrectionEQ& correction, const CorrectionEQ& imported) {
    return keyPart(correction) + "|" + keyPart(imported);
}

// The returned reference points into the map. It stays valid while other routes are added, but a
// redesign for this route changes what it refers to and forget ends its life.
const std::vector<BiquadCoefficients>& CorrectionCoefficientsCache::coefficients(const support::Uuid& routeID,
                                                                                 const CorrectionEQ& correction,
                                                                                 const CorrectionEQ& imported) {
    std::string wanted = key(correction, imported);
    const auto found = entries_.find(routeID);
    if (found != entries_.end() && found->second.key == wanted &&
        designedFrom(found->second.correctionFilters, correction) &&
        designedFrom(found->second.importedFilters, imported)) {
        return found->second.sections;
    }
    // The filters are kept even for a bypassed EQ, which adds no sections, because the lookup
    // compares them whatever the bypass says.
    Entry entry{std::move(wanted), filtersOf(correction), filtersOf(imported), {}};
    appendSections(entry.sections, correction);
    appendSections(entry.sections, imported);
    return entries_.insert_or_assign(routeID, std::move(entry)).first->second.sections;
}

void CorrectionCoefficientsCache::forget(const support::Uuid& routeID) {
    entries_.erase(routeID);
}

std::optional<std::string> CorrectionCoefficientsCache::cachedKey(const support::Uuid& routeID) const {
    const auto found = entries_.find(routeID);
    if (found == entries_.end()) return std::nullopt;
    return found->second.key;
}

}  // namespace sorvane
