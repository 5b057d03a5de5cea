// SPDX-License-Identifier: GPL-3.0-or-later
// The login item as an XDG autostart entry in a test folder: what switching it on writes, that
// switching it off removes it, that the state is read back from the file, and that a failed write
// is reported.
#include "ui/engagement/launch_at_login_controller.h"

#include <gtest/gtest.h>

#include <QFile>

#include <filesystem>

#include "support/temporary_folder.h"

namespace sorvane::testing {
namespace {

// Runs the controller against real files below a temporary folder that every test gets anew.
// folder() names a subfolder that does not exist at first, so switching on has to create it.
// entry() reads the raw bytes back, and writeEntry() replaces them to stand for an entry changed
// from outside.
class LaunchAtLoginControllerTest : public ::testing::Test {
protected:
    QString folder() const { return QString::fromStdString((temporary.path() / "autostart").string()); }

    // A missing or unreadable file gives the same empty array as an empty one.
    QByteArray entry() const {
        QFile file(folder() + QStringLiteral("/com.sorvane.Zephra.desktop"));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Switching on first creates the autostart folder, which QFile::open would not do. The file is
    // closed when this returns, so a controller built afterwards reads the complete text.
    void writeEntry(const QByteArray& text) const {
        LaunchAtLoginController(folder(), QStringLiteral("/usr/bin/zephra")).setEnabled(true);
        QFile file(folder() + QStringLiteral("/com.sorvane.Zephra.desktop"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
    }

    TemporaryFolder temporary;
};

TEST_F(LaunchAtLoginControllerTest, SwitchingOnWritesAnEntryThatStartsThisExecutableHidden) {
    // The path gathers the characters that need care in an Exec line: a space, double quotes, a
    // dollar sign, a percent sign and a letter outside ASCII.
    LaunchAtLoginController controller(folder(), QStringLiteral("/opt/My \"Apps\"/z\u00e9 $HOME 100%/zephra"));
    int enabledChanges = 0;
    QObject::connect(&controller, &LaunchAtLoginController::isEnabledChanged, [&] { ++enabledChanges; });
    ASSERT_FALSE(controller.isEnabled());

    controller.setEnabled(true);
    EXPECT_TRUE(controller.isEnabled());
    EXPECT_EQ(controller.errorMessage(), QString());
    // Two layers of escaping apply. Quoting the argument puts a backslash before " and $, and the
    // string value then doubles that backslash, so a quote in the path ends up in the file as two
    // backslashes and a quote. A percent sign is doubled because a single one starts a field code.
    // The accented letter stays as plain UTF-8.
    EXPECT_EQ(QString::fromUtf8(entry()),
              QStringLiteral("[Desktop Entry]\n"
                             "Type=Application\n"
                             "Name=Zephra\n"
                             "Exec=\"/opt/My \\\\\"Apps\\\\\"/z\u00e9 \\\\$HOME 100%%/zephra\" "
                             "--login-item\n"
                             "Icon=com.sorvane.Zephra\n"
                             "Terminal=false\n"));
    EXPECT_EQ(std::filesystem::status(controller.entryPath().toStdString()).permissions(),
              std::filesystem::perms(0644));

    controller.setEnabled(true);
    EXPECT_EQ(enabledChanges, 1) << "a switch that changes nothing is not announced";

    controller.setEnabled(false);
    EXPECT_FALSE(controller.isEnabled());
    EXPECT_FALSE(QFile::exists(controller.entryPath()));
    EXPECT_EQ(enabledChanges, 2);

    LaunchAtLoginController installed(folder(), QStringLiteral("zephra"));
    installed.setEnabled(true);
    EXPECT_TRUE(QString::fromUtf8(entry()).contains(QStringLiteral("\nExec=zephra --login-item\n")))
        << "an installed command is written as the desktop's own entries write it";
}

TEST_F(LaunchAtLoginControllerTest, ANewControllerReadsTheEntryOnDisk) {
    // Hidden counts only in the [Desktop Entry] group, so the last row, which sets it in an action
    // group, is still enabled. Spaces around the equals sign are accepted, and the fourth row
    // shows that a missing Exec does not switch the item off.
    const std::pair<QByteArray, bool> rows[] = {
        {"[Desktop Entry]\nType=Application\nExec=zephra --login-item\n", true},
        {"[Desktop Entry]\nHidden=true\nExec=zephra --login-item\n", false},
        {"[Desktop Entry]\nHidden = true\n", false},
        {"[Desktop Entry]\nHidden=false\n", true},
        {"[Desktop Entry]\nExec=zephra\n[Desktop Action x]\nHidden=true\n", true},
    };
    for (const auto& [text, enabled] : rows) {
        SCOPED_TRACE(text.toStdString());
        writeEntry(text);
        // The controller is built after the file is written, so the answer comes from what its
        // constructor reads.
        EXPECT_EQ(LaunchAtLoginController(folder(), QStringLiteral("/usr/bin/zephra")).isEnabled(), enabled);
    }
}

TEST_F(LaunchAtLoginControllerTest, AFailedWriteSaysWhyUntilASwitchSucceeds) {
    // The autostart folder cannot be made: a file stands in its place.
    QFile blocker(folder());
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    LaunchAtLoginController controller(folder(), QStringLiteral("/usr/bin/zephra"));
    int errorChanges = 0;
    QObject::connect(&controller, &LaunchAtLoginController::errorMessageChanged, [&] { ++errorChanges; });

    controller.setEnabled(true);
    EXPECT_FALSE(controller.isEnabled());
    EXPECT_FALSE(controller.errorMessage().isEmpty());
    EXPECT_EQ(errorChanges, 1);

    controller.refresh();
    EXPECT_FALSE(controller.errorMessage().isEmpty()) << "reading the state keeps the message";

    // Switching off counts as a success although there is no entry to remove, and that clears the
    // message. The two changes counted are the message appearing and going away; refresh() added
    // none.
    controller.setEnabled(false);
    EXPECT_EQ(controller.errorMessage(), QString());
    EXPECT_EQ(errorChanges, 2);
}

TEST_F(LaunchAtLoginControllerTest, TheEntryGoesToTheUsersConfiguredAutostartFolder) {
    // qgetenv returns an empty array both for an unset variable and for an empty one, so the
    // difference is kept apart. The environment belongs to the whole process and has to be put
    // back for later tests.
    const bool wasSet = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
    const QByteArray previous = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", temporary.path().string().c_str());
    // An EXPECT and not an ASSERT, so that a mismatch does not return before the variable is
    // restored.
    EXPECT_EQ(LaunchAtLoginController::defaultAutostartFolder(), folder());
    if (wasSet) {
        qputenv("XDG_CONFIG_HOME", previous);
    } else {
        qunsetenv("XDG_CONFIG_HOME");
    }
}

}  // namespace
}  // namespace sorvane::testing
