// SPDX-License-Identifier: GPL-3.0-or-later
#include "demo_track.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QtEndian>

#include <cmath>
#include <cstdint>
#include <numbers>

namespace sorvane {
namespace {

// Synthesises a stereo 16-bit WAV in memory and writes it with a lyrics file beside it. The audio
// is built from the inside out: each chunk's body is complete before appendChunk() measures it, so
// no length field has to be patched afterwards.
constexpr int channels = 2;
constexpr double lowHz = 220;
// 3 Hz apart: the two tones beat three times a second.
constexpr double highHz = 223;

// Converts to little-endian first, as RIFF requires, so the bytes come out the same on any host.
void appendU32(QByteArray& bytes, std::uint32_t value) {
    const std::uint32_t little = qToLittleEndian(value);
    bytes.append(reinterpret_cast<const char*>(&little), sizeof little);
}

void appendU16(QByteArray& bytes, std::uint16_t value) {
    const std::uint16_t little = qToLittleEndian(value);
    bytes.append(reinterpret_cast<const char*>(&little), sizeof little);
}

// The size field holds the unpadded length, and an odd body gets one zero byte to keep the next
// chunk on an even offset. A 13-byte body takes 4 + 4 + 13 + 1 = 22 bytes.
void appendChunk(QByteArray& bytes, const char* id, const QByteArray& body) {
    bytes.append(id, 4);
    appendU32(bytes, static_cast<std::uint32_t>(body.size()));
    bytes.append(body);
    if (body.size() % 2 != 0) bytes.append('\0');
}

// A RIFF INFO list with the track's title and artist.
QByteArray infoList() {
    QByteArray list("INFO");
    // The lengths count the terminating zero that INFO strings carry: 12 characters plus 1 here,
    // 11 plus 1 for the artist.
    appendChunk(list, "INAM", QByteArray("Beating Tone", 13));
    appendChunk(list, "IART", QByteArray("Zephra Demo", 12));
    return list;
}

QByteArray pcm() {
    QByteArray samples;
    const int frames = DemoTrack::sampleRate * DemoTrack::seconds;
    // 44100 * 8 = 352800 frames of 4 bytes each, so 1411200 bytes are reserved once.
    samples.reserve(frames * channels * 2);
    for (int frame = 0; frame < frames; ++frame) {
        const double t = static_cast<double>(frame) / DemoTrack::sampleRate;
        // Ramps linearly over the first and last quarter second to avoid clicks: t = 0.125 and t =
        // 7.875 both give 0.5.
        const double fade = std::min({1.0, t * 4, (DemoTrack::seconds - t) * 4});
        // The two sines add up to at most 2, so the peak is 0.16 of full scale, about 5243, well
        // inside 16 bits.
        const double value =
            0.08 * fade * (std::sin(2 * std::numbers::pi * lowHz * t) + std::sin(2 * std::numbers::pi * highHz * t));
        const auto sample = static_cast<std::int16_t>(std::lround(value * 32767));
        for (int channel = 0; channel < channels; ++channel) appendU16(samples, static_cast<std::uint16_t>(sample));
    }
    return samples;
}

}  // namespace

std::optional<QString> DemoTrack::write(const QString& folder) {
    const QDir dir(folder);
    const QString audio = dir.filePath(QStringLiteral("Beating Tone.wav"));
    // The lyrics are not attempted once the audio has failed; if only the lyrics fail, the audio
    // file stays on disk.
    if (!writeAudio(audio) || !writeLyrics(dir.filePath(QStringLiteral("Beating Tone.lrc")))) return std::nullopt;
    return audio;
}

bool DemoTrack::writeAudio(const QString& path) {
    QByteArray format;
    appendU16(format, 1);
    appendU16(format, channels);
    appendU32(format, sampleRate);
    appendU32(format, sampleRate * channels * 2);
    appendU16(format, channels * 2);
    appendU16(format, 16);

    // The form type goes straight into the body without a size of its own, and the outer RIFF
    // length counts it.
    QByteArray body("WAVE");
    appendChunk(body, "fmt ", format);
    appendChunk(body, "LIST", infoList());
    appendChunk(body, "data", pcm());
    QByteArray file;
    appendChunk(file, "RIFF", body);

    QFile out(path);
    return out.open(QIODevice::WriteOnly) && out.write(file) == file.size();
}

bool DemoTrack::writeLyrics(const QString& path) {
    static const char* lines = "[ti:Beating Tone]\n"
                               "[ar:Zephra Demo]\n"
                               "[00:00.00]Two tones a breath apart\n"
                               "[00:01.60]beat three times a second\n"
                               "[00:03.20]every route keeps its own tone desk\n"
                               "[00:04.80]and the deck plays right through it\n"
                               "[00:06.40]fade out, soft and even\n";
    QFile out(path);
    const QByteArray text(lines);
    return out.open(QIODevice::WriteOnly) && out.write(text) == text.size();
}

}  // namespace sorvane
