// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The full-window panel behind a window's content, rounded at 16 points: for a glass theme the
// solid dark base with a silver sheen and rim (behind-window blur does not exist portably, so glass
// is always painted solid), for a painted theme its base, glows, motif, top light and accent rim.
#include <QtQml/qqmlregistration.h>

#include "ui/kit/genre_theme.h"
#include "ui/kit/image_painted_item.h"

namespace sorvane {

class HUDPanelBackground : public sorvane::ImagePaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(sorvane::GenreTheme theme READ theme WRITE setTheme NOTIFY themeChanged)

public:
    static constexpr double cornerRadius = 16;

    explicit HUDPanelBackground(QQuickItem* parent = nullptr);

    const GenreTheme& theme() const { return theme_; }
    void setTheme(const GenreTheme& theme);

    void paint(QPainter* painter) override;

signals:
    void themeChanged();

private:
    void paintGlassCoat(QPainter& painter, const QRectF& rect) const;
    void paintPaintedCoat(QPainter& painter, const QRectF& rect) const;

    GenreTheme theme_ = GenreTheme::flat();
};

}  // namespace sorvane
