// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/store/ai_status_line.h"

#include <gtest/gtest.h>

namespace sorvane {
namespace {

// Checks the status line that AIStatusLine::make joins from separate parts with a middle dot. The
// scope decides the opening part, a headphone name and the polish flag each add one, and the tweak
// range closes the line; without a scope there is no line. The string below serves as expected
// text and, in the localizer test, also as the key of that last part.
const std::string tweakRange = "full ±12 dB tweak range on every band";

RecommendationInput inputWith(bool confident, std::optional<std::string> genre, std::optional<std::string> artist,
                              std::optional<std::string> headphone) {
    RecommendationInput input;
    input.prominenceConfident = confident;
    input.taste.dominantGenre = std::move(genre);
    input.taste.dominantArtist = std::move(artist);
    input.headphone.profileName = std::move(headphone);
    return input;
}

TEST(AIStatusLineTest, PartsFollowTheScopeAndJoinInOrder) {
    struct Case {
        const char* label;
        std::optional<RecommendationScope> scope;
        RecommendationInput input;
        bool polish;
        std::optional<std::string> line;
    };
    // Song scope ignores the genre, and in taste scope an artist without a genre still counts as
    // no history. The names containing %1 and %2 must come out untouched: inserted text is not
    // searched again for placeholders.
    const Case cases[] = {
        {"off", std::nullopt, inputWith(true, "Jazz", std::nullopt, "HD 600"), true, std::nullopt},
        {"song, listening", RecommendationScope::song, inputWith(false, "Jazz", std::nullopt, std::nullopt), false,
         "listening to the song… · " + tweakRange},
        {"song, everything", RecommendationScope::song, inputWith(true, std::nullopt, std::nullopt, "HD 600"), true,
         "song analysis live · compensating HD 600 · on-device model polish applied · " + tweakRange},
        {"taste, no history", RecommendationScope::taste, inputWith(true, std::nullopt, "Nobody", std::nullopt), false,
         "no listening history yet · " + tweakRange},
        {"taste, genre", RecommendationScope::taste, inputWith(false, "Jazz", std::nullopt, std::nullopt), false,
         "your taste: Jazz · " + tweakRange},
        {"taste, genre and artist", RecommendationScope::taste, inputWith(false, "Jazz", "Nina %2", "HD %1"), false,
         "your taste: Jazz · Nina %2 · compensating HD %1 · " + tweakRange},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(AIStatusLine::make(c.scope, c.input, c.polish), c.line);
    }
}

TEST(AIStatusLineTest, EveryPartGoesThroughTheLocalizerWithItsArguments) {
    std::vector<std::string> keys;
    const AIStatusLine::Localizer upper = [&](const std::string& key, const std::vector<std::string>& arguments) {
        keys.push_back(key);
        return "<" + AIStatusLine::substitute(key, arguments) + ">";
    };
    const auto line =
        AIStatusLine::make(RecommendationScope::taste, inputWith(true, "Rock", "Ana", "HD 600"), false, upper);
    // The dot before the artist arrives with the second argument, since the key has nothing
    // between %1 and %2, whereas the dots between parts stay outside the localizer.
    EXPECT_EQ(keys, (std::vector<std::string>{"your taste: %1%2", "compensating %1", tweakRange}));
    EXPECT_EQ(line, "<your taste: Rock · Ana> · <compensating HD 600> · <" + tweakRange + ">");
}

}  // namespace
}  // namespace sorvane
