/*
 * Runs the Win32-style file calls and lstrlenA against real files on a POSIX system. The fixture
 * gives file tests their own folder, and its helpers prepare and inspect files without going
 * through the calls under test. Tests then open a handle with CreateFileA, use it and close it,
 * checking both the returned result and the byte count stored through the pointer. Counts often
 * start at an odd value such as 7 or 99, so that a call which stores nothing is noticed.
 */
#include "win32/win32.h"

#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <string>

namespace {

// A fresh folder per test, removed with its files afterwards.
class KernelTest : public ::testing::Test {
 protected:
  std::string Path(const char* name) const { return m_folder.PathOf(name); }

  void Put(const std::string& path, const std::string& bytes) const {
    test_files::WriteBytes(path, bytes);
  }
  std::string Contents(const std::string& path) const { return test_files::ReadBytes(path); }
  bool Exists(const std::string& path) const { return access(path.c_str(), F_OK) == 0; }

  test_files::CTempFolder m_folder;
};

TEST_F(KernelTest, WrittenFileReadsBackWhole) {
  std::string path = Path("data.bin");
  // The length is given because of the embedded zero: built from the bare literal, the string
  // would end after "BM" and hold 2 bytes instead of 10.
  const std::string bytes("BM\0\x01\xff tail", 10);
  HANDLE out = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
  // ASSERT ends the test here, so the calls below never run on a failed open.
  ASSERT_NE(out, INVALID_HANDLE_VALUE);
  DWORD written = 0;
  EXPECT_TRUE(WriteFile(out, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr));
  EXPECT_EQ(written, bytes.size());
  EXPECT_TRUE(CloseHandle(out));

  HANDLE in = CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                          FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(in, INVALID_HANDLE_VALUE);
  DWORD high = 99;
  EXPECT_EQ(GetFileSize(in, &high), bytes.size());
  EXPECT_EQ(high, 0u);
  // Five bytes more than the file holds: the read asks for 15, gets 10 and still counts as a
  // success.
  std::string back(bytes.size() + 5, '?');
  DWORD read = 0;
  EXPECT_TRUE(ReadFile(in, &back[0], static_cast<DWORD>(back.size()), &read, nullptr));
  EXPECT_EQ(read, bytes.size());
  EXPECT_EQ(back.substr(0, read), bytes);
  // At the end of the file a read succeeds with nothing.
  read = 99;
  EXPECT_TRUE(ReadFile(in, &back[0], 4, &read, nullptr));
  EXPECT_EQ(read, 0u);
  EXPECT_TRUE(CloseHandle(in));
}

TEST_F(KernelTest, CreationDispositions) {
  struct Case {
    const char* name;
    DWORD disposition;
    bool exists;
    bool opens;
    const char* after;  // the file's contents afterwards; null: no file
  };
  // A failed open must leave things as they were: "old" stays in place, and no file appears where
  // none was. An unknown disposition such as 0 is refused even though the file exists.
  const Case cases[] = {
      {"create new, absent", CREATE_NEW, false, true, ""},
      {"create new, present", CREATE_NEW, true, false, "old"},
      {"create always, absent", CREATE_ALWAYS, false, true, ""},
      {"create always, present", CREATE_ALWAYS, true, true, ""},
      {"open existing, absent", OPEN_EXISTING, false, false, nullptr},
      {"open existing, present", OPEN_EXISTING, true, true, "old"},
      {"open always, absent", OPEN_ALWAYS, false, true, ""},
      {"open always, present", OPEN_ALWAYS, true, true, "old"},
      {"truncate existing, absent", TRUNCATE_EXISTING, false, false, nullptr},
      {"truncate existing, present", TRUNCATE_EXISTING, true, true, ""},
      {"no such disposition", 0, true, false, "old"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string path = Path("f");
    // The cases share one path, so what the previous one left must go before this one sets up its
    // own start.
    std::remove(path.c_str());
    if (c.exists) Put(path, "old");
    // Both access rights are asked for because TRUNCATE_EXISTING is refused without write access.
    HANDLE h = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, c.disposition,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    EXPECT_EQ(h != INVALID_HANDLE_VALUE, c.opens);
    if (h != INVALID_HANDLE_VALUE) {
      EXPECT_TRUE(CloseHandle(h));
    }
    EXPECT_EQ(Exists(path), c.after != nullptr);
    if (c.after != nullptr) {
      EXPECT_EQ(Contents(path), c.after);
    }
  }
}

TEST_F(KernelTest, HandlesOnlyDoWhatTheyWereOpenedFor) {
  std::string path = Path("f");
  Put(path, "abc");
  char buffer[4];
  DWORD done = 7;

  HANDLE reader = CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(reader, INVALID_HANDLE_VALUE);
  // done held 7, so the zero expected next shows that the refused write reset it.
  EXPECT_FALSE(WriteFile(reader, "x", 1, &done, nullptr));
  EXPECT_EQ(done, 0u);
  EXPECT_TRUE(CloseHandle(reader));

  HANDLE writer = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(writer, INVALID_HANDLE_VALUE);
  EXPECT_FALSE(ReadFile(writer, buffer, sizeof buffer, &done, nullptr));
  EXPECT_TRUE(CloseHandle(writer));

  // Truncation needs write access; creating always with read access only
  // still empties the file.
  EXPECT_EQ(CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, TRUNCATE_EXISTING, 0, nullptr),
            INVALID_HANDLE_VALUE);
  // The refused truncation must fail before it empties the file.
  EXPECT_EQ(Contents(path), "abc");
  HANDLE emptied = CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  ASSERT_NE(emptied, INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetFileSize(emptied, nullptr), 0u);
  EXPECT_FALSE(WriteFile(emptied, "x", 1, &done, nullptr));
  EXPECT_TRUE(CloseHandle(emptied));
}

TEST_F(KernelTest, RefusedOpensAndDeadHandles) {
  EXPECT_EQ(CreateFileA(nullptr, GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr),
            INVALID_HANDLE_VALUE);
  EXPECT_EQ(CreateFileA("", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr),
            INVALID_HANDLE_VALUE);
  // A folder exists and could be opened for reading by the system, but it is no file to these
  // calls.
  EXPECT_EQ(
      CreateFileA(m_folder.Path().c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr),
      INVALID_HANDLE_VALUE);
  // Neither may block an open or a read: a FIFO without a writer or a reader,
  // and a device.
  const std::string fifo = Path("fifo");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  for (const char* special : {fifo.c_str(), "/dev/zero"}) {
    SCOPED_TRACE(special);
    // Both directions are needed: a plain open of a FIFO for reading waits for a writer, and one
    // for writing waits for a reader.
    for (DWORD access : {DWORD(GENERIC_READ), DWORD(GENERIC_WRITE)}) {
      EXPECT_EQ(CreateFileA(special, access, 0, nullptr, OPEN_EXISTING, 0, nullptr),
                INVALID_HANDLE_VALUE);
    }
  }

  std::string path = Path("f");
  Put(path, "abc");
  HANDLE closed = CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(closed, INVALID_HANDLE_VALUE);
  EXPECT_TRUE(CloseHandle(closed));
  // A live handle of another kind, so the file calls must check what a handle names and not just
  // whether it is alive.
  HDC notAFile = CreateCompatibleDC(nullptr);
  char buffer[4];
  DWORD done = 7;
  // Four ways to name no open file: closed already, another kind, the failure value of
  // CreateFileA, and null.
  for (HANDLE h : {closed, static_cast<HANDLE>(notAFile), INVALID_HANDLE_VALUE,
                   static_cast<HANDLE>(nullptr)}) {
    EXPECT_FALSE(CloseHandle(h));
    DWORD high = 5;
    EXPECT_EQ(GetFileSize(h, &high), INVALID_FILE_SIZE);
    EXPECT_FALSE(ReadFile(h, buffer, sizeof buffer, &done, nullptr));
    EXPECT_EQ(done, 0u);
    EXPECT_FALSE(WriteFile(h, "x", 1, &done, nullptr));
  }
  DeleteDC(notAFile);

  HANDLE in = CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  // The handle is good and the file has 3 bytes to give, so the null buffer alone makes this fail.
  // The handle must still close normally afterwards.
  EXPECT_FALSE(ReadFile(in, nullptr, 3, &done, nullptr));
  EXPECT_TRUE(CloseHandle(in));
}

TEST_F(KernelTest, FailedWriteIsReportedWithWhatWasWritten) {
  // A file that may not grow beyond two bytes: the write stops after them
  // and must not be taken as done. Without the signal's default action the
  // refused write fails with EFBIG instead of ending the process.
  std::string path = Path("limited");
  HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  struct rlimit saved;
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  struct rlimit limited = saved;
  // Just the soft limit is lowered. The hard limit stays, so the process may raise the soft one
  // again without privileges.
  limited.rlim_cur = 2;
  void (*savedHandler)(int) = std::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
  DWORD written = 99;
  // The result is kept and checked after the limit and signal handler are restored. Both are
  // process-wide, and a failure message written to a redirected log could hit the limit too.
  const BOOL ok = WriteFile(h, "abc", 3, &written, nullptr);
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, savedHandler);
  EXPECT_FALSE(ok);
  // Of "abc" the system takes "ab" and refuses "c", so the call fails but still reports 2.
  EXPECT_EQ(written, 2u);
  EXPECT_TRUE(CloseHandle(h));
}

TEST_F(KernelTest, FileSizeGivesTheHighDword) {
  std::string path = Path("big");
  Put(path, "");
  // The size needs 33 bits: 4294967296 + 12345 splits into a high part of 1 and a low part of
  // 12345. The cast comes before the shift because shifting a 32-bit int by 32 is undefined.
  const off_t size = (off_t(1) << 32) + 12345;  // sparse: no blocks are written
  // truncate works on an existing file, which is why an empty one is put there first.
  ASSERT_EQ(truncate(path.c_str(), size), 0);
  HANDLE h = CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  DWORD high = 0;
  EXPECT_EQ(GetFileSize(h, &high), 12345u);
  EXPECT_EQ(high, 1u);
  EXPECT_TRUE(CloseHandle(h));
}

// The length is in bytes up to the terminating zero, so two double-byte characters count as 4, and
// null counts as 0.
TEST(LstrlenTest, CountsBytes) {
  EXPECT_EQ(lstrlenA(nullptr), 0);
  EXPECT_EQ(lstrlenA(""), 0);
  EXPECT_EQ(lstrlenA("\x8a\x4a\x82\xad"), 4);  // two double-byte characters
}

}  // namespace
