// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The user's own contact card, read for its postal addresses.
#include <functional>
#include <optional>
#include <vector>

#include "core/layouts/postal_address.h"

namespace sorvane {

class ContactCardSource {
public:
    enum class Access {
        granted,
        refused
    };
    // No value: the request failed.
    using AccessHandler = std::function<void(std::optional<Access>)>;
    // The card's postal addresses in card order (empty when there is no card); no value: reading failed.
    using AddressesHandler = std::function<void(std::optional<std::vector<PostalAddress>>)>;

    virtual ~ContactCardSource() = default;

    // Each answer arrives later on the main thread, exactly once.
    virtual void requestAccess(AccessHandler done) = 0;
    virtual void readOwnCardAddresses(AddressesHandler done) = 0;
};

}  // namespace sorvane
