// SPDX-License-Identifier: GPL-3.0-or-later
#include "temporary_folder.h"

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

namespace sorvane::testing {

TemporaryFolder::TemporaryFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "zephra-test-XXXXXX").string();
    // mkdtemp overwrites the six X in place, so it needs a writable, NUL-terminated copy of the
    // pattern.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (::mkdtemp(name.data()) == nullptr) throw std::runtime_error("cannot create a temporary folder");
    path_ = name.data();
}

TemporaryFolder::~TemporaryFolder() {
    // With an error code, remove_all does not throw on file-system errors; an exception leaving
    // this destructor would end the process.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

}  // namespace sorvane::testing
