// Finds the program's pictures in a screenshot, for the GUI tests and the run command.
//
//   gui_picture find <screenshot> <expected>
//       The expected picture appears unchanged somewhere in the screenshot:
//       prints its top-left corner "x y" and exits 0. Otherwise prints the
//       place that comes closest, how many pixels differ there and the
//       first of them, and exits 1.
//   gui_picture start <screenshot>
//       The client area as the program shows it before any file is opened
//       (a white 500 x 400 area over gray) is in the screenshot of the
//       program's window: prints "x y" of the white area and exits 0, or
//       exits 1.
//   gui_picture client <screenshot> <expected>
//       The screenshot is of a client area alone and shows the expected
//       chart-sized picture at its top-left corner and gray in all the
//       rest: exits 0. Otherwise says where it differs first and exits 1.
#include <cstdio>
#include <cstring>

#include "tools/screen_picture.h"

namespace {

long DifferencesAt(const gui::Picture& shot, const gui::Picture& expected, int left, int top) {
  long count = 0;
  for (int y = 0; y < expected.height; ++y) {
    for (int x = 0; x < expected.width; ++x)
      count += shot.At(left + x, top + y) != expected.At(x, y);
  }
  return count;
}

int Find(const gui::Picture& shot, const gui::Picture& expected) {
  if (shot.width < expected.width || shot.height < expected.height) {
    std::fprintf(stderr, "the screenshot (%d x %d) is smaller than the picture (%d x %d)\n",
                 shot.width, shot.height, expected.width, expected.height);
    return 1;
  }
  for (int top = 0; top + expected.height <= shot.height; ++top) {
    for (int left = 0; left + expected.width <= shot.width; ++left) {
      if (gui::MatchesAt(shot, expected, left, top)) {
        std::printf("%d %d\n", left, top);
        return 0;
      }
    }
  }
  int bestLeft = 0;
  int bestTop = 0;
  long fewest = -1;
  for (int top = 0; top + expected.height <= shot.height; ++top) {
    for (int left = 0; left + expected.width <= shot.width; ++left) {
      const long differences = DifferencesAt(shot, expected, left, top);
      if (fewest < 0 || differences < fewest) {
        fewest = differences;
        bestLeft = left;
        bestTop = top;
      }
    }
  }
  for (int y = 0; y < expected.height; ++y) {
    for (int x = 0; x < expected.width; ++x) {
      const uint32_t seen = shot.At(bestLeft + x, bestTop + y);
      if (seen == expected.At(x, y)) continue;
      std::fprintf(stderr,
                   "no exact match; closest at (%d, %d) with %ld of %zu pixels different, the "
                   "first at (%d, %d) of the picture: 0x%06X where 0x%06X was expected\n",
                   bestLeft, bestTop, fewest, expected.pixels.size(), x, y,
                   static_cast<unsigned>(seen), static_cast<unsigned>(expected.At(x, y)));
      return 1;
    }
  }
  return 1;
}

int Client(const gui::Picture& shot, const gui::Picture& expected) {
  if (expected.width != kChartWidth || expected.height != kChartHeight ||
      shot.width < expected.width || shot.height < expected.height) {
    std::fprintf(stderr, "a client area of %d x %d cannot show a chart of %d x %d\n", shot.width,
                 shot.height, expected.width, expected.height);
    return 1;
  }
  for (int y = 0; y < shot.height; ++y) {
    for (int x = 0; x < shot.width; ++x) {
      const bool inside = x < expected.width && y < expected.height;
      const uint32_t wanted = inside ? expected.At(x, y) : gui::kGray;
      if (shot.At(x, y) == wanted) continue;
      std::fprintf(stderr,
                   "%ld of the chart's %zu pixels differ; the first difference in the client "
                   "area is at (%d, %d): 0x%06X where 0x%06X was expected\n",
                   DifferencesAt(shot, expected, 0, 0), expected.pixels.size(), x, y,
                   static_cast<unsigned>(shot.At(x, y)), static_cast<unsigned>(wanted));
      return 1;
    }
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  gui::Picture shot;
  const bool find = argc == 4 && std::strcmp(argv[1], "find") == 0;
  if (find || (argc == 4 && std::strcmp(argv[1], "client") == 0)) {
    gui::Picture expected;
    if (!gui::ReadPicture(argv[2], &shot) || !gui::ReadPicture(argv[3], &expected)) return 2;
    return find ? Find(shot, expected) : Client(shot, expected);
  }
  if (argc == 3 && std::strcmp(argv[1], "start") == 0) {
    if (!gui::ReadPicture(argv[2], &shot)) return 2;
    int left = 0;
    int top = 0;
    if (!gui::FindStartPicture(shot, &left, &top)) {
      std::fprintf(stderr, "no white %d x %d area over gray in the screenshot (%d x %d)\n",
                   kChartWidth, kChartHeight, shot.width, shot.height);
      return 1;
    }
    std::printf("%d %d\n", left, top);
    return 0;
  }
  std::fprintf(stderr,
               "usage: gui_picture find <screenshot> <expected> | start <screenshot> | "
               "client <screenshot> <expected>\n");
  return 2;
}
