// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A cheap soft blur for small premultiplied images: three box passes each way, close to a Gaussian.
#include <QImage>

namespace sorvane {

// Blurs `image` (Format_ARGB32_Premultiplied) in place; a radius below 1 leaves it unchanged.
void softBlur(QImage& image, int radius);

}  // namespace sorvane
