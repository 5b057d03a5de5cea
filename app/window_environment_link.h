// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Feeds the main window what it learns from the desktop: the reduce-motion and reduce-transparency
// settings, the power profile, and the first remote lyrics look-up, which the window answers with
// its synced-lyrics question.
#include <QObject>

#include "ui/kit/desktop_motion_settings.h"
#include "ui/kit/power_profile_monitor.h"

namespace sorvane {

class LyricsProvider;
class MainWindowModel;

class WindowEnvironmentLink final : public QObject {
    Q_OBJECT

public:
    WindowEnvironmentLink(MainWindowModel& window, LyricsProvider& lyrics);

private:
    void passSettings();

    MainWindowModel& window_;
    DesktopMotionSettings motion_;
    PowerProfileMonitor power_;
};

}  // namespace sorvane
