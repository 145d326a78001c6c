#include "win32/gtk_backend.h"

#include <algorithm>
#include <string>

#include <gtk/gtk.h>

#include "win32/frame_metrics.h"
#include "win32/gtk_backend_internal.h"
#include "win32/gtk_text.h"

namespace w32 {

namespace {

// Ahead of GTK's redraw (GDK_PRIORITY_REDRAW is G_PRIORITY_HIGH_IDLE + 20),
// so that a paint that is due is done before the next frame shows.
constexpr int kPaintPriority = G_PRIORITY_HIGH_IDLE + 15;

// A menu tree deeper than this is taken for a menu that holds itself.
constexpr int kMaxMenuDepth = 16;

struct MenuCommand {
  HWND window;
  UINT id;
};

}  // namespace

// The GTK signal handlers. Each one reads what it needs from its TopLevel
// before it calls into the core: the window procedure may destroy the
// window, and the TopLevel with it, before the call returns.
struct GtkSignals {
  using TopLevel = GtkBackend::TopLevel;

  static gboolean OnDelete(GtkWidget*, GdkEvent*, gpointer data) {
    HWND window = static_cast<TopLevel*>(data)->window;
    // The core sends WM_CLOSE; the default handling destroys the window,
    // and DestroyTopLevel then destroys the GtkWindow.
    OnCloseRequest(window);
    return TRUE;
  }

  static void OnSizeAllocate(GtkWidget*, GdkRectangle* allocation, gpointer data) {
    auto* top = static_cast<TopLevel*>(data);
    if (allocation->width == top->clientWidth && allocation->height == top->clientHeight) return;
    top->clientWidth = allocation->width;
    top->clientHeight = allocation->height;
    OnClientSize(top->window, allocation->width, allocation->height);
  }

  static gboolean OnDraw(GtkWidget*, cairo_t* cr, gpointer data) {
    HWND window = static_cast<TopLevel*>(data)->window;
    // Paints that are due are done first, so that a frame never shows a
    // part that a resize or an exposure has just added before the window
    // procedure painted it. Present queues the next frame, which shows the
    // rest of what the window procedure painted.
    PaintPendingWindows();

    uint32_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    if (!ClientFramebuffer(window, &pixels, &width, &height) || pixels == nullptr || width <= 0 ||
        height <= 0) {
      return FALSE;
    }
    // Cairo's RGB24 is our pixel, 0x00RRGGBB in a native 32-bit word, and
    // its rows need no padding; the framebuffer has none.
    const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_RGB24, width);
    if (stride != width * 4) return FALSE;
    cairo_surface_t* surface = cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(pixels), CAIRO_FORMAT_RGB24, width, height, stride);
    cairo_set_source_surface(cr, surface, 0, 0);
    // With a display scale above 1 the pixels are enlarged, never blurred.
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
    cairo_rectangle(cr, 0, 0, width, height);
    cairo_fill(cr);
    cairo_surface_destroy(surface);
    return FALSE;
  }

  static void OnMenuActivate(GtkMenuItem*, gpointer data) {
    const auto* command = static_cast<const MenuCommand*>(data);
    OnMenuCommand(command->window, command->id);
  }

  static void FreeMenuCommand(gpointer data, GClosure*) { delete static_cast<MenuCommand*>(data); }

  static gboolean OnPaintIdle(gpointer data) {
    static_cast<GtkBackend*>(data)->m_nPaintIdle = 0;
    // Also runs inside modal loops, such as the file dialog's, where the
    // core's GetMessageA does not.
    PaintPendingWindows();
    return G_SOURCE_REMOVE;
  }

  static GtkWidget* BuildMenu(HWND window, HMENU menu, bool bar, int depth) {
    GtkWidget* shell = bar ? gtk_menu_bar_new() : gtk_menu_new();
    const int count = MenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
      MenuItemInfo info;
      if (!MenuItemAt(menu, i, &info)) continue;
      GtkWidget* item = nullptr;
      if (info.separator) {
        item = gtk_separator_menu_item_new();
      } else {
        item = gtk_menu_item_new_with_mnemonic(gtk::MnemonicLabel(info.textCp932).c_str());
        if (info.popup) {
          if (info.submenu != nullptr && depth < kMaxMenuDepth) {
            gtk_menu_item_set_submenu(GTK_MENU_ITEM(item),
                                      BuildMenu(window, info.submenu, false, depth + 1));
          }
        } else {
          g_signal_connect_data(item, "activate", G_CALLBACK(OnMenuActivate),
                                new MenuCommand{window, static_cast<UINT>(info.id)},
                                FreeMenuCommand, GConnectFlags(0));
        }
      }
      gtk_menu_shell_append(GTK_MENU_SHELL(shell), item);
    }
    return shell;
  }
};

GtkBackend::GtkBackend() {
  // Desktops find the program's desktop entry by its windows: by their
  // class on X11 and by the program's name, their application id, on
  // Wayland. Both are the id the entry is installed under.
  g_set_prgname(QUORVANE_APP_ID);
  gdk_set_program_class(QUORVANE_APP_ID);

  // Every window shows the program's icon; GTK keeps its own references.
  GList* icon = gtk::InstalledIcon();
  if (icon != nullptr) {
    gtk_window_set_default_icon_list(icon);
    g_list_free_full(icon, g_object_unref);
  }
}

GtkBackend::~GtkBackend() {
  if (m_nPaintIdle != 0) g_source_remove(m_nPaintIdle);
  while (!m_windows.empty()) DestroyTopLevel(m_windows.begin()->first);
}

GtkBackend::TopLevel* GtkBackend::Find(HWND window) const {
  auto found = m_windows.find(window);
  return found == m_windows.end() ? nullptr : found->second.get();
}

