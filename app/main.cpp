// SPDX-License-Identifier: GPL-3.0-or-later
// zephra: the sound desk. Reads the command line, keeps one instance per session, builds the one
// route store over this machine's services and shows its main window; offers the shortcuts and the
// deck's MPRIS player on the session bus; or runs one shortcut in the running desk.
#include <QApplication>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QStringList>

#include <cstdio>
#include <memory>

#include "about_window_presenter.h"
#include "accessible_button_press.h"
#include "application_icon.h"
#include "dark_palette.h"
#include "desktop_services.h"
#include "launch_handler.h"
#include "launch_options.h"
#include "main_window_loader.h"
#include "return_key_press.h"
#include "scene_backend.h"
#include "screenshot_run.h"
#include "shortcut_command.h"
#include "single_instance.h"
#include "start_heap.h"
#include "ui/engagement/launch_at_login_controller.h"
#include "ui/playback/mpris_player.h"
#include "ui/shell/main_window_model.h"
#include "ui/store/route_store.h"
#include "ui/store/shortcuts_adaptor.h"
#include "ui/store/termination_signal_watcher.h"
#include "ui/store/zephra_intents.h"
#include "ui/system/application_relauncher.h"
#include "window_environment_link.h"
#include "zephra_qml_plugins.h"

namespace {

using sorvane::LaunchOptions;

const QString kVersion = QStringLiteral(ZEPHRA_VERSION);

void nameApplication() {
    QCoreApplication::setApplicationName(QStringLiteral("Zephra"));
    QCoreApplication::setApplicationVersion(kVersion);
}

// The command line is read before any window system is touched, so --version and --help work anywhere.
// No application object may exist for it: destroying one runs Qt's post routines, which drop the
// accessibility factories Qt Quick installed when it was loaded, and the window would reach no
// screen reader.
LaunchOptions readCommandLine(int argc, char** argv) {
    QStringList arguments;
    for (int index = 0; index < argc; ++index) arguments.append(QString::fromLocal8Bit(argv[index]));
    nameApplication();
    return LaunchOptions::parse(arguments, kVersion);
}

// Asks the running desk to carry out one shortcut and prints its answer.
int runShortcut(int argc, char** argv, const LaunchOptions& options) {
    QCoreApplication application(argc, argv);
    nameApplication();
    const auto outcome =
        sorvane::ShortcutCommand::run(QDBusConnection::sessionBus(), options.shortcutName, options.shortcutArguments);
    if (outcome.exitCode == sorvane::ShortcutCommand::answered) {
        std::printf("%s\n", qPrintable(outcome.text));
    } else {
        std::fprintf(stderr, "zephra: %s\n", qPrintable(outcome.text));
    }
    return outcome.exitCode;
}

// Asks the running desk to quit; with none running there is nothing to do.
int runQuit(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    nameApplication();
    sorvane::SingleInstance instance(QDBusConnection::sessionBus());
    if (instance.claim(QStringLiteral("quit")) != sorvane::SingleInstance::Claim::refused) return 0;
    std::fprintf(stderr, "zephra: the running instance does not answer: %s\n", qPrintable(instance.lastError()));
    return 1;
}

// The login item's switch for the settings view and the nudge card.
void wireLaunchAtLogin(QQuickWindow& window, sorvane::MainWindowModel& windowModel,
                       sorvane::LaunchAtLoginController& launchAtLogin) {
    window.setProperty("launchAtLogin", QVariant::fromValue<QObject*>(&launchAtLogin));
    windowModel.setLaunchAtLoginEnabler([&launchAtLogin] {
        launchAtLogin.setEnabled(true);
        return launchAtLogin.isEnabled();
    });
}

int runDesk(QGuiApplication& application, const LaunchOptions& options) {
    sorvane::SingleInstance instance(QDBusConnection::sessionBus());
    const auto claim = instance.claim(options.about ? QStringLiteral("about") : QString());
    switch (claim) {
        case sorvane::SingleInstance::Claim::handedOver:
            return 0;
        case sorvane::SingleInstance::Claim::refused:
            std::fprintf(stderr, "zephra: another instance runs but does not answer: %s\n",
                         qPrintable(instance.lastError()));
            return 1;
        case sorvane::SingleInstance::Claim::owned:
        case sorvane::SingleInstance::Claim::noBus:
            break;
    }

    sorvane::ApplicationRelauncher::shared().setInstanceHooks([&instance] { instance.releaseName(); },
                                                              [&instance] { instance.reclaimName(); });
    sorvane::DesktopServices services;
    sorvane::RouteStore store(services.environment(), true);
    sorvane::TerminationSignalWatcher termination;
    QObject::connect(&termination, &sorvane::TerminationSignalWatcher::terminationRequested, &application,
                     &QCoreApplication::quit);

    QQmlApplicationEngine engine;
    QQuickWindow* window = sorvane::MainWindowLoader::load(engine, store, false, options.loginItem);
    if (!window) {
        std::fprintf(stderr, "zephra: the main window did not load\n");
        return 1;
    }
    auto* windowModel = qobject_cast<sorvane::MainWindowModel*>(window->property("model").value<QObject*>());
    if (options.loginItem) {
        sorvane::StartHeap::release();
    } else {
        QObject::connect(window, &QQuickWindow::frameSwapped, window, &sorvane::StartHeap::release,
                         Qt::SingleShotConnection);
    }
    sorvane::WindowEnvironmentLink environmentLink(*windowModel, services.lyrics());
    wireLaunchAtLogin(*window, *windowModel, services.launchAtLogin());

    // The shortcuts and the deck's MPRIS player, offered only by the instance that owns the name.
    sorvane::ZephraIntents intents(store.defaults());
    std::unique_ptr<sorvane::ShortcutsAdaptor> shortcuts;
    const auto showWindow = [window] {
        window->show();
        window->raise();
        window->requestActivate();
    };
    sorvane::MprisPlayer mpris(*store.playerModel(),
                               {[&intents] { intents.playPause(); }, [&intents] { intents.nextTrack(); },
                                [&intents] { intents.previousTrack(); }, showWindow, &QCoreApplication::quit});
    if (claim == sorvane::SingleInstance::Claim::owned) {
        shortcuts = std::make_unique<sorvane::ShortcutsAdaptor>(&instance, QDBusConnection::sessionBus(), intents);
        mpris.publish(QDBusConnection::sessionBus());
    }
    QObject::connect(&instance, &sorvane::SingleInstance::activationRequested, window, showWindow);
    sorvane::AboutWindowPresenter about(engine);
    QObject::connect(&instance, &sorvane::SingleInstance::actionRequested, &application,
                     [&about](const QString& action) {
                         if (action == QLatin1String("about")) about.show();
                         if (action == QLatin1String("quit")) QCoreApplication::quit();
                     });
    // Closing the window hides it; the desk keeps routing until it is asked to quit, and the
    // desktop entry brings the window back through the instance's activation.
    QGuiApplication::setQuitOnLastWindowClosed(false);
    if (options.about) about.show();
    sorvane::LaunchHandler launch(*window,
                                  sorvane::LaunchPlan::steps(options.loginItem, QGuiApplication::platformName()));
    launch.start();
    return application.exec();
}

}  // namespace

