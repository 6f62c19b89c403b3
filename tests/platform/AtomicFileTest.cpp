// AtomicFileTest.cpp - writing through a temporary file: the target gets
// exactly the new bytes, and a failed write leaves the folder as it was,
// also when the file-size limit or a signal cuts the write short; a
// read-only target is refused; a log's open replacement never writes
// through a hard link.
#include "platform/AtomicFile.h"

#include "TempDir.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

namespace kyv {
namespace KYV_TEST_UID {

namespace fs = std::filesystem;

class AtomicFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(temp_.path().empty());
    folder_ = temp_.path();
  }

  std::set<std::string> Listing() const {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder_)) {
      names.insert(entry.path().filename().string());
    }
    return names;
  }

  static std::string Contents(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  static void Write(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary) << bytes;
  }

  TempDir temp_;
  fs::path folder_;
};

TEST_F(AtomicFileTest, WritesExactlyTheNewBytes) {
  struct Case {
    const char* name;
    std::string old_bytes;  // empty: no file yet
    std::string new_bytes;
  };
  const Case cases[] = {
      {"new file", "", "x = 3.5\n"},
      {"shorter than the old file", "a much longer old document", "new"},
      {"longer than the old file", "old", std::string(100000, 'k')},
      {"empty replaces content", "old", ""},
      {"binary with NUL and 1252 bytes", "",
       std::string("\x00\xB0\xFF\r\n\x00", 6)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path target = folder_ / "Doc.kyv";
    fs::remove(target);
    if (!c.old_bytes.empty()) Write(target, c.old_bytes);
    ASSERT_TRUE(WriteFileAtomically(target, c.new_bytes));
    EXPECT_EQ(Contents(target), c.new_bytes);
    EXPECT_EQ(Listing(), std::set<std::string>{"Doc.kyv"});
  }
}

TEST_F(AtomicFileTest, KeepsPermissionsOfReplacedFile) {
  const fs::path target = folder_ / "private.txt";
  Write(target, "old");
  fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write);
  ASSERT_TRUE(WriteFileAtomically(target, "new"));
  EXPECT_EQ(fs::status(target).permissions(),
            fs::perms::owner_read | fs::perms::owner_write);
}

// A log replaced by a file of its own, still open: what is written later
// reaches the name, never the file a hard link there led to, and the
// replaced file's permissions hold; a failure leaves no file behind.
TEST_F(AtomicFileTest, OpenReplacementNeverWritesThroughAHardLink) {
  TempDir elsewhere;
  const fs::path outside = elsewhere.path() / "outside.txt";
  const fs::path target = folder_ / "log.txt";
  Write(outside, "keep");
  fs::permissions(outside, fs::perms::owner_read | fs::perms::owner_write);
  std::error_code ec;
  fs::create_hard_link(outside, target, ec);
  if (ec) GTEST_SKIP() << "no hard links here: " << ec.message();
  const int fd = ReplaceWithOpenFile(target, "head\n");
  ASSERT_GE(fd, 0) << std::strerror(errno);
  ASSERT_EQ(write(fd, "line\n", 5), 5);
  EXPECT_EQ(Contents(target), "head\nline\n");
  close(fd);
  EXPECT_EQ(Contents(outside), "keep");
  EXPECT_EQ(fs::status(target).permissions(),
            fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(Listing(), std::set<std::string>{"log.txt"});

  EXPECT_EQ(ReplaceWithOpenFile(folder_ / "Missing" / "a.txt", "x"), -1);
  EXPECT_EQ(Listing(), std::set<std::string>{"log.txt"});
}

TEST_F(AtomicFileTest, FailureLeavesFolderUnchanged) {
  Write(folder_ / "keep.txt", "kept");
  fs::create_directory(folder_ / "Sub");
  struct Case {
    const char* name;
    fs::path target;
  };
  const Case cases[] = {
      {"folder does not exist", folder_ / "Missing" / "a.txt"},
      {"target is a folder", folder_ / "Sub"},
      {"target names no file", folder_ / "Sub" / ""},
      {"parent is a file", folder_ / "keep.txt" / "a.txt"},
  };
  const std::set<std::string> before = Listing();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(WriteFileAtomically(c.target, "new bytes"));
    EXPECT_EQ(Listing(), before);
    EXPECT_TRUE(fs::is_empty(folder_ / "Sub"));
    EXPECT_EQ(Contents(folder_ / "keep.txt"), "kept");
  }
}

// A 0444 file is not replaced, not even by the superuser, whom the
// permissions alone would not stop.
TEST_F(AtomicFileTest, RefusesAReadOnlyTarget) {
  const fs::path target = folder_ / "Doc.kyv";
  Write(target, "kept");
  fs::permissions(target, fs::perms::owner_read | fs::perms::group_read |
                              fs::perms::others_read);
  errno = 0;
  EXPECT_FALSE(WriteFileAtomically(target, "new"));
  EXPECT_EQ(errno, EACCES);
  EXPECT_EQ(Contents(target), "kept");
  EXPECT_EQ(Listing(), std::set<std::string>{"Doc.kyv"});
}

// Files may grow to this many bytes in the children below; the write is
// four times as long.
constexpr rlim_t kFileSizeLimit = 1024;

void LimitFileSize() {
  const rlimit limit{kFileSizeLimit, kFileSizeLimit};
  setrlimit(RLIMIT_FSIZE, &limit);
}

// Beyond the file-size limit the kernel sends SIGXFSZ, which by default
// ends the program with no word; the write must fail with its error.
TEST_F(AtomicFileTest, WriteBeyondTheFileSizeLimitFails) {
  const fs::path target = folder_ / "Doc.kyv";
  Write(target, "old");
  const std::string bytes(4 * kFileSizeLimit, 'k');
  EXPECT_EXIT(
      {
        std::signal(SIGXFSZ, SIG_DFL);
        LimitFileSize();
        const bool written = WriteFileAtomically(target, bytes);
        std::_Exit(!written && errno == EFBIG ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
  EXPECT_EQ(Contents(target), "old");
  EXPECT_EQ(Listing(), std::set<std::string>{"Doc.kyv"});
}

int g_ending_signal = 0;

void SendEndingSignal(int) { std::raise(g_ending_signal); }

// A signal that ends the program in the middle of a save removes the
// temporary file on its way. To have it arrive mid-write every time, the
// write crosses the file-size limit and the SIGXFSZ handler sends it.
TEST_F(AtomicFileTest, SignalDuringTheWriteRemovesTheTemporaryFile) {
  const fs::path target = folder_ / "Doc.kyv";
  Write(target, "old");
  const std::string bytes(4 * kFileSizeLimit, 'k');
  for (const int sig : {SIGTERM, SIGHUP, SIGINT}) {
    SCOPED_TRACE(strsignal(sig));
    EXPECT_EXIT(
        {
          std::signal(sig, SIG_DFL);
          g_ending_signal = sig;
          std::signal(SIGXFSZ, SendEndingSignal);
          LimitFileSize();
          (void)WriteFileAtomically(target, bytes);
          std::_Exit(0);
        },
        ::testing::KilledBySignal(sig), "");
    EXPECT_EQ(Contents(target), "old");
    EXPECT_EQ(Listing(), std::set<std::string>{"Doc.kyv"});
  }
}

}  // namespace
}  // namespace kyv
