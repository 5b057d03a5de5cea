#pragma once
// A soft coloured light that spills in from the window's edges with the beat: the middle stays
// untouched, the edges brighten with the loudest brightness band of the pulse areas.
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

#include "ui/kit/beat_driven_item.h"

namespace sorvane {

class BeatLightSpill : public BeatDrivenItem {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit BeatLightSpill(QQuickItem* parent = nullptr);

    // The edge opacity drawn now: none under reduced decorative motion or a weak beat.
    std::optional<double> currentOpacity() const;

    void paint(QPainter* painter) override;
};

}  // namespace sorvane
