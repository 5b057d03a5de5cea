// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Base of the audio engines' errors: an exception that carries the text shown for it.
#include <exception>
#include <string>
#include <utility>

namespace sorvane {

class DescribedError : public std::exception {
public:
    const std::string& description() const { return description_; }
    const char* what() const noexcept override { return description_.c_str(); }

protected:
    explicit DescribedError(std::string description = {}) : description_(std::move(description)) {}

    std::string description_;
};

}  // namespace sorvane
