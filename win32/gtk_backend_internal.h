// What the sources of the GTK backend share: a top-level window's widgets,
// and the parts that serve them from files of their own (the X11 exposures,
// the icon). Not part of the Win32 API; only the GTK backend includes this.
#pragma once

#include <gtk/gtk.h>

#include "win32/win32.h"

namespace w32::gtk {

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

// gtk_x11_exposure.cpp: the "realize" handler of a top level's GtkWindow
// (data is the TopLevel), and the end of what it started.
void OnRealize(GtkWidget* widget, gpointer data);
void StopWatching(TopLevel* top);

// gtk_icon.cpp
GList* InstalledIcon();

}  // namespace w32::gtk
