// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/kit/genre_motif_backdrop.h"

#include <QPainter>

#include "ui/kit/genre_motif_painter.h"

namespace sorvane {

// Shows one motif as a passive item that repaints when the motif changes and leaves the drawing to
// paintGenreMotif().
GenreMotifBackdrop::GenreMotifBackdrop(QQuickItem* parent) : QQuickPaintedItem(parent) {
    setAntialiasing(true);
    setAcceptedMouseButtons(Qt::NoButton);
    setAcceptHoverEvents(false);
}

void GenreMotifBackdrop::setMotif(GenreMotif motif) {
    if (motif_ == motif) return;
    motif_ = motif;
    emit motifChanged();
    update();
}

void GenreMotifBackdrop::setMotifFromView(int motif) {
    // QML passes a plain int: 0 to 9 are accepted, others ignored. A motif added after pulseGrid
    // needs this bound moved.
    if (motif < 0 || motif > static_cast<int>(GenreMotif::pulseGrid)) return;
    setMotif(static_cast<GenreMotif>(motif));
}

void GenreMotifBackdrop::paint(QPainter* painter) {
    paintGenreMotif(*painter, motif_, size());
}

}  // namespace sorvane
