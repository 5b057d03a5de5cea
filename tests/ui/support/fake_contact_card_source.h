// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The user's own contact card as the test sets it; every answer comes later from the event loop.
#include <optional>
#include <vector>

#include "core/layouts/contact_card_source.h"

namespace sorvane::testing {

class FakeContactCardSource final : public ContactCardSource {
public:
    // No value: the request or the read fails.
    std::optional<Access> access = Access::granted;
    std::optional<std::vector<PostalAddress>> addresses = std::vector<PostalAddress>{};
    int readCount = 0;

    void requestAccess(AccessHandler done) override;
    void readOwnCardAddresses(AddressesHandler done) override;
};

}  // namespace sorvane::testing
