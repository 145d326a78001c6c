#include "win32/gtk_backend.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include <gtk/gtk.h>

#include "win32/comdlg_internal.h"
#include "win32/frame_metrics.h"
#include "win32/gtk_text.h"

// Last: the X11 headers define short macros (None, Expose, Bool) that would
// clash with names in the headers above.
#ifdef GDK_WINDOWING_X11
#include <gdk/gdkx.h>
#endif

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

struct GtkBackend::TopLevel {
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
    if (!ClientFramebuffer(window, &pixels, &width, &height) || pixels == nullptr ||
        width <= 0 || height <= 0) {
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

#ifdef GDK_WINDOWING_X11
  // An exposure of the window on the X server (a menu or another window
  // moved away) is an uncovered part of the client area: the core
  // invalidates it, and WM_PAINT repaints it. Exposures that GTK makes up
  // itself, when we queue a redraw, never come through here.
  static GdkFilterReturn OnXEvent(GdkXEvent* xevent, GdkEvent*, gpointer data) {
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
        !gtk_widget_translate_coordinates(top->gtkWindow, top->area, expose.x, expose.y, &x,
                                          &y)) {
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

  static void OnRealize(GtkWidget* widget, gpointer data) {
#ifdef GDK_WINDOWING_X11
    auto* top = static_cast<TopLevel*>(data);
    GdkWindow* gdkWindow = gtk_widget_get_window(widget);
    if (gdkWindow != nullptr && GDK_IS_X11_WINDOW(gdkWindow) && top->watched == nullptr) {
      gdk_window_add_filter(gdkWindow, OnXEvent, top);
      top->watched = gdkWindow;
    }
#else
    (void)widget;
    (void)data;
#endif
  }

  static void StopWatching(TopLevel* top) {
#ifdef GDK_WINDOWING_X11
    if (top->watched != nullptr) gdk_window_remove_filter(top->watched, OnXEvent, top);
#endif
    top->watched = nullptr;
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

namespace {

// The window icon's sizes: what title bars, task bars and window switchers
// draw from. Docks show the desktop entry's icon, at any size, from the
// icon theme. Larger images would only slow the start.
constexpr int kWindowIconSizes[] = {16, 32, 48, 64};

// The program's icon as installed with it: share/icons beside the bin
// folder that holds the program, whatever its prefix, so also in a prefix
// the icon theme does not search (~/.local, /opt/...). Empty when there is
// none, as for a program run from its build folder.
GList* InstalledIcon() {
  gchar* program = g_file_read_link("/proc/self/exe", nullptr);
  if (program == nullptr) return nullptr;
  gchar* bin = g_path_get_dirname(program);
  gchar* prefix = g_path_get_dirname(bin);
  GList* images = nullptr;
  for (int size : kWindowIconSizes) {
    gchar* name = g_strdup_printf("%dx%d", size, size);
    gchar* path = g_build_filename(prefix, "share", "icons", "hicolor", name, "apps",
                                   QUORVANE_APP_ID ".png", nullptr);
    GdkPixbuf* image = gdk_pixbuf_new_from_file(path, nullptr);
    if (image != nullptr) images = g_list_append(images, image);
    g_free(path);
    g_free(name);
  }
  g_free(prefix);
  g_free(bin);
  g_free(program);
  return images;
}

}  // namespace

GtkBackend::GtkBackend() {
  // Desktops find the program's desktop entry by its windows: by their
  // class on X11 and by the program's name, their application id, on
  // Wayland. Both are the id the entry is installed under.
  g_set_prgname(QUORVANE_APP_ID);
  gdk_set_program_class(QUORVANE_APP_ID);

  // Every window shows the program's icon; GTK keeps its own references.
  GList* icon = InstalledIcon();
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
  g_signal_connect(top->gtkWindow, "realize", G_CALLBACK(GtkSignals::OnRealize), data);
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
  GtkSignals::StopWatching(top.get());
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

namespace {

// Paths are the one text the dialog does not convert. The program hands
// the chosen path unchanged to the C library and to the layer's file calls,
// which take the file system's own bytes, so the path in the block is in the
// file system's encoding, whatever the program's texts are in: a file named
// in Japanese on a UTF-8 file system then opens like any other. Relative
// names are taken from the given folder, or the current directory.
std::string FileSystemPath(const std::string& path, const char* folder = nullptr) {
  gchar* absolute = g_canonicalize_filename(path.c_str(), folder);
  std::string result(absolute);
  g_free(absolute);
  return result;
}

// The dialog's Open button, and Enter on a file or a typed name, give a
// response of our own rather than GTK's "accept": GTK would look a typed
// name up in the background and answer half a second later (the
// platform's dialog closes on the key), and it would add the file to the
// desktop's list of recent files, whose entry would name a command that
// takes no file. The program keeps no such state.
constexpr int kOpenResponse = 1;

// The chooser's location entry, where the user types a name, while it
// shows; null otherwise.
GtkWidget* LocationEntry(GtkWidget* widget) {
  if (!gtk_widget_get_mapped(widget)) return nullptr;
  if (GTK_IS_ENTRY(widget) && std::strcmp(G_OBJECT_TYPE_NAME(widget), "GtkFileChooserEntry") == 0)
    return widget;
  if (!GTK_IS_CONTAINER(widget)) return nullptr;
  GtkWidget* found = nullptr;
  GList* children = gtk_container_get_children(GTK_CONTAINER(widget));
  for (GList* it = children; it != nullptr && found == nullptr; it = it->next)
    found = LocationEntry(GTK_WIDGET(it->data));
  g_list_free(children);
  return found;
}

// The name typed into the location entry as a path, or empty when the
// entry is not shown, holds nothing, or holds a URI.
std::string TypedPath(GtkWidget* dialog) {
  GtkWidget* entry = LocationEntry(dialog);
  const char* textUtf8 = entry != nullptr ? gtk_entry_get_text(GTK_ENTRY(entry)) : nullptr;
  if (textUtf8 == nullptr || *textUtf8 == '\0' || std::strstr(textUtf8, "://") != nullptr)
    return std::string();
  gchar* bytes = g_filename_from_utf8(textUtf8, -1, nullptr, nullptr, nullptr);
  if (bytes == nullptr) return std::string();
  std::string text(bytes);
  g_free(bytes);
  if (text == "~" || text.rfind("~/", 0) == 0) text = std::string(g_get_home_dir()) + text.substr(1);
  gchar* folder = gtk_file_chooser_get_current_folder(GTK_FILE_CHOOSER(dialog));
  std::string path = FileSystemPath(text, folder);
  g_free(folder);
  return path;
}

// Enter in the location entry opens the typed name; a folder's name opens
// the folder, in GTK's way.
gboolean OnOpenDialogKey(GtkWidget* dialog, GdkEventKey* event, gpointer) {
  if (event->keyval != GDK_KEY_Return && event->keyval != GDK_KEY_KP_Enter &&
      event->keyval != GDK_KEY_ISO_Enter)
    return FALSE;
  if ((event->state & gtk_accelerator_get_default_mod_mask()) != 0) return FALSE;
  GtkWidget* entry = LocationEntry(dialog);
  if (entry == nullptr || gtk_window_get_focus(GTK_WINDOW(dialog)) != entry) return FALSE;
  const std::string path = TypedPath(dialog);
  if (path.empty() || g_file_test(path.c_str(), G_FILE_TEST_IS_DIR)) return FALSE;
  gtk_dialog_response(GTK_DIALOG(dialog), kOpenResponse);
  return TRUE;
}

void OnFileActivated(GtkFileChooser* chooser, gpointer) {
  gtk_dialog_response(GTK_DIALOG(chooser), kOpenResponse);
}

// The notice of the platform's dialog for a name that is no existing file,
// under OFN_FILEMUSTEXIST: modal to the dialog, with the dialog's title,
// and the dialog stays open with the name for another try. A name that
// exists but is no regular file, such as a FIFO or a device, is told so in
// its own words: the program reads regular files only.
void ShowNoFileNotice(GtkWidget* dialog, const std::string& path) {
  const char* reason = g_file_test(path.c_str(), G_FILE_TEST_EXISTS)
                           ? "通常のファイルではないため、開けません。"
                           : "この名前のファイルはありません。";
  gchar* name = g_filename_display_basename(path.c_str());
  GtkWidget* notice = gtk_message_dialog_new(
      GTK_WINDOW(dialog), GtkDialogFlags(GTK_DIALOG_MODAL | GTK_DIALOG_DESTROY_WITH_PARENT),
      GTK_MESSAGE_WARNING, GTK_BUTTONS_OK, "%s\n%s", name, reason);
  g_free(name);
  gtk_message_dialog_format_secondary_text(GTK_MESSAGE_DIALOG(notice), "%s",
                                           "名前を確かめて、もう一度選んでください。");
  gtk_window_set_title(GTK_WINDOW(notice), gtk_window_get_title(GTK_WINDOW(dialog)));
  gtk_dialog_run(GTK_DIALOG(notice));
  gtk_widget_destroy(notice);
}

// The dialog fits the screen it opens on: GTK's own size for it (what the
// chooser remembers, or what its contents ask for) where the work area has
// room for that and a window frame, and no larger than that room where it
// has not, so that no button of the dialog is off the screen. The chooser
// sizes its window itself once it shows, so the room is a limit on the
// window rather than a size given to it beforehand; the user, too, can make
// it no larger than the screen.
void FitToScreen(GtkWidget* dialog, GtkWidget* owner) {
  GdkDisplay* display = gtk_widget_get_display(dialog);
  GdkWindow* ownerWindow = owner != nullptr ? gtk_widget_get_window(owner) : nullptr;
  GdkMonitor* monitor = ownerWindow != nullptr
                            ? gdk_display_get_monitor_at_window(display, ownerWindow)
                            : gdk_display_get_primary_monitor(display);
  if (monitor == nullptr && gdk_display_get_n_monitors(display) > 0)
    monitor = gdk_display_get_monitor(display, 0);
  if (monitor == nullptr) return;
  GdkRectangle area;
  gdk_monitor_get_workarea(monitor, &area);
  GdkGeometry room = {};
  room.max_width = std::max(area.width - kFrameWidth, 1);
  room.max_height = std::max(area.height - kFrameHeight, 1);
  gtk_window_set_geometry_hints(GTK_WINDOW(dialog), nullptr, &room, GDK_HINT_MAX_SIZE);
}

}  // namespace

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

bool GtkBackend::ChooseOpenFile(const OPENFILENAMEA& ofn, char* pathOut, int pathCapacity) {
  m_nChosenFilter = 0;
  if (pathOut == nullptr || pathCapacity <= 0) return false;
  TopLevel* owner = Find(ofn.hwndOwner);
  GtkWindow* parent = owner != nullptr ? GTK_WINDOW(owner->gtkWindow) : nullptr;
  const std::string title =
      ofn.lpstrTitle != nullptr ? gtk::Utf8FromCp932(ofn.lpstrTitle) : std::string("開く");

  GtkWidget* dialog = gtk_file_chooser_dialog_new(
      title.c_str(), parent, GTK_FILE_CHOOSER_ACTION_OPEN, "キャンセル", GTK_RESPONSE_CANCEL,
      nullptr);
  gtk_dialog_add_button(GTK_DIALOG(dialog), "開く(_O)", kOpenResponse);
  GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
  gtk_dialog_set_default_response(GTK_DIALOG(dialog), kOpenResponse);
  gtk_window_set_modal(GTK_WINDOW(dialog), TRUE);
  gtk_window_set_position(GTK_WINDOW(dialog), GTK_WIN_POS_CENTER_ON_PARENT);
  gtk_file_chooser_set_local_only(chooser, TRUE);
  g_signal_connect(dialog, "key-press-event", G_CALLBACK(OnOpenDialogKey), nullptr);
  g_signal_connect(dialog, "file-activated", G_CALLBACK(OnFileActivated), nullptr);

  // The chooser owns the filters it is given; the list only names them.
  std::vector<GtkFileFilter*> filters;
  for (const auto& [display, patterns] : ParseFilters(ofn.lpstrFilter)) {
    GtkFileFilter* filter = gtk_file_filter_new();
    gtk_file_filter_set_name(filter, gtk::Utf8FromCp932(display.c_str()).c_str());
    gtk::AddNamePatterns(filter, gtk::Utf8FromCp932(patterns.c_str()));
    gtk_file_chooser_add_filter(chooser, filter);
    filters.push_back(filter);
  }
  // nFilterIndex counts from 1; 0 names a custom filter, which we do not keep.
  if (!filters.empty()) {
    const DWORD index = ofn.nFilterIndex >= 1 && ofn.nFilterIndex <= filters.size()
                            ? ofn.nFilterIndex
                            : 1;
    gtk_file_chooser_set_filter(chooser, filters[index - 1]);
  }

  // The previous path is shown again, as the platform's dialog does with
  // the content of lpstrFile; without one the dialog starts in the current
  // directory.
  const std::string initialName = InitialFileName(ofn);
  const std::string initialPath = initialName.empty() ? std::string() : FileSystemPath(initialName);
  if (!initialPath.empty()) {
    gtk_file_chooser_set_filename(chooser, initialPath.c_str());
  } else {
    gchar* current = g_get_current_dir();
    gtk_file_chooser_set_current_folder(chooser, current);
    g_free(current);
  }

  FitToScreen(dialog, owner != nullptr ? owner->gtkWindow : nullptr);

  bool chosen = false;
  std::string chosenPath;
  while (gtk_dialog_run(GTK_DIALOG(dialog)) == kOpenResponse) {
    chosenPath = TypedPath(dialog);
    if (chosenPath.empty()) {
      gchar* name = gtk_file_chooser_get_filename(chooser);
      if (name == nullptr) continue;
      chosenPath = name;
      g_free(name);
    }
    if (g_file_test(chosenPath.c_str(), G_FILE_TEST_IS_DIR)) {
      gtk_file_chooser_set_current_folder(chooser, chosenPath.c_str());
      GtkWidget* entry = LocationEntry(dialog);
      if (entry != nullptr) gtk_entry_set_text(GTK_ENTRY(entry), "");
      continue;
    }
    if ((ofn.Flags & OFN_FILEMUSTEXIST) != 0 &&
        !g_file_test(chosenPath.c_str(), G_FILE_TEST_IS_REGULAR)) {
      ShowNoFileNotice(dialog, chosenPath);
      continue;
    }
    chosen = true;
    break;
  }
  if (chosen) {
    GtkFileFilter* selected = gtk_file_chooser_get_filter(chooser);
    auto found = std::find(filters.begin(), filters.end(), selected);
    if (found != filters.end()) m_nChosenFilter = static_cast<DWORD>(found - filters.begin()) + 1;
  }
  // The call returns with its dialog gone from the screen, as on the
  // platform: the program may go straight into a long read, and the owner
  // shows its own picture meanwhile, not what the dialog left behind.
  gtk_widget_destroy(dialog);
  ShowNow(ofn.hwndOwner);
  gdk_display_sync(gdk_display_get_default());

  if (!chosen || chosenPath.size() + 1 > static_cast<size_t>(pathCapacity)) return false;
  std::memcpy(pathOut, chosenPath.c_str(), chosenPath.size() + 1);
  return true;
}

}  // namespace w32
