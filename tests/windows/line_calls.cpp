// MoveToEx and LineTo, made alike on our layer and on Windows: for every line
// what LineTo returned, the current position it left and a hash of the
// pixels it set on a surface of its own. Lines that pass exactly midway
// between two pixels are many here, in every octant, on and across the
// edges, and with end points far away: which pixel wins such a tie is the
// platform's rule, and the layer must pick the one Windows picks.
#include "tests/support/probe.h"

#include <climits>
#include <initializer_list>

namespace {

constexpr int kWidth = 16;
constexpr int kHeight = 12;

// One line on a fresh surface in the given pen colour.
void Draw(probe::Surface& s, HPEN pen, long long x0, long long y0, long long x1, long long y1) {
  s.Fill(0x11000000);
  HGDIOBJ old = SelectObject(s.dc, pen);
  MoveToEx(s.dc, static_cast<int>(x0), static_cast<int>(y0), nullptr);
  BOOL drawn = LineTo(s.dc, static_cast<int>(x1), static_cast<int>(y1));
  POINT at = {};
  MoveToEx(s.dc, 0, 0, &at);
  SelectObject(s.dc, old);
  probe::Line("LineTo (%lld, %lld) to (%lld, %lld): %d, at (%ld, %ld), pixels %016" PRIx64, x0, y0,
              x1, y1, drawn, static_cast<long>(at.x), static_cast<long>(at.y), s.Hash());
}

// A line's extents along its major and minor axis, in one of the 8 octants.
struct Octant {
  int sa, sb;  // directions along the major and the minor axis
  bool xMajor;
};
constexpr Octant kOctants[] = {{1, 1, true},  {1, -1, true},  {-1, 1, true},  {-1, -1, true},
                               {1, 1, false}, {1, -1, false}, {-1, 1, false}, {-1, -1, false}};

void Line(probe::Surface& s, HPEN pen, const Octant& o, long long a0, long long b0, long long major,
          long long minor) {
  long long a1 = a0 + o.sa * major;
  long long b1 = b0 + o.sb * minor;
  if (o.xMajor) {
    Draw(s, pen, a0, b0, a1, b1);
  } else {
    Draw(s, pen, b0, a0, b1, a1);
  }
}

// Every slope minor / major with an even major up to 10 has steps whose
// exact position is a half: from the middle of the surface, in all octants.
void Ties(probe::Surface& s, HPEN pen) {
  for (const Octant& o : kOctants) {
    for (int major = 2; major <= 10; major += 2) {
      for (int minor = 1; minor < major; ++minor) {
        Line(s, pen, o, o.xMajor ? 8 : 6, o.xMajor ? 6 : 8, major, minor);
      }
    }
  }
}

// Lines with ties that cross each edge and each corner of the surface, or
// start or end beyond it, in both directions.
void Clipped(probe::Surface& s, HPEN pen) {
  struct Segment {
    int x0, y0, x1, y1;
  };
  const Segment segments[] = {
      {-5, 3, 5, 4},      {-3, -1, 9, 5},   {-4, 20, 4, 2},   {10, 5, 22, 8},  {12, -2, 24, 4},
      {3, -6, 5, 4},      {9, -9, 13, 15},  {1, 8, 4, 20},    {-7, -6, 5, 0},  {-6, 17, 6, 11},
      {20, -4, 10, 1},    {23, 15, 11, 9},  {-9, 5, 25, 6},   {7, -9, 8, 21},  {-10, -10, 26, 8},
      {-20, 30, 36, -18}, {15, 11, 31, 19}, {0, 11, -16, 19}, {15, 0, 31, -8}, {0, 0, -16, -8},
  };
  for (const Segment& g : segments) {
    Draw(s, pen, g.x0, g.y0, g.x1, g.y1);
    Draw(s, pen, g.x1, g.y1, g.x0, g.y0);
  }
}

// Lines whose end points lie far outside, with a tie on the surface: the
// pixels set must be those of the whole line, whatever clipping does.
void Far(probe::Surface& s, HPEN pen) {
  // A tie at the middle step of a line of even major extent 2m and odd
  // minor extent: it lies m steps from either end.
  for (long long m : {50000000LL, 100000000LL, 134217000LL, 1000000000LL}) {
    for (const Octant& o : kOctants) {
      long long a0 = (o.xMajor ? 7 : 5) - o.sa * m;
      long long b0 = (o.xMajor ? 5 : 7) - o.sb * (m / 2);
      Line(s, pen, o, a0, b0, 2 * m, m % 2 == 0 ? m + 1 : m);
    }
  }
  // End points at the limits of the coordinates.
  Draw(s, pen, INT_MIN, INT_MIN, INT_MAX, INT_MAX);
  Draw(s, pen, INT_MAX, INT_MIN, INT_MIN, INT_MAX);
  Draw(s, pen, INT_MIN, 5, INT_MAX, 6);
  Draw(s, pen, 3, INT_MAX, 4, INT_MIN);
}

// Random lines around the surface, from a generator that gives the same
// numbers on both sides.
void Random(probe::Surface& s, HPEN pen) {
  uint64_t state = 0x2545F4914F6CDD1DULL;
  auto next = [&state](int range) {
    state ^= state >> 12;
    state ^= state << 25;
    state ^= state >> 27;
    return static_cast<int>((state * 0x2545F4914F6CDD1DULL) >> 33) % range;
  };
  for (int n = 0; n < 400; ++n) {
    int x0 = next(48) - 16, y0 = next(36) - 12, x1 = next(48) - 16, y1 = next(36) - 12;
    Draw(s, pen, x0, y0, x1, y1);
  }
}

void PositionAndResults(probe::Surface& s) {
  POINT at = {-7, -7};
  BOOL moved = MoveToEx(s.dc, 3, 4, &at);
  probe::Line("MoveToEx(3, 4): %d, previous (%ld, %ld)", moved, static_cast<long>(at.x),
              static_cast<long>(at.y));
  probe::Line("MoveToEx(5, 6) without a point: %d", MoveToEx(s.dc, 5, 6, nullptr));
  probe::Line("LineTo(9, 6): %d", LineTo(s.dc, 9, 6));
  probe::Line("LineTo(9, 9), from where the last line ended: %d", LineTo(s.dc, 9, 9));
  BOOL again = MoveToEx(s.dc, 0, 0, &at);
  probe::Line("MoveToEx: %d, previous (%ld, %ld); pixels %016" PRIx64, again,
              static_cast<long>(at.x), static_cast<long>(at.y), s.Hash());
  probe::Line("LineTo(0, 0) to where it is: %d, pixels %016" PRIx64, LineTo(s.dc, 0, 0), s.Hash());
  HGDIOBJ old = SelectObject(s.dc, GetStockObject(NULL_PEN));
  BOOL nothing = LineTo(s.dc, 7, 3);
  MoveToEx(s.dc, 0, 0, &at);
  probe::Line("LineTo with the null pen: %d, at (%ld, %ld), pixels %016" PRIx64, nothing,
              static_cast<long>(at.x), static_cast<long>(at.y), s.Hash());
  SelectObject(s.dc, old);
}

}  // namespace

