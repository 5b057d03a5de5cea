// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/profiles/bundled_profile_catalog.h"

#include "core/profiles/catalog_fixture.h"
#include "core/support/atomic_file.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <map>
#include <unordered_set>

namespace sorvane {
namespace {

using testing::CatalogFixture;
using testing::catalogProfile;

// Tests finding headphone profiles in a catalog file, either through an index of byte ranges or by
// decoding the whole file. CatalogFixture writes the files into a temporary folder, and a
// BundledProfileCatalog made for that folder reads them. When the index is unusable the lookup has
// to fall back to the whole catalog, and without a usable catalog a built-in sample remains. The
// last tests read the shipped resources instead. These three profiles are shared and constant.
const std::vector<HeadphoneProfile> kProfiles = {
    catalogProfile("A", "Sennheiser HD 600", "oratory1990", HeadphoneWearStyle::overEar),
    catalogProfile("B", "Moondrop Aria", "crinacle", HeadphoneWearStyle::inEar),
    catalogProfile("C", "AKG K371"),
};

TEST(BundledProfileCatalog, IndexPathDecodesOnlyTheIndexedRange) {
    CatalogFixture fixture;
    std::vector<IndexEntry> entries = fixture.writeCatalog(kProfiles);
    entries.pop_back();               // "C" is in the catalog but not in the index
    entries.push_back(entries[0]);    // a second entry for "A" ...
    entries.back().o = entries[1].o;  // ... pointing at "B": the first entry in file order wins
    entries.back().l = entries[1].l;
    // The entry count is three again after one removal and one addition, so it agrees with the
    // written count and the index stays usable.
    fixture.writeIndex(entries);

    BundledProfileCatalog catalog({fixture.folder()});
    ASSERT_TRUE(catalog.loadIndex().has_value());
    EXPECT_EQ(catalog.profile("A"), kProfiles[0]);
    EXPECT_EQ(catalog.profile("B"), kProfiles[1]);
    // A usable index has the last word: the profile is in the catalog file, but the lookup does
    // not go on to search it.
    EXPECT_EQ(catalog.profile("C"), std::nullopt);
    EXPECT_EQ(catalog.profile("a"), std::nullopt);  // identifiers match case-sensitively
}

TEST(BundledProfileCatalog, UnusableIndexFallsBackToTheWholeCatalog) {
    struct Case {
        const char* name;
        std::function<void(CatalogFixture&, const std::vector<IndexEntry>&)> writeIndex;
    };
    // Each case spoils or omits only the index; the catalog beside it stays intact.
    const Case cases[] = {
        {"count one less", [](auto& f, const auto& e) { f.writeIndex(e, std::nullopt, 2); }},
        {"no entries", [](auto& f, const auto&) { f.writeIndex({}); }},
        {"missing index", [](auto&, const auto&) {}},
        {"not JSON", [](auto& f, const auto&) { f.write("BundledProfilesIndex.json", "{\"catalogBytes\":"); }},
        {"fractional offset",
         [](auto& f, const auto&) {
             f.write("BundledProfilesIndex.json",
                     R"({"catalogBytes":1,"count":1,"entries":[{"i":"A","m":"x","o":2.5,"l":10}]})");
         }},
        {"missing length",
         [](auto& f, const auto&) {
             f.write("BundledProfilesIndex.json",
                     R"({"catalogBytes":1,"count":1,"entries":[{"i":"A","m":"x","o":2}]})");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CatalogFixture fixture;
        // The argument is evaluated before the call, so the catalog is on disk and its size is
        // known when the case writes its index.
        c.writeIndex(fixture, fixture.writeCatalog(kProfiles));
        BundledProfileCatalog catalog({fixture.folder()});
        EXPECT_FALSE(catalog.loadIndex().has_value());
        // The last profile is found even with no index to point at it, so the whole file was read.
        // An unknown identifier still gives nothing.
        EXPECT_EQ(catalog.profile("C"), kProfiles[2]);
        EXPECT_EQ(catalog.profile("Z"), std::nullopt);
    }
}

TEST(BundledProfileCatalog, ByteCountMustMatchExactly) {
    CatalogFixture fixture;
    const std::vector<IndexEntry> entries = fixture.writeCatalog(kProfiles);
    const auto size = static_cast<std::int64_t>(std::filesystem::file_size(fixture.folder() / "BundledProfiles.json"));
    // The size is how an index is matched to its catalog. Had the file grown or shrunk, the stored
    // offsets could point into the wrong profile, so a difference of one byte is enough to refuse
    // it.
    for (std::int64_t bytes : {size - 1, size + 1}) {
        fixture.writeIndex(entries, bytes);
        EXPECT_FALSE(BundledProfileCatalog({fixture.folder()}).loadIndex().has_value()) << bytes;
    }
    fixture.writeIndex(entries, size);
    EXPECT_TRUE(BundledProfileCatalog({fixture.folder()}).loadIndex().has_value());
}

TEST(BundledProfileCatalog, EntryRangesOutsideTheCatalogYieldNothing) {
    CatalogFixture fixture;
    const std::string object = kProfiles[0].toJson().dump();
    fixture.write("BundledProfiles.json", object);  // the object ends exactly at the end of the file
    fixture.writeIndex({}, static_cast<std::int64_t>(object.size()));
    // The index is put together by hand, which leaves loadIndex() out and tests the range check of
    // Index::profile() alone.
    BundledProfileCatalog::Index index{{}, MappedFile::open(fixture.folder() / "BundledProfiles.json")};
    ASSERT_NE(index.catalog, nullptr);
    const auto size = static_cast<std::int64_t>(object.size());
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    struct Range {
        std::int64_t o, l;
        bool decodes;
    };
    // Offset plus length would overflow for {kMax, kMax}, {1, kMax} and {kMax, 1}, so the check
    // cannot rely on that sum. {1, size} runs one byte past the end, and {size, 1} starts at it.
    // {0, size - 1} lies inside the file but lacks the closing brace, so it fails to parse.
    const Range ranges[] = {{0, size, true},  {0, 0, false},       {-1, size, false}, {0, size + 1, false},
                            {1, size, false}, {kMax, kMax, false}, {1, kMax, false},  {kMax, 1, false},
                            {size, 1, false}, {0, size - 1, false}};
    for (const Range& r : ranges) {
        EXPECT_EQ(index.profile(IndexEntry{"A", "m", std::nullopt, std::nullopt, r.o, r.l}).has_value(), r.decodes)
            << "o=" << r.o << " l=" << r.l;
    }
}

TEST(BundledProfileCatalog, WithoutResourcesOnlyTheSampleIsKnown) {
    // The cast gives the list one element type; a bare nullptr beside string literals would not
    // compile. The texts go from no file, through an empty array and an element that is not a
    // profile, to text that is not JSON.
    for (const char* catalogText : {static_cast<const char*>(nullptr), "[]", "[{\"id\":1}]", "not json"}) {
        SCOPED_TRACE(catalogText != nullptr ? catalogText : "(no catalog)");
        CatalogFixture fixture;
        if (catalogText != nullptr) fixture.write("BundledProfiles.json", catalogText);
        BundledProfileCatalog catalog({fixture.folder()});
        const HeadphoneProfile& sample = BundledProfileCatalog::orivetiOD200();
        // The result is never empty: when nothing can be decoded, the list holds exactly the
        // sample.
        EXPECT_EQ(catalog.decodeAllProfiles(), std::vector<HeadphoneProfile>{sample});
        EXPECT_EQ(catalog.profile(sample.id), sample);
        EXPECT_EQ(catalog.profile("A"), std::nullopt);
    }
}

// One bad byte in the shipped catalog (replaced, inserted or deleted) costs at most the profile it
// lands in, or the one after a separator it hits; a cut-off end costs only the last profile. No
// profile is made up from a filter nested in a damaged one.
TEST(BundledProfileCatalog, OneBadByteCostsOnlyTheProfileHoldingIt) {
    // The second profile takes the damage and the third follows it. The first and the fourth have
    // to survive each of these changes.
    const std::vector<HeadphoneProfile> profiles = {
        catalogProfile("A", "Sennheiser HD 600"), catalogProfile("B", "Moondrop Aria", "crinacle"),
        catalogProfile("C", "AKG K371"), catalogProfile("D", "Beyerdynamic DT 770")};
    CatalogFixture fixture;
    const std::vector<IndexEntry> entries = fixture.writeCatalog(profiles);
    // The undamaged bytes are kept in memory, because the file is overwritten for each damage.
    const std::string intact = *support::AtomicFile::read(fixture.folder() / "BundledProfiles.json");
    const auto start = [&](std::size_t i) { return static_cast<std::size_t>(entries[i].o); };

    // What the catalog gives with `text` in place of the file, by identifier.
    const auto read = [&](const std::string& text) {
        // No index is written in this test, so the profiles come from decoding the catalog text
        // alone.
        fixture.write("BundledProfiles.json", text);
        std::map<std::string, HeadphoneProfile> byID;
        for (const HeadphoneProfile& profile : BundledProfileCatalog({fixture.folder()}).decodeAllProfiles()) {
            byID.emplace(profile.id, profile);
        }
        return byID;
    };
    // ASSERT_NE returns from this lambda only. It protects the use of hit below, and the loops go
    // on to the next offset.
    const auto expectKept = [&](const std::map<std::string, HeadphoneProfile>& found, std::size_t i) {
        const auto hit = found.find(profiles[i].id);
        ASSERT_NE(hit, found.end()) << profiles[i].id << " lost";
        EXPECT_EQ(hit->second, profiles[i]);
    };

    // Each damage works on a new copy of the intact text, so changes do not add up. Replacing
    // keeps the length, while inserting and deleting move the later bytes by one.
    const std::pair<const char*, std::function<std::string(std::size_t)>> damages[] = {
        {"quote", [&](std::size_t at) { return std::string(intact).replace(at, 1, "\""); }},
        {"backslash", [&](std::size_t at) { return std::string(intact).replace(at, 1, "\\"); }},
        {"0xFF", [&](std::size_t at) { return std::string(intact).replace(at, 1, "\xFF"); }},
        {"closing brace", [&](std::size_t at) { return std::string(intact).replace(at, 1, "}"); }},
        {"inserted quote", [&](std::size_t at) { return std::string(intact).insert(at, "\""); }},
        {"deleted", [&](std::size_t at) { return std::string(intact).erase(at, 1); }},
    };
    // Every offset of the second profile and of the separator after it.
    for (const auto& [kind, damage] : damages) {
        // The range ends where the third profile starts, so it takes in the comma and line break
        // between the two.
        for (std::size_t at = start(1); at < start(2); ++at) {
            SCOPED_TRACE(std::string(kind) + " at " + std::to_string(at));
            const auto found = read(damage(at));
            // This is an upper bound, because the damaged profile may be lost or may still decode
            // with a changed value. More than four would mean that one was made up.
            EXPECT_LE(found.size(), profiles.size());
            expectKept(found, 0);
            expectKept(found, 3);
            // A hit inside the second profile may cost that one, so the third has to be there. A
            // hit on the separator may cost the third, so the second has to be there.
            const bool inSecond = at < start(1) + static_cast<std::size_t>(entries[1].l);
            expectKept(found, inSecond ? 2 : 1);
        }
    }
    // The file ends with a line break, a bracket and a line break, three bytes. The longest cut
    // therefore lacks just the closing brace of the last profile, and the shortest stops right
    // before that profile.
    for (std::size_t end = start(3); end < intact.size() - 3; ++end) {
        SCOPED_TRACE("cut off at " + std::to_string(end));
        const auto found = read(intact.substr(0, end));
        // The count is exact: a partly written last profile must be dropped, not completed or
        // replaced by something nested in it.
        EXPECT_EQ(found.size(), 3u);
        for (std::size_t i = 0; i < 3; ++i) expectKept(found, i);
    }
}

TEST(BundledProfileCatalog, SampleProfileIsTheOrivetiCorrection) {
    const HeadphoneProfile& sample = BundledProfileCatalog::orivetiOD200();
    EXPECT_EQ(sample.modelName, "Oriveti OD200");
    EXPECT_EQ(sample.wearStyle, HeadphoneWearStyle::inEar);
    EXPECT_TRUE(sample.isFeatured);
    EXPECT_TRUE(sample.measurementProvider.has_value());
    EXPECT_TRUE(sample.sourceURL.has_value());
    // The test stops here on a wrong count, since the checks below index up to 9.
    ASSERT_EQ(sample.filters.size(), 10u);
    EXPECT_EQ(sample.filters[0], ParametricFilterSpec(ParametricFilterSpec::Shape::lowShelf, 105, 12.2, 0.7));
    EXPECT_EQ(sample.filters[5], ParametricFilterSpec(ParametricFilterSpec::Shape::highShelf, 10000, 1.3, 0.7));
    EXPECT_EQ(sample.filters[9], ParametricFilterSpec(ParametricFilterSpec::Shape::peaking, 7529, -1.0, 6.0));
}

TEST(BundledProfileCatalog, DecodeAllRemovesDuplicatesAndSortsIgnoringCase) {
    CatalogFixture fixture;
    fixture.writeCatalog({catalogProfile("1", "beta"), catalogProfile("2", "Alpha"), catalogProfile("3", "gamma"),
                          catalogProfile("1", "zeta duplicate"), catalogProfile("4", "ALPHA"),
                          catalogProfile("5", "Beta 2")});
    std::vector<std::string> ids;
    for (const HeadphoneProfile& profile : BundledProfileCatalog({fixture.folder()}).decodeAllProfiles()) {
        ids.push_back(profile.id);
    }
    // Without regard to case the order is Alpha, ALPHA, beta, Beta 2, gamma. The second profile
    // with identifier 1 is dropped; had it replaced the first, 1 would come last under "zeta
    // duplicate". The sample is not added when the catalog has profiles of its own.
    EXPECT_EQ(ids, (std::vector<std::string>{"2", "4", "1", "5", "3"}));
}

// The shipped resources: every index range decodes to the profile the entry names, and the count the
// user interface announces is the shipped entry count.
TEST(BundledProfileCatalog, ShippedIndexAgreesWithShippedCatalog) {
    const std::filesystem::path resources = std::filesystem::path(ZEPHRA_SOURCE_DIR) / "resources";
    BundledProfileCatalog catalog({resources});
    const std::optional<BundledProfileCatalog::Index> index = catalog.loadIndex();
    ASSERT_TRUE(index.has_value());
    EXPECT_EQ(static_cast<std::int64_t>(index->entries.size()), BundledProfileCatalog::bundledProfileCount);
    std::unordered_set<std::string> identifiers;
    for (const IndexEntry& entry : index->entries) {
        // The profile is read through the entry's own byte range, not looked up by identifier, so
        // a wrong offset shows up at the entry that holds it.
        const std::optional<HeadphoneProfile> profile = index->profile(entry);
        ASSERT_TRUE(profile.has_value()) << entry.i;
        EXPECT_EQ(profile->id, entry.i);
        EXPECT_EQ(profile->modelName, entry.m);
        EXPECT_EQ(profile->measurementProvider, entry.p);
        ASSERT_TRUE(profile->wearStyle.has_value());
        EXPECT_EQ(rawValue(*profile->wearStyle), entry.w.value_or(""));
        EXPECT_EQ(profile->sourceProject, "AutoEq");
        EXPECT_FALSE(profile->filters.empty());
        // insert() reports false for an identifier already seen. A repeated one would hide a
        // profile, as a lookup takes the first entry.
        EXPECT_TRUE(identifiers.insert(entry.i).second) << "repeated identifier " << entry.i;
    }
    // Decoding the whole file drops duplicates and unreadable profiles, so equal counts mean that
    // both ways of reading find the same number.
    EXPECT_EQ(catalog.decodeAllProfiles().size(), index->entries.size());

    // Identifiers are derived from provider and model, so rebuilding the catalog keeps them.
    const std::optional<HeadphoneProfile> od200 = catalog.profile("DCBB0001-1010-8B48-8E69-036FE257CD6E");
    ASSERT_TRUE(od200.has_value());
    EXPECT_EQ(od200->modelName, "Oriveti OD200");
    EXPECT_EQ(od200->measurementProvider, "Jaytiss");
    // The sample is built into the program apart from the catalog, so this keeps the two sets of
    // filters in step.
    EXPECT_EQ(od200->filters, BundledProfileCatalog::orivetiOD200().filters);
}

TEST(BundledProfileCatalog, ApplicationCatalogIsFoundFromTheBuildTree) {
    // No folder is passed, so bundled() has to find the resources by itself.
    EXPECT_TRUE(BundledProfileCatalog::bundled("DCBB0001-1010-8B48-8E69-036FE257CD6E").has_value());
}

}  // namespace
}  // namespace sorvane
