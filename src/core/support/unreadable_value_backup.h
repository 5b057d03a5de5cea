// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Keeps a settings value that could not be read until its entry is first overwritten, and then copies
// it to a free backup entry ("<key>.unreadable", or with ".2", ".3", … appended when that entry
// already holds an older copy), so a rewrite never destroys data the user may still want.
#include <optional>
#include <string>

#include "core/support/user_defaults.h"

namespace sorvane::support {

class UnreadableValueBackup {
public:
    UnreadableValueBackup(UserDefaults& defaults, std::string key);

    // Remembers `value`, the entry's current content, as unreadable and picks the backup entry.
    void remember(UserDefaults::Value value);
    // Copies a remembered value to the backup entry, once. True when the copy was made or nothing
    // was remembered; false when the copy failed (the entry must then not be overwritten).
    bool copyBeforeOverwrite();

    // Where the unreadable value was or will be copied; none while nothing was remembered.
    std::optional<std::string> backupKey() const { return backupKey_; }
    bool holdsUncopiedValue() const { return value_.has_value(); }

private:
    UserDefaults& defaults_;
    std::string key_;
    std::optional<UserDefaults::Value> value_;
    std::optional<std::string> backupKey_;
};

}  // namespace sorvane::support
