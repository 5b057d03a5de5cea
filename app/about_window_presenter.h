// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Opens the about window on request: made on first use in the application's QML engine, then
// brought forward each time, so asking twice never opens a second one.
#include <QPointer>
#include <QQmlEngine>
#include <QQuickWindow>

namespace sorvane {

class AboutWindowPresenter final {
public:
    explicit AboutWindowPresenter(QQmlEngine& engine) : engine_(engine) {}
    ~AboutWindowPresenter();
    AboutWindowPresenter(const AboutWindowPresenter&) = delete;
    AboutWindowPresenter& operator=(const AboutWindowPresenter&) = delete;

    // The window, shown and raised; null when it could not be made (the engine has printed why).
    QQuickWindow* show();

private:
    QQmlEngine& engine_;
    QPointer<QQuickWindow> window_;
};

}  // namespace sorvane
