// SolutionTabsTest.cpp - the contents of the Solution window's tabs on a
// fixed-width device: the column layout, SUBPROGRAM, MODULE and routine
// tabs with their headings and unit-problem lines, the Key Variables tab
// with comments, separators and text items, the Uncertainty Results and
// Macro Variables tabs, and the key-variable order.
#include "solution/SolutionLayout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "FixedWidthTextMetrics.h"
#include "ProgramFixture.h"
#include "app/CalculationCommands.h"
#include "app/UnitCheckCommands.h"
#include "core/document/Bookkeeping.h"
#include "core/document/VariableTable.h"
#include "core/model/EquationRec.h"
#include "core/model/Globals.h"
#include "core/model/UncertaintyAnalysis.h"
#include "solution/DisplayFormat.h"
#include "tables/TableForm.h"

namespace kyv {
namespace KYV_TEST_UID {

// A screen of 7-pixel characters and 16-pixel layout lines.
constexpr int kCharWidth = 7;
constexpr int kFontHeight = 14;
// The tests state vertical places as multiples of this 16-pixel step, for example the second row
// at the first row's top + 16, so a change of font height moves the expectations along with the
// layout.
constexpr int kLineHeight = kFontHeight + 2;
constexpr int kSmallWidth = 5;

constexpr DecForm kFixed1{DecStyle::FixedDecimal, 1};
constexpr DecForm kFixed2{DecStyle::FixedDecimal, 2};
constexpr RGBColour kMaroon{128, 0, 0};
constexpr RGBColour kRed{255, 0, 0};
constexpr RGBColour kBlue{0, 0, 255};

// The texts of a layout line by line (by y), each line's runs joined in
// the order of x.
std::map<int, std::string> Lines(const SolutionDisplay& d) {
  // Runs belong to one line only if their tops are equal to the pixel. The map holds pointers into
  // `d.Items`, which stay valid because the display outlives this function.
  std::map<int, std::vector<const DisplayItem*>> by_y;
  for (const DisplayItem& i : d.Items)
    if (i.Kind == DisplayItemKind::Text) by_y[i.Box.Top].push_back(&i);
  std::map<int, std::string> lines;
  for (auto& [y, items] : by_y) {
    // Items are stored in the order they were laid out, which need not be left to right. The sort
    // is stable, so runs that start at the same x keep their stored order.
    std::stable_sort(items.begin(), items.end(), [](auto* a, auto* b) {
      return a->Box.Left < b->Box.Left;
    });
    for (const DisplayItem* i : items) lines[y] += i->Text;
  }
  return lines;
}

// Every line of a layout joined by "\n".
std::string AllText(const SolutionDisplay& d) {
  // A name and its value are separate text items, so a search across them, such as "a = 10", works
  // on this joined text but not with FindText. The tests also print it when an expectation fails.
  std::string all;
  for (const auto& [y, text] : Lines(d)) all += text + "\n";
  return all;
}

// Finds the first text item that equals `text` exactly, blanks included, or nullptr. The pointer
// refers into `d.Items`, so the display must be kept in a variable for as long as the result is
// used.
const DisplayItem* FindText(const SolutionDisplay& d, std::string_view text) {
  for (const DisplayItem& i : d.Items)
    if (i.Kind == DisplayItemKind::Text && i.Text == text) return &i;
  return nullptr;
}

// The text items whose text starts with `prefix`.
std::vector<const DisplayItem*> TextsStarting(const SolutionDisplay& d,
                                              std::string_view prefix) {
  // The results come in the order of `d.Items`, not sorted by position; tests that care about
  // position compare the boxes themselves. As with FindText, the pointers last only as long as the
  // display, though a count may be taken from a temporary one.
  std::vector<const DisplayItem*> found;
  for (const DisplayItem& i : d.Items)
    if (i.Kind == DisplayItemKind::Text && i.Text.starts_with(prefix))
      found.push_back(&i);
  return found;
}

class SolutionTabsTest : public ProgramTest {
 protected:
  SolutionTabsTest() : metrics_(kCharWidth, kFontHeight, kSmallWidth) {}

  void SetUp() override {
    // The base set-up runs first and the settings below are laid over it. ShowLocal is on here for
    // the tests that paint tabs; the tests that paint a plain window without a tab strip turn it
    // off again.
    ProgramTest::SetUp();
    G().MainBlock->UnitInfo = G().UnitInfo;
    G().FormatInfo.ShowLocal = true;
  }

  // Solves `equations`; the calculation time and warnings do not matter.
  static void Solve(const std::string& equations) {
    SetEquations(equations);
    (void)RunSolveCommand(CalcWindowsRec{});
    // A failed ASSERT returns from this helper only: the failure is recorded, but the calling test
    // carries on with its next statement.
    ASSERT_FALSE(HasError()) << ErrorNumber();
    G().WarningList.clear();
  }

  // Variable `name` of the main program in use, shown by `form`.
  static std::int32_t Var(const std::string& name, Real value,
                          DecForm form = kFixed1,
                          const std::string& units = {}) {
    // The number of the new variable is read back as the last one of the main block, so the main
    // block has to be current before AddVariable runs. A test may have left another block current,
    // for example after solving.
    G().CurrentBlock = G().MainBlock;
    AddVariable(name);
    const std::int32_t n = G().MainBlock->NVars;
    // The reference is taken only after AddVariable, when the record exists.
    VariableRec& v = At(n);
    v.Value = value;
    v.DisplayF = form;
    v.Units = units;
    MarkVarInUse(n, {});
    return n;
  }

  // Looks in the main block whichever block is current, so it serves only for numbers that belong
  // to main-program variables.
  static VariableRec& At(std::int32_t n) {
    return *VariableAt(*G().MainBlock, n);
  }

