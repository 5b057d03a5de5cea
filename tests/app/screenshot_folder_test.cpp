// The screenshot folder: made when missing, a path that names a file is refused, and the state
// names land directly inside it.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "screenshot_folder.h"
#include "screenshot_state.h"

namespace sorvane::testing {
namespace {

TEST(ScreenshotFolderTest, AMissingFolderIsMadeAndAFileIsRefused) {
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    QString error;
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
    error.clear();
    EXPECT_FALSE(ScreenshotFolder::prepare(file, error));
    EXPECT_TRUE(error.contains(QStringLiteral("not a folder"))) << error.toStdString();
}

TEST(ScreenshotFolderTest, TheStatesHaveDistinctPlainFileNames) {
    QStringList names;
    const QRegularExpression plainName(QStringLiteral("^[a-z0-9]+(-[a-z0-9]+)*\\.png$"));
    for (const ScreenshotState& state : ScreenshotState::all()) {
        EXPECT_TRUE(plainName.match(state.fileName).hasMatch()) << state.fileName.toStdString();
        EXPECT_FALSE(names.contains(state.fileName)) << state.fileName.toStdString();
        names.append(state.fileName);
    }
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
