// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/layouts/vcard_postal_addresses.h"

#include <gtest/gtest.h>

namespace sorvane {
namespace {

using Label = PostalAddress::Label;

// Parses one card whose lines each try a different rule, then checks the addresses by position,
// since they come back in card order. The second test passes fragments that lack the frame of a
// card.
TEST(VcardPostalAddresses, ReadsLabelsAndComponentsInCardOrder) {
    const char* card = "BEGIN:VCARD\r\n"
                       "VERSION:3.0\r\n"
                       "FN:Me\r\n"
                       "ADR;TYPE=WORK,pref:;;2 Mill Rd;Shelbyville;;;US\r\n"
                       "item1.ADR;type=home:;;1 Main St\\, Apt 4\\;B;Spring\r\n"
                       " field;IL;12345;USA\r\n"
                       "ADR;HOME;WORK:;;Both;;;;\r\n"
                       "ADR;TYPE=\"homeoffice\":;;Other;;;;\r\n"
                       "ADR:;;Unlabelled\r\n"
                       "X-ADR;TYPE=HOME:;;Not an address\r\n"
                       "END:VCARD\r\n";
    const std::vector<PostalAddress> addresses = vcardPostalAddresses(card);
    // X-ADR is a different property and yields no address.
    ASSERT_EQ(addresses.size(), 5u);
    EXPECT_EQ(addresses[0].label, Label::work);
    EXPECT_EQ(addresses[0].street, "2 Mill Rd");
    EXPECT_EQ(addresses[0].country, "US");
    EXPECT_EQ(addresses[1].label, Label::home);
    // The escaped comma and semicolon belong to the street and don't end it.
    EXPECT_EQ(addresses[1].street, "1 Main St, Apt 4;B");
    // A line break followed by one space is a fold; both vanish, joining "Spring" and "field".
    EXPECT_EQ(addresses[1].city, "Springfield");
    EXPECT_EQ(addresses[1].region, "IL");
    EXPECT_EQ(addresses[1].postalCode, "12345");
    EXPECT_EQ(addresses[1].country, "USA");
    // Home wins when both types are given.
    EXPECT_EQ(addresses[2].label, Label::home);
    // "homeoffice" merely starts with "home".
    EXPECT_EQ(addresses[3].label, Label::other);
    EXPECT_EQ(addresses[4].label, Label::other);
    EXPECT_EQ(addresses[4].city, "");
}

TEST(VcardPostalAddresses, ToleratesTextThatIsNoCard) {
    EXPECT_TRUE(vcardPostalAddresses("").empty());
    EXPECT_TRUE(vcardPostalAddresses("ADR").empty());
    // An empty value still counts once there is a colon.
    EXPECT_EQ(vcardPostalAddresses("ADR;TYPE=HOME:").size(), 1u);
}

}  // namespace
}  // namespace sorvane
