// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/shell/web_address.h"

#include <QDesktopServices>

namespace sorvane {

// Checks addresses and opens them on the desktop; the scheme test also accepts "HTTPS", because
// QUrl lower-cases schemes.
bool isOpenableWebAddress(const QUrl& address) {
    return address.isValid() && address.scheme() == u"https" && !address.host().isEmpty();
}

OpenAddress desktopAddressOpener() {
    return [](const QUrl& address) { return QDesktopServices::openUrl(address); };
}

}  // namespace sorvane
