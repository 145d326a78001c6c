#include "files/regular_file.h"

#include "tests/support/temp_folder.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

class RegularFileTest : public ::testing::Test {
 protected:
  std::string Path(const char* name) const { return m_folder.PathOf(name); }

  test_files::CTempFolder m_folder;
};

// The descriptor that a test holds: closed with the object.
struct SDescriptor {
  explicit SDescriptor(int descriptor) : fd(descriptor) {}
  ~SDescriptor() {
    if (fd >= 0) ::close(fd);
  }
  const int fd;
};

TEST_F(RegularFileTest, ARegularFileOpensBlockingAndClosedOnExec) {
  const std::string path = Path("prices.tsv");
  test_files::WriteBytes(path, "2024\t1");
  // Through a link too: what counts is the file it names.
  fs::create_symlink(path, Path("link"));
  for (const std::string& name : {path, Path("link")}) {
    SCOPED_TRACE(name);
    SDescriptor file(files::OpenRegular(name.c_str(), O_RDONLY, 0));
    ASSERT_GE(file.fd, 0);
    EXPECT_EQ(::fcntl(file.fd, F_GETFL) & O_NONBLOCK, 0);
    EXPECT_NE(::fcntl(file.fd, F_GETFD) & FD_CLOEXEC, 0);
    char bytes[8] = {};
    EXPECT_EQ(::read(file.fd, bytes, sizeof bytes), 6);
    EXPECT_STREQ(bytes, "2024\t1");
  }

  std::FILE* stream = files::OpenRegularToRead(path.c_str());
  ASSERT_NE(stream, nullptr);
  char bytes[8] = {};
  EXPECT_EQ(std::fread(bytes, 1, sizeof bytes, stream), 6u);
  EXPECT_STREQ(bytes, "2024\t1");
  std::fclose(stream);
}

TEST_F(RegularFileTest, WhatTheFlagsCreateOrTruncateIsARegularFile) {
  const std::string path = Path("new");
  {
    SDescriptor made(files::OpenRegular(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600));
    ASSERT_GE(made.fd, 0);
    EXPECT_EQ(::write(made.fd, "abc", 3), 3);
  }
  EXPECT_EQ(fs::file_size(path), 3u);
  EXPECT_EQ(fs::status(path).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(files::OpenRegular(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600), -1);
  SDescriptor emptied(files::OpenRegular(path.c_str(), O_RDWR | O_TRUNC, 0));
  ASSERT_GE(emptied.fd, 0);
  EXPECT_EQ(fs::file_size(path), 0u);
}

// Opening a FIFO without a writer (for reading) or a reader (for writing)
// would wait for its other end, and a device may never end: none of them
// may block the open, and none is taken.
TEST_F(RegularFileTest, WhatIsNoRegularFileIsRefusedWithoutWaiting) {
  const std::string fifo = Path("fifo");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // A socket's name in the file system, with its socket still listening.
  const std::string socketPath = Path("socket");
  const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(listener, 0);
  sockaddr_un address = {};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, socketPath.c_str(), sizeof address.sun_path - 1);
  ASSERT_EQ(::bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(::listen(listener, 1), 0);

  const struct {
    const char* name;
    std::string path;
  } cases[] = {
      {"missing", Path("missing")},
      {"directory", m_folder.Path()},
      {"FIFO", fifo},
      {"socket", socketPath},
      {"device that never ends", "/dev/zero"},
      {"empty device", "/dev/null"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (int access : {O_RDONLY, O_WRONLY, O_RDWR}) {
      EXPECT_EQ(files::OpenRegular(c.path.c_str(), access, 0), -1) << "access " << access;
    }
    EXPECT_EQ(files::OpenRegularToRead(c.path.c_str()), nullptr);
  }
  EXPECT_EQ(files::OpenRegular(nullptr, O_RDONLY, 0), -1);
  EXPECT_EQ(files::OpenRegularToRead(nullptr), nullptr);
  ::close(listener);
}

}  // namespace
