// SPDX-License-Identifier: GPL-3.0-or-later
// A kit view reaching up to the store's views by directory.
import QtQuick
import "../../store/qml"

Item {}
