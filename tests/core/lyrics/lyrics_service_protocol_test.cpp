// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/lyrics/lyrics_service_protocol.h"

#include <gtest/gtest.h>

namespace sorvane {
namespace {

using Protocol = LyricsServiceProtocol;

// Pins down the text exchanged with the lyrics service, in both directions. A track goes in and a
// percent-encoded query string comes out; a reply body goes in and lyrics text or nothing comes
// out. The calls are static and share no state, so the cases are independent. Track values that
// are missing or unusable are left out of the query, and a reply of the wrong shape gives nullopt,
// not an exception.
TEST(LyricsServiceProtocol, exactMatchQueryEncodesEveryValueAsOneItem) {
    EXPECT_EQ(Protocol::exactMatchQuery({"Me + You & I=1", "Ren\u00e9e", "A/B#?", 215.5}),
              "track_name=Me%20%2B%20You%20%26%20I%3D1&artist_name=Ren%C3%A9e&album_name=A%2FB%23%3F&duration=216");
    // Empty text is left out like a missing value. Seconds are rounded to the nearest whole
    // number: 215.4 gives 215, while 215.5 above gives 216.
    EXPECT_EQ(Protocol::exactMatchQuery({"T", "", "", 215.4}), "track_name=T&duration=215");
    for (std::optional<double> duration :
         {std::optional<double>(0), std::optional<double>(-3), std::optional<double>()}) {
        EXPECT_EQ(Protocol::exactMatchQuery({"T", std::nullopt, std::nullopt, duration}), "track_name=T");
    }
    // 1e300 fits no integer type, so just the leading digits are compared. The match must begin at
    // offset 13, right behind "track_name=T&".
    EXPECT_EQ(Protocol::exactMatchQuery({"T", std::nullopt, std::nullopt, 1e300}).find("duration=1000000"),
              std::string("track_name=T&").size());
}

TEST(LyricsServiceProtocol, searchSendsTitleAndArtistOnly) {
    // Title and artist are joined by one space, which becomes %20. An empty artist must not leave
    // a trailing space.
    EXPECT_EQ(Protocol::searchQuery({"Song", "Band", "Album", 100}), "q=Song%20Band");
    EXPECT_EQ(Protocol::searchQuery({"Song", "", "Album", 100}), "q=Song");
}

struct ReplyCase {
    const char* body;
    std::optional<std::string> text;
};

TEST(LyricsServiceProtocol, exactMatchReplyPrefersSyncedText) {
    const std::vector<ReplyCase> cases = {
        {R"({"syncedLyrics":"[00:01]a","plainLyrics":"a"})", "[00:01]a"},
        {R"({"syncedLyrics":"","plainLyrics":"plain"})", "plain"},
        {R"({"syncedLyrics":null,"id":5})", std::nullopt},
        {R"({"syncedLyrics":5,"plainLyrics":"plain"})", std::nullopt},
        {R"([])", std::nullopt},
        {"<html>not json</html>", std::nullopt},
        {"", std::nullopt},
    };
    // An empty or null synced text falls through to the plain one, but a synced value of the wrong
    // type rejects the whole reply.
    for (const ReplyCase& c : cases) EXPECT_EQ(Protocol::parseExactMatchReply(c.body), c.text) << c.body;
}

TEST(LyricsServiceProtocol, searchPicksWithinTheLengthWindow) {
    const char* body = R"([
        {"duration":189.9,"syncedLyrics":"early"},
        {"syncedLyrics":"no length"},
        {"duration":210.1,"syncedLyrics":"late"},
        {"duration":190,"plainLyrics":"plain 190","extra":true},
        {"duration":210,"syncedLyrics":"synced 210"}])";
    // The window reaches 10 seconds to either side, ends included: 190 and 210 pass, 189.9 and
    // 210.1 do not. Synced text at 210 beats the plain entry that comes before it.
    EXPECT_EQ(Protocol::pickSearchResult(body, 200.0), "synced 210");
    EXPECT_EQ(Protocol::pickSearchResult(body, std::nullopt), "early");
    EXPECT_EQ(Protocol::pickSearchResult(R"([{"duration":190,"plainLyrics":"p"}])", 200.0), "p");
    EXPECT_EQ(Protocol::pickSearchResult("[]", 200.0), std::nullopt);
    // A length stored as text rules the entry out even when no length is asked for.
    EXPECT_EQ(Protocol::pickSearchResult(R"([{"duration":"200","syncedLyrics":"x"}])", std::nullopt), std::nullopt);
    EXPECT_EQ(Protocol::pickSearchResult(R"({"syncedLyrics":"x"})", std::nullopt), std::nullopt);
}

}  // namespace
}  // namespace sorvane
