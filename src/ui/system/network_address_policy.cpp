// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/system/network_address_policy.h"

#include <QHostAddress>

namespace sorvane {

// Accepts https to any host, and plain http only with the loopback flag set.
bool NetworkAddressPolicy::allows(const QUrl& url) const {
    if (!url.isValid() || url.isRelative() || url.host().isEmpty()) return false;
    if (url.scheme() == QLatin1String("https")) return true;
    if (!loopbackHttp_ || url.scheme() != QLatin1String("http")) return false;
    // A host name other than an address literal gives a null QHostAddress, which is not loopback.
    return url.host() == QLatin1String("localhost") || QHostAddress(url.host()).isLoopback();
}

}  // namespace sorvane
