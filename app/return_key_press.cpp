// SPDX-License-Identifier: GPL-3.0-or-later
#include "return_key_press.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QQuickItem>
#include <QQuickWindow>

#include "accessible_button_press.h"

namespace sorvane {
namespace {

bool isReturnOrEnter(const QKeyEvent& key) {
    const bool named = key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter;
    return named && (key.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

}  // namespace

void ReturnKeyPress::install() {
    QCoreApplication* application = QCoreApplication::instance();
    if (application->findChild<ReturnKeyPress*>(QString(), Qt::FindDirectChildrenOnly)) return;
    application->installEventFilter(new ReturnKeyPress(application));
}

// The key reaches the window before its focused item; a button takes it as a click, once per
// press (a held key does not repeat the click), and nothing else sees it.
bool ReturnKeyPress::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) return false;
    auto* window = qobject_cast<QQuickWindow*>(watched);
    if (!window) return false;
    const auto& key = *static_cast<QKeyEvent*>(event);
    QQuickItem* focused = window->activeFocusItem();
    if (!isReturnOrEnter(key) || !focused || !focused->inherits("QQuickAbstractButton")) return false;
    if (!key.isAutoRepeat()) AccessibleButtonPress::press(focused);
    return true;
}

}  // namespace sorvane
