// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Marks an object a model hands to the views as owned by C++, so QML's garbage collector never
// deletes it, whichever way (property, invokable's result, list) a view reaches it.
#include <QObject>
#include <QQmlEngine>

namespace sorvane {

template <typename T>
T* cppOwned(T* object) {
    if (object) QQmlEngine::setObjectOwnership(object, QQmlEngine::CppOwnership);
    return object;
}

}  // namespace sorvane
