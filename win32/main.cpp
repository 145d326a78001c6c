// The layer's entry point on Linux: it makes sure of what the program needs
// from the process, opens the display, installs the GTK backend and enters
// the program through WinMain, as the platform would.
#include <cstdio>
#include <string>

#include <gtk/gtk.h>

#include "win32/backend.h"
#include "win32/gtk_backend.h"
#include "win32/process_start.h"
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

// The standard descriptors are opened before the libraries' own start-up
// and the program's static objects run, any of which could otherwise open
// a descriptor onto a closed one: the loader runs this first of all.
void OpenStandardDescriptorsFirst(int, char**, char**) { w32::OpenStandardDescriptors(); }
using StartFunction = void (*)(int, char**, char**);
[[gnu::section(".preinit_array"), gnu::used]] const StartFunction kOpenStandardDescriptorsFirst =
    OpenStandardDescriptorsFirst;

}  // namespace

int main(int argc, char** argv) {
  gchar* program = g_path_get_basename(argc > 0 && argv[0] != nullptr ? argv[0] : "quorvane");

  // Too few descriptors would make the toolkit abort later, in the middle
  // of the user's work; the program says so at once instead.
  std::string problem;
  if (!w32::EnsureDescriptorLimit(&problem)) {
    std::fprintf(stderr, "%s: %s\n", program, problem.c_str());
    g_free(program);
    return 1;
  }

  // The program takes no options: GTK is given none of the arguments, and
  // the display comes from the environment.
  if (!gtk_init_check(nullptr, nullptr)) {
    std::fprintf(stderr, "%s: cannot open display: %s\n", program,
                 w32::DisplaysTried(w32::CurrentDisplayEnvironment()).c_str());
    g_free(program);
    return 1;
  }
  g_free(program);

  // Never deleted: windows that outlive WinMain, and the program's static
  // objects destroyed after main returns, may still reach the backend.
  w32::SetBackend(new w32::GtkBackend());

  std::string commandLine = CommandLineAfterProgram(argc, argv);
  HINSTANCE instance = reinterpret_cast<HINSTANCE>(const_cast<char*>(&kImageAnchor));
  return WinMain(instance, nullptr, &commandLine[0], SW_SHOWDEFAULT);
}
