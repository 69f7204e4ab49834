// The walk that the property and stack tools share along a line: one point per step of the longer axis, and
// for a single-pixel brush an extra point wherever the other coordinate steps, so that the line stays connected.
#pragma once

#include "common/Point.h"

#include <vector>

// The points in walk order, from the end with the smaller walked coordinate.
std::vector<ui::Point> LineWalk(ui::Point position1, ui::Point position2, bool singlePixel);
