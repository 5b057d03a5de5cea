// SPDX-License-Identifier: GPL-3.0-or-later
#include "about_window_presenter.h"

#include <QQmlComponent>

namespace sorvane {

// Makes the window from inline QML on the first show() and reuses it later; the guarded pointer
// turns null if the window is destroyed elsewhere, so the next show() builds another.
AboutWindowPresenter::~AboutWindowPresenter() {
    delete window_.data();
}

QQuickWindow* AboutWindowPresenter::show() {
    if (!window_) {
        engine_.addImportPath(QStringLiteral("qrc:/qt/qml"));
        QQmlComponent component(&engine_);
        component.setData(QByteArrayLiteral("import Zephra.Settings\nAboutWindow {}\n"), QUrl());
        window_ = qobject_cast<QQuickWindow*>(component.create());
        if (!window_) return nullptr;
    }
    window_->show();
    window_->raise();
    window_->requestActivate();
    return window_;
}

}  // namespace sorvane
