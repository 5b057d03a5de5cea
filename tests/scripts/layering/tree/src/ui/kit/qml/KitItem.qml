// SPDX-License-Identifier: GPL-3.0-or-later
// A kit view the store's views may import by directory.
import QtQuick

Item {}
