// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/store/route_store_texts.h"

#include <QCoreApplication>

namespace sorvane::route_store_texts {

namespace {
// Looks up the route store's texts in Qt's "RouteStore" translation context and hands them out as
// UTF-8 strings. The functions that return a reference keep their first translation for the rest
// of the process, while those that return a value look it up again at each call. QT_TRANSLATE_NOOP
// marks each literal for the translation tools, which could not find it through the variable
// passed to translate here.
std::string translated(const char* key) {
    return QCoreApplication::translate("RouteStore", key).toStdString();
}
}  // namespace

const std::string& appNotRunning() {
    // Initialised at the first call, so a translator installed after that does not reach this
    // text.
    static const std::string text = translated(QT_TRANSLATE_NOOP("RouteStore", "app not running"));
    return text;
}

const std::string& sourceStopped() {
    static const std::string text = translated(QT_TRANSLATE_NOOP("RouteStore", "source app stopped"));
    return text;
}

const std::string& outputUnavailable() {
    static const std::string text = translated(QT_TRANSLATE_NOOP("RouteStore", "output device unavailable"));
    return text;
}

const std::string& streamUnavailable() {
    static const std::string text = translated(QT_TRANSLATE_NOOP("RouteStore", "output stream unavailable"));
    return text;
}

const std::string& noAudioFlowing() {
    static const std::string text = translated(QT_TRANSLATE_NOOP("RouteStore", "no audio flowing"));
    return text;
}

std::string noOutputDevice() {
    return translated(QT_TRANSLATE_NOOP("RouteStore", "no output device"));
}

std::string localLibrary() {
    return translated(QT_TRANSLATE_NOOP("RouteStore", "Local Library"));
}

std::string placeDefaultName(const std::string& placeName) {
    // The place's name is an argument, never part of the format.
    return QCoreApplication::translate("RouteStore", "%1 default").arg(QString::fromStdString(placeName)).toStdString();
}

}  // namespace sorvane::route_store_texts
