// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/profiles/compact_index_reader.h"

#include <cstring>

namespace sorvane::compact_index_reader {
namespace {

// Whether the bytes are well-formed UTF-8 (no overlongs, surrogates or values beyond U+10FFFF).
bool isValidUtf8(std::string_view text) {
    // Unsigned bytes are needed because plain char may be signed, and bytes from 0x80 up would
    // then compare as negative.
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const unsigned char* end = p + text.size();
    while (p < end) {
        const unsigned char lead = *p;
        if (lead < 0x80) {
            ++p;
            continue;
        }
        int length = 0;
        unsigned char low = 0x80, high = 0xBF;  // allowed range of the second byte
        // Leads 0xC0 and 0xC1 are left out because they could only encode values that fit in one
        // byte.
        if (lead >= 0xC2 && lead <= 0xDF)
            length = 2;
        else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            // Below 0xA0 the value would fit in two bytes. After 0xED the limit 0x9F shuts out
            // surrogates: ED A0 80 would be U+D800, and A0 is above 9F.
            if (lead == 0xE0) low = 0xA0;
            if (lead == 0xED) high = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            // F0 90 begins at U+10000, the first value that needs four bytes, and F4 8F ends at
            // U+10FFFF.
            if (lead == 0xF0) low = 0x90;
            if (lead == 0xF4) high = 0x8F;
        } else {
            return false;
        }
        // The length is compared first, so a sequence cut off by the end of the text is refused
        // before its missing bytes are read.
        if (end - p < length || p[1] < low || p[1] > high) return false;
        for (int n = 2; n < length; ++n) {
            if (p[n] < 0x80 || p[n] > 0xBF) return false;
        }
        p += length;
    }
    return true;
}

// Walks forward over the text, skipping white space before each token. A literal that does not
// match leaves the token unread, which lets readEntry probe for optional keys; after other
// failures the position may lie inside a token, so the caller gives up.
class Cursor {
public:
    explicit Cursor(std::string_view text) : p_(text.data()), end_(text.data() + text.size()) {}

    bool atEnd() {
        skipWhitespace();
        return p_ == end_;
    }

    bool literal(std::string_view expected) {
        skipWhitespace();
        if (static_cast<size_t>(end_ - p_) < expected.size() ||
            std::memcmp(p_, expected.data(), expected.size()) != 0) {
            return false;
        }
        p_ += expected.size();
        return true;
    }

    bool peek(char c) {
        skipWhitespace();
        return p_ != end_ && *p_ == c;
    }

    // A string without escapes or control characters, in valid UTF-8.
    bool string(std::string& out) {
        if (!literal("\"")) return false;
        const char* start = p_;
        // This may stop at an escaped quote, but the backslash before it then lies inside the
        // range and the loop below refuses the string.
        const void* quote = std::memchr(p_, '"', static_cast<size_t>(end_ - p_));
        if (quote == nullptr) return false;
        const char* close = static_cast<const char*>(quote);
        for (const char* c = start; c < close; ++c) {
            if (*c == '\\' || static_cast<unsigned char>(*c) < 0x20) return false;
        }
        const std::string_view text(start, static_cast<size_t>(close - start));
        if (!isValidUtf8(text)) return false;
        out.assign(text);
        p_ = close + 1;
        return true;
    }

    // An integer of at most 18 digits, no leading zero, followed by a delimiter (not by '.', 'e' or 'E').
    bool integer(std::int64_t& out) {
        skipWhitespace();
        const bool negative = p_ != end_ && *p_ == '-';
        if (negative) ++p_;
        const char* digits = p_;
        while (p_ != end_ && *p_ >= '0' && *p_ <= '9') ++p_;
        const auto count = p_ - digits;
        // "0" and "-5" pass while "007" does not. A number of 19 digits is refused even if it
        // would fit, and is left to the general reader.
        if (count == 0 || count > 18 || (count > 1 && *digits == '0')) return false;
        if (p_ != end_ && (*p_ == '.' || *p_ == 'e' || *p_ == 'E')) return false;
        std::int64_t value = 0;  // at most 18 digits: cannot overflow
        for (const char* d = digits; d != p_; ++d) value = value * 10 + (*d - '0');
        out = negative ? -value : value;
        return true;
    }

private:
    void skipWhitespace() {
        while (p_ != end_ && (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t')) ++p_;
    }

    const char* p_;
    const char* end_;
};

// Keys must come in the order i, m, p, w, o, l, with p and w optional. The strings are written
// straight into the entry, so a failed read leaves it half filled, and read() then drops the whole
// file.
bool readEntry(Cursor& in, IndexEntry& entry) {
    if (!in.literal("{") || !in.literal("\"i\"") || !in.literal(":") || !in.string(entry.i)) return false;
    if (!in.literal(",") || !in.literal("\"m\"") || !in.literal(":") || !in.string(entry.m)) return false;
    if (!in.literal(",")) return false;
    // If the key is absent nothing is consumed and p stays without a value. A null is not taken
    // here, since a string must follow the colon.
    if (in.literal("\"p\"")) {
        if (!in.literal(":") || !in.string(entry.p.emplace()) || !in.literal(",")) return false;
    }
    if (in.literal("\"w\"")) {
        if (!in.literal(":") || !in.string(entry.w.emplace()) || !in.literal(",")) return false;
    }
    return in.literal("\"o\"") && in.literal(":") && in.integer(entry.o) && in.literal(",") && in.literal("\"l\"") &&
           in.literal(":") && in.integer(entry.l) && in.literal("}");
}

}  // namespace

std::optional<IndexFile> read(std::string_view json) {
    Cursor in(json);
    IndexFile file;
    if (!in.literal("{") || !in.literal("\"catalogBytes\"") || !in.literal(":") || !in.integer(file.catalogBytes)) {
        return std::nullopt;
    }
    if (!in.literal(",") || !in.literal("\"count\"") || !in.literal(":") || !in.integer(file.count))
        return std::nullopt;
    if (!in.literal(",") || !in.literal("\"entries\"") || !in.literal(":") || !in.literal("[")) return std::nullopt;
    // The count comes from the text, so it is only a hint for memory and is bounded by the text's
    // size: 1,600 bytes allow room for at most 100 entries. The shortest possible entry is 27
    // bytes, so a true count always passes. Whether the count matches the entries is not checked
    // here.
    if (file.count > 0 && static_cast<std::uint64_t>(file.count) <= json.size() / 16) {
        file.entries.reserve(static_cast<size_t>(file.count));
    }
    // An empty array is accepted. After a comma another entry is required, so a trailing comma
    // fails.
    if (!in.peek(']')) {
        do {
            IndexEntry& entry = file.entries.emplace_back();
            if (!readEntry(in, entry)) return std::nullopt;
        } while (in.literal(","));
    }
    // Anything but white space after the closing brace refuses the whole index.
    if (!in.literal("]") || !in.literal("}") || !in.atEnd()) return std::nullopt;
    return file;
}

}  // namespace sorvane::compact_index_reader
