// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The number texts of the EQ editor: the signal readout's rate, bit rate and layout, the meter
// chips' dBFS level, the band fader's gain, Q and frequency labels, the trim readout and the Q read
// to a screen reader. Their digits are locale-independent; a decimal point is written as the
// interface's decimal mark (a comma in German), as these texts are only shown, never stored.
#include <QString>

#include <cstdint>

namespace sorvane::editor_formats {

// A sample rate in Hz as kHz without a unit: whole values without a decimal point (48000 → "48"),
// others with one decimal (44100 → "44.1").
QString kHz(double sampleRateHz);
// A bit rate in kbit/s with its unit: "320 KBPS" below 1000, else "1.4 MBPS".
QString bitrate(std::int64_t kbps);
// A channel count as its layout name ("MONO", "STEREO", "5.1", "7.1") or the count and "CH".
QString channels(std::int64_t count);
// A linear peak level as dBFS with two decimals, or "−∞" at or below 0.0001.
QString levelLabel(double level);

// A band gain: "0" within ±0.05 dB, else signed and whole ("+3", "-12", "-0").
QString gainLabel(double gainDb);
// A band Q: "Q.7", "Q1.4", "Q10".
QString qLabel(double q);
// A centre frequency: "31" … "500", "1k" … "16k".
QString frequencyLabel(double frequencyHz);
// The output trim beside the trim slider: "+0.0 dB", "-3.0 dB". Negative zero reads as zero.
QString trimReadout(double trimDb);

// A band Q as a screen reader reads it, whole: one decimal below 10, else none ("0.7", "1.4", "12").
QString spokenQ(double q);

}  // namespace sorvane::editor_formats
