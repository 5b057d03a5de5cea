// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/engagement/launch_at_login_controller.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTextStream>

#include <algorithm>

namespace sorvane {
namespace {

// Whether an argument is written as it is: a plain command name or path.
bool isPlainArgument(const QString& argument) {
    // An empty argument is not plain, so it is written as "" and does not vanish from the command
    // line. Spaces and non-ASCII letters also lead to quoting.
    return !argument.isEmpty() && std::all_of(argument.begin(), argument.end(), [](QChar c) {
        return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'/' ||
               c == u'.' || c == u'_' || c == u'-' || c == u'+';
    });
}

// One argument of an Exec line: as it is when plain, otherwise quoted, with the characters the
// quoting reserves escaped, '%' kept literal, then escaped once more as a string value of the entry.
QString execArgument(const QString& argument) {
    if (isPlainArgument(argument)) return argument;
    QString quoted;
    for (const QChar c : argument) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\') quoted += u'\\';
        quoted += c;
        // A single % would start a field code in an Exec line, so "100%" becomes "100%%".
        if (c == u'%') quoted += u'%';
    }
    QString escaped;
    // The second pass doubles the backslashes of the first. For /opt/my $app the first gives
    // /opt/my \$app and this one "/opt/my \\$app"; a literal backslash ends up as four.
    for (const QChar c : u'"' + quoted + u'"') {
        if (c == u'\\') {
            escaped += QStringLiteral("\\\\");
        } else if (c == u'\n') {
            escaped += QStringLiteral("\\n");
        } else if (c == u'\t') {
            escaped += QStringLiteral("\\t");
        } else if (c == u'\r') {
            escaped += QStringLiteral("\\r");
        } else {
            escaped += c;
        }
    }
    return escaped;
}

QByteArray entryText(const QString& executable) {
    // Both values go into one arg() call, which substitutes them together. Chained calls would
    // also replace a "%2" occurring inside the executable path.
    const QString text =
        QStringLiteral("[Desktop Entry]\n"
                       "Type=Application\n"
                       "Name=Zephra\n"
                       "Exec=%1 %2\n"
                       "Icon=com.sorvane.Zephra\n"
                       "Terminal=false\n")
            .arg(execArgument(executable), QString::fromLatin1(LaunchAtLoginController::loginItemArgument));
    return text.toUtf8();
}

// Whether the entry's main group says Hidden=true.
bool isHiddenEntry(QFile& file) {
    QTextStream lines(&file);
    bool inMainGroup = false;
    while (!lines.atEnd()) {
        const QString line = lines.readLine().trimmed();
        if (line.startsWith(u'[')) {
            // Each group header resets this, so a Hidden key in another group has no effect.
            inMainGroup = line == QLatin1String("[Desktop Entry]");
            continue;
        }
        const qsizetype equals = line.indexOf(u'=');
        // Blank lines and others without '=' are skipped before the key is cut out.
        if (!inMainGroup || equals < 0) continue;
        if (line.first(equals).trimmed() == QLatin1String("Hidden") &&
            line.sliced(equals + 1).trimmed() == QLatin1String("true"))
            return true;
    }
    return false;
}

}  // namespace

LaunchAtLoginController::LaunchAtLoginController(QString autostartFolder, QString executable, QObject* parent)
    : QObject(parent), autostartFolder_(std::move(autostartFolder)), executable_(std::move(executable)) {
    // Picks up an entry that already exists, so the state is right before the first switch.
    refresh();
}

QString LaunchAtLoginController::defaultAutostartFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/autostart");
}

QString LaunchAtLoginController::entryPath() const {
    return autostartFolder_ + u'/' + QString::fromLatin1(entryFileName);
}

void LaunchAtLoginController::setEnabled(bool enabled) {
    // The result replaces the earlier message, so a success clears an old error. The refresh
    // follows even after a failure, making isEnabled show what is on disk and not what was asked
    // for.
    setErrorMessage(enabled ? writeEntry() : removeEntry());
    refresh();
}

void LaunchAtLoginController::refresh() {
    QFile entry(entryPath());
    // An entry that is missing or cannot be opened counts as off; the short circuit keeps
    // isHiddenEntry() from reading an unopened file.
    const bool enabled = entry.open(QIODevice::ReadOnly | QIODevice::Text) && !isHiddenEntry(entry);
    if (enabled == isEnabled_) return;
    isEnabled_ = enabled;
    emit isEnabledChanged();
}

QString LaunchAtLoginController::writeEntry() const {
    if (!QDir().mkpath(autostartFolder_))
        return tr("The autostart folder %1 could not be created.").arg(autostartFolder_);
    // QSaveFile writes to a temporary file and replaces the entry only on commit(), so a failed
    // write leaves the previous entry intact.
    QSaveFile entry(entryPath());
    if (!entry.open(QIODevice::WriteOnly) || entry.write(entryText(executable_)) < 0 || !entry.commit()) {
        return tr("The login item could not be saved: %1").arg(entry.errorString());
    }
    constexpr auto readableByAll =
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    // Applied to the final path, hence after commit(). A failure here is reported although the
    // entry is already in place.
    if (!QFile::setPermissions(entryPath(), readableByAll)) {
        return tr("The login item could not be made readable: %1").arg(entryPath());
    }
    return {};
}

QString LaunchAtLoginController::removeEntry() const {
    QFile entry(entryPath());
    // An entry that is already absent counts as removed, so switching off twice gives no error.
    if (!entry.exists() || entry.remove()) return {};
    return tr("The login item could not be removed: %1").arg(entry.errorString());
}

void LaunchAtLoginController::setErrorMessage(const QString& message) {
    // Repeating the same outcome emits no signal.
    if (message == errorMessage_) return;
    errorMessage_ = message;
    emit errorMessageChanged();
}

}  // namespace sorvane
