#include "accessible_button_press.h"

#include <QAccessible>
#include <QMetaObject>
#include <QQuickItem>

namespace sorvane {
namespace {

// The object behind a button's Accessible attached properties: a child of the button.
QObject* accessibleAttached(QObject* button) {
    for (QObject* child : button->children())
        if (qstrcmp(child->metaObject()->className(), "QQuickAccessibleAttached") == 0) return child;
    return nullptr;
}

}  // namespace

void AccessibleButtonPress::install() {
    QAccessible::installFactory(&AccessibleButtonPress::hookButton);
}

AccessibleButtonPress::AccessibleButtonPress(QObject* button) : QObject(button), button_(button) {}

void AccessibleButtonPress::press() {
    auto* item = qobject_cast<QQuickItem*>(button_);
    if (!item || !item->isEnabled()) return;
    if (button_->property("checkable").toBool()) QMetaObject::invokeMethod(button_, "toggle");
    QMetaObject::invokeMethod(button_, "clicked");
}

// Asked for each class of an object the first time an assistive technology meets it; answers no
// interface itself, so Qt Quick's own describes the button.
QAccessibleInterface* AccessibleButtonPress::hookButton(const QString& className, QObject* object) {
    if (className != QLatin1String("QQuickAbstractButton") ||
        object->findChild<AccessibleButtonPress*>(QString(), Qt::FindDirectChildrenOnly)) {
        return nullptr;
    }
    QObject* attached = accessibleAttached(object);
    if (!attached) return nullptr;
    auto* press = new AccessibleButtonPress(object);
    QObject::connect(attached, SIGNAL(pressAction()), press, SLOT(press()));
    QObject::connect(attached, SIGNAL(toggleAction()), press, SLOT(press()));
    return nullptr;
}

}  // namespace sorvane
