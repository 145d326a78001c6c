#include "win32/gtk_text.h"

#include <cerrno>
#include <cstring>

#include <glib.h>

namespace w32::gtk {

std::string Utf8FromCp932(const char* text) {
  std::string result;
  if (text == nullptr) return result;
  GIConv converter = g_iconv_open("UTF-8", "CP932");
  if (converter == reinterpret_cast<GIConv>(-1)) return result;
  gchar* in = const_cast<gchar*>(text);
  gsize inLeft = std::strlen(text);
  char buffer[256];
  while (inLeft > 0) {
    gchar* out = buffer;
    gsize outLeft = sizeof buffer;
    const gsize converted = g_iconv(converter, &in, &inLeft, &out, &outLeft);
    result.append(buffer, static_cast<size_t>(out - buffer));
    if (converted == static_cast<gsize>(-1) && errno != E2BIG) {
      // An invalid or cut-off sequence: its first byte shows as '?', and
      // the conversion goes on after it.
      result += '?';
      ++in;
      --inLeft;
    }
  }
  g_iconv_close(converter);
  return result;
}

std::string MnemonicLabel(const char* textCp932) {
  // Converting first keeps the markers apart from the text: in UTF-8 an
  // ASCII byte is always a character of its own, while in code page 932 a
  // '_' (0x5F) can be the second byte of a double-byte character.
  const std::string text = Utf8FromCp932(textCp932);
  std::string label;
  bool haveMnemonic = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '&') {
      if (i + 1 < text.size() && text[i + 1] == '&') {
        label += '&';
        ++i;
      } else if (i + 1 < text.size() && !haveMnemonic) {
        label += '_';
        haveMnemonic = true;
      }
    } else if (c == '_') {
      label += "__";
    } else {
      label += c;
    }
  }
  return label;
}

std::vector<std::string> GlobPatterns(const std::string& patternList) {
  std::vector<std::string> patterns;
  size_t start = 0;
  while (start <= patternList.size()) {
    size_t end = patternList.find(';', start);
    if (end == std::string::npos) end = patternList.size();
    std::string pattern = patternList.substr(start, end - start);
    const size_t first = pattern.find_first_not_of(' ');
    const size_t last = pattern.find_last_not_of(' ');
    pattern = first == std::string::npos ? std::string() : pattern.substr(first, last - first + 1);
    if (pattern == "*.*") {
      patterns.push_back("*");
    } else if (!pattern.empty()) {
      std::string glob;
      for (char c : pattern) {
        if (g_ascii_isalpha(c)) {
          glob += '[';
          glob += g_ascii_tolower(c);
          glob += g_ascii_toupper(c);
          glob += ']';
        } else {
          glob += c;
        }
      }
      patterns.push_back(glob);
    }
    start = end + 1;
  }
  return patterns;
}

}  // namespace w32::gtk
