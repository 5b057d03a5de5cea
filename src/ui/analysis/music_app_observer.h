// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Keeps the user's listening history from other music players (tracks by genre and artist, and the
// genre suggestions dismissed) and stores it in the user defaults after every change.
#include <QObject>

#include <functional>
#include <optional>
#include <string>

#include "core/models/listening_genre_history.h"
#include "core/support/date.h"
#include "core/support/user_defaults.h"

namespace sorvane {

class MusicAppObserver final : public QObject {
    Q_OBJECT

public:
    using Clock = std::function<support::Date()>;

    // Loads the stored history; a missing or unreadable entry gives the empty history.
    explicit MusicAppObserver(support::UserDefaults& defaults, Clock clock = &support::Date::now,
                              QObject* parent = nullptr);

    const ListeningGenreHistory& history() const { return history_; }

    // Records one track played in another application now, then stores the history.
    void recordExternal(const std::string& genre, const std::optional<std::string>& artist);
    // Dismisses the genre behind the current suggestion, if there is one, then stores the history.
    void dismissSuggestion();

signals:
    void historyChanged();

private:
    void persist();

    support::UserDefaults& defaults_;
    Clock clock_;
    ListeningGenreHistory history_;
};

}  // namespace sorvane
