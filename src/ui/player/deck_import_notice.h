// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The short notice under the deck's header after an import: shown at once, cleared by its own
// timer only while it is still the notice on show (a newer one, even with the same words, stays).
#include <QObject>
#include <QString>
#include <QTimer>

#include <chrono>
#include <cstdint>

namespace sorvane {

class DeckImportNotice final : public QObject {
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds defaultHold{4000};

    explicit DeckImportNotice(std::chrono::milliseconds hold = defaultHold, QObject* parent = nullptr);

    // The notice for an import that found `found` supported files of which `added` were queued.
    static QString textFor(std::size_t found, std::size_t added);

    const QString& text() const { return text_; }
    void show(const QString& text);

signals:
    void textChanged();

private:
    void expire(std::uint64_t token);

    std::chrono::milliseconds hold_;
    QString text_;
    // Raised by every show; a timer clears the notice only when its token is still the current one.
    std::uint64_t token_ = 0;
};

}  // namespace sorvane
