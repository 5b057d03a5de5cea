// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/settings/about_view_model.h"

#include <gmock/gmock.h>

#include <QVariantMap>

#include "core/models/about_app_content.h"

namespace sorvane {
namespace {

// Compares the lists the about view hands to QML with the content they are built from. Each model
// list must have the same length and order as its AboutAppContent source, since entries are
// matched by index. Privacy cards also get an icon chosen by position, with a default for
// positions past the icon list.
TEST(AboutViewModel, EveryStatementHasItsIconAndThoseBeyondTheListGetTheCheckedShield) {
    AboutViewModel model;
    const QVariantList cards = model.privacyCards();
    const auto& highlights = AboutAppContent::privacyAndSecurityHighlights();
    // Fatal on purpose of the loop below, which uses the card index to read highlights and would
    // run past its end if the sizes differed.
    ASSERT_EQ(cards.size(), static_cast<qsizetype>(highlights.size()));
    const QStringList expectedIcons{"lock.shield", "internaldrive", "waveform.badge.magnifyingglass",
                                    "folder.badge.gearshape", "checkmark.shield"};
    for (qsizetype index = 0; index < cards.size(); ++index) {
        SCOPED_TRACE(index);
        const QVariantMap card = cards[index].toMap();
        EXPECT_EQ(card.value("text").toString().toStdString(), highlights[static_cast<std::size_t>(index)]);
        // value() returns its second argument when the index is past the five icons, so a sixth
        // statement would be expected to show "checkmark.shield" as well.
        EXPECT_EQ(card.value("icon").toString(), expectedIcons.value(index, QStringLiteral("checkmark.shield")));
    }
    EXPECT_EQ(AboutViewModel::privacyIconAt(40), QStringLiteral("checkmark.shield"));
}

TEST(AboutViewModel, NoticesCarryEveryFieldTheCardsShow) {
    AboutViewModel model;
    const QVariantList notices = model.notices();
    const auto& expected = AboutAppContent::thirdPartyNotices();
    // A different size must stop the test here, as the loop indexes the expected notices by the
    // model's count.
    ASSERT_EQ(notices.size(), static_cast<qsizetype>(expected.size()));
    for (qsizetype index = 0; index < notices.size(); ++index) {
        const QVariantMap notice = notices[index].toMap();
        const ThirdPartyNotice& source = expected[static_cast<std::size_t>(index)];
        // The ID comes from a method of the notice, whereas the other values are plain fields; the
        // map keys must match these names exactly for QML to find them.
        EXPECT_EQ(notice.value("id").toString().toStdString(), source.id());
        EXPECT_EQ(notice.value("author").toString().toStdString(), source.author);
        EXPECT_EQ(notice.value("licenseName").toString().toStdString(), source.licenseName);
        EXPECT_EQ(notice.value("summary").toString().toStdString(), source.summary);
        EXPECT_EQ(notice.value("licenseText").toString().toStdString(), source.licenseText);
    }
}

}  // namespace
}  // namespace sorvane
