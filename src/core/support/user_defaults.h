// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The application's settings store: typed values under string keys, kept in one JSON file that is
// rewritten atomically (mode 0600) on every change, or once for a burst of changes made while saves
// are held, with per-key change callbacks.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace sorvane::support {

class UserDefaults {
public:
    using Bytes = std::vector<std::uint8_t>;
    using Value =
        std::variant<bool, std::int64_t, double, std::string, Bytes, std::vector<bool>, std::vector<std::int64_t>,
                     std::vector<double>, std::vector<std::string>, std::vector<Bytes>>;
    // Called with the key after its value changed or was removed, on the thread that made the change.
    using ChangeCallback = std::function<void(const std::string& key)>;
    using ObserverId = std::uint64_t;

    // An in-memory store, for tests.
    UserDefaults();
    // A store backed by `file`; temporaries left by interrupted saves are removed first. When `file` is
    // a symbolic link, saves replace the file it names (atomically, in that file's folder) and the
    // link stays. A missing
    // file starts empty. A file that cannot be decoded whole is first copied next to itself as
    // "<name>.damaged-<UTC time>" (never replacing an earlier copy) and whatever could be read is
    // kept: every entry still whole, also after damage to the file's structure, and a bytes value
    // whose base64 text is damaged decoded around the damage (see partlyReadText and
    // unreadableKeys). A file that exists but cannot be read, or whose copy cannot be made, is never
    // overwritten: the store then runs on its in-memory values and every save reports why.
    explicit UserDefaults(std::filesystem::path file);
    // Writes the changes still held back by a HeldSaves.
    ~UserDefaults();
    UserDefaults(const UserDefaults&) = delete;
    UserDefaults& operator=(const UserDefaults&) = delete;

    std::optional<Value> value(std::string_view key) const;
    // The value when it holds a T; an integer is also given as a double.
    template <class T>
    std::optional<T> get(std::string_view key) const;
    bool contains(std::string_view key) const;
    std::vector<std::string> keys() const;
    // Where a value of `key` that could not be read is kept without replacing an older copy: the
    // first of "<key>.unreadable", "<key>.unreadable.2", "<key>.unreadable.3", … that holds nothing.
    std::string freeUnreadableCopyKey(std::string_view key) const;

    // The base64 text of a bytes value that could be decoded only around damage in it (each damaged
    // group of four characters read as three bytes 0xFF), as the file held it; none once the entry is
    // set or removed, and for every value read whole.
    std::optional<std::string> partlyReadText(std::string_view key) const;

    // The entries of the file that could not be read whole at load, in file order: a bytes value read
    // around its damage (see partlyReadText), or any other value, whose text is then kept as a string
    // under "<key>.unreadable" (or with ".2", ".3", … appended).
    std::vector<std::string> unreadableKeys() const;

    // While one lives, changes are kept in memory and marked unsaved instead of each being saved on
    // its own; the next save (saveHeldChanges, flush, or a change made while none lives) writes them.
    // For bursts of changes whose saves the owner coalesces.
    class HeldSaves {
    public:
        explicit HeldSaves(UserDefaults& defaults);
        ~HeldSaves();
        HeldSaves(const HeldSaves&) = delete;
        HeldSaves& operator=(const HeldSaves&) = delete;

    private:
        UserDefaults& defaults_;
    };

    // Saves the changes made while saves were held, if they are not saved yet.
    void saveHeldChanges();

    // Stores `value` and saves, unless saves are held. Throws std::invalid_argument for a non-finite
    // double (nothing changes).
    void set(std::string_view key, Value value);
    void remove(std::string_view key);

    ObserverId observe(std::string key, ChangeCallback callback);
    void removeObserver(ObserverId id);

    // The error of the last save, or none when it succeeded; values stay in memory either way.
    std::optional<std::string> lastSaveError() const;
    // Saves held changes, and saves again when the last save failed; true when the values are on
    // disk (always for the in-memory store).
    bool flush();
    // The copy made of a damaged file at load, if any.
    std::optional<std::filesystem::path> damagedCopy() const;
    // Why the file is left unchanged (it could not be read, or its damaged copy not be made), if so.
    std::optional<std::string> writeRefusal() const;
    // The file, if any.
    std::optional<std::filesystem::path> file() const { return file_; }
    // Whether changes reach the disk: nothing refuses writes and the last save succeeded.
    bool keepsChanges() const;
    // Whether a change made now can be saved: nothing refuses writes and a file of the settings'
    // size can be written where they are saved now (a full disk or a folder that cannot be written
    // says no), whatever the last save found. Always true for the in-memory store.
    bool canSaveNow() const;

private:
    void load();
    void readAroundDamage(std::string_view text);
    void keepDamagedEntry(std::string_view text);
    void saveLocked();
    void saveOrHoldLocked();
    std::string encodedLocked() const;
    void refuseWrites(std::string reason);
    void notify(const std::string& key);

    std::optional<std::filesystem::path> file_;
    mutable std::mutex mutex_;
    std::map<std::string, Value, std::less<>> values_;
    std::map<std::string, std::string, std::less<>> partlyRead_;
    std::vector<std::string> unreadableKeys_;
    std::map<ObserverId, std::pair<std::string, ChangeCallback>> observers_;
    ObserverId nextObserverId_ = 1;
    std::optional<std::string> lastSaveError_;
    int savesHeld_ = 0;
    bool holdsUnsavedChanges_ = false;
    std::optional<std::filesystem::path> damagedCopy_;
    // Why the file must not be written (it could not be read, or its damaged copy not be made).
    std::optional<std::string> writeRefusal_;
};

template <class T>
std::optional<T> UserDefaults::get(std::string_view key) const {
    std::optional<Value> stored = value(key);
    if (!stored) return std::nullopt;
    if (const T* typed = std::get_if<T>(&*stored)) return *typed;
    if constexpr (std::is_same_v<T, double>) {
        if (const auto* integer = std::get_if<std::int64_t>(&*stored)) return static_cast<double>(*integer);
    }
    return std::nullopt;
}

}  // namespace sorvane::support
