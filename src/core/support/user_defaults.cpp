// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/support/user_defaults.h"

#include <cmath>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "core/support/atomic_file.h"
#include "core/support/base64.h"
#include "core/support/lenient_json.h"
#include "core/support/log.h"
#include "core/support/record_salvage.h"
#include "core/support/unicode_text.h"

namespace sorvane::support {
namespace {

using Json = nlohmann::json;
using Value = UserDefaults::Value;
using Bytes = UserDefaults::Bytes;

// What is left of an entry whose text is damaged (the text between the entries read whole around it):
// its key and, for a bytes value, its base64 text up to the last quote, as far as they can be found.
struct DamagedEntry {
    std::optional<std::string> key;
    // Set only when the type still reads as "bytes" and the value still opens with a quote;
    // otherwise the entry's raw text is kept instead.
    std::optional<std::string> bytesText;
};

// The string token at the start of `text` (after white space, commas and brackets) followed by ':'.
std::optional<std::string> leadingKey(std::string_view text) {
    const std::size_t start = text.find_first_not_of(" \t\r\n,{}");
    if (start == std::string_view::npos || text[start] != '"') return std::nullopt;
    // The scan steps over a backslash together with the character after it, so an escaped quote
    // does not end the token. That step can pass the end of the text, which the size check below
    // catches.
    std::size_t end = start + 1;
    while (end < text.size() && text[end] != '"') end += text[end] == '\\' ? 2 : 1;
    if (end >= text.size() || text.find_first_not_of(" \t\r\n", end + 1) != text.find(':', end + 1))
        return std::nullopt;
    // Parsed with its quotes as a JSON string so that escapes are undone: the token "a\"b" gives
    // the key a"b.
    const std::optional<Json> key = LenientJson::parse(text.substr(start, end + 1 - start));
    return key && key->is_string() ? std::optional(key->get<std::string>()) : std::nullopt;
}

// The position just after `"<name>"` and the ':' behind it in `text`, if found.
std::optional<std::size_t> afterName(std::string_view text, std::string_view name) {
    const std::string quoted = "\"" + std::string(name) + "\"";
    const std::size_t at = text.find(quoted);
    if (at == std::string_view::npos) return std::nullopt;
    const std::size_t colon = text.find_first_not_of(" \t\r\n", at + quoted.size());
    if (colon == std::string_view::npos || text[colon] != ':') return std::nullopt;
    // The result is the first character of the value, not the white space before it: for "type":
    // "bytes" the colon is at 6 and the result is 8.
    const std::size_t value = text.find_first_not_of(" \t\r\n", colon + 1);
    return value == std::string_view::npos ? std::nullopt : std::optional(value);
}

DamagedEntry damagedEntry(std::string_view text) {
    DamagedEntry entry{leadingKey(text), std::nullopt};
    const std::optional<std::size_t> type = afterName(text, "type");
    const std::optional<std::size_t> value = afterName(text, "value");
    if (!type || !text.substr(*type).starts_with("\"bytes\"") || !value || text[*value] != '"') return entry;
    // Entries are written with the type before the value, so the last quote is normally the one
    // that closes the base64 text. Searching from the end keeps a stray quote inside that text
    // from cutting it short.
    const std::size_t lastQuote = text.rfind('"');
    // When the closing quote is lost, the last one found is the value's opening quote, and
    // everything up to the end of the text is taken. With "value":"QUJD" the quotes are at 8 and
    // 13, and the four characters from 9 on are kept.
    const std::size_t end = lastQuote > *value ? lastQuote : text.size();
    entry.bytesText = std::string(text.substr(*value + 1, end - *value - 1));
    return entry;
}

// Whether `text` holds anything but what stands between two entries.
bool holdsContent(std::string_view text) {
    return text.find_first_not_of(" \t\r\n,{}") != std::string_view::npos;
}

// JSON has no form for NaN or infinity: the library would write null, which readDouble refuses at
// the next load, so set rejects such values up front.
bool isFiniteValue(const Value& value) {
    if (const auto* number = std::get_if<double>(&value)) return std::isfinite(*number);
    if (const auto* numbers = std::get_if<std::vector<double>>(&value)) {
        for (double number : *numbers) {
            if (!std::isfinite(number)) return false;
        }
    }
    return true;
}

// Text that is not valid UTF-8 gets U+FFFD in place of each bad sequence, as the file will hold it.
void repairText(Value& value) {
    // set calls this before it compares with the stored value, so setting the same ill-formed text
    // twice counts as no change the second time.
    if (auto* text = std::get_if<std::string>(&value)) *text = validUtf8(*text);
    if (auto* texts = std::get_if<std::vector<std::string>>(&value)) {
        for (std::string& text : *texts) text = validUtf8(text);
    }
}

// Each entry is written as {"type": ..., "value": ...} so its type survives the round trip.
struct ValueToJson {
    // The type names here must match those in valueFromJson; a name it does not know makes the
    // entry unreadable at the next load.
    Json operator()(bool v) const { return {{"type", "bool"}, {"value", v}}; }
    Json operator()(std::int64_t v) const { return {{"type", "integer"}, {"value", v}}; }
    Json operator()(double v) const { return {{"type", "double"}, {"value", v}}; }
    Json operator()(const std::string& v) const { return {{"type", "string"}, {"value", v}}; }
    Json operator()(const Bytes& v) const { return {{"type", "bytes"}, {"value", Base64::encode(v)}}; }
    Json operator()(const std::vector<bool>& v) const { return {{"type", "bools"}, {"value", v}}; }
    Json operator()(const std::vector<std::int64_t>& v) const { return {{"type", "integers"}, {"value", v}}; }
    Json operator()(const std::vector<double>& v) const { return {{"type", "doubles"}, {"value", v}}; }
    Json operator()(const std::vector<std::string>& v) const { return {{"type", "strings"}, {"value", v}}; }
    Json operator()(const std::vector<Bytes>& v) const {
        Json array = Json::array();
        for (const Bytes& bytes : v) array.push_back(Base64::encode(bytes));
        return {{"type", "byteArrays"}, {"value", array}};
    }
};

std::optional<bool> readBool(const Json& j) {
    return j.is_boolean() ? std::optional(j.get<bool>()) : std::nullopt;
}

std::optional<std::int64_t> readInteger(const Json& j) {
    // An unsigned number past the signed range would wrap on conversion: 9223372036854775808 would
    // come back as -9223372036854775808. It is refused instead, and 2.0 fails the check below
    // because it is not an integer.
    if (j.is_number_unsigned() && j.get<std::uint64_t>() > static_cast<std::uint64_t>(INT64_MAX)) return std::nullopt;
    return j.is_number_integer() ? std::optional(j.get<std::int64_t>()) : std::nullopt;
}

std::optional<double> readDouble(const Json& j) {
    if (!j.is_number()) return std::nullopt;
    double number = j.get<double>();
    return std::isfinite(number) ? std::optional(number) : std::nullopt;
}

std::optional<std::string> readString(const Json& j) {
    return j.is_string() ? std::optional(j.get<std::string>()) : std::nullopt;
}

std::optional<Bytes> readBytes(const Json& j) {
    return j.is_string() ? Base64::decode(j.get_ref<const std::string&>()) : std::nullopt;
}

template <class T, class Read>
std::optional<std::vector<T>> readArray(const Json& j, Read read) {
    if (!j.is_array()) return std::nullopt;
    std::vector<T> values;
    for (const Json& element : j) {
        auto value = read(element);
        // One bad element fails the whole array, because dropping it would silently shift the ones
        // after it. An empty array is fine and gives an empty vector.
        if (!value) return std::nullopt;
        values.push_back(std::move(*value));
    }
    return values;
}

template <class T>
std::optional<Value> asValue(std::optional<T> value) {
    return value ? std::optional<Value>(std::move(*value)) : std::nullopt;
}

// The type name alone selects the reader, and no reader turns text into a number:
// {"type":"integer","value":"5"} gives none rather than 5. An unknown type name gives none too,
// and load treats that as damage.
std::optional<Value> valueFromJson(const Json& entry) {
    if (!entry.is_object() || !entry.contains("value")) return std::nullopt;
    auto type = entry.find("type");
    if (type == entry.end() || !type->is_string()) return std::nullopt;
    const std::string& name = type->get_ref<const std::string&>();
    const Json& v = entry["value"];
    if (name == "bool") return asValue(readBool(v));
    if (name == "integer") return asValue(readInteger(v));
    if (name == "double") return asValue(readDouble(v));
    if (name == "string") return asValue(readString(v));
    if (name == "bytes") return asValue(readBytes(v));
    if (name == "bools") return asValue(readArray<bool>(v, readBool));
    if (name == "integers") return asValue(readArray<std::int64_t>(v, readInteger));
    if (name == "doubles") return asValue(readArray<double>(v, readDouble));
    if (name == "strings") return asValue(readArray<std::string>(v, readString));
    if (name == "byteArrays") return asValue(readArray<Bytes>(v, readBytes));
    return std::nullopt;
}

constexpr std::string_view logCategory = "settings";

}  // namespace

UserDefaults::UserDefaults() = default;

UserDefaults::UserDefaults(std::filesystem::path file) : file_(std::move(file)) {
    AtomicFile::removeLeftoverTemporaries(*file_);
    load();
}

UserDefaults::~UserDefaults() {
    saveHeldChanges();
}

UserDefaults::HeldSaves::HeldSaves(UserDefaults& defaults) : defaults_(defaults) {
    std::lock_guard lock(defaults_.mutex_);
    // A count, not a flag, so that holds may overlap; saving resumes when the last one ends.
    ++defaults_.savesHeld_;
}

// Ending the last hold does not save by itself; the owner must still call saveHeldChanges or flush
// to have the changes written soon.
UserDefaults::HeldSaves::~HeldSaves() {
    std::lock_guard lock(defaults_.mutex_);
    --defaults_.savesHeld_;
}

void UserDefaults::saveHeldChanges() {
    std::lock_guard lock(mutex_);
    if (holdsUnsavedChanges_) saveLocked();
}

void UserDefaults::load() {
    AtomicFile::ReadResult file = AtomicFile::load(*file_);
    if (file.status == AtomicFile::ReadResult::Status::missing) return;
    if (file.status == AtomicFile::ReadResult::Status::unreadable) {
        refuseWrites("cannot read " + file_->string() + ": " + file.error.message());
        return;
    }
    // Entry by entry, so a bad byte or number costs only the entry that holds it.
    const auto entries = LenientJson::objectMembers(file.contents);
    bool damaged = !entries || !entries->wellFormed;
    if (entries) {
        for (const LenientJson::Member& entry : entries->parts) {
            std::optional<Json> json = entry.key ? LenientJson::parse(entry.text) : std::nullopt;
            std::optional<Value> value = json ? valueFromJson(*json) : std::nullopt;
            if (!value) damaged = true;
            // Once anything is damaged, storing stops, because readAroundDamage clears the map and
            // reads the whole text again by another route. A value here implies a key, so the
            // dereference holds.
            if (!damaged) values_.insert_or_assign(*entry.key, std::move(*value));
        }
    }
    if (damaged) readAroundDamage(file.contents);
    if (!damaged) return;
    // Keep what could not be read before a later save overwrites it; without a copy the file
    // stays as it is.
    std::error_code error;
    // This must come before any save: the first change rewrites the file from values_, which lacks
    // whatever could not be decoded.
    damagedCopy_ = AtomicFile::keepDamagedCopy(*file_, file.contents, error);
    if (damagedCopy_) {
        log::warning(logCategory, "kept a copy of the damaged " + file_->string() + " as " + damagedCopy_->string());
    } else {
        refuseWrites("cannot keep a copy of the damaged " + file_->string() + ": " + error.message());
    }
}

void UserDefaults::readAroundDamage(std::string_view text) {
    // Every entry still whole is found by where entries start, so damage that breaks the file's
    // structure (a bad byte on a quote or bracket, a quote inside a value) costs only its own entry.
    values_.clear();
    // End of the last entry taken whole. With whole entries at 1 to 40 and 80 to 120, the text
    // from 40 to 80 goes to keepDamagedEntry, unless it is only commas, braces and white space.
    std::size_t readTo = 0;
    const auto readDamaged = [&](std::size_t end) {
        const std::string_view between = text.substr(readTo, end - readTo);
        if (holdsContent(between)) keepDamagedEntry(between);
    };
    RecordSalvage::scanMembers(text, [&](const RecordSalvage::Found& found) {
        // Exactly a type and a value: an entry whose closing bracket is lost reads on into the next
        // entry, which must not be taken as part of it.
        if (found.json.size() != 2 || !found.json.contains("type") || !found.json.contains("value")) return false;
        std::optional<Value> value = valueFromJson(found.json);
        // A rejected find leaves readTo where it was, so its text ends up in the next damaged
        // stretch instead of being passed over.
        if (!value) return false;
        readDamaged(found.start);
        values_.insert_or_assign(*found.key, std::move(*value));
        readTo = found.end;
        return true;
    });
    readDamaged(text.size());
}

void UserDefaults::keepDamagedEntry(std::string_view text) {
    const DamagedEntry entry = damagedEntry(text);
    // With no name there is nothing to store it under. The text survives in the copy of the file
    // that load makes next or, when that fails, in the file, which is then left alone.
    if (!entry.key) {
        log::warning(logCategory, "an entry of " + file_->string() + " could not be read, nor its name");
        return;
    }
    unreadableKeys_.push_back(*entry.key);
    if (entry.bytesText) {
        // Decoded around the damage; the text as the file held it stays available for a backup.
        values_.insert_or_assign(*entry.key, Base64::decodeAround(*entry.bytesText));
        partlyRead_.insert_or_assign(*entry.key, validUtf8(*entry.bytesText));
        return;
    }
    // Any other value is kept as the file's text under a backup entry that nothing overwrites.
    std::string backup = *entry.key + ".unreadable";
    for (int suffix = 2; values_.contains(backup); ++suffix)
        backup = *entry.key + ".unreadable." + std::to_string(suffix);
    values_.insert_or_assign(backup, validUtf8(text));
    log::warning(logCategory, "the setting " + *entry.key + " could not be read; its text is kept as " + backup);
}

void UserDefaults::refuseWrites(std::string reason) {
    // Set only during load and never cleared, so a refusal lasts as long as the store: saveLocked
    // then reports it instead of writing.
    writeRefusal_ = std::move(reason);
    log::warning(logCategory, *writeRefusal_ + "; settings are kept in memory only");
}

std::optional<UserDefaults::Value> UserDefaults::value(std::string_view key) const {
    std::lock_guard lock(mutex_);
    auto found = values_.find(key);
    if (found == values_.end()) return std::nullopt;
    return found->second;
}

bool UserDefaults::contains(std::string_view key) const {
    std::lock_guard lock(mutex_);
    return values_.find(key) != values_.end();
}

std::string UserDefaults::freeUnreadableCopyKey(std::string_view key) const {
    const std::string base = std::string(key) + ".unreadable";
    std::lock_guard lock(mutex_);
    std::string candidate = base;
    // With k.unreadable and k.unreadable.2 taken, the result is k.unreadable.3. The name is not
    // reserved, only free at the time of the call.
    for (int suffix = 2; values_.find(candidate) != values_.end(); ++suffix) {
        candidate = base + "." + std::to_string(suffix);
    }
    return candidate;
}

std::vector<std::string> UserDefaults::unreadableKeys() const {
    std::lock_guard lock(mutex_);
    return unreadableKeys_;
}

std::vector<std::string> UserDefaults::keys() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> result;
    for (const auto& [key, value] : values_) result.push_back(key);
    return result;
}

