// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/updates/distribution_channel.h"

#include <gtest/gtest.h>

#include "core/updates/app_release_notes.h"

namespace sorvane {
namespace {

// Checks how a distribution channel is read from an optional bundle value and when release
// highlights are returned. The bundle reader is lenient: it ignores case and turns an absent or
// unknown value into direct. The raw value lookup and the highlights lookup match exactly, and a
// miss yields nothing.
TEST(DistributionChannelTest, ReadsTheBundleValueCaseInsensitivelyWithoutTrimming) {
    struct Case {
        std::optional<std::string> value;
        DistributionChannel expected;
    };
    const Case cases[] = {
        {std::nullopt, DistributionChannel::direct}, {"direct", DistributionChannel::direct},
        {"appstore", DistributionChannel::appStore}, {"AppStore", DistributionChannel::appStore},
        {"APPSTORE", DistributionChannel::appStore}, {" appstore", DistributionChannel::direct},
        {"app-store", DistributionChannel::direct},  {"1", DistributionChannel::direct},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(distributionChannelFromBundleValue(c.value), c.expected) << c.value.value_or("(absent)");
    }
}

TEST(DistributionChannelTest, RawValuesMatchExactly) {
    EXPECT_EQ(rawValue(DistributionChannel::appStore), "appstore");
    EXPECT_EQ(support::fromRawValue<DistributionChannel>("appstore"), DistributionChannel::appStore);
    // Unlike the bundle reader, this lookup folds no case.
    EXPECT_FALSE(support::fromRawValue<DistributionChannel>("AppStore"));
}

TEST(AppReleaseNotesTest, HighlightsOnlyForTheExactRunningVersion) {
    ASSERT_EQ(AppReleaseNotes::highlightsForRunningVersion("2.9.3").size(), 5u);
    EXPECT_NE(AppReleaseNotes::highlights()[0].find(" \u2014 "), std::string::npos);
    for (const char* other : {"2.9.4", "2.9.3 ", "", "2.9.3.0"}) {
        EXPECT_TRUE(AppReleaseNotes::highlightsForRunningVersion(other).empty()) << other;
    }
}

}  // namespace
}  // namespace sorvane
