// SPDX-License-Identifier: GPL-3.0-or-later
// The screenshot folder: made when missing, a path that names a file is refused, and the state
// names land directly inside it.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "screenshot_folder.h"
#include "screenshot_state.h"

namespace sorvane::testing {
namespace {

// Both outcomes of prepare are tried under one temporary root: a folder object that tests true, or
// a false result with the reason left in error.
TEST(ScreenshotFolderTest, AMissingFolderIsMadeAndAFileIsRefused) {
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    QString error;
    // Neither "shots" nor "today" exists yet, so prepare has to make both levels of the path and
    // not just the last one.
    const QString nested = root.filePath(QStringLiteral("shots/today"));
    const auto made = ScreenshotFolder::prepare(nested, error);
    ASSERT_TRUE(made) << error.toStdString();
    EXPECT_TRUE(QDir(nested).exists());
    EXPECT_EQ(made->filePath(QStringLiteral("desk-empty.png")),
              QDir(nested).filePath(QStringLiteral("desk-empty.png")));

    const QString file = root.filePath(QStringLiteral("not-a-folder"));
    QFile plain(file);
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    // Emptied so that the text checked below can only come from the second call.
    error.clear();
    EXPECT_FALSE(ScreenshotFolder::prepare(file, error));
    EXPECT_TRUE(error.contains(QStringLiteral("not a folder"))) << error.toStdString();
}

// A link left in the folder under a state's name is replaced, never written through.
TEST(ScreenshotFolderTest, AFileIsNeverWrittenThroughALinkAtItsName) {
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString outside = root.filePath(QStringLiteral("outside.txt"));
    QFile target(outside);
    ASSERT_TRUE(target.open(QIODevice::WriteOnly));
    target.write("keep me");
    target.close();
    QString error;
    const auto folder = ScreenshotFolder::prepare(root.filePath(QStringLiteral("shots")), error);
    ASSERT_TRUE(folder);
    const QString name = QStringLiteral("desk-empty.png");
    // The link is in place before writePng runs and points at outside.txt. A write that followed
    // it would put the picture's bytes there, and the "keep me" check would fail.
    ASSERT_TRUE(QFile::link(outside, folder->filePath(name)));

    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(folder->writePng(name, image, error)) << error.toStdString();
    QFile kept(outside);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "keep me");
    const QFileInfo written(folder->filePath(name));
    EXPECT_FALSE(written.isSymLink());
    // Loading the picture back at 4 by 3 shows that a whole image took the link's place, not
    // merely that the link is gone.
    EXPECT_EQ(QImage(written.filePath()).size(), QSize(4, 3));
}

TEST(ScreenshotFolderTest, TheStatesHaveDistinctPlainFileNames) {
    QStringList names;
    // Groups of lower-case letters and digits joined by single hyphens: "desk-empty.png" matches,
    // while "Desk.png", "a--b.png" and "a/b.png" do not, so a name cannot lead out of the folder.
    const QRegularExpression plainName(QStringLiteral("^[a-z0-9]+(-[a-z0-9]+)*\\.png$"));
    for (const ScreenshotState& state : ScreenshotState::all()) {
        EXPECT_TRUE(plainName.match(state.fileName).hasMatch()) << state.fileName.toStdString();
        // The list holds the names seen so far, so a duplicate is reported at its second use; two
        // states sharing a name would share one path.
        EXPECT_FALSE(names.contains(state.fileName)) << state.fileName.toStdString();
        names.append(state.fileName);
    }
    // Only the first five places are fixed, so states can be added after them freely. The lookups
    // by index below rely on this order: 1 is desk-routes, 2 the process picker, 3 the banner.
    EXPECT_EQ(names.mid(0, 5),
              (QStringList{"desk-empty.png", "desk-routes.png", "process-picker.png", "banner.png", "about.png"}));
    const auto& routes = ScreenshotState::all().at(1);
    EXPECT_EQ(routes.routes, 3);
    EXPECT_EQ(routes.liveRoutes, 1);
    EXPECT_TRUE(ScreenshotState::all().at(2).processPickerOpen);
    EXPECT_TRUE(ScreenshotState::all().at(3).captureDenied);
}

}  // namespace
}  // namespace sorvane::testing
