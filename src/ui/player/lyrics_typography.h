// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The typography of the lyrics views that depends on the writing system: the font family of each
// line, the extra spacing of tall scripts and the trailing alignment of right-to-left lyrics.
#include <QObject>
#include <QSet>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace sorvane {

class LyricsTypography : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    // Extra points between the wrapped lines of tall scripts.
    static constexpr int tallLineSpacing = 6;

    explicit LyricsTypography(QObject* parent = nullptr);
    // For tests: the families taken as installed.
    LyricsTypography(QSet<QString> installedFamilies, QObject* parent);

    // `script` is a LyricsScript as the player model gives it.
    Q_INVOKABLE static int lineSpacing(int script);
    Q_INVOKABLE static bool isTrailing(int script);
    // The installed Noto family for the line's writing system; empty for the default font.
    Q_INVOKABLE QString fontFamily(const QString& lineText) const;

private:
    QSet<QString> installedFamilies_;
};

}  // namespace sorvane
