// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Writes the session manager's default output ("default.audio.sink" in the "default" metadata), or
// another entry of it, several times in a row over one connection, so the values reach the server back to back: a test
// makes another client's answer to the first value arrive after the later ones.
#include <chrono>
#include <string>
#include <vector>

namespace sorvane::testing_tools {

// Each entry a node name, written in turn as {"name":"..."}; whether the server took them all.
bool writeDefaultSinkInTurn(const std::vector<std::string>& nodeNames);
// Each value written in turn to `key` of subject 0 as JSON, back to back or, with a spacing, one
// at a time with that pause after each answer of the server; whether the server took them all.
bool writeDefaultMetadataInTurn(const std::string& key, const std::vector<std::string>& values,
                                std::chrono::milliseconds spacing = std::chrono::milliseconds(0));

}  // namespace sorvane::testing_tools