std::optional<std::string> UserDefaults::partlyReadText(std::string_view key) const {
    std::lock_guard lock(mutex_);
    auto found = partlyRead_.find(key);
    if (found == partlyRead_.end()) return std::nullopt;
    return found->second;
}

void UserDefaults::set(std::string_view key, Value value) {
    if (!isFiniteValue(value)) throw std::invalid_argument(std::string(key) + ": cannot store a non-finite number");
    repairText(value);
    {
        // The lock covers the change and its save but ends before notify, which takes the same
        // non-recursive mutex.
        std::lock_guard lock(mutex_);
        auto found = values_.find(key);
        // An equal value neither saves nor calls observers. The type counts as well: integer 1 and
        // double 1.0 are different values, so replacing one by the other is a change.
        if (found != values_.end() && found->second == value) return;
        if (auto partly = partlyRead_.find(key); partly != partlyRead_.end()) partlyRead_.erase(partly);
        if (found != values_.end()) {
            found->second = std::move(value);
        } else {
            values_.emplace(std::string(key), std::move(value));
        }
        saveOrHoldLocked();
    }
    notify(std::string(key));
}

void UserDefaults::remove(std::string_view key) {
    {
        std::lock_guard lock(mutex_);
        auto found = values_.find(key);
        if (found == values_.end()) return;
        values_.erase(found);
        if (auto partly = partlyRead_.find(key); partly != partlyRead_.end()) partlyRead_.erase(partly);
        saveOrHoldLocked();
    }
    notify(std::string(key));
}

