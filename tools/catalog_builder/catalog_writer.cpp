// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalog_writer.h"

#include <nlohmann/json.hpp>

#include <stdexcept>

namespace sorvane::catalog_builder {

// Grows the catalog text and its index entries side by side, so a byte range recorded on adding a
// profile still holds in the finished catalog. Each profile is checked by parsing its own dump
// before anything is stored, so a rejected one leaves both unchanged.
void CatalogWriter::add(const HeadphoneProfile& profile) {
    const std::string object = profile.toJson().dump();
    if (!(HeadphoneProfile::fromJson(nlohmann::json::parse(object)) == profile)) {
        throw std::runtime_error("profile " + profile.id + " does not read back equal to itself");
    }
    if (!entries_.empty()) body_ += kSeparator;
    // Taken after the separator, so the range starts at the object itself: with a 100-byte first
    // object, the offsets are 2 and 2 + 100 + 2 = 104.
    const std::size_t offset = kOpening.size() + body_.size();
    body_ += object;

    nlohmann::ordered_json entry;
    entry["i"] = profile.id;
    entry["m"] = profile.modelName;
    if (profile.measurementProvider) entry["p"] = *profile.measurementProvider;
    if (profile.wearStyle) entry["w"] = rawValue(*profile.wearStyle);
    entry["o"] = offset;
    entry["l"] = object.size();
    entries_.push_back(entry.dump());
}

std::string CatalogWriter::catalogJson() const {
    std::string json(kOpening);
    json += body_;
    // kClosing begins with the newline that ends the last object's line; with no entries, kOpening
    // has already supplied it.
    json += entries_.empty() ? std::string_view("]\n") : kClosing;
    return json;
}

std::string CatalogWriter::indexJson() const {
    std::string json = "{\"catalogBytes\":" + std::to_string(catalogJson().size()) +
                       ",\"count\":" + std::to_string(entries_.size()) + ",\"entries\":[\n";
    for (std::size_t n = 0; n < entries_.size(); ++n) {
        if (n > 0) json += ",\n";
        json += entries_[n];
    }
    json += "\n]}\n";
    return json;
}

}  // namespace sorvane::catalog_builder
