#include "win32/gtk_backend_internal.h"

namespace w32::gtk {

namespace {

// The window icon's sizes: what title bars, task bars and window switchers
// draw from. Docks show the desktop entry's icon, at any size, from the
// icon theme. Larger images would only slow the start.
constexpr int kWindowIconSizes[] = {16, 32, 48, 64};

}  // namespace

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

}  // namespace w32::gtk
