// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Key and accessibility steps of the editor's value controls, and the drag mapping they share.
namespace sorvane::value_step {

inline constexpr double halfStep = 0.5;

// One step from the committed value `from` in `direction` (+1 or -1), kept within lo…hi (below lo
// becomes lo, then at or above hi becomes hi). With `wholeDecibels` the step lands on the next
// whole decibel in its direction, so a value the owner rounds to whole decibels still moves: a half
// step from +3 down would give 2.5, which rounds back to 3.
double stepped(double from, int direction, double lo, double hi, bool wholeDecibels);

// The value under the pointer at `position` along a control of `length` running from lo to hi
// (position 0 is lo); the position is clamped to the control. No value (false) while the control has
// no length or its range is empty, so a degenerate layout never reports NaN.
bool valueAt(double position, double length, double lo, double hi, double& value);

}  // namespace sorvane::value_step
