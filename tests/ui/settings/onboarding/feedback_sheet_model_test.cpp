// SPDX-License-Identifier: GPL-3.0-or-later
// The feedback mail: its body, the mailto address it is sent through, the copy fallback and the
// category reports.
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QUrlQuery>

#include "support/table_translator.h"
#include "ui/settings/feedback_sheet_model.h"

namespace sorvane::testing {
namespace {

using Category = RetentionFeedbackCategory;

// Each case fixes the exact line breaks: the tag, a blank line, the message, a blank line, then
// the version line. Only the outer whitespace of the message goes, so the gap inside "a\n\nb"
// survives. A reply of " \n " counts as none and adds no line, while a padded one is trimmed and
// sits directly above the version.
TEST(FeedbackSheetModelTest, TheBodyCarriesTheTagMessageReplyVersionAndDiagnostics) {
    struct Case {
        const char* name;
        FeedbackSheetModel::Composition composition;
        QString body;
    };
    const QString version = QStringLiteral("Zephra 2.9.3 · Linux 6.1 (Debian)");
    // Presence decides about diagnostics, not content: nullopt adds nothing, but a QString()
    // inside the optional still adds the two separating line breaks.
    const std::vector<Case> cases = {
        {"plain",
         {Category::grievance, "  It crackles.\n", "", "2.9.3", "6.1 (Debian)", std::nullopt},
         "[Grievance]\n\nIt crackles.\n\n" + version},
        {"blank reply",
         {Category::bug, "a\n\nb", " \n ", "2.9.3", "6.1 (Debian)", std::nullopt},
         "[Bug]\n\na\n\nb\n\n" + version},
        {"padded reply",
         {Category::idea, "x", "  me@example.org ", "2.9.3", "6.1 (Debian)", std::nullopt},
         "[Idea]\n\nx\n\nReply-to: me@example.org\n" + version},
        {"diagnostics",
         {Category::praise, "x", "", "2.9.3", "6.1 (Debian)", QString("Coarse diagnostics: 2")},
         "[Praise]\n\nx\n\n" + version + "\n\nCoarse diagnostics: 2"},
        {"empty diagnostics",
         {Category::praise, "x", "", "2.9.3", "6.1 (Debian)", QString()},
         "[Praise]\n\nx\n\n" + version + "\n\n"},
        {"no version",
         {Category::bug, "x", "", "dev", "6.1 (Debian)", std::nullopt},
         "[Bug]\n\nx\n\nZephra dev · Linux 6.1 (Debian)"},
    };
    for (const Case& c : cases) EXPECT_EQ(FeedbackSheetModel::composedBody(c.composition), c.body) << c.name;
}

TEST(FeedbackSheetModelTest, TheVersionLineNamesABuildWithoutAVersionDev) {
    // A default BundleInfo has an empty short version. The word returned for it is what the "no
    // version" row above passes on, giving "Zephra dev" in the mail.
    EXPECT_EQ(FeedbackSheetModel::applicationShortVersion(BundleInfo{}), QStringLiteral("dev"));
    BundleInfo versioned;
    versioned.shortVersion = "2.9.3";
    EXPECT_EQ(FeedbackSheetModel::applicationShortVersion(versioned), QStringLiteral("2.9.3"));
}

TEST(FeedbackSheetModelTest, TheMailLinkEncodesEveryValueSoTheBodyArrivesWhole) {
    // The text is chosen to break a careless link: & would end the body value, # would begin a
    // fragment, % would start an escape, and + can be read as a space.
    const QString body = QStringLiteral("[Bug]\n\nbass & treble + 100% = ?#ünï · ok");
    const QUrl link = FeedbackSheetModel::mailLink("help@zephra.example", Category::bug, body);
    const QByteArray encoded = link.toEncoded();
    EXPECT_TRUE(encoded.startsWith("mailto:help@zephra.example?subject=Zephra%20bug&body="));
    // Spaces must travel as %20 and a real plus as %2B. A bare + would be ambiguous, since form
    // decoding turns it into a space while plain URL decoding keeps it.
    EXPECT_FALSE(encoded.contains('+'));
    EXPECT_FALSE(encoded.contains(' '));
    // Traced from the body: two line feeds give %0A%0A, each space %20, & gives %26, + gives %2B
    // and % gives %25.
    EXPECT_TRUE(encoded.contains("%0A%0Abass%20%26%20treble%20%2B%20100%25"));
    // The middle dot is U+00B7, which UTF-8 writes as the two bytes C2 B7.
    EXPECT_TRUE(encoded.contains("%C2%B7"));

    const QUrlQuery query(link);
    // Two items, subject and body, prove that the & in the text did not open a third one.
    EXPECT_EQ(query.queryItems().size(), 2);
    EXPECT_EQ(query.queryItemValue("subject", QUrl::FullyDecoded), "Zephra bug");
    EXPECT_EQ(query.queryItemValue("body", QUrl::FullyDecoded), body);
    EXPECT_EQ(link.path(), "help@zephra.example");
    // An empty address gives an invalid URL instead of a link without a recipient, so a caller can
    // tell the two apart with isValid().
    EXPECT_FALSE(FeedbackSheetModel::mailLink("", Category::bug, body).isValid());
}

// Plays the desktop behind the model's two callbacks: `opens` is the answer given to a link, and
// the lists keep what was handed over or copied, in order.
struct Desktop {
    bool opens = true;
    QList<QUrl> opened;
    QStringList copied;
};

// The callbacks hold the desktop by reference, so it must outlive the model. Declaring it before
// the model in each test ensures that, as locals are destroyed in reverse order.
std::unique_ptr<FeedbackSheetModel> sheet(Desktop& desktop, const QString& address = "help@zephra.example") {
    return std::make_unique<FeedbackSheetModel>(
        [&desktop](const QUrl& url) {
            // The link is recorded before the answer is given, so a refused one is listed too.
            // `opens` is read at each call, which lets a test flip it between two sends.
            desktop.opened << url;
            return desktop.opens;
        },
        [&desktop](const QString& text) { desktop.copied << text; }, address);
}

TEST(FeedbackSheetModelTest, SendingHandsTheLinkOverOrCopiesWhenNothingTakesIt) {
    Desktop desktop;
    auto model = sheet(desktop);
    model->setMessage("It & crackles");
    model->send();
    ASSERT_EQ(desktop.opened.size(), 1);
    EXPECT_EQ(QUrlQuery(desktop.opened[0]).queryItemValue("body", QUrl::FullyDecoded), model->body());
    EXPECT_TRUE(desktop.copied.isEmpty());
    EXPECT_EQ(model->confirmation(), "Handed to your mail app — send when ready.");
    // Sending keeps the message. The second send below relies on this, as it sets no text of its
    // own.
    EXPECT_EQ(model->message(), "It & crackles");

    desktop.opens = false;
    model->send();
    ASSERT_EQ(desktop.copied.size(), 1);
    // The copy begins with the recipient, because pasted text has no address field that would
    // carry it.
    EXPECT_EQ(desktop.copied[0], "To: help@zephra.example\n" + model->body());
    EXPECT_EQ(model->confirmation(), "Copied — paste it to help@zephra.example from anywhere.");
}

TEST(FeedbackSheetModelTest, WithoutAnAddressTheTextIsCopied) {
    Desktop desktop;
    auto model = sheet(desktop, "");
    model->setMessage("x");
    model->send();
    // The desktop would have accepted a link here, so the empty list shows that the opener was not
    // even asked.
    EXPECT_TRUE(desktop.opened.isEmpty());
    EXPECT_EQ(desktop.copied.size(), 1);
}

TEST(FeedbackSheetModelTest, SendingNeedsAMessageAndThePlaceholderOnlyAnEmptyOne) {
    Desktop desktop;
    auto model = sheet(desktop);
    EXPECT_FALSE(model->canSend());
    EXPECT_TRUE(model->showsPlaceholder());
    // Whitespace separates the two rules: it is not enough to send, but the field is no longer
    // empty, so the placeholder must not be drawn over it.
    model->setMessage(" \n\t ");
    EXPECT_FALSE(model->canSend());
    EXPECT_FALSE(model->showsPlaceholder());
    model->setMessage(" x ");
    EXPECT_TRUE(model->canSend());
}

TEST(FeedbackSheetModelTest, TheCategoryIsReportedOnAppearanceAndEveryChipPress) {
    Desktop desktop;
    auto model = sheet(desktop);
    QSignalSpy reported(model.get(), &FeedbackSheetModel::categorySelected);
    model->appear();
    model->chooseCategory("Bug");
    model->chooseCategory("Bug");
    // The raw value is "Bug", so the lowercase form matches no category and reports nothing. The
    // count of three is the appearance plus the two equal presses.
    model->chooseCategory("bug");
    ASSERT_EQ(reported.count(), 3);
    // The signal carries the lowercase name, while categoryRawValue() and the tag in the body keep
    // the capital.
    EXPECT_EQ(reported.at(0).at(0).toString(), "grievance");
    EXPECT_EQ(reported.at(2).at(0).toString(), "bug");
    EXPECT_EQ(model->categoryRawValue(), "Bug");
    EXPECT_TRUE(model->body().startsWith("[Bug]\n"));
}

TEST(FeedbackSheetModelTest, ChipsSpeakTheInterfaceLanguageWhileTheMailKeepsTheRawCategory) {
    const TableTranslator german{{"sorvane::FeedbackSheetModel", "Grievance", QStringLiteral("Beschwerde")},
                                 {"sorvane::FeedbackSheetModel", "Praise", QStringLiteral("Lob")},
                                 {"sorvane::FeedbackSheetModel", "%1 category", QStringLiteral("Kategorie %1")}};
    Desktop desktop;
    auto model = sheet(desktop);
    const QVariantList chips = model->categories();
    ASSERT_EQ(chips.size(), 4);
    const QVariantMap first = chips.front().toMap();
    // The label is translated first and then put in capitals. The accessible name places the
    // translation, still in its normal case, into the translated "%1 category" pattern.
    EXPECT_EQ(first.value("label"), "BESCHWERDE");
    EXPECT_EQ(first.value("accessibleName"), "Kategorie Beschwerde");
    EXPECT_EQ(chips.back().toMap().value("label"), "LOB");

    // The chip hands back its raw value rather than its label. That is why the tag and the subject
    // below stay English under a German interface.
    model->chooseCategory(first.value("rawValue").toString());
    model->setMessage("Too loud");
    EXPECT_TRUE(model->body().startsWith("[Grievance]\n"));
    const QUrl link = FeedbackSheetModel::mailLink("help@zephra.example", model->category(), model->body());
    EXPECT_EQ(QUrlQuery(link).queryItemValue("subject", QUrl::FullyDecoded), "Zephra grievance");
}

}  // namespace
}  // namespace sorvane::testing
