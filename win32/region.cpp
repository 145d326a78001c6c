/*
 * Rectangle arithmetic for half-open RECTs, and Add, which keeps a region's list short: it drops a
 * rectangle that another one holds and falls back on Bounds when the list grows too long.
 * Rectangles that merely overlap stay separate.
 */
#include "win32/region.h"

#include <algorithm>

namespace w32::region {

bool IsEmpty(const RECT& r) { return r.left >= r.right || r.top >= r.bottom; }

bool Contains(const RECT& outer, const RECT& inner) {
  return outer.left <= inner.left && outer.top <= inner.top && outer.right >= inner.right &&
         outer.bottom >= inner.bottom;
}

RECT Intersect(const RECT& a, const RECT& b) {
  RECT r = {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
            std::min(a.bottom, b.bottom)};
  // Rectangles that do not meet leave crossed edges: columns 0-10 and 20-30 give left 20, right
  // 10.
  if (IsEmpty(r)) r = RECT{0, 0, 0, 0};
  return r;
}

RECT Bounds(const std::vector<RECT>& region) {
  if (region.empty()) return RECT{0, 0, 0, 0};
  RECT b = region.front();
  for (const RECT& r : region) {
    b.left = std::min(b.left, r.left);
    b.top = std::min(b.top, r.top);
    b.right = std::max(b.right, r.right);
    b.bottom = std::max(b.bottom, r.bottom);
  }
  return b;
}

void Add(std::vector<RECT>* region, const RECT& r) {
  for (const RECT& existing : *region) {
    if (Contains(existing, r)) return;
  }
  region->erase(std::remove_if(region->begin(), region->end(),
                               [&](const RECT& existing) { return Contains(r, existing); }),
                region->end());
  region->push_back(r);
  // The 17th rectangle triggers this. The box may take in area nobody added, but loses none.
  if (region->size() > kMaxRects) {
    RECT b = Bounds(*region);
    region->assign(1, b);
  }
}

}  // namespace w32::region
