// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/playback/lyrics_provider.h"

#include <QNetworkAccessManager>
#include <gtest/gtest.h>

#include <fstream>

#include "../../core/lyrics/flac_tag_fixture.h"
#include "core/support/settings_registry.h"
#include "core/support/user_defaults.h"
#include "event_loop_wait.h"
#include "support/loopback_http_server.h"
#include "support/temporary_folder.h"
#include "ui/playback/lyrics_service_client.h"

namespace sorvane {
namespace {

using testing::LoopbackHttpRequest;
using testing::LoopbackHttpResponse;

// Runs lyrics look-ups through the provider against a loopback HTTP server and a temporary folder,
// to pin down which source answers and when a request may leave. A look-up goes from sidecar to
// tags to cache and then, if the build and the stored consent allow it, to the server. The fixture
// keeps one audio file, one settings store and one provider, and the tests change their state
// between look-ups. Server requests and consent prompts add up over a test, so counts are read as
// running totals or as differences.
class LyricsProviderTest : public ::testing::Test {
protected:
    // The handler reads exactMatchReply when a request comes in, so a test can replace the reply
    // after construction. Any path other than /api/get, such as the search, gets an empty list.
    // The audio file starts without tags or a sidecar, so a first look-up finds nothing on disk.
    LyricsProviderTest() {
        server.setHandler([this](const LoopbackHttpRequest& request) {
            if (request.path() == "/api/get") return exactMatchReply;
            return LoopbackHttpResponse::json("[]");
        });
        audio = folder.path() / "Band - Song.flac";
        testing::writeTaggedFlac(audio, {});
        QObject::connect(&provider, &LyricsProvider::firstRemoteSyncNeeded, [this] { ++consentRequests; });
    }

    LyricsProvider::Options options(bool remoteFetchEnabled = true) {
        return {folder.path() / "data" / "lyrics", remoteFetchEnabled, {}, {}};
    }

    // Turns the callback into a return value by waiting until finished is set, whether the answer
    // comes during loadLyrics or later from the event loop.
    std::vector<LyricLine> lookUp(LyricsProvider& using_, const std::filesystem::path& file) {
        bool finished = false;
        std::vector<LyricLine> lines;
        using_.loadLyrics(file, 200.0, [&](std::vector<LyricLine> answer) {
            lines = std::move(answer);
            finished = true;
        });
        EXPECT_TRUE(testing::waitUntil([&] { return finished; }));
        return lines;
    }
    std::vector<LyricLine> lookUp() { return lookUp(provider, audio); }

    void write(const std::filesystem::path& path, const std::string& text) { std::ofstream(path) << text; }

