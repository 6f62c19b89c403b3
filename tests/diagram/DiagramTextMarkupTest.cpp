// DiagramTextMarkupTest.cpp - markup typed into a plain text item: sub-
// and superscript codes round a selection, a symbol grid's cell as its
// code at the caret, and which cell lies under a pointer at a dpi.
#include "diagram/DiagramTextMarkup.h"

#include <gtest/gtest.h>

#include <string>

namespace kyv {
namespace KYV_TEST_UID {

TEST(DiagramTextMarkupTest, ScriptsWrapTheSelection) {
  struct Case {
    const char* what;
    const char* text;
    int start, length;
    bool subscript;
    const char* result;
    bool changed;
  };
  const Case cases[] = {
      {"the 2 of H2O lowered", "H2O", 1, 1, true, "H\\d2\\O", true},
      {"raised", "x2", 1, 1, false, "x\\u2\\", true},
      {"nothing selected", "H2O", 1, 0, true, "H2O", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const MarkupEdit e = WrapScript(c.text, c.start, c.length, c.subscript);
    EXPECT_EQ(e.Text, c.result);
    EXPECT_EQ(e.Changed, c.changed);
  }
}

TEST(DiagramTextMarkupTest, CellsInsertTheirCodesAtTheCaret) {
  struct Case {
    const char* what;
    const char* text;
    int caret;
    SymbolGrid grid;
    int cell;
    const char* result;
    int caret_after;
  };
  const Case cases[] = {
      {"alpha after c", "abcdef", 3, SymbolGrid::LowerGreek, 1,
       "abc\\sa\\def", 7},
      // The selection xyz of axyzb starts at 1 and stays after the code.
      {"selection kept", "axyzb", 1, SymbolGrid::UpperGreek, 24,
       "a\\sW\\xyzb", 5},
      {"degree as the plain character", "T=20", 4, SymbolGrid::Useful, 7,
       "T=20\xB0", 5},
      {"dot accent", "v", 1, SymbolGrid::Useful, 22, "v\\.", 3},
      {"bar accent", "v", 1, SymbolGrid::Useful, 23, "v\\_", 3},
      {"hat accent", "v", 1, SymbolGrid::Useful, 24, "v\\^", 3},
      {"outside the grid", "abc", 1, SymbolGrid::LowerGreek, 0, "abc", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const MarkupEdit e = InsertSymbolCell(c.text, c.caret, c.grid, c.cell);
    EXPECT_EQ(e.Text, c.result);
    EXPECT_EQ(e.Caret, c.caret_after);
  }
}

// Cells are 18 pixels at 96 dpi and 27 at 144; 6 columns by 4 rows.
TEST(DiagramTextMarkupTest, CellUnderThePointerAtADpi) {
  struct Case {
    int x, y, dpi;
    int cell;
  };
  const Case cases[] = {
      {1, 1, 96, 1},      {18, 18, 96, 1},     {19, 1, 96, 2},
      {108, 72, 96, 24},  {109, 1, 96, 0},     {1, 73, 96, 0},
      {-1, 5, 96, 0},     {5, -1, 96, 0},      {27, 27, 144, 1},
      {28, 28, 144, 8},   {162, 108, 144, 24}, {163, 1, 144, 0},
  };
  EXPECT_EQ(SymbolGridCellSize(96), 18);
  EXPECT_EQ(SymbolGridCellSize(144), 27);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " at " << c.dpi);
    EXPECT_EQ(SymbolGridCellAt(c.x, c.y, c.dpi), c.cell);
  }
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
