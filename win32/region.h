// Rectangles and update regions as plain values, for USER's invalidation
// and painting. Rectangles are half-open: right and bottom exclusive. A
// region is a list of rectangles whose union is the area; an empty list is
// the empty region.
// Not part of the Win32 API; only the layer itself includes this.
#pragma once

#include <vector>

#include "win32/win32.h"

namespace w32::region {

// An update region of more rectangles than this becomes their bounding box.
constexpr size_t kMaxRects = 16;

bool IsEmpty(const RECT& r);
bool Contains(const RECT& outer, const RECT& inner);
// The common part of the two, or (0, 0, 0, 0) when they have none.
RECT Intersect(const RECT& a, const RECT& b);
// The smallest rectangle holding every rectangle of the region;
// (0, 0, 0, 0) for the empty region.
RECT Bounds(const std::vector<RECT>& region);
// Adds the rectangle to the region: nothing when a rectangle of the region
// holds it already, and the rectangles it holds leave. A region grown past
// kMaxRects becomes its bounding box.
void Add(std::vector<RECT>* region, const RECT& r);

}  // namespace w32::region