    // The order of these members matters: client reads server.baseUrl(), and provider reads
    // folder, defaults and client in its initialiser, so those must be declared first.
    testing::TemporaryFolder folder;
    testing::LoopbackHttpServer server;
    QNetworkAccessManager network;
    LyricsServiceClient client{network, {server.baseUrl(), 5000, true}};
    support::UserDefaults defaults;
    LyricsProvider provider{defaults, &client, options()};
    LoopbackHttpResponse exactMatchReply = LoopbackHttpResponse::json(R"({"syncedLyrics":"[00:04.00]online"})");
    std::filesystem::path audio;
    int consentRequests = 0;
};

TEST_F(LyricsProviderTest, sidecarBeatsTagsAndTagsBeatTheCache) {
    // With no sidecar, tags or cache entry yet, the first look-up has to go online, and its text
    // is then in the cache for the later steps to beat. The request total stays at 1 to the end of
    // the test.
    defaults.set(settings::remoteLyricsAttestation.key, true);
    EXPECT_EQ(lookUp(), (std::vector<LyricLine>{{0, 4.0, "online"}}));

    testing::writeTaggedFlac(audio, {{"LYRICS", "tag words"}});
    EXPECT_EQ(lookUp(), (std::vector<LyricLine>{{0, std::nullopt, "tag words"}}));

    write(folder.path() / "Band - Song.lrc", "untimed sidecar text");
    EXPECT_EQ(lookUp()[0].text, "tag words");  // an untimed sidecar is passed over
    write(folder.path() / "Band - Song.lrc", "[00:02.00]sidecar");
    EXPECT_EQ(lookUp(), (std::vector<LyricLine>{{0, 2.0, "sidecar"}}));
    EXPECT_EQ(server.requests().size(), 1);
}

// While no Boolean is stored, each look-up asks again and answers empty, so the count goes 1, 2,
// 3; a stored false then holds it at 3.
TEST_F(LyricsProviderTest, goesOnlineOnlyAfterAStoredYes) {
    EXPECT_TRUE(lookUp().empty());
    EXPECT_EQ(consentRequests, 1);
    EXPECT_TRUE(lookUp().empty());
    EXPECT_EQ(consentRequests, 2);

    defaults.set(settings::remoteLyricsAttestation.key, std::string("true"));  // not a Boolean: still unanswered
    EXPECT_TRUE(lookUp().empty());
    EXPECT_EQ(consentRequests, 3);

    defaults.set(settings::remoteLyricsAttestation.key, false);
    EXPECT_TRUE(lookUp().empty());
    EXPECT_EQ(consentRequests, 3);
    EXPECT_TRUE(server.requests().isEmpty());

    // Shares settings, client and cache folder with the fixture's provider but has remote fetching
    // off, so stored consent alone must not open the online step. It looks up before the fixture's
    // provider does, while the cache holds no downloaded text.
    LyricsProvider storeBuild(defaults, &client, options(false));
    defaults.set(settings::remoteLyricsAttestation.key, true);
    EXPECT_TRUE(lookUp(storeBuild, audio).empty());
    EXPECT_TRUE(server.requests().isEmpty());

    EXPECT_EQ(lookUp().size(), 1u);
    EXPECT_EQ(server.requests().size(), 1);
}

// Only a stored Boolean true opens the online step, and only a stored Boolean false closes it for
// good; any other stored value (the text "true", the number 1, a list) counts as never answered, so
// the look-up asks again and sends nothing.
TEST_F(LyricsProviderTest, onlyAStoredBooleanTrueOpensTheOnlineStep) {
    using Value = support::UserDefaults::Value;
    struct Row {
        const char* label;
        std::optional<Value> stored;
        bool granted;
        bool declined;
    };
    const Row rows[] = {
        {"nothing", std::nullopt, false, false},
        {"true", Value(true), true, false},
        {"false", Value(false), false, true},
        {"the text true", Value(std::string("true")), false, false},
        {"the number 1", Value(std::int64_t{1}), false, false},
        {"the number 1.0", Value(1.0), false, false},
        {"a list holding true", Value(std::vector<bool>{true}), false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        // Removing the key first keeps one row's value out of the next, and leaves the first row
        // with no value at all.
        defaults.remove(settings::remoteLyricsAttestation.key);
        if (row.stored) defaults.set(settings::remoteLyricsAttestation.key, *row.stored);
        const RemoteLyricsConsent consent(defaults);
        EXPECT_EQ(consent.granted(), row.granted);
        EXPECT_EQ(consent.declined(), row.declined);

        const int requestsBefore = static_cast<int>(server.requests().size());
        const int askedBefore = consentRequests;
        EXPECT_EQ(lookUp().empty(), !row.granted);
        EXPECT_EQ(static_cast<int>(server.requests().size()) - requestsBefore, row.granted ? 1 : 0);
        EXPECT_EQ(consentRequests - askedBefore, row.granted || row.declined ? 0 : 1);
        // The row with true downloads a text; left in the cache, it would answer the next row,
        // false, where an empty result is expected.
        std::filesystem::remove_all(folder.path() / "data" / "lyrics");  // nothing served from the cache
    }
}

TEST_F(LyricsProviderTest, onlyTheDirectDistributionGoesOnline) {
    for (const auto& [channel, online] :
         {std::pair{DistributionChannel::appStore, false}, std::pair{DistributionChannel::direct, true}}) {
        SCOPED_TRACE(std::string(rawValue(channel)));
        LyricsProvider::Options channelOptions = LyricsProvider::optionsFor(channel);
        EXPECT_EQ(channelOptions.remoteFetchEnabled, online);
        // Replaces the folder that optionsFor chose, so the look-ups write inside the temporary
        // folder, apart for each channel.
        channelOptions.cacheFolder = folder.path() / std::string(rawValue(channel));
        LyricsProvider channelProvider{defaults, &client, channelOptions};
        int asked = 0;
        QObject::connect(&channelProvider, &LyricsProvider::firstRemoteSyncNeeded, [&] { ++asked; });
        defaults.remove(settings::remoteLyricsAttestation.key);
        EXPECT_TRUE(lookUp(channelProvider, audio).empty());
        EXPECT_EQ(asked, online ? 1 : 0);
        defaults.set(settings::remoteLyricsAttestation.key, true);
        EXPECT_EQ(lookUp(channelProvider, audio).empty(), !online);
    }
}

TEST_F(LyricsProviderTest, downloadedTextIsServedFromTheCacheAfterwards) {
    RemoteLyricsConsent(defaults).record(true);
    EXPECT_EQ(lookUp().size(), 1u);
    // Withdrawn consent bars a new request but not text already stored, so the same line comes
    // back and the total stays 1.
    defaults.set(settings::remoteLyricsAttestation.key, false);
    EXPECT_EQ(lookUp(), (std::vector<LyricLine>{{0, 4.0, "online"}}));
    EXPECT_EQ(server.requests().size(), 1);

    // A copy of the file at another path has its own cache entry.
    const std::filesystem::path copy = folder.path() / "copy.flac";
    // Consent is false by now, so nothing can be fetched for the copy, and the empty answer shows
    // that the same bytes under another path do not find the first file's entry.
    std::filesystem::copy_file(audio, copy);
    EXPECT_TRUE(lookUp(provider, copy).empty());
}

TEST_F(LyricsProviderTest, replyWithoutLinesEndsTheOnlineStepAndIsCached) {
    RemoteLyricsConsent(defaults).record(true);
    // The text is not empty, so the reply counts as an answer and no search follows, yet its blank
    // lines parse to no lyrics. The cache file is written all the same.
    exactMatchReply = LoopbackHttpResponse::json(R"({"plainLyrics":" \n \n"})");
    EXPECT_TRUE(lookUp().empty());
    ASSERT_EQ(server.requests().size(), 1);
    EXPECT_EQ(server.requests()[0].path(), "/api/get");
    const std::filesystem::path cached = folder.path() / "data" / "lyrics" / LyricsCache::fileName(audio);
    EXPECT_TRUE(std::filesystem::exists(cached));
}

TEST_F(LyricsProviderTest, badRepliesAndBadFilesGiveNoLyrics) {
    RemoteLyricsConsent(defaults).record(true);
    exactMatchReply = LoopbackHttpResponse::json("not json at all");
    EXPECT_TRUE(lookUp().empty());
    EXPECT_EQ(server.requests().size(), 2);  // the search was tried too

    // exactMatchReply still holds the broken text, so the server could not supply lyrics for these
    // files either.
    EXPECT_TRUE(lookUp(provider, folder.path() / "vanished.flac").empty());
    // The explicit length keeps the leading zero byte, at which a plain C string would end: 11
    // characters and the literal's own terminator make 12.
    write(folder.path() / "damaged.flac", std::string("\x00\xFF\xFE garbage", 12));
    write(folder.path() / "damaged.lrc", std::string("\xFF\xFE[00:01]x", 10));
    EXPECT_TRUE(lookUp(provider, folder.path() / "damaged.flac").empty());
}

TEST_F(LyricsProviderTest, fileNameWithoutATitleIsNeverSent) {
    RemoteLyricsConsent(defaults).record(true);
    // The name has a number and a separator with nothing after them, and the file has no tags, so
    // there is no title to send. Consent is granted here, so it is not what holds the request
    // back.
    const std::filesystem::path untitled = folder.path() / "01 - .flac";
    testing::writeTaggedFlac(untitled, {});
    EXPECT_TRUE(lookUp(provider, untitled).empty());
    EXPECT_TRUE(server.requests().isEmpty());
}

}  // namespace
}  // namespace sorvane
