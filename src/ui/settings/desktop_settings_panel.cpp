// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/settings/desktop_settings_panel.h"

#include <QProcess>
#include <QStandardPaths>

namespace sorvane {
namespace {

// Maps a desktop's name to the settings program and page argument that open a given page there.
// The list of desktop names is searched in order, and the first one found in the table decides the
// result. Opening and the availability check both go through the same command lookup, so a row is
// offered under the same conditions that open() needs.
struct KnownDesktop {
    const char* name;
    const char* program;
    const char* notificationsPage;
    const char* locationPage;
};

// The settings program of each desktop and its page arguments.
constexpr KnownDesktop knownDesktops[] = {
    {"GNOME", "gnome-control-center", "notifications", "location"},
    {"KDE", "systemsettings", "kcm_notifications", nullptr},
};

}  // namespace

std::optional<QStringList> DesktopSettingsPanel::command(Page page, const QString& currentDesktop,
                                                         const ProgramLookup& exists) {
    const QStringList desktops = currentDesktop.split(u':', Qt::SkipEmptyParts);
    for (const QString& desktop : desktops) {
        for (const KnownDesktop& known : knownDesktops) {
            if (desktop.compare(QLatin1String(known.name), Qt::CaseInsensitive) != 0) continue;
            const char* argument = page == Page::notifications ? known.notificationsPage : known.locationPage;
            const QString program = QString::fromLatin1(known.program);
            // A match ends the search even when it yields nothing: "KDE:GNOME" has no location
            // command, because KDE matches first and its page is null. "ubuntu:GNOME" passes over
            // the unlisted name and uses the GNOME entry.
            if (!argument || !exists(program)) return std::nullopt;
            return QStringList{program, QString::fromLatin1(argument)};
        }
    }
    return std::nullopt;
}

std::optional<QStringList> DesktopSettingsPanel::command(Page page) {
    return command(page, qEnvironmentVariable("XDG_CURRENT_DESKTOP"),
                   [](const QString& program) { return !QStandardPaths::findExecutable(program).isEmpty(); });
}

bool DesktopSettingsPanel::open(Page page) {
    const auto arguments = command(page);
    if (!arguments) return false;
    return QProcess::startDetached(arguments->first(), arguments->mid(1));
}

}  // namespace sorvane
