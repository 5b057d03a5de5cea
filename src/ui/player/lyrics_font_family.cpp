// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/player/lyrics_font_family.h"

#include <QChar>
#include <QStringList>

#include <algorithm>
#include <map>

#include "core/lyrics/lyrics_script.h"

namespace sorvane {
namespace {

// Each list starts with the families made for its own language and then falls back to other
// regional CJK families, which still cover the characters but may draw some in another region's
// form.
const QStringList japaneseFamilies{"Noto Sans CJK JP", "Noto Sans JP", "Noto Sans CJK SC", "Noto Sans CJK KR"};
const QStringList koreanFamilies{"Noto Sans CJK KR", "Noto Sans KR", "Noto Sans CJK SC", "Noto Sans CJK JP"};
const QStringList chineseFamilies{"Noto Sans CJK SC", "Noto Sans SC", "Noto Sans CJK TC", "Noto Sans CJK JP"};

// The families of the scripts the tall and right-to-left lyric groups hold, best first.
const std::map<QChar::Script, QStringList>& scriptFamilies() {
    // Built on the first call and kept for the life of the program. The keys also decide which
    // scripts dominantScriptFamilies counts, so a script added here takes part in that vote too.
    static const std::map<QChar::Script, QStringList> families{
        {QChar::Script_Devanagari, {"Noto Sans Devanagari", "Noto Serif Devanagari"}},
        {QChar::Script_Bengali, {"Noto Sans Bengali", "Noto Serif Bengali"}},
        {QChar::Script_Gurmukhi, {"Noto Sans Gurmukhi"}},
        {QChar::Script_Gujarati, {"Noto Sans Gujarati"}},
        {QChar::Script_Oriya, {"Noto Sans Oriya"}},
        {QChar::Script_Tamil, {"Noto Sans Tamil"}},
        {QChar::Script_Telugu, {"Noto Sans Telugu"}},
        {QChar::Script_Kannada, {"Noto Sans Kannada"}},
        {QChar::Script_Malayalam, {"Noto Sans Malayalam"}},
        {QChar::Script_Sinhala, {"Noto Sans Sinhala"}},
        {QChar::Script_Thai, {"Noto Sans Thai", "Noto Serif Thai"}},
        {QChar::Script_Lao, {"Noto Sans Lao"}},
        {QChar::Script_Myanmar, {"Noto Sans Myanmar"}},
        {QChar::Script_Khmer, {"Noto Sans Khmer"}},
        {QChar::Script_Hebrew, {"Noto Sans Hebrew", "Noto Serif Hebrew"}},
        {QChar::Script_Arabic, {"Noto Sans Arabic", "Noto Naskh Arabic", "Noto Kufi Arabic"}},
    };
    return families;
}

// Wraps the text as a list of one lyric line, so the classifier judges this line by itself and not
// the whole song.
LyricsScript lineScript(const QString& text) {
    return dominantLyricsScript({LyricLine{0, std::nullopt, text.toStdString()}});
}

// Chooses by the letters that belong to one language, because Han characters are shared. 東京の
// contains hiragana and gets the Japanese list, while 東京 alone gets the Chinese one. Kana wins
// over Hangul when a line has both.
const QStringList& cjkFamilies(const QString& text) {
    bool hasKana = false;
    bool hasHangul = false;
    // UCS-4 joins surrogate pairs, so a character outside the basic plane is looked up once by its
    // real script.
    for (const char32_t codePoint : text.toUcs4()) {
        const QChar::Script script = QChar::script(codePoint);
        hasKana = hasKana || script == QChar::Script_Hiragana || script == QChar::Script_Katakana;
        hasHangul = hasHangul || script == QChar::Script_Hangul;
    }
    if (hasKana) return japaneseFamilies;
    if (hasHangul) return koreanFamilies;
    return chineseFamilies;
}

// The families of the script most code points of the line belong to, among those listed.
QStringList dominantScriptFamilies(const QString& text) {
    std::map<QChar::Script, int> counts;
    for (const char32_t codePoint : text.toUcs4()) {
        const QChar::Script script = QChar::script(codePoint);
        // Spaces, digits, punctuation and Latin letters have no entry in the table and so get no
        // vote.
        if (scriptFamilies().count(script) != 0) ++counts[script];
    }
    // On a tie the first maximum is taken, which in this ordered map is the script with the lower
    // enum value. A line without any listed script leaves the map empty and gives no families.
    const auto best = std::max_element(counts.begin(), counts.end(),
                                       [](const auto& left, const auto& right) { return left.second < right.second; });
    return best == counts.end() ? QStringList() : scriptFamilies().at(best->first);
}

}  // namespace

QString lyricsFontFamily(const QString& lineText, const QSet<QString>& installedFamilies) {
    QStringList candidates;
    switch (lineScript(lineText)) {
        case LyricsScript::latin:
            return {};
        case LyricsScript::cjk:
            candidates = cjkFamilies(lineText);
            break;
        case LyricsScript::tall:
        case LyricsScript::rtl:
            candidates = dominantScriptFamilies(lineText);
            break;
    }
    // The order of the candidates is the preference. A Japanese line on a system that has only
    // Noto Sans CJK SC passes over the first two names and gets that one.
    for (const QString& family : candidates) {
        if (installedFamilies.contains(family)) return family;
    }
    return {};
}

}  // namespace sorvane
