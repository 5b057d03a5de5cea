// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/lyrics/remote_lyrics_consent.h"

#include <string>

#include "core/support/settings_registry.h"
#include "core/support/user_defaults.h"

namespace sorvane {

bool RemoteLyricsConsent::hasAnswered() const {
    // The setting is read afresh on each call and nothing is cached here, so the three questions
    // cannot disagree with storage.
    return settings::remoteLyricsAttestation.read(defaults_).has_value();
}

// An empty optional equals neither false nor true, so an unanswered question gives false here and
// in granted().
bool RemoteLyricsConsent::declined() const {
    return settings::remoteLyricsAttestation.read(defaults_) == false;
}

bool RemoteLyricsConsent::granted() const {
    return settings::remoteLyricsAttestation.read(defaults_) == true;
}

void RemoteLyricsConsent::record(bool ownsMusic) {
    settings::remoteLyricsAttestation.write(defaults_, ownsMusic);
}

}  // namespace sorvane
