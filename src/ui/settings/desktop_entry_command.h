// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Turns the Exec line of a desktop file into the argument vector that starts the application with
// no files: quoting and escapes as desktop files define them, field codes removed.
#include <QString>
#include <QStringList>

#include <optional>

namespace sorvane {

struct DesktopEntryCommand {
    DesktopEntryCommand() = delete;

    // The value as written in the file with its string escapes (\s, \n, \t, \r, \\) resolved.
    static QString unescapeValue(const QString& raw);
    // The arguments of an Exec value; none for an unterminated quote or a line without a program.
    static std::optional<QStringList> split(const QString& exec);
};

}  // namespace sorvane
