// ReadLimitsCliTest.cpp - the files kyv-cli reads for its FILE and for a
// document's directives: regular files only, up to the most a file of
// their kind may hold. A device, a FIFO or a huge file is refused at once
// with its numbered error; a FIFO is never waited on.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "CliDocumentFixture.h"

namespace kyv {
namespace KYV_TEST_UID {

namespace fs = std::filesystem;

constexpr char kNotRegular[] =
    " is not a regular file (a device, FIFO or socket) and is not read.";

class ReadLimitsCli : public CliDocumentFixture {
 protected:
  void SetUp() override {
    ASSERT_FALSE(Dir().empty());
    for (const char* name : {"pipe.txt", "pipe.csv", "pipe.KYV"}) {
      ASSERT_EQ(mkfifo((Dir() / name).c_str(), 0600), 0) << name;
    }
    // Sparse: a 2 GiB file of which nothing is written.
    for (const char* name : {"huge.txt", "huge.KYV"}) {
      WriteFile(name, "x = 1\n");
      fs::resize_file(Dir() / name, std::uintmax_t{2} << 30);
    }
  }

  // Runs kyv-cli on `file` and expects it refused with `message`.
  void ExpectRefused(const fs::path& file, const std::string& message) {
    const CliResult r = RunKyvCli({file.string()}, Dir());
    EXPECT_EQ(r.signal, 0);
    EXPECT_EQ(r.status, kFailed);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find(message), std::string::npos) << r.err;
  }
};

TEST_F(ReadLimitsCli, FileMustBeARegularFileOfItsKindsSize) {
  const std::string pipe = (Dir() / "pipe.txt").string();
  const std::string huge = (Dir() / "huge.txt").string();
  const std::string document = (Dir() / "pipe.KYV").string();
  const std::string huge_document = (Dir() / "huge.KYV").string();
  struct Case {
    const char* name;
    fs::path file;
    std::string message;
  };
  const Case cases[] = {
      {"device", "/dev/zero",
       "kyv-cli: /dev/zero: Error 1310: /dev/zero" + std::string(kNotRegular)},
      {"FIFO", pipe,
       "kyv-cli: " + pipe + ": Error 1310: " + pipe + kNotRegular},
      {"2 GiB equation file", huge,
       "kyv-cli: " + huge + ": Error 1311: " + huge +
           " is larger than 16 MiB, the most a file of its kind may hold, "
           "and is not read."},
      {"FIFO named as a document", document,
       "Error 1310: " + document + kNotRegular},
      {"2 GiB document", huge_document,
       "Error 1311: " + huge_document + " is larger than 128 MiB"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectRefused(c.file, c.message);
  }
}

TEST_F(ReadLimitsCli, DirectivesReadOnlyRegularFilesOfTheirKindsSize) {
  struct Case {
    const char* name;
    const char* statement;
    std::string message;
  };
  const Case cases[] = {
      {"$INCLUDE of a device", "$INCLUDE /dev/zero",
       "Error 1310: /dev/zero" + std::string(kNotRegular)},
      {"$INCLUDE of a FIFO", "$INCLUDE pipe.txt",
       "Error 1310: pipe.txt" + std::string(kNotRegular)},
      {"$IMPORT of a 2 GiB file", "$IMPORT 'huge.txt' a",
       "Error 1311: huge.txt is larger than 64 MiB"},
      {"$IMPORTTEXT of a device", "$IMPORTTEXT '/dev/urandom' s$",
       "Error 1310: /dev/urandom" + std::string(kNotRegular)},
      {"$OPENLOOKUP of a FIFO", "$OPENLOOKUP 'pipe.csv'",
       "Error 1310: pipe.csv" + std::string(kNotRegular)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFile("doc.txt", std::string(c.statement) + "\nx = 1\n");
    ExpectRefused(Dir() / "doc.txt", c.message);
  }
}

}  // namespace
}  // namespace kyv
