#include "support/secret_service_session.h"

#include <QDBusConnectionInterface>
#include <QDir>
#include <QProcessEnvironment>

namespace sorvane::testing {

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
    running_ = PrivateSessionBus::processEventsUntil(
        [&] { return probe.interface()->isServiceRegistered(QStringLiteral("org.freedesktop.secrets")).value(); });
}

SecretServiceSession::~SecretServiceSession() {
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
