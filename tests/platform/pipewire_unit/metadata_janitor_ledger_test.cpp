// SPDX-License-Identifier: GPL-3.0-or-later
// The metadata janitor's records: values pass whole whatever bytes they hold, records survive any
// split into pieces, and a damaged record costs only itself.
#include "platform/pipewire/janitor/metadata_janitor_ledger.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace sorvane {
namespace {

using Entries = std::map<std::uint32_t, std::string>;

// The literal's bytes with its inner NULs, without the terminating one.
template <std::size_t N>
std::string bytes(const char (&literal)[N]) {
    return std::string(literal, N - 1);
}

TEST(MetadataJanitorLedgerTest, ValuesWithBlanksGlobsAndLineBreaksPassWhole) {
    const std::string values[] = {
        "com.sorvane.tap.plain",           "Tap with spaces",   "tap.*", "a\nforget 7\nset 9 x",
        "$(touch /tmp/x) `id` ; rm -rf *", "'quoted' \"twice\""};
    std::string stream;
    Entries expected;
    std::uint32_t node = 40;
    for (const std::string& value : values) {
        stream += MetadataJanitorLedger::setRecord(node, value);
        expected[node++] = value;
    }
    // Byte by byte: a record may reach the janitor in any number of reads.
    MetadataJanitorLedger ledger;
    for (char byte : stream) ledger.feed(&byte, 1);
    EXPECT_EQ(ledger.entries(), expected);
}

TEST(MetadataJanitorLedgerTest, ForgetDropsAndSetReplacesOnlyItsOwnNode) {
    MetadataJanitorLedger ledger;
    const std::string stream = MetadataJanitorLedger::setRecord(7, "tap.a") +
                               MetadataJanitorLedger::setRecord(8, "tap.b") +
                               MetadataJanitorLedger::setRecord(7, "tap.c") + MetadataJanitorLedger::forgetRecord(8) +
                               MetadataJanitorLedger::forgetRecord(99);
    ledger.feed(stream.data(), stream.size());
    EXPECT_EQ(ledger.entries(), (Entries{{7, "tap.c"}}));
}

// A tap and a moved stream may share nothing but the number space: each record kind keeps to its own.
TEST(MetadataJanitorLedgerTest, TapsAndEntriesAreKeptApart) {
    MetadataJanitorLedger ledger;
    const std::string stream =
        MetadataJanitorLedger::setRecord(7, "tap.a") + MetadataJanitorLedger::tapRecord(7, "com.sorvane.tap.a") +
        MetadataJanitorLedger::tapRecord(9, "com.sorvane.tap.b") + MetadataJanitorLedger::untapRecord(9) +
        MetadataJanitorLedger::tapRecord(10, "com.sorvane.tap.c") + MetadataJanitorLedger::forgetRecord(10) +
        MetadataJanitorLedger::untapRecord(8);
    ledger.feed(stream.data(), stream.size());
    EXPECT_EQ(ledger.entries(), (Entries{{7, "tap.a"}}));
    EXPECT_EQ(ledger.taps(), (Entries{{7, "com.sorvane.tap.a"}, {10, "com.sorvane.tap.c"}}));
}

TEST(MetadataJanitorLedgerTest, DamagedRecordsCostOnlyThemselves) {
    struct Case {
        const char* what;
        std::string damaged;
    };
    const std::string tooLong(MetadataJanitorLedger::kMaxFieldLength + 1, 'x');
    const Case cases[] = {
        {"node not a number", bytes("set\0seven\0tap.x\0")},
        {"node out of range", bytes("set\0004294967296\0tap.x\0")},
        {"node with a sign", bytes("forget\0-1\0")},
        {"tap without a name", bytes("tap\0005\0\0")},
        {"unknown verb", bytes("drop\0")},
        {"empty value", bytes("set\0005\0\0")},
        {"value too long", MetadataJanitorLedger::setRecord(6, tooLong)},
    };
    for (const Case& c : cases) {
        MetadataJanitorLedger ledger;
        const std::string stream = MetadataJanitorLedger::setRecord(1, "tap.before") + c.damaged +
                                   MetadataJanitorLedger::setRecord(2, "tap.after");
        ledger.feed(stream.data(), stream.size());
        EXPECT_EQ(ledger.entries(), (Entries{{1, "tap.before"}, {2, "tap.after"}})) << c.what;
    }
}

}  // namespace
}  // namespace sorvane
