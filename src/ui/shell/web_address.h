// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one rule for addresses that come from outside (the update feed): only an absolute https
// address with a host is ever handed to the desktop to open.
#include <QUrl>

#include <functional>

namespace sorvane {

bool isOpenableWebAddress(const QUrl& address);

// Hands an address to the desktop's default handler; true when it was opened.
using OpenAddress = std::function<bool(const QUrl&)>;
OpenAddress desktopAddressOpener();

}  // namespace sorvane
