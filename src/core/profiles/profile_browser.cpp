// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/profiles/profile_browser.h"

#include "core/profiles/catalog_text.h"
#include "core/profiles/profile_brand.h"
#include "core/support/unicode_text.h"

#include <algorithm>
#include <numeric>

namespace sorvane {
namespace {

// Builds the brand lists and search texts once, from the catalog index when it loads and from the
// fully decoded catalog otherwise. Both paths sort the models first and group them in that order,
// so later queries keep model order without sorting again. Queries are folded like the stored
// search texts and matched as substrings; on the index path, profiles are looked up from entries
// only when a query needs them. load() has to come first, since queries give empty results until
// then, and one brand's profiles and the unfiltered listing are cached on first use.
constexpr std::size_t kBrandCapacity = 600;

// The brand accessors and materialisedProfiles() return references, so they need empty vectors
// with static lifetime to refer to before loading.
const std::vector<ProfileBrandGroup> kNoGroups;
const std::vector<HeadphoneProfile> kNoProfiles;

// Positions 0..n-1 in model order: ascending localized case-insensitive order of `names`, stable.
template <class NameOf>
std::vector<std::size_t> modelOrder(std::size_t count, NameOf nameOf) {
    // Keys are computed once per item instead of in each comparison. The sort then moves
    // positions, not items: names "b", "a", "c" give the order 1, 0, 2.
    std::vector<std::string> keys;
    keys.reserve(count);
    for (std::size_t n = 0; n < count; ++n) keys.push_back(catalog_text::caseInsensitiveSortKey(nameOf(n)));
    std::vector<std::size_t> order(count);
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return keys[a] < keys[b]; });
    return order;
}

// Appends `item` under `brand`, remembering each brand's count in first-seen order.
template <class Item>
void addToBrand(std::unordered_map<std::string, std::vector<Item>>& byBrand,
                std::vector<std::pair<std::string, std::int64_t>>& counts, const std::string& brand, Item item) {
    // try_emplace creates an empty list only for a brand not yet in the map, so `isNew` adds each
    // name to `counts` once. The 0 is a placeholder until fillCounts() runs.
    auto [slot, isNew] = byBrand.try_emplace(brand);
    if (isNew) counts.emplace_back(brand, 0);
    slot->second.push_back(std::move(item));
}

// Has to run after the last addToBrand() and before the map is moved away. at() cannot miss,
// because addToBrand() puts a new name in both containers together.
template <class Item>
void fillCounts(const std::unordered_map<std::string, std::vector<Item>>& byBrand,
                std::vector<std::pair<std::string, std::int64_t>>& counts) {
    for (auto& [brand, count] : counts) count = static_cast<std::int64_t>(byBrand.at(brand).size());
}

// Compares bytes exactly, so both sides must already be folded. An empty query is found at
// position 0 and matches everything, which is why callers handle it first or want that result.
bool matches(const std::string& hay, const std::string& query) {
    return hay.find(query) != std::string::npos;
}

}  // namespace

ProfileBrowser::ProfileBrowser() : ProfileBrowser(BundledProfileCatalog::shared()) {}

ProfileBrowser::ProfileBrowser(const BundledProfileCatalog& catalog) : catalog_(&catalog) {}

// The static empty list covers two cases: nothing loaded yet, and a load from the index, which
// leaves `searchProfiles` unset.
const std::vector<ProfileBrowser::SearchProfile>& ProfileBrowser::fallbackSearchProfiles() const {
    static const std::vector<SearchProfile> none;
    return loaded_ && loaded_->searchProfiles ? *loaded_->searchProfiles : none;
}

std::string ProfileBrowser::fold(std::string_view text) {
    return catalog_text::fold(text);
}

// A query of spaces alone becomes empty here. searchAll() then returns nothing, while profiles()
// and allModels() take it as no filter.
std::string ProfileBrowser::normalisedQuery(std::string_view query) {
    return support::trimmedHorizontalWhitespace(fold(query));
}

