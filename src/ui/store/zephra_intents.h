// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The ten shortcuts of the desk: five drive the player deck (play or pause, next, previous, arm,
// toggle lyrics) and five shape the sound of the route being listened to (AI Tune, band pace,
// adjust bands, louder or quieter, shape the EQ). Each answers with the sentence for the user and
// never fails. Main thread only.
#include <QString>

#include <optional>
#include <vector>

#include "core/support/user_defaults.h"
#include "core/support/uuid.h"
#include "ui/store/zephra_band_choice.h"
#include "ui/store/zephra_band_pace.h"

namespace sorvane {

class LocalPlayerModel;
class RouteStore;

class ZephraIntents final {
public:
    // The change in dB each shape-the-EQ parameter asks of its band; 0 leaves the band alone.
    struct EQShape {
        double bass = 0;      // 62 Hz
        double warmth = 0;    // 250 Hz
        double balance = 0;   // 500 Hz
        double mids = 0;      // 1 kHz
        double presence = 0;  // 2 kHz
        double treble = 0;    // 8 kHz
        double air = 0;       // 16 kHz
    };

    // `standardDefaults` holds the lyrics settings, which toggling lyrics changes even with no store.
    explicit ZephraIntents(support::UserDefaults& standardDefaults) : standardDefaults_(standardDefaults) {}

    QString playPause();
    QString nextTrack();
    QString previousTrack();
    QString armDeck();
    QString toggleLyrics();

    QString aiTune();
    QString setBandPace(ZephraBandPace pace);
    // `bands` empty means bass alone; a band named twice counts once. `amountDb` is 2...4.
    QString adjustBand(const std::vector<ZephraBandChoice>& bands, bool up, int amountDb);
    QString loudness(bool up);
    QString shapeEQ(const EQShape& shape);

    // `answer` as it is while a change made now can be saved to `settings` (asked of the disk now,
    // as the change itself is saved a moment later); otherwise followed by the warning that the
    // change will not survive a restart.
    static QString withKeepNotice(const support::UserDefaults& settings, const QString& answer);

private:
    // The deck's model, its route created and started when needed; or the sentence to answer
    // instead: none while no store runs, the route's start error when its engine failed to start.
    struct ArmedPlayer {
        LocalPlayerModel* player = nullptr;
        std::optional<QString> startFailure;
    };
    static ArmedPlayer armedPlayer(const QString& label);
    // The first live route in desk order, else the selected one.
    static std::optional<support::Uuid> targetRoute(const RouteStore& store);
    QString movePlayer(const QString& label, bool forward);

    support::UserDefaults& standardDefaults_;
};

}  // namespace sorvane
