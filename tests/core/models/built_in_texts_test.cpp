#include <gtest/gtest.h>

#include <set>

#include "core/models/about_app_content.h"
#include "core/models/community_content.h"
#include "core/models/main_view_mode.h"

namespace sorvane {
namespace {

TEST(MainViewMode, RawValuesLabelsAndOther) {
    EXPECT_EQ(support::fromRawValue<MainViewMode>("eq"), MainViewMode::eq);
    EXPECT_FALSE(support::fromRawValue<MainViewMode>("EQ"));
    EXPECT_FALSE(support::fromRawValue<MainViewMode>("COMMUNITY"));
    for (MainViewMode mode : allMainViewModes) {
        EXPECT_EQ(other(other(mode)), mode);
        EXPECT_NE(other(mode), mode);
    }
    EXPECT_EQ(displayLabel(MainViewMode::community), "COMMUNITY");
}

TEST(BuiltInTexts, ArticlesAndNotices) {
    const auto& articles = CommunityContent::articles();
    ASSERT_EQ(articles.size(), 4u);
    std::set<std::string> ids;
    for (const auto& article : articles) {
        ids.insert(article.id);
        EXPECT_FALSE(article.author);
        EXPECT_NE(article.body.find("\n\n"), std::string::npos) << article.id;
    }
    EXPECT_EQ(ids.size(), 4u);
    EXPECT_EQ(articles[0].id, "intro.import-format");
    EXPECT_NE(articles[0].summary.find("AutoEq and EqualizerAPO \xE2\x80\x94 line-by-line"), std::string::npos);
    EXPECT_EQ(articles[2].title, "Why the default Q is \xE2\x88\x9A"
                                 "2 (~1.414), not 1.0");
    EXPECT_EQ(articles[3].id, "rec.browser-eq-honestly");

    const auto& notices = AboutAppContent::thirdPartyNotices();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].id(), "AutoEq");
    EXPECT_EQ(notices[0].licenseText.rfind("MIT License\n\n", 0), 0u);
    EXPECT_EQ(AboutAppContent::privacyAndSecurityHighlights().size(), 4u);
}

}  // namespace
}  // namespace sorvane
