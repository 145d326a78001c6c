/*
 * Checks the text conversions between code page 932 strings and what GTK takes: menu labels, UTF-8
 * and file patterns. The first three tests compare returned strings with literals. The last feeds
 * the globs to a real GtkFileFilter, so it covers their effect on names as well as their spelling.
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
  // GTK reads a single underscore as the mnemonic mark, so a literal one must come out doubled.
  // Just the first lone ampersand becomes a mark; a later or trailing one is dropped.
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
  EXPECT_EQ(w32::gtk::Utf8FromCp932("a\x88\x5f" "b"), "a?_b");
  EXPECT_EQ(w32::gtk::Utf8FromCp932(nullptr), "");
}

TEST(GtkTextTest, PatternListsSplitIntoGlobs) {
  using Globs = std::vector<std::string>;
  EXPECT_EQ(w32::gtk::GlobPatterns("*.tsv"), Globs{"*.[tT][sS][vV]"});
  EXPECT_EQ(w32::gtk::GlobPatterns("*.*"), Globs{"*"});
  // The space after a semicolon and the empty entry between two vanish, and "*.1" has no letter to
  // bracket.
  EXPECT_EQ(w32::gtk::GlobPatterns("*.tsv; *.1;;*.*"), (Globs{"*.[tT][sS][vV]", "*.1", "*"}));
  EXPECT_EQ(w32::gtk::GlobPatterns(""), Globs{});
}

// The globs as GTK's file chooser applies them to file names.
TEST(GtkTextTest, GlobsMatchNamesAsThePlatformDoes) {
  struct Case {
    const char* patterns;
    const char* name;
    bool shown;
  };
  const Case cases[] = {
      {"*.tsv", "prices.tsv", true},  {"*.tsv", "PRICES.TSV", true},
      {"*.tsv", "prices.tsv.bak", false}, {"*.tsv", "tsv", false},
      {"*.*", "README", true},        {"*.*", "prices.tsv", true},
      {"*.csv;*.tsv", "a.Tsv", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.patterns) + " " + c.name);
    GtkFileFilter* filter = gtk_file_filter_new();
    // A new filter's reference is floating; sinking it makes this loop the owner, so the unref
    // below frees it.
    g_object_ref_sink(filter);
    for (const std::string& glob : w32::gtk::GlobPatterns(c.patterns)) {
      gtk_file_filter_add_pattern(filter, glob.c_str());
    }
    GtkFileFilterInfo info = {};
    // The filter reads just the fields flagged here, and patterns are matched against the display
    // name.
    info.contains = GTK_FILE_FILTER_DISPLAY_NAME;
    info.display_name = c.name;
    EXPECT_EQ(gtk_file_filter_filter(filter, &info) != FALSE, c.shown);
    g_object_unref(filter);
  }
}

}  // namespace
