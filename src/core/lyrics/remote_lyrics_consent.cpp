#include "core/lyrics/remote_lyrics_consent.h"

#include <string>

#include "core/support/user_defaults.h"

namespace sorvane {

bool RemoteLyricsConsent::hasAnswered() const {
    return defaults_.get<bool>(key).has_value();
}

bool RemoteLyricsConsent::declined() const {
    return defaults_.get<bool>(key) == false;
}

bool RemoteLyricsConsent::granted() const {
    return defaults_.get<bool>(key) == true;
}

void RemoteLyricsConsent::record(bool ownsMusic) {
    defaults_.set(key, ownsMusic);
}

}  // namespace sorvane
