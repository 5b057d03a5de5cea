// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/playback/local_player_model.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "fake_player_engine.h"

namespace sorvane {
namespace {

using ::testing::ElementsAre;

// Tests LocalPlayerModel's queue, transport, volume, position polling and lyrics state against a
// FakePlayerEngine. The fixture controls both callbacks the model is built with: lyrics requests
// pile up as PendingLookup records, which a test answers through done whenever and in whatever
// order it likes, and shuffle choices come from pick. A typical test attaches an engine, queues
// files, which starts the first one, then drives the model and compares its state with the
// engine's log.
struct PendingLookup {
    std::filesystem::path file;
    std::optional<double> duration;
    std::function<void(std::vector<LyricLine>)> done;
};

class LocalPlayerModelTest : public ::testing::Test {
protected:
    LocalPlayerModelTest()
        : model(
              [this](const std::filesystem::path& file, std::optional<double> duration,
                     std::function<void(std::vector<LyricLine>)> done) {
                  // Storing the request without answering leaves the lyrics status at searching
                  // until the test calls done.
                  lookups.push_back({file, duration, std::move(done)});
              },
              [this](std::size_t count) { return pick % count; }) {}

    // Each call makes a new engine with an empty log, so after a detach the log shows only what
    // the model sent on attaching again.
    std::shared_ptr<testing::FakePlayerEngine> attachEngine() {
        auto fresh = std::make_shared<testing::FakePlayerEngine>();
        model.attach(fresh);
        return fresh;
    }
    // The paths need not exist, because the fake engine opens nothing. They do matter as keys:
    // unplayable files are matched by full path.
    void queue(std::initializer_list<const char*> names) {
        std::vector<std::filesystem::path> files;
        for (const char* name : names) files.push_back(std::filesystem::path("/music") / name);
        model.addFiles(files);
    }
    // Entries are addressed by id because the same file can be queued twice. An index past the end
    // throws through at().
    QUuid idAt(std::size_t index) const { return model.queue().at(index).id; }
    std::string currentTitle() const { return model.currentTrack() ? model.currentTrack()->title() : "<none>"; }

