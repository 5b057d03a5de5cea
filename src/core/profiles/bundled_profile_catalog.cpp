// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/profiles/bundled_profile_catalog.h"

#include "core/profiles/application_resources.h"
#include "core/profiles/catalog_profile_reader.h"
#include "core/profiles/catalog_text.h"
#include "core/profiles/index_file.h"

#include <algorithm>
#include <unordered_set>

namespace sorvane {
namespace {

// Serves headphone profiles out of two JSON resources, a catalog and an index of byte ranges into
// it, looked for in a list of folders. A look-up by identifier takes the lock, and the first one
// settles the source: the index if loadIndex accepts it against the mapped catalog, otherwise a
// map built from the fully decoded catalog. With the index, one look-up decodes just the byte
// range of one entry. Listing everything goes through decodeAllProfiles, which neither takes the
// lock nor uses the index, and which yields the sample profile when nothing decodes.
constexpr std::string_view kCatalogName = "BundledProfiles";
constexpr std::string_view kIndexName = "BundledProfilesIndex";

HeadphoneProfile makeSampleProfile() {
    using Shape = ParametricFilterSpec::Shape;
    std::vector<ParametricFilterSpec> filters = {
        {Shape::lowShelf, 105, 12.2, 0.7},  {Shape::peaking, 61, -10.1, 0.34}, {Shape::peaking, 6252, 5.2, 1.94},
        {Shape::peaking, 768, 2.2, 1.01},   {Shape::peaking, 5292, 2.0, 3.85}, {Shape::highShelf, 10000, 1.3, 0.7},
        {Shape::peaking, 2732, -1.0, 2.39}, {Shape::peaking, 1935, 0.7, 3.43}, {Shape::peaking, 9178, 0.5, 3.51},
        {Shape::peaking, 7529, -1.0, 6.0}};
    return HeadphoneProfile("autoeq.jaytiss.oriveti-od200", "Oriveti OD200", "AutoEq", std::string("Jaytiss"),
                            HeadphoneProfile::ProfileType::parametric, 0, std::move(filters),
                            std::string("https://github.com/jaakkopasanen/AutoEq/blob/master/results/Jaytiss/in-ear/"
                                        "Oriveti%20OD200/Oriveti%20OD200%20ParametricEQ.txt"),
                            std::nullopt, HeadphoneWearStyle::inEar, true);
}

}  // namespace

BundledProfileCatalog::BundledProfileCatalog(std::vector<std::filesystem::path> resourceFolders)
    : resourceFolders_(std::move(resourceFolders)) {}

BundledProfileCatalog& BundledProfileCatalog::shared() {
    // Initialised once even when several threads arrive together; the folder list is taken at that
    // moment and stays fixed.
    static BundledProfileCatalog catalog(application_resources::candidateFolders());
    return catalog;
}

const HeadphoneProfile& BundledProfileCatalog::orivetiOD200() {
    static const HeadphoneProfile sample = makeSampleProfile();
    return sample;
}

// Each name is searched on its own through the folders in order, so a name missing from the first
// folder can still be found in a later one.
std::optional<std::filesystem::path> BundledProfileCatalog::resolveResourceURL(std::string_view name) const {
    const std::string fileName = std::string(name) + ".json";
    for (const std::filesystem::path& folder : resourceFolders_) {
        // With an error code the check does not throw: a folder that cannot be examined counts as
        // a miss and the search moves on.
        std::error_code error;
        std::filesystem::path candidate = folder / fileName;
        if (std::filesystem::is_regular_file(candidate, error)) return candidate;
    }
    return std::nullopt;
}

std::optional<BundledProfileCatalog::Index> BundledProfileCatalog::loadIndex() const {
    const std::optional<std::filesystem::path> indexPath = resolveResourceURL(kIndexName);
    const std::optional<std::filesystem::path> catalogPath = resolveResourceURL(kCatalogName);
    if (!indexPath || !catalogPath) return std::nullopt;
    const std::shared_ptr<const MappedFile> indexBytes = MappedFile::open(*indexPath);
    if (indexBytes == nullptr) return std::nullopt;
    std::optional<IndexFile> file = IndexFile::decode(indexBytes->bytes());
    if (!file) return std::nullopt;
    std::shared_ptr<const MappedFile> catalog = MappedFile::open(*catalogPath);
    if (catalog == nullptr) return std::nullopt;
    // The entries are byte offsets, so they fit only the catalog they were made from; a different
    // size rules the pair out. The sign is tested first because -1 cast to unsigned would become a
    // huge number.
    if (file->catalogBytes < 0 || static_cast<std::uint64_t>(file->catalogBytes) != catalog->size())
        return std::nullopt;
    // An empty index is refused too, which sends profile() to the whole catalog instead of
    // answering every look-up with nothing.
    if (file->count != static_cast<std::int64_t>(file->entries.size()) || file->count == 0) return std::nullopt;
    return Index{std::move(file->entries), std::move(catalog)};
}

std::vector<HeadphoneProfile> BundledProfileCatalog::decodeAllProfiles() const {
    std::vector<HeadphoneProfile> decoded;
    if (std::optional<std::filesystem::path> path = resolveResourceURL(kCatalogName)) {
        if (std::shared_ptr<const MappedFile> file = MappedFile::open(*path)) {
            decoded = CatalogProfileReader::read(file->bytes());
        }
    }
    if (decoded.empty()) return {orivetiOD200()};

    std::unordered_set<std::string> seen;
    std::vector<std::pair<std::string, HeadphoneProfile>> keyed;
    keyed.reserve(decoded.size());
    for (HeadphoneProfile& profile : decoded) {
        // The first profile with an identifier stays and later ones are dropped, the same choice
        // profile() makes when it fills its maps.
        if (!seen.insert(profile.id).second) continue;
        std::string key = catalog_text::caseInsensitiveSortKey(profile.modelName);
        keyed.emplace_back(std::move(key), std::move(profile));
    }
    // Keys are computed once per profile, not per comparison. The stable sort keeps file order
    // between equal keys, as for two names that differ only in case.
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<HeadphoneProfile> sorted;
    sorted.reserve(keyed.size());
    for (auto& [key, profile] : keyed) sorted.push_back(std::move(profile));
    return sorted;
}

// The lock is held for the whole call, so during the first look-up other threads wait until the
// index or the map is ready.
std::optional<HeadphoneProfile> BundledProfileCatalog::profile(const std::string& id) {
    std::lock_guard<std::mutex> lock(idLock_);
    if (!idIndex_ && !idMap_) {
        if (std::optional<Index> index = loadIndex()) {
            // The map goes in empty and is filled through this reference, so its views are taken
            // from entries already in their final place.
            IdIndex& built = idIndex_.emplace(IdIndex{std::move(*index), {}});
            // Keys view the identifiers of the stored entries, which never change once stored.
            built.byID.reserve(built.index.entries.size());
            for (std::size_t position = 0; position < built.index.entries.size(); ++position) {
                // emplace ignores a key it already has: for the same identifier at positions 3 and
                // 7, position 3 stays.
                built.byID.emplace(built.index.entries[position].i, position);
            }
        }
    }
    if (idIndex_) {
        auto found = idIndex_->byID.find(id);
        if (found == idIndex_->byID.end()) return std::nullopt;
        // An entry whose bytes do not decode gives no value here; the whole-catalog map is not
        // tried after an index was accepted.
        return idIndex_->index.profile(idIndex_->index.entries[found->second]);
    }
    if (!idMap_) {
        std::unordered_map<std::string, HeadphoneProfile> byID;
        for (HeadphoneProfile& profile : decodeAllProfiles()) {
            // The key is copied out first, because the move on the next line takes the profile's
            // own identifier with it.
            std::string key = profile.id;
            byID.emplace(std::move(key), std::move(profile));
        }
        idMap_ = std::move(byID);
    }
    auto found = idMap_->find(id);
    if (found == idMap_->end()) return std::nullopt;
    return found->second;
}

}  // namespace sorvane
