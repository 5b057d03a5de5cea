#pragma once
// One-line diagnostics for failures the user cannot see otherwise (a settings file that could not be
// read or saved): written to standard error, which the desktop session keeps in its journal.
#include <string_view>

namespace sorvane::support {

// Writes "zephra: <component>: <message>" and a line break to standard error. Not for audio threads.
void logWarning(std::string_view component, std::string_view message);

}  // namespace sorvane::support
