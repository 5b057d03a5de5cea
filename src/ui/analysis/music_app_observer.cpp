// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/analysis/music_app_observer.h"

#include <nlohmann/json.hpp>

#include "core/support/json_error.h"
#include "core/support/settings_registry.h"

namespace sorvane {
namespace {

// Malformed JSON and well-formed JSON that the history rejects both end as nothing, so the
// constructor keeps its empty history instead of failing.
std::optional<ListeningGenreHistory> decode(const std::vector<std::uint8_t>& bytes) {
    try {
        return ListeningGenreHistory::fromJson(nlohmann::json::parse(bytes.begin(), bytes.end()));
    } catch (const nlohmann::json::exception&) {
        return std::nullopt;
    } catch (const support::JsonError&) {
        return std::nullopt;
    }
}

}  // namespace

// Only a reference to the defaults is kept, and persist() writes through it, so they must outlive
// this object.
MusicAppObserver::MusicAppObserver(support::UserDefaults& defaults, Clock clock, QObject* parent)
    : QObject(parent), defaults_(defaults), clock_(std::move(clock)) {
    if (const auto bytes = settings::listeningGenreHistory.read(defaults_)) {
        if (auto stored = decode(*bytes)) history_ = std::move(*stored);
    }
}

void MusicAppObserver::recordExternal(const std::string& genre, const std::optional<std::string>& artist) {
    // The view points into the caller's string, which stays alive for the whole record() call.
    std::optional<std::string_view> artistView;
    if (artist) artistView = *artist;
    history_.record(genre, artistView, clock_());
    // Listeners run before the save: they see the new history through history(), while the
    // defaults still hold the previous one.
    emit historyChanged();
    persist();
}

void MusicAppObserver::dismissSuggestion() {
    const auto suggestion = history_.suggestedPreset();
    if (!suggestion) return;
    history_.dismissedGenres.insert(suggestion->source);
    emit historyChanged();
    persist();
}

// A failed conversion to JSON is swallowed here: the change stays in memory, and the next
// successful save includes it.
void MusicAppObserver::persist() {
    try {
        // Texts from other players may hold invalid UTF-8: store them with replacement characters
        // rather than lose every later save.
        const std::string text = history_.toJson().dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        settings::listeningGenreHistory.write(defaults_, support::UserDefaults::Bytes(text.begin(), text.end()));
    } catch (const support::JsonError&) {
        // The previous stored value stays.
    } catch (const nlohmann::json::exception&) {}
}

}  // namespace sorvane
