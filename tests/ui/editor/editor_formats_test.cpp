// SPDX-License-Identifier: GPL-3.0-or-later
// The editor's number texts: the readout's rates, bit rates and layouts, the meter level, the
// fader's labels and the trim readout.
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>

#include "support/table_translator.h"
#include "ui/editor/editor_formats.h"

namespace sorvane {
namespace {

using namespace editor_formats;

// Holds a text that is already formatted. The formatter runs while the table is being built, so a
// locale or translator must be in place before the call to expectAll().
struct TextCase {
    QString got;
    const char* want;
};

// The compared texts do not tell which call made them, so the trace adds the index and the wanted
// text. Wanted texts are read as UTF-8.
void expectAll(const std::vector<TextCase>& cases) {
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(::testing::Message() << "case " << i << ": want " << cases[i].want);
        EXPECT_EQ(cases[i].got, QString::fromUtf8(cases[i].want));
    }
}

// The unit changes at 1000: 999 stays in KBPS, while 1411 / 1000 = 1.411 shows as 1.4 MBPS. Whole
// kHz rates drop the fraction, and only 1, 2, 6 and 8 channels have a name of their own.
TEST(EditorFormats, SignalReadoutFormatters) {
    expectAll({
        {kHz(48000), "48"},         {kHz(96000), "96"},          {kHz(192000), "192"},
        {kHz(44100), "44.1"},       {kHz(88200), "88.2"},        {kHz(0), "0"},
        {bitrate(320), "320 KBPS"}, {bitrate(999), "999 KBPS"},  {bitrate(0), "0 KBPS"},
        {bitrate(-5), "-5 KBPS"},   {bitrate(1000), "1.0 MBPS"}, {bitrate(1411), "1.4 MBPS"},
        {channels(1), "MONO"},      {channels(2), "STEREO"},     {channels(6), "5.1"},
        {channels(8), "7.1"},       {channels(3), "3CH"},        {channels(4), "4CH"},
        {channels(0), "0CH"},
    });
}

// Converting such values to an integer type is undefined in C++, so the formatter cannot rely on
// that. Which text comes out is left open.
TEST(EditorFormats, RatesThatNeverOccurStillGiveAText) {
    for (double rate : {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                        std::numeric_limits<double>::quiet_NaN(), 1e300}) {
        SCOPED_TRACE(rate);
        EXPECT_FALSE(kHz(rate).isEmpty());
    }
}

TEST(EditorFormats, DecimalPointIgnoresTheUserLocale) {
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    // Copied because a later setlocale() call may overwrite the string returned. If that call
    // fails, the locale stays unchanged, so the skip has nothing to restore.
    const std::string saved = previous ? previous : "C";
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8")) GTEST_SKIP() << "no German locale installed";
    expectAll({{kHz(44100), "44.1"},
               {bitrate(1411), "1.4 MBPS"},
               {levelLabel(0.5), "-6.02"},
               {qLabel(1.414), "Q1.4"},
               {trimReadout(-3), "-3.0 dB"}});
    // The C locale belongs to the whole process and would carry over into later tests. Failed
    // expectations do not end the test, so this line is still reached.
    std::setlocale(LC_NUMERIC, saved.c_str());
}

// The decimal mark follows the interface's translation, not the user's C locale: a German interface
// shows a comma where the numbers have a fraction, and a channel layout's "5.1" stays a name.
TEST(EditorFormats, ShownNumbersTakeTheDecimalMarkOfTheInterfaceLanguage) {
    const sorvane::testing::TableTranslator german{{"ShownNumber", ".", QStringLiteral(",")}};
    expectAll({{kHz(44100), "44,1"},
               {kHz(48000), "48"},
               {bitrate(1411), "1,4 MBPS"},
               {levelLabel(0.5), "-6,02"},
               {qLabel(0.7), "Q,7"},
               {qLabel(1.414), "Q1,4"},
               {gainLabel(-3), "-3"},
               {trimReadout(0), "+0,0 dB"},
               {spokenQ(0.7), "0,7"},
               {channels(6), "5.1"}});
}

// The level is 20 * log10(amplitude): 0.5 gives -6.02. At 0.0001, exactly -80 dB, the label turns
// to minus infinity, while 0.000101 still gives -79.91.
TEST(EditorFormats, MeterLevels) {
    expectAll({
        {levelLabel(0.5), "-6.02"},
        {levelLabel(1), "0.00"},
        {levelLabel(0.000101), "-79.91"},
        {levelLabel(1.0 / 256), "-48.16"},
        {levelLabel(0.0001), "\u2212\u221E"},
        {levelLabel(0), "\u2212\u221E"},
    });
}

// Gains closer to zero than 0.05 show a bare "0"; from there on the sign stays even if the digits
// round to zero, so 0.3 gives "+0". 62.5 is a tie and goes to the even 62.
TEST(EditorFormats, FaderLabels) {
    expectAll({
        {gainLabel(0.04), "0"},
        {gainLabel(-0.0), "0"},
        {gainLabel(-0.05), "-0"},
        {gainLabel(0.3), "+0"},
        {gainLabel(-0.3), "-0"},
        {gainLabel(3), "+3"},
        {gainLabel(-12), "-12"},
        {gainLabel(11.6), "+12"},
        {qLabel(0.7), "Q.7"},
        {qLabel(std::sqrt(2.0)), "Q1.4"},
        {qLabel(1.414), "Q1.4"},
        {qLabel(10), "Q10"},
        {frequencyLabel(31), "31"},
        {frequencyLabel(62.5), "62"},
        {frequencyLabel(500), "500"},
        {frequencyLabel(1000), "1k"},
        {frequencyLabel(2000), "2k"},
        {frequencyLabel(16000), "16k"},
    });
    // A screen reader reads the Q whole: the leading zero the label drops is spoken.
    expectAll({{spokenQ(0.7), "0.7"}, {spokenQ(std::sqrt(2.0)), "1.4"}, {spokenQ(12.3), "12"}});
}

// The sign is chosen before rounding: -0.04 keeps its minus as "-0.0 dB". Negative zero is not
// less than zero, so it takes the plus.
TEST(EditorFormats, TrimReadoutCarriesOneSign) {
    expectAll({
        {trimReadout(0), "+0.0 dB"},
        {trimReadout(-0.0), "+0.0 dB"},
        {trimReadout(3), "+3.0 dB"},
        {trimReadout(-12), "-12.0 dB"},
        {trimReadout(-0.04), "-0.0 dB"},
        {trimReadout(0.04), "+0.0 dB"},
    });
}

}  // namespace
}  // namespace sorvane
