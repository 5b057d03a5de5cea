// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A list of records kept as one JSON array in a settings entry. It is read element by element, so one
// damaged record never loses the others, and a stored value that could not be read whole is copied to
// a backup entry before it is first overwritten.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/support/json_error.h"
#include "core/support/unreadable_value_backup.h"
#include "core/support/user_defaults.h"

namespace sorvane::support {

class StoredRecordList {
public:
    StoredRecordList(UserDefaults& defaults, std::string key);

    // The stored elements in stored order, each passed through `decode`; an element that is not JSON
    // on its own (a bad byte or number) or that `decode` refuses (by throwing) is skipped. A missing
    // entry gives an empty list; an entry that is not a JSON array in a data value, or holds a
    // refused element, is remembered as unreadable.
    template <class Record>
    std::vector<Record> load(const std::function<Record(const nlohmann::json&)>& decode);

    // Stores the array over the entry as compact UTF-8 JSON. The first write after an unreadable load
    // first copies the old value to backupKey(); when that copy fails nothing is written.
    // Returns whether the array was stored.
    bool write(const nlohmann::ordered_json& array);
    // Encodes every record with its toJson() and stores the array; when one holds a value JSON
    // cannot (a JsonError), nothing is written and the entry keeps its previous content.
    template <class Record>
    bool writeRecords(const std::vector<Record>& records);

    // Where the unreadable value was or will be copied: "<key>.unreadable", or with ".2", ".3", …
    // appended when that entry already holds an older copy.
    std::optional<std::string> backupKey() const { return backup_.backupKey(); }
    bool loadedUnreadableValue() const { return backup_.holdsUncopiedValue(); }

private:
    // The stored elements one by one (none for an element that is not JSON on its own), or none when
    // the value is not a JSON array; the value is remembered as unreadable when its array is damaged.
    std::optional<std::vector<std::optional<nlohmann::json>>> storedElements();
    // The stored value as the settings file held it: its damaged text when it was read only in part.
    UserDefaults::Value storedOriginal() const;

    // An object found where a record may start: right after the array's opening bracket or after a
    // "}," (a record, or an object inside one, which its decoder refuses).
    struct Candidate {
        std::size_t start;
        std::size_t end;
        nlohmann::json json;
    };
    // Every object in the stored text that starts where a record may start and parses on its own, in
    // order; for a value whose structure is damaged (a bad byte on a quote or bracket), so the records
    // after the damage are still found.
    std::vector<Candidate> candidateRecords() const;

    UserDefaults& defaults_;
    std::string key_;
    UnreadableValueBackup backup_;
};

template <class Record>
std::vector<Record> StoredRecordList::load(const std::function<Record(const nlohmann::json&)>& decode) {
    std::vector<Record> records;
    std::optional<std::vector<std::optional<nlohmann::json>>> elements = storedElements();
    if (!elements) return records;
    bool refusedAny = false;
    for (const std::optional<nlohmann::json>& element : *elements) {
        try {
            if (!element) throw JsonError("not JSON");
            records.push_back(decode(*element));
        } catch (const std::exception&) {
            refusedAny = true;
        }
    }
    if (refusedAny) backup_.remember(storedOriginal());
    if (!backup_.holdsUncopiedValue()) return records;
    std::vector<Record> found;
    std::size_t consumed = 0;
    for (const Candidate& candidate : candidateRecords()) {
        if (candidate.start < consumed) continue;
        try {
            found.push_back(decode(candidate.json));
            consumed = candidate.end;
        } catch (const std::exception&) {}
    }
    if (found.size() > records.size()) records = std::move(found);
    return records;
}

template <class Record>
bool StoredRecordList::writeRecords(const std::vector<Record>& records) {
    nlohmann::ordered_json array = nlohmann::ordered_json::array();
    try {
        for (const Record& record : records) array.push_back(record.toJson());
    } catch (const JsonError&) {
        return false;
    }
    return write(array);
}

}  // namespace sorvane::support
