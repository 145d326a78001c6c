// What the sources of the GTK backend share. They go by concept:
// gtk_backend.cpp the windows and their menus, gtk_file_chooser.cpp the
// open dialog, gtk_x11_exposure.cpp what the X server uncovers of a
// window, gtk_icon.cpp the program's icon, gtk_text.cpp the conversions of
// texts. Not part of the Win32 API; only the GTK backend includes this.
#pragma once

#include <gtk/gtk.h>

#include "win32/win32.h"

namespace w32::gtk {

// A top-level window of the layer as GTK shows it: a GtkWindow holding a
// vertical box, the menu bar (if any) above the drawing area that shows the
// client framebuffer. clientWidth and clientHeight are the client size the
// core was last given through OnClientSize, -1 before the first.
struct TopLevel {
  HWND window = nullptr;
  GtkWidget* gtkWindow = nullptr;
  GtkWidget* box = nullptr;
  GtkWidget* menuBar = nullptr;
  GtkWidget* area = nullptr;
  GdkWindow* watched = nullptr;  // the X window whose exposures we follow
  // The exposures of a window that has just been mapped uncover nothing
  // that its procedure has not painted for ShowWindow already.
  bool firstExposure = true;
  int contentHeight = 0;  // the menu bar and the client area
  int clientWidth = -1;
  int clientHeight = -1;
};

// gtk_x11_exposure.cpp. The "realize" handler of a top level's GtkWindow
// (data is the TopLevel): on X11 the exposures of the window's X window
// reach the core from then on, as OnExpose. StopWatchingExposures ends
// that before the TopLevel goes; neither does anything on another display.
void WatchExposures(GtkWidget* gtkWindow, gpointer data);
void StopWatchingExposures(TopLevel* top);

// gtk_icon.cpp. The program's icon as installed with it, one image a size
// (the caller unreferences them and frees the list): share/icons beside
// the bin folder that holds the program, whatever its prefix, so also in a
// prefix the icon theme does not search (~/.local, /opt/...). Null when
// there is none, as for a program run from its build folder.
GList* InstalledIcon();

}  // namespace w32::gtk
