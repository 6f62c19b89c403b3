// TablePresentationTest.cpp - what the table grid draws in cells, column
// headers, row headers and the top-left cell, on a device of fixed
// character widths.
#include "tables/TablePresentation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FixedWidthTextMetrics.h"
#include "core/document/Blocks.h"
#include "core/settings/DefaultPreferences.h"
#include "core/style/NameUnitRuns.h"
#include "core/text/StringTable.h"
#include "platform/SourceData.h"
#include "tables/TableFixture.h"
#include "tables/TableForm.h"
#include "tables/data/TableCells.h"
#include "units/UnitsTable.h"

namespace kyv {
namespace KYV_TEST_UID {

// Checks the pictures that the presentation functions build for the parts of a table grid. A call
// returns a TableCellPicture, which holds both plain results, such as the text and colours, and
// the list of display items to draw. Tests change a variable, a column link, the row information
// or a global, ask for the picture again and compare it. The helpers below reduce the item list to
// its text runs, to the text in one colour or to the first item of a kind. Fixed character widths
// let the expected positions be worked out by hand.
constexpr int kCharWidth = 7;
constexpr int kLineHeight = 15;
// Width of a character in the small slot, used for subscripts and raised parts.
constexpr int kSmallWidth = 5;
constexpr RGBColour kBlack{0, 0, 0};
constexpr RGBColour kWhite{255, 255, 255};
// Both rectangles are 80 pixels wide, which is the width the centring sums below start from.
const Rect32 kCell{100, 40, 180, 59};
const Rect32 kHeader{100, 0, 180, 46};

// One piece of drawn text with its top-left position and font slot. Colour is not part of it, so a
// wrong colour passes a comparison of runs and has to be checked through TextOf or the picture's
// fields.
struct DrawnRun {
  std::string text;
  int x;
  int y;
  int slot;
  bool operator==(const DrawnRun&) const = default;
};

// GoogleTest finds this by argument-dependent lookup and uses it in failure messages, in the same
// form as the initialisers of the expected runs.
void PrintTo(const DrawnRun& r, std::ostream* os) {
  *os << "{\"" << r.text << "\", " << r.x << ", " << r.y << ", " << r.slot
      << "}";
}

// Keeps the order of the items, so comparing whole vectors also checks the order of drawing.
std::vector<DrawnRun> Runs(const std::vector<DisplayItem>& items) {
  std::vector<DrawnRun> out;
  for (const DisplayItem& i : items)
    if (i.Kind == DisplayItemKind::Text)
      out.push_back({i.Text, i.Box.Left, i.Box.Top, i.Slot});
  return out;
}

// Joins the runs without a separator; the result is empty when nothing is drawn in that colour.
std::string TextOf(const std::vector<DisplayItem>& items, RGBColour colour) {
  std::string out;
  for (const DisplayItem& i : items)
    if (i.Kind == DisplayItemKind::Text && i.Colour == colour) out += i.Text;
  return out;
}

// The pointer leads into the caller's vector. With a temporary picture it is good only for a null
// check within the same expression.
const DisplayItem* FindKind(const std::vector<DisplayItem>& items,
                            DisplayItemKind kind) {
  for (const DisplayItem& i : items)
    if (i.Kind == kind) return &i;
  return nullptr;
}

class TablePresentationTest : public TableTest {
 protected:
  void SetUp() override {
    TableTest::SetUp();
    FormatInfoRec& prefs = G().FormatInfo;
    // The first entry of each pair applies to entered cells and the second to calculated ones, as
    // the first test below shows.
    SetInt16Group(prefs.HiliteTableStyleNo,
                  {kCellStyleBold, kCellStyleItalic});
    SetInt16Group(prefs.HiliteTableColorNo, {1, 2});
    prefs.ShowSubscripts = true;
  }

