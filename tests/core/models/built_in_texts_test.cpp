// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/models/about_app_content.h"
#include "core/models/community_content.h"
#include "core/models/main_view_mode.h"

namespace sorvane {
namespace {

// Checks the names and texts that are built into the program: view modes, community articles and
// the notices for third-party work. The articles and notices are fixed lists, and several
// expectations address them by position, so adding or moving an entry means changing the test with
// it. Most checks need nothing but the compiled data. The last test also looks into the source
// tree on disk, which it finds through ZEPHRA_SOURCE_DIR, a path set when building.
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
    // Has to stop the test on a mismatch, because fixed positions up to 3 are read below.
    ASSERT_EQ(articles.size(), 4u);
    // A set drops duplicates, so a size of four at the end proves that the ids are unique.
    std::set<std::string> ids;
    for (const auto& article : articles) {
        ids.insert(article.id);
        EXPECT_FALSE(article.author);
        // A blank line must occur, which means that a body has more than one paragraph.
        EXPECT_NE(article.body.find("\n\n"), std::string::npos) << article.id;
    }
    EXPECT_EQ(ids.size(), 4u);
    EXPECT_EQ(articles[0].id, "intro.import-format");
    EXPECT_NE(articles[0].summary.find("AutoEq and EqualizerAPO \xE2\x80\x94 line-by-line"), std::string::npos);
    // The literal is split because a hex escape takes in every hex digit that follows; unsplit,
    // the 2 would become part of \x9A.
    EXPECT_EQ(articles[2].title, "Why the default Q is \xE2\x88\x9A"
                                 "2 (~1.414), not 1.0");
    EXPECT_EQ(articles[3].id, "rec.browser-eq-honestly");

    const auto& notices = AboutAppContent::thirdPartyNotices();
    ASSERT_FALSE(notices.empty());
    EXPECT_EQ(notices[0].id(), "AutoEq");
    // rfind with position 0 can match only at the very start, so this asks whether the text begins
    // with the licence heading.
    EXPECT_EQ(notices[0].licenseText.rfind("MIT License\n\n", 0), 0u);
    EXPECT_EQ(AboutAppContent::privacyAndSecurityHighlights().size(), 4u);
}

// The data and every library Zephra ships with are credited, each under its own licence, and a
// notice that points at an installed licence text names a file the installation carries.
TEST(BuiltInTextsTest, EveryShippedWorkHasANoticeAndEveryNamedLicenceFileShips) {
    // Both lists are walked by the same index, so the order here has to be the order of the
    // notices.
    const std::vector<std::pair<std::string, std::string>> expected{
        {"AutoEq", "MIT License"},     {"OPRA", "CC BY-SA 4.0"},  {"Qt", "LGPL-3.0"},
        {"FFmpeg", "LGPL-2.1+"},       {"FFTW", "GPL-2.0+"},      {"JSON for Modern C++", "MIT License"},
        {"ICU", "ICU License"},        {"OpenSSL", "Apache-2.0"}, {"PipeWire", "MIT License"},
        {"QtKeychain", "BSD-2-Clause"}};
    const auto& notices = AboutAppContent::thirdPartyNotices();
    ASSERT_EQ(notices.size(), expected.size());
    const std::filesystem::path licences = std::filesystem::path(ZEPHRA_SOURCE_DIR) / "resources" / "licences";
    const std::string marker = "installed with Zephra as licences/";
    for (std::size_t index = 0; index < notices.size(); ++index) {
        const ThirdPartyNotice& notice = notices[index];
        EXPECT_EQ(notice.id(), expected[index].first);
        EXPECT_EQ(notice.licenseName, expected[index].second) << notice.id();
        EXPECT_FALSE(notice.summary.empty()) << notice.id();
        const auto at = notice.licenseText.find(marker);
        if (at == std::string::npos) {
            EXPECT_NE(notice.licenseText.find("Copyright"), std::string::npos) << notice.id();
            continue;
        }
        // The file name runs from the marker to the next space. If none follows, find gives npos
        // and substr takes the rest of the text. Punctuation directly behind the name would be
        // read as part of it, and the file would not be found.
        const auto start = at + marker.size();
        const std::string file = notice.licenseText.substr(start, notice.licenseText.find(' ', start) - start);
        EXPECT_TRUE(std::filesystem::is_regular_file(licences / file)) << notice.id() << ": " << file;
    }
}

}  // namespace
}  // namespace sorvane
