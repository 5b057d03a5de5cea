// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The status accents of the interface and their colours, for C++ models and, through the QML
// enumeration InterfaceAccent (InterfaceAccent.Live, ...), for the views.
#include <QColor>
#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace sorvane {

enum class InterfaceAccent {
    neutral,
    live,
    fallback,
    ceiling,
    error,
    warning,
    silver
};

// `neutral` is the primary label colour of the dark appearance (white); every other accent is a
// fixed opaque sRGB colour.
QColor interfaceAccentColor(InterfaceAccent accent);

namespace interface_accent_qml {
Q_NAMESPACE
QML_NAMED_ELEMENT(InterfaceAccent)

// The accents in the order of the C++ enumeration.
enum Value {
    Neutral,
    Live,
    Fallback,
    Ceiling,
    Error,
    Warning,
    Silver
};
Q_ENUM_NS(Value)
}  // namespace interface_accent_qml

}  // namespace sorvane
