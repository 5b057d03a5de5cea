// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Opens a page of the desktop's own settings application, for the settings rows that send the user
// there. Only desktops whose settings program and page are known have one; the row hides otherwise.
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace sorvane {

class DesktopSettingsPanel {
public:
    enum class Page {
        notifications,
        location
    };

    // Whether a program of this name can be started (found on the search path).
    using ProgramLookup = std::function<bool(const QString& program)>;

    // The argument vector that opens `page` on the desktop named by `currentDesktop` (the
    // XDG_CURRENT_DESKTOP list, colon-separated); none when no known program serves it.
    static std::optional<QStringList> command(Page page, const QString& currentDesktop, const ProgramLookup& exists);
    // The command for this session's desktop.
    static std::optional<QStringList> command(Page page);
    static bool isAvailable(Page page) { return command(page).has_value(); }
    // Starts the settings program detached, without a shell; false when there is none or it did not start.
    static bool open(Page page);
};

}  // namespace sorvane
