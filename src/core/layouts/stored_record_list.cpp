/*
 * Reads a settings entry as a JSON array and replaces it on write. The backup object links the
 * two: reading marks a value it cannot use, and writing goes ahead only after the backup step
 * succeeds.
 */
#include "core/layouts/stored_record_list.h"

namespace sorvane {

using Bytes = support::UserDefaults::Bytes;

StoredRecordList::StoredRecordList(support::UserDefaults& defaults, std::string key)
    : defaults_(defaults), key_(key), backup_(defaults, std::move(key)) {}

std::optional<nlohmann::json> StoredRecordList::storedArray() {
    std::optional<support::UserDefaults::Value> stored = defaults_.value(key_);
    if (!stored) return std::nullopt;
    const Bytes* bytes = std::get_if<Bytes>(&*stored);
    if (bytes) {
        nlohmann::json parsed = nlohmann::json::parse(bytes->begin(), bytes->end(), nullptr, false);
        if (parsed.is_array()) return parsed;
    }
    // A value of another type and bytes that hold no array both end here.
    backup_.markUnreadable(std::move(*stored));
    return std::nullopt;
}

bool StoredRecordList::write(const nlohmann::ordered_json& array) {
    if (!backup_.backUpBeforeWrite()) return false;
    const std::string text = array.dump();
    defaults_.set(key_, Bytes(text.begin(), text.end()));
    return true;
}

}  // namespace sorvane
