// DocumentFileAccessTest.cpp - which files a document may write and read:
// a table of targets (in its folder, below it, through "..", elsewhere,
// through symbolic links, a device, a FIFO, a folder, the document itself)
// with and without the user's consent; the question asked once per
// document; the folder of the /SOLVEIW_KYV batch mode.
#include "core/document/DocumentFileAccess.h"

#include "CoreFixture.h"
#include "TempDir.h"
#include "core/document/Disposal.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/Globals.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace kyv {
namespace KYV_TEST_UID {

namespace fs = std::filesystem;

// root/doc holds the document eqns.txt, a file, a subfolder, a FIFO, a
// hard link to the document, and links into the subfolder, out to
// root/elsewhere and to a file there.
class DocumentFileAccessTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    ASSERT_FALSE(root_.path().empty());
    fs::create_directories(Home() / "sub");
    fs::create_directories(Elsewhere());
    Touch(Document());
    Touch(Home() / "old.txt");
    Touch(Elsewhere() / "f.txt");
    fs::create_directory_symlink(Home() / "sub", Home() / "link_in");
    fs::create_directory_symlink(Elsewhere(), Home() / "link_out");
    fs::create_symlink(Elsewhere() / "f.txt", Home() / "file_link");
    fs::create_hard_link(Document(), Home() / "alias.txt");
    ASSERT_EQ(mkfifo((Home() / "pipe").c_str(), 0600), 0);
    G().DocumentFileName = Document().string();
    G().WorkingFolder = Elsewhere();  // not the document's folder
  }

  fs::path Home() const { return root_.path() / "doc"; }
  fs::path Elsewhere() const { return root_.path() / "elsewhere"; }
  fs::path Document() const { return Home() / "eqns.txt"; }

  static void Touch(const fs::path& file) { std::ofstream(file) << "x\n"; }

 private:
  TempDir root_;
};

TEST_F(DocumentFileAccessTest, FreeOnlyInsideNeverOverSpecialFiles) {
  using Kind = DocumentWriteKind;
  struct Case {
    const char* name;
    fs::path target;
    Kind kind;
  };
  const Case cases[] = {
      {"new file in the folder", Home() / "new.txt", Kind::Inside},
      {"existing file in the folder", Home() / "old.txt", Kind::Inside},
      {"below the folder", Home() / "sub" / "x.txt", Kind::Inside},
      {"../ that stays inside", Home() / "sub" / ".." / "y.txt", Kind::Inside},
      {"link to a folder inside", Home() / "link_in" / "x.txt", Kind::Inside},
      {"../ escaping", Home() / "sub" / ".." / ".." / "elsewhere" / "x.txt",
       Kind::Outside},
      {"absolute elsewhere", Elsewhere() / "x.txt", Kind::Outside},
      {"link to a folder outside", Home() / "link_out" / "x.txt",
       Kind::Outside},
      {"symbolic link", Home() / "file_link", Kind::Never},
      {"device", "/dev/null", Kind::Never},
      {"FIFO", Home() / "pipe", Kind::Never},
      {"folder", Home() / "sub", Kind::Never},
      {"the document itself", Document(), Kind::Never},
      {"the document through a hard link", Home() / "alias.txt", Kind::Never},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ClassifyDocumentWrite(c.target, Home(), Document()).kind, c.kind);
    for (const bool consent : {false, true}) {
      SCOPED_TRACE(consent ? "with consent" : "without consent");
      G().OutsideWrites =
          consent ? OutsideWritePolicy::Allow : OutsideWritePolicy::Refuse;
      G().ErrorNo = 0;
      const bool allowed = DocumentMayWrite(c.target, "F");
      const bool want = c.kind == Kind::Inside ||
                        (c.kind == Kind::Outside && consent);
      EXPECT_EQ(allowed, want);
      const int error = c.kind == Kind::Never ? kErrWriteTargetRefused
                        : want                ? 0
                                              : kErrOutsideWriteRefused;
      EXPECT_EQ(G().ErrorNo, error);
    }
  }
  EXPECT_TRUE(services().boxes.empty());
}

// An untitled text writes freely in the working folder.
TEST_F(DocumentFileAccessTest, UntitledTextWritesInTheWorkingFolder) {
  G().DocumentFileName.clear();
  G().OutsideWrites = OutsideWritePolicy::Refuse;
  EXPECT_TRUE(DocumentMayWrite(Elsewhere() / "x.txt", "x.txt"));
  EXPECT_FALSE(DocumentMayWrite(Home() / "x.txt", "x.txt"));
  EXPECT_EQ(G().ErrorNo, kErrOutsideWriteRefused);
}

// The desktop asks once per document: the answer holds for every later
// write outside until the next document.
TEST_F(DocumentFileAccessTest, AsksOncePerDocument) {
  services().answers = {kResultNo, kResultYes};
  EXPECT_TRUE(DocumentMayWrite(Home() / "in.txt", "in.txt"));
  EXPECT_TRUE(services().boxes.empty());
  for (int i = 0; i < 2; ++i) {
    G().ErrorNo = 0;
    EXPECT_FALSE(DocumentMayWrite(Elsewhere() / "x.txt", "OUT.TXT"));
    EXPECT_EQ(G().ErrorNo, kErrOutsideWriteRefused);
    EXPECT_EQ(G().MessageArgs[0], "OUT.TXT");
  }
  ASSERT_EQ(services().boxes.size(), 1u);
  EXPECT_NE(services().boxes[0].text.find("OUT.TXT"), std::string::npos);
  EXPECT_NE(services().boxes[0].text.find(Home().string()), std::string::npos);

  ResetDocument();
  G().DocumentFileName = Document().string();
  for (int i = 0; i < 2; ++i)
    EXPECT_TRUE(DocumentMayWrite(Elsewhere() / "x.txt", "OUT.TXT"));
  EXPECT_EQ(services().boxes.size(), 2u);
}

// In the web batch form nobody can consent: reads and writes stay in the
// document's folder, links out of it included.
TEST_F(DocumentFileAccessTest, BatchFormKeepsReadsAndWritesInTheFolder) {
  G().OutsideWrites = OutsideWritePolicy::Allow;
  EXPECT_TRUE(DocumentMayRead(Elsewhere() / "f.txt", "f.txt"));
  G().BatchMode = kBatchSolveIW;
  EXPECT_TRUE(DocumentMayWrite(Home() / "sub" / "x.txt", "x.txt"));
  EXPECT_TRUE(DocumentMayRead(Home() / "old.txt", "old.txt"));
  struct Case {
    const char* name;
    fs::path file;
    bool write;
  };
  const Case cases[] = {
      {"write elsewhere", Elsewhere() / "x.txt", true},
      {"read elsewhere", Elsewhere() / "f.txt", false},
      {"read through ../", Home() / ".." / "elsewhere" / "f.txt", false},
      {"read through a link", Home() / "file_link", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    G().ErrorNo = 0;
    EXPECT_FALSE(c.write ? DocumentMayWrite(c.file, "F")
                         : DocumentMayRead(c.file, "F"));
    EXPECT_EQ(G().ErrorNo, kErrOutsideBatchFolder);
  }
  EXPECT_TRUE(services().boxes.empty());
}

}  // namespace
}  // namespace kyv
