// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/kit/eq_curve_view.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>

#include "ui/kit/surface_painting.h"

namespace sorvane {

namespace {

// Draws the EQ curves and takes their filter sections from QML. The setters turn flat number lists
// into sections, store them when they differ from the current ones, then notify and ask for a
// repaint. paint() passes the stored sections, sample rate and item size to the process-wide
// response cache, turns the returned points into paths and strokes them back to front.
QPainterPath polyline(const QVector<QPointF>& points) {
    QPainterPath path;
    if (points.isEmpty()) return path;
    path.moveTo(points.front());
    for (qsizetype i = 1; i < points.size(); ++i) path.lineTo(points[i]);
    return path;
}

// Qt counts dash lengths in pen widths, so lengths in item units are divided by the width: 2 on
// and 4 off at width 0.5 become 4 and 8. The width must not be zero.
QPen dashedPen(const QColor& color, double width, double on, double off) {
    QPen pen(color, width, Qt::CustomDashLine, Qt::FlatCap, Qt::MiterJoin);
    pen.setDashPattern({on / width, off / width});
    return pen;
}

}  // namespace

EQCurveView::EQCurveView(QQuickItem* parent) : ImagePaintedItem(parent) {
    setAntialiasing(true);
    setAcceptedMouseButtons(Qt::NoButton);
}

EQCurveResponseCache& EQCurveView::responseCache() {
    static EQCurveResponseCache cache;
    return cache;
}

std::vector<BiquadCoefficients> EQCurveView::sectionsFromNumbers(const QVariantList& numbers) {
    std::vector<BiquadCoefficients> sections;
    // A trailing group of fewer than five is not read: 12 numbers give two sections and the last
    // two are dropped. Fixed steps of five also keep later sections aligned after a rejected one.
    for (qsizetype i = 0; i + 5 <= numbers.size(); i += 5) {
        double values[5];
        bool allFinite = true;
        for (int k = 0; k < 5; ++k) {
            bool ok = false;
            values[k] = numbers[i + k].toDouble(&ok);
            allFinite = allFinite && ok && std::isfinite(values[k]);
        }
        if (allFinite) sections.push_back({values[0], values[1], values[2], values[3], values[4]});
    }
    return sections;
}

QVariantList EQCurveView::numbersFromSections(const std::vector<BiquadCoefficients>& sections) {
    QVariantList numbers;
    for (const BiquadCoefficients& s : sections) numbers << s.b0 << s.b1 << s.b2 << s.a1 << s.a2;
    return numbers;
}

void EQCurveView::setCustomCoefficients(std::vector<BiquadCoefficients> sections) {
    if (custom_ == sections) return;
    custom_ = std::move(sections);
    emit customCoefficientsChanged();
    update();
}

void EQCurveView::setCorrectionCoefficients(std::vector<BiquadCoefficients> sections) {
    if (correction_ == sections) return;
    correction_ = std::move(sections);
    emit correctionCoefficientsChanged();
    update();
}

void EQCurveView::setCustomCoefficientsFromView(const QVariantList& numbers) {
    setCustomCoefficients(sectionsFromNumbers(numbers));
}

void EQCurveView::setCorrectionCoefficientsFromView(const QVariantList& numbers) {
    setCorrectionCoefficients(sectionsFromNumbers(numbers));
}

void EQCurveView::setSampleRate(double rate) {
    // NaN, infinity, zero and negative rates are ignored without a signal, so the last good rate
    // stays in use.
    if (!(std::isfinite(rate) && rate > 0) || rate == sampleRate_) return;
    sampleRate_ = rate;
    emit sampleRateChanged();
    update();
}

void EQCurveView::paint(QPainter* painter) {
    if (width() <= 0 || height() <= 0) return;
    const EQCurveResponse response =
        responseCache().response(custom_, correction_, sampleRate_, size(), frequencyCount, dbRange);
    painter->setRenderHint(QPainter::Antialiasing);
    if (response.correctionPoints) {
        painter->strokePath(polyline(*response.correctionPoints), dashedPen(primaryAt(0.28), 1.0, 3, 3));
    }
    const QPainterPath combined = polyline(response.combinedPoints);
    // The same path is stroked twice: a wide faint line first as a halo, then a narrow strong one
    // along its middle.
    painter->strokePath(combined, QPen(primaryAt(0.22), 3.0, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    painter->strokePath(combined, QPen(primaryAt(0.85), 1.2, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    QPainterPath zeroLine(QPointF(0, response.zeroY));
    zeroLine.lineTo(width(), response.zeroY);
    painter->strokePath(zeroLine, dashedPen(primaryAt(0.1), 0.5, 2, 4));
}

}  // namespace sorvane
