// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Base64 text as the settings file keeps bytes values: strict encoding and decoding, and the ways of
// reading text that was damaged in the file (a byte changed, added or taken out).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sorvane::support {

class Base64 {
public:
    using Bytes = std::vector<std::uint8_t>;

    static std::string encode(const Bytes& bytes);
    // None unless `text` is whole base64 text (groups of four, '=' only as the last group's padding).
    static std::optional<Bytes> decode(std::string_view text);
    // Decodes with each damaged group of four characters (a byte outside the alphabet, a cut-off end)
    // read as three bytes 0xFF, which are never valid UTF-8: a document inside loses the record they
    // fall into, and the bytes after the damage keep their place.
    static Bytes decodeAround(std::string_view text);
    // The four readings of damaged text, one per alignment: every byte outside the alphabet is dropped,
    // and reading starts 0, 1, 2 or 3 letters in. A byte added or taken out shifts the groups after it;
    // whatever its place, one reading decodes the text before it and one the text after it. Each
    // reading comes with the letter it starts at.
    struct Reading {
        std::size_t firstLetter;
        Bytes bytes;
    };
    static std::vector<Reading> alignedReadings(std::string_view text);
};

}  // namespace sorvane::support
