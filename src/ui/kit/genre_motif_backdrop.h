// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The still line art of a genre theme as a view: it fills its parent, takes no clicks and is hidden
// from assistive technologies.
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

#include "ui/kit/genre_motif.h"

namespace sorvane {

class GenreMotifBackdrop : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int motif READ motifForView WRITE setMotifFromView NOTIFY motifChanged)

public:
    explicit GenreMotifBackdrop(QQuickItem* parent = nullptr);

    GenreMotif motif() const { return motif_; }
    void setMotif(GenreMotif motif);

    void paint(QPainter* painter) override;

signals:
    void motifChanged();

private:
    int motifForView() const { return static_cast<int>(motif_); }
    void setMotifFromView(int motif);

    GenreMotif motif_ = GenreMotif::none;
};

}  // namespace sorvane
