// SPDX-License-Identifier: GPL-3.0-or-later
// A store view that imports the kit's views by directory, as a folder above the kit may.
import QtQuick
import "../../kit/qml"

KitItem {}
