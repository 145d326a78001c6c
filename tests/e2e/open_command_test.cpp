#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "app/main_window.h"
#include "app/open_command.h"
#include "app/texts.h"
#include "chart/candle_chart.h"
#include "market/price_series.h"
#include "tests/support/e2e_support.h"

namespace {

using namespace e2e;
namespace t = w32::testing;

class OpenCommandTest : public ::testing::Test {
 protected:
  void SetUp() override { t::Reset(); }
  void TearDown() override { t::Reset(); }
};

TEST_F(OpenCommandTest, OpeningAFileShowsItsChart) {
  TempFile file(Lines(150, 100.0));
  t::QueueMenuKeys("FO");
  t::QueueOpenAnswer([&](const OPENFILENAMEA& ofn) {
    // The block as the program prepared it.
    EXPECT_EQ(ofn.lStructSize, OPENFILENAME_SIZE_VERSION_400A);
    EXPECT_EQ(ofn.hwndOwner, mainWindow);
    EXPECT_EQ(ofn.hInstance, instanceHandle);
    EXPECT_STREQ(ofn.lpstrTitle, texts::kOpenTitle);
    EXPECT_EQ(ofn.Flags, static_cast<DWORD>(OFN_FILEMUSTEXIST | OFN_HIDEREADONLY));
    EXPECT_EQ(ofn.nFilterIndex, 1u);
    EXPECT_EQ(0, std::memcmp(ofn.lpstrFilter, texts::kOpenFilter, sizeof texts::kOpenFilter));
    EXPECT_EQ(ofn.lpstrFile, openPathBuffer);
    EXPECT_EQ(ofn.nMaxFile, 255u);
    EXPECT_EQ(ofn.lpstrFileTitle, openTitleBuffer);
    EXPECT_EQ(ofn.nMaxFileTitle, 255u);
    EXPECT_EQ(ofn.lpstrInitialDir, nullptr);
    EXPECT_EQ(ofn.lpstrDefExt, nullptr);
    return t::OpenAnswer{true, file.path(), 1};
  });
  t::QueueCallback([&] {
    EXPECT_STREQ(openPathBuffer, file.path().c_str());
    EXPECT_TRUE(ShowsCanvas(Client(), ExpectedChart(file.path())));
  });
  t::QueueMenuKeys("FX");
  EXPECT_EQ(RunProgram(), 0);
  EXPECT_EQ(t::PendingSteps(), 0u);
}

TEST_F(OpenCommandTest, ASecondFileReplacesTheFirstAndTheDialogRemembersThePath) {
  TempFile first(Lines(40, 100.0));
  TempFile second(Lines(120, 2500.0));
  t::QueueMenuCommand(kCommandOpen);
  // The user switches to "all files" before choosing.
  t::QueueOpenPath(first.path(), 2);
  t::QueueCallback([&] { EXPECT_TRUE(ShowsCanvas(Client(), ExpectedChart(first.path()))); });
  t::QueueMenuCommand(kCommandOpen);
  t::QueueOpenAnswer([&](const OPENFILENAMEA& ofn) {
    EXPECT_STREQ(ofn.lpstrFile, first.path().c_str());  // shown again
    EXPECT_EQ(ofn.nFilterIndex, 1u);                    // back to the data-file filter
    return t::OpenAnswer{true, second.path(), 1};
  });
  t::QueueCallback([&] { EXPECT_TRUE(ShowsCanvas(Client(), ExpectedChart(second.path()))); });
  // The same file again draws the same picture.
  t::QueueMenuCommand(kCommandOpen);
  t::QueueOpenPath(second.path());
  t::QueueCallback([&] { EXPECT_TRUE(ShowsCanvas(Client(), ExpectedChart(second.path()))); });
  t::QueueCloseBox();
  EXPECT_EQ(RunProgram(), 0);
}

TEST_F(OpenCommandTest, CancelAndUnreadableFilesKeepTheChart) {
  TempFile file(Lines(60, 50.0));
  t::QueueMenuCommand(kCommandOpen);
  t::QueueOpenPath(file.path());
  t::QueueMenuCommand(kCommandOpen);
  t::QueueOpenCancel();
  t::QueueCallback([&] {
    EXPECT_STREQ(openPathBuffer, file.path().c_str());
    EXPECT_TRUE(ShowsCanvas(Client(), ExpectedChart(file.path())));
    // A file that is gone by the time it is read.
    std::string gone = ::testing::TempDir() + "quorvane_e2e_missing/none.tsv";
    EXPECT_FALSE(OpenAndChart(gone.c_str()));
    EXPECT_FALSE(OpenAndChart(nullptr));
  });
  t::QueueCallback([&] { EXPECT_TRUE(ShowsCanvas(Client(), ExpectedChart(file.path()))); });
  t::QueueCloseBox();
  EXPECT_EQ(RunProgram(), 0);
}

TEST_F(OpenCommandTest, AFileWithoutRecordsGivesAWhiteChart) {
  TempFile file(Lines(30, 80.0));
  TempFile rejected("Date\tOpen\tHigh\tLow\tClose\n\n1\t2\t3\t4\t5\t6\t7\t8\n");
  t::QueueMenuCommand(kCommandOpen);
  t::QueueOpenPath(file.path());
  t::QueueMenuCommand(kCommandOpen);
  t::QueueOpenPath(rejected.path());
  t::QueueCallback([] {
    CCanvas white;
    white.Create(kChartWidth, kChartHeight, kChartWhite);
    EXPECT_TRUE(ShowsCanvas(Client(), white));
  });
  t::QueueCloseBox();
  EXPECT_EQ(RunProgram(), 0);
}

TEST_F(OpenCommandTest, TheWindowRepaintsItsChartWhileTheDialogIsOpen) {
  TempFile file(Lines(100, 300.0));
  t::QueueMenuCommand(kCommandOpen);
  t::QueueOpenPath(file.path());
  t::QueueMenuCommand(kCommandOpen);
  t::QueueOpenAnswer([&](const OPENFILENAMEA&) {
    EXPECT_TRUE(t::DialogOpen());
    // The window takes no input meanwhile.
    EXPECT_FALSE(t::ChooseMenuCommand(kCommandExit));
    RECT area = {100, 50, 450, 420};
    EXPECT_TRUE(t::Cover(area));
    EXPECT_EQ(Client().At(200, 100) & 0xFFFFFF, t::kCoveredPixel);
    EXPECT_TRUE(t::Uncover(area));
    EXPECT_TRUE(ShowsCanvas(Client(), ExpectedChart(file.path())));
    return t::OpenAnswer{};  // cancel
  });
  t::QueueCallback([&] { EXPECT_TRUE(ShowsCanvas(Client(), ExpectedChart(file.path()))); });
  t::QueueCloseBox();
  EXPECT_EQ(RunProgram(), 0);
}

TEST_F(OpenCommandTest, APathLongerThanTheBufferChangesNothing) {
  TempFile file(Lines(20, 10.0));
  // An existing file whose path is 255 bytes: with its terminating zero it
  // does not fit the 255 characters the program declares to the dialog.
  std::string dir =
      ::testing::TempDir() + "quorvane_e2e_long_" + std::to_string(getpid()) + std::string(90, 'd');
  ASSERT_EQ(mkdir(dir.c_str(), 0700) == 0 || errno == EEXIST, true);
  std::string longPath = dir + "/" + std::string(255 - dir.size() - 1, 'f');
  ASSERT_EQ(longPath.size(), 255u);
  FILE* f = std::fopen(longPath.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::fputs(Lines(5, 1.0).c_str(), f);
  std::fclose(f);

  t::QueueMenuCommand(kCommandOpen);
  t::QueueOpenPath(file.path());
  t::QueueMenuCommand(kCommandOpen);
  t::QueueOpenPath(longPath);
  t::QueueCallback([&] {
    EXPECT_STREQ(openPathBuffer, file.path().c_str());
    EXPECT_TRUE(ShowsCanvas(Client(), ExpectedChart(file.path())));
  });
  t::QueueCloseBox();
  EXPECT_EQ(RunProgram(), 0);
  std::remove(longPath.c_str());
  rmdir(dir.c_str());
}

// A series of bars with these prices; the chart never reads the dates.
CPriceSeries Bars(const std::vector<std::vector<double>>& prices) {
  CPriceSeries series;
  for (const std::vector<double>& p : prices) {
    CPriceBar bar;
    bar.Set(2024, 1, 1, p[0], p[1], p[2], p[3]);
    series.Append(&bar);
  }
  return series;
}

void Remove(const std::string& path) { std::remove(path.c_str()); }

void SwapForFifo(const std::string& path) {
  std::remove(path.c_str());
  EXPECT_EQ(mkfifo(path.c_str(), 0600), 0);
}

// Files that are not what a price file should be, each opened through the
// real Open command after a good file: where the file cannot be read the
// chart stays, otherwise it shows exactly the records the file holds.
TEST_F(OpenCommandTest, BadFilesKeepTheChartOrChartTheirRecords) {
  TempFile good(Lines(40, 100.0));
  const std::string base = good.path();
  const std::string record = "2024\t1\t1\t10\t12\t9\t11\n";
  // A field's number ends at its first NUL; the TABs after one still count.
  const char nuls[] =
      "2024\t1\t2\t10\0"
      "99\t12\t9\t11\n2024\t1\t3\0\t11\t13\0\t10\t12\0\n";
  struct Case {
    const char* name;
    std::string path;
    std::string content;  // written unless the case makes its own file
    // What happens to the file between the dialog's check and the read.
    void (*meanwhile)(const std::string& path) = nullptr;
    bool keepsChart = false;
    CPriceSeries charted;  // when the chart does not stay
  };
  Case cases[] = {
      {"a directory", base + ".dir", "", nullptr, true, {}},
      {"an empty file", base + ".empty", "", nullptr, false, {}},
      {"a file removed between the dialog and the read", base + ".gone", record, Remove, true, {}},
      // A FIFO without a writer would block the read until one came.
      {"a file swapped for a FIFO between the dialog and the read",
       base + ".fifo",
       record,
       SwapForFifo,
       true,
       {}},
      // Sparse files of zeros: read, they would chart white.
      {"2^31 bytes", base + ".2g", "", nullptr, true, {}},
      {"2^32 + 27 bytes, 27 in the low 32 bits", base + ".4g", "", nullptr, true, {}},
      {"NUL bytes inside fields", base + ".nul", std::string(nuls, sizeof nuls - 1), nullptr, false,
       Bars({{10, 12, 9, 11}, {11, 13, 10, 12}})},
      {"one 100 MB line without a line end", base + ".long",
       record + std::string(size_t(100) << 20, '7'), nullptr, false, Bars({{10, 12, 9, 11}})},
      {"a byte order mark", base + ".bom",
       "\xEF\xBB\xBF" + record + "2024\t1\t2\t11\t13\t10\t12\r\n", nullptr, false,
       Bars({{10, 12, 9, 11}, {11, 13, 10, 12}})},
      {"only CRs", base + ".cr", std::string(4096, '\r'), nullptr, false, {}},
  };
  ASSERT_EQ(mkdir(cases[0].path.c_str(), 0700), 0);
  for (Case& c : cases) {
    if (c.path == cases[0].path) continue;
    FILE* f = std::fopen(c.path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(std::fwrite(c.content.data(), 1, c.content.size(), f), c.content.size());
    std::fclose(f);
  }
  ASSERT_EQ(truncate(cases[4].path.c_str(), off_t(1) << 31), 0);
  ASSERT_EQ(truncate(cases[5].path.c_str(), (off_t(1) << 32) + 27), 0);

  for (Case& c : cases) {
    t::QueueMenuCommand(kCommandOpen);
    t::QueueOpenPath(good.path());
    t::QueueMenuCommand(kCommandOpen);
    if (c.meanwhile != nullptr) {
      t::QueueOpenPathThen(c.path, [&c] { c.meanwhile(c.path); });
    } else {
      t::QueueOpenPath(c.path);
    }
    t::QueueCallback([&c, &good] {
      SCOPED_TRACE(c.name);
      if (c.keepsChart) {
        EXPECT_TRUE(ShowsCanvas(Client(), ExpectedChart(good.path())));
      } else {
        EXPECT_TRUE(ShowsCanvas(Client(), ExpectedChart(c.charted)));
      }
    });
  }
  t::QueueCloseBox();
  EXPECT_EQ(RunProgram(), 0);
  rmdir(cases[0].path.c_str());
  for (Case& c : cases) std::remove(c.path.c_str());
}

}  // namespace
