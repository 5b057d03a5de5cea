// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Which addresses the network clients may contact: https only; plain http to the loopback host
// only under the allowance that tests ask for and the application never does.
#include <QUrl>

namespace sorvane {

class NetworkAddressPolicy {
public:
    static NetworkAddressPolicy httpsOnly() { return NetworkAddressPolicy(false); }
    static NetworkAddressPolicy allowingLoopbackHttpForTests() { return NetworkAddressPolicy(true); }

    // An absolute https address with a host, or (with the test allowance) http to 127.0.0.1/localhost.
    bool allows(const QUrl& url) const;

private:
    explicit NetworkAddressPolicy(bool loopbackHttp) : loopbackHttp_(loopbackHttp) {}
    bool loopbackHttp_;
};

}  // namespace sorvane
