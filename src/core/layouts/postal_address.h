// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A postal address from a contact card, with the card's label for it.
#include <string>

namespace sorvane {

struct PostalAddress {
    enum class Label {
        home,
        work,
        other
    };

    Label label = Label::other;
    std::string street;
    std::string city;
    std::string region;
    std::string postalCode;
    std::string country;

    friend bool operator==(const PostalAddress&, const PostalAddress&) = default;
};

}  // namespace sorvane
