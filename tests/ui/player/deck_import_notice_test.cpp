// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/player/deck_import_notice.h"

#include <gtest/gtest.h>

#include "event_loop_wait.h"
#include "support/shipped_translation.h"

namespace sorvane {
namespace {

using namespace std::chrono_literals;

// The count reads in the singular and plural forms of the shipped tables, English and German.
TEST(DeckImportNoticeText, countsTheFilesReallyQueued) {
    const testing::ShippedTranslation english("en");
    ASSERT_TRUE(english.installed());
    struct Case {
        std::size_t found;
        std::size_t added;
        const char* text;
    };
    for (const Case& c : std::initializer_list<Case>{{0, 0, "No supported audio in that drop."},
                                                     {1, 1, "Added 1 track."},
                                                     {4, 4, "Added 4 tracks."},
                                                     {3, 1, "Added 1 track."},
                                                     {2, 0, "Added 0 tracks."}})
        EXPECT_EQ(DeckImportNotice::textFor(c.found, c.added).toStdString(), c.text) << c.found << "/" << c.added;
}

TEST(DeckImportNoticeText, countsInGermanThroughTheTablesPluralForms) {
    const testing::ShippedTranslation german("de");
    ASSERT_TRUE(german.installed());
    EXPECT_EQ(DeckImportNotice::textFor(1, 1), QStringLiteral("1 Titel hinzugefügt."));
    EXPECT_EQ(DeckImportNotice::textFor(5, 5), QStringLiteral("5 Titel hinzugefügt."));
}

TEST(DeckImportNoticeTimer, anOlderTimerNeverClearsANewerNoticeWithTheSameWords) {
    DeckImportNotice notice(300ms);
    notice.show("Added 1 track.");
    QElapsedTimer clock;
    clock.start();
    ASSERT_TRUE(testing::waitUntil([&] { return clock.elapsed() >= 150; }));
    notice.show("Added 1 track.");
    QElapsedTimer sinceSecond;
    sinceSecond.start();
    // The first notice's timer runs out first, however late a loaded machine runs it; the notice
    // stays for the second one's whole time (less the 5 % a coarse timer may fire early).
    EXPECT_TRUE(testing::waitUntil([&] { return notice.text().isEmpty(); }, 20000));
    EXPECT_GE(sinceSecond.elapsed(), 285);
}

TEST(DeckImportNoticeTimer, aReplacedNoticeStaysForItsOwnTime) {
    DeckImportNotice notice(200ms);
    notice.show("Added 2 tracks.");
    notice.show("No supported audio in that drop.");
    EXPECT_EQ(notice.text(), "No supported audio in that drop.");
    EXPECT_TRUE(testing::waitUntil([&] { return notice.text().isEmpty(); }, 20000));
}

}  // namespace
}  // namespace sorvane
