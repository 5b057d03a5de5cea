#include "core/support/user_defaults.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <ctime>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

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

bool isFiniteValue(const Value& value) {
    if (const auto* number = std::get_if<double>(&value)) return std::isfinite(*number);
    if (const auto* numbers = std::get_if<std::vector<double>>(&value)) {
        for (double number : *numbers) {
            if (!std::isfinite(number)) return false;
        }
    }
    return true;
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

std::string errnoText(const std::string& what) {
    return what + ": " + std::strerror(errno);
}

// Creates the missing folders of `folder` with mode 0700.
void createFolders(const std::filesystem::path& folder) {
    std::filesystem::path partial;
    for (const auto& component : folder) {
        partial /= component;
        if (::mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST)
            throw std::runtime_error(errnoText("mkdir " + partial.string()));
    }
}

void writeAll(int fd, const std::string& text) {
    std::size_t written = 0;
    while (written < text.size()) {
        ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) throw std::runtime_error(errnoText("write"));
        written += static_cast<std::size_t>(n);
    }
}

// Temp file in the same folder, fsync, rename over the target, fsync the folder.
void writeAtomically(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::path folder = file.parent_path().empty() ? std::filesystem::path(".") : file.parent_path();
    createFolders(folder);
    std::string temporary = (folder / ("." + file.filename().string() + ".XXXXXX")).string();
    int fd = ::mkstemp(temporary.data());
    if (fd < 0) throw std::runtime_error(errnoText("mkstemp"));
    try {
        if (::fchmod(fd, 0600) != 0) throw std::runtime_error(errnoText("fchmod"));
        writeAll(fd, text);
        if (::fsync(fd) != 0) throw std::runtime_error(errnoText("fsync"));
        if (::close(fd) != 0) {
            fd = -1;
            throw std::runtime_error(errnoText("close"));
        }
        fd = -1;
        if (::rename(temporary.c_str(), file.c_str()) != 0) throw std::runtime_error(errnoText("rename"));
    } catch (...) {
        if (fd >= 0) ::close(fd);
        ::unlink(temporary.c_str());
        throw;
    }
    int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd >= 0) {
        ::fsync(folderFd);
        ::close(folderFd);
    }
}

std::filesystem::path damagedCopyPath(const std::filesystem::path& file) {
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
    std::filesystem::path candidate = file.string() + ".damaged-" + stamp;
    for (int n = 1; std::filesystem::exists(candidate); ++n) {
        candidate = file.string() + ".damaged-" + stamp + "-" + std::to_string(n);
    }
    return candidate;
}

}  // namespace

UserDefaults::UserDefaults() = default;

UserDefaults::UserDefaults(std::filesystem::path file) : file_(std::move(file)) {
    load();
}

void UserDefaults::load() {
    std::ifstream stream(*file_, std::ios::binary);
    if (!stream) return;
    std::stringstream contents;
    contents << stream.rdbuf();
    Json document = Json::parse(contents.str(), nullptr, /*allow_exceptions=*/false);
    bool damaged = !document.is_object();
    if (!damaged) {
        for (auto it = document.begin(); it != document.end(); ++it) {
            if (auto value = valueFromJson(it.value())) {
                values_.emplace(it.key(), std::move(*value));
            } else {
                damaged = true;
            }
        }
    }
    if (!damaged) return;
    // Keep what could not be read before a later save overwrites it.
    std::filesystem::path copy = damagedCopyPath(*file_);
    std::error_code error;
    std::filesystem::copy_file(*file_, copy, error);
    if (!error) {
        std::filesystem::permissions(copy, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write,
                                     error);
        damagedCopy_ = copy;
    }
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

std::vector<std::string> UserDefaults::keys() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> result;
    for (const auto& [key, value] : values_) result.push_back(key);
    return result;
}

void UserDefaults::set(std::string_view key, Value value) {
    if (!isFiniteValue(value)) throw std::invalid_argument(std::string(key) + ": cannot store a non-finite number");
    {
        std::lock_guard lock(mutex_);
        auto found = values_.find(key);
        if (found != values_.end() && found->second == value) return;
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

void UserDefaults::saveLocked() {
    if (!file_) return;
    Json document = Json::object();
    for (const auto& [key, value] : values_) document[key] = std::visit(ValueToJson{}, value);
    try {
        // Text that is not valid UTF-8 is written with U+FFFD in its place, so one bad string cannot
        // stop every later save.
        writeAtomically(*file_, document.dump(2, ' ', false, Json::error_handler_t::replace) + "\n");
        lastSaveError_.reset();
    } catch (const std::exception& error) {
        lastSaveError_ = error.what();
    }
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
