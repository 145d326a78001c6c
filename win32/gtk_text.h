// Text conversions of the GTK backend: the layer's strings are code page 932
// bytes, GTK's are UTF-8. None of these needs a display.
#pragma once

#include <string>

typedef struct _GtkFileFilter GtkFileFilter;

namespace w32::gtk {

// Code page 932 bytes as UTF-8. A byte sequence with no code page 932
// meaning becomes '?', so a caption or menu text always shows something.
std::string Utf8FromCp932(const char* text);

// A menu text with "&" access-key markers as a GTK mnemonic label in UTF-8:
// the first "&x" becomes "_x", "&&" a literal "&", a literal "_" is doubled;
// a later lone "&" and a trailing one are dropped, as they mark no key.
std::string MnemonicLabel(const char* textCp932);

// A filter's pattern list in UTF-8 ("*.tsv;*.TXT") as the file names it
// shows: the patterns are matched on the bytes of a name, so that a name
// in another encoding than UTF-8 shows as on the platform. As there, case
// is ignored (ASCII letters), "*" is any run of bytes, "?" any one byte,
// and "*.*" is every file, with a dot or not.
void AddNamePatterns(GtkFileFilter* filter, const std::string& patternList);

}  // namespace w32::gtk
