// StartupScanTest.cpp - the start-up scan of the user-library folders:
// what the library manager list lets load and how it is written back,
// which folders are entered, textbook files, Ctrl, the system folder and
// links that lead back up the tree.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "LibraryFixture.h"
#include "app/DocumentCommands.h"
#include "core/model/Globals.h"
#include "external/ExternalLoaders.h"
#include "library/LibraryLists.h"
#include "library/LibraryManagerList.h"
#include "library/StartupScan.h"
#include "platform/FileRead.h"
#include "platform/FixedText.h"

namespace kyv {
namespace KYV_TEST_UID {

namespace fs = std::filesystem;

class StartupScanTest : public test::LibraryTest {
 protected:
  void Scan(bool ctrl = false, bool native = true) {
    LibraryScanRequest request;
    request.sections = &ProgramSectionTable();
    request.skip_libraries = ctrl;
    request.native_allowed = native;
    ScanUserLibraries(request);
  }
  fs::path ListFile() const { return ConfigLib() / "LibraryManager.txt"; }
  std::string ListText() const {
    std::string text;
    EXPECT_EQ(ReadWholeFile(ListFile(), text), 0);
    return text;
  }
  static std::string Upper(const fs::path& file) {
    return UpperAscii(file.string());
  }
  static std::size_t ExternalFunctions() {
    return G().External.Functions.size();
  }
};

// A file marked "N" is not loaded and keeps its line; a new file gets an
// upper-case " Y" line at the end; the line of a vanished file goes.
TEST_F(StartupScanTest, ListGovernsTheScanAndIsWrittenBack) {
  const fs::path a = Write(ProgramLib() / "A.DLF", "not a shared object");
  const fs::path b = Write(ProgramLib() / "b.LIB", Function("FromB", "x"));
  const std::string a_line = a.string() + " N";
  Write(ListFile(), a_line + "\r\n" + (ProgramLib() / "GONE.LIB").string() +
                        " Y\r\n");
  Scan();
  EXPECT_EQ(ExternalFunctions(), 0u);
  EXPECT_TRUE(services().boxes.empty()) << services().boxes[0].text;
  EXPECT_NE(Routine("FromB"), nullptr);
  EXPECT_EQ(ListText(), a_line + "\r\n" + Upper(b) + " Y\r\n");
  Scan();  // a second start finds the list in step
  EXPECT_EQ(ListText(), a_line + "\r\n" + Upper(b) + " Y\r\n");
}

// Folders with an extension are not entered, a link to one is; a link back
// to an enclosing folder is visited once and the scan ends.
TEST_F(StartupScanTest, FoldersAndLinks) {
  Write(ProgramLib() / "X.Y" / "inner.LIB", Function("Inner", "x"));
  Write(ProgramLib() / "sub" / "deeper" / "deep.LIB", Function("Deep", "x"));
  fs::create_directory_symlink(ProgramLib(), ProgramLib() / "sub" / "up");
  Scan();
  EXPECT_EQ(Routine("Inner"), nullptr);
  EXPECT_NE(Routine("Deep"), nullptr);
  EXPECT_EQ(UserLibraries().LoadedLibraryList.size(), 1u);
  SetUp();
  Write(ProgramLib() / "X.Y" / "inner.LIB", Function("Inner", "x"));
  fs::create_directory_symlink(ProgramLib() / "X.Y", ProgramLib() / "LINK");
  Scan();
  EXPECT_NE(Routine("Inner"), nullptr);
}

// Of two textbook menu files in a folder only the first counts.
TEST_F(StartupScanTest, FirstTextbookFileOfAFolder) {
  const fs::path first = Write(ConfigLib() / "a.TXB", "menu");
  Write(ConfigLib() / "B.txb", "menu");
  Scan();
  EXPECT_EQ(UserLibraries().TextbookFileList, std::vector<fs::path>{first});
}

// Ctrl held: no user library at all, the built-in CURVEFIT1D still, and
// the list left as it was.
TEST_F(StartupScanTest, CtrlLoadsNothingButTheBuiltInEntry) {
  Write(ProgramLib() / "b.LIB", Function("FromB", "x"));
  const std::string list = (ProgramLib() / "OTHER.LIB").string() + " Y\r\n";
  Write(ListFile(), list);
  G().External.Procedures.clear();
  Scan(/*ctrl=*/true);
  EXPECT_EQ(Routine("FromB"), nullptr);
  ASSERT_EQ(G().External.Procedures.size(), 1u);
  EXPECT_EQ(G().External.Procedures[0].UCName, kCurveFit1DName);
  EXPECT_EQ(ListText(), list);
}

// The program's KYV_SYSTEM is scanned first and once: its library is not
// loaded again by the scan of USERLIB or by a later scan.
TEST_F(StartupScanTest, SystemLibraryLoadsOnce) {
  const fs::path sys =
      Write(ProgramLib() / "KYV_System" / "sys.LIB", Function("Sys", "x"));
  Write(ProgramLib() / "user.LIB", Function("User", "Sys(x)"));
  Scan();
  EXPECT_NE(Routine("Sys"), nullptr);
  EXPECT_EQ(UserLibraries().LoadedLibraryList.size(), 2u);
  EXPECT_TRUE(UserLibraries().SystemLibraryScanned);
  Scan();
  EXPECT_EQ(UserLibraries().LoadedLibraryList.size(), 2u);
  EXPECT_TRUE(services().boxes.empty()) << services().boxes[0].text;
  EXPECT_NE(ListText().find(Upper(sys) + " Y\r\n"), std::string::npos);
}

// External routines load only when allowed; a refused file is not listed.
TEST_F(StartupScanTest, NativeFilesNeedPermission) {
  Write(ProgramLib() / "A.DLF", "not a shared object");
  Scan(/*ctrl=*/false, /*native=*/false);
  EXPECT_TRUE(services().boxes.empty());
  EXPECT_FALSE(fs::exists(ListFile())) << "nothing to list, nothing written";
  Scan(/*ctrl=*/false, /*native=*/true);
  EXPECT_FALSE(services().boxes.empty()) << "the loader said it failed";
}

// A list that cannot be written: message 616, the libraries stay loaded.
TEST_F(StartupScanTest, UnwritableListIsSaid) {
  Write(ProgramLib() / "b.LIB", Function("FromB", "x"));
  fs::create_directories(ListFile() / "blocked");  // a folder in its place
  Scan();
  EXPECT_NE(Routine("FromB"), nullptr);
  ASSERT_EQ(services().boxes.size(), 1u);
  EXPECT_EQ(services().boxes[0].text,
            "An unexpected error was encountered while trying to save file " +
                ListFile().string() +
                ".  Please be sure that you have permission to save files in "
                "this directory and that the disk is not full.");
  EXPECT_TRUE(fs::is_directory(ListFile() / "blocked"));
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
