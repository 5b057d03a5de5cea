// SPDX-License-Identifier: GPL-3.0-or-later
#include "dark_palette.h"

namespace sorvane {

// Builds the palette from four shared colours and two greys. The constructor first derives a full
// set of roles from the dark window colour, so roles not named below are dark too; the calls after
// it then replace individual roles.
QPalette DarkPalette::make() {
    const QColor window(0x10, 0x12, 0x18);
    const QColor base(0x18, 0x1b, 0x22);
    const QColor text(0xf2, 0xf4, 0xf8);
    const QColor accent(0x4a, 0xa8, 0xff);
    QPalette palette(window);
    palette.setColor(QPalette::Window, window);
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Base, base);
    palette.setColor(QPalette::AlternateBase, window);
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::Button, base);
    palette.setColor(QPalette::ButtonText, text);
    palette.setColor(QPalette::ToolTipBase, base);
    palette.setColor(QPalette::ToolTipText, text);
    palette.setColor(QPalette::PlaceholderText, QColor(0x9a, 0xa3, 0xb5));
    palette.setColor(QPalette::Highlight, accent);
    palette.setColor(QPalette::HighlightedText, QColor(Qt::white));
    palette.setColor(QPalette::Link, accent);
    // The disabled greys must come last: setColor without a group writes every group, so an
    // earlier grey would be overwritten by the normal text colour.
    palette.setColor(QPalette::Disabled, QPalette::Text, QColor(0x6a, 0x70, 0x80));
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0x6a, 0x70, 0x80));
    palette.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0x6a, 0x70, 0x80));
    return palette;
}

}  // namespace sorvane
