// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Small catalogs on disk for the catalog and browser tests: profiles written in the shipped layout
// (one object per line inside the array) with an index of their byte ranges, in a temporary folder.
#include "core/models/headphone_profile.h"
#include "core/profiles/index_entry.h"

#include <nlohmann/json.hpp>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace sorvane::testing {

// Provides test profiles and the files to hold them. Profiles differ in identifier, model,
// provider and wear style, and the remaining fields are fixed. The fixture owns a temporary folder
// that lasts as long as the object. Call writeCatalog() before writeIndex(): it returns the
// entries to index and stores the byte count that writeIndex() uses unless given another. Both go
// through write(), which tests also call directly to store broken text.
inline HeadphoneProfile catalogProfile(const std::string& id, const std::string& model,
                                       std::optional<std::string> provider = std::nullopt,
                                       std::optional<HeadphoneWearStyle> wear = std::nullopt) {
    return HeadphoneProfile(id, model, "AutoEq", std::move(provider), HeadphoneProfile::ProfileType::parametric, -3.5,
                            {ParametricFilterSpec(ParametricFilterSpec::Shape::peaking, 1000, 2, 1.4)}, std::nullopt,
                            std::nullopt, wear, false);
}

class CatalogFixture {
public:
    CatalogFixture() {
        std::string pattern = (std::filesystem::temp_directory_path() / "zephra-catalog-XXXXXX").string();
        // mkdtemp() replaces the six X characters in place, so it needs a writable buffer, and
        // afterwards the string holds the real name. If it fails, the folder stays empty.
        folder_ = ::mkdtemp(pattern.data()) != nullptr ? std::filesystem::path(pattern) : std::filesystem::path();
    }
    ~CatalogFixture() {
        // The overload with an error code does not throw on a failed removal; an exception leaving
        // a destructor would end the program.
        std::error_code ignored;
        if (!folder_.empty()) std::filesystem::remove_all(folder_, ignored);
    }
    // A copy would share the folder, and the first of the two to be destroyed would delete it for
    // the other.
    CatalogFixture(const CatalogFixture&) = delete;
    CatalogFixture& operator=(const CatalogFixture&) = delete;

    const std::filesystem::path& folder() const { return folder_; }

    // Writes the catalog and returns the index entries of its profiles, in file order.
    std::vector<IndexEntry> writeCatalog(const std::vector<HeadphoneProfile>& profiles) {
        std::string text = "[\n";
        std::vector<IndexEntry> entries;
        for (const HeadphoneProfile& profile : profiles) {
            // The list is empty only before the first profile, so separators go between objects
            // and none follows the last, which JSON would not allow.
            if (!entries.empty()) text += ",\n";
            const std::string object = profile.toJson().dump();
            std::optional<std::string> wear;
            if (profile.wearStyle) wear = std::string(rawValue(*profile.wearStyle));
            // The entry is made before the object is appended, so the text size is the object's
            // offset. The opening takes two bytes, so the first offset is 2; if that object has
            // 200 bytes, the next one starts at 2 + 200 + 2 = 204.
            entries.push_back({profile.id, profile.modelName, profile.measurementProvider, wear,
                               static_cast<std::int64_t>(text.size()), static_cast<std::int64_t>(object.size())});
            text += object;
        }
        text += "\n]\n";
        write("BundledProfiles.json", text);
        // This is taken after the closing bracket is added, so it equals the size of the file.
        catalogBytes_ = static_cast<std::int64_t>(text.size());
        return entries;
    }

    // Writes an index; the byte count and entry count default to the true ones.
    void writeIndex(const std::vector<IndexEntry>& entries, std::optional<std::int64_t> catalogBytes = std::nullopt,
                    std::optional<std::int64_t> count = std::nullopt) {
        // A test can pass a wrong byte count or entry count to make an index that does not fit its
        // catalog or itself.
        nlohmann::json index = {{"catalogBytes", catalogBytes.value_or(catalogBytes_)},
                                {"count", count.value_or(static_cast<std::int64_t>(entries.size()))},
                                {"entries", nlohmann::json::array()}};
        for (const IndexEntry& entry : entries) {
            nlohmann::json object = {{"i", entry.i}, {"m", entry.m}, {"o", entry.o}, {"l", entry.l}};
            // An absent provider or wear style leaves its key out instead of writing null.
            if (entry.p) object["p"] = *entry.p;
            if (entry.w) object["w"] = *entry.w;
            index["entries"].push_back(object);
        }
        write("BundledProfilesIndex.json", index.dump());
    }

    void write(const std::string& name, const std::string& text) {
        // Binary mode keeps a line break at one byte, which the stored offsets depend on. The
        // stream is a temporary, so the file is flushed and closed when the statement ends and can
        // be read right after. An existing file is replaced.
        std::ofstream(folder_ / name, std::ios::binary | std::ios::trunc) << text;
    }

private:
    std::filesystem::path folder_;
    std::int64_t catalogBytes_ = 0;
};

}  // namespace sorvane::testing
