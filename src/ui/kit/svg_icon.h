// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A symbol of the project's icon set, read from its SVG file by Qt SVG and drawn in one colour (the
// icon's tint): what the file draws in currentColor takes the tint, any other colour the matching
// shade of it (a detail in half-transparent black is a darker tint), and the tint's own alpha covers
// the icon evenly.
#include <QByteArray>
#include <QString>
#include <QSvgRenderer>

#include <memory>

class QColor;
class QPainter;

namespace sorvane {

class SvgIcon final {
public:
    // The icon read from SVG text; none when the text is not a valid SVG document.
    static std::unique_ptr<SvgIcon> parse(const QByteArray& svg);
    // The icon of the resource ":/icons/<name>.svg", read once and kept; none when missing.
    static const SvgIcon* named(const QString& name);

    // Draws the icon scaled from its view box into a square of `size` at the origin.
    void paint(QPainter& painter, double size, const QColor& color) const;

private:
    SvgIcon() = default;

    // Rendering does not change the document; QSvgRenderer's render() is merely not const.
    mutable QSvgRenderer renderer_;
};

}  // namespace sorvane
