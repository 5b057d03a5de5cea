// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/player/lyrics_typography.h"

#include <QFontDatabase>

#include <utility>

#include "core/lyrics/lyrics_script.h"
#include "ui/player/lyrics_font_family.h"

namespace sorvane {
namespace {

QSet<QString> installedFontFamilies() {
    const QStringList families = QFontDatabase::families();
    return QSet<QString>(families.begin(), families.end());
}

}  // namespace

// The installed families are read once, at construction, so fonts added later are not noticed by
// this object. Reading them needs a QGuiApplication to exist.
LyricsTypography::LyricsTypography(QObject* parent) : LyricsTypography(installedFontFamilies(), parent) {}

LyricsTypography::LyricsTypography(QSet<QString> installedFamilies, QObject* parent)
    : QObject(parent), installedFamilies_(std::move(installedFamilies)) {}

int LyricsTypography::lineSpacing(int script) {
    // The script arrives as a plain int, so it is compared with the enum's value; a number that
    // matches no script simply gets no extra spacing.
    return script == static_cast<int>(LyricsScript::tall) ? tallLineSpacing : 0;
}

bool LyricsTypography::isTrailing(int script) {
    return script == static_cast<int>(LyricsScript::rtl);
}

QString LyricsTypography::fontFamily(const QString& lineText) const {
    return lyricsFontFamily(lineText, installedFamilies_);
}

}  // namespace sorvane
