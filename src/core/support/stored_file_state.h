// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the user must be told about a file a store keeps: where it is, why it is left as it is, the
// save that last failed and where the original of a damaged file was kept; nothing is set while all
// is well.
#include <filesystem>
#include <optional>
#include <string>

namespace sorvane::support {

struct StoredFileState {
    std::optional<std::filesystem::path> file;
    // Set while the file is left unchanged because it could not be read (or its damaged copy made).
    std::optional<std::string> writeRefusal;
    std::optional<std::string> lastSaveError;
    std::optional<std::filesystem::path> damagedCopy;

    friend bool operator==(const StoredFileState&, const StoredFileState&) = default;
};

}  // namespace sorvane::support
