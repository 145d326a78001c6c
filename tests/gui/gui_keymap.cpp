// Gives every character of a text a key of its own in the X server's
// keyboard map, on keycodes that carry no symbol yet, and leaves them there.
// xdotool types a character missing from the map by remapping a key just
// for that keystroke, which a busy client may read before or after the
// change; with the characters in the map it presses their keys plainly.
//
//   gui_keymap TEXT          (TEXT in UTF-8)
#include <X11/Xlib.h>

#include <cstdint>
#include <cstdio>
#include <set>
#include <vector>

namespace {

// The code points of valid UTF-8; false for anything else.
bool DecodeUtf8(const unsigned char* p, std::vector<uint32_t>* out) {
  while (*p != 0) {
    uint32_t c = *p;
    int more = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
    if (more < 0) return false;
    if (more > 0) c &= 0x3Fu >> more;
    ++p;
    for (int i = 0; i < more; ++i, ++p) {
      if ((*p & 0xC0) != 0x80) return false;
      c = c << 6 | (*p & 0x3F);
    }
    out->push_back(c);
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<uint32_t> text;
  if (argc != 2 || !DecodeUtf8(reinterpret_cast<const unsigned char*>(argv[1]), &text)) {
    std::fprintf(stderr, "usage: gui_keymap UTF8_TEXT\n");
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "gui_keymap: cannot open the display\n");
    return 2;
  }
  int minCode = 0, maxCode = 0, perCode = 0;
  XDisplayKeycodes(display, &minCode, &maxCode);
  KeySym* map = XGetKeyboardMapping(display, KeyCode(minCode), maxCode - minCode + 1, &perCode);
  std::set<KeySym> present;
  std::vector<int> free;
  for (int code = minCode; code <= maxCode; ++code) {
    bool empty = true;
    for (int i = 0; i < perCode; ++i) {
      KeySym sym = map[(code - minCode) * perCode + i];
      if (sym != NoSymbol) {
        present.insert(sym);
        empty = false;
      }
    }
    if (empty) free.push_back(code);
  }
  XFree(map);

  size_t next = 0;
  for (uint32_t c : text) {
    // Latin-1 characters are their own keysyms; the rest have Unicode ones.
    const KeySym sym = c < 0x100 ? KeySym(c) : KeySym(0x01000000 | c);
    if (present.count(sym) != 0) continue;
    if (next == free.size()) {
      std::fprintf(stderr, "gui_keymap: no free keycode left\n");
      XCloseDisplay(display);
      return 1;
    }
    KeySym syms[2] = {sym, sym};
    XChangeKeyboardMapping(display, free[next++], 2, syms, 1);
    present.insert(sym);
  }
  XSync(display, False);
  XCloseDisplay(display);
  return 0;
}
