// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reads the members of a JSON object or the elements of a JSON array one by one, so that a value the
// strict parser refuses (an invalid UTF-8 byte, a number out of range, a cut-off record) costs only that
// value and not the whole document.
//
// How: a small scanner finds where each top-level member starts and ends without judging its content
// (it follows strings and bracket nesting byte by byte, so it needs nothing but the structural
// characters to be where they belong); each member is then parsed strictly on its own. The scanner
// never repairs text, so every value that is kept is exactly the value the strict parser would give.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace sorvane::support {

class LenientJson {
public:
    // One member of an object: its key and its value's text. `key` is none when the key itself could
    // not be read.
    struct Member {
        std::optional<std::string> key;
        std::string_view text;
    };

    template <class Part>
    struct Parts {
        std::vector<Part> parts;
        // False when the document's structure was damaged (a missing separator or closing bracket,
        // bytes after the end): the parts found before the damage are still given, the last one cut
        // off where the text ends.
        bool wellFormed = true;
    };

    // The members of the object `text` holds, in document order; none when `text` is not an object.
    static std::optional<Parts<Member>> objectMembers(std::string_view text);
    // The elements of the array `text` holds, each as its text; none when `text` is not an array.
    static std::optional<Parts<std::string_view>> arrayElements(std::string_view text);
    // The object or array that `text` starts with (after white space), up to its matching closing
    // bracket; none when `text` starts with anything else or ends first.
    static std::optional<std::string_view> leadingContainer(std::string_view text);
    // `text` parsed strictly as one JSON value; none when the strict parser refuses it.
    static std::optional<nlohmann::json> parse(std::string_view text);
};

}  // namespace sorvane::support
