// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/fake_contact_card_source.h"

#include <QTimer>

namespace sorvane::testing {

// Each answer is copied when the call is made and delivered by a zero-delay timer, so changing the
// fields afterwards doesn't alter a pending answer.
void FakeContactCardSource::requestAccess(AccessHandler done) {
    QTimer::singleShot(0, [done = std::move(done), answer = access] { done(answer); });
}

void FakeContactCardSource::readOwnCardAddresses(AddressesHandler done) {
    ++readCount;
    QTimer::singleShot(0, [done = std::move(done), answer = addresses] { done(answer); });
}

}  // namespace sorvane::testing
