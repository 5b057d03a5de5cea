#include "screenshot_run.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QImage>
#include <QQmlApplicationEngine>

#include <cstdio>

#include "demo_desk.h"
#include "main_window_loader.h"
#include "screenshot_folder.h"
#include "screenshot_state.h"

namespace sorvane {
namespace {

// Long enough for the meters to rise and the window to settle.
constexpr int kSettleMs = 700;

void settle() {
    QDeadlineTimer deadline(kSettleMs);
    while (!deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

bool render(const ScreenshotState& state, const ScreenshotFolder& folder, QString& error) {
    DemoDesk desk(state.captureDenied);
    if (!desk.addRoutes(state.routes, state.liveRoutes)) {
        error = QStringLiteral("the demo desk could not start its routes");
        return false;
    }
    QQmlApplicationEngine engine;
    QQuickWindow* window = MainWindowLoader::load(engine, desk.store(), state.processPickerOpen, false);
    if (!window) {
        error = QStringLiteral("the main window did not load");
        return false;
    }
    settle();
    const QImage image = window->grabWindow();
    if (image.isNull()) {
        error = QStringLiteral("the window could not be captured");
        return false;
    }
    if (!image.save(folder.filePath(state.fileName), "PNG")) {
        error = QStringLiteral("the file could not be written");
        return false;
    }
    return true;
}

}  // namespace

int ScreenshotRun::run(const QString& folderPath) {
    QString error;
    const auto folder = ScreenshotFolder::prepare(folderPath, error);
    if (!folder) {
        std::fprintf(stderr, "zephra: %s\n", qPrintable(error));
        return 1;
    }
    int failures = 0;
    for (const ScreenshotState& state : ScreenshotState::all()) {
        if (render(state, *folder, error)) continue;
        std::fprintf(stderr, "zephra: %s: %s\n", qPrintable(state.fileName), qPrintable(error));
        ++failures;
    }
    return failures == 0 ? 0 : 1;
}

}  // namespace sorvane
