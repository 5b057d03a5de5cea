// SPDX-License-Identifier: GPL-3.0-or-later
#include "launch_handler.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTimer>

namespace sorvane {

// Shows the window if the steps ask for it, then runs one pass at once and two from timers. Each
// pass looks at the screens afresh, so a window or screen that moves in between is still handled.
// The geometry decision is left to LaunchPlan.
LaunchHandler::LaunchHandler(QWindow& window, LaunchPlan::Steps steps, QObject* parent)
    : QObject(parent), window_(&window), steps_(steps) {}

void LaunchHandler::start() {
    if (steps_.showAndActivate) {
        window_->show();
        window_->raise();
        window_->requestActivate();
    }
    runPass(false);
    // Passing this as context cancels the timer if the handler is destroyed first.
    QTimer::singleShot(LaunchPlan::secondPassDelay, this, [this] { runPass(false); });
    QTimer::singleShot(LaunchPlan::lastPassDelay, this, [this] { runPass(true); });
}

void LaunchHandler::runPass(bool last) {
    // The pointer turns null when the window is destroyed between passes.
    if (!window_) return;
    if (steps_.recentreOffScreen) recentre();
    if (last && steps_.hideAtLastPass) window_->hide();
}

void LaunchHandler::recentre() {
    const QScreen* mainScreen = QGuiApplication::primaryScreen();
    if (!mainScreen) return;
    QList<QRect> screenFrames;
    for (const QScreen* screen : QGuiApplication::screens()) screenFrames.append(screen->geometry());
    const auto frame =
        LaunchPlan::recenteredFrame(window_->frameGeometry(), screenFrames, mainScreen->availableGeometry());
    if (!frame) return;
    window_->setGeometry(*frame);
    // A hidden window is moved but not raised or activated.
    if (window_->isVisible()) {
        window_->raise();
        window_->requestActivate();
    }
}

}  // namespace sorvane
