// Times one start of the program as its user sees it: from starting the
// process to the first image of its window on the X server that shows the
// start picture (white 500 x 400 over gray). Runs on the display named by
// DISPLAY, where no other window may be called "Quorvane".
//
//   gui_first_paint PROGRAM
//
// Prints the milliseconds and exits 0, then ends the program; exits 1 when
// the picture has not shown after 20 seconds.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

#include "tools/screen_picture.h"

namespace {

// The window may go away between finding it and reading it; such a request
// then fails instead of ending this program.
int IgnoreXError(Display*, XErrorEvent*) { return 0; }

Window FindViewableWindow(Display* display, const char* name) {
  Window root = 0;
  Window parent = 0;
  Window* children = nullptr;
  unsigned count = 0;
  Window found = 0;
  if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count) == 0) {
    return 0;
  }
  for (unsigned i = 0; i < count && found == 0; ++i) {
    char* windowName = nullptr;
    if (XFetchName(display, children[i], &windowName) != 0 && windowName != nullptr) {
      XWindowAttributes attributes;
      if (std::strcmp(windowName, name) == 0 &&
          XGetWindowAttributes(display, children[i], &attributes) != 0 &&
          attributes.map_state == IsViewable) {
        found = children[i];
      }
      XFree(windowName);
    }
  }
  if (children != nullptr) XFree(children);
  return found;
}

bool ShowsStartPicture(Display* display, Window window) {
  XWindowAttributes attributes;
  if (XGetWindowAttributes(display, window, &attributes) == 0) return false;
  XImage* image =
      XGetImage(display, window, 0, 0, attributes.width, attributes.height, AllPlanes, ZPixmap);
  if (image == nullptr) return false;
  // Xvfb's 24-bit TrueColor visual: red, green and blue from the top.
  if (image->red_mask != 0xFF0000 || image->green_mask != 0x00FF00 ||
      image->blue_mask != 0x0000FF) {
    XDestroyImage(image);
    return false;
  }
  gui::Picture shot;
  shot.width = image->width;
  shot.height = image->height;
  shot.pixels.resize(static_cast<size_t>(shot.width) * shot.height);
  for (int y = 0; y < shot.height; ++y) {
    for (int x = 0; x < shot.width; ++x) {
      shot.pixels[static_cast<size_t>(y) * shot.width + x] =
          static_cast<uint32_t>(XGetPixel(image, x, y) & 0xFFFFFF);
    }
  }
  XDestroyImage(image);
  int left = 0;
  int top = 0;
  return gui::FindStartPicture(shot, &left, &top);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: gui_first_paint PROGRAM\n");
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "gui_first_paint: cannot open the display\n");
    return 2;
  }
  XSetErrorHandler(IgnoreXError);

  using Clock = std::chrono::steady_clock;
  const Clock::time_point start = Clock::now();
  const pid_t program = fork();
  if (program == 0) {
    execl(argv[1], argv[1], static_cast<char*>(nullptr));
    _exit(127);
  }
  if (program < 0) return 2;

  bool shown = false;
  const Clock::time_point deadline = start + std::chrono::seconds(20);
  while (!shown && Clock::now() < deadline) {
    const Window window = FindViewableWindow(display, "Quorvane");
    shown = window != 0 && ShowsStartPicture(display, window);
    if (!shown) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  const double milliseconds =
      std::chrono::duration<double, std::milli>(Clock::now() - start).count();

  kill(program, SIGTERM);
  waitpid(program, nullptr, 0);
  XCloseDisplay(display);
  if (!shown) {
    std::fprintf(stderr, "gui_first_paint: the start picture did not show\n");
    return 1;
  }
  std::printf("%.1f\n", milliseconds);
  return 0;
}