  // The list may hold empty entries, hence the null test. An unknown name records a failure and
  // yields the main block, since a reference has to be returned.
  static BlockRec& Block(const std::string& name) {
    for (const auto& b : G().BlockList)
      if (b && b->Name == name) return *b;
    ADD_FAILURE() << "no block " << name;
    return *G().MainBlock;
  }

  // Routines are numbered from 1 to NFuncProcs inclusive, and entries may be empty. The fallback
  // after a failure is entry 1, so this is meant for use after text with at least one routine has
  // been solved.
  static FuncProcRec& Routine(const std::string& name) {
    for (std::int32_t n = 1; n <= G().NFuncProcs; ++n) {
      FuncProcRec* r = G().FuncProcTable[static_cast<std::size_t>(n)].get();
      if (r && r->Name == name) return *r;
    }
    ADD_FAILURE() << "no routine " << name;
    return *G().FuncProcTable[1];
  }

  // One paint: the line counter starts again as each paint starts.
  SolutionDisplay Paint(const SolutionLayoutInputs& in) {
    // Only the counter starts afresh. `layout_` is the same object for every paint of a test, so
    // what it remembers, such as the column count behind ColumnsChanged, carries over from one
    // paint to the next.
    lines_ = PlainLineCounter{};
    return layout_.DisplaySolution(in);
  }

  // The layout of the tab captioned `caption` in a window `width`
  // characters wide.
  SolutionDisplay Tab(const std::string& caption, int width = 100) {
    SolutionLayoutInputs in;
    in.TabStripShown = true;
    in.TabCaptions = {"Main", caption};
    // The strip has just two captions, and any tab other than Main is the second. For "Main" both
    // captions read the same, and index 0 picks the first.
    in.SelectedTabIndex = caption == "Main" ? 0 : 1;
    in.Width = width;
    in.ButtonWidth = 80;
    in.ButtonHeight = 20;
    // Counted anew for each paint, so a test can change equations' UnitsOK states or the unit
    // settings between two calls and see the effect in the next layout.
    in.UnitProblems = CountSolutionUnitProblems();
    return Paint(in);
  }

