// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/profiles/profile_browser.h"

#include "core/profiles/catalog_fixture.h"

#include <gtest/gtest.h>

#include <memory>

namespace sorvane {
namespace {

using testing::catalogProfile;

// Written out of model order on purpose; ids name the models.
const std::vector<HeadphoneProfile> kProfiles = {
    catalogProfile("Z1", "Zeta \u03a9", "Harpo", HeadphoneWearStyle::earbud),
    catalogProfile("S2", "sennheiser HD 650", "crinacle", HeadphoneWearStyle::overEar),
    catalogProfile("V1", "Vision Ears Erlk\u00f6nig", "crinacle", HeadphoneWearStyle::inEar),
    catalogProfile("S1", "Sennheiser HD 600", "oratory1990", HeadphoneWearStyle::overEar),
    catalogProfile("Y1", "Sony WH-1000XM4", "Rtings", HeadphoneWearStyle::overEar),
    catalogProfile("T1", "Tin HiFi T2", "crinacle", HeadphoneWearStyle::inEar),
    catalogProfile("B1", "Beyerdynamic DT 770"),
};

// Selects whether the fixture folder holds an index beside the catalog. Tests loop over both
// values because the browser must answer alike either way, except where a case lists separate
// expectations.
enum class Path {
    index,
    wholeCatalog
};

std::string pathName(Path path) {
    return path == Path::index ? "index path" : "whole-catalog path";
}

// A catalog of kProfiles with or without a usable index, and a loaded browser over it.
struct LoadedBrowser {
    // The files must exist before load() runs, so the catalog is written first. writeCatalog()
    // also returns the entries that writeIndex() needs; the whole-catalog path simply discards
    // them.
    explicit LoadedBrowser(Path path, const std::vector<HeadphoneProfile>& profiles = kProfiles) {
        std::vector<IndexEntry> entries = fixture.writeCatalog(profiles);
        if (path == Path::index) fixture.writeIndex(entries);
        catalog = std::make_unique<BundledProfileCatalog>(std::vector<std::filesystem::path>{fixture.folder()});
        browser = std::make_unique<ProfileBrowser>(*catalog);
        browser->load();
    }
    // Members are destroyed in reverse order, so the browser goes before the catalog it was built
    // from, and the catalog before the fixture that provides its folder.
    testing::CatalogFixture fixture;
    std::unique_ptr<BundledProfileCatalog> catalog;
    std::unique_ptr<ProfileBrowser> browser;
};

// Keeps the order of the input, so comparing the result with a list checks sorting as well as
// membership.
std::vector<std::string> ids(const std::vector<HeadphoneProfile>& profiles) {
    std::vector<std::string> result;
    for (const HeadphoneProfile& profile : profiles) result.push_back(profile.id);
    return result;
}

std::vector<std::string> names(const std::vector<ProfileBrandGroup>& groups) {
    std::vector<std::string> result;
    for (const ProfileBrandGroup& group : groups) result.push_back(group.name);
    return result;
}

TEST(ProfileBrowser, GroupsBrandsPopularByRankOthersAToZ) {
    for (Path path : {Path::index, Path::wholeCatalog}) {
        SCOPED_TRACE(pathName(path));
        LoadedBrowser loaded(path);
        const ProfileBrowser& browser = *loaded.browser;
        // Popular brands follow their rank and not the alphabet, which puts the brand of Y1 (rank
        // 0) ahead of that of S1 and S2 (rank 1).
        EXPECT_EQ(names(browser.popularBrands()), (std::vector<std::string>{"Sony", "Sennheiser", "Beyerdynamic"}));
        EXPECT_EQ(names(browser.otherBrands()), (std::vector<std::string>{"Tin HiFi", "Vision Ears", "Zeta"}));
        // The combined list ignores popularity and sorts all six brands by name.
        EXPECT_EQ(names(browser.brands()),
                  (std::vector<std::string>{"Beyerdynamic", "Sennheiser", "Sony", "Tin HiFi", "Vision Ears", "Zeta"}));
        // The count of 2 shows that S1 and S2 share a group although S2 spells the brand in lower
        // case. The last two fields are the popular flag and the rank.
        EXPECT_EQ(browser.popularBrands()[1], (ProfileBrandGroup{"Sennheiser", "SE", 2, true, 1}));
        EXPECT_EQ(browser.otherBrands()[0],
                  (ProfileBrandGroup{"Tin HiFi", "TH", 1, false, ProfileBrandGroup::notPopularRank}));
    }
}

TEST(ProfileBrowser, GlobalSearchFoldsCaseAndDiacritics) {
    // Each path has its own expected list because the searchable wear text differs between them;
    // for the other queries the two lists are equal.
    struct Case {
        const char* query;
        std::vector<std::string> indexPath;
        std::vector<std::string> wholeCatalogPath;
    };
    const std::vector<std::string> sennheisers = {"S1", "S2"};
    // Spaces and tabs around a query are trimmed, but those inside count: "hd 600 oratory1990"
    // runs across model and source joined by one space, and a second space breaks the match. A
    // query that is blank after trimming finds nothing.
    const Case cases[] = {
        {"sennheiser", sennheisers, sennheisers},
        {"S\u00c9NNHEISER", sennheisers, sennheisers},
        {"  hd 6\t", sennheisers, sennheisers},
        {"erlkonig", {"V1"}, {"V1"}},
        {"ERLKO\u0308NIG", {"V1"}, {"V1"}},  // decomposed diacritic
        {"zeta \u03c9", {"Z1"}, {"Z1"}},
        {"hd 600 oratory1990", {"S1"}, {"S1"}},
        {"hd 600  oratory1990", {}, {}},
        {"crinacle", {"S2", "T1", "V1"}, {"S2", "T1", "V1"}},
        {"in-ear", {"T1", "V1"}, {}},  // the index stores the raw wear text ...
        {"iem", {}, {"T1", "V1"}},     // ... the whole catalog path the display label
        {" \t ", {}, {}},
        {"\n", {}, {}},
    };
    for (Path path : {Path::index, Path::wholeCatalog}) {
        LoadedBrowser loaded(path);
        for (const Case& c : cases) {
            SCOPED_TRACE(pathName(path) + ", query \"" + c.query + "\"");
            const std::vector<std::string>& expected = path == Path::index ? c.indexPath : c.wholeCatalogPath;
            // The limit of 120 is far above the seven profiles, so nothing is cut and totalMatches
            // must equal the number of ids.
            const GlobalSearchResults results = loaded.browser->searchAll(c.query, 120);
            EXPECT_EQ(ids(results.profiles), expected);
            EXPECT_EQ(results.totalMatches, static_cast<std::int64_t>(expected.size()));
        }
    }
}

TEST(ProfileBrowser, SearchLimitCutsProfilesButCountsEveryMatch) {
    for (Path path : {Path::index, Path::wholeCatalog}) {
        SCOPED_TRACE(pathName(path));
        LoadedBrowser loaded(path);
        GlobalSearchResults two = loaded.browser->searchAll("crinacle", 2);
        // Three profiles match; the cut keeps the first two in model order, S2 and T1, and drops
        // V1.
        EXPECT_EQ(ids(two.profiles), (std::vector<std::string>{"S2", "T1"}));
        EXPECT_EQ(two.totalMatches, 3);
        // A limit of 0 still counts: the list is empty while totalMatches stays 3.
        GlobalSearchResults none = loaded.browser->searchAll("crinacle", 0);
        EXPECT_TRUE(none.profiles.empty());
        EXPECT_EQ(none.totalMatches, 3);
    }
}

TEST(ProfileBrowser, BrandProfilesMatchDisplayLabelsOnBothPaths) {
    struct Case {
        const char* brand;
        const char* query;
        std::vector<std::string> expected;
    };
    // Unlike searchAll(), a blank query here lists the whole brand. A newline is not trimmed as
    // blank, so it is searched for and matches nothing. The wear label is "iem" on both paths, so
    // the raw "in-ear" finds nothing even with an index.
    const Case cases[] = {
        {"Sennheiser", "", {"S1", "S2"}},
        {"Sennheiser", " \t", {"S1", "S2"}},
        {"Sennheiser", "over-ear", {"S1", "S2"}},
        {"Sennheiser", "ORATORY", {"S1"}},
        {"Sennheiser", "\n", {}},
        {"Tin HiFi", "iem", {"T1"}},
        {"Tin HiFi", "in-ear", {}},
        {"sony", "", {}},  // group names match exactly
        {"Nobody", "", {}},
    };
    for (Path path : {Path::index, Path::wholeCatalog}) {
        LoadedBrowser loaded(path);
        for (const Case& c : cases) {
            SCOPED_TRACE(pathName(path) + ", " + c.brand + " / \"" + c.query + "\"");
            EXPECT_EQ(ids(loaded.browser->profiles(c.brand, c.query)), c.expected);
        }
    }
}

TEST(ProfileBrowser, ListsModelsAndFindsProfilesByIdentifier) {
    for (Path path : {Path::index, Path::wholeCatalog}) {
        SCOPED_TRACE(pathName(path));
        LoadedBrowser loaded(path);
        // A filter of spaces counts as no filter, so every model is listed.
        const std::vector<ModelListing> all = loaded.browser->allModels("  ");
        // An assertion that ends the test here keeps front() and all[4] from reading past a short
        // list.
        ASSERT_EQ(all.size(), kProfiles.size());
        EXPECT_EQ(all.front(), (ModelListing{"B1", "Beyerdynamic DT 770", std::nullopt, std::nullopt}));
        // In model order the ids run B1, S1, S2, Y1, T1, V1, Z1, which puts T1 at index 4.
        // Listings carry the raw wear text on both paths, not the display label.
        EXPECT_EQ(all[4], (ModelListing{"T1", "Tin HiFi T2", "crinacle", "in-ear"}));
        EXPECT_EQ(loaded.browser->allModels("erlkönig").size(), 1u);
        EXPECT_EQ(loaded.browser->profile("V1"), kProfiles[2]);
        // Identifiers are compared with case, unlike search text.
        EXPECT_EQ(loaded.browser->profile("v1"), std::nullopt);
    }
}

TEST(ProfileBrowser, UndecodableEntryIsCountedButLeftOut) {
    testing::CatalogFixture fixture;
    std::vector<IndexEntry> entries = fixture.writeCatalog(kProfiles);
    // Only the index entry is spoiled; the catalog itself stays intact. The entry's name and brand
    // remain readable, so it can still be matched and counted.
    entries[1].l = 0;  // "sennheiser HD 650"
    fixture.writeIndex(entries);
    BundledProfileCatalog catalog({fixture.folder()});
    ProfileBrowser browser(catalog);
    browser.load();
    // With a limit of 1 the decodable S1 fills the list, while the total of 2 still includes S2.
    // Raising the limit to 5 below shows that S2 is missing because it cannot be decoded, not
    // because of the cut.
    const GlobalSearchResults results = browser.searchAll("sennheiser", 1);
    EXPECT_EQ(results.totalMatches, 2);
    EXPECT_EQ(ids(results.profiles), std::vector<std::string>{"S1"});
    EXPECT_EQ(ids(browser.searchAll("sennheiser", 5).profiles), std::vector<std::string>{"S1"});
    EXPECT_EQ(ids(browser.profiles("Sennheiser", "")), std::vector<std::string>{"S1"});
    // The group count comes out as 2 although profiles() returns only one, so the two numbers may
    // differ for a damaged entry.
    EXPECT_EQ(browser.popularBrands()[1].profileCount, 2);
    EXPECT_EQ(browser.profile("S2"), std::nullopt);
}

TEST(ProfileBrowser, BeforeLoadingEverythingIsEmpty) {
    testing::CatalogFixture fixture;
    // A usable catalog and index are already on disk, so the empty answers below can only come
    // from load() not having run.
    fixture.writeIndex(fixture.writeCatalog(kProfiles));
    BundledProfileCatalog catalog({fixture.folder()});
    ProfileBrowser browser(catalog);
    EXPECT_FALSE(browser.isLoaded());
    EXPECT_TRUE(browser.brands().empty());
    EXPECT_EQ(browser.searchAll("sennheiser", 10).totalMatches, 0);
    EXPECT_TRUE(browser.profiles("Sennheiser", "").empty());
    EXPECT_TRUE(browser.allModels("").empty());
    EXPECT_EQ(browser.profile("S1"), std::nullopt);
    browser.load();
    EXPECT_EQ(ids(browser.profiles("Sennheiser", "")), (std::vector<std::string>{"S1", "S2"}));  // nothing was cached
}

TEST(ProfileBrowser, WithoutResourcesShowsTheSampleAlone) {
    testing::CatalogFixture fixture;  // an empty folder
    BundledProfileCatalog catalog({fixture.folder()});
    ProfileBrowser browser(catalog);
    browser.load();
    // Loading counts as done even when the folder holds nothing; the catalog then supplies its
    // single built-in sample.
    EXPECT_TRUE(browser.isLoaded());
    EXPECT_TRUE(browser.popularBrands().empty());
    // Stops the test before [0] is read from an empty list.
    ASSERT_EQ(browser.otherBrands().size(), 1u);
    EXPECT_EQ(browser.otherBrands()[0].name, "Oriveti");
    EXPECT_EQ(browser.otherBrands()[0].profileCount, 1);
    const GlobalSearchResults results = browser.searchAll("Oriveti OD200", 120);
    EXPECT_EQ(results.totalMatches, 1);
    EXPECT_EQ(results.profiles, std::vector<HeadphoneProfile>{BundledProfileCatalog::orivetiOD200()});
}

}  // namespace
}  // namespace sorvane
