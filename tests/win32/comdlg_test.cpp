/*
 * Drives the open-file dialog with scripted answers in place of a user. A test queues a path or a
 * callback, passes the fixture's block to GetOpenFileNameA and checks the buffers, offsets and
 * filter index it left. A refused call leaves its answer in the queue, which shows that no dialog
 * opened. The backend's state outlives a test, so the fixture resets it before and after. The last
 * test works from inside: its callback runs while the dialog is open and tries to reach the owner
 * window.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "win32/backend.h"
#include "win32/comdlg_internal.h"
#include "win32/testing.h"
#include "win32/win32.h"

namespace {

namespace t = w32::testing;

// The program's filter list: データファイル(*.tsv) -> *.tsv, すべてのファイル(*.*) -> *.*.
constexpr char kDataFiles[] = "\x83\x66\x81\x5b\x83\x5e\x83\x74\x83\x40\x83\x43\x83\x8b(*.tsv)";
constexpr char kAllFiles[] =
    "\x82\xb7\x82\xd7\x82\xc4\x82\xcc\x83\x74\x83\x40\x83\x43\x83\x8b(*.*)";
// Pairs of display text and pattern, each ended by a zero byte, with one more zero to close the
// list. The pieces are joined as a std::string because plain C text would end at the first zero.
const std::string kFilters =
    std::string(kDataFiles) + '\0' + "*.tsv" + '\0' + kAllFiles + '\0' + "*.*" + '\0' + '\0';

class ComdlgTest : public ::testing::Test {
 protected:
  void SetUp() override {
    t::Reset();
    // The marker fills the buffer before the path goes in, so bytes behind the path's zero can
    // show whether a call wrote too far.
    std::memset(m_path, 'P', sizeof m_path);
    std::strcpy(m_path, "/previous/path.tsv");
    std::memset(m_title, 'T', sizeof m_title);
    m_ofn.lStructSize = static_cast<DWORD>(OPENFILENAME_SIZE_VERSION_400A);
    m_ofn.lpstrFilter = kFilters.c_str();
    m_ofn.nFilterIndex = 1;
    m_ofn.lpstrFile = m_path;
    // Names one byte less than the array has, 63 of 64. The tests that depend on an exact size set
    // their own.
    m_ofn.nMaxFile = sizeof m_path - 1;
    m_ofn.lpstrFileTitle = m_title;
    m_ofn.nMaxFileTitle = sizeof m_title - 1;
    m_ofn.lpstrTitle = "\x8a\x4a\x82\xad";
  }
  void TearDown() override { t::Reset(); }

  ~ComdlgTest() override {
    // The files go first, because rmdir removes only an empty directory.
    for (const std::string& f : m_files) std::remove(f.c_str());
    if (!m_dir.empty()) rmdir(m_dir.c_str());
  }

  char m_path[64];
  char m_title[16];
  OPENFILENAMEA m_ofn = {};
  std::string m_dir;
  std::vector<std::string> m_files;
};

TEST_F(ComdlgTest, RefusesABadBlockWithoutOpeningTheDialog) {
  // Windows' block up to lpTemplateName: 76 bytes on 32 bits, 136 on 64.
  const DWORD version4Size = sizeof(void*) == 8 ? 136 : 76;
  // The size the same block has with the other pointer width. Accepting it would mean reading the
  // fields at the wrong offsets.
  const DWORD otherWordSizeVersion4Size = sizeof(void*) == 8 ? 76 : 136;
  struct SCase {
    const char* name;
    DWORD structSize;
    bool file;
    DWORD maxFile;
    bool accepted;
  };
  const SCase cases[] = {
      {"version 4 size", static_cast<DWORD>(OPENFILENAME_SIZE_VERSION_400A), true, 63, true},
      {"full size", sizeof(OPENFILENAMEA), true, 63, true},
      {"the other word size's version 4 size", otherWordSizeVersion4Size, true, 63, false},
      {"no size", 0, true, 63, false},
      {"one byte more", sizeof(OPENFILENAMEA) + 1, true, 63, false},
      {"no file buffer", static_cast<DWORD>(OPENFILENAME_SIZE_VERSION_400A), false, 63, false},
      {"zero nMaxFile", static_cast<DWORD>(OPENFILENAME_SIZE_VERSION_400A), true, 0, false},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Drops the answer that a refused case before this one left in the queue.
    t::Reset();
    t::QueueOpenPath("/chosen.tsv");
    // Works on a copy, so the fields one case spoils do not carry over to the next.
    OPENFILENAMEA ofn = m_ofn;
    ofn.lStructSize = c.structSize;
    ofn.lpstrFile = c.file ? m_path : nullptr;
    ofn.nMaxFile = c.maxFile;
    EXPECT_EQ(GetOpenFileNameA(&ofn) != FALSE, c.accepted);
    // Showing the dialog uses up the queued answer, so 0 steps are left after an accepted block
    // and 1 after a refused one.
    EXPECT_EQ(t::PendingSteps(), c.accepted ? 0u : 1u) << "whether the dialog was shown";
  }
  EXPECT_FALSE(GetOpenFileNameA(nullptr));
  EXPECT_EQ(OPENFILENAME_SIZE_VERSION_400A, version4Size);
}

TEST_F(ComdlgTest, AnswerSeesTheBlockAsTheProgramPassedIt) {
  const OPENFILENAMEA* seen = nullptr;
  std::string seenFile;
  std::vector<std::pair<std::string, std::string>> seenFilters;
  // The callback runs inside GetOpenFileNameA, so the locals it fills through references are still
  // alive.
  t::QueueOpenAnswer([&](const OPENFILENAMEA& ofn) {
    seen = &ofn;
    seenFile = w32::InitialFileName(ofn);
    seenFilters = w32::ParseFilters(ofn.lpstrFilter);
    // An answer left at its defaults stands for Cancel.
    return t::OpenAnswer{};
  });
  m_ofn.Flags = OFN_FILEMUSTEXIST | OFN_HIDEREADONLY;
  m_ofn.nFilterIndex = 2;
  EXPECT_FALSE(GetOpenFileNameA(&m_ofn)) << "cancelled";
  // The same address: the dialog works on the caller's own block and not on a copy of it.
  EXPECT_EQ(seen, &m_ofn);
  EXPECT_EQ(seenFile, "/previous/path.tsv") << "the file name box shows the previous path";
  ASSERT_EQ(seenFilters.size(), 2u);
  EXPECT_EQ(seenFilters[1].first, kAllFiles);
  EXPECT_EQ(seenFilters[1].second, "*.*");
  // Cancel leaves everything as it was.
  EXPECT_STREQ(m_path, "/previous/path.tsv");
  EXPECT_EQ(m_ofn.nFilterIndex, 2u);
  // The marker from SetUp is still there, so the title buffer was not even emptied.
  EXPECT_EQ(m_title[0], 'T');
}

TEST_F(ComdlgTest, FillsThePathItsOffsetsTheTitleAndTheFilterIndex) {
  struct SCase {
    const char* path;
    // Index of the first byte after the last slash: "/data/" takes 0 to 5, so the name starts at
    // 6.
    WORD fileOffset;
    // Index of the first byte after the name's last dot. In "/data/prices.tsv" the dot is at 12,
    // so this is 13. A dot in a directory does not count: "/data.d/prices" has 14, its length.
    WORD extension;
    // The buffer of 16 leaves 15 bytes for text. In the last case seven double-byte characters
    // take 14, and the fifteenth byte would be half of the eighth, so the title ends at 14.
    const char* title;
  };
  const SCase cases[] = {
      {"/data/prices.tsv", 6, 13, "prices.tsv"},
      {"/data.d/prices", 8, 14, "prices"},  // no extension: the terminating NUL
      {"/data/prices.", 6, 0, "prices."},   // a trailing dot is no extension
      {"/data/a.tar.gz", 6, 12, "a.tar.gz"},
      {"/data/a-very-long-name.tsv", 6, 23, "a-very-long-nam"},  // title cut to fit 16 bytes
      // 価格価格価格価格.tsv: a cut title never ends inside a double-byte character.
      {"/d/\x89\xbf\x8a\x69\x89\xbf\x8a\x69\x89\xbf\x8a\x69\x89\xbf\x8a\x69.tsv", 3, 20,
       "\x89\xbf\x8a\x69\x89\xbf\x8a\x69\x89\xbf\x8a\x69\x89\xbf"},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.path);
    t::QueueOpenPath(c.path, 2);
    // Put back to 1, so the 2 found after the call must come from this case's answer.
    m_ofn.nFilterIndex = 1;
    m_ofn.nMaxFileTitle = sizeof m_title;
    ASSERT_TRUE(GetOpenFileNameA(&m_ofn));
    EXPECT_STREQ(m_path, c.path);
    EXPECT_EQ(m_ofn.nFileOffset, c.fileOffset);
    EXPECT_EQ(m_ofn.nFileExtension, c.extension);
    EXPECT_STREQ(m_title, c.title);
    EXPECT_EQ(m_ofn.nFilterIndex, 2u);
  }
}

TEST_F(ComdlgTest, PathThatDoesNotFitFailsAndLeavesTheBufferAlone) {
  std::string path = "/" + std::string(9, 'a');  // 10 bytes, 11 with the NUL
  char before[sizeof m_path];
  std::memcpy(before, m_path, sizeof m_path);
  // One too few: the ten bytes of the path would fit, but not the zero behind them.
  m_ofn.nMaxFile = 10;
  t::QueueOpenPath(path, 2);
  EXPECT_FALSE(GetOpenFileNameA(&m_ofn));
  EXPECT_EQ(std::memcmp(before, m_path, sizeof m_path), 0);
  // The answer chose filter 2, yet a failed call must not store it. The path is therefore measured
  // before any field is written.
  EXPECT_EQ(m_ofn.nFilterIndex, 1u);
  EXPECT_EQ(m_title[0], 'T');

  m_ofn.nMaxFile = 11;
  t::QueueOpenPath(path, 2);
  EXPECT_TRUE(GetOpenFileNameA(&m_ofn));
  EXPECT_EQ(m_path, path);
  // The zero is at index 10. Index 12 still holds the "t" of the previous path, which had been
  // longer.
  EXPECT_EQ(m_path[12], before[12]) << "nothing is written past the NUL";
}

TEST_F(ComdlgTest, FileMustExistAcceptsOnlyExistingRegularFiles) {
  // mkdtemp writes the generated name over the X's, so this must be a writable array.
  char pattern[] = "/tmp/comdlg_test_XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  m_dir = pattern;
  std::string existing = m_dir + "/prices.tsv";
  // The temporary stream is destroyed at the end of the statement, which closes the file before
  // the dialog looks for it.
  std::ofstream(existing) << "x";
  m_files.push_back(existing);
  struct SCase {
    std::string path;
    DWORD flags;
    bool accepted;
  };
  // A directory exists as well, but the flag asks for a regular file. Without the flag even a
  // missing path is accepted.
  const SCase cases[] = {
      {existing, OFN_FILEMUSTEXIST, true},
      {existing + ".missing", OFN_FILEMUSTEXIST, false},
      {m_dir, OFN_FILEMUSTEXIST, false},
      {existing + ".missing", 0, true},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.path);
    // An accepted case has overwritten the path, so each case starts from the same one again.
    std::strcpy(m_path, "/previous/path.tsv");
    m_ofn.Flags = c.flags;
    t::QueueOpenPath(c.path);
    EXPECT_EQ(GetOpenFileNameA(&m_ofn) != FALSE, c.accepted);
    EXPECT_EQ(m_path, c.accepted ? c.path : std::string("/previous/path.tsv"));
  }
}

TEST_F(ComdlgTest, ParsesFilterPairs) {
  struct SCase {
    const char* name;
    std::string list;
    std::vector<std::pair<std::string, std::string>> expected;
  };
  // The byte counts include the zeros inside and the literal's own last one: 4 + 1 + 11 + 1 + 1 +
  // 1 is 19 for the second case. A display text with no pattern behind it, like "B", gives no
  // pair.
  const SCase cases[] = {
      {"the program's list", kFilters, {{kDataFiles, "*.tsv"}, {kAllFiles, "*.*"}}},
      {"several patterns", std::string("Text\0*.txt;*.log\0\0", 19), {{"Text", "*.txt;*.log"}}},
      {"a display text without pattern", std::string("A\0*.a\0B\0\0", 10), {{"A", "*.a"}}},
      {"empty", std::string("\0", 2), {}},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(w32::ParseFilters(c.list.c_str()), c.expected);
  }
  EXPECT_TRUE(w32::ParseFilters(nullptr).empty());
}

TEST_F(ComdlgTest, InitialFileNameStaysInsideTheBuffer) {
  // Four characters and no zero, so nMaxFile is the only thing that can stop the read.
  char unterminated[4] = {'a', 'b', 'c', 'd'};
  OPENFILENAMEA ofn = {};
  ofn.lpstrFile = unterminated;
  ofn.nMaxFile = sizeof unterminated;
  EXPECT_EQ(w32::InitialFileName(ofn), "abcd");
  ofn.lpstrFile = nullptr;
  EXPECT_EQ(w32::InitialFileName(ofn), "");
}

// The owner of an open dialog: a window that paints itself white.
LRESULT CALLBACK WhiteProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      // BeginPaint also marks the area as painted; without it the window would go on being sent
      // WM_PAINT.
      HDC dc = BeginPaint(window, &ps);
      RECT client;
      GetClientRect(window, &client);
      FillRect(dc, &client, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
      EndPaint(window, &ps);
      return 0;
    }
    case WM_COMMAND:
      ADD_FAILURE() << "a command reached the owner of an open dialog";
      return 0;
    // Not passed on to DefWindowProcA, which would destroy the window and spoil the checks that
    // follow.
    case WM_CLOSE:
      ADD_FAILURE() << "a close request reached the owner of an open dialog";
      return 0;
    default:
      return DefWindowProcA(window, message, wParam, lParam);
  }
}

TEST_F(ComdlgTest, OwnerTakesNoInputButKeepsPaintingWhileTheDialogIsOpen) {
  WNDCLASSA wc = {};
  wc.lpfnWndProc = WhiteProc;
  wc.lpszClassName = "Owner";
  ASSERT_NE(RegisterClassA(&wc), 0);
  HWND owner = CreateWindowExA(0, "Owner", "Owner", WS_OVERLAPPEDWINDOW, 0, 0, 40, 80, nullptr,
                               nullptr, nullptr, nullptr);
  ASSERT_NE(owner, nullptr);
  // The menu gives the callback a real command to choose, number 1, which is also tried again once
  // the dialog has closed.
  HMENU bar = CreateMenu();
  HMENU file = CreateMenu();
  AppendMenuA(file, MF_STRING, 1, "&Open");
  AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), "&File");
  SetMenu(owner, bar);
  ShowWindow(owner, SW_SHOW);
  // The first paint is still pending when the dialog opens.
  m_ofn.hwndOwner = owner;

  // Set by the callback. Without it the expectations inside could be skipped unnoticed if the
  // dialog never asked for an answer.
  bool checked = false;
  t::QueueOpenAnswer([&](const OPENFILENAMEA&) {
    checked = true;
    EXPECT_TRUE(t::DialogOpen());
    EXPECT_TRUE(w32::IsWindowDisabledByModal(owner));
    t::Framebuffer fb;
    EXPECT_TRUE(t::ReadFramebuffer(owner, &fb));
    EXPECT_EQ(fb.At(0, 0), 0xFFFFFFu) << "pending paints were handled as the dialog opened";

    // The three ways a user could reach the owner must report that nothing happened.
    EXPECT_FALSE(t::ChooseMenuCommand(1));
    EXPECT_FALSE(t::PressMenuKeys("FO"));
    EXPECT_FALSE(t::PressCloseBox());
    // These two calls return nothing. A message that slips through shows only as a failure
    // recorded by WhiteProc, here or in the message loop below.
    w32::OnMenuCommand(owner, 1);
    w32::OnCloseRequest(owner);

    // Columns 2 to 8 and rows 3 to 6, so the pixel at (5, 5) is well inside the covered part.
    RECT area = {2, 3, 9, 7};
    t::Cover(area);
    EXPECT_TRUE(t::ReadFramebuffer(owner, &fb));
    EXPECT_EQ(fb.At(5, 5), t::kCoveredPixel);
    t::Uncover(area);
    EXPECT_TRUE(t::ReadFramebuffer(owner, &fb));
    EXPECT_EQ(fb.At(5, 5), 0xFFFFFFu) << "uncovered parts are repainted during the dialog";
    return t::OpenAnswer{};
  });
  EXPECT_FALSE(GetOpenFileNameA(&m_ofn));
  EXPECT_TRUE(checked);
  EXPECT_FALSE(w32::IsWindowDisabledByModal(owner));

  // Nothing the user did during the dialog arrives afterwards.
  t::QueueCallback([] { PostQuitMessage(0); });
  // The queued quit message ends this loop. Until then held-back input would be dispatched to
  // WhiteProc, which records a failure for a late command or close.
  MSG msg;
  while (GetMessageA(&msg, nullptr, 0, 0)) DispatchMessageA(&msg);
  EXPECT_TRUE(IsWindow(owner));
  EXPECT_TRUE(t::ChooseMenuCommand(1)) << "input works again";

  DestroyWindow(owner);
  // The handle still has its old value but names no window any more. The call must fail although
  // an answer is waiting.
  m_ofn.hwndOwner = owner;
  t::QueueOpenPath("/chosen.tsv");
  EXPECT_FALSE(GetOpenFileNameA(&m_ofn)) << "a stale owner";
}

}  // namespace
