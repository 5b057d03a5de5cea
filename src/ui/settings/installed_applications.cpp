// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/settings/installed_applications.h"

#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QStandardPaths>
#include <QTextStream>

#include "core/support/application_identity.h"
#include "ui/settings/desktop_entry_command.h"

namespace sorvane {
namespace {

// The keys of the [Desktop Entry] group, values unescaped.
std::optional<QMap<QString, QString>> readMainGroup(const QString& path) {
    QFile file(path);
    // A file that can't be opened gives nullopt, while a readable file without the main group
    // gives an empty map; findOne() rejects both.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return std::nullopt;
    QMap<QString, QString> keys;
    bool inMainGroup = false;
    QTextStream in(&file);
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.isEmpty() || line.startsWith(u'#')) continue;
        if (line.startsWith(u'[')) {
            // Each group header sets this anew, so the Exec line of a later [Desktop Action ...]
            // group is never taken for the application's own.
            inMainGroup = line == QStringLiteral("[Desktop Entry]");
            continue;
        }
        const qsizetype equals = line.indexOf(u'=');
        if (!inMainGroup || equals < 0) continue;
        const QString key = line.left(equals).trimmed();
        // The first occurrence of a key wins. Only the first '=' separates, so "Exec=app --mode=x"
        // is stored as "app --mode=x" under "Exec".
        if (!keys.contains(key)) keys.insert(key, DesktopEntryCommand::unescapeValue(line.mid(equals + 1).trimmed()));
    }
    return keys;
}

bool programExists(const QString& program) {
    // A program with a slash is tested as a path; a bare name is searched for in PATH.
    if (program.contains(u'/')) {
        const QFileInfo info(program);
        return info.isFile() && info.isExecutable();
    }
    return !QStandardPaths::findExecutable(program).isEmpty();
}

}  // namespace

InstalledApplications::InstalledApplications(std::vector<std::filesystem::path> applicationDirectories)
    : directories_(std::move(applicationDirectories)) {}

InstalledApplications InstalledApplications::standard() {
    return InstalledApplications(ApplicationIdentity::defaultApplicationDirectories());
}

std::optional<InstalledApplications::Application> InstalledApplications::find(const QStringList& desktopIDs) const {
    // The order of the ids is their priority. An id that is hidden or broken only rules out
    // itself, and the next one is still tried.
    for (const QString& id : desktopIDs)
        if (auto application = findOne(id)) return application;
    return std::nullopt;
}

std::optional<InstalledApplications::Application> InstalledApplications::findOne(const QString& desktopID) const {
    // An id is a bare file name. With a slash the joined path could leave the folder, and an
    // absolute id would replace the folder altogether.
    if (desktopID.isEmpty() || desktopID.contains(u'/')) return std::nullopt;
    for (const auto& directory : directories_) {
        const QString path = QString::fromStdString((directory / (desktopID.toStdString() + ".desktop")).string());
        // Only a missing file moves the search on to the next folder; each later check ends it.
        if (!QFileInfo(path).isFile()) continue;
        // The first file with this id decides, also when it hides the application.
        const auto keys = readMainGroup(path);
        if (!keys || keys->value(QStringLiteral("Type")) != QStringLiteral("Application")) return std::nullopt;
        if (keys->value(QStringLiteral("Hidden")) == QStringLiteral("true")) return std::nullopt;
        if (keys->value(QStringLiteral("NoDisplay")) == QStringLiteral("true")) return std::nullopt;
        const QString tryExec = keys->value(QStringLiteral("TryExec"));
        if (!tryExec.isEmpty() && !programExists(tryExec)) return std::nullopt;
        const auto command = DesktopEntryCommand::split(keys->value(QStringLiteral("Exec")));
        if (!command) return std::nullopt;
        return Application{desktopID, *command};
    }
    return std::nullopt;
}

bool InstalledApplications::launch(const Application& application) {
    if (application.command.isEmpty()) return false;
    // The arguments go over as a list with no shell between, so a space or quote inside one
    // reaches the program unchanged.
    return QProcess::startDetached(application.command.front(), application.command.mid(1));
}

}  // namespace sorvane
