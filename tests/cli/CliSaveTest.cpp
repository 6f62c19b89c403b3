// CliSaveTest.cpp - where kyv-cli writes and how a save ends: the targets
// "-o" and "--save-as" refuse, a save beyond the file-size limit, and a
// save cut short by a signal.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "CliDocumentFixture.h"
#include "core/messages/ErrorNumbers.h"
#include "core/messages/MessageTable.h"

namespace kyv {
namespace KYV_TEST_UID {

namespace fs = std::filesystem;

class CliSave : public CliDocumentFixture {
 protected:
  // The temporary files (".NAME.<hex>.tmp") that saves left in Dir().
  std::vector<std::string> LeftTemporaries() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(Dir())) {
      const std::string name = entry.path().filename().string();
      if (name.starts_with(".") && name.ends_with(".tmp"))
        names.push_back(name);
    }
    return names;
  }
};

// "--save-as" refuses what "-o" refuses, before anything is solved, and a
// read-only file is refused by both with the access error: the new file
// renamed over the target would replace any of them.
TEST_F(CliSave, OutputAndSaveAsReplaceOnlyAWritableRegularFile) {
  const fs::path file = WriteFile("small.txt", kSmallSystem);
  const fs::path target = WriteFile("target.KYV", "kept\n");
  const fs::path link = Dir() / "link.KYV";
  fs::create_symlink(target, link);
  const fs::path fifo = Dir() / "fifo.KYV";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const fs::path folder = Dir() / "folder.KYV";
  fs::create_directory(folder);
  const fs::path read_only = WriteFile("read-only.KYV", "kept\n");
  fs::permissions(read_only, fs::perms::owner_read | fs::perms::group_read |
                                 fs::perms::others_read);
  const std::string access_denied =
      "Error " + std::to_string(kErrFileAccessDenied) + ": " +
      std::string(MessageTemplate(kErrFileAccessDenied));
  struct Case {
    const char* name;
    fs::path target;
    std::string problem;
  };
  const Case kCases[] = {
      {"symbolic link", link, "is a symbolic link"},
      {"FIFO", fifo, "is not a regular file"},
      {"device", "/dev/null", "is not a regular file"},
      {"folder", folder, "is a directory"},
      {"read-only file", read_only, access_denied},
  };
  for (const std::string option : {"--output=", "--save-as="}) {
    for (const Case& c : kCases) {
      SCOPED_TRACE(option + c.name);
      const CliResult r =
          RunKyvCli({option + c.target.string(), file.string()}, Dir());
      EXPECT_EQ(r.status, kUsage);
      EXPECT_EQ(r.out, "");
      EXPECT_EQ(r.err.find("kyv-cli: " + c.target.string() + ": " + c.problem),
                0u)
          << r.err;
    }
  }
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(FileBytes(target), "kept\n");
  EXPECT_TRUE(fs::is_fifo(fifo));
  EXPECT_TRUE(fs::is_character_file("/dev/null"));
  EXPECT_TRUE(fs::is_empty(folder));
  EXPECT_EQ(FileBytes(read_only), "kept\n");
  EXPECT_TRUE(LeftTemporaries().empty());
}

// Under a file-size limit (ulimit -f) a save that passes it fails with its
// error instead of ending kyv-cli without a word, and leaves no temporary
// file: the errno text for "-o", the I/O error's message for a document.
TEST_F(CliSave, SaveBeyondTheFileSizeLimitFailsWithItsError) {
  // 600 solution lines "vN=N" are over 4,000 bytes, the document more.
  constexpr rlim_t kLimit = 4096;
  std::string text;
  for (int i = 1; i <= 600; ++i)
    text += "v" + std::to_string(i) + " = " + std::to_string(i) + "\n";
  const fs::path file = WriteFile("many.txt", text);
  const fs::path out = Dir() / "out.txt";
  const fs::path saved = Dir() / "saved.KYV";
  struct Case {
    const char* name;
    fs::path target;
    std::string option;
    std::string message;
  };
  const Case kCases[] = {
      {"-o", out, "--output=" + out.string(),
       "kyv-cli: " + out.string() + ": cannot be written (File too large)\n"},
      {"--save-as", saved, "--save-as=" + saved.string(),
       "Error: 101:  Disk full\n"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    CliStreams limited;
    limited.file_size_limit = kLimit;
    const CliResult r = RunKyvCli({c.option, file.string()}, Dir(), limited);
    EXPECT_EQ(r.signal, 0);
    EXPECT_EQ(r.status, kFailed);
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(c.target));
    EXPECT_TRUE(LeftTemporaries().empty());
  }
}

