// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Credit and licence of one third-party work that the application ships, for the about window.
#include <string>

namespace sorvane {

struct ThirdPartyNotice {
    std::string name;
    std::string author;
    std::string licenseName;
    std::string summary;
    std::string licenseText;

    const std::string& id() const { return name; }

    friend bool operator==(const ThirdPartyNotice&, const ThirdPartyNotice&) = default;
};

}  // namespace sorvane
