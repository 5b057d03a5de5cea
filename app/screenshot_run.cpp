// SPDX-License-Identifier: GPL-3.0-or-later
#include "screenshot_run.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QImage>
#include <QQmlApplicationEngine>

#include <cstdio>

#include "about_window_presenter.h"
#include "core/support/app_paths.h"
#include "demo_desk.h"
#include "interface_translation.h"
#include "main_window_loader.h"
#include "screenshot_folder.h"
#include "screenshot_state.h"

namespace sorvane {
namespace {

// Long enough for the meters to rise and the window to settle.
constexpr int kSettleMs = 700;

// Runs the event loop instead of sleeping, so that timers, animations and repaints go on.
// processEvents returns once nothing is pending, so it is called again until the deadline; the 20
// ms bound one round, not the whole wait.
void settle() {
    QDeadlineTimer deadline(kSettleMs);
    while (!deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

bool save(QQuickWindow& window, const ScreenshotState& state, const ScreenshotFolder& folder, QString& error) {
    const QImage image = window.grabWindow();
    if (image.isNull()) {
        error = QStringLiteral("the window could not be captured");
        return false;
    }
    return folder.writePng(state.fileName, image, error);
}

// Needs no demo desk. The engine and the presenter end with this call, so a visitor must not keep
// the window pointer.
bool renderAbout(const ScreenshotState& state, const ScreenshotRun::Visitor& visit, QString& error) {
    QQmlApplicationEngine engine;
    AboutWindowPresenter about(engine);
    QQuickWindow* window = about.show();
    if (!window) {
        error = QStringLiteral("the about window did not load");
        return false;
    }
    settle();
    return visit(state, *window, error);
}

bool render(const ScreenshotState& state, const DemoInterfaceLanguage& language, const ScreenshotRun::Visitor& visit,
            QString& error) {
    if (state.aboutWindow) return renderAbout(state, visit, error);
    // Declared before the engine and so destroyed after it: the window's QML objects are gone
    // before the store they were loaded with.
    DemoDesk desk(state.captureDenied, language);
    if (!desk.addRoutes(state.routes, state.liveRoutes)) {
        error = QStringLiteral("the demo desk could not start its routes");
        return false;
    }
    if (state.prepareDesk && !state.prepareDesk(desk, error)) return false;
    QQmlApplicationEngine engine;
    QQuickWindow* window = MainWindowLoader::load(engine, desk.store(), state.processPickerOpen, false);
    if (!window) {
        error = QStringLiteral("the main window did not load");
        return false;
    }
    // Runs before settle, so whatever the hook opens has time to load and animate before the
    // visitor sees the window.
    if (state.prepareWindow && !state.prepareWindow(*window, error)) return false;
    settle();
    return visit(state, *window, error);
}

// The user's stored settings, read for the language choice only; none when there is no settings file.
support::UserDefaults userSettings() {
    const auto file = support::AppPaths::settingsFile();
    // With an error code, exists does not throw: a check that fails gives false and is treated
    // like a missing file.
    std::error_code missing;
    if (!file || !std::filesystem::exists(*file, missing)) return support::UserDefaults();
    return support::UserDefaults(*file);
}

}  // namespace

int ScreenshotRun::run(const QString& folderPath) {
    QString error;
    const auto folder = ScreenshotFolder::prepare(folderPath, error);
    if (!folder) {
        std::fprintf(stderr, "zephra: %s\n", qPrintable(error));
        return 1;
    }
    // The views are drawn in the language a start of the desk would choose.
    const support::UserDefaults settings = userSettings();
    // Has to outlive forEachState, which expects the translation to be installed while it loads
    // windows. The language settled on here is passed along, so the demo desk's settings name the
    // same one.
    const InterfaceTranslation translation(settings, InterfaceTranslation::shippedFolder());
    const DemoInterfaceLanguage language{InterfaceTranslation::shippedFolder(), translation.language()};
    const int failures =
        forEachState(language, [&folder](const ScreenshotState& state, QQuickWindow& window, QString& saveError) {
            return save(window, state, *folder, saveError);
        });
    // The count is reduced to 0 or 1 because an exit status keeps only its low eight bits: 256
    // failures would read as success.
    return failures == 0 ? 0 : 1;
}

// A failed state does not stop the loop: if one of five fails, the other four are still visited
// and 1 is returned.
int ScreenshotRun::forEachState(const DemoInterfaceLanguage& language, const Visitor& visit) {
    int failures = 0;
    for (const ScreenshotState& state : ScreenshotState::all()) {
        QString error;
        if (render(state, language, visit, error)) continue;
        std::fprintf(stderr, "zephra: %s: %s\n", qPrintable(state.fileName), qPrintable(error));
        ++failures;
    }
    return failures;
}

}  // namespace sorvane
