// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/support/unreadable_value_backup.h"

namespace sorvane::support {

// Holds an unreadable value until its entry is about to be overwritten: remember picks the backup
// entry, and copyBeforeOverwrite writes there and drops the value, which a failed write keeps for
// another try.
UnreadableValueBackup::UnreadableValueBackup(UserDefaults& defaults, std::string key)
    : defaults_(defaults), key_(std::move(key)) {}

void UnreadableValueBackup::remember(UserDefaults::Value value) {
    value_ = std::move(value);
    backupKey_ = defaults_.freeUnreadableCopyKey(key_);
}

bool UnreadableValueBackup::copyBeforeOverwrite() {
    if (!value_) return true;
    try {
        defaults_.set(*backupKey_, *value_);
    } catch (const std::exception&) {
        return false;
    }
    value_.reset();
    return true;
}

}  // namespace sorvane::support