// The Equations window holds 1,572,864 characters, and so does every
// document read. kyv-cli solves a longer equation file, but saves it in
// no kind: the file would not open again. The save is refused with error
// 399 before anything is written; the file there stays. A text of exactly
// the limit, in short lines whose CR LF take more bytes than the limit,
// is saved and opens again in every kind.
TEST_F(CliSave, SaveBeyondTheEditorLimitIsRefusedBeforeWriting) {
  constexpr std::size_t kLimit = 1572864;
  // x = 7 and a comment: "x = 7\n" then "{" ... "}" lines of 15
  // characters with their line break.
  const auto text_of = [](std::size_t characters) {
    std::string text = "x = 7\n";
    const std::string line = "{comment line}\n";
    while (text.size() + line.size() <= characters) text += line;
    text += "{" + std::string(characters - text.size() - 2, 'c') + "}";
    return text;
  };
  const std::string at_limit = text_of(kLimit);
  const std::string beyond = text_of(kLimit + 1);
  ASSERT_EQ(at_limit.size(), kLimit);
  ASSERT_EQ(beyond.size(), kLimit + 1);
  const fs::path long_file = WriteFile("long.txt", beyond);
  const fs::path limit_file = WriteFile("limit.txt", at_limit);
  for (const char* ext : {".KYV", ".KYZ", ".LIB", ".txt", ".XPT"}) {
    SCOPED_TRACE(ext);
    const fs::path kept = WriteFile(std::string("kept") + ext, "kept\n");
    CliResult r =
        RunKyvCli({"--save-as=" + kept.string(), long_file.string()}, Dir());
    EXPECT_EQ(r.status, kFailed);
    EXPECT_NE(r.err.find("This operation exceeds the 1,572,864 maximum "
                         "character limit of the editor."),
              std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find(kept.string() + ": not saved"), std::string::npos)
        << r.err;
    EXPECT_EQ(FileBytes(kept), "kept\n");
    EXPECT_TRUE(LeftTemporaries().empty());

    const fs::path saved = Dir() / (std::string("limit_saved") + ext);
    r = RunKyvCli({"--save-as=" + saved.string(), limit_file.string()}, Dir());
    ASSERT_EQ(r.status, kSolved) << r.err;
    r = RunKyvCli({saved.string()}, Dir());
    EXPECT_EQ(r.status, kSolved) << r.err;
    EXPECT_EQ(r.out, "x=7\n\n");
  }
}

// Runs kyv-cli so that it sends itself `sig` when its bytes are written
// and a temporary file is about to be renamed onto `name`.
CliStreams SignalBeforeRename(int sig, const std::string& name) {
  // The preloaded library comes ahead of the sanitizer's run-time, which
  // the sanitizer build must be told to accept.
  std::string asan = "verify_asan_link_order=0";
  if (const char* given = std::getenv("ASAN_OPTIONS"))
    asan = std::string(given) + ":" + asan;
  CliStreams streams;
  streams.environment = {std::string("LD_PRELOAD=") + KYV_RAISE_BEFORE_RENAME,
                         "KYV_TEST_RAISE_SIGNAL=" + std::to_string(sig),
                         "KYV_TEST_RAISE_TARGET=/" + name,
                         "ASAN_OPTIONS=" + asan};
  return streams;
}

// SIGTERM or SIGHUP in the middle of a save ends kyv-cli as ever, but the
// temporary file goes with it and the old document stays.
TEST_F(CliSave, SignalThatEndsASaveLeavesNoTemporaryFile) {
  const fs::path file = WriteFile("small.txt", kSmallSystem);
  const fs::path saved = WriteFile("saved.KYV", "old");
  for (const int sig : {SIGTERM, SIGHUP}) {
    SCOPED_TRACE(strsignal(sig));
    const CliResult r =
        RunKyvCli({"--save-as=" + saved.string(), file.string()}, Dir(),
                  SignalBeforeRename(sig, "saved.KYV"));
    EXPECT_EQ(r.signal, sig);
    EXPECT_EQ(FileBytes(saved), "old");
    EXPECT_TRUE(LeftTemporaries().empty());
  }
}

// Ctrl-C while the document is being saved comes too late to stop
// anything: the save completes, and the run is a success.
TEST_F(CliSave, CtrlCDuringASaveThatCompletesIsNoStop) {
  const fs::path file = WriteFile("small.txt", kSmallSystem);
  const fs::path saved = Dir() / "saved.KYV";
  CliResult r = RunKyvCli({"--save-as=" + saved.string(), file.string()}, Dir(),
                          SignalBeforeRename(SIGINT, "saved.KYV"));
  EXPECT_EQ(r.signal, 0);
  EXPECT_EQ(r.status, kSolved) << r.err;
  EXPECT_EQ(r.out, kSmallSolution);
  EXPECT_EQ(r.err.find("interrupted"), std::string::npos) << r.err;
  r = RunKyvCli({saved.string()}, Dir());
  EXPECT_EQ(r.status, kSolved) << r.err;
  EXPECT_EQ(r.out, kSmallSolution);
}

}  // namespace
}  // namespace kyv
