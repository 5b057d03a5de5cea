// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A player model for the lyrics view tests, as the QML singleton LyricsTestPlayer of the module
// Zephra.LyricsTest: one track on a scripted engine whose lyrics look-up the test answers.
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <vector>

#include "fake_player_engine.h"
#include "ui/playback/local_player_model.h"

namespace sorvane::testing {

class LyricsTestPlayer : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(LyricsTestPlayer)
    QML_SINGLETON
    Q_PROPERTY(sorvane::LocalPlayerModel* player READ player NOTIFY playerChanged)

public:
    LyricsTestPlayer();
    ~LyricsTestPlayer() override;

    LocalPlayerModel* player() const { return player_.get(); }

    // A fresh model playing "/music/Night Drive.flac" (200 s), its lyrics look-up pending.
    Q_INVOKABLE void reset();
    // Answers the pending look-up with the lines of LRC or plain text; none for empty text.
    Q_INVOKABLE void answerLrc(const QString& text);
    Q_INVOKABLE void answerPlain(const QString& text);
    // Asks for the lyrics again, leaving the look-up pending.
    Q_INVOKABLE void lookUpAgain();

signals:
    void playerChanged();

private:
    void answer(std::vector<LyricLine> lines);

    std::shared_ptr<FakePlayerEngine> engine_;
    std::unique_ptr<LocalPlayerModel> player_;
    std::function<void(std::vector<LyricLine>)> pending_;
};

}  // namespace sorvane::testing
