// FuncInfoPicturesTest.cpp - the Function Information dialog's picture
// catalogues as a model: the radios and boxes filled when it is made, a
// radio showing its first library, box changes, the table grid's example
// and another catalogue hiding the pages.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "LibraryFixture.h"
#include "LktFixture.h"
#include "library/FuncInfoModel.h"
#include "library/LibraryLists.h"
#include "library/PicLibPages.h"

namespace kyv {
namespace KYV_TEST_UID {

namespace fs = std::filesystem;

// Returns the folders and manager entries given at construction, so each test decides which
// libraries the model finds.
class FixtureLibrary : public FuncInfoLibrary {
 public:
  FixtureLibrary(std::vector<fs::path> roots,
                 std::vector<LibraryManagerEntry> manager)
      : roots_(std::move(roots)), manager_(std::move(manager)) {}
  std::vector<fs::path> PictureLibraryRoots() const override { return roots_; }
  std::vector<LibraryManagerEntry> LibraryManagerList() const override {
    return manager_;
  }

 private:
  std::vector<fs::path> roots_;
  std::vector<LibraryManagerEntry> manager_;
};

class FuncInfoPicturesTest : public test::LibraryTest {
 protected:
  void SetUp() override {
    test::LibraryTest::SetUp();
    // Lines common to both .TOC files. The entry lines that follow are split by "|" into title,
    // routine library, help file, picture and example call.
    const std::string head = "\r\nFins\r\nConvection\r\nby hand\r\nRef: 1\r\n";
    // Two entries give the browser something to scroll through. The first names PINFIN, which the
    // stub in Make reports as not loaded; the second names a loaded routine.
    Write(ProgramLib() / "HEAT" / "FINS.TOC",
          "Fins" + std::string("\r\n-1") + head +
              "Pin fin|FINS.LIB|FINS.CHM|PIN.BMP|h=PINFIN(L)\r\n"
              "Flat plate|FINS.LIB|FINS.CHM|PLATE.BMP|h=HTC_FLAT(T1, T2)\r\n");
    Write(ProgramLib() / "HEAT" / "TUBES.TOC",
          "Tubes\r\n-1" + head +
              "Tube bank|TUBES.LIB|TUBES.CHM|BANK.BMP|CALL PIPE(D: f)\r\n");
    // The table library lives in the config folder's USERLIB.
    const fs::path walls = ConfigLib() / "WALLS";
    // Two materials and a heading make the three grid rows that the table test counts.
    WriteLktFile(walls / "RVALUES.LKT", {{"Material", {}, {"Brick", "Pine"}},
                                         {"R", {0.0002L, 0.0013L}},
                                         {"rho", {1920, 500}}});
    Write(walls / "Rvalues.TOC",
          "Rvalues\r\n4\r\n-\r\n-\r\n-\r\n-\r\nRVALUES.LKT\r\n1\r\n2\r\n3\r\n");
  }

