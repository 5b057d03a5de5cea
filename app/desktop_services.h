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

class LaunchAtLoginController;
class LyricsProvider;
class LyricsServiceClient;
class PipeWireAudioHardware;

class DesktopServices final {
public:
    DesktopServices();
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
    std::unique_ptr<PipeWireAudioHardware> hardware_;
    std::unique_ptr<support::UserDefaults> defaults_;
    InterfaceTranslation translation_;
    QNetworkAccessManager network_;
    std::unique_ptr<LyricsServiceClient> lyricsClient_;
    std::unique_ptr<LyricsProvider> lyrics_;
    std::unique_ptr<LaunchAtLoginController> launchAtLogin_;
};

}  // namespace sorvane
