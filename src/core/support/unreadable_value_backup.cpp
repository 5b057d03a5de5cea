#include "core/support/unreadable_value_backup.h"

namespace sorvane::support {

UnreadableValueBackup::UnreadableValueBackup(UserDefaults& defaults, std::string key)
    : defaults_(defaults), key_(std::move(key)) {}

void UnreadableValueBackup::markUnreadable(UserDefaults::Value value) {
    unreadable_ = std::move(value);
    backupKey_ = freeBackupKey();
}

std::string UnreadableValueBackup::freeBackupKey() const {
    const std::string base = key_ + ".unreadable";
    std::string candidate = base;
    for (int suffix = 2; defaults_.contains(candidate); ++suffix) candidate = base + "." + std::to_string(suffix);
    return candidate;
}

bool UnreadableValueBackup::backUpBeforeWrite() {
    if (!unreadable_) return true;
    try {
        defaults_.set(*backupKey_, *unreadable_);
    } catch (const std::exception&) {
        return false;
    }
    unreadable_.reset();
    return true;
}

}  // namespace sorvane::support
