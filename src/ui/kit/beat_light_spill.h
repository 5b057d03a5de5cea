// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A soft coloured light that spills in from the window's edges with the beat: the middle stays
// untouched, the edges brighten with the loudest brightness band of the pulse areas.
#include <QtQml/qqmlregistration.h>

#include <optional>

#include "ui/kit/beat_driven_item.h"

namespace sorvane {

class BeatLightSpill : public sorvane::BeatDrivenItem {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit BeatLightSpill(QQuickItem* parent = nullptr);

    // The edge opacity drawn now: none under reduced decorative motion or a weak beat.
    std::optional<double> currentOpacity() const;

protected:
    void showBeat() override;

private:
    // The light at full opacity: its layer's opacity is the edge opacity.
    void paintLight(QPainter& painter, const QRectF& rect) const;

    BeatLayer* light_;
};

}  // namespace sorvane
