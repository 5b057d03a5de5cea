// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one way reading parametric-EQ text can fail: the text holds no usable filter line.
#include <exception>

namespace sorvane::AutoEqParser {

class ParseError : public std::exception {
public:
    enum class Kind {
        noFiltersFound
    };

    static ParseError noFiltersFound() { return ParseError(Kind::noFiltersFound); }

    const char* what() const noexcept override { return "noFiltersFound"; }
    bool operator==(const ParseError& other) const { return kind_ == other.kind_; }

private:
    explicit ParseError(Kind kind) : kind_(kind) {}
    Kind kind_;
};

}  // namespace sorvane::AutoEqParser
