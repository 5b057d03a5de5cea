// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The kit's values for QML views: accent colours, genre themes, surface depths and the bypass
// toggle's tooltip (`Kit.accentColor(InterfaceAccent.Live)`, `Kit.theme("rock")`, `Kit.flatTheme`).
#include <QColor>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "ui/kit/genre_theme.h"

namespace sorvane {

class Kit : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(sorvane::GenreTheme flatTheme READ flatTheme CONSTANT)

public:
    explicit Kit(QObject* parent = nullptr);

    static GenreTheme flatTheme() { return GenreTheme::flat(); }

    // The colour of an InterfaceAccent value; neutral for an unknown one.
    Q_INVOKABLE static QColor accentColor(int accent);
    // The theme with this id ("hiphop"); flat for any other text.
    Q_INVOKABLE static sorvane::GenreTheme theme(const QString& id);
    // The theme of the preset stored as `presetRawValue` ("hipHop"); flat for a text naming none.
    Q_INVOKABLE static sorvane::GenreTheme matchingTheme(const QString& presetRawValue);
    Q_INVOKABLE static double surfaceFillOpacity(int depth);
    Q_INVOKABLE static double surfaceStrokeOpacity(int depth);
    // "<label> — on" or "<label> — off": only the joining pattern is translated.
    Q_INVOKABLE static QString bypassToolTip(const QString& label, bool isOn);
};

}  // namespace sorvane