// The spaces keep the end of one field from running into the start of the next, which would create
// matches that belong to neither.
std::string ProfileBrowser::searchText(const HeadphoneProfile& profile) {
    std::string text = profile.modelName + " " + profile.measurementProvider.value_or("") + " ";
    if (profile.wearStyle) text += displayLabel(*profile.wearStyle);
    return fold(text);
}

// Later calls do nothing once a result is held. The per-brand and listing caches rely on this,
// since nothing clears them if the loaded data were replaced.
void ProfileBrowser::load() {
    if (loaded_) return;
    if (std::optional<BundledProfileCatalog::Index> index = catalog_->loadIndex()) {
        loaded_ = loadFromIndex(std::move(*index));
    } else {
        loaded_ = loadFromWholeCatalog();
    }
}

ProfileBrowser::Loaded ProfileBrowser::loadFromIndex(BundledProfileCatalog::Index index) const {
    const std::vector<IndexEntry>& entries = index.entries;
    const std::vector<std::size_t> order = modelOrder(entries.size(), [&](std::size_t n) { return entries[n].m; });

    // The capacity is an initial bucket count that saves rehashing, not a limit on the number of
    // brands.
    std::unordered_map<std::string, std::vector<IndexEntry>> entriesByBrand(kBrandCapacity);
    std::vector<std::pair<std::string, std::int64_t>> counts;
    std::vector<SearchRow> rows;
    rows.reserve(entries.size());
    for (std::size_t position : order) {
        const IndexEntry& entry = entries[position];
        addToBrand(entriesByBrand, counts, profile_brand::brand(entry.m), entry);
        rows.push_back({fold(entry.m + " " + entry.p.value_or("") + " " + entry.w.value_or("")), entry});
    }
    fillCounts(entriesByBrand, counts);

    Loaded loaded = withBrandLists(counts);
    loaded.entriesByBrand = std::move(entriesByBrand);
    // Moved only after the loop, because `entries` refers to a member of this same object.
    loaded.index = std::move(index);
    // A set `searchRows` is what the query methods test to choose the index path over the decoded
    // profiles.
    loaded.searchRows = std::move(rows);
    return loaded;
}

// Follows the same steps as the index path on decoded profiles, but leaves the index, its entries
// and the search rows unset. An empty catalog still counts as loaded, with empty lists.
ProfileBrowser::Loaded ProfileBrowser::loadFromWholeCatalog() const {
    std::vector<HeadphoneProfile> decoded = catalog_->decodeAllProfiles();
    const std::vector<std::size_t> order =
        modelOrder(decoded.size(), [&](std::size_t n) { return decoded[n].modelName; });

    std::unordered_map<std::string, std::vector<HeadphoneProfile>> profilesByBrand(kBrandCapacity);
    std::vector<std::pair<std::string, std::int64_t>> counts;
    std::vector<SearchProfile> pairs;
    pairs.reserve(decoded.size());
    for (std::size_t position : order) {
        const HeadphoneProfile& profile = decoded[position];
        addToBrand(profilesByBrand, counts, profile_brand::brand(profile.modelName), profile);
        pairs.push_back({searchText(profile), profile});
    }
    fillCounts(profilesByBrand, counts);

    Loaded loaded = withBrandLists(counts);
    loaded.profilesByBrand = std::move(profilesByBrand);
    loaded.searchProfiles = std::move(pairs);
    return loaded;
}

ProfileBrowser::Loaded ProfileBrowser::withBrandLists(const std::vector<std::pair<std::string, std::int64_t>>& counts) {
    Loaded loaded;
    const std::vector<ProfileBrandGroup> groups = brandGroups(counts);
    loaded.brandsSorted = sortedAZ(groups);
    loaded.popular = popularByRank(groups);
    loaded.others = othersAZ(groups);
    return loaded;
}

