// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The learned genre fits: per correction profile and genre, the running average of the curves AI Tune
// settled on, kept in the settings as one JSON object from fit key to fit, at most `capacity` fits.
// Fits are read one by one, so a damaged one costs only itself, and a stored value that could not be
// read whole is copied aside before it is first written over. Main thread only.
#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/models/app_route.h"
#include "core/models/genre_preset.h"
#include "core/store/learned_fit.h"
#include "core/support/unreadable_value_backup.h"
#include "core/support/user_defaults.h"

namespace sorvane {

class LearnedGenreFits {
public:
    static constexpr std::size_t capacity = 128;
    // From this many songs on, each new song moves a fit by 1/averagingSongs of the difference.
    static constexpr std::int64_t averagingSongs = 8;

    explicit LearnedGenreFits(support::UserDefaults& defaults);

    // Fits by key; the keys are in Unicode scalar order.
    const std::map<std::string, LearnedFit>& fits() const { return fits_; }
    std::optional<LearnedFit> fit(const std::string& key) const;

    // Folds `curveDb` into the fit under `key`: a fit of the same length moves by 1/min(n, 8) of the
    // difference, n being its new song count; otherwise the curve replaces it with a count of 1. Above
    // `capacity` fits, those with the fewest songs go first (ties by key order), never this one. Then
    // stores all fits. A curve with a non-finite value, or a key that is not UTF-8, changes nothing.
    void record(const std::string& key, const std::vector<double>& curveDb);

    // The key a route's fits are kept under for the taste's genre preset: the route's correction
    // profile id ("none" without one or while bypassed), "|", the preset's raw value. None for flat.
    static std::optional<std::string> fitKey(const AppRoute& route, GenrePreset tastePreset);

    // The settings entry that holds a copy of a stored value that could not be read whole, if any.
    std::optional<std::string> unreadableBackupKey() const { return backup_.backupKey(); }

private:
    void load();
    void evictBeyondCapacity(const std::string& keep);
    void persist();

    support::UserDefaults& defaults_;
    support::UnreadableValueBackup backup_;
    std::map<std::string, LearnedFit> fits_;
};

}  // namespace sorvane
