// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/secret_service_session.h"

#include <dlfcn.h>

#include <QDBusConnectionInterface>
#include <QDir>
#include <QProcessEnvironment>

namespace sorvane::testing {
namespace {

// The Secret Service client (libsecret) talks over GLib's shared session-bus connection, which by
// default raises SIGTERM in this process once its bus goes away; the private bus does go away at
// the end of the test, so that default is switched off before. GLib's functions are looked up in
// the already loaded library, as its headers are not needed for anything else.
void keepProcessWhenTheSharedBusCloses() {
    void* gio = dlopen("libgio-2.0.so.0", RTLD_NOW | RTLD_NOLOAD);
    void* gobject = dlopen("libgobject-2.0.so.0", RTLD_NOW | RTLD_NOLOAD);
    if (!gio || !gobject) return;
    constexpr int sessionBus = 2;  // G_BUS_TYPE_SESSION
    auto busGetSync = reinterpret_cast<void* (*)(int, void*, void**)>(dlsym(gio, "g_bus_get_sync"));
    auto setExitOnClose = reinterpret_cast<void (*)(void*, int)>(dlsym(gio, "g_dbus_connection_set_exit_on_close"));
    auto unref = reinterpret_cast<void (*)(void*)>(dlsym(gobject, "g_object_unref"));
    if (busGetSync && setExitOnClose && unref) {
        if (void* connection = busGetSync(sessionBus, nullptr, nullptr)) {
            setExitOnClose(connection, 0);
            unref(connection);
        }
    }
    dlclose(gobject);
    dlclose(gio);
}

}  // namespace

SecretServiceSession::SecretServiceSession(PrivateSessionBus& bus)
    : previousHome_(qgetenv("HOME")), previousDataHome_(qgetenv("XDG_DATA_HOME")) {
    if (!bus.isRunning() || !home_.isValid()) return;
    const QString home = home_.path();
    QDir(home).mkpath(QStringLiteral("data"));
    QDir(home).mkpath(QStringLiteral("runtime"));
    QFile::setPermissions(home + QStringLiteral("/runtime"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // The client side (libsecret) looks for the keyring under the same folders.
    qputenv("HOME", home.toUtf8());
    qputenv("XDG_DATA_HOME", (home + QStringLiteral("/data")).toUtf8());

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home);
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/data"));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home + QStringLiteral("/runtime"));
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus.address());
    daemon_.setProcessEnvironment(environment);
    daemon_.setProgram(QStringLiteral("gnome-keyring-daemon"));
    daemon_.setArguments(
        {QStringLiteral("--foreground"), QStringLiteral("--components=secrets"), QStringLiteral("--unlock")});
    daemon_.start();
    if (!daemon_.waitForStarted(5000)) return;
    daemon_.write("throwaway-test-password");
    daemon_.closeWriteChannel();

    QDBusConnection probe = bus.connect(QStringLiteral("secret-service-probe"));
    const auto registered = [&] {
        return probe.interface()->isServiceRegistered(QStringLiteral("org.freedesktop.secrets")).value();
    };
    PrivateSessionBus::processEventsUntil([&] { return registered() || daemon_.state() == QProcess::NotRunning; });
    running_ = registered();
}

SecretServiceSession::~SecretServiceSession() {
    keepProcessWhenTheSharedBusCloses();
    if (daemon_.state() != QProcess::NotRunning) {
        daemon_.terminate();
        if (!daemon_.waitForFinished(3000)) daemon_.kill();
        daemon_.waitForFinished(1000);
    }
    qputenv("HOME", previousHome_);
    if (previousDataHome_.isNull()) {
        qunsetenv("XDG_DATA_HOME");
    } else {
        qputenv("XDG_DATA_HOME", previousDataHome_);
    }
}

}  // namespace sorvane::testing
