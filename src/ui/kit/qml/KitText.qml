// SPDX-License-Identifier: GPL-3.0-or-later
// A text a screen reader reads as it is shown. This Qt hands a plain Text to no assistive
// technology, so a heading, a notice or a readout that stands outside a named control is a KitText.
import QtQuick

Text {
    Accessible.role: Accessible.StaticText
    Accessible.name: text
}
