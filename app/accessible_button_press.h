// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Lets an assistive technology press the window's buttons. Qt Quick's buttons of this Qt version
// offer a "Press" action to screen readers but carry nothing out, a checkable one flips its
// `checked` without telling the view, and an item that handles an action lists it twice.
// A screen reader's arrival also gives every control its template's role, dropping the one the
// view set, and a value written to a slider lands in its `value` property, which a view binds to
// what its model holds (so the write is lost or, where the property is writable, shown but never
// applied). install() stands an interface in front of every item's own: it lists each action once,
// answers a button's "Press" and "Toggle" as a click does (a checkable button toggles and reports
// `toggled` first), reports the role an item pins in an `accessibleRole` property, and hands a
// written value to the item's `requestValue(value)`, which asks its model for it as a drag or a
// key does (an item with a value and no such method takes no written value). Views must
// not handle Accessible.pressAction or Accessible.toggleAction on a button themselves (other items
// do), or the click would come twice.
#include <QAccessibleInterface>
#include <QPointer>

class QQuickItem;

namespace sorvane {

class AccessibleButtonPress final : public QAccessibleInterface,
                                    public QAccessibleActionInterface,
                                    public QAccessibleValueInterface {
public:
    // Installs the hook; call once after the application object exists (an application object's
    // destruction drops every installed accessibility hook).
    static void install();

    // Stands in front of `own`, the interface Qt Quick made for `item`, and owns it.
    AccessibleButtonPress(QQuickItem* item, QAccessibleInterface* own);
    ~AccessibleButtonPress() override;

    // A click of the button as the pointer gives it: a checkable button toggles and reports it
    // first; a disabled button ignores it.
    static void press(QQuickItem* button);

    bool isValid() const override;
    QObject* object() const override;
    QWindow* window() const override;
    QList<QPair<QAccessibleInterface*, QAccessible::Relation>>
    relations(QAccessible::Relation match = QAccessible::AllRelations) const override;
    QAccessibleInterface* focusChild() const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int index) const override;
    int childCount() const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text t, const QString& text) override;
    QRect rect() const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;
    QStringList keyBindingsForAction(const QString& actionName) const override;

    QVariant currentValue() const override;
    void setCurrentValue(const QVariant& value) override;
    QVariant maximumValue() const override;
    QVariant minimumValue() const override;
    QVariant minimumStepSize() const override;

private:
    static QAccessibleInterface* hookButton(const QString& className, QObject* object);

    QPointer<QQuickItem> item_;
    QAccessibleInterface* own_;
    QAccessible::Id ownID_;
    bool isButton_;
};

}  // namespace sorvane
