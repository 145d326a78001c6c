#include "win32/gtk_text.h"

#include <cerrno>
#include <cstring>
#include <vector>

#include <gtk/gtk.h>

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

namespace {

bool MatchesFrom(const char* pattern, const char* name) {
  // The last "*" seen and the name byte it is trying to cover from: on a
  // mismatch, the star takes one byte more.
  const char* star = nullptr;
  const char* resume = nullptr;
  while (*name != '\0') {
    if (*pattern == '*') {
      star = pattern++;
      resume = name;
    } else if (*pattern != '\0' &&
               (*pattern == '?' || g_ascii_tolower(*pattern) == g_ascii_tolower(*name))) {
      ++pattern;
      ++name;
    } else if (star != nullptr) {
      pattern = star + 1;
      name = ++resume;
    } else {
      return false;
    }
  }
  while (*pattern == '*') ++pattern;
  return *pattern == '\0';
}

gboolean ShowsFile(const GtkFileFilterInfo* info, gpointer data) {
  if (info->filename == nullptr) return FALSE;
  const char* slash = std::strrchr(info->filename, '/');
  const char* name = slash != nullptr ? slash + 1 : info->filename;
  for (const std::string& pattern : *static_cast<const std::vector<std::string>*>(data)) {
    if (pattern == "*.*" || MatchesFrom(pattern.c_str(), name)) return TRUE;
  }
  return FALSE;
}

void FreePatterns(gpointer data) { delete static_cast<std::vector<std::string>*>(data); }

}  // namespace

void AddNamePatterns(GtkFileFilter* filter, const std::string& patternList) {
  auto* patterns = new std::vector<std::string>;
  size_t start = 0;
  while (start <= patternList.size()) {
    size_t end = patternList.find(';', start);
    if (end == std::string::npos) end = patternList.size();
    const std::string pattern = patternList.substr(start, end - start);
    const size_t first = pattern.find_first_not_of(' ');
    const size_t last = pattern.find_last_not_of(' ');
    if (first != std::string::npos) patterns->push_back(pattern.substr(first, last - first + 1));
    start = end + 1;
  }
  // The chooser hands the filter local file names, in the file system's bytes.
  gtk_file_filter_add_custom(filter, GTK_FILE_FILTER_FILENAME, ShowsFile, patterns, FreePatterns);
}

}  // namespace w32::gtk
