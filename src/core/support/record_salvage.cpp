// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/support/record_salvage.h"

#include "core/support/base64.h"
#include "core/support/lenient_json.h"

namespace sorvane::support {
namespace {

// Recovers records from damaged text by testing single positions instead of relying on the
// structure around them. decodingsOf supplies the texts to search, elementAt and memberAt judge
// one candidate start for the header's scan loops, and atOwnLevel tells a list's records from
// objects nested in them. namesLeftOut then compares the names still readable in the same texts
// with the kept records to tell which were lost.
bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

std::size_t skipSpace(std::string_view text, std::size_t at) {
    while (at < text.size() && isSpace(text[at])) ++at;
    return at;
}

// The end of the string token starting at the '"' at `at` (just after its closing quote); none when
// it is never closed.
std::optional<std::size_t> stringEnd(std::string_view text, std::size_t at) {
    for (std::size_t i = at + 1; i < text.size(); ++i) {
        if (text[i] == '\\') {
            // The escaped character is stepped over, so in "a\"b" the middle quote does not end
            // the token.
            ++i;
        } else if (text[i] == '"') {
            return i + 1;
        }
    }
    return std::nullopt;
}

// `end` is set only on success and counts from the start of the whole `text`, not from `at`, so
// the scan loops can resume from it.
std::optional<nlohmann::json> objectAt(std::string_view text, std::size_t at, std::size_t& end) {
    const std::optional<std::string_view> object = LenientJson::leadingContainer(text.substr(at));
    if (!object) return std::nullopt;
    std::optional<nlohmann::json> json = LenientJson::parse(*object);
    if (!json || !json->is_object()) return std::nullopt;
    end = at + object->size();
    return json;
}

}  // namespace

std::optional<RecordSalvage::Found> RecordSalvage::elementAt(std::string_view text, std::size_t at) {
    std::size_t before = at;
    while (before > 0 && isSpace(text[before - 1])) --before;
    // A colon before the brace, white space aside, makes the object a member's value, not a list
    // element.
    if (before > 0 && text[before - 1] == ':') return std::nullopt;
    std::size_t end = 0;
    std::optional<nlohmann::json> json = objectAt(text, at, end);
    if (!json) return std::nullopt;
    return Found{at, end, std::nullopt, std::move(*json)};
}

std::optional<RecordSalvage::Found> RecordSalvage::memberAt(std::string_view text, std::size_t at) {
    const std::optional<std::size_t> keyEnd = stringEnd(text, at);
    if (!keyEnd) return std::nullopt;
    std::size_t next = skipSpace(text, *keyEnd);
    if (next >= text.size() || text[next] != ':') return std::nullopt;
    next = skipSpace(text, next + 1);
    if (next >= text.size() || text[next] != '{') return std::nullopt;
    // The key is parsed with its quotes, so escapes are decoded and a key the strict parser
    // refuses rejects the member.
    const std::optional<nlohmann::json> key = LenientJson::parse(text.substr(at, *keyEnd - at));
    if (!key || !key->is_string()) return std::nullopt;
    std::size_t end = 0;
    std::optional<nlohmann::json> json = objectAt(text, next, end);
    if (!json) return std::nullopt;
    return Found{at, end, key->get<std::string>(), std::move(*json)};
}

std::vector<RecordSalvage::Decoding> RecordSalvage::decodingsOf(const UserDefaults& defaults, std::string_view key) {
    std::vector<Decoding> result;
    if (const std::optional<UserDefaults::Bytes> bytes = defaults.get<UserDefaults::Bytes>(key)) {
        // Intact bytes start at letter 0; positionOf counts four base64 letters for three bytes,
        // so byte 6 lies at 8.0, on the same scale as the damaged readings below.
        result.push_back({0.0, std::string(bytes->begin(), bytes->end())});
    }
    if (const std::optional<std::string> text = defaults.partlyReadText(key)) {
        for (Base64::Reading& reading : Base64::alignedReadings(*text)) {
            result.push_back(
                {static_cast<double>(reading.firstLetter), std::string(reading.bytes.begin(), reading.bytes.end())});
        }
    }
    return result;
}

std::vector<std::string> RecordSalvage::namesLeftOut(const std::vector<Decoding>& decodings,
                                                     const std::vector<Kept>& kept, std::string_view nameKey) {
    std::vector<std::string> keptNames;
    for (const Kept& record : kept) {
        const auto name = record.json.find(std::string(nameKey));
        if (name != record.json.end() && name->is_string()) keptNames.push_back(name->get<std::string>());
    }
    std::vector<std::string> lost;
    for (const Decoding& decoding : decodings) {
        // Each decoding starts with all kept names again, since the same stored record can show up
        // in several decodings.
        std::vector<std::string> unclaimed = keptNames;
        for (std::string& name : stringsAfter(decoding.text, nameKey)) {
            const auto claimed = std::find(unclaimed.begin(), unclaimed.end(), name);
            if (claimed != unclaimed.end()) {
                // One kept record accounts for one occurrence: with a single kept "A", a second
                // "A" in the same decoding is reported as lost.
                unclaimed.erase(claimed);
            } else if (std::find(lost.begin(), lost.end(), name) == lost.end()) {
                lost.push_back(std::move(name));
            }
        }
    }
    return lost;
}

bool RecordSalvage::atOwnLevel(const nlohmann::json& json, const nlohmann::ordered_json& encoded) {
    if (!json.is_object() || !encoded.is_object() || encoded.empty()) return false;
    // Only the first written key is demanded; other keys may be missing from `json`, but a single
    // key that `encoded` lacks refuses it.
    if (!json.contains(encoded.begin().key())) return false;
    for (const auto& [key, value] : json.items()) {
        if (!encoded.contains(key)) return false;
    }
    return true;
}

std::vector<std::string> RecordSalvage::stringsAfter(std::string_view text, std::string_view key) {
    // The colon must follow the key's closing quote directly; white space is accepted only after
    // the colon.
    const std::string marker = "\"" + std::string(key) + "\":";
    std::vector<std::string> values;
    for (std::size_t at = text.find(marker); at != std::string_view::npos; at = text.find(marker, at + 1)) {
        const std::size_t start = skipSpace(text, at + marker.size());
        if (start >= text.size() || text[start] != '"') continue;
        const std::optional<std::size_t> end = stringEnd(text, start);
        // An unclosed string skips just this occurrence, and the search goes on behind it.
        if (!end) continue;
        const std::optional<nlohmann::json> json = LenientJson::parse(text.substr(start, *end - start));
        if (json && json->is_string()) values.push_back(json->get<std::string>());
    }
    return values;
}

}  // namespace sorvane::support