void GtkBackend::CreateTopLevel(HWND window, const char* captionCp932, int outerWidth,
                                int outerHeight) {
  if (window == nullptr || Find(window) != nullptr) return;
  auto top = std::make_unique<TopLevel>();
  top->window = window;
  top->gtkWindow = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_title(GTK_WINDOW(top->gtkWindow), gtk::Utf8FromCp932(captionCp932).c_str());
  if (outerWidth > kFrameWidth && outerHeight > kFrameHeight) {
    gtk_window_set_default_size(GTK_WINDOW(top->gtkWindow), outerWidth - kFrameWidth,
                                outerHeight - kFrameHeight);
    top->contentHeight = outerHeight - kFrameHeight;
    top->clientWidth = outerWidth - kFrameWidth;
    top->clientHeight = top->contentHeight;
  }
  top->box = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
  gtk_container_add(GTK_CONTAINER(top->gtkWindow), top->box);
  top->area = gtk_drawing_area_new();
  gtk_box_pack_end(GTK_BOX(top->box), top->area, TRUE, TRUE, 0);

  TopLevel* data = top.get();
  g_signal_connect(top->gtkWindow, "delete-event", G_CALLBACK(GtkSignals::OnDelete), data);
  g_signal_connect(top->gtkWindow, "realize", G_CALLBACK(gtk::WatchExposures), data);
  g_signal_connect(top->area, "size-allocate", G_CALLBACK(GtkSignals::OnSizeAllocate), data);
  g_signal_connect(top->area, "draw", G_CALLBACK(GtkSignals::OnDraw), data);
  const int clientWidth = top->clientWidth;
  const int clientHeight = top->clientHeight;
  m_windows[window] = std::move(top);
  // The window has its client size from the start, as on the platform,
  // and not only once GTK first lays it out on the screen.
  if (clientWidth >= 0) OnClientSize(window, clientWidth, clientHeight);
}

void GtkBackend::DestroyTopLevel(HWND window) {
  auto found = m_windows.find(window);
  if (found == m_windows.end()) return;
  std::unique_ptr<TopLevel> top = std::move(found->second);
  m_windows.erase(found);
  gtk::StopWatchingExposures(top.get());
  g_signal_handlers_disconnect_by_data(top->gtkWindow, top.get());
  g_signal_handlers_disconnect_by_data(top->area, top.get());
  gtk_widget_destroy(top->gtkWindow);
}

void GtkBackend::ShowTopLevel(HWND window, bool visible) {
  TopLevel* top = Find(window);
  if (top == nullptr) return;
  if (visible) {
    top->firstExposure = true;
    gtk_widget_show_all(top->gtkWindow);
    gtk_window_present(GTK_WINDOW(top->gtkWindow));
  } else {
    gtk_widget_hide(top->gtkWindow);
  }
}

void GtkBackend::SetMenuBar(HWND window, HMENU menu) {
  TopLevel* top = Find(window);
  if (top == nullptr) return;
  if (top->menuBar != nullptr) {
    gtk_widget_destroy(top->menuBar);
    top->menuBar = nullptr;
  }
  if (menu != nullptr) {
    top->menuBar = GtkSignals::BuildMenu(window, menu, true, 0);
    gtk_box_pack_start(GTK_BOX(top->box), top->menuBar, FALSE, FALSE, 0);
    gtk_box_reorder_child(GTK_BOX(top->box), top->menuBar, 0);
    gtk_widget_show_all(top->menuBar);
  }
  // A window not yet on the screen has its client size less the bar's at
  // once, as the platform's SetMenu gives it; GTK's layout at the first
  // show then agrees.
  if (gtk_widget_get_visible(top->gtkWindow) || top->clientHeight < 0) return;
  int barHeight = 0;
  if (top->menuBar != nullptr) gtk_widget_get_preferred_height(top->menuBar, nullptr, &barHeight);
  top->clientHeight = std::max(top->contentHeight - barHeight, 0);
  OnClientSize(window, top->clientWidth, top->clientHeight);
}

void GtkBackend::RequestPaint(HWND) {
  if (m_nPaintIdle == 0) {
    m_nPaintIdle = g_idle_add_full(kPaintPriority, GtkSignals::OnPaintIdle, this, nullptr);
  }
}

void GtkBackend::Present(HWND window, const RECT& changed) {
  TopLevel* top = Find(window);
  if (top == nullptr || changed.right <= changed.left || changed.bottom <= changed.top) return;
  gtk_widget_queue_draw_area(top->area, changed.left, changed.top, changed.right - changed.left,
                             changed.bottom - changed.top);
}

bool GtkBackend::WaitForEvents() {
  // Without a window no input can reach the core again.
  if (m_windows.empty()) return false;
  // Whatever GLib dispatched may have posted a message or asked for a
  // paint, input or not: the core looks again after each.
  g_main_context_iteration(nullptr, TRUE);
  return true;
}

void GtkBackend::ShowNow(HWND window) {
  TopLevel* top = Find(window);
  if (top == nullptr || !gtk_widget_get_mapped(top->gtkWindow)) return;
  // The window draws what it shows now, rather than when GTK's frame clock
  // comes round: the caller may not come back to the main loop for a while.
  GdkWindow* gdkWindow = gtk_widget_get_window(top->gtkWindow);
  cairo_region_t* region = gdk_window_get_visible_region(gdkWindow);
  GdkDrawingContext* context = gdk_window_begin_draw_frame(gdkWindow, region);
  gtk_widget_draw(top->gtkWindow, gdk_drawing_context_get_cairo_context(context));
  gdk_window_end_draw_frame(gdkWindow, context);
  cairo_region_destroy(region);
}

}  // namespace w32
