// The GDI and kernel calls of the program and its canvas, made alike on our
// layer and on Windows: each line is one call with what it returned, or a
// hash of the pixels it drew.
#include "tests/windows/probe.h"

namespace {

void StockObjects() {
  probe::Line("GetStockObject(GRAY_BRUSH): %s", probe::Handle(GetStockObject(GRAY_BRUSH)));
}

void Fills() {
  struct Case {
    const char* name;
    RECT rect;
  };
  const Case cases[] = {
      {"inside", {1, 1, 5, 4}},
      {"empty", {2, 2, 2, 4}},
      {"off every edge", {-3, -3, 20, 20}},
      {"beside", {8, 0, 12, 5}},
  };
  for (const Case& c : cases) {
    probe::Surface s(7, 5, 0x11000000);
    HBRUSH brush = CreateSolidBrush(RGB(0x12, 0x34, 0x56));
    int filled = FillRect(s.dc, &c.rect, brush);
    DeleteObject(brush);
    probe::Line("FillRect %s: %d, pixels %016" PRIx64, c.name, filled, s.Hash());
  }
}

}  // namespace

int main() {
  probe::Line("lstrlenA(\"abc\"): %d", lstrlenA("abc"));
  StockObjects();
  Fills();
  return 0;
}
