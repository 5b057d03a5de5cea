// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/player/file_manager_reveal.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

namespace sorvane {
namespace {

void openContainingFolder(const QString& localPath) {
    QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(localPath).absolutePath()));
}

}  // namespace

void FileManagerReveal::reveal(const QString& localPath) {
    if (localPath.isEmpty()) return;
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    // ShowItems expects a list of URIs and a startup id, which is left empty here. Full encoding
    // turns spaces and non-ASCII characters in the path into percent escapes.
    call << QStringList{QUrl::fromLocalFile(localPath).toString(QUrl::FullyEncoded)} << QString();
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        openContainingFolder(localPath);
        return;
    }
    // This static method has no object of its own to hold the watcher, so the application is its
    // parent until the reply handler deletes it. The handler captures the path by value because it
    // runs after reveal has returned.
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), QCoreApplication::instance());
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher, [localPath](QDBusPendingCallWatcher* done) {
        // Only the success or failure of the call matters, so the reply is read without result
        // types.
        if (QDBusPendingReply<>(*done).isError()) openContainingFolder(localPath);
        done->deleteLater();
    });
}

}  // namespace sorvane
