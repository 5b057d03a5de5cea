// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Finds the records of a stored document whose structure is damaged (a bad byte on a quote or a
// bracket, text added or taken out) by where records start, so the records after the damage are still
// read. Every object is parsed strictly on its own, so what is found is exactly what was written.
#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/support/user_defaults.h"

namespace sorvane::support {

class RecordSalvage {
public:
    struct Found {
        std::size_t start;               // where the object (for a member: its key) starts
        std::size_t end;                 // just after the object's closing bracket
        std::optional<std::string> key;  // a member's key
        nlohmann::json json;
    };

    // One decoding of a stored bytes value: the bytes as read, or one alignment of its damaged base64
    // text; `firstLetter` places its bytes in the stored text, so records found in different decodings
    // can be put back in stored order.
    struct Decoding {
        double firstLetter;
        std::string text;
        double positionOf(std::size_t byte) const { return firstLetter + static_cast<double>(byte) * 4.0 / 3.0; }
    };
    // A record kept, as its parsed object and where it was stored.
    struct Kept {
        double position;
        nlohmann::json json;
    };

    // The decodings of the settings entry `key`: its bytes and, when its text in the settings file was
    // damaged, each alignment of that text (see Base64::alignedReadings).
    static std::vector<Decoding> decodingsOf(const UserDefaults& defaults, std::string_view key);

    // Every record of the list in any of `decodings`: each object that `decode` accepts (it throws
    // otherwise) and that is one of the list's own level (atOwnLevel), once each (by its content, and
    // counting those already in `kept`), in stored order. Each is also added to `kept`.
    template <class Record, class Decode>
    static std::vector<Record> salvage(const std::vector<Decoding>& decodings, Decode decode, std::vector<Kept>& kept);

    // The `nameKey` names found in `decodings` that none of `kept` carries, once each.
    static std::vector<std::string> namesLeftOut(const std::vector<Decoding>& decodings, const std::vector<Kept>& kept,
                                                 std::string_view nameKey);

    // Calls `take` with each object that can be an element of a list (any '{' that is not a member's
    // value) and parses whole, in order; `take` answers whether it kept the object, and objects inside
    // a kept one are then skipped.
    template <class Take>
    static void scanElements(std::string_view text, Take take);
    // The same for members whose value is an object ("key": {...}).
    template <class Take>
    static void scanMembers(std::string_view text, Take take);

    // Whether `json` is a record at its own list's level: it holds the first key of `encoded` (the
    // record written again) and no key that `encoded` lacks. An object nested inside a record holds
    // other keys, so it is never taken for a record of the list.
    static bool atOwnLevel(const nlohmann::json& json, const nlohmann::ordered_json& encoded);

    // The string value of every `"<key>":` member in `text` that reads as a string, in order.
    static std::vector<std::string> stringsAfter(std::string_view text, std::string_view key);

private:
    static std::optional<Found> elementAt(std::string_view text, std::size_t at);
    static std::optional<Found> memberAt(std::string_view text, std::size_t at);
};

template <class Take>
void RecordSalvage::scanElements(std::string_view text, Take take) {
    for (std::size_t at = text.find('{'); at != std::string_view::npos; at = text.find('{', at + 1)) {
        const std::optional<Found> found = elementAt(text, at);
        if (found && take(*found)) at = found->end - 1;
    }
}

template <class Take>
void RecordSalvage::scanMembers(std::string_view text, Take take) {
    for (std::size_t at = text.find('"'); at != std::string_view::npos; at = text.find('"', at + 1)) {
        const std::optional<Found> found = memberAt(text, at);
        if (found && take(*found)) at = found->end - 1;
    }
}

template <class Record, class Decode>
std::vector<Record> RecordSalvage::salvage(const std::vector<Decoding>& decodings, Decode decode,
                                           std::vector<Kept>& kept) {
    std::vector<std::pair<double, Record>> found;
    for (const Decoding& decoding : decodings) {
        scanElements(decoding.text, [&](const Found& candidate) {
            try {
                Record record = decode(candidate.json);
                if (!atOwnLevel(candidate.json, record.toJson())) return false;
                const bool known = std::any_of(kept.begin(), kept.end(),
                                               [&](const Kept& other) { return other.json == candidate.json; });
                if (known) return true;
                const double position = decoding.positionOf(candidate.start);
                kept.push_back({position, candidate.json});
                found.emplace_back(position, std::move(record));
                return true;
            } catch (const std::exception&) {
                return false;
            }
        });
    }
    std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<Record> records;
    for (auto& [position, record] : found) records.push_back(std::move(record));
    return records;
}

}  // namespace sorvane::support
