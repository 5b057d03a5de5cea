// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/support/user_defaults.h"

#include <cmath>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "core/support/atomic_file.h"
#include "core/support/lenient_json.h"
#include "core/support/log.h"
#include "core/support/unicode_text.h"

namespace sorvane::support {
namespace {

using Json = nlohmann::json;
using Value = UserDefaults::Value;
using Bytes = UserDefaults::Bytes;

constexpr std::string_view kBase64Alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

std::string base64Encode(const Bytes& bytes) {
    std::string text;
    text.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        std::uint32_t chunk = static_cast<std::uint32_t>(bytes[i]) << 16;
        if (i + 1 < bytes.size()) chunk |= static_cast<std::uint32_t>(bytes[i + 1]) << 8;
        if (i + 2 < bytes.size()) chunk |= bytes[i + 2];
        text.push_back(kBase64Alphabet[(chunk >> 18) & 63]);
        text.push_back(kBase64Alphabet[(chunk >> 12) & 63]);
        text.push_back(i + 1 < bytes.size() ? kBase64Alphabet[(chunk >> 6) & 63] : '=');
        text.push_back(i + 2 < bytes.size() ? kBase64Alphabet[chunk & 63] : '=');
    }
    return text;
}

std::optional<Bytes> base64Decode(std::string_view text) {
    if (text.size() % 4 != 0) return std::nullopt;
    Bytes bytes;
    bytes.reserve(text.size() / 4 * 3);
    for (std::size_t i = 0; i < text.size(); i += 4) {
        std::uint32_t chunk = 0;
        int padding = 0;
        for (std::size_t j = 0; j < 4; ++j) {
            char c = text[i + j];
            std::size_t digit = 0;
            if (c == '=' && i + 4 == text.size() && j >= 2) {
                ++padding;
            } else if (padding > 0 || (digit = kBase64Alphabet.find(c)) == std::string_view::npos) {
                return std::nullopt;
            }
            chunk = (chunk << 6) | static_cast<std::uint32_t>(c == '=' ? 0 : digit);
        }
        bytes.push_back(static_cast<std::uint8_t>(chunk >> 16));
        if (padding < 2) bytes.push_back(static_cast<std::uint8_t>(chunk >> 8));
        if (padding < 1) bytes.push_back(static_cast<std::uint8_t>(chunk));
    }
    return bytes;
}

// Decodes base64 text whose damage (a byte outside the alphabet, a cut-off end) costs only the group
// of four characters that holds it: that group gives three bytes that are never valid UTF-8, so a
// document inside loses the record they fall into and keeps the rest.
Bytes base64DecodeAround(std::string_view text) {
    constexpr std::uint8_t filler = 0xFF;
    Bytes bytes;
    bytes.reserve(text.size() / 4 * 3 + 3);
    for (std::size_t i = 0; i < text.size(); i += 4) {
        const std::string_view group = text.substr(i, 4);
        std::uint32_t chunk = 0;
        std::size_t digits = 0;
        bool damaged = false;
        for (char c : group) {
            const std::size_t digit = kBase64Alphabet.find(c);
            if (c == '=' && i + 4 >= text.size() && digits >= 2) break;
            if (digit == std::string_view::npos) damaged = true;
            chunk = (chunk << 6) | static_cast<std::uint32_t>(digit & 63);
            ++digits;
        }
        if (damaged) {
            bytes.insert(bytes.end(), 3, filler);
            continue;
        }
        chunk <<= 6 * (4 - digits);
        for (std::size_t byte = 0; byte + 1 < digits; ++byte) {
            bytes.push_back(static_cast<std::uint8_t>(chunk >> (16 - 8 * byte)));
        }
    }
    return bytes;
}

// The text of a "bytes" entry that the strict reader refused, as far as it can be found: the entry's
// "value" string up to its closing quote or the end of the text.
std::optional<std::string> damagedBytesText(std::string_view entryText) {
    const auto members = LenientJson::objectMembers(entryText);
    if (!members) return std::nullopt;
    std::optional<std::string_view> valueText;
    bool isBytes = false;
    for (const LenientJson::Member& member : members->parts) {
        if (member.key == "type") isBytes = LenientJson::parse(member.text) == Json("bytes");
        if (member.key == "value") valueText = member.text;
    }
    if (!isBytes || !valueText || !valueText->starts_with('"')) return std::nullopt;
    std::string_view inner = valueText->substr(1);
    if (inner.ends_with('"')) inner.remove_suffix(1);
    return std::string(inner);
}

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
    if (auto* text = std::get_if<std::string>(&value)) *text = validUtf8(*text);
    if (auto* texts = std::get_if<std::vector<std::string>>(&value)) {
        for (std::string& text : *texts) text = validUtf8(text);
    }
}

