#include "win32/gtk_backend_internal.h"

#include <algorithm>

#include "win32/backend.h"

// Last: the X11 headers define short macros (None, Expose, Bool) that would
// clash with names in the headers above.
#ifdef GDK_WINDOWING_X11
#include <gdk/gdkx.h>
#endif

namespace w32::gtk {

namespace {

#ifdef GDK_WINDOWING_X11
// An exposure of the window on the X server (a menu or another window
// moved away) is an uncovered part of the client area: the core
// invalidates it, and WM_PAINT repaints it. Exposures that GTK makes up
// itself, when we queue a redraw, never come through here.
GdkFilterReturn OnXEvent(GdkXEvent* xevent, GdkEvent*, gpointer data) {
  const auto* event = static_cast<const XEvent*>(xevent);
  if (event->type != Expose) return GDK_FILTER_CONTINUE;
  auto* top = static_cast<TopLevel*>(data);
  const XExposeEvent& expose = event->xexpose;
  if (top->firstExposure) {
    if (expose.count == 0) top->firstExposure = false;
    return GDK_FILTER_CONTINUE;
  }
  int x = 0;
  int y = 0;
  if (top->clientWidth <= 0 || top->clientHeight <= 0 ||
      !gtk_widget_translate_coordinates(top->gtkWindow, top->area, expose.x, expose.y, &x, &y)) {
    return GDK_FILTER_CONTINUE;
  }
  RECT area;
  area.left = std::max(x, 0);
  area.top = std::max(y, 0);
  area.right = std::min(x + expose.width, top->clientWidth);
  area.bottom = std::min(y + expose.height, top->clientHeight);
  if (area.left < area.right && area.top < area.bottom) OnExpose(top->window, area);
  return GDK_FILTER_CONTINUE;
}
#endif

}  // namespace

void WatchExposures(GtkWidget* gtkWindow, gpointer data) {
#ifdef GDK_WINDOWING_X11
  auto* top = static_cast<TopLevel*>(data);
  GdkWindow* gdkWindow = gtk_widget_get_window(gtkWindow);
  if (gdkWindow != nullptr && GDK_IS_X11_WINDOW(gdkWindow) && top->watched == nullptr) {
    gdk_window_add_filter(gdkWindow, OnXEvent, top);
    top->watched = gdkWindow;
  }
#else
  (void)gtkWindow;
  (void)data;
#endif
}

void StopWatchingExposures(TopLevel* top) {
#ifdef GDK_WINDOWING_X11
  if (top->watched != nullptr) gdk_window_remove_filter(top->watched, OnXEvent, top);
#endif
  top->watched = nullptr;
}

}  // namespace w32::gtk
