// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/updates/update_feed.h"

#include <gtest/gtest.h>

namespace sorvane {
namespace {

// Exercises the update feed in two stages: decode turns JSON text into a feed or refuses it as a
// whole, and recentHighlights picks the lines to show from a release history. Decoding tolerates
// unknown keys and a null release notes URL, but a missing required key or a wrongly typed value
// rejects everything. The highlight tests build their histories directly, so they do not depend on
// decoding.
TEST(UpdateFeedTest, DecodesTheListedKeysAndIgnoresOthers) {
    auto feed = UpdateFeed::decode(R"({"shortVersion":"2.1","bundleVersion":"57","downloadURL":"https://x.example/d",
        "releaseNotesURL":null,"extra":[1,2],"history":[{"shortVersion":"2.1","highlights":["a"]}]})");
    ASSERT_TRUE(feed);
    EXPECT_EQ(feed->shortVersion, "2.1");
    EXPECT_EQ(feed->bundleVersion, "57");
    EXPECT_FALSE(feed->releaseNotesURL);
    ASSERT_TRUE(feed->history);
    EXPECT_EQ(feed->history->at(0).highlights, std::vector<std::string>{"a"});
}

TEST(UpdateFeedTest, RefusesMalformedFeedsWhole) {
    const char* bodies[] = {
        "not json",
        "[]",
        R"({"downloadURL":"https://x.example/d"})",
        R"({"shortVersion":"2.1"})",
        R"({"shortVersion":2.1,"downloadURL":"https://x.example/d"})",
        R"({"shortVersion":"2.1","bundleVersion":57,"downloadURL":"https://x.example/d"})",
        R"({"shortVersion":"2.1","downloadURL":"https://x.example/d","history":[{"shortVersion":"2.0"}]})",
        R"({"shortVersion":"2.1","downloadURL":"https://x.example/d","history":[{"shortVersion":"2.0","highlights":[1]}]})",
        R"({"shortVersion":"2.1","downloadURL":"https://x.example/d","history":{}})",
    };
    for (const char* body : bodies) EXPECT_FALSE(UpdateFeed::decode(body)) << body;
}

TEST(UpdateFeedTest, RefusesAFeedLargerThanTheCap) {
    // The text is well-formed JSON and "pad" would be ignored as an unknown key, so size alone
    // causes the refusal: the padding fills the cap and the surrounding text exceeds it.
    std::string body = R"({"shortVersion":"2.1","downloadURL":"https://x.example/d","pad":")";
    body += std::string(UpdateFeed::maximumBytes, 'x') + "\"}";
    EXPECT_FALSE(UpdateFeed::decode(body));
}

TEST(UpdateFeedTest, HighlightsComeNewestReleaseFirstWithoutBlankLines) {
    // With 2.0 running, 2.0 and 1.9 drop out and the rest are ordered 2.3, 2.2, 2.1 whatever their
    // order here. Lines are trimmed, blank ones vanish, and lines within a release keep their
    // order.
    std::vector<UpdateFeed::ReleaseHistoryEntry> history{
        {"2.1", {"2.1 first", "2.1 second"}}, {"2.3", {"  2.3 only\n"}}, {"2.2", {"   ", "2.2 line"}},
        {"2.0", {"running version"}},         {"1.9", {"older"}},
    };
    EXPECT_EQ(UpdateFeed::recentHighlights(history, "2.0", 6),
              (std::vector<std::string>{"2.3 only", "2.2 line", "2.1 first", "2.1 second"}));
    EXPECT_TRUE(UpdateFeed::recentHighlights(std::nullopt, "2.0", 6).empty());
}

TEST(UpdateFeedTest, HighlightsAreCappedInCountAndInUserPerceivedCharacters) {
    std::vector<UpdateFeed::ReleaseHistoryEntry> history{{"3.0", {}}};
    for (int i = 0; i < 8; ++i) history[0].highlights.push_back("line " + std::to_string(i));
    EXPECT_EQ(UpdateFeed::recentHighlights(history, "2.0", 6).size(), 6u);

    std::string accented;
    for (int i = 0; i < 200; ++i) accented += "e\u0301";  // one character, two code points
    std::vector<UpdateFeed::ReleaseHistoryEntry> longLine{{"3.0", {accented}}};
    std::vector<std::string> cut = UpdateFeed::recentHighlights(longLine, "2.0", 6);
    ASSERT_EQ(cut.size(), 1u);
    std::string expected;
    // The cut falls after 140 visible characters, which are 280 code points here; counting code
    // points would keep only 70 accented letters.
    for (int i = 0; i < 140; ++i) expected += "e\u0301";
    EXPECT_EQ(cut[0], expected);
}

}  // namespace
}  // namespace sorvane
