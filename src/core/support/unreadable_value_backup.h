#pragma once
// Keeps a settings value that could not be read whole, and copies it to a backup entry before the
// entry is first overwritten, so a damaged value is never lost to a save. The backup entry is
// "<key>.unreadable", or with ".2", ".3", … appended when that entry already holds an older copy.
#include <optional>
#include <string>

#include "core/support/user_defaults.h"

namespace sorvane::support {

class UnreadableValueBackup {
public:
    UnreadableValueBackup(UserDefaults& defaults, std::string key);

    // Remembers the value found under the key as unreadable and picks the backup entry for it.
    void markUnreadable(UserDefaults::Value value);
    // Copies a remembered value to the backup entry, once. False when the copy failed; the caller
    // must then not overwrite the key.
    bool backUpBeforeWrite();

    std::optional<std::string> backupKey() const { return backupKey_; }
    bool holdsUnreadableValue() const { return unreadable_.has_value(); }

private:
    std::string freeBackupKey() const;

    UserDefaults& defaults_;
    std::string key_;
    std::optional<UserDefaults::Value> unreadable_;
    std::optional<std::string> backupKey_;
};

}  // namespace sorvane::support
