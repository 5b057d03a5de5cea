// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Return and Enter press the focused button of a Qt Quick window, as Space does: Qt Quick's buttons
// take only Space, where a Linux desktop's buttons also take Return and Enter.
#include <QObject>

namespace sorvane {

class ReturnKeyPress final : public QObject {
    Q_OBJECT

public:
    // Installs the filter on the application object, which owns it; once, however often it is called.
    static void install();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using QObject::QObject;
};

}  // namespace sorvane
