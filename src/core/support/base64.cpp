// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/support/base64.h"

namespace sorvane::support {
namespace {

// Translates between bytes and base64 text three bytes to four letters at a time, each group
// passing through one 24-bit chunk with the first byte on top. The strict decoder gives up at the
// first bad character, while the two tolerant readers always return something and share
// appendGroup for unpacking. They differ in what they trust: decodeAround trusts character
// positions, alignedReadings trusts only the order of the surviving letters.
constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Appends the bytes of up to four letters' digits (a group of n letters gives n - 1 bytes).
void appendGroup(Base64::Bytes& bytes, std::uint32_t chunk, std::size_t digits) {
    // Moves a short group up to where a full one would sit, so the same shifts serve both. Two
    // digits hold 12 bits, are shifted by 12 and give one byte; a lone digit holds too few bits
    // and gives none.
    chunk <<= 6 * (4 - digits);
    for (std::size_t byte = 0; byte + 1 < digits; ++byte)
        bytes.push_back(static_cast<std::uint8_t>(chunk >> (16 - 8 * byte)));
}

}  // namespace

std::string Base64::encode(const Bytes& bytes) {
    std::string text;
    // Rounds up to whole groups: 4 bytes need (4 + 2) / 3 * 4 = 8 characters.
    text.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        std::uint32_t chunk = static_cast<std::uint32_t>(bytes[i]) << 16;
        if (i + 1 < bytes.size()) chunk |= static_cast<std::uint32_t>(bytes[i + 1]) << 8;
        if (i + 2 < bytes.size()) chunk |= bytes[i + 2];
        text.push_back(kAlphabet[(chunk >> 18) & 63]);
        text.push_back(kAlphabet[(chunk >> 12) & 63]);
        text.push_back(i + 1 < bytes.size() ? kAlphabet[(chunk >> 6) & 63] : '=');
        text.push_back(i + 2 < bytes.size() ? kAlphabet[chunk & 63] : '=');
    }
    return text;
}

std::optional<Base64::Bytes> Base64::decode(std::string_view text) {
    if (text.size() % 4 != 0) return std::nullopt;
    Bytes bytes;
    bytes.reserve(text.size() / 4 * 3);
    for (std::size_t i = 0; i < text.size(); i += 4) {
        std::uint32_t chunk = 0;
        int padding = 0;
        for (std::size_t j = 0; j < 4; ++j) {
            char c = text[i + j];
            std::size_t digit = 0;
            // An '=' anywhere else falls through to the alphabet lookup and fails there, as does a
            // letter after padding.
            if (c == '=' && i + 4 == text.size() && j >= 2) {
                ++padding;
            } else if (padding > 0 || (digit = kAlphabet.find(c)) == std::string_view::npos) {
                return std::nullopt;
            }
            chunk = (chunk << 6) | static_cast<std::uint32_t>(c == '=' ? 0 : digit);
        }
        bytes.push_back(static_cast<std::uint8_t>(chunk >> 16));
        if (padding < 2) bytes.push_back(static_cast<std::uint8_t>(chunk >> 8));
        if (padding < 1) bytes.push_back(static_cast<std::uint8_t>(chunk));
    }
    return bytes;
}

Base64::Bytes Base64::decodeAround(std::string_view text) {
    constexpr std::uint8_t filler = 0xFF;
    Bytes bytes;
    bytes.reserve(text.size() / 4 * 3 + 3);
    for (std::size_t i = 0; i < text.size(); i += 4) {
        const std::string_view group = text.substr(i, 4);
        std::uint32_t chunk = 0;
        std::size_t digits = 0;
        bool damaged = false;
        for (char c : group) {
            const std::size_t digit = kAlphabet.find(c);
            // This must come before the damage test, since '=' is outside the alphabet. Leaving
            // the loop keeps digits at 2 or 3, which tells appendGroup how many bytes to write.
            if (c == '=' && i + 4 >= text.size() && digits >= 2) break;
            if (digit == std::string_view::npos) damaged = true;
            chunk = (chunk << 6) | static_cast<std::uint32_t>(digit & 63);
            ++digits;
        }
        if (damaged) {
            // Three bytes stand for the whole group, so group n still starts at byte 3n.
            bytes.insert(bytes.end(), 3, filler);
            continue;
        }
        appendGroup(bytes, chunk, digits);
    }
    return bytes;
}

std::vector<Base64::Reading> Base64::alignedReadings(std::string_view text) {
    std::string letters;
    letters.reserve(text.size());
    for (char c : text) {
        if (c != '=' && kAlphabet.find(c) != std::string_view::npos) letters.push_back(c);
    }
    std::vector<Reading> readings;
    // Text with fewer than four letters gives fewer readings: two letters give two.
    for (std::size_t shift = 0; shift < 4 && shift < letters.size(); ++shift) {
        Reading reading{shift, {}};
        reading.bytes.reserve(letters.size() / 4 * 3 + 3);
        std::uint32_t chunk = 0;
        std::size_t digits = 0;
        for (std::size_t i = shift; i < letters.size(); ++i) {
            // The lookup cannot fail here because the filter above kept only alphabet letters.
            chunk = (chunk << 6) | static_cast<std::uint32_t>(kAlphabet.find(letters[i]));
            if (++digits < 4) continue;
            appendGroup(reading.bytes, chunk, digits);
            chunk = 0;
            digits = 0;
        }
        if (digits > 0) appendGroup(reading.bytes, chunk, digits);
        readings.push_back(std::move(reading));
    }
    return readings;
}

}  // namespace sorvane::support