// Each entry is written as {"type": ..., "value": ...} so its type survives the round trip.
struct ValueToJson {
    Json operator()(bool v) const { return {{"type", "bool"}, {"value", v}}; }
    Json operator()(std::int64_t v) const { return {{"type", "integer"}, {"value", v}}; }
    Json operator()(double v) const { return {{"type", "double"}, {"value", v}}; }
    Json operator()(const std::string& v) const { return {{"type", "string"}, {"value", v}}; }
    Json operator()(const Bytes& v) const { return {{"type", "bytes"}, {"value", base64Encode(v)}}; }
    Json operator()(const std::vector<bool>& v) const { return {{"type", "bools"}, {"value", v}}; }
    Json operator()(const std::vector<std::int64_t>& v) const { return {{"type", "integers"}, {"value", v}}; }
    Json operator()(const std::vector<double>& v) const { return {{"type", "doubles"}, {"value", v}}; }
    Json operator()(const std::vector<std::string>& v) const { return {{"type", "strings"}, {"value", v}}; }
    Json operator()(const std::vector<Bytes>& v) const {
        Json array = Json::array();
        for (const Bytes& bytes : v) array.push_back(base64Encode(bytes));
        return {{"type", "byteArrays"}, {"value", array}};
    }
};

std::optional<bool> readBool(const Json& j) {
    return j.is_boolean() ? std::optional(j.get<bool>()) : std::nullopt;
}

std::optional<std::int64_t> readInteger(const Json& j) {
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
    return j.is_string() ? base64Decode(j.get_ref<const std::string&>()) : std::nullopt;
}

template <class T, class Read>
std::optional<std::vector<T>> readArray(const Json& j, Read read) {
    if (!j.is_array()) return std::nullopt;
    std::vector<T> values;
    for (const Json& element : j) {
        auto value = read(element);
        if (!value) return std::nullopt;
        values.push_back(std::move(*value));
    }
    return values;
}

template <class T>
std::optional<Value> asValue(std::optional<T> value) {
    return value ? std::optional<Value>(std::move(*value)) : std::nullopt;
}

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
            if (value) {
                values_.insert_or_assign(*entry.key, std::move(*value));
                continue;
            }
            damaged = true;
            if (!entry.key) continue;
            if (std::optional<std::string> text = damagedBytesText(entry.text)) {
                values_.insert_or_assign(*entry.key, base64DecodeAround(*text));
                partlyRead_.insert_or_assign(*entry.key, validUtf8(*text));
            }
        }
    }
    if (!damaged) return;
    // Keep what could not be read before a later save overwrites it; without a copy the file
    // stays as it is.
    std::error_code error;
    damagedCopy_ = AtomicFile::keepDamagedCopy(*file_, file.contents, error);
    if (damagedCopy_) {
        log::warning(logCategory, "kept a copy of the damaged " + file_->string() + " as " + damagedCopy_->string());
    } else {
        refuseWrites("cannot keep a copy of the damaged " + file_->string() + ": " + error.message());
    }
}

void UserDefaults::refuseWrites(std::string reason) {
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
    for (int suffix = 2; values_.find(candidate) != values_.end(); ++suffix) {
        candidate = base + "." + std::to_string(suffix);
    }
    return candidate;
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
        std::lock_guard lock(mutex_);
        auto found = values_.find(key);
        if (found != values_.end() && found->second == value) return;
        if (auto partly = partlyRead_.find(key); partly != partlyRead_.end()) partlyRead_.erase(partly);
        if (found != values_.end()) {
            found->second = std::move(value);
        } else {
            values_.emplace(std::string(key), std::move(value));
        }
        saveLocked();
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
        saveLocked();
    }
    notify(std::string(key));
}

UserDefaults::ObserverId UserDefaults::observe(std::string key, ChangeCallback callback) {
    std::lock_guard lock(mutex_);
    ObserverId id = nextObserverId_++;
    observers_.emplace(id, std::make_pair(std::move(key), std::move(callback)));
    return id;
}

void UserDefaults::removeObserver(ObserverId id) {
    std::lock_guard lock(mutex_);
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

bool UserDefaults::flush() {
    std::lock_guard lock(mutex_);
    if (file_ && lastSaveError_ && !writeRefusal_) saveLocked();
    return !lastSaveError_;
}

void UserDefaults::saveLocked() {
    if (!file_) return;
    std::optional<std::string> error;
    if (writeRefusal_) {
        error = "not saved, the file is left unchanged: " + *writeRefusal_;
    } else {
        Json document = Json::object();
        for (const auto& [key, value] : values_) document[key] = std::visit(ValueToJson{}, value);
        // Text that is not valid UTF-8 is written with U+FFFD in its place, so one bad string cannot
        // stop every later save.
        const std::string text = document.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
        // A settings file that is a symbolic link is written through to the file it names.
        std::error_code failure = AtomicFile::createFolders(file_->parent_path(), 0700);
        if (!failure) failure = AtomicFile::write(*file_, text, 0600);
        if (failure) error = "cannot save " + file_->string() + ": " + failure.message();
    }
    if (error && error != lastSaveError_) log::warning(logCategory, *error);
    lastSaveError_ = std::move(error);
}

void UserDefaults::notify(const std::string& key) {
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
