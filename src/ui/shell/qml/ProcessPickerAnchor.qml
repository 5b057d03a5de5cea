// SPDX-License-Identifier: GPL-3.0-or-later
// The add-route button that opened the process picker last; the one picker opens at it, so the
// list's button and the landing's copy never show two pickers.
pragma Singleton
import QtQuick

QtObject {
    property Item button
}