    std::vector<PendingLookup> lookups;
    // Taken modulo the number of candidates, so any value is a valid choice. It is declared before
    // the model, like lookups, so that both outlive the callbacks that use them.
    std::size_t pick = 0;
    LocalPlayerModel model;
};

TEST_F(LocalPlayerModelTest, startsTheFirstEntryWhenFilesArriveWhileLive) {
    auto engine = attachEngine();
    int started = 0;
    model.onPlaybackStarted = [&started] { ++started; };
    queue({"One.flac", "Two.flac"});
    ASSERT_EQ(model.queue().size(), 2u);
    EXPECT_EQ(currentTitle(), "One");
    EXPECT_TRUE(model.isPlaying());
    // Counts successful starts, which lets later tests tell a restart of the same track from no
    // start at all.
    EXPECT_EQ(model.playbackGeneration(), 1);
    EXPECT_EQ(started, 1);
    EXPECT_EQ(model.currentInfo()->durationSeconds, 200);
    ASSERT_EQ(lookups.size(), 1u);
    EXPECT_EQ(lookups[0].duration, 200);

    // A file given twice in one call is queued twice; an already queued one is skipped.
    queue({"Three.flac", "Three.flac", "Two.flac"});
    // Two entries plus both copies of Three make four; Two is dropped because it was queued by the
    // earlier call.
    EXPECT_EQ(model.queue().size(), 4u);
}

TEST_F(LocalPlayerModelTest, detachedDeckOnlyQueues) {
    queue({"One.flac"});
    // Both requests are dropped rather than remembered: the engine attached afterwards gets no
    // call, and attaching does not start a waiting queue either.
    model.togglePlayPause();
    model.play(idAt(0));
    EXPECT_EQ(model.currentTrack(), std::nullopt);
    auto engine = attachEngine();
    EXPECT_TRUE(engine->calls.empty());
}

TEST_F(LocalPlayerModelTest, failedStartKeepsThePreviousTrackAndTheOtherEntries) {
    auto engine = attachEngine();
    queue({"One.flac", "Gone.flac", "Three.flac"});
    // Marked before playNext() reaches it; by now only One has been started.
    engine->unplayable.insert("/music/Gone.flac");
    model.playNext();
    EXPECT_EQ(model.lastError(), "Gone: fileOpenFailed(No such file or directory)");
    EXPECT_FALSE(model.isPlaying());
    EXPECT_EQ(engine->calls.back(), "pause");  // the previous track does not play on unseen
    EXPECT_EQ(currentTitle(), "One");
    // The failed start does not count as a new playback, so the generation stays at that of One.
    EXPECT_EQ(model.playbackGeneration(), 1);
    EXPECT_EQ(model.queue().size(), 3u);
    model.play(idAt(2));
    // A start that succeeds clears the error left by the failed one.
    EXPECT_EQ(model.lastError(), std::nullopt);
    EXPECT_EQ(currentTitle(), "Three");
}

TEST_F(LocalPlayerModelTest, playPauseTogglesTheEngine) {
    auto engine = attachEngine();
    model.togglePlayPause();  // empty queue: nothing
    EXPECT_TRUE(engine->calls.empty());
    queue({"One.flac"});
    model.togglePlayPause();
    EXPECT_FALSE(model.isPlaying());
    model.togglePlayPause();
    EXPECT_TRUE(model.isPlaying());
    // Compares the whole log, so it also proves that the second toggle resumed the track and did
    // not play it anew.
    EXPECT_THAT(engine->calls, ElementsAre("play One.flac", "pause", "resume"));
}

TEST_F(LocalPlayerModelTest, nextFollowsRepeatAndShuffle) {
    auto engine = attachEngine();
    queue({"A.flac", "B.flac", "C.flac"});
    // C is the last entry, where the repeat modes differ: off and one stay there, all wraps round
    // to A.
    model.play(idAt(2));
    model.playNext();  // repeat off: stays
    EXPECT_EQ(currentTitle(), "C");
    model.cycleRepeatMode();  // one
    model.playNext();
    EXPECT_EQ(currentTitle(), "C");
    model.cycleRepeatMode();  // all
    EXPECT_EQ(model.repeatMode(), RepeatMode::all);
    model.playNext();
    EXPECT_EQ(currentTitle(), "A");

    model.cycleRepeatMode();  // off
    model.toggleShuffle();
    // With three entries queued, picks 0 to 3 go through each possible remainder, so whichever
    // candidate is chosen, the current entry is never picked again.
    for (std::size_t choice = 0; choice < 4; ++choice) {
        pick = choice;
        const QUuid before = *model.currentTrackID();
        model.playNext();
        EXPECT_NE(*model.currentTrackID(), before) << choice;
    }
}

// The mode starts at off, so the presses give one, all and off again. All and off share an image,
// and only the label tells them apart.
TEST_F(LocalPlayerModelTest, repeatButtonFollowsTheMode) {
    const std::vector<std::pair<QString, QString>> expected = {
        {"Repeat current track", "repeat.1"}, {"Repeat playlist", "repeat"}, {"Repeat off", "repeat"}};
    for (const auto& [label, image] : expected) {
        SCOPED_TRACE(label.toStdString());
        model.cycleRepeatMode();
        // Read by name as a Qt property; a renamed property would give an empty string here
        // instead of a build error.
        EXPECT_EQ(model.property("repeatHelpLabel").toString(), label);
        EXPECT_EQ(model.property("repeatSystemImage").toString(), image);
    }
}

TEST_F(LocalPlayerModelTest, shuffleWithOneEntryBehavesLikeShuffleOff) {
    auto engine = attachEngine();
    model.toggleShuffle();
    queue({"Only.flac"});
    // Repeat is off and there is no other entry to choose, so nothing starts and the generation
    // stays at 1.
    model.playNext();
    EXPECT_EQ(model.playbackGeneration(), 1);
    engine->trackEnded();
    EXPECT_FALSE(model.isPlaying());
    model.cycleRepeatMode();
    model.cycleRepeatMode();  // all
    model.playNext();
    // Repeat all wraps round to the only entry, which counts as a new start.
    EXPECT_EQ(model.playbackGeneration(), 2);
}

TEST_F(LocalPlayerModelTest, previousRestartsAfterThreeSeconds) {
    auto engine = attachEngine();
    queue({"A.flac", "B.flac"});
    model.play(idAt(1));
    // Exactly 3 s still goes to the previous entry; 3.01 s is enough to restart the current one.
    model.seek(3.0);
    model.playPrevious();
    EXPECT_EQ(currentTitle(), "A");

    model.play(idAt(1));
    model.seek(3.01);
    model.togglePlayPause();  // paused stays paused at the start
    model.playPrevious();
    EXPECT_EQ(currentTitle(), "B");
    EXPECT_EQ(model.positionSeconds(), 0);
    EXPECT_FALSE(model.isPlaying());

    model.play(idAt(0));
    // The first entry has nothing before it, so even at 0 s the button restarts it with a seek.
    model.playPrevious();
    EXPECT_EQ(currentTitle(), "A");
    EXPECT_EQ(engine->calls.back(), "seek 0.000000");
}

TEST_F(LocalPlayerModelTest, endOfTrackRepeatsOrAdvancesOrEnds) {
    auto engine = attachEngine();
    queue({"A.flac", "B.flac"});
    model.cycleRepeatMode();  // one
    // Repeat one starts the same track again as a new playback, so the generation goes from 1 to
    // 2.
    engine->trackEnded();
    EXPECT_EQ(currentTitle(), "A");
    EXPECT_EQ(model.playbackGeneration(), 2);

    // Two presses, because the mode passes through all on its way from one to off.
    model.cycleRepeatMode();
    model.cycleRepeatMode();  // off
    engine->trackEnded();
    EXPECT_EQ(currentTitle(), "B");
    engine->trackEnded();
    EXPECT_EQ(currentTitle(), "B");
    EXPECT_FALSE(model.isPlaying());
    // The fake engine still reports 0 here, so the 200 is set by the model, which places a
    // finished queue at the end of its last track.
    EXPECT_EQ(model.positionSeconds(), 200);
    EXPECT_FALSE(model.isPositionPollActive());
}

TEST_F(LocalPlayerModelTest, playAfterTheQueueEndedStartsTheTrackAgain) {
    auto engine = attachEngine();
    queue({"A.flac"});
    engine->trackEnded();
    ASSERT_FALSE(model.isPlaying());
    engine->calls.clear();
    model.togglePlayPause();
    // The seek has to come before the resume, or playback would go on from the end of the track.
    EXPECT_THAT(engine->calls, ElementsAre("seek 0.000000", "resume"));
    EXPECT_TRUE(model.isPlaying());
    EXPECT_EQ(model.positionSeconds(), 0);

    // An ordinary pause resumes where it was.
    model.seek(50);
    model.togglePlayPause();
    engine->calls.clear();
    model.togglePlayPause();
    EXPECT_THAT(engine->calls, ElementsAre("resume"));
}

TEST_F(LocalPlayerModelTest, endOfTrackNoticeOfAnEarlierAttachmentIsIgnored) {
    auto oldEngine = attachEngine();
    queue({"A.flac", "B.flac"});
    // A copy is needed because detach() puts an empty handler in its place, and calling an empty
    // std::function throws.
    const std::function<void()> staleNotice = oldEngine->trackEnded;
    model.detach();
    EXPECT_FALSE(oldEngine->trackEnded);  // the handler is taken back
    staleNotice();                        // queued before the detach, delivered after it
    EXPECT_EQ(currentTitle(), "A");

    auto newEngine = attachEngine();
    // Read after attaching, because bringing A back on the new engine is itself a start and raises
    // the generation.
    const int generation = model.playbackGeneration();
    // The model is live and playing again, so a notice accepted now would wrongly move on to B.
    staleNotice();
    EXPECT_EQ(currentTitle(), "A");
    EXPECT_EQ(model.playbackGeneration(), generation);
    EXPECT_TRUE(model.isPlaying());
}

TEST_F(LocalPlayerModelTest, routeRestartResumesTrackPositionAndState) {
    auto engine = attachEngine();
    queue({"A.flac", "B.flac"});
    model.play(idAt(1));
    model.seek(42);
    model.togglePlayPause();
    model.detach();
    EXPECT_FALSE(model.isLive());
    EXPECT_EQ(currentTitle(), "B");

    auto paused = attachEngine();
    // Playing comes first because it resets the position; the seek then restores 42 s and the
    // pause restores the state before the detach.
    EXPECT_THAT(paused->calls, ElementsAre("play B.flac", "seek 42.000000", "pause"));
    EXPECT_FALSE(model.isPlaying());
    // The starts of A and B plus the restart of B on the new engine.
    EXPECT_EQ(model.playbackGeneration(), 3);
    // The volume is sent on attaching, since a new engine knows nothing of the model's setting.
    EXPECT_EQ(paused->volume, 1.0);

    model.togglePlayPause();
    model.detach();
    auto playing = attachEngine();
    EXPECT_TRUE(model.isPlaying());
    EXPECT_TRUE(model.isPositionPollActive());

    model.detach();
    // Removes the entry that was to be resumed while no engine is attached. A is still queued, but
    // it is not started in its place.
    model.removeTrack(idAt(1));
    auto empty = attachEngine();
    EXPECT_TRUE(empty->calls.empty());
    model.detach();
    EXPECT_TRUE(attachEngine()->calls.empty());  // the snapshot was cleared
}

TEST_F(LocalPlayerModelTest, removingTheCurrentEntryLeavesTheDeckIdle) {
    auto engine = attachEngine();
    queue({"A.flac", "B.flac"});
    // Removing an entry that is not current leaves playback alone.
    model.removeTrack(idAt(1));
    EXPECT_EQ(currentTitle(), "A");
    EXPECT_TRUE(model.isPlaying());
    model.removeTrack(idAt(0));
    EXPECT_EQ(model.currentTrackID(), std::nullopt);
    EXPECT_EQ(model.currentInfo(), std::nullopt);
    EXPECT_FALSE(model.isPlaying());
    EXPECT_EQ(model.lyricsStatus(), LyricsStatus::idle);
    // The engine would go on playing the removed track unless the model paused it.
    EXPECT_EQ(engine->calls.back(), "pause");
    EXPECT_TRUE(model.queue().empty());
}

TEST_F(LocalPlayerModelTest, seekIsClampedToTheTrack) {
    auto engine = attachEngine();
    queue({"A.flac"});
    model.seek(6e15);
    EXPECT_EQ(model.positionSeconds(), 200);
    EXPECT_EQ(engine->position, 200);
    model.seek(-5);
    EXPECT_EQ(model.positionSeconds(), 0);
    // NaN and infinity are ignored, not clamped: the log holds one play and the two finite seeks,
    // three calls in all.
    model.seek(std::nan(""));
    model.seek(-INFINITY);
    EXPECT_EQ(model.positionSeconds(), 0);
    EXPECT_EQ(engine->calls.size(), 3u);
}

TEST_F(LocalPlayerModelTest, volumeIsClampedAndShownAsPercentOfUnity) {
    auto engine = attachEngine();
    int changes = 0;
    QObject::connect(&model, &LocalPlayerModel::volumeChanged, [&changes] { ++changes; });
    model.setVolume(2.0);
    EXPECT_EQ(model.volume(), 1.5);
    EXPECT_EQ(engine->volume, 1.5);
    // 2.5 is clamped to 1.5, the value already set, so no second change is announced.
    model.setVolume(2.5);
    EXPECT_EQ(changes, 1);
    model.setVolume(-0.3);
    EXPECT_EQ(model.volume(), 0);
    model.setVolume(std::nan(""));
    EXPECT_EQ(model.volume(), 0);
    EXPECT_EQ(LocalPlayerModel::volumePercentFor(1.0), 100);
    EXPECT_EQ(LocalPlayerModel::volumePercentFor(1.5), 150);
    // 1.15 * 100 is slightly below 115 in binary floating point, so cutting off the fraction would
    // show 114.
    EXPECT_EQ(LocalPlayerModel::volumePercentFor(1.15), 115);
    EXPECT_EQ(LocalPlayerModel::volumePercentFor(0), 0);
}

TEST_F(LocalPlayerModelTest, positionIsPolledOnlyWhileLiveAndPlaying) {
    auto engine = attachEngine();
    queue({"A.flac"});
    ASSERT_TRUE(model.isPositionPollActive());
    int moves = 0;
    QObject::connect(&model, &LocalPlayerModel::positionSecondsChanged, [&moves] { ++moves; });
    // Written straight into the engine without a seek, so only the poll can carry it to the model.
    engine->position = 12.5;
    // The time limit turns a poll that never fires into a failed expectation instead of a hang.
    QElapsedTimer clock;
    clock.start();
    while (model.positionSeconds() != 12.5 && clock.elapsed() < 20000) QCoreApplication::processEvents();
    EXPECT_EQ(model.positionSeconds(), 12.5);
    const int movesAfterFirstTick = moves;
    clock.restart();
    while (clock.elapsed() < 1000) QCoreApplication::processEvents();
    EXPECT_EQ(moves, movesAfterFirstTick);  // an unchanged position is not announced
    model.togglePlayPause();
    EXPECT_FALSE(model.isPositionPollActive());
    // Playing again before the detach shows that losing the engine stops the poll by itself, not
    // only a pause.
    model.togglePlayPause();
    model.detach();
    EXPECT_FALSE(model.isPositionPollActive());
}

// Lyrics state

TEST_F(LocalPlayerModelTest, onlyTheLatestLookupIsApplied) {
    auto engine = attachEngine();
    queue({"A.flac", "B.flac"});
    EXPECT_EQ(model.lyricsStatus(), LyricsStatus::searching);
    model.playNext();
    ASSERT_EQ(lookups.size(), 2u);
    // The answers arrive in reverse order. A's comes last but belongs to a track that is no longer
    // current, so it must not replace B's words.
    lookups[1].done({{0, 1.0, "B words"}});
    lookups[0].done({{0, 1.0, "A words"}});
    ASSERT_EQ(model.lyrics().size(), 1u);
    EXPECT_EQ(model.lyrics()[0].text, "B words");
    EXPECT_EQ(model.lyricsStatus(), LyricsStatus::found);
    EXPECT_TRUE(model.hasSyncedLyrics());
}

TEST_F(LocalPlayerModelTest, foundLyricsAreKeptWhenTheSameFileStartsAgain) {
    auto engine = attachEngine();
    queue({"A.flac", "B.flac"});
    lookups[0].done({{0, 12.0, "x"}, {1, 15.5, "y"}});
    model.seek(15.5);
    EXPECT_EQ(model.currentLyricIndex(), 1);
    model.play(idAt(0));
    // The found lyrics are used again, so the restart sends no second request.
    EXPECT_EQ(lookups.size(), 1u);
    EXPECT_EQ(model.currentLyricIndex(), std::nullopt);  // back at 0 s, before the first line

    model.play(idAt(1));
    // An empty answer means not found. Unlike found lyrics this is not kept, so the next start of
    // the same file asks again.
    lookups[1].done({});
    EXPECT_EQ(model.lyricsStatus(), LyricsStatus::notFound);
    model.play(idAt(1));
    EXPECT_EQ(lookups.size(), 3u);  // not found: asked again
}

TEST_F(LocalPlayerModelTest, lateAnswerAfterRemovingTheTrackIsIgnored) {
    auto engine = attachEngine();
    queue({"A.flac"});
    model.removeTrack(idAt(0));
    // The callback can still be called after its track is gone; the model has to drop the answer
    // and stay idle.
    lookups[0].done({{0, std::nullopt, "late"}});
    EXPECT_EQ(model.lyricsStatus(), LyricsStatus::idle);
    EXPECT_TRUE(model.lyrics().empty());
}

TEST_F(LocalPlayerModelTest, consentReloadLooksTheCurrentFileUpAgain) {
    // Without a current track there is nothing to look up.
    model.reloadLyricsAfterConsentChange();
    EXPECT_TRUE(lookups.empty());
    auto engine = attachEngine();
    queue({"A.flac"});
    lookups[0].done({{0, std::nullopt, "\u05E9\u05DC\u05D5\u05DD"}});
    EXPECT_EQ(model.lyricsScript(), LyricsScript::rtl);
    // Asks again although lyrics were already found, which a plain restart of the same file would
    // not do.
    model.reloadLyricsAfterConsentChange();
    ASSERT_EQ(lookups.size(), 2u);
    EXPECT_EQ(model.lyricsStatus(), LyricsStatus::searching);
    EXPECT_EQ(model.lyricsScript(), LyricsScript::rtl);  // kept until an answer arrives
    lookups[1].done({{0, std::nullopt, "a"}, {1, std::nullopt, "b"}});
    EXPECT_EQ(model.lyricsScript(), LyricsScript::latin);
    EXPECT_FALSE(model.hasSyncedLyrics());
    model.seek(150);
    // Untimed lyrics still get a current line: 150 s of 200 s lies in the second of two lines.
    EXPECT_EQ(model.currentLyricIndex(), 1);
}

// The sung line for a play position, as the lyrics views read it.
struct FollowCase {
    const char* name;
    std::vector<LyricLine> lines;
    double position;
    // The line's place in the list as given, not in time order; empty when no line has begun.
    std::optional<std::int64_t> current;
};

TEST_F(LocalPlayerModelTest, currentLyricLineFollowsThePlayPosition) {
    const std::vector<LyricLine> song{{0, 12.0, "one"}, {1, 15.5, "two"}, {2, std::nullopt, ""}, {3, 20.0, "three"}};
    const std::vector<LyricLine> unsorted{{0, 30.0, "late"}, {1, 10.0, "early"}, {2, 20.0, "middle"}};
    // Both lines at 5 s have begun at the same moment, and the one further down the list wins.
    const std::vector<LyricLine> sameTime{{0, 5.0, "lead"}, {1, 5.0, "echo"}, {2, 9.0, "next"}};
    const std::vector<FollowCase> cases{
        {"before the first line", song, 11.9, std::nullopt},
        {"at the first line", song, 12.0, 0},
        {"between two lines", song, 15.49, 0},
        {"an untimed line is skipped", song, 19.0, 1},
        {"after the last line", song, 190.0, 3},
        {"unsorted, before every line", unsorted, 9.0, std::nullopt},
        {"unsorted, the earliest", unsorted, 15.0, 1},
        {"unsorted, the middle", unsorted, 25.0, 2},
        {"unsorted, the latest", unsorted, 31.0, 0},
        {"equal times, the later line", sameTime, 5.0, 1},
        {"equal times, then the next", sameTime, 9.0, 2},
    };
    auto engine = attachEngine();
    queue({"A.flac"});
    for (const FollowCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs new lines for the same track: the reload adds one more request, which is
        // the last in lookups.
        model.reloadLyricsAfterConsentChange();
        lookups.back().done(c.lines);
        // The position of the previous case is still in force when the lines arrive, so the index
        // is read only after this seek.
        model.seek(c.position);
        EXPECT_EQ(model.currentLyricIndex(), c.current);
    }
}

}  // namespace
}  // namespace sorvane
