/*
 * Builds the complete line first, then hands it to stderr in one fwrite whose result is ignored.
 */
#include "core/support/diagnostic_log.h"

#include <cstdio>
#include <string>

namespace sorvane::support {

void logWarning(std::string_view component, std::string_view message) {
    std::string line = "zephra: ";
    line.append(component).append(": ").append(message).append("\n");
    std::fwrite(line.data(), 1, line.size(), stderr);
}

}  // namespace sorvane::support
