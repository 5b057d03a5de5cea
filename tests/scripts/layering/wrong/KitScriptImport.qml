// SPDX-License-Identifier: GPL-3.0-or-later
// A kit view reaching up to a script of the store's views.
import QtQuick
import "../../store/qml/store_rules.js" as StoreRules

Item {}
