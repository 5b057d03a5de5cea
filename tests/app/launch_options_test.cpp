// SPDX-License-Identifier: GPL-3.0-or-later
// The command line of zephra: what each start does, and that a bad command line is refused with
// exit code 2 instead of starting the desk.
#include <gtest/gtest.h>

#include "launch_options.h"

namespace sorvane::testing {
namespace {

using Action = LaunchOptions::Action;

// Puts the program name in front, as in a real argument list, so the tests list only what follows
// it. The fixed version lets the version message be compared exactly.
LaunchOptions parse(QStringList arguments) {
    arguments.prepend(QStringLiteral("zephra"));
    return LaunchOptions::parse(arguments, QStringLiteral("1.2.3"));
}

TEST(LaunchOptionsTest, EachCommandLineChoosesItsAction) {
    struct Case {
        QStringList arguments;
        Action action;
        bool loginItem;
        bool about;
        QString folder;
        int exitCode;
    };
    // A login item and the about request are flags on the run action, not actions of their own.
    // The folder may follow as a separate word or after an equals sign, and a space inside it is
    // kept. A missing or empty folder is refused, as is a stray word. In the last case the valid
    // --login-item is followed by --bogus, and the refused result must still report loginItem as
    // false.
    const std::vector<Case> cases{
        {{}, Action::run, false, false, {}, 0},
        {{"--login-item"}, Action::run, true, false, {}, 0},
        {{"--about"}, Action::run, false, true, {}, 0},
        {{"--quit"}, Action::quit, false, false, {}, 0},
        {{"--version"}, Action::printVersion, false, false, {}, 0},
        {{"--help"}, Action::printHelp, false, false, {}, 0},
        {{"--screenshot", "/tmp/shots"}, Action::screenshot, false, false, "/tmp/shots", 0},
        {{"--screenshot=/tmp/a b"}, Action::screenshot, false, false, "/tmp/a b", 0},
        {{"--bogus"}, Action::refuse, false, false, {}, 2},
        {{"--screenshot"}, Action::refuse, false, false, {}, 2},
        {{"--screenshot", ""}, Action::refuse, false, false, {}, 2},
        {{"stray"}, Action::refuse, false, false, {}, 2},
        {{"--login-item", "--bogus"}, Action::refuse, false, false, {}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const LaunchOptions options = parse(c.arguments);
        EXPECT_EQ(options.action, c.action);
        EXPECT_EQ(options.loginItem, c.loginItem);
        EXPECT_EQ(options.about, c.about);
        EXPECT_EQ(options.screenshotFolder, c.folder);
        EXPECT_EQ(options.exitCode(), c.exitCode);
    }
}

// Everything after the shortcut's name is its own: negative numbers are not taken for options.
TEST(LaunchOptionsTest, AShortcutTakesItsNameAndWordsAsGiven) {
    // The closing --help checks the boundary: after the shortcut's name it must stay an argument
    // and not turn the action into printHelp.
    const LaunchOptions shape = parse({"--shortcut", "ShapeEQ", "0", "-1.5", "--help"});
    EXPECT_EQ(shape.action, Action::shortcut);
    EXPECT_EQ(shape.shortcutName, QStringLiteral("ShapeEQ"));
    EXPECT_EQ(shape.shortcutArguments, QStringList({"0", "-1.5", "--help"}));
    // A shortcut without words is valid and yields an empty list; only its name is required.
    EXPECT_EQ(parse({"--shortcut", "PlayPause"}).shortcutArguments, QStringList());

    // The name must be present and not empty. The last entry joins two options that are each
    // accepted alone, but --shortcut after --login-item is refused.
    const QStringList refused[] = {{"--shortcut"}, {"--shortcut", ""}, {"--login-item", "--shortcut", "PlayPause"}};
    for (const QStringList& arguments : refused) {
        SCOPED_TRACE(arguments.join(' ').toStdString());
        const LaunchOptions options = parse(arguments);
        EXPECT_EQ(options.action, Action::refuse);
        EXPECT_EQ(options.exitCode(), 2);
    }
}

TEST(LaunchOptionsTest, VersionAndRefusalsSayWhatHappened) {
    EXPECT_EQ(parse({"--version"}).message, QStringLiteral("zephra 1.2.3\n"));
    const LaunchOptions refused = parse({"--bogus"});
    EXPECT_TRUE(refused.message.contains(QStringLiteral("bogus"))) << refused.message.toStdString();
    // The command line held only --bogus, so --screenshot can reach the message only through the
    // usage text.
    EXPECT_TRUE(refused.message.contains(QStringLiteral("--screenshot"))) << "the usage follows the error";
    EXPECT_TRUE(parse({"--help"}).message.contains(QStringLiteral("--login-item")));
}

}  // namespace
}  // namespace sorvane::testing
