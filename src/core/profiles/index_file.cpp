// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/profiles/index_file.h"

#include "core/profiles/compact_index_reader.h"

#include <nlohmann/json.hpp>

#include <limits>

namespace sorvane {
namespace {

// Streams the index straight into entries: the index of thousands of profiles is read on every cold
// lookup, and building a JSON tree first would cost several times as much.
class IndexFileReader : public nlohmann::json::json_sax_t {
public:
    // Gives the index only if the outer object was closed and all three known top-level keys
    // appeared. The file is moved out, so this can be called just once per reader.
    std::optional<IndexFile> result() {
        if (!finished_ || !hasCatalogBytes_ || !hasCount_ || !hasEntries_) return std::nullopt;
        return std::move(file_);
    }

    // Null stands for an absent p or w and also wipes a value set earlier by a repeated key. For
    // any other known key it stops the parse.
    bool null() override {
        if (skipScalar()) return true;
        if (place_ != Place::entryValue) return false;
        if (field_ == Field::p)
            entry_.p.reset();
        else if (field_ == Field::w)
            entry_.w.reset();
        else
            return false;
        place_ = Place::entry;
        return true;
    }
    // A boolean is acceptable only as the value of an unknown key or inside one.
    bool boolean(bool) override { return skipScalar(); }
    bool number_integer(number_integer_t value) override {
        if (skipScalar()) return true;
        return integer(value);
    }
    // The parser reports integers without a minus sign here and negative ones through
    // number_integer; both end in integer().
    bool number_unsigned(number_unsigned_t value) override {
        if (skipScalar()) return true;
        // 9223372036854775807 is the largest value accepted; one more would not fit the signed
        // field.
        if (value > static_cast<number_unsigned_t>(std::numeric_limits<std::int64_t>::max())) return false;
        return integer(static_cast<std::int64_t>(value));
    }
    // Known keys refuse a fraction or exponent, so a count of 12.0 fails. Integers too large for
    // 64 bits also arrive here as floats.
    bool number_float(number_float_t, const string_t&) override { return skipScalar(); }
    bool string(string_t& value) override {
        if (skipScalar()) return true;
        if (place_ != Place::entryValue) return false;
        switch (field_) {
            case Field::i:
                entry_.i = std::move(value);
                seen_ |= kI;
                break;
            case Field::m:
                entry_.m = std::move(value);
                seen_ |= kM;
                break;
            case Field::p:
                entry_.p = std::move(value);
                break;
            case Field::w:
                entry_.w = std::move(value);
                break;
            default:
                return false;
        }
        place_ = Place::entry;
        return true;
    }
    bool binary(binary_t&) override { return false; }

    bool start_object(std::size_t) override {
        if (skipOpen()) return true;
        switch (place_) {
            case Place::start:
                place_ = Place::top;
                return true;
            case Place::entries:
                // The previous entry was moved away, but a moved-from optional still counts as
                // holding a value. Without this reset an entry lacking p would end up with one.
                entry_ = IndexEntry{};
                seen_ = 0;
                place_ = Place::entry;
                return true;
            default:
                return false;
        }
    }
    bool end_object() override {
        if (skipClose()) return true;
        if (place_ == Place::entry) {
            // All four required keys must have been seen, which makes 1 + 2 + 4 + 8 = 15. An entry
            // without l reaches only 7 and stops the parse; p and w are not tracked because they
            // may be missing.
            if (seen_ != (kI | kM | kO | kL)) return false;
            file_.entries.push_back(std::move(entry_));
            place_ = Place::entries;
            return true;
        }
        if (place_ == Place::top) {
            place_ = Place::done;
            finished_ = true;
            return true;
        }
        return false;
    }
    bool start_array(std::size_t) override {
        if (skipOpen()) return true;
        if (place_ != Place::topValue || topKey_ != TopKey::entries) return false;
        // A repeated "entries" key starts afresh, so the last array counts, just as a repeated
        // number overwrites the earlier one.
        file_.entries.clear();
        hasEntries_ = true;
        place_ = Place::entries;
        return true;
    }
    bool end_array() override {
        if (skipClose()) return true;
        if (place_ != Place::entries) return false;
        place_ = Place::top;
        return true;
    }
    bool key(string_t& name) override {
        // Keys inside a skipped container are ignored; otherwise a nested "count" would be taken
        // for the real one.
        if (skipDepth_ > 0) return true;
        if (place_ == Place::top) {
            topKey_ = name == "catalogBytes" ? TopKey::catalogBytes
                      : name == "count"      ? TopKey::count
                      : name == "entries"    ? TopKey::entries
                                             : TopKey::other;
            place_ = Place::topValue;
            // An unknown key marks its value for skipping, whether that is a scalar or a
            // container.
            skipNextValue_ = topKey_ == TopKey::other;
            return true;
        }
        if (place_ == Place::entry) {
            field_ = name.size() != 1 ? Field::other
                     : name == "i"    ? Field::i
                     : name == "m"    ? Field::m
                     : name == "p"    ? Field::p
                     : name == "w"    ? Field::w
                     : name == "o"    ? Field::o
                     : name == "l"    ? Field::l
                                      : Field::other;
            place_ = Place::entryValue;
            skipNextValue_ = field_ == Field::other;
            return true;
        }
        return false;
    }
    // Returning false ends the parse without an exception, and the decoder then gives no value.
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

private:
    // Where the next event is expected. The path runs from start to top, then back and forth
    // between top and topValue for each key; the entries array leads to entries, where each object
    // goes through entry and entryValue. An event that does not fit the current place returns
    // false, which stops the parser.
    enum class Place {
        start,
        top,
        topValue,
        entries,
        entry,
        entryValue,
        done
    };
    enum class TopKey {
        catalogBytes,
        count,
        entries,
        other
    };
    enum class Field {
        i,
        m,
        p,
        w,
        o,
        l,
        other
    };
    static constexpr unsigned kI = 1, kM = 2, kO = 4, kL = 8;

