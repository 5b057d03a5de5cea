// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The read-only headphone-correction catalog shipped with the application (BundledProfiles.json and
// its byte-range index BundledProfilesIndex.json), and the process-wide look-up by identifier.
#include "core/models/headphone_profile.h"
#include "core/profiles/bundled_profile_count.h"
#include "core/profiles/catalog_index.h"

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace sorvane {

class BundledProfileCatalog {
public:
    using Index = CatalogIndex;

    // A catalog whose resources are looked up in `resourceFolders`, first hit wins.
    explicit BundledProfileCatalog(std::vector<std::filesystem::path> resourceFolders);
    BundledProfileCatalog(const BundledProfileCatalog&) = delete;
    BundledProfileCatalog& operator=(const BundledProfileCatalog&) = delete;

    // The application's catalog, read from its own resources folder only; created on first use.
    static BundledProfileCatalog& shared();

    // The built-in sample profile, what the catalog yields when its resources cannot be read.
    static const HeadphoneProfile& orivetiOD200();

    // The number of profiles the user interface announces: the entry count of the shipped index,
    // fixed when the catalog is built.
    static constexpr std::int64_t bundledProfileCount = kBundledProfileCount;

    // shared().profile(id): a profile of the application's catalog.
    static std::optional<HeadphoneProfile> bundled(const std::string& id) { return shared().profile(id); }

    // One profile by identifier (exact, case-sensitive); any thread. The first call decides for the
    // life of this catalog whether look-ups go through the index or through the whole catalog.
    std::optional<HeadphoneProfile> profile(const std::string& id);

    // Reads both resources on every call and keeps nothing; no value when either is missing or
    // unreadable, the index does not decode, or its byte count or entry count do not match.
    std::optional<Index> loadIndex() const;

    // The whole catalog, read profile by profile (a damaged profile is left out, the others kept),
    // duplicates removed (first wins), in case-insensitive model-name order; the sample profile alone
    // when the catalog is missing, unreadable or holds no profile that decodes.
    std::vector<HeadphoneProfile> decodeAllProfiles() const;

private:
    struct IdIndex {
        Index index;
        std::unordered_map<std::string_view, std::size_t> byID;  // identifier → first entry's position
    };

    std::optional<std::filesystem::path> resolveResourceURL(std::string_view name) const;

    std::vector<std::filesystem::path> resourceFolders_;
    std::mutex idLock_;
    std::optional<IdIndex> idIndex_;
    std::optional<std::unordered_map<std::string, HeadphoneProfile>> idMap_;
};

}  // namespace sorvane
