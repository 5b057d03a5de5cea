// SPDX-License-Identifier: GPL-3.0-or-later
#include "window_environment_link.h"

#include "ui/playback/lyrics_provider.h"
#include "ui/shell/main_window_model.h"

namespace sorvane {

// Passes the three desktop settings to the window once on construction and again, all together,
// whenever one of them changes. The lyrics signal goes straight to the window without passing
// through passSettings.
WindowEnvironmentLink::WindowEnvironmentLink(MainWindowModel& window, LyricsProvider& lyrics) : window_(window) {
    connect(&motion_, &DesktopMotionSettings::reduceMotionChanged, this, &WindowEnvironmentLink::passSettings);
    connect(&motion_, &DesktopMotionSettings::reduceTransparencyChanged, this, &WindowEnvironmentLink::passSettings);
    connect(&power_, &PowerProfileMonitor::lowPowerChanged, this, &WindowEnvironmentLink::passSettings);
    connect(&lyrics, &LyricsProvider::firstRemoteSyncNeeded, &window, &MainWindowModel::noteFirstRemoteLyricsSync);
    // Without this call the window would get no settings from here until one of the three signals
    // fires.
    passSettings();
}

void WindowEnvironmentLink::passSettings() {
    window_.setSystemReduceMotion(motion_.reduceMotion());
    window_.setSystemReduceTransparency(motion_.reduceTransparency());
    window_.setSystemLowPower(power_.lowPower());
}

}  // namespace sorvane
