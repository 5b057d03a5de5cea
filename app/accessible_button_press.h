#pragma once
// Lets an assistive technology press the window's buttons. Qt Quick's buttons of this Qt version
// offer a "Press" action to screen readers but carry nothing out; install() makes every button
// answer it (and "Toggle") as a click does, so views must not handle Accessible.pressAction on a
// button themselves, or the click would come twice.
#include <QObject>

class QAccessibleInterface;
class QString;

namespace sorvane {

class AccessibleButtonPress final : public QObject {
    Q_OBJECT
public:
    // Installs the hook; call once after the application object exists (an application object's
    // destruction drops every installed accessibility hook).
    static void install();

    explicit AccessibleButtonPress(QObject* button);

public slots:
    // A click of the button as the pointer gives it: a checkable button toggles first; a disabled
    // button ignores it.
    void press();

private:
    static QAccessibleInterface* hookButton(const QString& className, QObject* object);

    QObject* button_;
};

}  // namespace sorvane