UserDefaults::ObserverId UserDefaults::observe(std::string key, ChangeCallback callback) {
    std::lock_guard lock(mutex_);
    // Ids only grow, and observers_ is ordered by id, so notify calls the observers of a key in
    // the order they were added.
    ObserverId id = nextObserverId_++;
    observers_.emplace(id, std::make_pair(std::move(key), std::move(callback)));
    return id;
}

void UserDefaults::removeObserver(ObserverId id) {
    std::lock_guard lock(mutex_);
    // An unknown id is ignored. A notify already under way on another thread works on its own
    // copies and may still call the removed callback.
    observers_.erase(id);
}

std::optional<std::string> UserDefaults::lastSaveError() const {
    std::lock_guard lock(mutex_);
    return lastSaveError_;
}

std::optional<std::filesystem::path> UserDefaults::damagedCopy() const {
    std::lock_guard lock(mutex_);
    return damagedCopy_;
}

std::optional<std::string> UserDefaults::writeRefusal() const {
    std::lock_guard lock(mutex_);
    return writeRefusal_;
}

bool UserDefaults::keepsChanges() const {
    std::lock_guard lock(mutex_);
    return !writeRefusal_ && !lastSaveError_;
}

bool UserDefaults::canSaveNow() const {
    std::lock_guard lock(mutex_);
    if (writeRefusal_) return false;
    if (!file_) return true;
    // Although const, this creates the folder if needed, just as a save would. The probe uses the
    // size of the full encoded text, because every save rewrites the whole file.
    std::error_code failure = AtomicFile::createFolders(file_->parent_path(), 0700);
    if (!failure) failure = AtomicFile::probeWrite(*file_, encodedLocked().size());
    return !failure;
}

