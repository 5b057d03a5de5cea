// SPDX-License-Identifier: GPL-3.0-or-later
// The screenshot states of the tour, the community view and feedback.
#include <QCoreApplication>
#include <QMetaObject>
#include <QVariantList>

#include "core/models/main_view_mode.h"
#include "demo_desk.h"
#include "screenshot_state.h"

namespace sorvane {
namespace {

// Calls one of the window model's presentation actions.
bool presentFromModel(QQuickWindow& window, const char* action, QString& error) {
    // Null when the window has no such property or it holds something other than an object.
    QObject* model = window.property("model").value<QObject*>();
    // invokeMethod looks the action up by name at run time and gives false when there is none, so
    // a renamed action fails the state instead of saving a picture of the wrong view.
    if (!model || !QMetaObject::invokeMethod(model, action)) {
        error = QStringLiteral("the window model could not %1").arg(QString::fromLatin1(action));
        return false;
    }
    return true;
}

// Replays the tour and takes it `steps` stages on: 1 chooses an app (the connect stage), 2 also
// connects the first playing app it offers (the personalise stage).
bool advanceTour(QQuickWindow& window, int steps, QString& error) {
    if (!presentFromModel(window, "replayTourFromSettings", error)) return false;
    // The tour's model is looked up right after this, so events queued by the replay are delivered
    // first.
    QCoreApplication::processEvents();
    QObject* tour = window.findChild<QObject*>(QStringLiteral("onboardingTourModel"));
    if (!tour) {
        error = QStringLiteral("the tour has no model");
        return false;
    }
    // The tests add up: with 2 steps both blocks run, so the app stage is always passed before a
    // process is connected.
    if (steps >= 1) QMetaObject::invokeMethod(tour, "chooseApp");
    if (steps >= 2) {
        const QVariantList processes = tour->property("supportedProcesses").toList();
        // first() must not be called on an empty list, so a tour without apps ends here with an
        // error.
        if (processes.isEmpty()) {
            error = QStringLiteral("the tour offers no playing app");
            return false;
        }
        // A missing objectID would read as 0. The value stays a qint64 because invokeMethod
        // matches argument types exactly and does not convert them.
        const qint64 objectID = processes.first().toMap().value(QStringLiteral("objectID")).toLongLong();
        QMetaObject::invokeMethod(tour, "connectProcess", Q_ARG(qint64, objectID));
    }
    return true;
}

}  // namespace

// The three tour states differ only in the steps they pass. Each state is rendered in a window of
// its own, so every replay starts afresh and not where the state before it stopped.
QList<ScreenshotState> onboardingScreenshotStates() {
    return {
        {.fileName = QStringLiteral("tour.png"),
         .prepareWindow = [](QQuickWindow& window, QString& error) { return advanceTour(window, 0, error); }},
        {.fileName = QStringLiteral("tour-connect.png"),
         .prepareWindow = [](QQuickWindow& window, QString& error) { return advanceTour(window, 1, error); }},
        {.fileName = QStringLiteral("tour-personalize.png"),
         .prepareWindow = [](QQuickWindow& window, QString& error) { return advanceTour(window, 2, error); }},
        {.fileName = QStringLiteral("community.png"),
         .routes = 2,
         .prepareDesk =
             [](DemoDesk& desk, QString&) {
                 // Set before the window loads, so it comes up in this view and no switch between
                 // views can end up in the picture.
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
