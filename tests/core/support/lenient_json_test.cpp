// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/support/lenient_json.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace sorvane::support {
namespace {

// Each member's key (or "?" when unreadable) and its value as the strict parser dumps it (or "!"
// when the strict parser refuses it on its own).
std::vector<std::string> described(const LenientJson::Parts<LenientJson::Member>& members) {
    std::vector<std::string> result;
    for (const auto& member : members.parts) {
        const auto value = LenientJson::parse(member.text);
        result.push_back(member.key.value_or("?") + "=" + (value ? value->dump() : "!"));
    }
    return result;
}

// Splitting an object and parsing its values are separate steps. The flag wellFormed speaks only
// of the outer structure, so it can be true while a member's own text is refused by the strict
// parser.
TEST(LenientJson, ADamagedValueCostsOnlyItself) {
    struct Case {
        std::string text;
        std::vector<std::string> members;
        bool wellFormed;
    };
    // Members end at a comma or closing bracket outside strings, and either kind of bracket closes
    // a level: [1, 2} is one bad value and b is still found. With the comma missing, everything
    // after the colon, 1 "b": 2, becomes a's unreadable value. A key that is not a string, such as
    // 7, stops the split but keeps the members before it. Text after the object makes it
    // ill-formed, except after a zero byte, hence the explicit length 17.
    const Case cases[] = {
        {R"({"a": 1, "b": [2, {"c": "}"}]})", {"a=1", R"(b=[2,{"c":"}"}])"}, true},
        {"{}", {}, true},
        {"\xEF\xBB\xBF{\"a\": 1}", {"a=1"}, true},
        {std::string("{\"a\": 1}\0trailing", 17), {"a=1"}, true},
        {" { \"a\" : \"x\\\"y,]\" } ", {R"(a="x\"y,]")"}, true},
        {"{\"a\": \"\xFF\", \"b\": 2}", {"a=!", "b=2"}, true},
        {"{\"\xC3(\": 1, \"b\": 2}", {"?=1", "b=2"}, true},
        {R"({"a": 1e400, "b": 2})", {"a=!", "b=2"}, true},
        {R"({"a": [1, 2}, "b": 2})", {"a=!", "b=2"}, true},
        {R"({"a": , "b": 2})", {"a=!", "b=2"}, true},
        {R"({"a": 1, "b": "cut)", {"a=1", "b=!"}, false},
        {R"({"a": 1, "b": [1, 2)", {"a=1", "b=!"}, false},
        {R"({"a": 1, "b")", {"a=1"}, false},
        {R"({"a": 1 "b": 2})", {"a=!"}, true},
        {R"({"a": 1, 7: 2})", {"a=1"}, false},
        {R"({"a": 1} {"b": 2})", {"a=1"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto members = LenientJson::objectMembers(c.text);
        ASSERT_TRUE(members);
        EXPECT_EQ(described(*members), c.members);
        EXPECT_EQ(members->wellFormed, c.wellFormed);
    }
}

TEST(LenientJson, ArrayElementsAreReadOneByOne) {
    const auto elements = LenientJson::arrayElements("[{\"n\": 1}, {\"n\": \"\xFF\"}, {\"n\": 1e999}, [], \"]\", 3]");
    ASSERT_TRUE(elements);
    EXPECT_TRUE(elements->wellFormed);
    std::vector<bool> readable;
    for (std::string_view element : elements->parts) readable.push_back(LenientJson::parse(element).has_value());
    // The bad byte and the overflowing 1e999 each spoil one element, and the quoted bracket does
    // not end the array.
    EXPECT_EQ(readable, (std::vector<bool>{true, false, false, true, true, true}));

    const auto cut = LenientJson::arrayElements(R"([1, 2, {"n": )");
    ASSERT_TRUE(cut);
    EXPECT_FALSE(cut->wellFormed);
    // The unfinished last element is still returned, without its trailing space.
    EXPECT_EQ(cut->parts, (std::vector<std::string_view>{"1", "2", R"({"n":)"}));
    EXPECT_EQ(LenientJson::arrayElements("[]")->parts.size(), 0u);
}

TEST(LenientJson, ALeadingContainerEndsAtItsMatchingBracket) {
    // Leading whitespace is skipped, brackets inside strings do not count, and text after the
    // match is ignored. A container that never closes, or text that starts with anything else,
    // gives nothing.
    const std::pair<const char*, std::optional<std::string_view>> cases[] = {
        {R"(  {"a": [1, {"b": "}]"}]}, {"c": 2})", R"({"a": [1, {"b": "}]"}]})"},
        {R"([[], "\"]"] tail)", R"([[], "\"]"])"},
        {"{\"a\": \"\xFF\"} {", "{\"a\": \"\xFF\"}"},
        {R"({"a": [1, 2)", std::nullopt},
        {R"({"a": "})", std::nullopt},
        {R"("{}")", std::nullopt},
        {"x{}", std::nullopt},
    };
    for (const auto& [text, container] : cases) EXPECT_EQ(LenientJson::leadingContainer(text), container) << text;
}

TEST(LenientJson, OtherDocumentsAreNotSplit) {
    // The fourth text is a string holding a brace, which must not pass for an object.
    for (const char* text : {"", "   ", "1", "\"{\"", "[1]", "null"}) {
        EXPECT_FALSE(LenientJson::objectMembers(text)) << text;
    }
    EXPECT_FALSE(LenientJson::arrayElements("{}"));
}

}  // namespace
}  // namespace sorvane::support