    // Stores a number under the key read last and returns to the enclosing object. Repeated keys
    // overwrite, and a number for a text key or for "entries" is refused.
    bool integer(std::int64_t value) {
        if (place_ == Place::topValue) {
            if (topKey_ == TopKey::catalogBytes) {
                file_.catalogBytes = value;
                hasCatalogBytes_ = true;
            } else if (topKey_ == TopKey::count) {
                file_.count = value;
                hasCount_ = true;
            } else
                return false;
            place_ = Place::top;
            return true;
        }
        if (place_ != Place::entryValue) return false;
        if (field_ == Field::o) {
            entry_.o = value;
            seen_ |= kO;
        } else if (field_ == Field::l) {
            entry_.l = value;
            seen_ |= kL;
        } else
            return false;
        place_ = Place::entry;
        return true;
    }

    // Values of unknown keys are skipped whole, nested containers included.
    void endSkippedValue() {
        skipNextValue_ = false;
        place_ = place_ == Place::topValue ? Place::top : Place::entry;
    }
    // True means the value was consumed and the caller must not store it. Inside a skipped
    // container the place stays as it is; it is restored when that container closes.
    bool skipScalar() {
        if (skipDepth_ > 0) return true;
        if (!skipNextValue_) return false;
        endSkippedValue();
        return true;
    }
    // The first container of a skipped value turns the pending flag into a depth of 1, and nested
    // ones add to it. For {"x":{"y":[1]}} the depth goes 1, 2, 1, 0, and at 0 the reader is back
    // at top.
    bool skipOpen() {
        if (skipDepth_ > 0 || skipNextValue_) {
            skipNextValue_ = false;
            ++skipDepth_;
            return true;
        }
        return false;
    }
    bool skipClose() {
        if (skipDepth_ == 0) return false;
        // No event changes the place during a skip, so it still tells whether the unknown key
        // belonged to the top object or to an entry.
        if (--skipDepth_ == 0) place_ = place_ == Place::topValue ? Place::top : Place::entry;
        return true;
    }

    IndexFile file_;
    IndexEntry entry_;
    Place place_ = Place::start;
    TopKey topKey_ = TopKey::other;
    Field field_ = Field::other;
    // Bits of the required keys found so far in the current entry.
    unsigned seen_ = 0;
    int skipDepth_ = 0;
    bool skipNextValue_ = false;
    // These flags record that a key appeared at all, since a zero or an empty array is accepted
    // here and cannot stand for a missing key.
    bool hasCatalogBytes_ = false;
    bool hasCount_ = false;
    bool hasEntries_ = false;
    bool finished_ = false;
};

}  // namespace

// The fast reader goes first; whatever it declines, from reordered keys to escapes or damaged
// text, is read again from the beginning by the general one.
std::optional<IndexFile> IndexFile::decode(std::string_view json) {
    if (std::optional<IndexFile> compact = compact_index_reader::read(json)) return compact;
    return decodeAnyLayout(json);
}

std::optional<IndexFile> IndexFile::decodeAnyLayout(std::string_view json) {
    IndexFileReader reader;
    // The last argument makes the parser refuse text after the closing brace. It also returns
    // false as soon as a handler does, so a wrong type ends the read early.
    const bool parsed =
        nlohmann::json::sax_parse(json.begin(), json.end(), &reader, nlohmann::json::input_format_t::json, true);
    if (!parsed) return std::nullopt;
    return reader.result();
}

}  // namespace sorvane
