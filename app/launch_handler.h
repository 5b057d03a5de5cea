// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Ends the launch of the main window: shows and raises it unless the login item started the
// application hidden, moves it back onto the main screen when it lies on none (at once, after
// 0.1 s and after 0.5 s), and hides it again at the last pass of a hidden launch.
#include <QObject>
#include <QPointer>
#include <QWindow>

#include "launch_plan.h"

namespace sorvane {

class LaunchHandler final : public QObject {
    Q_OBJECT
public:
    LaunchHandler(QWindow& window, LaunchPlan::Steps steps, QObject* parent = nullptr);

    // Runs the first pass and schedules the others; call once, after the window was loaded.
    void start();

private:
    void runPass(bool last);
    void recentre();

    QPointer<QWindow> window_;
    LaunchPlan::Steps steps_;
};

}  // namespace sorvane
