#pragma once
// A symbol of the project's icon set read from its SVG file: 24 × 24 line art made of path, line,
// polyline, polygon, circle, ellipse and rect elements, each stroked and/or filled in one colour
// (the icon's tint). Any other element, gradient or style is ignored.
#include <QByteArray>
#include <QPainterPath>
#include <QString>
#include <QVector>

#include <optional>

class QPainter;

namespace sorvane {

class SvgIcon final {
public:
    struct Shape {
        QPainterPath path;
        bool filled = false;
        bool stroked = true;
        double strokeWidth = 1.75;
    };

    // The icon read from SVG text; none when the text is not an SVG document.
    static std::optional<SvgIcon> parse(const QByteArray& svg);
    // The icon of the resource ":/icons/<name>.svg", read once and kept; none when missing.
    static const SvgIcon* named(const QString& name);
    // The geometry of SVG path data ("M4 12h16"); commands it does not know end the path.
    static QPainterPath pathFromData(const QString& data);

    const QVector<Shape>& shapes() const { return shapes_; }
    double viewBoxSize() const { return viewBoxSize_; }

    // Draws the icon scaled from its view box into a square of `size` at the origin.
    void paint(QPainter& painter, double size, const QColor& color) const;

private:
    QVector<Shape> shapes_;
    double viewBoxSize_ = 24;
};

}  // namespace sorvane
