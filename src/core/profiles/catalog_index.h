// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A usable catalog index: the entries in file order and the catalog bytes they point into.
#include "core/models/headphone_profile.h"
#include "core/profiles/index_entry.h"
#include "core/profiles/mapped_file.h"

#include <memory>
#include <optional>
#include <vector>

namespace sorvane {

struct CatalogIndex {
    std::vector<IndexEntry> entries;
    std::shared_ptr<const MappedFile> catalog;

    // Decodes the profile in the entry's byte range; no value when the range is empty, negative or
    // reaches beyond the catalog, or when its bytes do not decode. Keeps nothing.
    std::optional<HeadphoneProfile> profile(const IndexEntry& entry) const;
};

}  // namespace sorvane
