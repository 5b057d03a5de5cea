// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the route store takes from this desktop: the PipeWire audio hardware, the settings file
// $XDG_CONFIG_HOME/Zephra/defaults.json, the network, the session bus, GeoClue and the contact
// card, the lyrics look-up, the on-device model stand-in, the engagement services, the login item and
// the interface's translation, installed when the services are made and so before any view loads.
#include <QNetworkAccessManager>

#include <memory>

#include "core/support/user_defaults.h"
#include "interface_translation.h"
#include "ui/store/route_store_environment.h"

namespace sorvane {

class AudioHardware;
class LaunchAtLoginController;
class LyricsProvider;
class LyricsServiceClient;

class DesktopServices final {
public:
    // Over the session's PipeWire server, with the bundle information this build was configured with.
    DesktopServices();
    // Over the given audio hardware and bundle information, which choose the distribution channel.
    DesktopServices(std::unique_ptr<AudioHardware> hardware, BundleInfo bundle);
    ~DesktopServices();
    DesktopServices(const DesktopServices&) = delete;
    DesktopServices& operator=(const DesktopServices&) = delete;

    // The environment of the one route store; these services outlive it.
    RouteStoreEnvironment environment();

    // Looks up synced lyrics; the main window asks before the first remote look-up.
    LyricsProvider& lyrics() { return *lyrics_; }

    // The one login-item switch: the autostart entry $XDG_CONFIG_HOME/autostart/com.sorvane.Zephra.desktop.
    LaunchAtLoginController& launchAtLogin() { return *launchAtLogin_; }

private:
    std::unique_ptr<AudioHardware> hardware_;
    BundleInfo bundle_;
    std::unique_ptr<support::UserDefaults> defaults_;
    InterfaceTranslation translation_;
    QNetworkAccessManager network_;
    std::unique_ptr<LyricsServiceClient> lyricsClient_;
    std::unique_ptr<LyricsProvider> lyrics_;
    std::unique_ptr<LaunchAtLoginController> launchAtLogin_;
};

}  // namespace sorvane
