// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/player/volume_knob.h"

#include <QFont>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "ui/player/volume_knob_geometry.h"

namespace sorvane {
namespace {

// Turns vertical drags and arrow keys into requested gains, and paints the current gain as an arc
// with a pointer or a percent figure. A press starts a drag with dragMoved(0), moves pass their
// distance from the press, and a release or a lost grab leads to dragEnded. During a drag
// draftValue_ overrides value_ in shownValue, so the knob follows the hand; value_ itself changes
// only through setValue. Changes of the shown value, the drag or the hover state schedule a
// repaint.
const QColor arcColour = QColor::fromRgbF(0.80f, 0.83f, 0.88f);

QColor white(double opacity) {
    QColor colour(Qt::white);
    colour.setAlphaF(static_cast<float>(opacity));
    return colour;
}

// An arc of the circle in `box` from `startFraction` to `endFraction` of its outline, where the
// outline starts at the bottom and runs clockwise (the track's gap sits at the bottom).
void strokeArc(QPainter* painter, const QRectF& box, double startFraction, double endFraction, const QColor& colour,
               double width) {
    // Round caps could leave a dot even on an arc of no length, so at silence, where both
    // fractions are 0.125, nothing is drawn.
    if (endFraction <= startFraction) return;
    QPen pen(colour, width, Qt::SolidLine, Qt::RoundCap);
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    // Qt counts angles anticlockwise from 3 o'clock in 1/16 degree; the bottom is −90°.
    const double start = -90 - startFraction * 360;
    // Negative because the arc runs clockwise. The full track, 0.125 to 0.875, starts at −135° and
    // spans −270°, passed to Qt as −2160 and −4320.
    const double span = -(endFraction - startFraction) * 360;
    painter->drawArc(box, static_cast<int>(std::lround(start * 16)), static_cast<int>(std::lround(span * 16)));
}

}  // namespace

VolumeKnob::VolumeKnob(QQuickItem* parent) : QQuickPaintedItem(parent) {
    setAntialiasing(true);
    // Quick items accept neither mouse buttons nor hover by default; without this line and the
    // next, the press and hover handlers would not be called.
    setAcceptedMouseButtons(Qt::LeftButton);
    setAcceptHoverEvents(true);
    setActiveFocusOnTab(true);
    connect(this, &VolumeKnob::shownValueChanged, this, [this] { update(); });
    connect(this, &VolumeKnob::isDraggingChanged, this, [this] { update(); });
    connect(this, &VolumeKnob::isHoveredChanged, this, [this] { update(); });
}

void VolumeKnob::setValue(double value) {
    if (value_ == value) return;
    value_ = value;
    emit valueChanged();
    // During a drag the draft is what is shown, so a gain reported by the player changes nothing
    // visible yet.
    if (!draftValue_) emit shownValueChanged();
}

int VolumeKnob::percent() const {
    return VolumeKnobGeometry::percent(shownValue());
}

void VolumeKnob::dragMoved(double translationY) {
    const bool began = !dragStartValue_;
    // Kept for the whole drag, because value_ may follow each request. From 1.0, moves of −12 and
    // −24 give 1.1 and 1.2; measured from an updated value_, the second would give 1.3.
    if (began) dragStartValue_ = value_;
    const double next = VolumeKnobGeometry::dragValue(*dragStartValue_, translationY);
    setDraft(next);
    if (began) emit isDraggingChanged();
    emit changeRequested(next);
}

void VolumeKnob::dragEnded() {
    // Losing the grab can follow a normal release, so a second call must do nothing.
    if (!dragStartValue_) return;
    dragStartValue_.reset();
    // The knob falls back to value_ here, and visibly moves if the player has not taken on the
    // last request.
    setDraft(std::nullopt);
    emit isDraggingChanged();
}

void VolumeKnob::stepUp() {
    // Steps count from value_, the player's gain, and not from a draft.
    emit changeRequested(VolumeKnobGeometry::stepped(value_, true));
}

void VolumeKnob::stepDown() {
    emit changeRequested(VolumeKnobGeometry::stepped(value_, false));
}

void VolumeKnob::requestValue(double value) {
    // std::clamp would pass NaN through and turn infinity into the maximum gain.
    if (!std::isfinite(value)) return;
    emit changeRequested(std::clamp(value, minimumValue(), maximumValue()));
}

void VolumeKnob::setDraft(std::optional<double> draft) {
    if (draftValue_ == draft) return;
    const double before = shownValue();
    draftValue_ = draft;
    // A press sets a draft equal to a gain already in range, so the shown value stays the same and
    // no signal is sent.
    if (shownValue() != before) emit shownValueChanged();
}

void VolumeKnob::setHovered(bool hovered) {
    if (isHovered_ == hovered) return;
    isHovered_ = hovered;
    emit isHoveredChanged();
}

// --- Input -------------------------------------------------------------------------------------------

void VolumeKnob::mousePressEvent(QMouseEvent* event) {
    pressY_ = event->position().y();
    forceActiveFocus(Qt::MouseFocusReason);
    // A distance of 0 starts the drag at once, so a plain click also requests the current gain.
    dragMoved(0);
    event->accept();
}

void VolumeKnob::mouseMoveEvent(QMouseEvent* event) {
    dragMoved(event->position().y() - pressY_);
    event->accept();
}

void VolumeKnob::mouseReleaseEvent(QMouseEvent* event) {
    dragEnded();
    event->accept();
}

void VolumeKnob::mouseUngrabEvent() {
    // Without this, a drag taken over by another item would leave the draft in place, hiding the
    // player's gain.
    dragEnded();
}

void VolumeKnob::hoverEnterEvent(QHoverEvent*) {
    setHovered(true);
}

void VolumeKnob::hoverLeaveEvent(QHoverEvent*) {
    setHovered(false);
}

void VolumeKnob::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Up) {
        stepUp();
    } else if (event->key() == Qt::Key_Down) {
        stepDown();
    } else {
        // An ignored key goes on to the parent item.
        event->ignore();
        return;
    }
    event->accept();
}

