// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Read model of the correction-profile picker: the catalog grouped by brand (popular brands by rank,
// the others A to Z), one brand's profiles with a text filter, and a search over every model.
#include "core/models/headphone_profile.h"
#include "core/profiles/bundled_profile_catalog.h"
#include "core/profiles/global_search_results.h"
#include "core/profiles/model_listing.h"
#include "core/profiles/profile_brand_group.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace sorvane {

// With a usable index nothing is decoded while loading; otherwise the whole catalog is decoded once.
// Not thread-safe: load() on any thread, then every call from one thread at a time.
class ProfileBrowser {
public:
    // A browser over the application's catalog.
    ProfileBrowser();
    // A browser over the given catalog, which must outlive it.
    explicit ProfileBrowser(const BundledProfileCatalog& catalog);

    void load();
    bool isLoaded() const { return loaded_.has_value(); }

    const std::vector<ProfileBrandGroup>& brands() const;
    const std::vector<ProfileBrandGroup>& popularBrands() const;
    const std::vector<ProfileBrandGroup>& otherBrands() const;

    // `limit` ≥ 0: at most that many profiles, in model order; totalMatches counts every match.
    GlobalSearchResults searchAll(std::string_view query, std::int64_t limit) const;
    // The profiles of the group named exactly `brand`, in model order, filtered by `query`.
    std::vector<HeadphoneProfile> profiles(const std::string& brand, std::string_view query);
    std::vector<ModelListing> allModels(std::string_view query);
    std::optional<HeadphoneProfile> profile(const std::string& id) const;

private:
    struct SearchRow {
        std::string hay;
        IndexEntry entry;
    };
    struct SearchProfile {
        std::string hay;
        HeadphoneProfile profile;
    };
    struct Loaded {
        std::optional<std::unordered_map<std::string, std::vector<IndexEntry>>> entriesByBrand;
        std::optional<BundledProfileCatalog::Index> index;
        std::optional<std::unordered_map<std::string, std::vector<HeadphoneProfile>>> profilesByBrand;
        std::vector<ProfileBrandGroup> brandsSorted;
        std::vector<ProfileBrandGroup> popular;
        std::vector<ProfileBrandGroup> others;
        std::optional<std::vector<SearchRow>> searchRows;
        std::optional<std::vector<SearchProfile>> searchProfiles;
    };

    static std::string fold(std::string_view text);
    static std::string normalisedQuery(std::string_view query);
    static std::string searchText(const HeadphoneProfile& profile);
    // A load result holding the A–Z, popular and other brand lists of these per-brand counts.
    static Loaded withBrandLists(const std::vector<std::pair<std::string, std::int64_t>>& counts);
    static std::vector<ProfileBrandGroup> brandGroups(const std::vector<std::pair<std::string, std::int64_t>>& counts);
    static std::vector<ProfileBrandGroup> sortedAZ(std::vector<ProfileBrandGroup> groups);
    static std::vector<ProfileBrandGroup> popularByRank(const std::vector<ProfileBrandGroup>& groups);
    static std::vector<ProfileBrandGroup> othersAZ(const std::vector<ProfileBrandGroup>& groups);

    Loaded loadFromIndex(BundledProfileCatalog::Index index) const;
    Loaded loadFromWholeCatalog() const;
    const std::vector<HeadphoneProfile>& materialisedProfiles(const std::string& brand);
    const std::vector<SearchProfile>& fallbackSearchProfiles() const;

    const BundledProfileCatalog* catalog_;
    std::optional<Loaded> loaded_;
    std::unordered_map<std::string, std::vector<HeadphoneProfile>> materialised_;
    std::optional<std::vector<ModelListing>> flatListingCache_;
};

}  // namespace sorvane
