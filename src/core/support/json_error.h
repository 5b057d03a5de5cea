// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The error every record decoder and encoder throws: a malformed document or a value JSON cannot hold.
#include <stdexcept>
#include <string>

namespace sorvane::support {

class JsonError : public std::runtime_error {
public:
    explicit JsonError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace sorvane::support