int main(int argc, char** argv) {
    const LaunchOptions options = readCommandLine(argc, argv);
    switch (options.action) {
        case LaunchOptions::Action::printVersion:
        case LaunchOptions::Action::printHelp:
            std::fputs(qPrintable(options.message), stdout);
            return options.exitCode();
        case LaunchOptions::Action::refuse:
            std::fprintf(stderr, "zephra: %s", qPrintable(options.message));
            return options.exitCode();
        case LaunchOptions::Action::shortcut:
            return runShortcut(argc, argv, options);
        case LaunchOptions::Action::quit:
            return runQuit(argc, argv);
        case LaunchOptions::Action::screenshot:
            // The views are drawn off screen, whatever display the session has.
            qputenv("QT_QPA_PLATFORM", "offscreen");
            break;
        case LaunchOptions::Action::run:
            break;
    }

    sorvane::StartHeap::reserve();
    // A widget application, so the desktop's file chooser can be shown.
    QApplication application(argc, argv);
    nameApplication();
    sorvane::AccessibleButtonPress::install();
    sorvane::ReturnKeyPress::install();
    QGuiApplication::setDesktopFileName(QStringLiteral("com.sorvane.Zephra"));
    QGuiApplication::setWindowIcon(sorvane::ApplicationIcon::make());
    QGuiApplication::setPalette(sorvane::DarkPalette::make());
    if (options.action == LaunchOptions::Action::screenshot)
        return sorvane::ScreenshotRun::run(options.screenshotFolder);
    sorvane::SceneBackend::chooseForThisMachine();
    return runDesk(application, options);
}
