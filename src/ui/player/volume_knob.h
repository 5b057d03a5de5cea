// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The deck's rotary volume control: shows a gain of 0 … 1.5 and reports the gains the user asks
// for (drag up or down, arrow keys, assistive steps) through changeRequested; it never sets its
// own value, the next one comes from the player.
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

#include <optional>

#include "ui/player/volume_knob_geometry.h"

namespace sorvane {

class VolumeKnob : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double value READ value WRITE setValue NOTIFY valueChanged)
    Q_PROPERTY(double shownValue READ shownValue NOTIFY shownValueChanged)
    Q_PROPERTY(int percent READ percent NOTIFY shownValueChanged)
    Q_PROPERTY(bool isDragging READ isDragging NOTIFY isDraggingChanged)
    Q_PROPERTY(bool isHovered READ isHovered NOTIFY isHoveredChanged)
    // The range and step an assistive technology reads beside `value` (the names Qt looks up).
    Q_PROPERTY(double minimumValue READ minimumValue CONSTANT)
    Q_PROPERTY(double maximumValue READ maximumValue CONSTANT)
    Q_PROPERTY(double stepSize READ stepSize CONSTANT)

public:
    explicit VolumeKnob(QQuickItem* parent = nullptr);

    double value() const { return value_; }
    void setValue(double value);
    double shownValue() const { return draftValue_.value_or(value_); }
    int percent() const;
    bool isDragging() const { return dragStartValue_.has_value(); }
    bool isHovered() const { return isHovered_; }
    static double minimumValue() { return 0; }
    static double maximumValue() { return VolumeKnobGeometry::maximum; }
    static double stepSize() { return VolumeKnobGeometry::step; }

    // A drag moved `translationY` points from where it began (negative = up).
    Q_INVOKABLE void dragMoved(double translationY);
    Q_INVOKABLE void dragEnded();
    Q_INVOKABLE void stepUp();
    Q_INVOKABLE void stepDown();
    // A gain an assistive technology writes as the knob's value: asks for it within 0 … maximum, as
    // a drag there would; a number that is not finite is refused. The shown value stays the
    // player's until the player reports the new one.
    Q_INVOKABLE void requestValue(double value);

    void paint(QPainter* painter) override;

signals:
    void changeRequested(double value);
    void valueChanged();
    void shownValueChanged();
    void isDraggingChanged();
    void isHoveredChanged();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseUngrabEvent() override;
    void hoverEnterEvent(QHoverEvent* event) override;
    void hoverLeaveEvent(QHoverEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void setHovered(bool hovered);
    void setDraft(std::optional<double> draft);

    double value_ = 1.0;
    std::optional<double> draftValue_;
    std::optional<double> dragStartValue_;
    double pressY_ = 0;
    bool isHovered_ = false;
};

}  // namespace sorvane
