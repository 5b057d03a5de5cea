// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the command line asks of this start of zephra: run the desk (shown, or hidden as a login
// item), print the version or the help, render the screenshots, run a shortcut in the running
// desk, or refuse a bad command line.
#include <QString>
#include <QStringList>

namespace sorvane {

struct LaunchOptions {
    enum class Action {
        run,
        printVersion,
        printHelp,
        screenshot,
        shortcut,
        // Ends the running desk, whose window may be closed while it keeps routing.
        quit,
        refuse,
    };

    Action action = Action::run;
    // Started by the login item: the window stays hidden.
    bool loginItem = false;
    // Open the about window (the desktop entry's "About Zephra" action).
    bool about = false;
    // The folder the screenshots go to.
    QString screenshotFolder;
    // For shortcut: its name and its arguments, exactly as given (numbers may be negative).
    QString shortcutName;
    QStringList shortcutArguments;
    // For printVersion, printHelp and refuse: the text to print.
    QString message;

    // Exit code of a start that ends without running: 0, or 2 for a bad command line.
    int exitCode() const { return action == Action::refuse ? 2 : 0; }

    // `arguments` includes the program name first, as QCoreApplication::arguments() does.
    static LaunchOptions parse(const QStringList& arguments, const QString& version);
};

}  // namespace sorvane
