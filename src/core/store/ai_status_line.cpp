// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/store/ai_status_line.h"

namespace sorvane {

AIStatusLine::Localizer AIStatusLine::english() {
    return substitute;
}

std::string AIStatusLine::substitute(const std::string& key, const std::vector<std::string>& arguments) {
    std::string text;
    for (std::size_t at = 0; at < key.size(); ++at) {
        // Only one digit is read, so "%12" is argument 1 followed by the character 2.
        const bool placeholder = key[at] == '%' && at + 1 < key.size() && key[at + 1] >= '1' && key[at + 1] <= '9';
        // The argument count serves as the "no argument" index: "%3" with two arguments fails the
        // test below and is copied as it stands.
        const auto index = placeholder ? static_cast<std::size_t>(key[at + 1] - '1') : arguments.size();
        if (index < arguments.size()) {
            text += arguments[index];
            // Steps over the digit; the loop's own increment passes the percent sign.
            ++at;
        } else {
            text += key[at];
        }
    }
    return text;
}

std::optional<std::string> AIStatusLine::make(const std::optional<RecommendationScope>& scope,
                                              const RecommendationInput& input, bool polishApplied,
                                              const Localizer& localize) {
    if (!scope) return std::nullopt;
    std::vector<std::string> parts;
    if (*scope == RecommendationScope::song) {
        parts.push_back(localize(input.prominenceConfident ? "song analysis live" : "listening to the song…", {}));
    } else if (input.taste.dominantGenre) {
        // The artist argument brings its own separator, so a genre without an artist leaves
        // nothing dangling at "%2".
        const std::string artist = input.taste.dominantArtist ? separator + *input.taste.dominantArtist : "";
        parts.push_back(localize("your taste: %1%2", {*input.taste.dominantGenre, artist}));
    } else {
        parts.push_back(localize("no listening history yet", {}));
    }
    if (input.headphone.profileName) parts.push_back(localize("compensating %1", {*input.headphone.profileName}));
    if (polishApplied) parts.push_back(localize("on-device model polish applied", {}));
    // Added whatever the state, so the parts are never empty once a scope is set.
    parts.push_back(localize("full ±12 dB tweak range on every band", {}));

    std::string line;
    for (const std::string& part : parts) {
        // Tests the text so far, not the position, so a first part translated to nothing leaves no
        // leading separator.
        if (!line.empty()) line += separator;
        line += part;
    }
    return line;
}

}  // namespace sorvane
