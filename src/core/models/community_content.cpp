// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/models/community_content.h"

#include "core/support/translatable_text.h"

namespace sorvane {
namespace {

// Supplies the articles of the community view from text compiled into the program. The long bodies
// are raw string constants; articles() joins each with an id, title, summary and topic on its
// first call and hands out the same list from then on. QT_TRANSLATE_NOOP leaves the English text
// in place and only marks it for extraction under the context "CommunityContent", so the list
// holds English and a translation has to be looked up separately. Because Qt finds a translation
// by its source text, editing even a line break in a body leaves its existing translations
// unmatched.
constexpr const char* kImportFormatBody = QT_TRANSLATE_NOOP(
    "CommunityContent",
    R"(Zephra imports parametric EQ files written as plain text: one line per filter, plus a single Preamp line at the top. For example:

Preamp: -6.7 dB
Filter 1: ON LSC Fc 105 Hz Gain 12.2 dB Q 0.70
Filter 2: ON PK Fc 61 Hz Gain -10.1 dB Q 0.34
...

The filter type tokens are PK for a peaking filter, LS or LSC for a low shelf and HS or HSC for a high shelf. Other tokens and comment lines are skipped without a message.

This is the syntax AutoEq writes to its ParametricEQ.txt files and EqualizerAPO reads, so files from either work as they are.

Imported files become saved presets, not headphone-correction profiles. The correction slot stays reserved for the measurements of the built-in AutoEq library, while your imports stay editable and separate.)");

// Line breaks inside the raw string are part of the text. A blank line separates paragraphs, while
// the two numbered steps have a single break between them, so a split at blank lines gives four
// paragraphs with both steps in the second. Indenting these lines to match the code would put the
// spaces into the article.
constexpr const char* kWorkflowBody =
    QT_TRANSLATE_NOOP("CommunityContent",
                      R"(EasyEffects, AutoEq, Wavelet and EqualizerAPO with Peace all share the same layering:

1. The correction profile, with surgical fixed Qs, sits at the bottom of the chain. It fixes the resonances and dips of your specific headphone.
2. The user EQ, with broad musical Qs of about 0.7 to 1.4, sits above it. A narrower filter at the same frequency would compound with the correction instead of shaping the tone.

Zephra keeps these layers independent. The ten-band EQ uses the octave-clean Q of about √2 by default, genre presets nudge it toward a genre's character, and loading a correction profile never reshapes your Qs.

Community EQ files you import go into your saved presets, where the parametric stage keeps their surgical Qs.)");

// The frequencies and Q values are typed by hand, not taken from TenBandLayout or the genre table.
// The table agrees with the last paragraph: Flat uses octaveCleanQ on all ten bands, Reference and
// Classical use 0.707. A change there has to be repeated here and in the article title that quotes
// 1.414.
constexpr const char* kDefaultQBody =
    QT_TRANSLATE_NOOP("CommunityContent",
                      R"(Zephra's ten bands sit one octave apart: 31, 62, 125, 250, 500, 1k, 2k, 4k, 8k and 16k Hz.

At Q = 1.0 the -3 dB points of neighbouring bands meet half an octave away from each centre and the skirts overlap, so boosting two neighbours builds up extra energy in the seam between them.

At Q = √2 (about 1.4142) each band's -3 dB points sit half an octave from its centre and meet the neighbour's without overlap: every band cleanly owns its octave.

That is the value shipped as Flat. The Reference and Classical genres use a Q of about 0.7 on all bands for broader shaping.)");

// The raw string ends at the first closing parenthesis directly followed by a double quote. The
// parentheses in this text are each followed by a space, so they don't end it; a quotation that
// closes right after a parenthesis would need a custom delimiter.
constexpr const char* kBrowserBody = QT_TRANSLATE_NOOP(
    "CommunityContent",
    R"(Zephra captures audio per application: the sound server hands it the output streams of one application, and nothing finer.

A browser's tabs don't get streams of their own. Firefox (org.mozilla.firefox) plays every tab through one process, and Chromium-based browsers send all tabs through a single audio-service process, so a capture could only take the mix of all tabs. Linux offers no way to separate them.

That shared process may also reopen its output at a different sample rate (44.1 kHz or 48 kHz) when tabs start or stop playing, which would leave the EQ at the wrong frequencies until the route is restarted.

So browsers are left out of the route picker. Dedicated music and video applications (Rhythmbox, Spotify, VLC, Plex, mpv) work well because each has its own audio path.)");

}  // namespace

// Returns a reference to the one shared list, so a call copies nothing and the reference stays
// valid until static objects are destroyed at exit. The articles come in the order of the entries
// below.
const std::vector<CommunityArticle>& CommunityContent::articles() {
    // Built on first use; C++ runs this initialization once even when several threads call
    // together. Each entry is filled by position in the member order of CommunityArticle, and
    // swapping two of its strings would still compile. The ids stay outside the translation macro,
    // so they don't vary with the language.
    static const std::vector<CommunityArticle> articles{
        {"intro.import-format", QT_TRANSLATE_NOOP("CommunityContent", "What EQ files can I import?"),
         QT_TRANSLATE_NOOP("CommunityContent",
                           "The Import button accepts the de-facto standard format used by AutoEq and EqualizerAPO "
                           "\u2014 line-by-line parametric filters."),
         kImportFormatBody, std::nullopt, QT_TRANSLATE_NOOP("CommunityContent", "Import")},
        {"rec.headphone-eq-workflow", QT_TRANSLATE_NOOP("CommunityContent", "The canonical headphone-EQ workflow"),
         QT_TRANSLATE_NOOP("CommunityContent",
                           "Apply a correction profile underneath. Add broad, low-Q tonal shaping on top. Don't try to "
                           "make the user EQ surgical."),
         kWorkflowBody, std::nullopt, QT_TRANSLATE_NOOP("CommunityContent", "Recommendation")},
        {"rec.why-q-1.4-default", QT_TRANSLATE_NOOP("CommunityContent", "Why the default Q is √2 (~1.414), not 1.0"),
         QT_TRANSLATE_NOOP("CommunityContent",
                           "Octave-spaced bands at Q = 1.0 have overlapping skirts. Q = √2 makes each band "
                           "cleanly own its octave."),
         kDefaultQBody, std::nullopt, QT_TRANSLATE_NOOP("CommunityContent", "Recommendation")},
        {"rec.browser-eq-honestly", QT_TRANSLATE_NOOP("CommunityContent", "Why browsers aren't in the route picker"),
         QT_TRANSLATE_NOOP("CommunityContent",
                           "All Firefox tabs share one media process. No per-tab audio isolation exists on Linux."),
         kBrowserBody, std::nullopt, QT_TRANSLATE_NOOP("CommunityContent", "Recommendation")},
    };
    return articles;
}

}  // namespace sorvane
