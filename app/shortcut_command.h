// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// zephra --shortcut NAME [ARG…]: turns the shortcut's words into a call of the running desk's
// com.sorvane.Zephra.Shortcuts method, and its answer or error into what the command prints and
// its exit code: 0 with the answer, 2 for a bad shortcut or argument, 1 when no desk answers.
#include <QDBusConnection>
#include <QDBusMessage>
#include <QString>
#include <QStringList>

#include <variant>

namespace sorvane {

struct ShortcutCommand {
    ShortcutCommand() = delete;

    static constexpr int answered = 0;
    static constexpr int failed = 1;
    static constexpr int refused = 2;
    static constexpr int callTimeoutMs = 25000;

    struct Outcome {
        int exitCode = answered;
        // The answer for standard output, or the error for standard error.
        QString text;
    };

    // The method call, or why the words do not make one. Directions are "up" or "down"; bands are
    // one comma-separated list ("bass,treble"); amounts and band changes are plain numbers.
    static std::variant<QDBusMessage, QString> methodCall(const QString& name, const QStringList& arguments);

    static Outcome run(QDBusConnection bus, const QString& name, const QStringList& arguments);

    // The usage of every shortcut, one per line.
    static QString usage();
};

}  // namespace sorvane
