// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/support/stored_record_list.h"

#include "core/support/lenient_json.h"

namespace sorvane::support {

using Bytes = UserDefaults::Bytes;

// The key is copied into key_ before it is moved into backup_; members are initialized in
// declaration order, so key_ must stay declared first.
StoredRecordList::StoredRecordList(UserDefaults& defaults, std::string key)
    : defaults_(defaults), key_(key), backup_(defaults, std::move(key)) {}

std::optional<std::vector<std::optional<nlohmann::json>>> StoredRecordList::storedElements() {
    std::optional<UserDefaults::Value> stored = defaults_.value(key_);
    if (!stored) return std::nullopt;
    const Bytes* bytes = std::get_if<Bytes>(&*stored);
    const auto elements =
        bytes
            ? LenientJson::arrayElements(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()))
            : std::nullopt;
    // Remembered before any return, so that a value of the wrong type, a broken array or partly
    // read text is copied by the next write().
    if (!elements || !elements->wellFormed || defaults_.partlyReadText(key_)) backup_.remember(storedOriginal());
    if (!elements) return std::nullopt;
    std::vector<std::optional<nlohmann::json>> parsed;
    // A failed element stays in the list as an empty optional, which load() counts as refused.
    for (std::string_view element : elements->parts) parsed.push_back(LenientJson::parse(element));
    return parsed;
}

UserDefaults::Value StoredRecordList::storedOriginal() const {
    if (std::optional<std::string> text = defaults_.partlyReadText(key_)) return *text;
    // Requires an existing entry; the callers get here only after a value was found.
    return *defaults_.value(key_);
}

bool StoredRecordList::write(const nlohmann::ordered_json& array) {
    // The copy must come first, since set() replaces the only original.
    if (!backup_.copyBeforeOverwrite()) return false;
    const std::string text = array.dump();
    defaults_.set(key_, Bytes(text.begin(), text.end()));
    return true;
}

}  // namespace sorvane::support
