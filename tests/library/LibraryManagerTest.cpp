// LibraryManagerTest.cpp - the library manager list's text and the
// dialog's model: sorted entries, system libraries always checked, All
// and None, the help file of an entry, OK's write; and the help list of
// the loaded libraries with its menu captions.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "LibraryFixture.h"
#include "core/model/Globals.h"
#include "external/ExternalLoaders.h"
#include "library/LibraryLists.h"
#include "library/LibraryManagerList.h"
#include "library/LibraryManagerModel.h"
#include "platform/FileRead.h"

namespace kyv {
namespace KYV_TEST_UID {

namespace fs = std::filesystem;

class LibraryManagerTest : public test::LibraryTest {
 protected:
  fs::path ListFile() const { return ConfigLib() / "LibraryManager.txt"; }
  std::string ListText() const {
    std::string text;
    EXPECT_EQ(ReadWholeFile(ListFile(), text), 0);
    return text;
  }
};

TEST_F(LibraryManagerTest, ListLinesAreReadByTheirLastCharacter) {
  const auto entries = ParseLibraryManagerList(
      "  C:\\PROG\\USERLIB\\MYLIB.LIB Y\r\nAB\r\n\r\nb.lib n\nc.LIB y");
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].name, "C:\\PROG\\USERLIB\\MYLIB.LIB");
  EXPECT_TRUE(entries[0].load);
  EXPECT_EQ(entries[1].name, "b.lib");
  EXPECT_FALSE(entries[1].load);
  EXPECT_TRUE(entries[2].load);
  EXPECT_EQ(FormatLibraryManagerList(entries),
            "C:\\PROG\\USERLIB\\MYLIB.LIB Y\r\nb.lib N\r\nc.LIB Y\r\n");
}

// Sorted by name; a system library shows checked and cannot be unchecked,
// and is written back " Y"; a two-character line goes; None leaves system
// libraries checked, All checks everything.
TEST_F(LibraryManagerTest, DialogModelShowsAndWritesTheList) {
  Write(ListFile(),
        "C:\\PROG\\USERLIB\\zeta.LIB Y\r\n"
        "C:\\PROG\\USERLIB\\KYV_SYSTEM\\STEAM.LIB N\r\n"
        "AB\r\n"
        "C:\\PROG\\USERLIB\\Alpha.DLF n\r\n");
  LibraryManagerModel model(ListFile());
  const auto& items = model.Items();
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(model.Selected(), 0);
  EXPECT_EQ(items[0].name, "C:\\PROG\\USERLIB\\Alpha.DLF");
  EXPECT_FALSE(items[0].checked);
  EXPECT_EQ(items[1].name, "C:\\PROG\\USERLIB\\KYV_SYSTEM\\STEAM.LIB");
  EXPECT_TRUE(items[1].checked);
  EXPECT_FALSE(items[1].enabled);
  model.SetChecked(1, false);
  EXPECT_TRUE(items[1].checked);
  model.CheckNone();
  EXPECT_FALSE(items[0].checked);
  EXPECT_TRUE(items[1].checked);
  EXPECT_FALSE(items[2].checked);
  ASSERT_TRUE(model.Accept());
  EXPECT_EQ(ListText(),
            "C:\\PROG\\USERLIB\\Alpha.DLF N\r\n"
            "C:\\PROG\\USERLIB\\KYV_SYSTEM\\STEAM.LIB Y\r\n"
            "C:\\PROG\\USERLIB\\zeta.LIB N\r\n");
  model.CheckAll();
  EXPECT_TRUE(items[0].checked && items[2].checked);
}

// Help is the library's name with ".CHM", ".HLP", ".PDF", ".HTM" or
// ".TXT" for its extension, the first that exists, found in any case.
TEST_F(LibraryManagerTest, HelpFileOfTheSelectedEntry) {
  const fs::path lib = Write(ProgramLib() / "mylib.LIB", "x = 1");
  const fs::path pdf = Write(ProgramLib() / "MYLIB.pdf", "%PDF");
  Write(ProgramLib() / "mylib.txt", "text");
  Write(ListFile(), lib.string() + " Y\r\n" +
                        (ProgramLib() / "other.LIB").string() + " Y\r\n");
  LibraryManagerModel model(ListFile());
  ASSERT_EQ(model.Items().size(), 2u);
  EXPECT_EQ(model.SelectedHelpFile(), pdf);
  model.Select(1);
  EXPECT_EQ(model.SelectedHelpFile(), std::nullopt);
}

// No list: nothing to show; OK writes an empty list. A list that cannot be
// written: message 616 and false.
TEST_F(LibraryManagerTest, MissingAndUnwritableLists) {
  LibraryManagerModel empty(ListFile());
  EXPECT_TRUE(empty.Items().empty());
  EXPECT_EQ(empty.Selected(), -1);
  EXPECT_FALSE(empty.SelectedHelpFile().has_value());
  ASSERT_TRUE(empty.Accept());
  EXPECT_EQ(ListText(), "");
  const fs::path blocked = Write(Dir() / "file", "x") / "LibraryManager.txt";
  LibraryManagerModel unwritable(blocked);
  EXPECT_FALSE(unwritable.Accept());
  ASSERT_EQ(services().boxes.size(), 1u);
  EXPECT_NE(services().boxes[0].text.find("save file " + blocked.string()),
            std::string::npos);
}

// The help list: library routines' and external routines' help files,
// sorted ignoring case, each once, none of three characters or fewer and
// not CURVEFIT1D's.
TEST_F(LibraryManagerTest, HelpListAndCaptions) {
  Globals& g = G();
  auto add_routine = [&g](const std::string& name, const std::string& help,
                          bool library) {
    auto r = std::make_unique<FuncProcRec>();
    r->Name = name;
    r->UCName = name;
    r->FromLibrary = library;
    r->HelpFileName = help;
    g.FuncProcTable[static_cast<std::size_t>(++g.NFuncProcs)] = std::move(r);
  };
  add_routine("A", "/lib/zeta.chm", true);
  add_routine("B", "$", true);
  add_routine("C", "/lib/Alpha.pdf", true);
  add_routine("D", "/lib/ZETA.CHM", true);
  add_routine("E", "/lib/own.htm", false);
  ExternalFunctionRec f;
  f.HelpFile = "/lib/beta.hlp";
  g.External.Functions.push_back(std::move(f));
  ExternalProcedureRec p;
  p.UCName = std::string(kCurveFit1DName);
  p.HelpFile = "/lib/curvefit.chm";
  g.External.Procedures.push_back(std::move(p));
  BuildLibraryHelpList();
  EXPECT_EQ(UserLibraries().LibraryHelpFileList,
            (std::vector<std::string>{"/lib/Alpha.pdf", "/lib/beta.hlp",
                                      "/lib/zeta.chm"}));
  struct Case {
    const char* help;
    const char* caption;
  };
  const Case cases[] = {
      {"C:\\A.B\\LIB1.CHM", "LIB1"},  {"/lib/steam.htm", "steam"},
      {"/lib/x.hlp", "x"},            {"/lib/Guide.PDF", "Guide"},
      {"/lib/a.pdf.chm", "a.pdf"},    {"/lib/notes.txt", "notes.txt"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(LibraryHelpCaption(c.help), c.caption) << c.help;
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
