#pragma once
// A list of records kept as one JSON array in a settings entry. It is read element by element, so one
// damaged record never loses the others, and a stored value that could not be read whole is copied to
// a backup entry before it is first overwritten.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/support/unreadable_value_backup.h"
#include "core/support/user_defaults.h"

namespace sorvane {

class StoredRecordList {
public:
    StoredRecordList(support::UserDefaults& defaults, std::string key);

    // The stored elements in stored order, each passed through `decode`; an element that `decode`
    // refuses (by throwing) is skipped. A missing entry gives an empty list; an entry that is not a
    // JSON array in a data value, or holds a refused element, is remembered as unreadable.
    template <class Record>
    std::vector<Record> load(const std::function<Record(const nlohmann::json&)>& decode);

    // Stores the array over the entry as compact UTF-8 JSON. The first write after an unreadable load
    // first copies the old value to backupKey(); when that copy fails nothing is written.
    // Returns whether the array was stored.
    bool write(const nlohmann::ordered_json& array);

    // Where the unreadable value was or will be copied: "<key>.unreadable", or with ".2", ".3", …
    // appended when that entry already holds an older copy.
    std::optional<std::string> backupKey() const { return backup_.backupKey(); }
    bool loadedUnreadableValue() const { return backup_.holdsUnreadableValue(); }

private:
    // The stored elements, or none (and the value marked unreadable) when it is not a JSON array.
    std::optional<nlohmann::json> storedArray();

    support::UserDefaults& defaults_;
    std::string key_;
    support::UnreadableValueBackup backup_;
};

template <class Record>
std::vector<Record> StoredRecordList::load(const std::function<Record(const nlohmann::json&)>& decode) {
    std::vector<Record> records;
    std::optional<nlohmann::json> array = storedArray();
    if (!array) return records;
    bool refusedAny = false;
    for (const nlohmann::json& element : *array) {
        try {
            records.push_back(decode(element));
        } catch (const std::exception&) {
            refusedAny = true;
        }
    }
    if (refusedAny) backup_.markUnreadable(*defaults_.value(key_));
    return records;
}

}  // namespace sorvane
