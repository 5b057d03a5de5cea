// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where the application's own read-only resources (the headphone catalog) live.
#include <filesystem>
#include <vector>

namespace sorvane::application_resources {

// Candidate resource folders in look-up order: "resources" beside the executable, the installed data
// folder "<prefix>/share/zephra/resources" for an executable in "<prefix>/bin", and, only for an
// executable inside the build tree it was built in, the source tree's "resources" folder. Folders
// that cannot be determined are left out; existence is not checked.
std::vector<std::filesystem::path> candidateFolders();

}  // namespace sorvane::application_resources
