// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/profiles/index_file.h"

#include <gtest/gtest.h>

namespace sorvane {
namespace {

// Runs a table of JSON texts through both IndexFile::decode and IndexFile::decodeAnyLayout and
// compares each result with one hand-written expectation. Many of the accepted layouts describe
// this shared entry, so a field that a decoder drops or mixes up shows as an inequality. Texts
// with a wrong type, a missing required key, malformed UTF-8 or trailing text must give an empty
// optional, not a partly filled IndexFile.
const IndexEntry kEntry{"ID-1", "Sennheiser HD 600", "oratory1990", "over-ear", 2, 40};

struct Case {
    const char* name;
    std::string json;
    // Empty when the text must be rejected. A valid file without entries is a different outcome:
    // it yields IndexFile{0, 0, {}}, which is a value.
    std::optional<IndexFile> expected;
};

// decode() takes a fast path for the builder's layout; whatever the layout, it must read exactly what
// the general JSON reader reads.
TEST(IndexFile, ReadsEveryLayoutAsTheGeneralReaderDoes) {
    // The builder-layout case wraps this text in newlines; the truncated and trailing-text cases
    // damage only what follows it.
    const std::string entry = R"({"i":"ID-1","m":"Sennheiser HD 600","p":"oratory1990","w":"over-ear","o":2,"l":40})";
    const IndexFile one{100, 1, {kEntry}};
    // An absent p or w and an explicit null must both read as nullopt, so two cases share this
    // value.
    IndexFile bare = one;
    bare.entries[0].p.reset();
    bare.entries[0].w.reset();
    IndexFile escaped = one;
    // Here the compiler turns the escapes into real characters, while the raw string literal in
    // the matching case keeps the backslashes for the decoder to resolve.
    escaped.entries[0].m = "A \"B\" \u00e9";
    // Integers are read strictly: 4e1 equals 40 yet is refused, as are 40.5 and 02, and
    // 9223372036854775808 is one more than a signed 64-bit integer holds. A negative o such as -2
    // is still accepted.
    const Case cases[] = {
        {"builder layout", "{\"catalogBytes\":100,\"count\":1,\"entries\":[\n" + entry + "\n]}\n", one},
        {"spaced out", "{ \"catalogBytes\" : 100 ,\r\n\t\"count\": 1, \"entries\": [ " + entry + " ] } ", one},
        {"keys in another order",
         R"({"entries":[{"l":40,"o":2,"w":"over-ear","p":"oratory1990","m":"Sennheiser HD 600","i":"ID-1"}],"count":1,"catalogBytes":100})",
         one},
        {"unknown keys",
         R"({"catalogBytes":100,"v":{"a":[1,{"b":null}]},"count":1,"entries":[{"i":"ID-1","x":[[]],"m":"Sennheiser HD 600","p":"oratory1990","w":"over-ear","o":2,"l":40}]})",
         one},
        {"optional keys absent",
         R"({"catalogBytes":100,"count":1,"entries":[{"i":"ID-1","m":"Sennheiser HD 600","o":2,"l":40}]})", bare},
        {"optional keys null",
         R"({"catalogBytes":100,"count":1,"entries":[{"i":"ID-1","m":"Sennheiser HD 600","p":null,"w":null,"o":2,"l":40}]})",
         bare},
        {"escaped text",
         R"({"catalogBytes":100,"count":1,"entries":[{"i":"ID-1","m":"A \"B\" \u00e9","p":"oratory1990","w":"over-ear","o":2,"l":40}]})",
         escaped},
        {"negative offset", R"({"catalogBytes":100,"count":1,"entries":[{"i":"ID-1","m":"x","o":-2,"l":40}]})",
         IndexFile{100, 1, {{"ID-1", "x", std::nullopt, std::nullopt, -2, 40}}}},
        {"no entries", R"({"catalogBytes":0,"count":0,"entries":[]})", IndexFile{0, 0, {}}},
        {"fractional length", R"({"catalogBytes":100,"count":1,"entries":[{"i":"ID-1","m":"x","o":2,"l":40.5}]})", {}},
        {"integral float", R"({"catalogBytes":100,"count":1,"entries":[{"i":"ID-1","m":"x","o":2,"l":4e1}]})", {}},
        {"leading zero", R"({"catalogBytes":100,"count":1,"entries":[{"i":"ID-1","m":"x","o":02,"l":40}]})", {}},
        {"beyond 64 bits",
         R"({"catalogBytes":100,"count":1,"entries":[{"i":"ID-1","m":"x","o":9223372036854775808,"l":40}]})",
         {}},
        {"missing length", R"({"catalogBytes":100,"count":1,"entries":[{"i":"ID-1","m":"x","o":2}]})", {}},
        {"null model", R"({"catalogBytes":100,"count":1,"entries":[{"i":"ID-1","m":null,"o":2,"l":40}]})", {}},
        {"number as identifier", R"({"catalogBytes":100,"count":1,"entries":[{"i":1,"m":"x","o":2,"l":40}]})", {}},
        {"missing count", R"({"catalogBytes":100,"entries":[]})", {}},
        {"entries not an array", R"({"catalogBytes":100,"count":0,"entries":{}})", {}},
        {"invalid UTF-8",
         "{\"catalogBytes\":100,\"count\":1,\"entries\":[{\"i\":\"\xC3\x28\",\"m\":\"x\",\"o\":2,\"l\":40}]}",
         {}},
        {"control character",
         "{\"catalogBytes\":100,\"count\":1,\"entries\":[{\"i\":\"a\tb\",\"m\":\"x\",\"o\":2,\"l\":40}]}",
         {}},
        {"trailing text", "{\"catalogBytes\":100,\"count\":1,\"entries\":[\n" + entry + "\n]}\n,", {}},
        {"truncated", "{\"catalogBytes\":100,\"count\":1,\"entries\":[\n" + entry, {}},
        {"not an object", "[]", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both decoders are held to the written expectation and not just to each other, so an
        // error they share would still fail.
        EXPECT_EQ(IndexFile::decodeAnyLayout(c.json), c.expected);
        EXPECT_EQ(IndexFile::decode(c.json), c.expected);
    }
}

}  // namespace
}  // namespace sorvane
