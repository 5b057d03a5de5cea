// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Lays profiles out as the shipped catalog (one JSON array, each profile's object on its own line)
// and its byte-range index, so that every index range is exactly one profile's object.
#include "core/models/headphone_profile.h"

#include <string>
#include <vector>

namespace sorvane::catalog_builder {

class CatalogWriter {
public:
    // Appends one profile; throws std::runtime_error when it cannot be written or does not read back
    // equal to itself.
    void add(const HeadphoneProfile& profile);

    std::string catalogJson() const;
    std::string indexJson() const;
    std::size_t count() const { return entries_.size(); }

private:
    static constexpr std::string_view kOpening = "[\n";
    static constexpr std::string_view kSeparator = ",\n";
    static constexpr std::string_view kClosing = "\n]\n";

    std::string body_;
    std::vector<std::string> entries_;
};

}  // namespace sorvane::catalog_builder
