// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The font family of one lyric line: the Noto family of the line's writing system when that family
// is installed, otherwise none, which leaves the line in the default font.
#include <QSet>
#include <QString>

namespace sorvane {

// Empty for Latin lines and when no matching family is among `installedFamilies`.
QString lyricsFontFamily(const QString& lineText, const QSet<QString>& installedFamilies);

}  // namespace sorvane
