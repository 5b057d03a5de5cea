// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A list of records kept as one JSON array in a settings entry. It is read element by element, so one
// damaged record never loses the others, and a stored value that could not be read whole is copied to
// a backup entry before it is first overwritten.
#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/support/json_error.h"
#include "core/support/record_salvage.h"
#include "core/support/unreadable_value_backup.h"
#include "core/support/user_defaults.h"

namespace sorvane::support {

class StoredRecordList {
public:
    StoredRecordList(UserDefaults& defaults, std::string key);

    // The stored elements in stored order, each passed through `decode`; an element that is not JSON
    // on its own (a bad byte or number) or that `decode` refuses (by throwing) is skipped. A missing
    // entry gives an empty list; an entry that is not a JSON array in a data value, or holds a
    // refused element, is remembered as unreadable. In a value whose structure is damaged, or whose
    // base64 text in the settings file was, every record still whole is found by where it starts,
    // in each alignment of the text after the damage; a record found so must be one of the list's own
    // (see RecordSalvage::atOwnLevel). The names (`nameKey`) of the records that were left out are
    // kept for lostRecordNames().
    template <class Record>
    std::vector<Record> load(const std::function<Record(const nlohmann::json&)>& decode,
                             std::string_view nameKey = "name");

    // The names of the records the last load() left out, where they could be read, in stored order.
    const std::vector<std::string>& lostRecordNames() const { return lostNames_; }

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
    // the value is not a JSON array; the value is remembered as unreadable when it is damaged.
    std::optional<std::vector<std::optional<nlohmann::json>>> storedElements();
    // The stored value as the settings file held it: its damaged text when it was read only in part.
    UserDefaults::Value storedOriginal() const;

    UserDefaults& defaults_;
    std::string key_;
    UnreadableValueBackup backup_;
    std::vector<std::string> lostNames_;
};

template <class Record>
std::vector<Record> StoredRecordList::load(const std::function<Record(const nlohmann::json&)>& decode,
                                           std::string_view nameKey) {
    std::vector<Record> records;
    const std::optional<std::vector<std::optional<nlohmann::json>>> elements = storedElements();
    // A list whose structure is whole keeps every record read normally, also when others are refused.
    const bool structureDamaged = backup_.holdsUncopiedValue();
    bool refusedAny = false;
    std::vector<RecordSalvage::Kept> readWhole;
    for (const std::optional<nlohmann::json>& element :
         elements.value_or(std::vector<std::optional<nlohmann::json>>{})) {
        try {
            if (!element) throw JsonError("not JSON");
            records.push_back(decode(*element));
            readWhole.push_back({0.0, *element});
        } catch (const std::exception&) {
            refusedAny = true;
        }
    }
    if (refusedAny) backup_.remember(storedOriginal());
    if (!structureDamaged) {
        if (refusedAny)
            lostNames_ = RecordSalvage::namesLeftOut(RecordSalvage::decodingsOf(defaults_, key_), readWhole, nameKey);
        return records;
    }
    // Damaged: every record of the list still whole, in any decoding, once each and in stored order.
    std::vector<RecordSalvage::Kept> kept;
    const std::vector<RecordSalvage::Decoding> decodings = RecordSalvage::decodingsOf(defaults_, key_);
    records = RecordSalvage::salvage<Record>(decodings, decode, kept);
    lostNames_ = RecordSalvage::namesLeftOut(decodings, kept, nameKey);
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
