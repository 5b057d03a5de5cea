// The screenshot states of the tour, the community view and feedback.
#include <QMetaObject>

#include "core/models/main_view_mode.h"
#include "demo_desk.h"
#include "screenshot_state.h"

namespace sorvane {
namespace {

// Calls one of the window model's presentation actions.
bool presentFromModel(QQuickWindow& window, const char* action, QString& error) {
    QObject* model = window.property("model").value<QObject*>();
    if (!model || !QMetaObject::invokeMethod(model, action)) {
        error = QStringLiteral("the window model could not %1").arg(QString::fromLatin1(action));
        return false;
    }
    return true;
}

}  // namespace

QList<ScreenshotState> onboardingScreenshotStates() {
    return {
        {.fileName = QStringLiteral("tour.png"),
         .prepareWindow = [](QQuickWindow& window,
                             QString& error) { return presentFromModel(window, "replayTourFromSettings", error); }},
        {.fileName = QStringLiteral("community.png"),
         .routes = 2,
         .prepareDesk =
             [](DemoDesk& desk, QString&) {
                 desk.store().setViewMode(MainViewMode::community);
                 return true;
             }},
        {.fileName = QStringLiteral("feedback.png"),
         .routes = 1,
         .prepareWindow = [](QQuickWindow& window,
                             QString& error) { return presentFromModel(window, "openFeedback", error); }},
    };
}

}  // namespace sorvane
