/*
 * Checks conversion of code page 932 text to GTK labels and UTF-8, and the name filters built from
 * pattern lists. Label and filter cases sit in tables, and SCOPED_TRACE names the failing row.
 * Inputs are spelled as byte escapes because a double-byte character's second byte can equal an
 * ASCII one, so a byte-wise scan would go wrong.
 */
#include "win32/gtk_text.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <string>
#include <vector>

namespace {

TEST(GtkTextTest, MenuTextsBecomeMnemonicLabels) {
  struct Case {
    const char* textCp932;
    const char* label;
  };
  // Just the first single & marks a mnemonic: "&One &Two" gives "_One Two". A literal underscore
  // is doubled, or GTK would take it for the marker.
  const Case cases[] = {
      // "ファイル（&F）"
      {"\x83\x74\x83\x40\x83\x43\x83\x8b\x81\x69&F\x81\x6a", "ファイル（_F）"},
      {"Save &As", "Save _As"},
      {"Fish && Chips", "Fish & Chips"},
      {"snake_case &Go", "snake__case _Go"},
      {"&One &Two", "_One Two"},
      {"Trailing&", "Trailing"},
      // "ダ&X": the second byte of "ダ" is 0x5F, which is no underscore.
      {"\x83\x5f&X", "ダ_X"},
      {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(w32::gtk::MnemonicLabel(c.textCp932), c.label);
  }
}

TEST(GtkTextTest, Cp932TextsBecomeUtf8) {
  // "開く" and "/tmp/データ.tsv"
  EXPECT_EQ(w32::gtk::Utf8FromCp932("\x8a\x4a\x82\xad"), "開く");
  EXPECT_EQ(w32::gtk::Utf8FromCp932("/tmp/\x83\x66\x81\x5b\x83\x5e.tsv"), "/tmp/データ.tsv");
  // 0x88 0x5F is no code page 932 character.
  EXPECT_EQ(w32::gtk::Utf8FromCp932("a\x88\x5f"
                                    "b"),
            "a?_b");
  EXPECT_EQ(w32::gtk::Utf8FromCp932(nullptr), "");
}

// The filters as GTK's file chooser applies them to file names, which are
// the file system's bytes.
TEST(GtkTextTest, FiltersMatchNameBytesAsThePlatformDoes) {
  struct Case {
    const char* patterns;
    const char* name;
    bool shown;
  };
  // "a?c*.t*v" takes "abcdef.tsv" with ? as b and the stars as "def" and "s".
  const Case cases[] = {
      {"*.tsv", "prices.tsv", true},
      {"*.tsv", "PRICES.TSV", true},
      {"*.tsv", "\x89\xbf\x8ai.tsv", true},  // code page 932 bytes, no UTF-8
      {"*.tsv", "\xff.tsv", true},
      {"*.tsv", "prices.tsv.bak", false},
      {"*.tsv", "tsv", false},
      {"*.tsv", ".tsv", true},
      {"*.*", "README", true},
      {"*.*", "\xff", true},
      {"*.csv; *.tsv", "a.Tsv", true},
      {"*.csv;;*.txt", "a.tsv", false},
      {"a?c*.t*v", "abcdef.tsv", true},
      {"a?c*.t*v", "ac.tsv", false},
      {"**x", "aax", true},
      {"", "a.tsv", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.patterns) + " " + c.name);
    GtkFileFilter* filter = gtk_file_filter_new();
    // A new filter has a floating reference; sinking it makes the unref below release it.
    g_object_ref_sink(filter);
    w32::gtk::AddNamePatterns(filter, c.patterns);
    const std::string path = std::string("/data/") + c.name;
    GtkFileFilterInfo info = {};
    info.contains = GtkFileFilterFlags(GTK_FILE_FILTER_FILENAME | GTK_FILE_FILTER_DISPLAY_NAME);
    info.filename = path.c_str();
    info.display_name = c.name;
    EXPECT_EQ(gtk_file_filter_filter(filter, &info) != FALSE, c.shown);
    g_object_unref(filter);
  }
}

}  // namespace
