// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the output-trim slider shows and reports: the horizontal twin of the band fader, over the
// range its owner gives (the editor passes −12…+12 dB), with the trim readout beside it.
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace sorvane {

class TrimSliderModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double value READ value WRITE setValue NOTIFY inputsChanged)
    Q_PROPERTY(double from READ from WRITE setFrom NOTIFY inputsChanged)
    Q_PROPERTY(double to READ to WRITE setTo NOTIFY inputsChanged)
    Q_PROPERTY(bool isHovered READ isHovered WRITE setHovered NOTIFY stateChanged)
    Q_PROPERTY(bool isDragging READ isDragging NOTIFY stateChanged)
    Q_PROPERTY(double displayedValue READ displayedValue NOTIFY stateChanged)
    Q_PROPERTY(double thumbScale READ thumbScale NOTIFY stateChanged)
    Q_PROPERTY(double fillOpacity READ fillOpacity NOTIFY stateChanged)
    Q_PROPERTY(QString accessibleName READ accessibleName CONSTANT)
    // What one key or accessibility step moves the value by.
    Q_PROPERTY(double stepSize READ stepSize CONSTANT)
    // Follows the committed value only, never a drag.
    Q_PROPERTY(QString accessibleValue READ accessibleValue NOTIFY inputsChanged)
    // The readout beside the slider, of the committed value.
    Q_PROPERTY(QString readout READ readout NOTIFY inputsChanged)

public:
    explicit TrimSliderModel(QObject* parent = nullptr);

    // Where `value` sits on a strip of width `width` over from…to; not clamped.
    Q_INVOKABLE double positionFor(double value, double width) const;
    // A drag change with the pointer at `x` on a strip of width `width`; ignored while the strip has
    // no width or the range is empty.
    Q_INVOKABLE void dragChanged(double x, double width);
    Q_INVOKABLE void dragEnded();
    // Right (+1) or Left (-1) Arrow; always handled.
    Q_INVOKABLE bool keyStep(int direction);
    // An accessibility increment (+1) or decrement (-1).
    Q_INVOKABLE void accessibilityStep(int direction);
    // A value an assistive technology writes as the slider's value: commits it within from…to, as a
    // drag released there would; a number that is not finite is refused.
    Q_INVOKABLE void requestValue(double value);

    static double stepSize();
    double value() const { return value_; }
    void setValue(double value);
    double from() const { return from_; }
    void setFrom(double from);
    double to() const { return to_; }
    void setTo(double to);
    bool isHovered() const { return isHovered_; }
    void setHovered(bool hovered);
    bool isDragging() const { return draftValue_.has_value(); }
    double displayedValue() const { return draftValue_.value_or(value_); }
    double thumbScale() const;
    double fillOpacity() const;
    QString accessibleName() const;
    QString accessibleValue() const;
    QString readout() const;

signals:
    void inputsChanged();
    void stateChanged();
    void liveChange(double value);
    void commit(double value);

private:
    double value_ = 0;
    double from_ = -12;
    double to_ = 12;
    bool isHovered_ = false;
    std::optional<double> draftValue_;
};

}  // namespace sorvane
