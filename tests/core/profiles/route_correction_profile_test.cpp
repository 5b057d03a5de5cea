// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/profiles/route_correction_profile.h"

#include <gtest/gtest.h>

#include "core/profiles/bundled_profile_catalog.h"
#include "core/profiles/catalog_fixture.h"

namespace sorvane {
namespace {

// Follows one route through the states that decide its correction profile: nothing set, a known
// identifier, an unknown identifier, then a snapshot on top. The route is changed in place, so the
// order of the steps matters: the last check still carries the unknown identifier, which shows
// that the snapshot needs no catalog match.
TEST(RouteCorrectionProfile, PrefersSnapshotThenCatalog) {
    testing::CatalogFixture fixture;
    const HeadphoneProfile inCatalog = testing::catalogProfile("CAT-1", "Sennheiser HD 600", "oratory1990");
    fixture.writeIndex(fixture.writeCatalog({inCatalog}));
    BundledProfileCatalog catalog({fixture.folder()});
    // Never written to the catalog, so a result equal to it can only have come from the route.
    const HeadphoneProfile snapshot = testing::catalogProfile("OWN-1", "Imported");

    AppRoute route(support::Uuid::random(), "org.videolan.VLC", "VLC", std::nullopt, std::nullopt);
    EXPECT_EQ(correctionProfile(route, catalog), std::nullopt);
    route.correctionProfileID = "CAT-1";
    EXPECT_EQ(correctionProfile(route, catalog), inCatalog);
    // An identifier the catalog does not hold gives nullopt, just as having no identifier does.
    route.correctionProfileID = "GONE";
    EXPECT_EQ(correctionProfile(route, catalog), std::nullopt);
    route.correctionProfileSnapshot = snapshot;  // the snapshot wins whatever the identifier says
    EXPECT_EQ(correctionProfile(route, catalog), snapshot);
}

}  // namespace
}  // namespace sorvane
