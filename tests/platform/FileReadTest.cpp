// FileReadTest.cpp - whole-file reads: only regular files, and only up to
// the limit the caller gives, both refused before a byte is read.
#include "platform/FileRead.h"

#include "TempDir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace kyv {
namespace KYV_TEST_UID {

namespace fs = std::filesystem;

constexpr char kText[] = "x = 1\n";  // 6 bytes

struct ReadCase {
  const char* name;
  fs::path file;
  std::uintmax_t limit;
  int error;
  std::string bytes;
};

// A device, a FIFO or a huge file would be read until memory runs out, or
// block for ever; a FIFO without a writer is refused at once, since it is
// opened without waiting for one.
TEST(ReadWholeFile, ReadsOnlyRegularFilesUpToTheLimit) {
  TempDir dir;
  ASSERT_FALSE(dir.path().empty());
  const fs::path text = dir.path() / "eqns.txt";
  std::ofstream(text, std::ios::binary) << kText;
  const fs::path huge = dir.path() / "huge.txt";
  std::ofstream(huge, std::ios::binary) << kText;
  fs::resize_file(huge, std::uintmax_t{2} << 30);  // sparse: nothing written
  const fs::path fifo = dir.path() / "fifo.txt";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const fs::path link = dir.path() / "link.txt";
  fs::create_symlink(text, link);
  const ReadCase cases[] = {
      {"regular file at the limit", text, 6, 0, kText},
      {"link to a regular file", link, 6, 0, kText},
      {"one byte beyond the limit", text, 5, kIOFileTooLarge, ""},
      {"2 GiB file", huge, kMaxEquationFileBytes, kIOFileTooLarge, ""},
      {"/dev/zero", "/dev/zero", kMaxOtherFileBytes, kIONotRegularFile, ""},
      {"/dev/urandom", "/dev/urandom", kMaxOtherFileBytes, kIONotRegularFile,
       ""},
      {"FIFO without a writer", fifo, kMaxOtherFileBytes, kIONotRegularFile,
       ""},
      {"folder", dir.path(), kMaxOtherFileBytes, kIOAccessDenied, ""},
      {"missing file", dir.path() / "none.txt", kMaxOtherFileBytes,
       kIOFileNotFound, ""},
  };
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::string bytes = "left from before";
    EXPECT_EQ(ReadWholeFile(c.file, bytes, c.limit), c.error);
    EXPECT_EQ(bytes, c.bytes);
    std::vector<std::uint8_t> raw = {1, 2};
    EXPECT_EQ(ReadWholeFile(c.file, raw, c.limit), c.error);
    EXPECT_EQ(std::string(raw.begin(), raw.end()), c.bytes);
  }
}

}  // namespace
}  // namespace kyv
