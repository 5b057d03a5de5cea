// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A transparent picture to paint on. A large one gets memory of its own, in huge pages where the
// system offers them: touching fresh memory for the first time is most of what a large picture
// costs, on a loaded or virtual machine by far, and a huge page is touched once per 2 MiB instead
// of once per 4 KiB. Fresh memory is already zero, that is transparent, so it is not cleared again.
#include <QImage>
#include <QSize>

namespace sorvane {

QImage makeTransparentPicture(const QSize& pixels);

}  // namespace sorvane
