// PictureLibrariesTest.cpp - the picture and table libraries: the .TOC
// scan with its categories, numbers and exclusions, the reading of a
// picture library, the browsing of its sub-menus and entries, the routine
// an example names and where a picture is placed.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "LibraryFixture.h"
#include "library/LibraryManagerList.h"
#include "library/PictureLibraries.h"
#include "platform/FixedText.h"

namespace kyv {
namespace KYV_TEST_UID {

namespace fs = std::filesystem;

// A .TOC text: line 1, the category, four captions, then the body.
std::string Toc(const std::string& category, const std::string& body) {
  // The category is passed as text, so a test can also write a word there. The body starts at the
  // seventh line and brings its own line ends.
  return "KYV picture library\r\n" + category +
         "\r\nFins\r\nConvection\r\nby hand\r\nRef: 1\r\n" + body;
}

// Each test writes its own libraries below the fixture's folders, and Scan runs the real folder
// scan over them.
class PictureLibrariesTest : public test::LibraryTest {
 protected:
  // Scans the program folder and then the config folder into a fresh catalogue. The default empty
  // manager list hides nothing, so tests that don't concern the manager can leave it out.
  PictureCatalogue Scan(const std::vector<LibraryManagerEntry>& manager = {}) {
    PictureCatalogue c;
    ScanPictureLibraries({ProgramLib(), ConfigLib()}, manager, c);
    return c;
  }
};

// The sign of the category decides the number and its size decides the box. Numbers count up
// within a box, and a positive category adds 2000. FINS and Tubes with -1 get 1 and 2, and Walls
// with 1 is third and gets 2003. Categories 7 and 9 both go to the fourth box.
TEST_F(PictureLibrariesTest, ScanFilesLibrariesByCategoryWithTheirNumbers) {
  Write(ProgramLib() / "HEAT" / "FINS.TOC", Toc("-1", ""));
  Write(ProgramLib() / "HEAT" / "Tubes.toc", Toc("-1", ""));
  Write(ProgramLib() / "HEAT" / "Walls.TOC", Toc("1", ""));
  Write(ProgramLib() / "MINE" / "GEARS.TOC", Toc("-7", ""));
  Write(ProgramLib() / "MINE" / "RVALUES.TOC", Toc("9", ""));
  Write(ConfigLib() / "OWN" / "SPRINGS.TOC", Toc("-2", ""));
  // No category: left out.
  Write(ProgramLib() / "ZERO.TOC", Toc("0", ""));
  // A word where the number belongs counts as no category, like 0, and raises no error here.
  Write(ProgramLib() / "WORD.TOC", Toc("none", ""));
  const PictureCatalogue c = Scan();

  // The boxes are indexed from 0, while Folder and Empty take the category from 1, so boxes[0] and
  // Folder(1, ...) mean the same box.
  const FuncInfoList& heat = c.boxes[0];
  ASSERT_EQ(heat.Count(), 3);
  EXPECT_EQ(heat.Items[heat.IndexOf("FINS")].Object, 1);
  EXPECT_EQ(heat.Items[heat.IndexOf("Tubes")].Object, 2);
  EXPECT_EQ(heat.Items[heat.IndexOf("Walls")].Object, 2003);
  EXPECT_EQ(c.Folder(1, 2003), ProgramLib() / "HEAT");
  // Folder takes a number with the 2000 (2003) or without it (2).
  EXPECT_EQ(c.Folder(1, 2), ProgramLib() / "HEAT");

  // The config folder's USERLIB is scanned like the program's.
  ASSERT_EQ(c.boxes[1].Count(), 1);
  EXPECT_EQ(c.boxes[1].Items[0].Text, "SPRINGS");
  EXPECT_EQ(c.Folder(2, 1), ConfigLib() / "OWN");

  // Category 3 is boxes[2], which no file above was filed in.
  EXPECT_TRUE(c.Empty(3));
  const FuncInfoList& user = c.boxes[3];
  ASSERT_EQ(user.Count(), 2);
  EXPECT_EQ(user.Items[user.IndexOf("GEARS")].Object, 1);
  EXPECT_EQ(user.Items[user.IndexOf("RVALUES")].Object, 2002);
  EXPECT_EQ(c.Folder(4, 2002), ProgramLib() / "MINE");
  // The box holds two libraries, so number 3 finds none and gives an empty path instead of
  // failing.
  EXPECT_TRUE(c.Folder(4, 3).empty());
}

// The manager list names .LIB files while the scan finds .TOC files, so the two are matched
// without their extension. The list's paths are in upper case, so the match must not depend on the
// case of the folder names either.
TEST_F(PictureLibrariesTest, ManagerListHidesALibraryMarkedNotToLoad) {
  const fs::path heat = ProgramLib() / "HEAT";
  Write(heat / "FINS.TOC", Toc("-1", ""));
  Write(heat / "TUBES.TOC", Toc("-1", ""));
  const std::vector<LibraryManagerEntry> manager = ParseLibraryManagerList(
      UpperAscii((heat / "FINS.LIB").string()) + " N\r\n" +
      UpperAscii((heat / "TUBES.LIB").string()) + " Y\r\n");
  const PictureCatalogue c = Scan(manager);
  ASSERT_EQ(c.boxes[0].Count(), 1);
  EXPECT_EQ(c.boxes[0].Items[0].Text, "TUBES");
}

// The link HEAT/UP leads back to the folder above HEAT. A scan that followed it without
// remembering visited folders would go round through HEAT/UP/HEAT and file FINS again each time,
// so a count of 1 shows that the loop was cut.
TEST_F(PictureLibrariesTest, LinkToAnEnclosingFolderIsVisitedOnce) {
  Write(ProgramLib() / "HEAT" / "FINS.TOC", Toc("-1", ""));
  fs::create_directory_symlink(ProgramLib(), ProgramLib() / "HEAT" / "UP");
  const PictureCatalogue c = Scan();
  EXPECT_EQ(c.boxes[0].Count(), 1);
}

// Three entries in sub-menu 0, two in sub-menu 1.
const char* const kTwoMenus =
    "/ a comment\r\n"
    "\r\n"
    ">Plates\r\n"
    "Flat plate|FINS.LIB|FINS.HLP|flat.bmp|h=HTC_FLAT(T1, T2)\r\n"
    "Cylinder|FINS.LIB|FINS.HLP|cyl.bmp|h=HTC_CYL(T1, T2)\r\n"
    "Sphere|FINS.LIB|FINS.HLP|sph.bmp|h=HTC_SPH(T1, T2)\r\n"
    ">Pipes\r\n"
    "Pipe|FINS.LIB|FINS.HLP|pipe.bmp|CALL PIPE(D: f)\r\n"
    "Duct|FINS.LIB|FINS.HLP|duct.bmp|CALL DUCT(D: f)\r\n";

TEST_F(PictureLibrariesTest, ReadsCaptionsSubMenusAndEntries) {
  // The file lies in a folder of its own, so that the Directory of an entry can be told from the
  // test's folder.
  const fs::path toc = Write(Dir() / "L" / "FINS.TOC", Toc("-1", kTwoMenus));
  PictureLibrary lib;
  ASSERT_TRUE(LoadPictureLibrary(toc, lib));
  EXPECT_EQ(lib.ids[0], "Fins");
  EXPECT_EQ(lib.ids[3], "Ref: 1");
  EXPECT_EQ(lib.subMenus, (std::vector<std::string>{"Plates", "Pipes"}));
  ASSERT_EQ(lib.entries.size(), 5u);
  const TPicInfo& pipe = lib.entries[3];
  // SubMenu is an index into subMenus from 0, so 1 is "Pipes". The comment line and the blank line
  // at the top of the body give neither a menu nor an entry.
  EXPECT_EQ(pipe.SubMenu, 1);
  EXPECT_EQ(pipe.Name, "Pipe");
  EXPECT_EQ(pipe.LIB, "FINS.LIB");
  EXPECT_EQ(pipe.HLP, "FINS.HLP");
  EXPECT_EQ(pipe.BMP, "pipe.bmp");
  EXPECT_EQ(pipe.Example, "CALL PIPE(D: f)");
  EXPECT_EQ(pipe.Directory, Dir() / "L");
  EXPECT_EQ(lib.error, 0);
  EXPECT_EQ(GetPicLibListCount(lib, 0), 3);
  EXPECT_EQ(GetPicLibListCount(lib, 1), 2);

  // The position counts within its sub-menu: 0 in sub-menu 1 is entry 3, because three entries
  // come before it. A position past the end, or a sub-menu that does not exist, gives the last
  // entry of the library.
  struct Case {
    std::int32_t position, subMenu;
    const char* name;
  } cases[] = {
      {0, 0, "Flat plate"}, {2, 0, "Sphere"}, {0, 1, "Pipe"},
      {1, 1, "Duct"},       {9, 1, "Duct"},   {0, 5, "Duct"},  // no such menu
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(std::to_string(k.position) + " in " +
                 std::to_string(k.subMenu));
    const TPicInfo* p = GetPicInfo(lib, k.position, k.subMenu);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->Name, k.name);
  }
  // With no entries there is no last one to fall back on, so the result is null and a caller has
  // to test for it.
  EXPECT_EQ(GetPicInfo(PictureLibrary{}, 0, 0), nullptr);
}

TEST_F(PictureLibrariesTest, BodyEndsAtALineWithoutBarAndBadLineSetsError) {
  const std::string two =
      "A|X.LIB|X.HLP|a.bmp|a=F(1)\r\nB|X.LIB|X.HLP|b.bmp|b=G(1)\r\n";
  // Each tail follows two good entries. A line without a bar ends the body quietly, so the C after
  // it is not read. A line with a bar but too few fields sets error 100, and the message quotes
  // the last field found, as X.LIB in "C|X.LIB". The D line after it is not read either.
  struct Case {
    const char* tail;
    std::int32_t error;
    const char* text;
  } cases[] = {
      {"the end\r\nC|X.LIB|X.HLP|c.bmp|c=H(1)\r\n", 0, ""},
      {"C|X.LIB\r\nD|X.LIB|X.HLP|d.bmp|d=H(1)\r\n", 100,
       "Bad PicLib file: X.LIB"},
      {"C|X.LIB|X.HLP|c.bmp\r\n", 100, "Bad PicLib file: c.bmp"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.tail);
    const fs::path toc = Write(Dir() / "T.TOC", Toc("-1", two + k.tail));
    PictureLibrary lib;
    // A bad line is not a failed load: the call still returns true, and the caller learns of the
    // damage from error and errorText.
    ASSERT_TRUE(LoadPictureLibrary(toc, lib));
    EXPECT_EQ(lib.entries.size(), 2u);  // what was read stays
    EXPECT_EQ(lib.error, k.error);
    EXPECT_EQ(lib.errorText, k.text);
  }
  // A missing file keeps the old library.
  PictureLibrary kept;
  // One blank entry marks the old library, so a load that cleared it before failing would show up
  // as a count of 0.
  kept.entries.resize(1);
  EXPECT_FALSE(LoadPictureLibrary(Dir() / "NONE.TOC", kept));
  EXPECT_EQ(kept.entries.size(), 1u);
}

TEST_F(PictureLibrariesTest, WithoutSubMenusTheBoxIsHiddenHoldingDummy) {
  const fs::path toc =
      Write(Dir() / "ONE.TOC",
            Toc("-1",
                "A|X.LIB|X.HLP|a.bmp|a=F(1)\r\nB|X.LIB|X.HLP|b.bmp|b=G(1)\r\n"
                "C|X.LIB|X.HLP|c.bmp|c=H(1)\r\n"));
  PictureBrowser b;
  // Treats every routine as loaded, so this test does not depend on the routine table.
  b.loaded = [](std::string_view) { return true; };
  ASSERT_TRUE(b.Load(toc));
  // Load reads the library, and the test then calls SubMenuChange, as the form would, to set the
  // scroll range and show the first entry.
  b.SubMenuChange();
  EXPECT_FALSE(b.subMenuBox.Visible);
  ASSERT_EQ(b.subMenuBox.Count(), 1);
  EXPECT_EQ(b.subMenuBox.Items[0].Text, "dummy");
  EXPECT_TRUE(b.scrollVisible);
  // The scroll position starts at 0, so three entries give a maximum of 2.
  EXPECT_EQ(b.scrollMax, 2);
  // The caption is checked before each step. The last pass moves to position 3, past the maximum,
  // and nothing is checked after it.
  for (const char* name : {"A", "B", "C"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(b.groupCaption, name);
    ++b.scrollPosition;
    b.ScrollChange();
  }
}

TEST_F(PictureLibrariesTest, ChoosingASubMenuSetsTheScrollAndShowsItsFirst) {
  const fs::path toc = Write(Dir() / "FINS.TOC", Toc("-1", kTwoMenus));
  PictureBrowser b;
  // PIPE alone counts as loaded, so the first entry, which names HTC_FLAT, shows the not-loaded
  // text and the first pipe entry shows its example.
  b.loaded = [](std::string_view name) { return name == "PIPE"; };
  ASSERT_TRUE(b.Load(toc));
  b.SubMenuChange();
  EXPECT_TRUE(b.subMenuBox.Visible);
  EXPECT_EQ(b.scrollMax, 2);
  EXPECT_EQ(b.groupCaption, "Flat plate");
  EXPECT_EQ(b.example, kRoutineNotLoaded);

  // Position 2 is valid in Plates but past the maximum of 1 in Pipes, so the change of menu has to
  // put it back to 0.
  b.scrollPosition = 2;
  b.subMenuBox.Choose(1);
  b.SubMenuChange();
  EXPECT_EQ(b.scrollPosition, 0);
  EXPECT_EQ(b.scrollMax, 1);
  EXPECT_TRUE(b.scrollVisible);
  EXPECT_EQ(b.groupCaption, "Pipe");
  EXPECT_EQ(b.viewFileName, "Pipe");
  EXPECT_EQ(b.example, "CALL PIPE(D: f)");
  fs::path file;
  std::string search;
  ASSERT_TRUE(b.View(file, search));
  // The path is built from the entry's Directory and LIB. No FINS.LIB was written here, so View
  // does not need the file to exist.
  EXPECT_EQ(file, Dir() / "FINS.LIB");
  EXPECT_EQ(search, " PIPE(");
}

TEST_F(PictureLibrariesTest, SeparatorsAndBlankMenusShowNoPicture) {
  // The box holds First, "-", Third, "--- more", an empty caption and "-last", at the indexes 0 to
  // 5.
  const fs::path toc =
      Write(Dir() / "S.TOC",
            Toc("-1",
                ">First\r\nA|X.LIB|X.HLP|a.bmp|a=F(1)\r\n>-\r\n>Third\r\n"
                "C|X.LIB|X.HLP|c.bmp|c=H(1)\r\n>--- more\r\n>\r\n>-last\r\n"));
  PictureBrowser b;
  b.loaded = [](std::string_view) { return true; };
  ASSERT_TRUE(b.Load(toc));
  // A separator moves on to the menu after it.
  b.subMenuBox.Choose(1);
  b.SubMenuChange();
  EXPECT_EQ(b.subMenuBox.ItemIndex, 2);
  EXPECT_EQ(b.groupCaption, "C");
  // Neither menu has entries. GetPicInfo falls back to the last entry when a position finds none,
  // here C, so the browser has to blank the picture itself.
  for (std::int32_t blank : {3, 4}) {
    SCOPED_TRACE(blank);
    b.subMenuBox.Choose(blank);
    b.SubMenuChange();
    EXPECT_FALSE(b.imageVisible);
    EXPECT_FALSE(b.scrollVisible);
    EXPECT_EQ(b.groupCaption, "");
    EXPECT_EQ(b.example, "");
  }
  // A separator that ends the box stays chosen.
  b.subMenuBox.Choose(5);
  b.SubMenuChange();
  // No menu follows to move on to, so the index must stay inside the box.
  EXPECT_EQ(b.subMenuBox.ItemIndex, 5);
}

TEST_F(PictureLibrariesTest, AnEmptyLibraryShowsNothingOfTheOneBefore) {
  PictureBrowser b;
  b.loaded = [](std::string_view) { return true; };
  ASSERT_TRUE(b.Load(Write(Dir() / "FINS.TOC", Toc("-1", kTwoMenus))));
  b.SubMenuChange();
  // Something has to be on show first; otherwise the empty fields below would prove nothing.
  ASSERT_EQ(b.groupCaption, "Flat plate");
  ASSERT_TRUE(b.Load(Write(Dir() / "EMPTY.TOC", Toc("-1", ""))));
  b.SubMenuChange();
  // The pointer must not outlive the library it came from, so loading an empty one has to end with
  // null.
  EXPECT_EQ(b.shown, nullptr);
  EXPECT_EQ(b.groupCaption, "");
  EXPECT_EQ(b.example, "");
  EXPECT_FALSE(b.scrollVisible);
}

// The routine name is in upper case for the table lookup, while the search text keeps the case of
// the example. After "=" the rest is put behind "Function ", so "x = area" gets two blanks. After
// CALL the rest is taken with its leading blank. An opening bracket ends the text and is part of
// it.
TEST_F(PictureLibrariesTest, ExampleNamesItsRoutineAndViewsSearchText) {
  struct Case {
    const char* example;
    const char* routine;
    const char* search;
  } cases[] = {
      {"h=HTC_FLAT(T1, T2)", "HTC_FLAT", "Function HTC_FLAT("},
      {"CALL PIPE(D: f)", "PIPE", " PIPE("},
      {"call Pipe(D: f)", "PIPE", " Pipe("},
      {"x = area", "AREA", "Function  area"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.example);
    EXPECT_EQ(ExampleRoutineName(k.example), k.routine);
    EXPECT_EQ(ViewSearchText(k.example), k.search);
  }
}

TEST_F(PictureLibrariesTest, ExampleOfALoadedLibraryRoutineIsKept) {
  // The library defines HTC_FLAT alone, so the entries for the cylinder and the sphere name
  // routines that are not in the table.
  const fs::path lib = Write(Dir() / "L" / "FINS.LIB",
                             "FUNCTION HTC_FLAT(T1, T2)\n"
                             "  HTC_FLAT = T1 + T2\nEND\n");
  Load(lib);
  ASSERT_TRUE(RoutineLoaded("HTC_FLAT"));
  EXPECT_FALSE(RoutineLoaded("HTC_CYL"));
  const fs::path toc = Write(Dir() / "L" / "FINS.TOC", Toc("-1", kTwoMenus));
  PictureBrowser b;  // the real routine table
  ASSERT_TRUE(b.Load(toc));
  b.SubMenuChange();
  EXPECT_EQ(b.example, "h=HTC_FLAT(T1, T2)");
  b.scrollPosition = 1;
  // Scrolling by itself must look the routine up again; the sub-menu has not changed.
  b.ScrollChange();
  EXPECT_EQ(b.example, kRoutineNotLoaded);
}

TEST(PicturePlacementTest, KeepsTheAspectInsideTheArea) {
  // Area 213 x 160 at (8, 19) at 96 dpi; worked by hand.
  struct Case {
    int w, h;
    Real dpi;
    // Left, top, width and height. At 144 dpi the area grows to 319.5 x 240, but the picture keeps
    // its 96 dpi size and the corner (8, 19) does not scale: left is 8 + 53.25, rounded to 61, and
    // top is 19 + 49 = 68.
    PictureRect want;
  } cases[] = {
      {300, 200, 96, {8, 28, 213, 142}},    // wide: 213 x 213*200/300
      {100, 100, 96, {34, 19, 160, 160}},   // square: 26.5 rounds to even
      {120, 160, 96, {54, 19, 120, 160}},   // tall: 160*0.75, 46.5 -> 46
      {300, 200, 144, {61, 68, 213, 142}},  // (319.5-213)/2, (240-142)/2
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(std::to_string(k.w) + "x" + std::to_string(k.h));
    const PictureRect r = PicturePlacement(k.w, k.h, k.dpi);
    EXPECT_EQ(r.left, k.want.left);
    EXPECT_EQ(r.top, k.want.top);
    EXPECT_EQ(r.width, k.want.width);
    EXPECT_EQ(r.height, k.want.height);
  }
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
