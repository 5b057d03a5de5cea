// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/kit/desktop_motion_settings.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QProcess>
#include <QStandardPaths>

namespace sorvane {

namespace {

// The portal wraps a setting in one or two variants depending on its version.
QVariant unwrapped(QVariant value) {
    // A value that is not wrapped comes back unchanged. A read reply holding a variant within a
    // variant takes two rounds: the first yields the inner QDBusVariant, the second the plain
    // value. The exact type check keeps the loop to real wrappers, and the depth limit ends it
    // after three.
    for (int depth = 0;
         depth < 3 && value.canConvert<QDBusVariant>() && value.metaType() == QMetaType::fromType<QDBusVariant>();
         ++depth) {
        value = value.value<QDBusVariant>().variant();
    }
    return value;
}

}  // namespace

// Starts the reads and returns without waiting for them, so both wishes are false at first and
// later answers arrive through the change signals. Without a bus connection only the animations
// setting has another source; reduceTransparency then stays false.
DesktopMotionSettings::DesktopMotionSettings(QDBusConnection bus, bool askGSettings, QObject* parent)
    : QObject(parent), bus_(std::move(bus)), askGSettings_(askGSettings) {
    if (bus_.isConnected()) {
        // Subscribing before reading means that a change made while the reads are under way is
        // still reported.
        bus_.connect(QLatin1String(portalService), QLatin1String(portalPath), QLatin1String(portalInterface),
                     QStringLiteral("SettingChanged"), this, SLOT(onSettingChanged(QString, QString, QDBusVariant)));
        readFromPortal(interfaceNamespace, animationsKey);
        readFromPortal(appearanceNamespace, contrastKey);
    } else {
        readAnimationsFromGSettings();
    }
}

std::optional<bool> DesktopMotionSettings::enableAnimationsFrom(const QVariant& value) {
    const QVariant inner = unwrapped(value);
    // The type must be bool exactly, since toBool would also convert numbers and strings.
    if (inner.metaType() != QMetaType::fromType<bool>()) return std::nullopt;
    return inner.toBool();
}

std::optional<bool> DesktopMotionSettings::highContrastFrom(const QVariant& value) {
    const QVariant inner = unwrapped(value);
    bool ok = false;
    const uint contrast = inner.toUInt(&ok);
    // toUInt accepts a bool and a numeric string as well, so true or "1" would pass for high
    // contrast; both are turned away by type. Of the numbers, 1 gives true and others, such as 0
    // or 2, give false.
    if (!ok || inner.metaType() == QMetaType::fromType<bool>() || inner.metaType() == QMetaType::fromType<QString>()) {
        return std::nullopt;
    }
    return contrast == 1;
}

std::optional<bool> DesktopMotionSettings::gsettingsBoolean(const QByteArray& output) {
    const QByteArray text = output.trimmed();
    if (text == "true") return true;
    if (text == "false") return false;
    return std::nullopt;
}

// Asks for one setting asynchronously. The watcher is a child of this object, so a call still
// pending goes away with it; the namespace and key are kept as strings for the reply.
void DesktopMotionSettings::readFromPortal(const char* nameSpace, const char* key) {
    QDBusMessage call = QDBusMessage::createMethodCall(QLatin1String(portalService), QLatin1String(portalPath),
                                                       QLatin1String(portalInterface), QStringLiteral("Read"));
    call << QString::fromLatin1(nameSpace) << QString::fromLatin1(key);
    auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(call), this);
    const QString space = QString::fromLatin1(nameSpace);
    const QString name = QString::fromLatin1(key);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, space, name](QDBusPendingCallWatcher* call) {
        call->deleteLater();
        const QDBusPendingReply<QDBusVariant> reply = *call;
        if (reply.isError()) {
            // Only the animations key has a fallback. A failed contrast read leaves
            // reduceTransparency as it was.
            if (name == QLatin1String(animationsKey)) readAnimationsFromGSettings();
            return;
        }
        applySetting(space, name, QVariant::fromValue(reply.value()));
    });
}

// Runs the command in the background and applies its output when it finishes. With the fallback
// turned off, no executable found, a failed exit or unexpected output, reduceMotion keeps its
// value.
void DesktopMotionSettings::readAnimationsFromGSettings() {
    if (!askGSettings_) return;
    const QString program = QStandardPaths::findExecutable(QStringLiteral("gsettings"));
    if (program.isEmpty()) return;
    auto* process = new QProcess(this);
    connect(process, &QProcess::finished, this, [this, process](int exitCode, QProcess::ExitStatus status) {
        process->deleteLater();
        if (status != QProcess::NormalExit || exitCode != 0) return;
        if (const auto enabled = gsettingsBoolean(process->readAllStandardOutput())) setReduceMotion(!*enabled);
    });
    // A process that fails to start never emits finished, so without this connection it would stay
    // until this object is destroyed. After a crash both handlers ask for deletion, and
    // deleteLater allows that.
    connect(process, &QProcess::errorOccurred, process, &QObject::deleteLater);
    process->start(
        program, {QStringLiteral("get"), QString::fromLatin1(interfaceNamespace), QString::fromLatin1(animationsKey)});
}

void DesktopMotionSettings::onSettingChanged(const QString& nameSpace, const QString& key, const QDBusVariant& value) {
    // Wrapped in a QVariant again so that a change takes the same path as a read reply.
    applySetting(nameSpace, key, QVariant::fromValue(value));
}

// Shared by the first reads and later changes. The signal subscription is not limited to a
// namespace, so other settings arrive here too and are ignored. A value that cannot be interpreted
// leaves the last known wish in place. Animations are inverted: enabled true gives reduceMotion
// false.
void DesktopMotionSettings::applySetting(const QString& nameSpace, const QString& key, const QVariant& value) {
    if (nameSpace == QLatin1String(interfaceNamespace) && key == QLatin1String(animationsKey)) {
        if (const auto enabled = enableAnimationsFrom(value)) setReduceMotion(!*enabled);
    } else if (nameSpace == QLatin1String(appearanceNamespace) && key == QLatin1String(contrastKey)) {
        if (const auto high = highContrastFrom(value)) setReduceTransparency(*high);
    }
}

void DesktopMotionSettings::setReduceMotion(bool value) {
    // Signals only a real change; a first answer of false matches the initial value and emits
    // nothing.
    if (reduceMotion_ == value) return;
    reduceMotion_ = value;
    emit reduceMotionChanged();
}

void DesktopMotionSettings::setReduceTransparency(bool value) {
    if (reduceTransparency_ == value) return;
    reduceTransparency_ = value;
    emit reduceTransparencyChanged();
}

}  // namespace sorvane
