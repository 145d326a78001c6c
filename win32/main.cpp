// The layer's entry point on Linux: it opens the display, installs the GTK
// backend and enters the program through WinMain, as the platform would.
#include <cstdio>
#include <string>

#include <gtk/gtk.h>

#include "win32/backend.h"
#include "win32/gtk_backend.h"
#include "win32/win32.h"

namespace {

// The platform hands WinMain the address the program's image was loaded
// at; any address inside the program serves as that.
const char kImageAnchor = 0;

// The command line after the program's name, as the platform passes it:
// arguments separated by spaces, quoted where they hold white space.
std::string CommandLineAfterProgram(int argc, char** argv) {
  std::string line;
  for (int i = 1; i < argc; ++i) {
    if (!line.empty()) line += ' ';
    const std::string argument = argv[i];
    if (argument.empty() || argument.find_first_of(" \t") != std::string::npos) {
      line += '"' + argument + '"';
    } else {
      line += argument;
    }
  }
  return line;
}

}  // namespace

int main(int argc, char** argv) {
  // The program takes no options: GTK is given none of the arguments, and
  // the display comes from the environment.
  if (!gtk_init_check(nullptr, nullptr)) {
    const char* display = g_getenv("DISPLAY");
    gchar* program = g_path_get_basename(argc > 0 && argv[0] != nullptr ? argv[0] : "quorvane");
    std::fprintf(stderr, "%s: cannot open display: %s\n", program,
                 display != nullptr ? display : "");
    g_free(program);
    return 1;
  }

  // Never deleted: windows that outlive WinMain, and the program's static
  // objects destroyed after main returns, may still reach the backend.
  w32::SetBackend(new w32::GtkBackend());

  std::string commandLine = CommandLineAfterProgram(argc, argv);
  HINSTANCE instance = reinterpret_cast<HINSTANCE>(const_cast<char*>(&kImageAnchor));
  return WinMain(instance, nullptr, &commandLine[0], SW_SHOWDEFAULT);
}
