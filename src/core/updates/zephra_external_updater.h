// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Hooks through which an in-application software updater would reach the interface. On Linux the
// package manager installs updates, so nothing sets the updater's hooks and every caller takes its
// fallback (the feed checker); the route store sets `onUpdateFound`.
#include <functional>
#include <string_view>

#include "core/updates/app_update.h"

namespace sorvane {

struct ZephraExternalUpdater {
    static inline std::function<void()> checkForUpdates;
    static inline std::function<void(const AppUpdate&)> onUpdateFound;
    static inline std::function<bool()> isAutomaticInstallEnabled;
    static inline std::function<void(bool)> setAutomaticInstallEnabled;
    static constexpr std::string_view updateNotificationIdentifier = "Zephra.update.ready.v1";
};

}  // namespace sorvane
