// DocumentWritesCliTest.cpp - what a document may write through kyv-cli:
// every directive that writes a file goes outside the document's folder
// only with --allow-writes, never over the document itself or a FIFO;
// $EXPORT's options are never read from inside a path; /SOLVEIW_KYV keeps
// reads and writes in its folder.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "CliDocumentFixture.h"
#include "TempDir.h"

namespace kyv {
namespace KYV_TEST_UID {

namespace fs = std::filesystem;

class DocumentWritesCli : public CliDocumentFixture {
 protected:
  void SetUp() override { ASSERT_FALSE(outside_.path().empty()); }

  // A folder that is not the document's.
  const fs::path& Outside() const { return outside_.path(); }

  static std::string Quoted(const fs::path& file) {
    return "'" + file.string() + "'";
  }

 private:
  TempDir outside_;
};

// Each writer, refused without the option (error 1290 names the file and
// nothing is written) and obeyed with it.
TEST_F(DocumentWritesCli, WritesOutsideTheFolderNeedAllowWrites) {
  WriteFile("flow.csv", "1,10\n2,20\n");
  struct Case {
    const char* name;
    std::string equations;
    fs::path file;
  };
  const Case cases[] = {
      {"$EXPORT",
       "x = 2.5\n$EXPORT " + Quoted(Outside() / "e.csv") + " x\n",
       Outside() / "e.csv"},
      {"$SAVEVARINFO",
       "x = 2.5\n$SAVEVARINFO " + Quoted(Outside() / "v.var") + "\n",
       Outside() / "v.var"},
      {"$SAVELOOKUP",
       "$OPENLOOKUP 'flow.csv'\nx = 2.5\n$SAVELOOKUP 'flow' " +
           Quoted(Outside() / "t.csv") + "\n",
       Outside() / "t.csv"},
      {"PRINT",
       "PROCEDURE logit(a : b)\n  PRINT " + Quoted(Outside() / "p.txt") +
           ", a\n  b := a\nEND\nCALL logit(2.5 : x)\n",
       Outside() / "p.txt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CliResult r = Solve(c.equations);
    EXPECT_EQ(r.status, kFailed);
    EXPECT_NE(r.err.find("Error 1290: The file " + c.file.string() +
                         " was not written"),
              std::string::npos)
        << r.err;
    EXPECT_FALSE(fs::exists(c.file));

    r = Solve(c.equations, {"--allow-writes"});
    EXPECT_EQ(r.status, kSolved) << r.err;
    EXPECT_TRUE(fs::exists(c.file));
  }
}

// /A would add a line of the document's choosing to any file (a shell's
// start-up file, say): outside the folder it needs the option too. The
// value 2.5 is written in scientific form with 8 decimals.
TEST_F(DocumentWritesCli, AppendToAFileOutsideIsRefused) {
  const fs::path profile = Outside() / ".profile";
  WriteBytes(profile, "keep\n");
  const std::string doc = "x = 2.5\n$EXPORT /A " + Quoted(profile) + " x\n";
  CliResult r = Solve(doc);
  EXPECT_EQ(r.status, kFailed);
  EXPECT_NE(r.err.find("Error 1290: "), std::string::npos) << r.err;
  EXPECT_EQ(FileBytes(profile), "keep\n");

  r = Solve(doc, {"--allow-writes"});
  EXPECT_EQ(r.status, kSolved) << r.err;
  EXPECT_EQ(FileBytes(profile), "keep\n2.50000000E+00\n");
}

// A hard link in the document's folder leads to a file elsewhere: a
// writer that adds lines replaces the link by a file of its own, with
// the old lines and the new one, and never writes through it.
TEST_F(DocumentWritesCli, AddingLinesNeverWritesThroughAHardLink) {
  const fs::path secret = Outside() / "secret.txt";
  struct Case {
    const char* name;
    std::string equations;
  };
  const Case cases[] = {
      {"PRINT /A",
       "PROCEDURE logit(a : b)\n  PRINT /A 'log.txt', a\n  b := a\nEND\n"
       "CALL logit(2.5 : x)\n"},
      {"$EXPORT /A", "x = 2.5\n$EXPORT /A 'log.txt' x\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteBytes(secret, "keep\n");
    fs::remove(Dir() / "log.txt");
    std::error_code ec;
    fs::create_hard_link(secret, Dir() / "log.txt", ec);
    if (ec) GTEST_SKIP() << "no hard links here: " << ec.message();
    const CliResult r = Solve(c.equations);
    EXPECT_EQ(r.status, kSolved) << r.err;
    EXPECT_EQ(FileBytes(secret), "keep\n");
    const std::string written = FileBytes(Dir() / "log.txt");
    EXPECT_TRUE(written.starts_with("keep\n")) << written;
    EXPECT_GT(written.size(), 5u) << written;
  }
}

// Settings and user libraries never come from the folder kyv-cli runs
// in: a guess file there would flip x^2 = 2 to its negative root, and the
// damaged files here would each say so at start.
TEST_F(DocumentWritesCli, NothingIsReadFromTheWorkingFolderAtStart) {
  WriteFile("KYV_DFLT.DVI", "not a default variable information file");
  WriteFile("SI_DefaultUnits.unt", "x km\n");
  WriteFile("USERLIB/dup.mhe", "R134a\n");
  WriteFile("USERLIB/dup.idg", "Air\n");
  WriteBytes(Document(), "x^2 = 2\n");
  CliStreams in_dir;
  in_dir.folder = Dir();
  const CliResult r = RunKyvCli({Document().string()}, Dir(), in_dir);
  EXPECT_EQ(r.status, kSolved) << r.err;
  EXPECT_EQ(r.err.find("duplication"), std::string::npos) << r.err;
  EXPECT_EQ(r.err.find("KYV_DFLT"), std::string::npos) << r.err;
  EXPECT_NE(r.out.find("x=1.414"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("km"), std::string::npos) << r.out;
}

// Even with the option the document and a FIFO are never replaced.
TEST_F(DocumentWritesCli, NeverReplacesTheDocumentOrAFifo) {
  ASSERT_EQ(mkfifo((Dir() / "pipe").c_str(), 0600), 0);
  struct Case {
    const char* name;
    const char* target;
    const char* reason;
  };
  const Case cases[] = {
      {"the document", "eqns.txt", "is the document itself"},
      {"a FIFO", "pipe", "is not a regular file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string doc =
        std::string("x = 2.5\n$EXPORT '") + c.target + "' x\n";
    const CliResult r = Solve(doc, {"--allow-writes"});
    EXPECT_EQ(r.status, kFailed);
    EXPECT_NE(r.err.find(std::string("Error 1292: The file ") + c.target +
                         " was not written: it " + c.reason),
              std::string::npos)
        << r.err;
    EXPECT_EQ(FileBytes(Document()), doc);
    EXPECT_EQ(fs::status(Dir() / "pipe").type(), fs::file_type::fifo);
  }
}

// "/d" of ".../dd/..." is a folder, not the option /D: the file lands
// where named, with its header (-1, minus one variable, the default
// display A3 and the name) and a = 4 in scientific form.
TEST_F(DocumentWritesCli, OptionLettersInsideThePathAreNotOptions) {
  const fs::path file = Dir() / "kyv-opt" / "dd" / "x.txt";
  fs::create_directories(file.parent_path());
  const CliResult r = Solve("a = 4\n$EXPORT " + Quoted(file) + " a\n");
  EXPECT_EQ(r.status, kSolved) << r.err;
  EXPECT_EQ(FileBytes(file), "-1 -1\nA3 a \n4.00000000E+00\n");
}

// The web form has nobody to ask: a file outside DIR is neither read nor
// written nor looked at, --allow-writes or not.
TEST_F(DocumentWritesCli, SolveIWKeepsReadsAndWritesInItsFolder) {
  const fs::path web = Dir() / "web";
  fs::create_directory(web);
  WriteBytes(Outside() / "secret.txt", "42\n");
  const std::string refused = " is outside the folder " + web.string();
  struct Case {
    const char* name;
    std::string equations;
    fs::path file;
  };
  const Case cases[] = {
      {"read", "$IMPORT " + Quoted(Outside() / "secret.txt") + " a\nx = a\n",
       Outside() / "secret.txt"},
      {"write", "x = 1\n$EXPORT " + Quoted(Outside() / "w.csv") + " x\n",
       Outside() / "w.csv"},
      // Whether a file exists and when it changed are reads too; a missing
      // file is refused as an existing one is, so refusal tells nothing.
      {"FILEEXISTS",
       "x = FILEEXISTS(" + Quoted(Outside() / "secret.txt") + ")\n",
       Outside() / "secret.txt"},
      {"FILEEXISTS of a missing file",
       "x = FILEEXISTS(" + Quoted(Outside() / "none.txt") + ")\n",
       Outside() / "none.txt"},
      {"TIMESTAMP", "x = TIMESTAMP('/etc/passwd')\n", "/etc/passwd"},
      {"TIMESTAMP$",
       "t$ = TIMESTAMP$(" + Quoted(Outside() / "secret.txt") + ")\n",
       Outside() / "secret.txt"},
      {"NFILEROWS", "x = NFILEROWS(" + Quoted(Outside() / "secret.txt") + ")\n",
       Outside() / "secret.txt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteBytes(web / "IW_KYV_Eqns.txt", c.equations);
    const CliResult r = RunKyvCli(
        {"/SOLVEIW_KYV", "--allow-writes", "--folder=" + web.string()}, Dir());
    EXPECT_EQ(r.status, kFailed);
    const std::string written = FileBytes(web / "IW_KYV_Solution.csv");
    EXPECT_TRUE(written.starts_with("The file " + c.file.string() + refused))
        << written;
  }
  EXPECT_FALSE(fs::exists(Outside() / "w.csv"));
}

}  // namespace
}  // namespace kyv