std::vector<ProfileBrandGroup>
ProfileBrowser::brandGroups(const std::vector<std::pair<std::string, std::int64_t>>& counts) {
    std::vector<ProfileBrandGroup> groups;
    groups.reserve(counts.size());
    for (const auto& [name, count] : counts) {
        // One scan supplies both the rank and the popular flag, so the two cannot disagree.
        const std::int64_t rank = profile_brand::popularRank(name);
        groups.push_back({name, profile_brand::monogram(name), count, rank != ProfileBrandGroup::notPopularRank, rank});
    }
    return groups;
}

// The order is complete before any group is moved, since the sort reads the names. It holds each
// position exactly once, so no group is moved twice.
std::vector<ProfileBrandGroup> ProfileBrowser::sortedAZ(std::vector<ProfileBrandGroup> groups) {
    const std::vector<std::size_t> order = modelOrder(groups.size(), [&](std::size_t n) { return groups[n].name; });
    std::vector<ProfileBrandGroup> sorted;
    sorted.reserve(groups.size());
    for (std::size_t position : order) sorted.push_back(std::move(groups[position]));
    return sorted;
}

// Ranking ignores case but grouping does not, so "ACME" and "Acme" would be two groups sharing one
// rank; the stable sort leaves them in the order they arrived.
std::vector<ProfileBrandGroup> ProfileBrowser::popularByRank(const std::vector<ProfileBrandGroup>& groups) {
    std::vector<ProfileBrandGroup> popular;
    std::copy_if(groups.begin(), groups.end(), std::back_inserter(popular), [](const auto& g) { return g.isPopular; });
    std::stable_sort(popular.begin(), popular.end(),
                     [](const auto& a, const auto& b) { return a.popularRank < b.popularRank; });
    return popular;
}

std::vector<ProfileBrandGroup> ProfileBrowser::othersAZ(const std::vector<ProfileBrandGroup>& groups) {
    std::vector<ProfileBrandGroup> others;
    std::copy_if(groups.begin(), groups.end(), std::back_inserter(others), [](const auto& g) { return !g.isPopular; });
    return sortedAZ(std::move(others));
}

const std::vector<ProfileBrandGroup>& ProfileBrowser::brands() const {
    return loaded_ ? loaded_->brandsSorted : kNoGroups;
}

const std::vector<ProfileBrandGroup>& ProfileBrowser::popularBrands() const {
    return loaded_ ? loaded_->popular : kNoGroups;
}

const std::vector<ProfileBrandGroup>& ProfileBrowser::otherBrands() const {
    return loaded_ ? loaded_->others : kNoGroups;
}

GlobalSearchResults ProfileBrowser::searchAll(std::string_view query, std::int64_t limit) const {
    GlobalSearchResults results;
    const std::string needle = normalisedQuery(query);
    if (needle.empty() || !loaded_) return results;
    // A negative limit becomes 0 before the cast, which would otherwise turn -1 into the largest
    // size.
    const auto wanted = static_cast<std::size_t>(std::max<std::int64_t>(limit, 0));
    if (loaded_->searchRows && loaded_->index) {
        // Capped by the number of rows, so a very large limit does not reserve memory that cannot
        // be filled.
        results.profiles.reserve(std::min(wanted, loaded_->searchRows->size()));
        for (const SearchRow& row : *loaded_->searchRows) {
            if (!matches(row.hay, needle)) continue;
            ++results.totalMatches;
            // The scan goes on after the list is full because the total needs each match: limit 2
            // with 5 matching rows returns up to 2 profiles and a total of 5.
            if (results.profiles.size() >= wanted) continue;
            // An entry that yields no profile still counts as a match but takes no place, so a
            // later match can fill it.
            if (std::optional<HeadphoneProfile> profile = loaded_->index->profile(row.entry)) {
                results.profiles.push_back(std::move(*profile));
            }
        }
        return results;
    }
    for (const SearchProfile& pair : fallbackSearchProfiles()) {
        if (!matches(pair.hay, needle)) continue;
        ++results.totalMatches;
        if (results.profiles.size() < wanted) results.profiles.push_back(pair.profile);
    }
    return results;
}

