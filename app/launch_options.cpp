// SPDX-License-Identifier: GPL-3.0-or-later
#include "launch_options.h"

#include <QCommandLineParser>

namespace sorvane {
namespace {

// Turns the argument list into one action with its data, without needing an application object. A
// leading --shortcut is taken apart by hand; other command lines go through Qt's parser. Bad input
// is refused first, then help, version and quit are tested in that order, and what remains
// describes a run or a screenshot.
const QString kLoginItem = QStringLiteral("login-item");
const QString kScreenshot = QStringLiteral("screenshot");
const QString kAbout = QStringLiteral("about");
const QString kShortcut = QStringLiteral("shortcut");
const QString kQuit = QStringLiteral("quit");

// Builds the result of a start that only prints; the other fields keep their defaults.
LaunchOptions ending(LaunchOptions::Action action, QString message) {
    LaunchOptions options;
    options.action = action;
    options.message = std::move(message);
    return options;
}

}  // namespace

LaunchOptions LaunchOptions::parse(const QStringList& arguments, const QString& version) {
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Zephra: a sound desk for every application."));
    // Because parse() is used below, help and version do nothing by themselves; their options are
    // kept to be queried later.
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption versionOption = parser.addVersionOption();
    parser.addOption({kLoginItem, QStringLiteral("Start hidden, as the login item does.")});
    parser.addOption({kAbout, QStringLiteral("Open the About Zephra window.")});
    parser.addOption(
        {kQuit, QStringLiteral("Quit the running Zephra, which keeps routing after its window is closed.")});
    parser.addOption({kScreenshot, QStringLiteral("Render the desk's views of a demo desk as PNG files into <folder>."),
                      QStringLiteral("folder")});
    parser.addOption({kShortcut,
                      QStringLiteral("Run a shortcut in the running Zephra and print its answer; the shortcut's "
                                     "arguments follow its name. Must come first."),
                      QStringLiteral("name")});
    // Parsed before any application object exists, when Qt names the program "<executable_name>".
    const QString usage = parser.helpText().replace(QStringLiteral("<executable_name>"), QStringLiteral("zephra"));
    // Everything after the shortcut's name is its own, so "-1.5" is a number and not an option.
    if (arguments.size() >= 2 && arguments.at(1) == QLatin1String("--") + kShortcut) {
        // The size is tested first, so at(2) is not read when the name is missing.
        if (arguments.size() < 3 || arguments.at(2).isEmpty()) {
            return ending(Action::refuse, QStringLiteral("--shortcut needs a name.\n\n") + usage);
        }
        LaunchOptions options;
        options.action = Action::shortcut;
        options.shortcutName = arguments.at(2);
        // For zephra --shortcut name -1.5 the list has four entries, and mid(3) leaves just
        // "-1.5"; with no arguments it is empty.
        options.shortcutArguments = arguments.mid(3);
        return options;
    }
    // Fails on an unknown option or a missing value, and reports it through errorText() instead of
    // ending the process.
    if (!parser.parse(arguments)) {
        return ending(Action::refuse, parser.errorText() + QStringLiteral("\n\n") + usage);
    }
    if (!parser.positionalArguments().isEmpty()) {
        return ending(Action::refuse,
                      QStringLiteral("Unexpected argument: %1\n\n").arg(parser.positionalArguments().first()) + usage);
    }
    // Reached when --shortcut stands later, as in --about --shortcut name, since the leading form
    // has already returned.
    if (parser.isSet(kShortcut)) {
        return ending(Action::refuse, QStringLiteral("--shortcut must be the first argument.\n\n") + usage);
    }
    // Help wins over version when both are given, but neither hides a bad argument refused above.
    if (parser.isSet(help)) return ending(Action::printHelp, usage);
    if (parser.isSet(versionOption)) return ending(Action::printVersion, QStringLiteral("zephra %1\n").arg(version));
    LaunchOptions options;
    // Quit overrides the login-item, about and screenshot options, which are not read.
    if (parser.isSet(kQuit)) {
        options.action = Action::quit;
        return options;
    }
    options.loginItem = parser.isSet(kLoginItem);
    options.about = parser.isSet(kAbout);
    if (parser.isSet(kScreenshot)) {
        options.screenshotFolder = parser.value(kScreenshot);
        // A missing value already failed in parse(); this catches an empty one, as in
        // --screenshot= with nothing after it.
        if (options.screenshotFolder.isEmpty()) {
            return ending(Action::refuse, QStringLiteral("--screenshot needs a folder.\n\n") + usage);
        }
        options.action = Action::screenshot;
    }
    return options;
}

}  // namespace sorvane
