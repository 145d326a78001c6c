#include "win32/gtk_backend.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include <gtk/gtk.h>

#include "win32/comdlg_internal.h"
#include "win32/frame_metrics.h"
#include "win32/gtk_backend_internal.h"
#include "win32/gtk_text.h"

namespace w32 {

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
  if (GTK_IS_ENTRY(widget) && std::strcmp(G_OBJECT_TYPE_NAME(widget), "GtkFileChooserEntry") == 0) {
    return widget;
  }
  if (!GTK_IS_CONTAINER(widget)) return nullptr;
  GtkWidget* found = nullptr;
  GList* children = gtk_container_get_children(GTK_CONTAINER(widget));
  for (GList* it = children; it != nullptr && found == nullptr; it = it->next) {
    found = LocationEntry(GTK_WIDGET(it->data));
  }
  g_list_free(children);
  return found;
}

// The name typed into the location entry as a path, or empty when the
// entry is not shown, holds nothing, or holds a URI.
std::string TypedPath(GtkWidget* dialog) {
  GtkWidget* entry = LocationEntry(dialog);
  const char* textUtf8 = entry != nullptr ? gtk_entry_get_text(GTK_ENTRY(entry)) : nullptr;
  if (textUtf8 == nullptr || *textUtf8 == '\0' || std::strstr(textUtf8, "://") != nullptr) {
    return std::string();
  }
  gchar* bytes = g_filename_from_utf8(textUtf8, -1, nullptr, nullptr, nullptr);
  if (bytes == nullptr) return std::string();
  std::string text(bytes);
  g_free(bytes);
  if (text == "~" || text.rfind("~/", 0) == 0)
    text = std::string(g_get_home_dir()) + text.substr(1);
  gchar* folder = gtk_file_chooser_get_current_folder(GTK_FILE_CHOOSER(dialog));
  std::string path = FileSystemPath(text, folder);
  g_free(folder);
  return path;
}

// Enter in the location entry opens the typed name; a folder's name opens
// the folder, in GTK's way.
gboolean OnOpenDialogKey(GtkWidget* dialog, GdkEventKey* event, gpointer) {
  if (event->keyval != GDK_KEY_Return && event->keyval != GDK_KEY_KP_Enter &&
      event->keyval != GDK_KEY_ISO_Enter) {
    return FALSE;
  }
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
  if (monitor == nullptr && gdk_display_get_n_monitors(display) > 0) {
    monitor = gdk_display_get_monitor(display, 0);
  }
  if (monitor == nullptr) return;
  GdkRectangle area;
  gdk_monitor_get_workarea(monitor, &area);
  GdkGeometry room = {};
  room.max_width = std::max(area.width - kFrameWidth, 1);
  room.max_height = std::max(area.height - kFrameHeight, 1);
  gtk_window_set_geometry_hints(GTK_WINDOW(dialog), nullptr, &room, GDK_HINT_MAX_SIZE);
}

}  // namespace

bool GtkBackend::ChooseOpenFile(const OPENFILENAMEA& ofn, char* pathOut, int pathCapacity) {
  m_nChosenFilter = 0;
  if (pathOut == nullptr || pathCapacity <= 0) return false;
  TopLevel* owner = Find(ofn.hwndOwner);
  GtkWindow* parent = owner != nullptr ? GTK_WINDOW(owner->gtkWindow) : nullptr;
  const std::string title =
      ofn.lpstrTitle != nullptr ? gtk::Utf8FromCp932(ofn.lpstrTitle) : std::string("開く");

  GtkWidget* dialog =
      gtk_file_chooser_dialog_new(title.c_str(), parent, GTK_FILE_CHOOSER_ACTION_OPEN, "キャンセル",
                                  GTK_RESPONSE_CANCEL, nullptr);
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
    const DWORD index =
        ofn.nFilterIndex >= 1 && ofn.nFilterIndex <= filters.size() ? ofn.nFilterIndex : 1;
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