bool UserDefaults::flush() {
    std::lock_guard lock(mutex_);
    if (file_ && (lastSaveError_ || holdsUnsavedChanges_) && !writeRefusal_) saveLocked();
    return !lastSaveError_;
}

// The caller must hold mutex_, as for each method here whose name ends in Locked; none of them
// takes it.
void UserDefaults::saveOrHoldLocked() {
    if (savesHeld_ > 0) {
        holdsUnsavedChanges_ = true;
        return;
    }
    saveLocked();
}

std::string UserDefaults::encodedLocked() const {
    Json document = Json::object();
    for (const auto& [key, value] : values_) document[key] = std::visit(ValueToJson{}, value);
    // Text that is not valid UTF-8 is written with U+FFFD in its place, so one bad string cannot
    // stop every later save.
    return document.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

void UserDefaults::saveLocked() {
    // Cleared even when the write below fails; lastSaveError_ then records the failure and makes
    // flush try again.
    holdsUnsavedChanges_ = false;
    if (!file_) return;
    std::optional<std::string> error;
    if (writeRefusal_) {
        error = "not saved, the file is left unchanged: " + *writeRefusal_;
    } else {
        const std::string text = encodedLocked();
        // A settings file that is a symbolic link is written through to the file it names.
        std::error_code failure = AtomicFile::createFolders(file_->parent_path(), 0700);
        if (!failure) failure = AtomicFile::write(*file_, text, 0600);
        if (failure) error = "cannot save " + file_->string() + ": " + failure.message();
    }
    // Logged only when the message differs from the last one: a full disk met by ten changes in a
    // row gives one warning, and a success in between lets the next failure be logged again.
    if (error && error != lastSaveError_) log::warning(logCategory, *error);
    lastSaveError_ = std::move(error);
}

void UserDefaults::notify(const std::string& key) {
    // The callbacks are copied under the lock and run without it, so they may read or change the
    // store, or remove themselves, while the loop goes on.
    std::vector<ChangeCallback> callbacks;
    {
        std::lock_guard lock(mutex_);
        for (const auto& [id, observer] : observers_) {
            if (observer.first == key) callbacks.push_back(observer.second);
        }
    }
    for (const auto& callback : callbacks) callback(key);
}

}  // namespace sorvane::support