// --- Drawing -----------------------------------------------------------------------------------------

void VolumeKnob::paint(QPainter* painter) {
    const double side = std::min(width(), height());
    if (side <= 0) return;
    painter->setRenderHint(QPainter::Antialiasing);
    const QPointF centre(width() / 2, height() / 2);
    const QRectF square(centre.x() - side / 2, centre.y() - side / 2, side, side);
    const bool dragging = isDragging();

    painter->setPen(QPen(white(dragging ? 0.18 : 0.09), 0.5));
    painter->setBrush(white(dragging ? 0.13 : 0.075));
    // The 0.5-wide pen straddles the outline; the inset of 0.25 keeps its outer half inside the
    // square.
    painter->drawEllipse(square.adjusted(0.25, 0.25, -0.25, -0.25));

    const double line = VolumeKnobGeometry::lineWidth(width(), height());
    // Insetting by the full stroke width leaves half of it as a margin: a side of 40 gives a
    // stroke of 4 and a box of 32.
    const QRectF arcBox = square.adjusted(line, line, -line, -line);
    const double fraction = VolumeKnobGeometry::fraction(shownValue());
    strokeArc(painter, arcBox, 0.125, 0.875, white(0.14), line);
    QColor value = arcColour;
    value.setAlphaF(0.84f);
    // The track covers 0.75 of the outline. A gain of 1.0 is the fraction 2/3, so its arc ends at
    // 0.625.
    strokeArc(painter, arcBox, 0.125, 0.125 + 0.75 * fraction, value, line);

    if (dragging || isHovered_) {
        QFont font = painter->font();
        font.setFamily(QStringLiteral("monospace"));
        // A pixel size must be above 0, and a very small knob would round to 0.
        font.setPixelSize(std::max(1, static_cast<int>(std::lround(0.3 * side))));
        font.setWeight(QFont::Black);
        painter->setFont(font);
        painter->setPen(white(0.92));
        painter->drawText(square, Qt::AlignCenter, QString::number(percent()));
        return;
    }
    const double radians = VolumeKnobGeometry::pointerAngleDegrees(shownValue()) * std::numbers::pi / 180;
    const double length = 0.27 * side;
    painter->save();
    // With y pointing down, cosine and sine give clockwise angles, as rotate does. The bar is
    // centred 0.18 of the side out and is 0.27 long, so it reaches from 0.045 to 0.315.
    painter->translate(centre + QPointF(std::cos(radians), std::sin(radians)) * 0.18 * side);
    painter->rotate(VolumeKnobGeometry::pointerAngleDegrees(shownValue()));
    painter->setPen(Qt::NoPen);
    painter->setBrush(white(0.88));
    painter->drawRoundedRect(QRectF(-length / 2, -1.5, length, 3), 1.5, 1.5);
    painter->restore();
}

}  // namespace sorvane
