/*
 * Checks that the program's texts, stored as code page 932 bytes, convert to the expected UTF-8.
 * Both tests go through Decode, which measures a text up to its null byte and passes it to iconv.
 * A failed conversion comes back as a marker string, so it shows as an ordinary mismatch.
 */
#include "app/texts.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <string>

namespace {

// Decodes code page 932 bytes with the C library's converter, independently
// of how the texts were written down.
std::string Cp932ToUtf8(const char* bytes, size_t length) {
  iconv_t cd = iconv_open("UTF-8", "CP932");
  if (cd == reinterpret_cast<iconv_t>(-1)) return "<no CP932 converter>";
  // UTF-8 needs at most four bytes for a character, so the output cannot run out of room; the
  // unused tail is cut off after the conversion.
  std::string out(length * 4 + 4, '\0');
  char* in = const_cast<char*>(bytes);
  size_t inLeft = length;
  char* outPtr = out.data();
  size_t outLeft = out.size();
  size_t rc = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
  iconv_close(cd);
  if (rc == static_cast<size_t>(-1) || inLeft != 0) return "<invalid CP932>";
  out.resize(out.size() - outLeft);
  return out;
}

std::string Decode(const char* text) {
  return Cp932ToUtf8(text, std::char_traits<char>::length(text));
}

TEST(TextsTest, ProgramTextsDecodeToTheirJapanese) {
  struct Case {
    const char* cp932;
    const char* expected;
  } cases[] = {
      {texts::kWindowClass, "CWindow"},     {texts::kCaption, "Quorvane"},
      {texts::kFileMenu, "ファイル（&F）"}, {texts::kOpenItem, "開く（&O）"},
      {texts::kExitItem, "終了（&X）"},     {texts::kOpenTitle, "開く"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    EXPECT_EQ(Decode(c.cp932), c.expected);
  }
}

TEST(TextsTest, FilterListIsTwoPairsClosedByAnEmptyString) {
  const char* p = texts::kOpenFilter;
  const char* expected[] = {"データファイル(*.tsv)", "*.tsv", "すべてのファイル(*.*)", "*.*"};
  for (const char* e : expected) {
    SCOPED_TRACE(e);
    ASSERT_NE(*p, '\0');
    EXPECT_EQ(Decode(p), e);
    p += std::char_traits<char>::length(p) + 1;
  }
  // After four strings p stands on the closing empty one, and that null must be the array's last
  // byte.
  EXPECT_EQ(*p, '\0');
  EXPECT_EQ(static_cast<size_t>(p - texts::kOpenFilter + 1), sizeof texts::kOpenFilter);
}

}  // namespace
