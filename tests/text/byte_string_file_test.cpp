#include "text/byte_string.h"

#include "tests/support/string_probe.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

class CByteStringFileTest : public testing::Test {
 protected:
  std::string PathOf(const char* name) const { return m_folder.PathOf(name); }

  static void Write(const std::string& path, const std::string& bytes) {
    test_files::WriteBytes(path, bytes);
  }
  static std::string Read(const std::string& path) { return test_files::ReadBytes(path); }

  test_files::CTempFolder m_folder;
};

// There are 256 + 11 = 267 bytes, with zeros and lone carriage returns among them, so neither text
// mode nor zero-terminated handling would pass. The capacity must be 268.
TEST_F(CByteStringFileTest, LoadAndSaveKeepEveryByte) {
  std::string bytes;
  for (int i = 0; i < 256; ++i) bytes += static_cast<char>(i);
  bytes += "line\r\nlast\r";
  Write(PathOf("in"), bytes);
  CProbeString s("old");
  ASSERT_TRUE(s.LoadFile(PathOf("in").c_str()));
  EXPECT_EQ(Bytes(s), bytes);
  EXPECT_EQ(s.Capacity(), static_cast<int32_t>(bytes.size()) + 1);
  ASSERT_TRUE(s.SaveFile(PathOf("out").c_str()));
  EXPECT_EQ(Read(PathOf("out")), bytes);
}

TEST_F(CByteStringFileTest, SaveFileReplacesAnExistingFile) {
  Write(PathOf("out"), "a much longer earlier content");
  ASSERT_TRUE(CProbeString("new").SaveFile(PathOf("out").c_str()));
  EXPECT_EQ(Read(PathOf("out")), "new");
  ASSERT_TRUE(CProbeString().SaveFile(PathOf("out").c_str()));
  EXPECT_TRUE(fs::exists(PathOf("out")));
  EXPECT_EQ(fs::file_size(PathOf("out")), 0u);
  // A file beyond what 32 bits count (sparse: no blocks are written), which
  // a 32-bit program opens only with large-file support.
  fs::resize_file(PathOf("out"), (uintmax_t{1} << 32) + 5);
  ASSERT_TRUE(CProbeString("new").SaveFile(PathOf("out").c_str()));
  EXPECT_EQ(Read(PathOf("out")), "new");
}

TEST_F(CByteStringFileTest, LoadingAnEmptyFileEmptiesTheString) {
  Write(PathOf("empty"), "");
  CProbeString s("old");
  ASSERT_TRUE(s.LoadFile(PathOf("empty").c_str()));
  EXPECT_TRUE(KeepsInvariants(s));
  EXPECT_EQ(s.Length(), 0);
}

TEST_F(CByteStringFileTest, FilesThatCannotBeLoadedLeaveTheStringAsItWas) {
  const std::string tooLong = PathOf("too_long");
  const std::string longest = PathOf("longest");
  Write(tooLong, "");
  Write(longest, "");
  // Sparse files: the sizes are refused before a byte is read.
  fs::resize_file(tooLong, int64_t{1} << 31);
  fs::resize_file(longest, INT32_MAX);  // the terminating zero would not fit
  // Opening a FIFO without a writer would wait for one, and reading a device
  // may never end: neither is a regular file.
  const std::string fifo = PathOf("fifo");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const struct {
    const char* name;
    std::string path;
  } cases[] = {
      {"missing file", PathOf("missing")},
      {"directory", m_folder.Path()},
      {"2^31 bytes", tooLong},
      {"2^31 - 1 bytes", longest},
      {"FIFO without a writer", fifo},
      {"a device that never ends", "/dev/zero"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CProbeString s("old");
    EXPECT_FALSE(s.LoadFile(c.path.c_str()));
    EXPECT_EQ(Bytes(s), "old");
    EXPECT_EQ(s.Capacity(), 4);
  }
  CProbeString s("old");
  EXPECT_FALSE(s.LoadFile(nullptr));
  EXPECT_EQ(Bytes(s), "old");
}

TEST_F(CByteStringFileTest, SaveFileFailsWhenTheFileCannotBeOpened) {
  EXPECT_FALSE(CProbeString("x").SaveFile(nullptr));
  EXPECT_FALSE(CProbeString("x").SaveFile(PathOf("no_such_dir/out").c_str()));
}

TEST_F(CByteStringFileTest, SaveFileReportsBytesThatDoNotArrive) {
  // A full device accepts the open and refuses the bytes.
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  // A single byte can sit in a stream's buffer and be refused only on flushing or closing, so
  // success must not be decided before then. The empty string has no byte to refuse and succeeds.
  EXPECT_FALSE(CProbeString("x").SaveFile("/dev/full"));
  EXPECT_TRUE(CProbeString().SaveFile("/dev/full"));
}

}  // namespace