const std::vector<HeadphoneProfile>& ProfileBrowser::materialisedProfiles(const std::string& brand) {
    if (auto cached = materialised_.find(brand); cached != materialised_.end()) return cached->second;
    // Returns without caching; otherwise a request made before load() would leave the brand empty
    // for good.
    if (!loaded_) return kNoProfiles;
    std::vector<HeadphoneProfile> result;
    if (loaded_->entriesByBrand && loaded_->index) {
        if (auto found = loaded_->entriesByBrand->find(brand); found != loaded_->entriesByBrand->end()) {
            for (const IndexEntry& entry : found->second) {
                if (std::optional<HeadphoneProfile> profile = loaded_->index->profile(entry)) {
                    result.push_back(std::move(*profile));
                }
            }
        }
    } else if (loaded_->profilesByBrand) {
        if (auto found = loaded_->profilesByBrand->find(brand); found != loaded_->profilesByBrand->end()) {
            result = found->second;
        }
    }
    // An unknown brand is cached as an empty list. References to unordered_map elements survive
    // rehashing, so this one stays valid when other brands are added.
    return materialised_.emplace(brand, std::move(result)).first->second;
}

std::vector<HeadphoneProfile> ProfileBrowser::profiles(const std::string& brand, std::string_view query) {
    const std::vector<HeadphoneProfile>& all = materialisedProfiles(brand);
    const std::string needle = normalisedQuery(query);
    if (needle.empty()) return all;
    std::vector<HeadphoneProfile> filtered;
    std::copy_if(all.begin(), all.end(), std::back_inserter(filtered),
                 [&](const HeadphoneProfile& profile) { return matches(searchText(profile), needle); });
    return filtered;
}

std::vector<ModelListing> ProfileBrowser::allModels(std::string_view query) {
    if (!loaded_) return {};
    const std::string needle = normalisedQuery(query);
    std::vector<ModelListing> listings;
    if (loaded_->searchRows) {
        const auto listing = [](const SearchRow& row) {
            return ModelListing{row.entry.i, row.entry.m, row.entry.p, row.entry.w};
        };
        if (needle.empty()) {
            // Only the unfiltered listing is cached, as it is the same on each call; filtered ones
            // are rebuilt from the rows.
            if (!flatListingCache_) {
                flatListingCache_.emplace();
                flatListingCache_->reserve(loaded_->searchRows->size());
                for (const SearchRow& row : *loaded_->searchRows) flatListingCache_->push_back(listing(row));
            }
            return *flatListingCache_;
        }
        for (const SearchRow& row : *loaded_->searchRows) {
            if (matches(row.hay, needle)) listings.push_back(listing(row));
        }
        return listings;
    }
    for (const SearchProfile& pair : fallbackSearchProfiles()) {
        if (!needle.empty() && !matches(pair.hay, needle)) continue;
        const HeadphoneProfile& profile = pair.profile;
        // A listing carries the raw wear style as text, so the decoded value is converted back.
        std::optional<std::string> wear;
        if (profile.wearStyle) wear = std::string(rawValue(*profile.wearStyle));
        listings.push_back({profile.id, profile.modelName, profile.measurementProvider, wear});
    }
    return listings;
}

// Scans in model order, so the first entry with the identifier wins. On the index path, if that
// entry yields no profile the result is no value, and later rows are not tried.
std::optional<HeadphoneProfile> ProfileBrowser::profile(const std::string& id) const {
    if (!loaded_) return std::nullopt;
    if (loaded_->searchRows && loaded_->index) {
        for (const SearchRow& row : *loaded_->searchRows) {
            if (row.entry.i == id) return loaded_->index->profile(row.entry);
        }
        return std::nullopt;
    }
    for (const SearchProfile& pair : fallbackSearchProfiles()) {
        if (pair.profile.id == id) return pair.profile;
    }
    return std::nullopt;
}

}  // namespace sorvane
