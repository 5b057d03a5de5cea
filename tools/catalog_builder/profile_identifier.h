// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Stable identifiers of catalog profiles: a name-based UUID (version 8, SHA-256) of the measurement
// provider and the model name, so a profile keeps its identifier across catalog rebuilds.
#include <string>

namespace sorvane::catalog_builder::ProfileIdentifier {

// Upper-case hyphenated UUID text of SHA-256("AutoEq" US provider US model), US = U+001F.
std::string forResult(const std::string& provider, const std::string& model);

}  // namespace sorvane::catalog_builder::ProfileIdentifier
