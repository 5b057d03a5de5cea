// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Painting steps shared by the kit's surfaces: gradients laid out by unit points of a rectangle
// and 1-point gradient rims drawn inside a rounded rectangle's edge.
#include <QColor>
#include <QGradientStops>
#include <QLinearGradient>
#include <QPainterPath>
#include <QRectF>

class QPainter;

namespace sorvane {

// The primary label colour of the dark appearance at an opacity.
QColor primaryAt(double opacity);
QColor withOpacity(QColor color, double opacity);

QPainterPath roundedShape(const QRectF& rect, double cornerRadius);

// A linear gradient from one unit point of `rect` to another, with the given stops.
QLinearGradient unitGradient(const QRectF& rect, QPointF fromUnit, QPointF toUnit, const QGradientStops& stops);

// A 1-point border inside the edge of the rounded rectangle, stroked with `gradient`.
void strokeRimInside(QPainter& painter, const QRectF& rect, double cornerRadius, const QLinearGradient& gradient);

// The faint light at the top of every surface: white at `opacity` fading to clear at `endY` of
// the height, clipped to the shape.
void paintTopLight(QPainter& painter, const QRectF& rect, double cornerRadius, double opacity, double endY);

}  // namespace sorvane
