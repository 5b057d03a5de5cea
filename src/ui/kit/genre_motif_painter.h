// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Draws the still line art of a genre motif over a given size: genre symbols at low opacity (never
// above 0.32), positions as fractions of each side and symbol sizes as multiples of the shorter one.
#include <QSizeF>

#include "ui/kit/genre_motif.h"

class QPainter;

namespace sorvane {

// Draws nothing for `none` or an empty size. The painter's state is restored afterwards.
void paintGenreMotif(QPainter& painter, GenreMotif motif, QSizeF size);

}  // namespace sorvane
