// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/settings/desktop_entry_command.h"

namespace sorvane {
namespace {

// Field codes stand for files, addresses, the icon, the name or the file's location; a launch
// without files drops them all, the deprecated ones included.
bool isFieldCode(QChar code) {
    return QStringLiteral("fFuUickdDnNvm").contains(code);
}

bool isQuotedEscape(QChar c) {
    return c == u'"' || c == u'`' || c == u'$' || c == u'\\';
}

// One argument being read: `hasContent` keeps an argument made only of removed field codes out
// of the result, while an empty quoted argument stays.
struct Argument {
    QString text;
    bool hasContent = false;
};

}  // namespace

QString DesktopEntryCommand::unescapeValue(const QString& raw) {
    QString value;
    for (qsizetype i = 0; i < raw.size(); ++i) {
        if (raw[i] != u'\\' || i + 1 == raw.size()) {
            value += raw[i];
            continue;
        }
        const QChar next = raw[++i];
        if (next == u's')
            value += u' ';
        else if (next == u'n')
            value += u'\n';
        else if (next == u't')
            value += u'\t';
        else if (next == u'r')
            value += u'\r';
        else if (next == u'\\')
            value += u'\\';
        else
            value += QStringView(raw).mid(i - 1, 2);
    }
    return value;
}

std::optional<QStringList> DesktopEntryCommand::split(const QString& exec) {
    QStringList arguments;
    Argument current;
    bool quoted = false;
    const auto endArgument = [&] {
        if (current.hasContent) arguments.append(current.text);
        current = {};
    };
    for (qsizetype i = 0; i < exec.size(); ++i) {
        const QChar c = exec[i];
        const bool hasNext = i + 1 < exec.size();
        if (quoted && c == u'\\' && hasNext && isQuotedEscape(exec[i + 1])) {
            current.text += exec[++i];
        } else if (c == u'"') {
            quoted = !quoted;
            current.hasContent = true;
        } else if (c == u'%' && hasNext && exec[i + 1] == u'%') {
            current.text += u'%';
            current.hasContent = true;
            ++i;
        } else if (c == u'%' && hasNext && isFieldCode(exec[i + 1])) {
            ++i;
        } else if (!quoted && (c == u' ' || c == u'\t' || c == u'\n')) {
            endArgument();
        } else {
            current.text += c;
            current.hasContent = true;
        }
    }
    if (quoted) return std::nullopt;
    endArgument();
    if (arguments.isEmpty() || arguments.front().isEmpty()) return std::nullopt;
    return arguments;
}

}  // namespace sorvane