  FixedWidthTextMetrics metrics_;
  PlainLineCounter lines_;
  // Declared last because its initializer uses `metrics_` and `lines_`: members are initialized in
  // the order of declaration, so moving it up would hand over objects not yet constructed.
  SolutionLayout layout_{metrics_, lines_};
};

// The column count is the window width div the column width, at most the number of entries and at
// least 1; the spacing is the window width div that count. 100 div 42 = 2 columns, spaced 100 div
// 2 = 50, while 123 div 41 = 3 shows that an exact fit counts. A window narrower than one column
// gives one column with a spacing of 1, and no entries still give one column of (0 + 20) div 7 = 2
// characters.
TEST(SolutionColumns, WidthCountAndSpacing) {
  struct Case {
    const char* name;
    int widest;  // [pixels]
    bool alt;
    int entries;
    int width;  // [characters]
    SolutionColumns expected;
  };
  // (280 + 20) div 7 = 42 characters; (280 + 10) div 7 = 41.
  const Case cases[] = {
      {"two columns of 42 in 100", 280, false, 10, 100, {42, 2, 50}},
      {"more columns than entries", 280, false, 1, 100, {42, 1, 100}},
      {"narrower than one column", 280, false, 10, 30, {42, 1, 1}},
      {"alternative units add 10", 280, true, 10, 123, {41, 3, 41}},
      {"no entries at all", 0, false, 0, 80, {2, 1, 80}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const SolutionColumns got =
        SizeSolutionColumns(c.widest, c.alt, c.entries, c.width, 7, 1.0L);
    EXPECT_EQ(got.ColumnChars, c.expected.ColumnChars);
    EXPECT_EQ(got.Columns, c.expected.Columns);
    EXPECT_EQ(got.Spacing, c.expected.Spacing);
  }
}

TEST_F(SolutionTabsTest, EntriesOfFortyCharactersStandInTwoColumns) {
  // 30 + " = 2.5 [m]" = 40 characters: columns of 42 in 100, spaced 50.
  const std::string tail(29, 'a');
  // The names are of equal length and differ in their first letter, so the order A, B, C is fixed
  // and the three entries are equally wide.
  const std::string a = "A" + tail;
  const std::string b = "B" + tail;
  const std::string c = "C" + tail;
  for (const std::string& name : {a, b, c}) Var(name, 2.5L, kFixed1, "m");
  G().FormatInfo.ShowLocal = false;
  SolutionLayoutInputs in;
  in.Width = 100;
  const SolutionDisplay d = Paint(in);
  const DisplayItem* first = FindText(d, a);
  const DisplayItem* second = FindText(d, b);
  const DisplayItem* third = FindText(d, c);
  ASSERT_TRUE(first && second && third);
  // Entries fill a row before going on to the next: A at 2 x 7 = 14 pixels, B one spacing further
  // at 52 x 7 = 364 on the same line, and C under A.
  EXPECT_EQ(first->Box.Left, 2 * kCharWidth);
  EXPECT_EQ(second->Box.Left, (50 + 2) * kCharWidth);
  EXPECT_EQ(second->Box.Top, first->Box.Top);
  EXPECT_EQ(third->Box.Left, first->Box.Left);
  EXPECT_EQ(third->Box.Top, first->Box.Top + kLineHeight);
}

// ColumnsChanged reports that a paint used another column count than the paint before it. The
// first paint has no matching predecessor and sets it, and repeating the same width clears it. A
// flag that stayed set would ask for paint after paint.
TEST_F(SolutionTabsTest, ColumnCountChangeAsksForExactlyOneMorePaint) {
  for (int i = 0; i < 6; ++i) Var("V" + std::to_string(i), i);
  G().FormatInfo.ShowLocal = false;
  SolutionLayoutInputs in;
  in.Width = 100;
  (void)Paint(in);
  EXPECT_TRUE(layout_.ColumnsChanged);
  (void)Paint(in);
  EXPECT_FALSE(layout_.ColumnsChanged);
  // At 40 characters the six entries no longer get as many columns as at 100, so the flag comes up
  // once more and the repeat settles it.
  in.Width = 40;
  (void)Paint(in);
  EXPECT_TRUE(layout_.ColumnsChanged);
  (void)Paint(in);
  EXPECT_FALSE(layout_.ColumnsChanged);
}

TEST_F(SolutionTabsTest, SubprogramHeadingCountsCallsAndTime) {
  Solve(
      "SUBPROGRAM S(a : x)\n  x = 2 * a\nEND\n"
      "CALL S(1 : p)\n");
  BlockRec& s = Block("S");
  s.AccumulatedTime = 0;
  // The time is kept in milliseconds and shown in seconds with two decimals: 1250 becomes 1.25 and
  // 10 becomes 0.01. One call is written "call", any other count here "calls".
  struct Case {
    std::int32_t calls;
    std::int32_t ms;
    bool complex;
    const char* heading;
  };
  const Case cases[] = {
      {1, 0, false, "Subprogram S (1 call, 0.00 sec)"},
      {3, 1250, false, "Subprogram S (3 calls, 1.25 sec)"},
      {1, 10, true, "(Complex) Subprogram S (1 call, 0.01 sec)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.heading);
    // The counters are set by hand because the real run's time differs from machine to machine and
    // the heading is compared as exact text.
    s.NCalls = c.calls;
    s.AccumulatedTime = c.ms;
    s.doComplex = c.complex;
    const SolutionDisplay d = Tab("S");
    const DisplayItem* heading = FindText(d, c.heading);
    ASSERT_NE(heading, nullptr) << AllText(d);
    EXPECT_EQ(heading->Slot, kSlotBold);
    EXPECT_EQ(heading->Box.Left, 2 * kCharWidth);
    // The subprogram's own variables follow, not the main program's.
    EXPECT_NE(FindText(d, "x"), nullptr);
    EXPECT_EQ(FindText(d, "p"), nullptr);
  }
  // NCalls and AccumulatedTime keep the values of the last case, 1 and 10, which is why the
  // heading expected below reads "1 call, 0.01 sec", now without "(Complex)".
  s.doComplex = false;
  // With HasUnitInfo set, the subprogram's own unit settings are shown on the line directly under
  // its heading. In the cases above, the test does not look for such a line.
  s.HasUnitInfo = true;
  s.UnitInfo = G().UnitInfo;
  const SolutionDisplay d = Tab("S");
  const auto units = TextsStarting(d, "Unit Settings: ");
  ASSERT_EQ(units.size(), 1u);
  EXPECT_EQ(units[0]->Colour, kBlue);
  EXPECT_EQ(units[0]->Slot, kSlotBold);
  const DisplayItem* heading = FindText(d, "Subprogram S (1 call, 0.01 sec)");
  ASSERT_NE(heading, nullptr) << AllText(d);
  EXPECT_EQ(units[0]->Box.Top, heading->Box.Top + kLineHeight);
}

TEST_F(SolutionTabsTest, ModuleCalledTwiceShowsEachCallInItsSection) {
  Solve(
      "MODULE M(a : b)\n  b = a / 2\nEND\n"
      "CALL M(10 : p)\nCALL M(p : q)\n");
  BlockRec& m = Block("M");
  ASSERT_EQ(m.CallStatementList.size(), 2u);
  // A trailing byte 0xFF in the stored statement comes out as two dots, as the second heading
  // expected below shows.
  m.CallStatementList[1] = "CALL M(p : q)\xFF";
  const SolutionDisplay d = Tab("M");
  // The calls' own column counts never ask for another paint.
  EXPECT_FALSE(layout_.ColumnsChanged);
  const std::string all = AllText(d);
  const auto headings = TextsStarting(d, "Module M\\");
  ASSERT_EQ(headings.size(), 2u) << all;
  // The first heading quotes the statement just as the block stores it, so the expected text is
  // built from the list instead of repeating the source line.
  EXPECT_EQ(headings[0]->Text,
            "Module M\\1  (" + m.CallStatementList[0] + ")");
  EXPECT_EQ(headings[1]->Text, "Module M\\2  (CALL M(p : q)..)");
  EXPECT_LT(headings[0]->Box.Top, headings[1]->Box.Top);
  // Each call's copies stand in its own section by their own names: a = 10
  // in the first, b = 2.5 in the second; the main program's own variables
  // are not on the tab.
  const DisplayItem* a10 = FindText(d, " = 10 ");
  const DisplayItem* b25 = FindText(d, " = 2.5 ");
  ASSERT_TRUE(a10 && b25) << all;
  EXPECT_GT(a10->Box.Top, headings[0]->Box.Top);
  EXPECT_LT(a10->Box.Top, headings[1]->Box.Top);
  EXPECT_GT(b25->Box.Top, headings[1]->Box.Top);
  // Checked on the joined line because the name and the value are separate runs. It shows the copy
  // under the module's own name `a`, directly before its value.
  EXPECT_NE(all.find("a = 10"), std::string::npos) << all;
  EXPECT_EQ(FindText(d, "p"), nullptr);
  EXPECT_EQ(FindText(d, "q"), nullptr);
  // On the Main tab the copies do not show.
  const SolutionDisplay main = Tab("Main");
  EXPECT_NE(FindText(main, "p"), nullptr);
  EXPECT_EQ(TextsStarting(main, "Module").size(), 0u);
}

TEST_F(SolutionTabsTest, ArrayElementsGoToTheArraysTable) {
  Solve(
      "SUBPROGRAM S(a : x)\n  $ARRAYS ON\n  y[1] = a\n  y[2] = 2 * a\n"
      "  x = y[1] + y[2]\nEND\nCALL S(1 : p)\n");
  BlockRec& s = Block("S");
  // With this flag on, the elements of `y` are left out of the tab and the one blue line takes
  // their place; the scalar `x` still shows.
  s.UseArrayTable = true;
  const SolutionDisplay d = Tab("S");
  const std::string all = AllText(d);
  EXPECT_EQ(FindText(d, "y"), nullptr) << all;
  EXPECT_NE(FindText(d, "x"), nullptr);
  const DisplayItem* arrays = FindText(
      d,
      "Click on this line to see the array variables in the Arrays Table "
      "window");
  ASSERT_NE(arrays, nullptr) << all;
  EXPECT_EQ(arrays->Colour, kBlue);
  // The clickable box is as wide as the text, 72 characters x 7 = 504 pixels from x = 14, and
  // reaches from 5 pixels above the text's top to 24 below it. Changing the wording of the line
  // changes the 72.
  EXPECT_EQ(d.ArraysBox, (Rect32{2 * kCharWidth, arrays->Box.Top - 5,
                                 2 * kCharWidth + 72 * kCharWidth,
                                 arrays->Box.Top + 24}));
}

TEST_F(SolutionTabsTest, RemovedAndHiddenVariablesTakeNoColumn) {
  Var("A", 1.0L);
  const std::int32_t b = Var("B", 2.0L);
  const std::int32_t c = Var("C", 3.0L);
  Var("D", 4.0L);
  // Two ways for a variable to drop out: B by its InUse value, C by the hidden highlight code in
  // its display format. Both records still exist between A and D.
  At(b).InUse = -9;
  At(c).Show = PackFormatCode(0, 0, kHiliteHidden, 0);
  G().FormatInfo.ShowLocal = false;
  SolutionLayoutInputs in;
  in.Width = 14;  // columns of 11 characters: one
  const SolutionDisplay d = Paint(in);
  const DisplayItem* a = FindText(d, "A");
  const DisplayItem* dd = FindText(d, "D");
  ASSERT_TRUE(a && dd);
  EXPECT_EQ(FindText(d, "B"), nullptr);
  EXPECT_EQ(FindText(d, "C"), nullptr);
  // In a single column a slot kept for B or C would push D two or three lines down, so D directly
  // under A shows that neither takes a place.
  EXPECT_EQ(dd->Box.Top, a->Box.Top + kLineHeight);
}

// The subprogram has two mixed sums, x = a + u + w and z = u - w, and so gets the plural wording.
// The function has one and gets the singular. The procedure has none, and then neither a message
// nor the button appears.
TEST_F(SolutionTabsTest, SubprogramAndRoutineUnitProblems) {
  // Metres added to seconds is a unit problem.
  Solve(
      "SUBPROGRAM S(a : x)\n  u = 2 [m]\n  w = 3 [s]\n  x = a + u + w\n"
      "  z = u - w\nEND\n"
      "FUNCTION F(a)\n  u := 2 [m]\n  F := a + u + 3 [s]\nEND\n"
      "PROCEDURE P(a : b)\n  b := a\nEND\n"
      "CALL S(1 : p)\ny = F(1)\nCALL P(2 : r)\n");
  G().FormatInfo.AutoCheckUnits = true;
  // States as a change of units leaves them: to be tested again.
  for (EquationRec* e = Block("S").FirstEqnHndl; e; e = e->NextEqn)
    e->UnitsOK = -9;
  // Functions and procedures keep their equations in their own records, apart from the blocks, so
  // they need the same reset as S.
  for (const char* name : {"F", "P"})
    for (EquationRec* e = Routine(name).FirstEqnHndl; e; e = e->NextEqn)
      e->UnitsOK = -9;
  struct Case {
    const char* tab;
    const char* text;
    bool button;
  };
  const Case cases[] = {
      {"S", "2 potential unit problems were detected in this Subprogram.",
       true},
      {"F", "1 potential unit problem was detected in this Function.", true},
      {"P", nullptr, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tab);
    const SolutionDisplay d = Tab(c.tab);
    EXPECT_EQ(d.CheckUnitsVisible, c.button) << AllText(d);
    EXPECT_EQ(TextsStarting(d, "No unit problems").size(), 0u);
    // P has no message to look for; the button and the "No unit problems" text have already been
    // checked.
    if (!c.text) continue;
    const DisplayItem* line = FindText(d, c.text);
    ASSERT_NE(line, nullptr) << AllText(d);
    EXPECT_EQ(line->Colour, kRed);
    // With fixed-width characters the right end of the text is its left edge plus its length times
    // 7. From there the button spans 80 pixels, from 35 to 115, and its height of 20 on a 16-pixel
    // line leaves 2 pixels above and 2 below.
    const int end = line->Box.Left + static_cast<int>(line->Text.size()) *
                                         kCharWidth;
    // 35 pixels (at 96 pixels per inch) right of the text, centred on the
    // 16-pixel line.
    EXPECT_EQ(d.CheckUnitsButton, (Rect32{end + 35, line->Box.Top - 2,
                                          end + 115, line->Box.Top + 18}));
  }
}

TEST_F(SolutionTabsTest, RoutineTabListsItsLocals) {
  Solve(
      "FUNCTION F(a)\n  X := 2.5\n  F := a * X\nEND\n"
      "y = F(1)\nz = F(2)\n");
  FuncProcRec& f = Routine("F");
  // Set by hand to give a fixed heading: two calls and 10 ms, shown as 0.01 sec.
  f.CallCount = 2;
  f.AccumulatedTime = 10;
  // The list that starts at FirstParHndl holds the routine's local X as well as its parameter, and
  // is walked until the name matches.
  ParRec* x = nullptr;
  for (ParRec* p = f.FirstParHndl; p; p = p->next)
    if (p->Name == "X") x = p;
  ASSERT_NE(x, nullptr);
  x->Units = "m";
  x->DisplayF = kFixed1;
  G().FormatInfo.ShowSubscripts = false;  // units as plain text
  const SolutionDisplay d = Tab("F");
  const std::string all = AllText(d);
  EXPECT_NE(FindText(d, "Function F (2 calls, 0.01 sec)"), nullptr) << all;
  // "=" and the value without blanks; the units from the next whole
  // character after it: "=2.5" is 28 pixels, so 4 + 1 characters on.
  const DisplayItem* value = FindText(d, "=2.5");
  const DisplayItem* units = FindText(d, "  [m]");
  ASSERT_TRUE(value && units) << all;
  EXPECT_EQ(units->Box.Left, value->Box.Left + 5 * kCharWidth);
  EXPECT_EQ(units->Box.Top, value->Box.Top);
  // Painting writes back into the records: the layout stores each shown local's rectangle in its
  // SolnRect, so an empty one would mean that X was not laid out.
  EXPECT_NE(x->SolnRect, TRect{});
  // The locals are in name order: a before F before X.
  EXPECT_LT(FindText(d, "a")->Box.Left, FindText(d, "X")->Box.Left);

  f.HasUnitInfo = true;
  f.UnitInfo = G().UnitInfo;
  EXPECT_EQ(TextsStarting(Tab("F"), "Unit Settings: ").size(), 1u);
}

class KeyVariablesTest : public SolutionTabsTest {
 protected:
  // Variable `n` becomes key variable number `KeyVarCount` + 1 with
  // `comment`.
  static void Key(std::int32_t n, const std::string& comment) {
    // Keeps three things in step: the count, the variable's KeyVarNo and its place in KeyVarList,
    // so that key number k stands in the k-th place. The comments are indexed by variable number,
    // not by key number, so the list is widened to n + 1 when needed.
    Globals& g = G();
    ++g.KeyVarCount;
    At(n).KeyVarNo = g.KeyVarCount;
    g.KeyVarList.push_back(n);
    if (g.KeyVarComments.size() <= static_cast<std::size_t>(n))
      g.KeyVarComments.resize(static_cast<std::size_t>(n) + 1);
    g.KeyVarComments[static_cast<std::size_t>(n)] = comment;
  }

  // A text item or separator: a variable named "@KeyVar_<n>".
  static std::int32_t Item(const std::string& comment) {
    // The name is built before Key raises the count, so the number in it equals the key number the
    // item is about to receive. With one key variable present, the item becomes "@KeyVar_2" and
    // gets KeyVarNo 2.
    const std::int32_t n =
        Var("@KeyVar_" + std::to_string(G().KeyVarCount + 1), 0.0L);
    At(n).isKeyVarComment = true;
    Key(n, comment);
    return n;
  }
};

TEST_F(KeyVariablesTest, CommentsSeparatorsAndTextItems) {
  const std::int32_t t = Var("T", 300.0L, kFixed1, "K");
  const std::int32_t p = Var("P", 100.0L, kFixed1, "kPa");
  Var("Q", 5.0L);  // not a key variable
  // The comment strings carry their own layout marks: "|" starts a new comment line, "@**@" alone
  // makes the item a separator, and a tab sends the rest of a text item to the comment column.
  Key(t, "inlet temperature|of the gas");
  const std::int32_t sep = Item("@**@");
  Key(p, "pressure");
  const std::int32_t text = Item("Left part\tright part");
  const SolutionDisplay d = Tab("Key Variables", 60);
  const std::string all = AllText(d);
  EXPECT_EQ(FindText(d, "Q"), nullptr) << all;
  // One column, in key order; the comment column is the widest entry's
  // estimate (P = 100.0 [kPa]: 15 characters) + 4.
  const int comment_x = (15 + 4) * kCharWidth;
  const DisplayItem* t_name = FindText(d, "T");
  const DisplayItem* first = FindText(d, "inlet temperature");
  const DisplayItem* second = FindText(d, "of the gas");
  ASSERT_TRUE(t_name && first && second) << all;
  EXPECT_EQ(first->Colour, kMaroon);
  EXPECT_EQ(first->Slot, kSlotItalic);
  EXPECT_EQ(first->Box.Left, comment_x);
  EXPECT_EQ(first->Box.Top, t_name->Box.Top);
  EXPECT_EQ(second->Box.Left, comment_x);
  EXPECT_EQ(second->Box.Top, first->Box.Top + kLineHeight);
  // The separator is a line on the next line; then P; then the text item.
  const int sep_line_top = second->Box.Top + kLineHeight;
  bool separator = false;
  // Every line item of the tab has to match the separator's place, so a stray rule elsewhere fails
  // too. The rule lies 16 / 3 = 5 pixels into its text line and runs from x = 14 to 60 x 7 - 32 =
  // 388.
  for (const DisplayItem& i : d.Items) {
    if (i.Kind != DisplayItemKind::Line) continue;
    EXPECT_EQ(i.Box.Top, sep_line_top + kLineHeight / 3);
    EXPECT_EQ(i.Box.Left, 2 * kCharWidth);
    EXPECT_EQ(i.Box.Right, 60 * kCharWidth - 32);
    separator = true;
  }
  EXPECT_TRUE(separator);
  const DisplayItem* p_name = FindText(d, "P");
  ASSERT_NE(p_name, nullptr);
  EXPECT_EQ(p_name->Box.Top, sep_line_top + kLineHeight);
  EXPECT_EQ(p_name->Box.Left, t_name->Box.Left);
  const DisplayItem* left = FindText(d, "Left part");
  const DisplayItem* right = FindText(d, "right part");
  ASSERT_TRUE(left && right) << all;
  EXPECT_EQ(left->Box.Left, 2 * kCharWidth);
  EXPECT_EQ(right->Box.Left, comment_x);
  EXPECT_EQ(left->Box.Top, p_name->Box.Top + kLineHeight);
  EXPECT_EQ(right->Box.Top, left->Box.Top);
  // Rectangles reach the window's width and cover the comment's lines.
  EXPECT_EQ(At(t).SolnRect.Right, 60 * kCharWidth);
  // The rectangle starts 2 pixels above the text, so a bottom of the second comment line's top - 2
  // + 16 makes T's rectangle cover both of its comment lines, not just the one with the value.
  EXPECT_EQ(At(t).SolnRect.Bottom, second->Box.Top - 2 + kLineHeight);
  EXPECT_EQ(At(text).SolnRect.Left, 2 * kCharWidth - 3);
  // A separator shows no text but still gets a rectangle of its own.
  EXPECT_NE(At(sep).SolnRect, TRect{});
}

TEST_F(KeyVariablesTest, LongCommentsWrapAtTheRightEdge) {
  const std::int32_t t = Var("T", 300.0L, kFixed1, "K");
  Key(t, "alpha beta gamma delta epsilon zeta");
  // Comments from column 17 (x 119) to 40 x 7 - 32 = 248: 18 characters.
  const SolutionDisplay d = Tab("Key Variables", 40);
  // The estimate for T = 300.0 [K] is 13 characters, so comments start at column 13 + 4 = 17.
  // "alpha beta gamma" takes 16 of the 18 characters, and " delta" would make 22. "delta epsilon
  // zeta" is exactly 18 and still fits on one line.
  const DisplayItem* first = FindText(d, "alpha beta gamma");
  const DisplayItem* second = FindText(d, "delta epsilon zeta");
  ASSERT_TRUE(first && second) << AllText(d);
  EXPECT_EQ(second->Box.Top, first->Box.Top + kLineHeight);
  EXPECT_EQ(second->Box.Left, first->Box.Left);

  // The flag belongs to the layout object, so it affects only paints from here on. The width stays
  // the same, which lets the positions from the first paint serve as the reference below.
  layout_.DoUnderlineKeyVars = true;
  const SolutionDisplay underlined = Tab("Key Variables", 40);
  const DisplayItem* line = nullptr;
  for (const DisplayItem& i : underlined.Items)
    if (i.Kind == DisplayItemKind::Line) line = &i;
  ASSERT_NE(line, nullptr);

  // The rule belongs under the last line of a wrapped comment: 16 x 9 / 10 = 14 pixels below the
  // top of the second line, not of the first.
  EXPECT_EQ(line->Box.Top, second->Box.Top + kLineHeight * 9 / 10);
  EXPECT_EQ(line->Box.Right, 40 * kCharWidth - 32);
}

TEST_F(KeyVariablesTest, SortIsStableByKeyNumber) {
  const std::int32_t a = Var("A", 1.0L);
  const std::int32_t b = Var("B", 2.0L);
  const std::int32_t c = Var("C", 3.0L);
  const std::int32_t d = Var("D", 4.0L);
  Globals& g = G();
  // Keys beyond the count of alphabetical variables sort all the same.
  At(a).KeyVarNo = 40;
  At(b).KeyVarNo = 7;
  At(c).KeyVarNo = 40;
  At(d).KeyVarNo = 2;
  // The 0 stands for no variable and is sorted behind all real ones. By key number the result is D
  // (2), B (7), then A and C, both 40, in the order they had before.
  g.KeyVarList = {a, b, c, 0, d};
  g.KeyVarCount = 5;
  SortKeyVariables(1, 5);
  EXPECT_EQ(g.KeyVarList, (std::vector<std::int32_t>{d, b, a, c, 0}));
  // Only the range moves.
  g.KeyVarList = {a, b, c, d};
  // The range counts from 1 and includes both ends. Places 2 to 4 hold B (7), C (40) and D (2) and
  // become D, B, C, while A keeps the first place although its number is 40.
  SortKeyVariables(2, 4);
  EXPECT_EQ(g.KeyVarList, (std::vector<std::int32_t>{a, d, b, c}));
  // Places 3 and 4 hold B (7) and C (40), already in order, so the list must come back unchanged
  // and without reading past its end.
  SortKeyVariables(3, 99);  // a range beyond the list is cut
  EXPECT_EQ(g.KeyVarList, (std::vector<std::int32_t>{a, d, b, c}));
}

class UncertaintyTabTest : public SolutionTabsTest {
 protected:
  // Y = X1 * X2 with X1 = 2 +- 0.1 and X2 = 3 +- 0.2: dY/dX1 = 3 and
  // dY/dX2 = 2, so U_Y = sqrt(0.3^2 + 0.4^2) = 0.5, and the shares are
  // 0.09 / 0.25 = 36 % and 0.16 / 0.25 = 64 %.
  void SetUp() override {
    // The base set-up turns ShowLocal on, so it has to run before the next line turns it off.
    SolutionTabsTest::SetUp();
    G().FormatInfo.ShowLocal = false;
    y_ = Var("Y", 6.0L, kFixed2, "m");
    x1_ = Var("X1", 2.0L, kFixed2);
    x2_ = Var("X2", 3.0L, kFixed2);
    At(y_).Uncertainty = 0.5L;
    At(x1_).Uncertainty = 0.1L;
    At(x2_).Uncertainty = 0.2L;
    UncertaintyResultsRec& u = G().UncertaintyResults;
    u.Shown = true;
    // The results are filled in by hand, without running an analysis. They refer to variables by
    // number, so the variables have to be created first.
    u.CalculatedVars = {y_};
    u.MeasuredVars = {x1_, x2_};
    u.UncertaintyVarNo = {0, 0};
    // The derivatives lie in one flat list addressed by DerivativeIndex(calculated, measured),
    // both counted from 1. The list is sized from the index of the last pair plus one, so that
    // pair is still inside it.
    u.PartialDerivatives.assign(DerivativeIndex(1, 2) + 1, 0.0L);
    u.PartialDerivatives[DerivativeIndex(1, 1)] = 3.0L;
    u.PartialDerivatives[DerivativeIndex(1, 2)] = 2.0L;
  }

  // Width is left at its default here, so these tests compare positions with those of the headings
  // and not with the window's edge.
  SolutionDisplay Results() {
    SolutionLayoutInputs in;
    in.TabStripShown = true;
    in.TabCaptions = {"Uncertainty Results", "Solution"};
    in.SelectedTabIndex = 0;
    return Paint(in);
  }

  std::int32_t y_ = 0, x1_ = 0, x2_ = 0;
};

TEST_F(UncertaintyTabTest, HeadingsDerivativesAndShares) {
  const SolutionDisplay d = Results();
  const std::string all = AllText(d);
  const DisplayItem* h1 = FindText(d, "Variable\xB1Uncertainty");
  const DisplayItem* h2 = FindText(d, "Partial derivative");
  const DisplayItem* h3 = FindText(d, "% of uncertainty");
  ASSERT_TRUE(h1 && h2 && h3) << all;
  EXPECT_EQ(h1->Slot, kSlotBold);
  EXPECT_EQ(h2->Box.Top, h1->Box.Top);
  EXPECT_LT(h1->Box.Left, h2->Box.Left);
  EXPECT_LT(h2->Box.Left, h3->Box.Left);
  const std::string y_line = Lines(d).at(h1->Box.Top + kLineHeight);
  // The literal is split after \xB1 because a hex escape takes in every hex digit that follows;
  // unsplit, the digit 0 of "0.50" would become part of the escape.
  EXPECT_EQ(y_line, "Y = 6.00\xB1" "0.50 [m]");
  const DisplayItem* s1 = FindText(d, "36.00 %");
  const DisplayItem* s2 = FindText(d, "64.00 %");
  ASSERT_TRUE(s1 && s2) << all;
  EXPECT_EQ(s1->Box.Top, h1->Box.Top + 2 * kLineHeight);
  EXPECT_EQ(s2->Box.Top, h1->Box.Top + 3 * kLineHeight);
  // Centred under the heading: within it on both sides.
  EXPECT_GE(s1->Box.Left, h3->Box.Left);
  // The share is 7 characters long and the heading 16, so the text has 9 characters of room to be
  // centred in.
  EXPECT_LE(s1->Box.Left + 7 * kCharWidth, h3->Box.Left + 16 * kCharWidth);
  // The derivatives 3 and 2 equal the values of X2 and X1. A value is followed directly by its
  // uncertainty, as in Y's line above, so the blank after the number singles out the derivative.
  EXPECT_NE(FindText(d, " = 3.00 "), nullptr) << all;
  EXPECT_NE(FindText(d, " = 2.00 "), nullptr) << all;
  // The calculated variable's entry is underlined; the measured variables
  // under it have rectangles.
  EXPECT_NE(At(y_).SolnRect, TRect{});
  EXPECT_NE(At(x1_).SolnRect, TRect{});
}

TEST_F(UncertaintyTabTest, MeasuredVariablesUnderEachCalculatedOne) {
  const std::int32_t z = Var("Z", 1.0L, kFixed2);
  // A share is divided by the square of the calculated variable's uncertainty, which is 0 here;
  // both shares under Z have to read 0.00 % although its derivatives are 1.
  At(z).Uncertainty = 0.0L;  // no uncertainty: every share is 0
  UncertaintyResultsRec& u = G().UncertaintyResults;
  u.CalculatedVars = {y_, z};
  // A second calculated variable needs a longer derivative list, so it is sized again and Y's two
  // entries are written anew.
  u.PartialDerivatives.assign(DerivativeIndex(2, 2) + 1, 0.0L);
  u.PartialDerivatives[DerivativeIndex(1, 1)] = 3.0L;
  u.PartialDerivatives[DerivativeIndex(1, 2)] = 2.0L;
  u.PartialDerivatives[DerivativeIndex(2, 1)] = 1.0L;
  u.PartialDerivatives[DerivativeIndex(2, 2)] = 1.0L;
  const SolutionDisplay d = Results();
  EXPECT_EQ(TextsStarting(d, "0.00 %").size(), 2u) << AllText(d);
  int x1_rows = 0;
  for (const auto& [y, text] : Lines(d))
    if (text.starts_with("X1 = 2.00")) ++x1_rows;
  // X1 is listed twice, once under Y and once under Z.
  EXPECT_EQ(x1_rows, 2);
}

TEST_F(UncertaintyTabTest, IntegralSuffixDuringTheTableRun) {
  Globals& g = G();
  TableForms()[kParametricKind] = std::make_unique<TableFormRec>();
  TableForms()[kParametricKind]->TN = kParametricKind;
  TableForms()[kParametricKind]->TableName() = "Table 1";
  TableForms()[kParametricKind]->MultipleTableID() = 1;
  auto table = std::make_unique<MultipleTableRec>();
  auto link = std::make_unique<TDataLink>();
  link->VarNo = y_;
  // The integral's uncertainty comes from the table column linked to the variable. The suffix
  // appears here with ShowSum on, the results marked as made over a table, and their RunNo equal
  // to the current TableRunNo.
  link->SumUncertainty = 1.25L;
  table->Links.push_back(std::move(link));
  g.TableLists[kParametricKind].push_back(std::move(table));
  g.FormatInfo.ShowSum = true;
  UncertaintyResultsRec& u = g.UncertaintyResults;
  u.OverTable = true;
  u.RunNo = 4;
  g.TableRunNo = 4;
  Real value = 0.0L;
  EXPECT_EQ(UncertaintyText(y_, value), "\xB1" "0.50 (\xB1" "1.25 for integral)");
  EXPECT_EQ(UncertaintyText(x1_, value), "\xB1" "0.10");  // measured
  const SolutionDisplay d = Results();
  EXPECT_NE(FindText(d, "(Table 1, Run 4)"), nullptr) << AllText(d);
  // Only the run number changes, from 4 to 3, and that alone removes the suffix; the variable's
  // own uncertainty stays.
  g.TableRunNo = 3;  // not the run the results belong to
  EXPECT_EQ(UncertaintyText(y_, value), "\xB1" "0.50");
}

TEST_F(UncertaintyTabTest, WhichVariablesTakePart) {
  const std::int32_t other = Var("Other", 1.0L);
  struct Case {
    const char* name;
    std::int32_t var;
    bool shown;
    bool main_current;
    bool result;
    std::int32_t index;
  };
  // The index counts the calculated variables first, from 0, and then the measured ones: with Y
  // alone calculated, X1 is 1 and X2 is 2. While no results are shown, any variable is accepted,
  // with index -1.
  const Case cases[] = {
      {"not shown", other, false, true, true, -1},
      {"calculated", y_, true, true, true, 0},
      {"first measured", x1_, true, true, true, 1},
      {"second measured", x2_, true, true, true, 2},
      {"neither", other, true, true, false, -1},
      {"outside the main program", y_, true, false, false, -1},
  };
  // A block that is not the main one: Y's number is turned down for it although the same number is
  // accepted for the main block.
  BlockRec other_block;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    G().UncertaintyResults.Shown = c.shown;
    const BlockRec& block = c.main_current ? *G().MainBlock : other_block;
    // Starts from a value that no case expects, so the check also shows that the function sets the
    // index when it returns false.
    std::int32_t index = 99;
    EXPECT_EQ(IsUncertaintyVar(block, c.var, index), c.result);
    EXPECT_EQ(index, c.index);
  }
}

TEST_F(SolutionTabsTest, MacroVariablesTabListsOnlyMacroVariables) {
  const std::int32_t m = Var("Count", 3.0L, kFixed1);
  Var("Plain", 4.0L);
  // This InUse value puts Count on the Macro Variables tab; Plain keeps the one from MarkVarInUse
  // and stays off it.
  At(m).InUse = -4;
  const SolutionDisplay d = Tab("Macro Variables");
  const std::map<int, std::string> lines = Lines(d);
  // A single line in the whole layout also means that the tab has no heading or unit settings
  // line, even with ShowLocal on.
  ASSERT_EQ(lines.size(), 1u) << AllText(d);
  EXPECT_EQ(lines.begin()->second, "Count = 3.0");
  EXPECT_EQ(FindText(d, "Count")->Box.Left, 2 * kCharWidth);
}

// VarinSolution takes no arguments and answers from the global state, so each step builds on the
// settings left by the one before, and their order matters.
TEST_F(SolutionTabsTest, VarinSolutionCases) {
  Globals& g = G();
  g.FormatInfo.ShowLocal = false;
  g.CurrentBlock = g.MainBlock;
  EXPECT_FALSE(VarinSolution());  // nothing at all
  const std::int32_t x = Var("x[1]", 1.0L);
  Var("x[2]", 2.0L);
  g.CurrentBlock = g.MainBlock;
  EXPECT_TRUE(VarinSolution());
  g.MainBlock->UseArrayTable = true;  // arrays are passed over
  EXPECT_FALSE(VarinSolution());
  g.UncertaintyResults.Shown = true;  // unless uncertainties show
  EXPECT_TRUE(VarinSolution());
  g.UncertaintyResults.Shown = false;
  g.MainBlock->UseArrayTable = false;
  // Two different ways of not showing: the first element is hidden by its highlight code, the
  // second by a Show of 0. It was added right after the first, so its number is x + 1.
  At(x).Show = PackFormatCode(0, 0, kHiliteHidden, 0);
  At(x + 1).Show = 0;
  EXPECT_FALSE(VarinSolution());
  Solve("FUNCTION F(a)\n  F := a\nEND\ny = F(1)\n");
  // Solving creates new main-program variables, which would give true by themselves. With all of
  // them hidden, only the locals of F can decide the two checks that follow.
  for (std::int32_t n = 1; n <= g.MainBlock->NVars; ++n)
    VariableAt(*g.MainBlock, n)->Show = 0;
  g.CurrentBlock = g.MainBlock;
  EXPECT_FALSE(VarinSolution());
  g.FormatInfo.ShowLocal = true;  // the routine's locals show
  EXPECT_TRUE(VarinSolution());
}

}  // namespace
}  // namespace kyv
