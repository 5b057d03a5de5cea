// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A private folder for one test, removed with everything in it when the test ends.
#include <filesystem>

namespace sorvane::testing {

class TemporaryFolder {
public:
    TemporaryFolder();
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace sorvane::testing
