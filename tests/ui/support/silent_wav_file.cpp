// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/silent_wav_file.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QString>

namespace sorvane::testing {

std::filesystem::path writeSilentWav(const std::filesystem::path& file, quint32 rate, quint32 milliseconds) {
    // Each frame takes 4 bytes, two channels of 16 bits. The product is widened to 64 bits because
    // 48000 × 100000 already exceeds 32. At 44100 Hz, 500 ms gives 22050 frames, or 88200 bytes.
    const quint32 dataBytes = static_cast<quint32>(quint64(rate) * milliseconds / 1000) * 4;
    QByteArray wav;
    // WAV numbers are little-endian, so the lowest byte goes first on any machine.
    const auto u32 = [&wav](quint32 value) {
        for (int shift = 0; shift < 32; shift += 8) wav.append(char((value >> shift) & 0xff));
    };
    const auto u16 = [&wav](quint16 value) {
        wav.append(char(value & 0xff));
        wav.append(char(value >> 8));
    };
    wav.append("RIFF");
    // The RIFF size leaves out its own first 8 bytes: a 44-byte header less 8 is 36.
    u32(36 + dataBytes);
    wav.append("WAVEfmt ");
    // The format chunk: 16 bytes long, PCM, two channels, sample rate, bytes per second, bytes per
    // frame, bits per sample.
    u32(16);
    u16(1);
    u16(2);
    u32(rate);
    u32(rate * 4);
    u16(4);
    u16(16);
    wav.append("data");
    u32(dataBytes);
    wav.append(QByteArray(int(dataBytes), '\0'));
    QFile out(QString::fromStdString(file.string()));
    EXPECT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(wav);
    return file;
}

}  // namespace sorvane::testing
