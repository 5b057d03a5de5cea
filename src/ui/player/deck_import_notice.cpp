// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/player/deck_import_notice.h"

#include <algorithm>
#include <climits>

namespace sorvane {

DeckImportNotice::DeckImportNotice(std::chrono::milliseconds hold, QObject* parent) : QObject(parent), hold_(hold) {}

QString DeckImportNotice::textFor(std::size_t found, std::size_t added) {
    if (found == 0) return tr("No supported audio in that drop.");
    // The plural form takes an int, so the count is capped before the cast, which could otherwise
    // wrap.
    return tr("Added %n track(s).", nullptr, static_cast<int>(std::min<std::size_t>(added, INT_MAX)));
}

void DeckImportNotice::show(const QString& text) {
    const std::uint64_t token = ++token_;
    if (text_ != text) {
        text_ = text;
        emit textChanged();
    }
    // A repeated text emits no change, yet its new token restarts the hold. With 4000 ms, shows at
    // 0 s and 3 s leave the first timer stale at 4 s, and the notice clears at 7 s.
    QTimer::singleShot(hold_, this, [this, token] { expire(token); });
}

void DeckImportNotice::expire(std::uint64_t token) {
    if (token != token_ || text_.isEmpty()) return;
    text_.clear();
    emit textChanged();
}

}  // namespace sorvane
