// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A glowing rounded border around a panel that follows the music: its rim brightens with one beat
// band of the routes and its soft halo widens with another (the bands of its PulseArea).
#include <QImage>
#include <QtQml/qqmlregistration.h>

#include <map>
#include <optional>

#include "core/models/pulse_area.h"
#include "ui/kit/beat_driven_item.h"
#include "ui/kit/music_pulse.h"

namespace sorvane {

namespace pulse_area_qml {
Q_NAMESPACE
QML_NAMED_ELEMENT(PulseArea)

// The areas in the order of PulseArea.
enum Value {
    Window,
    CorrectionLane,
    ToneDesk
};
Q_ENUM_NS(Value)
}  // namespace pulse_area_qml

// Three layers, each painted once for a size, accent and corner: the halo at its narrowest and at
// its widest span, at unit strength, and the rim above them at full opacity. The beat only moves
// their opacities: the two halos share the halo's strength, cross-faded by where its span lies
// between the narrowest and the widest, and the rim takes the rim's opacity.
class MusicPulseBorder : public sorvane::BeatDrivenItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int area READ areaForView WRITE setAreaFromView NOTIFY areaChanged)
    Q_PROPERTY(double cornerRadius READ cornerRadius WRITE setCornerRadius NOTIFY cornerRadiusChanged)

public:
    explicit MusicPulseBorder(QQuickItem* parent = nullptr);

    PulseArea area() const { return area_; }
    void setArea(PulseArea area);
    double cornerRadius() const { return cornerRadius_; }
    void setCornerRadius(double radius);

    // What the border draws now: none under reduced decorative motion or while its band is silent.
    std::optional<PulseBorderLook> currentLook() const;

signals:
    void areaChanged();
    void cornerRadiusChanged();

protected:
    void showBeat() override;

private:
    int areaForView() const { return static_cast<int>(static_cast<PulseArea::Value>(area_)); }
    void setAreaFromView(int area);
    void showHalo(const std::optional<PulseHalo>& halo);
    // The halo of the area at its narrowest (width drive just above the threshold) or widest span.
    PulseHalo haloAtWidth(double widthDrive) const;
    // The area's narrowest and widest spans change only with the area: the beat reads them here.
    void measureHaloSpans();
    void paintHalo(QPainter& painter, const QRectF& rect, double widthDrive);
    void paintRim(QPainter& painter, const QRectF& rect) const;
    // The halo of a span in the accent, at a quarter of the item's size; kept for each span seen.
    const QImage& haloImage(const PulseHalo& halo);
    QImage paintHaloImage(const PulseHalo& halo, const QSize& imageSize) const;

    PulseArea area_ = PulseArea::window;
    double cornerRadius_ = 16;
    BeatLayer* narrowHaloLayer_;
    BeatLayer* wideHaloLayer_;
    BeatLayer* rimLayer_;
    double narrowestSpan_ = 0;
    double widestSpan_ = 0;
    std::map<double, QImage> haloImages_;
    QSize haloImageSize_;
};

}  // namespace sorvane