  // Hides the base class's Cell, which gives access to the stored value. Tests therefore write
  // TableTest::Cell to set a value and plain Cell to get its picture.
  TableCellPicture Cell(std::int32_t row, std::int32_t col,
                        bool in_selection = false) {
    return PresentDataCell(*parametric_, row, col, kCell, metrics_,
                           in_selection);
  }
  TableCellPicture Header(std::int32_t col) {
    return PresentColumnHeader(*parametric_, col, kHeader, metrics_);
  }
  // Variable numbers count from 1, as in the columns' VarNo.
  static VariableRec& Var(std::int32_t n) {
    return *G().MainBlock->Variable[static_cast<std::size_t>(n - 1)];
  }

  FixedWidthTextMetrics metrics_{kCharWidth, kLineHeight, kSmallWidth};
};

TEST_F(TablePresentationTest, CalculatedAndEnteredCellsTakeTheirStyleAndColour) {
  TableTest::Cell(1, 1) = 5.0L;  // written by Solve Table: calculated
  TableCellPicture calculated = Cell(1, 1);
  // The two decimals come from variable T's display format; the column's own LForm asks for three.
  EXPECT_EQ(calculated.Text, "5.00");
  EXPECT_EQ(calculated.Style, kCellStyleItalic);
  EXPECT_EQ(calculated.TextColour, ColorNoToRGB(2));
  // Four characters take 28 pixels and the right margin is 8, so the text starts at 180 - 28 - 8 =
  // 144, two pixels below the cell's top.
  EXPECT_EQ(Runs(calculated.Items),
            (std::vector<DrawnRun>{{"5.00", 180 - 28 - 8, 42, kSlotItalic}}));

  // The same cell again, now set through SetmyCell instead of by writing the value alone; this is
  // what makes it count as entered.
  SetmyCell(*parametric_, 1, 7.0L, kParametricKind, 1, 1, 1);  // typed
  TableCellPicture entered = Cell(1, 1);
  EXPECT_EQ(entered.Style, kCellStyleBold);
  EXPECT_EQ(entered.TextColour, ColorNoToRGB(1));
  EXPECT_EQ(Runs(entered.Items).front().slot, kSlotBold);

  // Part of a selection of several cells: black, and no fill of its own.
  TableCellPicture selected = Cell(1, 1, /*in_selection=*/true);
  EXPECT_EQ(selected.TextColour, kBlack);
  EXPECT_EQ(FindKind(selected.Items, DisplayItemKind::Fill), nullptr);

  // The sum row is black whatever its flag.
  TableTest::Cell(kRuns + 1, 1) = 7.0L;
  TableCellPicture sum = Cell(kRuns + 1, 1);
  EXPECT_EQ(sum.TextColour, kBlack);
  EXPECT_EQ(sum.Text, "7.00");
}

TEST_F(TablePresentationTest, BlankStringsAndUndefinedResults) {
  struct Case {
    const char* text;
    const char* shown;
  };
  const Case cases[] = {
      {"??", ""},
      {"not defined", ""},
      {"steam", "steam"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // A string cell holds the number that StoreStringValue returns, not the text itself.
    TableTest::Cell(2, 3) = static_cast<Real>(StoreStringValue(c.text));
    const TableCellPicture p = Cell(2, 3);
    EXPECT_EQ(p.Text, c.shown);
    EXPECT_EQ(p.TextWidth, kCharWidth * static_cast<int>(p.Text.size()));
  }
  TableTest::Cell(3, 3) = kNoValue;
  EXPECT_EQ(Cell(3, 3).Text, "");
}

TEST_F(TablePresentationTest, RowColourWinsOverTheColumnsAndBadIndexesAreWhite) {
  MultipleTableRec& table = *G().TableLists[kParametricKind][0];
  // A row's item is at index row - 1, so the loop's RowInfo[1] belongs to row 2.
  table.RowInfo.assign(kRuns + 1, TRowInfoItem{});
  Link(kParametricKind, 1, 1).BackColorIndex = 3;  // yellow
  struct Case {
    std::int16_t row_colour;
    std::int32_t column_colour;
    RGBColour drawn;
  };
  // A row colour of -1 leaves the choice to the column, while 0 is a real white that hides the
  // column's yellow. Row colour 8 is out of range and also falls back to the column, here to index
  // 4. Column indexes 9 and -2 are out of range and draw white.
  const Case cases[] = {
      {-1, 3, {255, 255, 0}},   {2, 3, {192, 192, 192}},
      {7, 3, {255, 255, 206}},  {0, 3, kWhite},
      {-1, 9, kWhite},          {8, 4, {0, 128, 128}},
      {-1, -2, kWhite},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.row_colour << "/" << c.column_colour);
    table.RowInfo[1].ColorNo = c.row_colour;
    Link(kParametricKind, 1, 1).BackColorIndex = c.column_colour;
    const TableCellPicture p = Cell(2, 1);
    EXPECT_TRUE(p.Filled);
    EXPECT_EQ(p.Background, c.drawn);
    const DisplayItem* fill = FindKind(p.Items, DisplayItemKind::Fill);
    ASSERT_NE(fill, nullptr);
    EXPECT_EQ(fill->Box, kCell);
    EXPECT_EQ(fill->Colour, c.drawn);
  }
  Link(kParametricKind, 1, 2).BackColorIndex = 9;
  // Column 1 still has -2 from the last case and column 2 has 9, so both are reset to 0. The
  // second call finds nothing left to change and returns false.
  EXPECT_TRUE(ResetBadColumnColours(table));
  EXPECT_EQ(Link(kParametricKind, 1, 1).BackColorIndex, 0);
  EXPECT_EQ(Link(kParametricKind, 1, 2).BackColorIndex, 0);
  EXPECT_FALSE(ResetBadColumnColours(table));
}

TEST_F(TablePresentationTest, BorderIsATwoPixelBlackLineAlongTheBottom) {
  MultipleTableRec& table = *G().TableLists[kParametricKind][0];
  table.RowInfo.assign(kRuns + 1, TRowInfoItem{});
  table.RowInfo[0].Border = true;
  const TableCellPicture p = Cell(1, 2);
  EXPECT_TRUE(p.Border);
  const DisplayItem* line = FindKind(p.Items, DisplayItemKind::Line);
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->PenWidth, 2);
  EXPECT_EQ(line->Colour, kBlack);
  // The line is level at y 58, one above the cell's bottom of 59, and runs the cell's full width.
  EXPECT_EQ(line->Box, (Rect32{100, 58, 180, 58}));
  EXPECT_EQ(FindKind(Cell(2, 2).Items, DisplayItemKind::Line), nullptr);
}

TEST_F(TablePresentationTest, AlternateUnitsFollowInBrownUnlessUncertaintiesShow) {
  // Turning kPa into MPa needs the units table, so a failed load has to stop the test here.
  LoadUnitsFile(SourceDataFolder());
  ASSERT_EQ(G().ErrorNo, 0);
  // In a Parametric table the alternate units belong to the variable; the column link only says
  // whether to show them.
  Var(2).AltUnits = "MPa";
  TDataLink& link = Link(kParametricKind, 1, 2);
  link.ShowAltUnits = true;
  TableTest::Cell(1, 2) = 2500.0L;
  const TableCellPicture p = Cell(1, 2);
  EXPECT_EQ(p.Text, "2500.0");
  EXPECT_EQ(p.AltText, "  {2.5}");
  EXPECT_EQ(TextOf(p.Items, kAltUnitsBrown), "  {2.5}");
  EXPECT_EQ(kAltUnitsBrown, (RGBColour{114, 56, 56}));
  // Right-aligned as one text: 13 characters, but never left of the
  // cell's left edge + 1.
  EXPECT_EQ(Runs(p.Items).front().x, 101);
  // Here 200 - 8 - 91 is also 101, but the limit at the left edge would be 1, so this position
  // comes from the right alignment alone.
  const Rect32 wide{0, 40, 200, 59};
  EXPECT_EQ(Runs(PresentDataCell(*parametric_, 1, 2, wide, metrics_, false)
                     .Items)
                .front()
                .x,
            200 - 8 - 13 * kCharWidth);

  // ShowAltUnits is still on; the uncertainty position alone suppresses the alternate value.
  link.UncertaintyPos = 1;
  EXPECT_EQ(Cell(1, 2).AltText, "");
}

TEST_F(TablePresentationTest, UnitsLinesOfTheHeaders) {
  struct Case {
    const char* units;
    DecForm form;
    bool auto_set;
    const char* line;
    RGBColour colour;
  };
  const RGBColour blue = kTableUnitsBlue;
  // Ordinary units are put in brackets with a trailing space. A time format replaces them with its
  // own pattern, without brackets: 1 gives hours and minutes, 2 adds seconds.
  const Case cases[] = {
      {"kPa", {DecStyle::FixedDecimal, 1}, false, "[kPa] ", blue},
      {"", {DecStyle::FixedDecimal, 1}, false, "", blue},
      {"K", {DecStyle::FixedDecimal, 1}, true, "[K] ", kAutoUnitsPurple},
      {"hr", {DecStyle::TimeForm, 1}, false, "hr:min", blue},
      {"hr", {DecStyle::TimeForm, 2}, false, "hr:min:sec", blue},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    // The column's title still says kPa, so the header must be reading the variable's units.
    Var(2).Units = c.units;
    Var(2).DisplayF = c.form;
    Var(2).AutoSetUnits = c.auto_set;
    const TableCellPicture p = Header(2);
    EXPECT_EQ(p.UnitsLine, c.line);
    EXPECT_EQ(p.AutoUnits, c.auto_set);
    // Collecting by colour checks the text and its colour together; for empty units nothing may be
    // drawn in that colour.
    std::string drawn = TextOf(p.Items, c.colour);
    EXPECT_EQ(drawn, std::string(c.line).empty() ? "" : c.line);
  }
}

TEST_F(TablePresentationTest, UnitsExponentIsRaisedInTheHeader) {
  Var(1).Units = "m2";
  const TableCellPicture p = Header(1);
  std::vector<DrawnRun> units;
  for (const DrawnRun& r : Runs(p.Items))
    if (r.y > 20) units.push_back(r);
  // "[m^2] " is 4 normal characters and one small: 33 pixels, centred in
  // 80; its top 5/4 of a line (18) above the bottom.
  const int x = 100 + (80 - 33) / 2;
  const int y = 46 - 18;
  // The caret is not drawn. The raised 2 is five pixels wide, so the closing bracket follows at 14
  // + 5 = 19, and the 2 stands two pixels higher than the rest.
  EXPECT_EQ(units, (std::vector<DrawnRun>{{"[", x, y, kSlotNormal},
                                          {"m", x + 7, y, kSlotNormal},
                                          {"2", x + 14, y - 2, kSlotSmall},
                                          {"]", x + 19, y, kSlotNormal},
                                          {" ", x + 26, y, kSlotNormal}}));
}

TEST_F(TablePresentationTest, StringVariableUnitsAreResolved) {
  AddVariable("U$");
  VariableRec& u = *G().CurrentBlock->Variable.back();
  u.isStringVar = true;
  // With another string stored first, the variable's value must really be followed to find its
  // text; taking the first string would show the wrong units.
  StoreStringValue("first");
  u.Value = static_cast<Real>(StoreStringValue("kJ/kg"));
  // Units that name a string variable are replaced by that variable's text.
  Var(1).Units = "U$";
  EXPECT_EQ(Header(1).UnitsLine, "[kJ/kg] ");
}

TEST_F(TablePresentationTest, LookupArraysAndIntegralHeaders) {
  TableFormRec* lookup = MakeWindow(kLookupKind, "Lookup 1");
  // A Lookup title holds the name, a carriage return and the units already in brackets. The 0xC0
  // byte in the name comes out as a hyphen.
  MultipleTableRec& table =
      AddTable(kLookupKind, "Lookup 1", 2, {"T\xC0" "in\r[C]", "t\r[hr]"});
  // A Lookup column has its own alternate units, unlike the Parametric column above, which takes
  // them from its variable.
  table.Links[0]->AltUnits = "K";
  table.Links[0]->ShowAltUnits = true;
  // The time format comes from the column's LForm here, and the pattern keeps the title's
  // brackets.
  table.Links[1]->LForm = {DecStyle::TimeForm, 2};
  const TableCellPicture first = PresentColumnHeader(*lookup, 1, kHeader, metrics_);
  EXPECT_EQ(ColumnHeaderName(*lookup, *table.Links[0]), "T-in");
  EXPECT_EQ(first.UnitsLine, "[C]   {[K]}");
  EXPECT_EQ(TextOf(first.Items, kAltUnitsBrown), "{[K]}");
  EXPECT_TRUE(first.AlterIcon);
  EXPECT_EQ(PresentColumnHeader(*lookup, 2, kHeader, metrics_).UnitsLine,
            "[hr:min:sec]");

  TableFormRec* integral = MakeWindow(kIntegralKind, "Main");
  AddTable(kIntegralKind, "Main", 2, {"x\r[m]"});
  EXPECT_FALSE(PresentColumnHeader(*integral, 1, kHeader, metrics_).AlterIcon);
}

TEST_F(TablePresentationTest, ColumnNumberIsGreenAndSevenPoints) {
  const TableCellPicture p = Header(3);
  ASSERT_FALSE(p.Items.empty());
  const DisplayItem* number = nullptr;
  for (const DisplayItem& i : p.Items)
    if (i.Kind == DisplayItemKind::Text && i.Colour == kColumnNumberGreen)
      number = &i;
  ASSERT_NE(number, nullptr);
  EXPECT_EQ(number->Text, "3");
  EXPECT_EQ(number->FontPx, kColumnNumberPx);
  // Two pixels in from the header's left and top edges: 100 + 2 and 0 + 2.
  EXPECT_EQ(number->Box.Left, 102);
  EXPECT_EQ(number->Box.Top, 2);
  EXPECT_TRUE(p.AlterIcon);
}

TEST_F(TablePresentationTest, NamesDrawSubscriptsRaisedPartsAndGreekLetters) {
  struct Case {
    const char* name;
    std::vector<DrawnRun> runs;  // before centring, top 0
  };
  // Index brackets disappear and the index becomes a subscript, 5 pixels down. Two subscripts are
  // joined by a comma: "1," takes two small characters, so the 2 starts at 7 + 10 = 17. The part
  // after a bar is raised by 6. X_BAR leaves only the letter as text, since its bar is a line
  // item.
  const Case cases[] = {
      {"X[3]", {{"X", 0, 0, kSlotNormal}, {"3", 7, 5, kSlotSmall}}},
      {"T_1_2",
       {{"T", 0, 0, kSlotNormal},
        {"1,", 7, 5, kSlotSmall},
        {"2", 17, 5, kSlotSmall}}},
      {"alpha", {{"a", 0, 0, kSlotSymbol}}},
      {"T|2", {{"T", 0, 0, kSlotNormal}, {"2", 7, -6, kSlotSmall}}},
      {"X_BAR", {{"X", 0, 0, kSlotNormal}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<DisplayItem> items;
    // Names start 10 pixels below the cell's top, so a top of -10 makes the expected y values
    // count from 0. The left + 1 is taken off again in the loop below.
    const Rect32 cell{0, -10, 0, 36};  // narrow: drawn from its left + 1
    AppendTableName(items, metrics_, c.name, kParametricKind, cell);
    std::vector<DrawnRun> runs = Runs(items);
    for (DrawnRun& r : runs) r.x -= 1;
    EXPECT_EQ(runs, c.runs);
  }
  std::vector<DisplayItem> bar;
  AppendTableName(bar, metrics_, "X_BAR", kParametricKind, kHeader);
  const DisplayItem* line = FindKind(bar, DisplayItemKind::Line);
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->Box.Right - line->Box.Left, kCharWidth);

  // Centred 10 pixels below the top; measuring draws nothing.
  std::vector<DisplayItem> centred;
  // The width is one normal and three small characters: 7 + 15 = 22.
  EXPECT_EQ(AppendTableName(centred, metrics_, "T_1_2", kParametricKind, kHeader,
                            /*draw=*/false),
            22);
  EXPECT_TRUE(centred.empty());
  AppendTableName(centred, metrics_, "T_1_2", kParametricKind, kHeader);
  EXPECT_EQ(Runs(centred).front(), (DrawnRun{"T", 100 + (80 - 22) / 2, 10, 0}));
}

// Without the subscript preference the name is plain text a quarter of
// the header down and the units line is drawn in one piece.
TEST_F(TablePresentationTest, WithoutSubscriptsNamesAndUnitsArePlainText) {
  G().FormatInfo.ShowSubscripts = false;
  AddVariable("T_1");
  VariableRec& t = *G().CurrentBlock->Variable.back();
  t.Units = "m2";
  TDataLink& link = Link(kParametricKind, 1, 1);
  // T_1 was added last, so the variable count is also its number, and column 1 now shows it
  // instead of T.
  link.VarNo = G().MainBlock->NVars;
  std::vector<DrawnRun> runs;
  for (const DrawnRun& r : Runs(Header(1).Items))
    if (r.slot == kSlotNormal && r.text != "1") runs.push_back(r);
  // Three characters give 21 pixels and x = 129; the five of "[m2] " give 35 and x = 122. The
  // name's top is 46 / 4 = 11, and the units keep the top they have with subscripts on.
  EXPECT_EQ(runs, (std::vector<DrawnRun>{
                      {"T_1", 100 + (80 - 21) / 2, 46 / 4, kSlotNormal},
                      {"[m2] ", 100 + (80 - 35) / 2, 46 - 18, kSlotNormal}}));
}

TEST_F(TablePresentationTest, ComplexMainProgramShowsTheRealPartByItsBaseName) {
  AddVariable("x_r");
  AddVariable("x_i");
  std::vector<DisplayItem> items;
  AppendTableName(items, metrics_, "x_r", kParametricKind, kHeader);
  EXPECT_EQ(Runs(items).size(), 2u);  // x and the subscript r
  // From here on the same name is drawn as its base alone in a Parametric header.
  G().MainBlock->doComplex = true;
  items.clear();
  AppendTableName(items, metrics_, "x_r", kParametricKind, kHeader);
  ASSERT_EQ(Runs(items).size(), 1u);
  EXPECT_EQ(Runs(items).front().text, "x");
  items.clear();
  // The kind matters too: a Lookup header keeps the suffix even when the main program is complex.
  AppendTableName(items, metrics_, "x_r", kLookupKind, kHeader);
  EXPECT_EQ(Runs(items).size(), 2u);
}

TEST_F(TablePresentationTest, RowHeaders) {
  struct Case {
    std::int32_t kind;
    std::int32_t row;
    const char* text;
  };
  TableFormRec* lookup = MakeWindow(kLookupKind, "Lookup 1");
  AddTable(kLookupKind, "Lookup 1", 3, {"a"});
  TableFormRec* arrays = MakeWindow(kArraysKind, "Main");
  AddTable(kArraysKind, "Main", 3, {"X[]"});
  // Array rows are labelled by index, so with a first index of 0 grid row 1 reads "[0]".
  arrays->ArraysFirstIndex = 0;
  const Case cases[] = {
      {kParametricKind, 3, "Run 3"}, {kParametricKind, kRuns + 1, "Sum"},
      {kLookupKind, 3, "Row 3"},     {kArraysKind, 1, "[0]"},
      {kArraysKind, 2, "[1]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    TableFormRec& form = *TableForms()[static_cast<std::size_t>(c.kind)];
    // Row 9 is outside these tables, so no header is bold because of the selection.
    form.Selection = {1, 9, 1, 9};
    const TableCellPicture p = PresentRowHeader(form, c.row, kCell, metrics_);
    EXPECT_EQ(p.Text, c.text);
    EXPECT_FALSE(p.Bold);
    EXPECT_EQ(Runs(p.Items),
              (std::vector<DrawnRun>{{c.text, 110, 42, kSlotNormal}}));
  }
  (void)lookup;
  // Covers rows 2 and 3, so row 4 stays plain until it becomes the current run below.
  parametric_->Selection = {1, 2, 3, 3};
  EXPECT_TRUE(PresentRowHeader(*parametric_, 2, kCell, metrics_).Bold);
  EXPECT_TRUE(PresentRowHeader(*parametric_, 3, kCell, metrics_).Bold);
  EXPECT_FALSE(PresentRowHeader(*parametric_, 4, kCell, metrics_).Bold);
  G().TableRunNo = 4;
  EXPECT_TRUE(PresentRowHeader(*parametric_, 4, kCell, metrics_).Bold);
}

TEST_F(TablePresentationTest, TopLeftCell) {
  const Rect32 corner{0, 0, 84, 46};
  MultipleTableRec& table = *G().TableLists[kParametricKind][0];
  // The range shown comes from the table's FirstR and LastR, not from its four runs.
  table.FirstR = 1;
  table.LastR = 10;
  parametric_->Selection = {1, 2, 1, 4};
  EXPECT_EQ(PresentTopLeft(*parametric_, corner, metrics_, false, false).Text,
            "1..10");
  // With the first flag set, the rows of the selection replace the stored range.
  EXPECT_EQ(PresentTopLeft(*parametric_, corner, metrics_, true, false).Text,
            "2..4");
  EXPECT_EQ(GoSquareOf(corner), (Rect32{38, 10, 46, 25}));
  EXPECT_EQ(ResizeRectOf(corner), (Rect32{60, 0, 84, 9}));
  const TableCellPicture solve =
      PresentTopLeft(*parametric_, corner, metrics_, false, false);
  std::string lime;
  bool has_lime = false;
  for (const DisplayItem& i : solve.Items)
    has_lime = has_lime || i.Colour == kSolveTriangleLime;
  // Any item in this colour will do: the test asks that the Parametric corner has the solve
  // triangle, not where it is.
  EXPECT_TRUE(has_lime);
  (void)lime;

  TableFormRec* lookup = MakeWindow(kLookupKind, "Lookup 1");
  AddTable(kLookupKind, "Lookup 1", 3, {"a"});
  EXPECT_EQ(PresentTopLeft(*lookup, corner, metrics_, false, false).Text, "");
  const TableCellPicture paste =
      PresentTopLeft(*lookup, corner, metrics_, false, /*clipboard=*/true);
  // TextOf joins the box's two lines without a space.
  EXPECT_EQ(TextOf(paste.Items, kBlack), "PasteSpecial");
  EXPECT_EQ(PasteSpecialRectOf(corner, 13), (Rect32{10, 14, 74, 42}));
}

// The Paste Special box holds both of its lines whatever the font: a
// taller line grows the box (and its hot rectangle) inside the cell, clear
// of the resize switch above it.
TEST_F(TablePresentationTest, PasteSpecialLinesStayInsideTheirBox) {
  const Rect32 corner{0, 0, 84, 46};
  TableFormRec* lookup = MakeWindow(kLookupKind, "Lookup 1");
  AddTable(kLookupKind, "Lookup 1", 3, {"a"});
  for (const int line : {13, 15, 17}) {
    SCOPED_TRACE(line);
    const FixedWidthTextMetrics metrics{kCharWidth, line, kSmallWidth};
    const TableCellPicture p =
        PresentTopLeft(*lookup, corner, metrics, false, /*clipboard=*/true);
    // The hot rectangle is worked out from the line height, so it must be given the same height as
    // the metrics used for drawing.
    const Rect32 box = PasteSpecialRectOf(corner, line);
    EXPECT_GE(box.Top, ResizeRectOf(corner).Bottom);
    EXPECT_LE(box.Bottom, corner.Bottom);
    std::vector<int> tops;
    for (const DisplayItem& i : p.Items) {
      if (i.Kind == DisplayItemKind::Frame) {
        // The frame drawn and the rectangle that reacts to the mouse must agree.
        EXPECT_EQ(i.Box, box);
      }
      if (i.Text.empty()) continue;
      tops.push_back(i.Box.Top);
      // Both comparisons are strict, so no line of text may touch the top or bottom of the frame.
      EXPECT_GT(i.Box.Top, box.Top);
      EXPECT_LT(i.Box.Top + line, box.Bottom);
    }
    // Must stop the test on failure, because the next check reads both entries.
    ASSERT_EQ(tops.size(), 2u);
    EXPECT_GE(tops[1] - tops[0], line);
  }
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
