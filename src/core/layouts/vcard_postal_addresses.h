// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reads the postal addresses (ADR properties) of a vCard 2.1, 3.0 or 4.0 text in card order, each with
// its home or work label from the TYPE parameter.
#include <string_view>
#include <vector>

#include "core/layouts/postal_address.h"

namespace sorvane {

std::vector<PostalAddress> vcardPostalAddresses(std::string_view vcard);

}  // namespace sorvane