  // The model reads its libraries while it is being constructed, so files and manager entries have
  // to be ready before the call.
  std::unique_ptr<FuncInfoModel> Make(
      std::vector<LibraryManagerEntry> manager = {}) {
    auto m = std::make_unique<FuncInfoModel>(std::make_unique<FixtureLibrary>(
        std::vector<fs::path>{ProgramLib(), ConfigLib()}, std::move(manager)));
    // Replaces the question whether a routine is loaded: just HTC_FLAT and PIPE are. No routine
    // library has to exist for the examples to appear.
    m->PicLibs().browser.loaded = [](std::string_view name) {
      return name == "HTC_FLAT" || name == "PIPE";
    };
    return m;
  }
};

TEST_F(FuncInfoPicturesTest, CreationFillsBoxesAndDisablesEmptyCategories) {
  auto m = Make();
  const PicLibPages& p = m->PicLibs();
  // Categories are counted from 1 as in the dialog, while the arrays start at 0, hence the
  // subtraction below.
  struct Case {
    int k;
    bool enabled;
    int count;
  } cases[] = {{1, true, 2}, {2, false, 0}, {3, false, 0}, {4, true, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.k);
    const auto k = static_cast<std::size_t>(c.k - 1);
    EXPECT_EQ(p.radios[k].Enabled, c.enabled);
    EXPECT_EQ(p.catalogue.boxes[k].Count(), c.count);
    // A filled box stays hidden as well until its radio is clicked.
    EXPECT_FALSE(p.catalogue.boxes[k].Visible);
  }
  // In a control caption a double ampersand is displayed as one; a single one would mark a
  // shortcut key.
  EXPECT_EQ(p.radios[0].Caption, "Heat Transfer && Fluid Flow");
  EXPECT_EQ(p.catalogue.boxes[3].Items[0].Object, 2001);  // table library
  EXPECT_EQ(p.CurrentPicLib, 1);

  // The manager's "N" for FINS.LIB leaves its .TOC out.
  auto hidden = Make({{UpperAscii((ProgramLib() / "HEAT" / "FINS.LIB")
                                      .string()),
                       false}});
  // FINS and TUBES make two, and the entry that is switched off takes one away. The manager names
  // the .LIB in upper case, yet it is the .TOC beside it that drops out.
  EXPECT_EQ(hidden->PicLibs().catalogue.boxes[0].Count(), 1);
  EXPECT_EQ(hidden->PicLibs().catalogue.boxes[0].Items[0].Text, "TUBES");
}

TEST_F(FuncInfoPicturesTest, RadioShowsFirstLibraryAndBoxChangesIt) {
  auto m = Make();
  // Ticks the math radio first, so that the picture radio has something to untick.
  m->MathfunctionsClick();
  m->PictureCatalogueClick(kFirstPictureCatalogue);
  const PicLibPages& p = m->PicLibs();
  EXPECT_EQ(m->CurrentButton, kFirstPictureCatalogue);
  EXPECT_TRUE(p.radios[0].Checked);
  EXPECT_FALSE(m->Mathfunctions.Checked);
  EXPECT_FALSE(m->ItemList.Visible);
  EXPECT_FALSE(m->GroupList.Visible);
  EXPECT_TRUE(p.catalogue.boxes[0].Visible);
  EXPECT_TRUE(p.picGroupVisible);
  EXPECT_FALSE(p.gridGroupVisible);
  ASSERT_EQ(p.catalogue.boxes[0].Chosen()->Text, "FINS");
  // FINS: the first entry's routine is not loaded.
  EXPECT_EQ(m->Example, kRoutineNotLoaded);
  EXPECT_EQ(m->ViewFileName, "Pin fin");
  EXPECT_EQ(p.browser.scrollMax, 1);
  // Setting the position does nothing by itself; the change call after it loads the entry, as the
  // scroll bar's event would.
  m->PicLibs().browser.scrollPosition = 1;
  m->PicLibScrollChange();
  EXPECT_EQ(m->Example, "h=HTC_FLAT(T1, T2)");
  EXPECT_EQ(m->ViewFileName, "Flat plate");

  // The same radio again changes nothing.
  m->PictureCatalogueClick(kFirstPictureCatalogue);
  EXPECT_EQ(m->Example, "h=HTC_FLAT(T1, T2)");

  // Box counts from 1. Choose only moves the selection, and PicLibBoxChange then loads the
  // library, here one with a single entry and so no scroll bar.
  m->PicLibs().Box(1).Choose(1);
  m->PicLibBoxChange(1);
  EXPECT_EQ(m->Example, "CALL PIPE(D: f)");
  EXPECT_FALSE(m->PicLibs().browser.scrollVisible);

  // Another catalogue hides the boxes and pages.
  m->MathfunctionsClick();
  EXPECT_FALSE(p.radios[0].Checked);
  EXPECT_FALSE(p.catalogue.boxes[0].Visible);
  EXPECT_FALSE(p.picGroupVisible);
  EXPECT_TRUE(m->ItemList.Visible);
}

TEST_F(FuncInfoPicturesTest, TableLibraryShowsGridAndRowsGiveExamples) {
  auto m = Make();
  // Entering a box makes its category current even before the radio is clicked.
  m->PicLibBoxEnter(4);
  EXPECT_EQ(m->PicLibs().CurrentPicLib, 4);
  m->PictureCatalogueClick(kLastPictureCatalogue);
  const PicLibPages& p = m->PicLibs();
  EXPECT_EQ(p.CurrentPicLib, 4);
  EXPECT_TRUE(p.gridGroupVisible);
  EXPECT_FALSE(p.picGroupVisible);
  EXPECT_EQ(p.table.caption, "Rvalues");
  ASSERT_EQ(p.table.grid.rows.size(), 3u);
  // Row 0 is the heading, so Brick is row 1. Row 7 lies beyond the three rows and must clear the
  // example instead of reading past the grid.
  struct Case {
    int row;
    const char* example;
  } cases[] = {{1, "R=Rvalues('Brick')"}, {2, "R=Rvalues('Pine')"},
               {7, ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    m->Example = "old";
    m->GridListClick(c.row);
    EXPECT_EQ(m->Example, c.example);
  }
  // An emissivity library's example takes the temperature too.
  m->PicLibs().table.caption = "Emissivity";
  // The leading blanks must not appear inside the quotes of the example.
  m->PicLibs().table.grid.rows[1][0] = "  Copper";
  m->GridListClick(1);
  EXPECT_EQ(m->Example, "E=Emissivity('Copper',T)");
}

// Info and Index show the entry's help file (Index its first topic), a
// table library its table's help, which also takes the place of Auto Load.
TEST_F(FuncInfoPicturesTest, LibraryHelpAndAutoLoadFollowThePage) {
  // This setting is shared by the whole process and is put back at the end. The test uses EXPECT
  // throughout, so a failed check does not skip the restoring line.
  UserLibraries().UsesLibraryManager = true;
  auto m = Make();
  m->PictureCatalogueClick(kFirstPictureCatalogue);
  EXPECT_TRUE(m->IndexBtn.Visible);
  EXPECT_TRUE(m->AutoLoadBtn.Visible);
  m->PicLibs().browser.scrollPosition = 1;
  m->PicLibScrollChange();
  FuncInfoHelp h = m->HelpBtnClick();
  EXPECT_TRUE(h.ShowViewer);
  EXPECT_EQ(h.Request.FileName, (ProgramLib() / "HEAT" / "FINS.CHM").string());
  EXPECT_EQ(h.Request.FuncName, "Flat plate");
  EXPECT_FALSE(h.Request.LibFile);
  // A topic number after the @ is kept by Info but replaced by 1 for Index, as the next two checks
  // show.
  m->PicLibs().browser.library.entries[1].HLP = "FINS.CHM@4711";
  EXPECT_EQ(m->PictureLibraryHelp(true).Request.FileName,
            (ProgramLib() / "HEAT" / "FINS.CHM@1").string());
  EXPECT_EQ(m->PictureLibraryHelp(false).Request.FileName,
            (ProgramLib() / "HEAT" / "FINS.CHM@4711").string());

  // The table library: no help file, Auto Load shown; with one, Help only.
  m->PictureCatalogueClick(kLastPictureCatalogue);
  EXPECT_TRUE(m->AutoLoadBtn.Visible);
  EXPECT_FALSE(m->PicLibs().table.helpVisible);
  EXPECT_FALSE(m->PictureLibraryHelp(false).ShowViewer);
  // The help file appears only now; changing the box loads the library again and finds it.
  Write(ConfigLib() / "WALLS" / "RVALUES.CHM", "help");
  m->PicLibBoxChange(4);
  EXPECT_FALSE(m->AutoLoadBtn.Visible);
  EXPECT_TRUE(m->PicLibs().table.helpVisible);
  h = m->PictureLibraryHelp(false);
  EXPECT_TRUE(h.ShowViewer);
  EXPECT_EQ(h.Request.FileName,
            (ConfigLib() / "WALLS" / "RVALUES.CHM").string());
  EXPECT_EQ(h.Request.FuncName, "Rvalues");

  m->MathfunctionsClick();
  EXPECT_FALSE(m->IndexBtn.Visible);
  EXPECT_FALSE(m->AutoLoadBtn.Visible);
  UserLibraries().UsesLibraryManager = false;
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
