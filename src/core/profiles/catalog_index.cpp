// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/profiles/catalog_index.h"

#include <nlohmann/json.hpp>

namespace sorvane {

std::optional<HeadphoneProfile> CatalogIndex::profile(const IndexEntry& entry) const {
    if (catalog == nullptr) return std::nullopt;
    const std::string_view bytes = catalog->bytes();
    // Offset and length are checked separately against the size, so no sum can overflow.
    if (entry.o < 0 || entry.l < 1) return std::nullopt;
    const auto offset = static_cast<std::uint64_t>(entry.o);
    const auto length = static_cast<std::uint64_t>(entry.l);
    if (offset > bytes.size() || length > bytes.size() - offset) return std::nullopt;
    const std::string_view range = bytes.substr(offset, length);
    try {
        return HeadphoneProfile::fromJson(nlohmann::json::parse(range.begin(), range.end()));
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

}  // namespace sorvane
