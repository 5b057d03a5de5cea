// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/store/learned_genre_fits.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/support/json_error.h"
#include "core/support/settings_registry.h"
#include "core/support/unicode_text.h"

namespace sorvane {
namespace {

using Bytes = support::UserDefaults::Bytes;

// Running averages of tuning curves are loaded from the settings once, at construction, and then
// held in memory. Each recorded curve is validated, folded in or stored fresh, followed by
// eviction and a write of the whole set. What loading could not read is handed to the backup,
// which must get its copy made before that write replaces the stored value.
bool allFinite(const std::vector<double>& values) {
    return std::all_of(values.begin(), values.end(), [](double value) { return std::isfinite(value); });
}

// Needs an old curve at least as long as the new one; record calls it only for equal lengths. The
// count stops at its maximum because signed overflow is undefined.
LearnedFit folded(const LearnedFit& old, const std::vector<double>& curveDb) {
    LearnedFit fit = old;
    if (fit.songCount < std::numeric_limits<std::int64_t>::max()) ++fit.songCount;
    // The count already includes the new curve. A fit of one song at 4 dB that meets 6 dB gets
    // weight 1/2 and becomes 5 dB; from the eighth song on the weight stays 1/8, so old songs fade
    // instead of freezing the average.
    const double weight = 1.0 / static_cast<double>(std::min(fit.songCount, LearnedGenreFits::averagingSongs));
    for (std::size_t i = 0; i < curveDb.size(); ++i) fit.curveDb[i] += weight * (curveDb[i] - fit.curveDb[i]);
    return fit;
}

}  // namespace

LearnedGenreFits::LearnedGenreFits(support::UserDefaults& defaults)
    : defaults_(defaults), backup_(defaults, std::string(settings::learnedGenreFits.key)) {
    load();
}

void LearnedGenreFits::load() {
    std::optional<support::UserDefaults::Value> stored = defaults_.value(settings::learnedGenreFits.key);
    if (!stored) return;
    const Bytes* bytes = std::get_if<Bytes>(&*stored);
    // Parsing runs without exceptions: malformed text gives a discarded value and a setting of
    // another type gives null. Neither is an object, so both count as refused.
    const nlohmann::json parsed =
        bytes ? nlohmann::json::parse(bytes->begin(), bytes->end(), nullptr, false) : nlohmann::json();
    bool refusedAny = !parsed.is_object();
    if (parsed.is_object()) {
        for (const auto& [key, value] : parsed.items()) {
            try {
                fits_.emplace(key, LearnedFit::fromJson(value));
            } catch (const support::JsonError&) {
                refusedAny = true;
            }
        }
    }
    if (refusedAny) backup_.remember(std::move(*stored));
}

std::optional<LearnedFit> LearnedGenreFits::fit(const std::string& key) const {
    const auto found = fits_.find(key);
    if (found == fits_.end()) return std::nullopt;
    return found->second;
}

void LearnedGenreFits::record(const std::string& key, const std::vector<double>& curveDb) {
    // Both are refused before the map changes, because either would make the later JSON writing
    // throw with the bad entry already in memory.
    if (!allFinite(curveDb) || !support::isValidUtf8(key)) return;
    const auto old = fits_.find(key);
    if (old != fits_.end() && old->second.curveDb.size() == curveDb.size()) {
        old->second = folded(old->second, curveDb);
    } else {
        fits_.insert_or_assign(key, LearnedFit{curveDb, 1});
    }
    evictBeyondCapacity(key);
    persist();
}

void LearnedGenreFits::evictBeyondCapacity(const std::string& keep) {
    // Loading sets no limit, so more than one fit may have to go here. With 130 fits, two are
    // evicted.
    if (fits_.size() <= capacity) return;
    std::vector<const std::pair<const std::string, LearnedFit>*> candidates;
    for (const auto& entry : fits_) {
        if (entry.first != keep) candidates.push_back(&entry);
    }
    // The map is in key order already, so a stable sort by song count keeps ties in key order.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const auto* a, const auto* b) { return a->second.songCount < b->second.songCount; });
    // The keys are copied first because the candidates point into the map's nodes, which the
    // erasing destroys.
    std::vector<std::string> evicted;
    for (std::size_t i = 0; i < fits_.size() - capacity; ++i) evicted.push_back(candidates[i]->first);
    for (const std::string& key : evicted) fits_.erase(key);
}

void LearnedGenreFits::persist() {
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
    for (const auto& [key, fit] : fits_) object[key] = fit.toJson();
    // If the copy fails, the stored value stays as it was, while the new fits live on in memory
    // and the next record tries again.
    if (!backup_.copyBeforeOverwrite()) return;
    const std::string text = object.dump();
    settings::learnedGenreFits.write(defaults_, Bytes(text.begin(), text.end()));
}

std::optional<std::string> LearnedGenreFits::fitKey(const AppRoute& route, GenrePreset tastePreset) {
    if (tastePreset == GenrePreset::flat) return std::nullopt;
    const bool correctionApplies = route.correctionProfileID && !route.correctionBypassed;
    const std::string profilePart = correctionApplies ? *route.correctionProfileID : "none";
    return profilePart + "|" + std::string(rawValue(tastePreset));
}

}  // namespace sorvane
