// SPDX-License-Identifier: GPL-3.0-or-later
#include "accessible_button_press.h"

#include <QMetaObject>
#include <QQuickItem>

namespace sorvane {
namespace {

// Set while the hook asks Qt Quick for an item's own interface, so that it does not answer itself.
thread_local bool askingForOwnInterface = false;

bool isClick(const QString& actionName) {
    return actionName == QAccessibleActionInterface::pressAction() ||
           actionName == QAccessibleActionInterface::toggleAction();
}

}  // namespace

void AccessibleButtonPress::install() {
    QAccessible::installFactory(&AccessibleButtonPress::hookButton);
}

AccessibleButtonPress::AccessibleButtonPress(QQuickItem* item, QAccessibleInterface* own)
    : item_(item), own_(own), ownID_(QAccessible::uniqueId(own)), isButton_(item->inherits("QQuickAbstractButton")) {}

// The cache deletes the item's own interface too when it empties at exit; it goes once.
AccessibleButtonPress::~AccessibleButtonPress() {
    if (QAccessible::accessibleInterface(ownID_) == own_) QAccessible::deleteAccessibleInterface(ownID_);
}

void AccessibleButtonPress::press(QQuickItem* button) {
    if (!button || !button->isEnabled()) return;
    if (button->property("checkable").toBool()) {
        QMetaObject::invokeMethod(button, "toggle");
        QMetaObject::invokeMethod(button, "toggled");
    }
    QMetaObject::invokeMethod(button, "clicked");
}

// Asked for each class of an object the first time an assistive technology meets it. For an item
// it lets Qt Quick make the item's own interface (which the cache then holds for the item until
// this one replaces it) and stands in front of it.
QAccessibleInterface* AccessibleButtonPress::hookButton(const QString& className, QObject* object) {
    if (askingForOwnInterface || className != QLatin1String("QQuickItem")) return nullptr;
    auto* item = qobject_cast<QQuickItem*>(object);
    if (!item) return nullptr;
    askingForOwnInterface = true;
    QAccessibleInterface* own = QAccessible::queryAccessibleInterface(object);
    askingForOwnInterface = false;
    return own ? new AccessibleButtonPress(item, own) : nullptr;
}

bool AccessibleButtonPress::isValid() const {
    return item_ && own_->isValid();
}
QObject* AccessibleButtonPress::object() const {
    return item_;
}
QWindow* AccessibleButtonPress::window() const {
    return own_->window();
}
QList<QPair<QAccessibleInterface*, QAccessible::Relation>>
AccessibleButtonPress::relations(QAccessible::Relation match) const {
    return own_->relations(match);
}
QAccessibleInterface* AccessibleButtonPress::focusChild() const {
    return own_->focusChild();
}
QAccessibleInterface* AccessibleButtonPress::childAt(int x, int y) const {
    return own_->childAt(x, y);
}
QAccessibleInterface* AccessibleButtonPress::parent() const {
    return own_->parent();
}
QAccessibleInterface* AccessibleButtonPress::child(int index) const {
    return own_->child(index);
}
int AccessibleButtonPress::childCount() const {
    return own_->childCount();
}
int AccessibleButtonPress::indexOfChild(const QAccessibleInterface* child) const {
    return own_->indexOfChild(child);
}
// A scroll bar without a name of its own takes the name of what it scrolls: its nearest named
// ancestor.
QString AccessibleButtonPress::text(QAccessible::Text t) const {
    QString text = own_->text(t);
    if (t != QAccessible::Name || !text.isEmpty() || own_->role() != QAccessible::ScrollBar) return text;
    for (QAccessibleInterface* node = own_->parent(); node && text.isEmpty(); node = node->parent())
        text = node->text(QAccessible::Name);
    return text;
}
void AccessibleButtonPress::setText(QAccessible::Text t, const QString& text) {
    own_->setText(t, text);
}
QRect AccessibleButtonPress::rect() const {
    return own_->rect();
}
// The role an item pins through its `accessibleRole` property, else the one Qt Quick gives it.
QAccessible::Role AccessibleButtonPress::role() const {
    const QVariant pinned = item_ ? item_->property("accessibleRole") : QVariant();
    return pinned.isValid() ? static_cast<QAccessible::Role>(pinned.toInt()) : own_->role();
}
QAccessible::State AccessibleButtonPress::state() const {
    return own_->state();
}

void* AccessibleButtonPress::interface_cast(QAccessible::InterfaceType type) {
    if (type == QAccessible::ActionInterface) return static_cast<QAccessibleActionInterface*>(this);
    if (type == QAccessible::ValueInterface)
        return own_->valueInterface() ? static_cast<QAccessibleValueInterface*>(this) : nullptr;
    return own_->interface_cast(type);
}

// The item's own actions, each once; a button can be pressed, and toggled when it is checkable.
QStringList AccessibleButtonPress::actionNames() const {
    QStringList names;
    if (QAccessibleActionInterface* own = own_->actionInterface()) names = own->actionNames();
    if (isButton_ && !names.contains(pressAction())) names.prepend(pressAction());
    if (isButton_ && state().checkable && !names.contains(toggleAction())) names.insert(1, toggleAction());
    names.removeDuplicates();
    return names;
}

void AccessibleButtonPress::doAction(const QString& actionName) {
    if (isButton_ && isClick(actionName)) {
        press(item_);
        return;
    }
    if (QAccessibleActionInterface* own = own_->actionInterface()) own->doAction(actionName);
}

QStringList AccessibleButtonPress::keyBindingsForAction(const QString& actionName) const {
    QAccessibleActionInterface* own = own_->actionInterface();
    return own ? own->keyBindingsForAction(actionName) : QStringList();
}

// The value interface exists only while the item's own one does (interface_cast checks).
QVariant AccessibleButtonPress::currentValue() const {
    return own_->valueInterface()->currentValue();
}
QVariant AccessibleButtonPress::maximumValue() const {
    return own_->valueInterface()->maximumValue();
}
QVariant AccessibleButtonPress::minimumValue() const {
    return own_->valueInterface()->minimumValue();
}
QVariant AccessibleButtonPress::minimumStepSize() const {
    return own_->valueInterface()->minimumStepSize();
}

// A written value is a request: the item's `requestValue` passes it to its model, which clamps and
// applies it; what the control reads afterwards is what was applied. A number is required.
void AccessibleButtonPress::setCurrentValue(const QVariant& value) {
    if (!item_ || !item_->isEnabled()) return;
    bool isNumber = false;
    const double number = value.toDouble(&isNumber);
    if (!isNumber) return;
    const QMetaObject* type = item_->metaObject();
    const int index = type->indexOfMethod("requestValue(double)");
    if (index >= 0) {
        type->method(index).invoke(item_, Qt::DirectConnection, Q_ARG(double, number));
        return;
    }
    const int untyped = type->indexOfMethod("requestValue(QVariant)");
    if (untyped >= 0) type->method(untyped).invoke(item_, Qt::DirectConnection, Q_ARG(QVariant, QVariant(number)));
}

}  // namespace sorvane
