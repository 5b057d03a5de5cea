// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Finds the installed applications by desktop file id in the desktop's application folders
// (the user's first, then the system's and the Flatpak exports), and starts one without a shell.
#include <QString>
#include <QStringList>

#include <filesystem>
#include <optional>
#include <vector>

namespace sorvane {

class InstalledApplications {
public:
    struct Application {
        QString desktopID;
        // The program and its arguments, field codes removed.
        QStringList command;
    };

    // Earlier folders shadow later ones: a file hidden there hides the application.
    explicit InstalledApplications(std::vector<std::filesystem::path> applicationDirectories);
    // $XDG_DATA_HOME/applications, then each $XDG_DATA_DIRS entry's applications folder.
    static InstalledApplications standard();

    // The first of `desktopIDs` that is installed and shown: its file is a readable application
    // entry, not Hidden, not NoDisplay, its TryExec program exists and its Exec line is valid.
    std::optional<Application> find(const QStringList& desktopIDs) const;
    // Starts the application detached, as an argument vector; false when it did not start.
    static bool launch(const Application& application);

private:
    std::optional<Application> findOne(const QString& desktopID) const;

    std::vector<std::filesystem::path> directories_;
};

}  // namespace sorvane
