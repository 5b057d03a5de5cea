// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/support/uuid.h"

#include <sys/random.h>

#include <cerrno>
#include <cstring>
#include <random>
#include <string_view>

namespace sorvane::support {
namespace {

// Makes random version 4 ids, converts them to and from the 36-character text form and hashes
// them. Only parsing uses this table of hyphen positions; toString reaches the same places by
// counting bytes. Parsing takes both letter cases and printing gives capitals, so an id read from
// lower-case text comes back in upper case.
constexpr std::array<std::size_t, 4> kHyphenPositions{8, 13, 18, 23};
constexpr std::size_t kTextLength = 36;

int hexDigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool isHyphenPosition(std::size_t index) {
    for (std::size_t position : kHyphenPositions) {
        if (position == index) return true;
    }
    return false;
}

void fillRandom(Uuid::Bytes& bytes) {
    std::size_t filled = 0;
    while (filled < bytes.size()) {
        // getrandom may deliver fewer bytes than asked for, so the loop asks for the rest; an
        // interrupted call is simply repeated.
        ssize_t got = getrandom(bytes.data() + filled, bytes.size() - filled, 0);
        if (got > 0) {
            filled += static_cast<std::size_t>(got);
        } else if (got < 0 && errno != EINTR) {
            // No kernel random source: fall back to the library's non-deterministic generator.
            std::random_device device;
            for (auto& byte : bytes) byte = static_cast<std::uint8_t>(device());
            return;
        }
    }
}

}  // namespace

Uuid Uuid::random() {
    Bytes bytes;
    fillRandom(bytes);
    // Only the high four bits change: 0xAB becomes 0x4B.
    bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0F) | 0x40);  // version 4
    bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80);  // variant 1
    return Uuid(bytes);
}

std::optional<Uuid> Uuid::parse(std::string_view text) {
    if (text.size() != kTextLength) return std::nullopt;
    Bytes bytes{};
    std::size_t nibble = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (isHyphenPosition(i)) {
            if (text[i] != '-') return std::nullopt;
            continue;
        }
        int value = hexDigitValue(text[i]);
        if (value < 0) return std::nullopt;
        // The first digit of a pair fills the high half: 4 then B gives 0x40, then 0x4B. The
        // length check leaves 32 digits, so the index stays below 16.
        bytes[nibble / 2] = static_cast<std::uint8_t>(bytes[nibble / 2] | (nibble % 2 == 0 ? value << 4 : value));
        ++nibble;
    }
    return Uuid(bytes);
}

std::string Uuid::toString() const {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text;
    text.reserve(kTextLength);
    for (std::size_t i = 0; i < bytes_.size(); ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) text.push_back('-');
        text.push_back(kDigits[bytes_[i] >> 4]);
        text.push_back(kDigits[bytes_[i] & 0x0F]);
    }
    return text;
}

}  // namespace sorvane::support

std::size_t std::hash<sorvane::support::Uuid>::operator()(const sorvane::support::Uuid& uuid) const noexcept {
    std::uint64_t high = 0;
    std::uint64_t low = 0;
    std::memcpy(&high, uuid.bytes().data(), 8);
    std::memcpy(&low, uuid.bytes().data() + 8, 8);
    // Multiplying one half keeps ids whose halves are swapped from colliding, as they would under
    // a plain xor.
    return std::hash<std::uint64_t>{}(high ^ (low * 0x9E3779B97F4A7C15ULL));
}