int main() {
  probe::Surface s(kWidth, kHeight, 0x11000000);
  PositionAndResults(s);

  struct Pen {
    const char* name;
    COLORREF color;
  };
  const Pen pens[] = {{"red", RGB(0xFF, 0, 0)},
                      {"green", RGB(0, 0xFF, 0)},
                      {"blue", RGB(0, 0, 0xFF)},
                      {"0x123456", RGB(0x12, 0x34, 0x56)}};
  for (const Pen& p : pens) {
    HPEN pen = CreatePen(PS_SOLID, 1, p.color);
    s.Fill(0);
    HGDIOBJ old = SelectObject(s.dc, pen);
    MoveToEx(s.dc, 0, 0, nullptr);
    LineTo(s.dc, 2, 0);
    SelectObject(s.dc, old);
    probe::Line("CreatePen(%s): %s, pixel %08x", p.name, probe::Handle(pen), s.pixels[0]);
    DeleteObject(pen);
  }
  HPEN thin = CreatePen(PS_SOLID, 0, RGB(0xAB, 0xCD, 0xEF));
  probe::Line("CreatePen of width 0: %s", probe::Handle(thin));

  HPEN pen = CreatePen(PS_SOLID, 1, RGB(0x12, 0x34, 0x56));
  Ties(s, pen);
  Clipped(s, pen);
  Far(s, pen);
  Random(s, thin);

  // The same ties on a bottom-up surface: device row 0 is its top row too.
  probe::Surface b(kWidth, kHeight, 0x11000000, true);
  for (const Octant& o : kOctants) Line(b, pen, o, o.xMajor ? 8 : 6, o.xMajor ? 6 : 8, 4, 1);

  DeleteObject(pen);
  DeleteObject(thin);
  return 0;
}
