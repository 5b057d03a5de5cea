// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/editor/value_step.h"

#include <algorithm>
#include <cmath>

namespace sorvane::value_step {

// Does the arithmetic for the editor's value controls: moving a value by one step, and turning a
// pointer position into a value.
double stepped(double from, int direction, double lo, double hi, bool wholeDecibels) {
    double value = 0;
    if (wholeDecibels)
        value = direction > 0 ? std::floor(from) + 1 : std::ceil(from) - 1;
    else
        value = from + (direction > 0 ? halfStep : -halfStep);
    if (value < lo) value = lo;
    if (value >= hi) value = hi;
    return value;
}

bool valueAt(double position, double length, double lo, double hi, double& value) {
    // Written as negated comparisons so that NaN fails them too.
    if (!(length > 0) || !(hi > lo) || !std::isfinite(position) || !std::isfinite(length)) return false;
    const double clamped = std::clamp(position, 0.0, length);
    // Position 50 of 200 over -12 to 12 gives -12 + 24 * 50 / 200 = -6.
    value = lo + (hi - lo) * clamped / length;
    return true;
}

}  // namespace sorvane::value_step
