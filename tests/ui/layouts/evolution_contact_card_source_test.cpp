// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/layouts/evolution_contact_card_source.h"

#include <gtest/gtest.h>

#include "support/fake_evolution_address_book.h"
#include "support/private_session_bus.h"

namespace sorvane {
namespace {

// Reads a contact card through EvolutionContactCardSource from a fake address book on a private
// bus, and tests the parsing of printed settings separately. The fixture gives each test its own
// bus, and readCard turns the asynchronous read into a plain call by running the event loop until
// the callback arrives. The fake service must be on the bus before readCard is called, unless its
// absence is what is being tested.
struct EvolutionContactCardSourceTest : ::testing::Test {
    testing::PrivateSessionBus bus;

    // Reads the card with the given self contact identifier; nullopt stands for a failed read.
    std::optional<std::vector<PostalAddress>> readCard(const QString& selfUid) {
        EvolutionContactCardSource source(bus.connect(QStringLiteral("reader")),
                                          [selfUid](std::function<void(QString)> found) { found(selfUid); });
        // A separate flag, because an empty `card` is also a possible answer and could not tell a
        // failed read from one still under way.
        bool answered = false;
        std::optional<std::vector<PostalAddress>> card;
        source.readOwnCardAddresses([&](std::optional<std::vector<PostalAddress>> addresses) {
            answered = true;
            card = std::move(addresses);
        });
        // An EXPECT because ASSERT macros return without a value and cannot be used in a function
        // that returns one.
        EXPECT_TRUE(testing::PrivateSessionBus::processEventsUntil([&] { return answered; }));
        return card;
    }
};

TEST_F(EvolutionContactCardSourceTest, ReadsTheSelfContactOfTheSystemAddressBook) {
    ASSERT_TRUE(bus.isRunning());
    testing::FakeEvolutionAddressBook book(bus.connect(QStringLiteral("service")));
    // The second address leaves its last three fields empty and must still be kept.
    book.vcardsByUid.insert(QStringLiteral("me"), QStringLiteral("BEGIN:VCARD\r\nVERSION:3.0\r\n"
                                                                 "ADR;TYPE=HOME:;;1 Main St;Springfield;;12345;US\r\n"
                                                                 "ADR;TYPE=WORK:;;2 Mill Rd;Shelbyville;;;\r\n"
                                                                 "END:VCARD\r\n"));
    const auto card = readCard(QStringLiteral("me"));
    ASSERT_TRUE(card);
    ASSERT_EQ(card->size(), 2u);
    EXPECT_EQ((*card)[0].label, PostalAddress::Label::home);
    EXPECT_EQ((*card)[0].city, "Springfield");
    EXPECT_EQ((*card)[1].label, PostalAddress::Label::work);
    EXPECT_EQ(book.openedSource, QString::fromLatin1(EvolutionContactCardSource::systemAddressBook));
}

TEST_F(EvolutionContactCardSourceTest, MissingServiceSelfContactOrCardMeansNoAddresses) {
    ASSERT_TRUE(bus.isRunning());
    // Compared with an empty list, not nullopt: a missing service counts as a card without
    // addresses, not as a failed read.
    EXPECT_EQ(readCard(QStringLiteral("me")), std::vector<PostalAddress>{});  // no service on the bus
    testing::FakeEvolutionAddressBook book(bus.connect(QStringLiteral("service")));
    // The service is now running, so these two cover an empty identifier and one that the book
    // does not hold.
    EXPECT_EQ(readCard(QString()), std::vector<PostalAddress>{});
    EXPECT_EQ(readCard(QStringLiteral("nobody")), std::vector<PostalAddress>{});
}

TEST(EvolutionContactCardSource, SettingsStringUnquotesWhatGsettingsPrints) {
    EXPECT_EQ(EvolutionContactCardSource::settingsString(QStringLiteral("'pas-id-1'\n")), QStringLiteral("pas-id-1"));
    EXPECT_EQ(EvolutionContactCardSource::settingsString(QStringLiteral(R"('it\'s')")), QStringLiteral("it's"));
    EXPECT_EQ(EvolutionContactCardSource::settingsString(QStringLiteral("''")), QString());
    // Text without surrounding quotes is not a printed string value and yields an empty result.
    EXPECT_EQ(EvolutionContactCardSource::settingsString(QStringLiteral("No such schema")), QString());
}

}  // namespace
}  // namespace sorvane
