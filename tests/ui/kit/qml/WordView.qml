// SPDX-License-Identifier: GPL-3.0-or-later
// A view that cannot be made without its input, as the window's views are.
import QtQuick

Item {
    required property string word
}
