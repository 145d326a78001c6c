// Text conversions of the GTK backend: the layer's strings are code page 932
// bytes, GTK's are UTF-8. None of these needs a display.
#pragma once

#include <string>
#include <vector>

namespace w32::gtk {

// Code page 932 bytes as UTF-8. A byte sequence with no code page 932
// meaning becomes '?', so a caption or menu text always shows something.
std::string Utf8FromCp932(const char* text);

// A menu text with "&" access-key markers as a GTK mnemonic label in UTF-8:
// the first "&x" becomes "_x", "&&" a literal "&", a literal "_" is doubled;
// a later lone "&" and a trailing one are dropped, as they mark no key.
std::string MnemonicLabel(const char* textCp932);

// A filter's pattern list in UTF-8 ("*.tsv;*.TXT") as GTK glob patterns. The
// platform matches file names without regard to case and takes "*.*" for
// every file, while GTK globs are case-sensitive and "*.*" would demand a
// dot, so letters become "[xX]" classes and "*.*" becomes "*".
std::vector<std::string> GlobPatterns(const std::string& patternList);

}  // namespace w32::gtk
