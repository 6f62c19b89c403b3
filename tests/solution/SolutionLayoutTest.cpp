// SolutionLayoutTest.cpp - the Solution window's layout on a fixed-width
// device: heading lines, time and warnings lines, unit messages, units
// with raised exponents, names with subscripts, superscripts, accents and
// Greek letters, entries with their highlights, complex values,
// uncertainties and rectangles, and the sensitivity grid.
#include "solution/SolutionLayout.h"

#include <gtest/gtest.h>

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
#include "core/style/NameUnitRuns.h"
#include "core/text/StringTable.h"
#include "solution/DisplayFormat.h"

namespace kyv {
namespace KYV_TEST_UID {

// A screen of 7-pixel characters, 14-pixel font lines (16-pixel layout
// lines) and 5-pixel small characters.
constexpr int kCharWidth = 7;
constexpr int kFontHeight = 14;
// A layout line is two pixels taller than the font, so line n starts at kTop + n * 16. The
// expected positions below are built on this step.
constexpr int kLineHeight = kFontHeight + 2;
constexpr int kSmallWidth = 5;
constexpr int kTop = 10;  // SolnTopMargin without a tab strip

// Display forms given to variables: fixed point with 0, 1 or 2 decimals, and the automatic form.
// The expected texts follow from them: 2.5 in kFixed1 reads "2.5", and 3.5 in kFixed2 reads
// "3.50".
constexpr DecForm kFixed0{DecStyle::FixedDecimal, 0};
constexpr DecForm kFixed1{DecStyle::FixedDecimal, 1};
constexpr DecForm kFixed2{DecStyle::FixedDecimal, 2};
constexpr DecForm kAuto{DecStyle::Auto, 0};

constexpr RGBColour kBlue{0, 0, 255};
constexpr RGBColour kPurple{128, 0, 128};
constexpr RGBColour kGreen{0, 128, 0};
constexpr RGBColour kRed{255, 0, 0};

// One text item reduced to what a position test compares: text, top left corner and font slot. The
// defaulted == compares these four members exactly; colour is left out, so the tests that care
// about it look at the DisplayItem itself.
struct DrawnRun {
  std::string text;
  int x;
  int y;
  int slot;
  bool operator==(const DrawnRun&) const = default;
};

// GoogleTest finds this by argument-dependent lookup when it prints a failed comparison, so it
// must stay in the namespace of DrawnRun.
void PrintTo(const DrawnRun& r, std::ostream* os) {
  *os << "\"" << r.text << "\" at (" << r.x << ", " << r.y << ") slot "
      << r.slot;
}

// Keeps the text items in the order of d.Items and drops fills, lines, frames and the like. A
// comparison with the result therefore also checks the drawing order.
std::vector<DrawnRun> Runs(const SolutionDisplay& d) {
  std::vector<DrawnRun> runs;
  for (const DisplayItem& i : d.Items)
    if (i.Kind == DisplayItemKind::Text)
      runs.push_back({i.Text, i.Box.Left, i.Box.Top, i.Slot});
  return runs;
}

// The text item whose text is `text`, or null.
const DisplayItem* FindText(const SolutionDisplay& d, std::string_view text) {
  // The whole text must match, so "x" doesn't find "x[1]". The pointer points into d.Items and is
  // valid as long as `d` is; with a temporary display it may be used within the same expression
  // alone.
  for (const DisplayItem& i : d.Items)
    if (i.Kind == DisplayItemKind::Text && i.Text == text) return &i;
  return nullptr;
}

// The first item of `kind`, or null.
const DisplayItem* FindKind(const SolutionDisplay& d, DisplayItemKind kind) {
  for (const DisplayItem& i : d.Items)
    if (i.Kind == kind) return &i;
  return nullptr;
}

class SolutionLayoutTest : public ProgramTest {
 protected:
  SolutionLayoutTest() : metrics_(kCharWidth, kFontHeight, kSmallWidth) {}

  void SetUp() override {
    ProgramTest::SetUp();
    // The heading is tested against the main block's unit settings, so the block gets a copy of
    // the program's settings once the base class has set them up.
    G().MainBlock->UnitInfo = G().UnitInfo;
  }

  // Variable `name` of the main program in use, shown by `form`.
  std::int32_t Var(const std::string& name, Real value, DecForm form = kFixed1,
                   const std::string& units = {}) {
    // AddVariable is given a name and no block, so the main program is made current first. The new
    // variable's number is then read as the block's NVars, which makes the numbers run from 1 in
    // the order of the calls.
    G().CurrentBlock = G().MainBlock;
    AddVariable(name);
    const std::int32_t n = G().MainBlock->NVars;
    VariableRec& v = At(n);
    v.Value = value;
    v.DisplayF = form;
    v.Units = units;
    // The entry tests lay out variables that no equation mentions, so the variable is marked as in
    // use by hand.
    MarkVarInUse(n, {});
    return n;
  }

  static VariableRec& At(std::int32_t n) {
    return *VariableAt(*G().MainBlock, n);
  }

  // The full layout of the Main tab without a tab strip, with the unit
  // problems counted as the window has them counted.
  SolutionDisplay Layout(SolutionLayoutInputs in = {}) {
    // Overwrites whatever count the caller put into `in`. A test that needs a count of its own has
    // to call DisplaySolution directly, as UnitProblemCountIsTakenAsGiven does.
    in.UnitProblems = CountSolutionUnitProblems();
    PlainLineCounter lines;
    SolutionLayout layout(metrics_, lines);
    return layout.DisplaySolution(in);
  }

  // Entry `n` alone at column 2 of line 0.
  SolutionDisplay Entry(std::int32_t n) {
    PlainLineCounter lines;
    SolutionLayout layout(metrics_, lines);
    // BeginLayout comes before the single entry, as no DisplaySolution call is there to start the
    // layout. WriteVariableEntry also stores the entry's rectangle in the variable's SolnRect,
    // which several tests read after calling Entry().
    layout.BeginLayout({});
    layout.WriteVariableEntry(*G().MainBlock, n, 2, 0);
    return layout.Display();
  }

  // Name `name` drawn at column 2 of line 0; `end_col` receives the column
  // after it.
  SolutionDisplay Name(const std::string& name, int* end_col = nullptr) {
    PlainLineCounter lines;
    SolutionLayout layout(metrics_, lines);
    layout.BeginLayout({});
    int col = 2;
    // DrawVarName takes the column by reference and moves it past the name, which is how `end_col`
    // gets its value.
    layout.DrawVarName(col, 0, name, 0, 0, 1);
    if (end_col) *end_col = col;
    return layout.Display();
  }

  // Shared by the three layout helpers. A test that calls SetPrinting on it switches its later
  // layouts to paper too; GoogleTest builds a new fixture for each test, so the setting doesn't
  // reach other tests.
  FixedWidthTextMetrics metrics_;
};

TEST_F(SolutionLayoutTest, UnitSettingsHeadingIsBoldBlueOnLineZero) {
  G().MainBlock->UnitInfo.EUnits = kJoule;
  const SolutionDisplay d = Layout();
  EXPECT_EQ(d.SolnTopMargin, kTop);
  const DisplayItem* heading =
      FindText(d, "Unit Settings: SI C kPa kJ mass deg");
  ASSERT_NE(heading, nullptr);
  EXPECT_EQ(heading->Slot, kSlotBold);
  EXPECT_EQ(heading->Colour, kBlue);
  EXPECT_EQ(heading->Box.Left, 2 * kCharWidth);
  EXPECT_EQ(heading->Box.Top, kTop);

  // The state changed here is read by the next Layout() call, which builds a new display; `d` and
  // `heading` above still describe the earlier one.
  G().MainBlock->doComplex = true;
  EXPECT_NE(FindText(Layout(), "Complex Number Mode:"), nullptr);
}

TEST_F(SolutionLayoutTest, TabStripMovesLineZeroBelowItsPanel) {
  SolutionLayoutInputs in;
  in.TabStripShown = true;
  in.PanelHeight = 30;
  in.TabCaptions = {"Main", "Key Variables"};
  const SolutionDisplay d = Layout(in);
  EXPECT_EQ(d.SolnTopMargin, 40);
  EXPECT_EQ(d.SelectedTabIndex, 0);  // none selected: the first
}

TEST_F(SolutionLayoutTest, MinMaxHeadingNamesTheMethod) {
  const std::int32_t z = Var("Z", 3.5L);
  const std::int32_t x = Var("X", 1.0L);
  const std::int32_t y = Var("Y", 2.0L);
  MinMaxStateRec& m = G().MinMaxState;
  // The heading is built from this state and from the current value of the objective variable, Z =
  // 3.5, with no search being run.
  m.IsResult = true;
  m.ObjectiveVarNo = z;
  m.Iterations = 12;
  m.PopulationSize = 16;
  m.Generations = 64;
  m.BestGeneration = 57;
  // Used by the DIRECT text, where level 8 reads as "3^-8 of the ranges".
  m.DirectSideLevel = 8;
  struct Case {
    Real sign;
    std::vector<std::int32_t> independents;
    std::int32_t method;
    const char* text;
  };
  // The method number alone doesn't fix the name: method 1 is Golden Section with one independent
  // variable and Conjugate Directions with two, and method 2 is Quadratic Approximations or
  // Variable Metric in the same way. A negative sign factor changes the word to Maximization but
  // leaves the value shown as 3.5.
  const Case cases[] = {
      {1.0L,
       {x, y},
       1,
       "Minimization of Z(X,Y) = 3.5    12 iterations:  Conjugate Directions "
       "method"},
      {1.0L,
       {x},
       1,
       "Minimization of Z(X) = 3.5    12 iterations:  Golden Section method"},
      {-1.0L,
       {x},
       2,
       "Maximization of Z(X) = 3.5    12 iterations: Quadratic "
       "Approximations method"},
      {1.0L,
       {x, y},
       2,
       "Minimization of Z(X,Y) = 3.5    12 iterations: Variable Metric "
       "method"},
      {1.0L,
       {x, y},
       3,
       "Minimization of Z(X,Y) = 3.5    12 iterations:  Genetic method (16 "
       "individuals, 64 generations): best point sampled, last improved in "
       "generation 57"},
      {1.0L,
       {x, y},
       4,
       "Minimization of Z(X,Y) = 3.5    12 iterations:  Nelder-Mead method"},
      {1.0L,
       {x, y},
       5,
       "Minimization of Z(X,Y) = 3.5    12 iterations:  DIRECT method: best "
       "point sampled, in a rectangle of sides up to 3^-8 of the ranges"},
  };
  // After the loop the state still holds the last case, a minimization over X and Y, and the
  // checks below build on that.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    m.SignFactor = c.sign;
    m.IndependentVarNos = c.independents;
    m.Method = c.method;
    EXPECT_EQ(MinMaxHeaderLine(), c.text);
  }
  // A search that stopped at its call limit says so after the method.
  m.Method = 1;
  m.CallLimitReached = true;
  EXPECT_EQ(MinMaxHeaderLine(),
            "Minimization of Z(X,Y) = 3.5    12 iterations:  Conjugate "
            "Directions method; stopped at the call limit: best point so far, "
            "no optimum");
  // The limit note has to go again, as the line looked up below is the plain DIRECT text of
  // cases[6].
  m.CallLimitReached = false;
  m.Method = 5;
  const SolutionDisplay d = Layout();
  const DisplayItem* line = FindText(d, cases[6].text);
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->Colour, kGreen);
  EXPECT_EQ(line->Box.Top, kTop + kLineHeight);  // below the unit settings
}

TEST_F(SolutionLayoutTest, CalculationTimeInTenthsWithTheDecimalSeparator) {
  struct Case {
    std::uint32_t ms;
    char separator;
    const char* text;
  };
  // The time is the tick difference in milliseconds shown in tenths of a second. 50 ms is half a
  // tenth and shows as 0.0, not 0.1; 12340 ms is 123.4 tenths and shows as 12.3. The separator
  // replaces the point in the number but not the one after "sec".
  const Case cases[] = {
      {50, '.', "Calculation time = 0.0 sec."},
      {500, '.', "Calculation time = 0.5 sec."},
      {12340, '.', "Calculation time = 12.3 sec."},
      {12340, ',', "Calculation time = 12,3 sec."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    G().DecimalSeparator = c.separator;
    // A start other than zero makes sure that the difference is shown and not the end value.
    G().CalcStartTicks = 1000;
    G().CalcEndTicks = 1000 + c.ms;
    const SolutionDisplay d = Layout();
    const DisplayItem* line = FindText(d, c.text);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->Colour, kGreen);
  }
}

TEST_F(SolutionLayoutTest, WarningsLineFollowsTheTimeAndSetsItsBox) {
  G().CalcEndTicks = 50;  // "Calculation time = 0.0 sec.": 27 characters
  struct Case {
    int warnings;
    const char* text;
  };
  const Case cases[] = {
      {1, "1 warning  (Click to show)"},
      {3, "3 warnings  (Click to show)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // assign replaces the list, so the second case has 3 warnings and not 4.
    G().WarningList.assign(static_cast<std::size_t>(c.warnings), "w");
    const SolutionDisplay d = Layout();
    const DisplayItem* time = FindText(d, "Calculation time = 0.0 sec.");
    const DisplayItem* line = FindText(d, c.text);
    ASSERT_NE(time, nullptr);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->Colour, kPurple);
    // Column 27 + left column 2 + 2 = 31, on the time's line.
    EXPECT_EQ(line->Box.Left, 31 * kCharWidth);
    EXPECT_EQ(line->Box.Top, time->Box.Top);
    // The box is larger than the text line. With the text at x = 217 it runs from 212 to 402, and
    // from 5 pixels above the line's top to 24 below it.
    EXPECT_EQ(d.WarningBox,
              (Rect32{31 * kCharWidth - 5, time->Box.Top - 5,
                      31 * kCharWidth + 185, time->Box.Top + 24}));
  }
  // With no warnings both the line and its box must go: an empty rectangle leaves nothing to click
  // on.
  G().WarningList.clear();
  const SolutionDisplay d = Layout();
  EXPECT_EQ(d.WarningBox, Rect32{});
  for (const DrawnRun& r : Runs(d))
    EXPECT_EQ(r.text.find("warning"), std::string::npos);
}

// The layout reports the count it is given and checks nothing itself.
TEST_F(SolutionLayoutTest, UnitProblemCountIsTakenAsGiven) {
  // C = A + B adds metres to seconds, which is one unit problem. The count of 3 handed in below
  // differs from it on purpose, so a layout that counted for itself would show another number.
  SetEquations("A = 2 [m]\nB = 3 [s]\nC = A + B\n");
  (void)RunSolveCommand(CalcWindowsRec{});
  G().WarningList.clear();
  G().FormatInfo.AutoCheckUnits = true;
  for (EquationRec* e = G().MainBlock->FirstEqnHndl; e; e = e->NextEqn)
    e->UnitsOK = kUnitsNotTested;
  PlainLineCounter lines;
  SolutionLayout layout(metrics_, lines);
  SolutionLayoutInputs in;
  in.UnitProblems.Main = 3;
  const SolutionDisplay d = layout.DisplaySolution(in);
  EXPECT_NE(FindText(d, "3 potential unit problems were detected."), nullptr);
  EXPECT_TRUE(d.CheckUnitsVisible);
  // The states set above must come through the layout unchanged; a check run by the layout would
  // have replaced them.
  for (EquationRec* e = G().MainBlock->FirstEqnHndl; e; e = e->NextEqn)
    EXPECT_EQ(e->UnitsOK, kUnitsNotTested) << e->PEqn;
}

TEST_F(SolutionLayoutTest, UnitProblemMessagesCountTheCheckedEquations) {
  struct Case {
    const char* equations;
    const char* text;
    RGBColour colour;
    bool button;
  };
  // Metres added to seconds is a unit problem; products are not.
  const Case cases[] = {
      {"A = 2 [m]\nB = 3 [s]\nC = A + B\n",
       "1 potential unit problem was detected.", kRed, true},
      {"A = 2 [m]\nB = 3 [s]\nC = A + B\nD = B - A\n",
       "2 potential unit problems were detected.", kRed, true},
      {"A = 2 [m]\nB = 3 [s]\nC = A * B\n", "No unit problems were detected.",
       kGreen, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    SetEquations(c.equations);
    (void)RunSolveCommand(CalcWindowsRec{});
    // The solve may leave warnings of its own; they are removed so that the display below has no
    // warnings line from it.
    G().WarningList.clear();
    // States as a change of units leaves them: to be tested again.
    for (EquationRec* e = G().MainBlock->FirstEqnHndl; e; e = e->NextEqn)
      e->UnitsOK = -9;
    // The button size comes from the caller, and the layout decides where the button goes and
    // whether it shows.
    SolutionLayoutInputs in;
    in.ButtonWidth = 80;
    in.ButtonHeight = 20;
    in.ScrollY = 0;
    const SolutionDisplay d = Layout(in);
    const DisplayItem* line = FindText(d, c.text);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->Colour, c.colour);
    EXPECT_EQ(d.CheckUnitsVisible, c.button);
    // The message stands on the line after the jump line.
    EXPECT_EQ(line->Box.Top, kTop + (d.JumptoCheckUnits + 1) * kLineHeight);
    // Counting and showing unit problems must not leave an error or a warning behind in the
    // program.
    EXPECT_FALSE(HasErrorOrWarning());
    if (!c.button) continue;
    // Right end of the message, which starts at column 2. The first message has 38 characters, so
    // it ends at 14 + 266 = 280 and the 80-pixel button runs from 305 to 385.
    const int end =
        2 * kCharWidth +
        static_cast<int>(std::string_view(c.text).size()) * kCharWidth;
    // 25 pixels right of the text, centred on the 16-pixel line.
    EXPECT_EQ(d.CheckUnitsButton, (Rect32{end + 25, line->Box.Top - 2,
                                          end + 105, line->Box.Top + 18}));
    // The scroll extent has to take in the button with 5 pixels to spare, which is at least 390
    // for the first message.
    EXPECT_GE(d.ScrollWidth, end + 105 + 5);
  }
}

TEST_F(SolutionLayoutTest, SuggestedUnitsArraysAndGreyTypeNotices) {
  const std::int32_t t = Var("T", 300.0L, kFixed0, "K");
  At(t).AutoSetUnits = true;
  // The notice in purple needs both this setting and a variable whose own AutoSetUnits flag is
  // set, here T.
  G().FormatInfo.DoAutoSetUnits = true;
  Var("x[1]", 1.0L);
  G().MainBlock->UseArrayTable = true;
  // A block number other than zero brings up the grey type notice; a solve that succeeds leaves 0
  // here, as SolvedDocumentLaysOutItsVariables checks.
  G().FirstUnsolvedBlock = 2;
  const SolutionDisplay d = Layout();
  const DisplayItem* suggested =
      FindText(d, "KYV suggested units (shown in purple) for T  .");
  ASSERT_NE(suggested, nullptr);
  EXPECT_EQ(suggested->Colour, kPurple);
  const DisplayItem* arrays = FindText(
      d,
      "Click on this line to see the array variables in the Arrays Table "
      "window");
  ASSERT_NE(arrays, nullptr);
  EXPECT_EQ(arrays->Colour, kBlue);
  // The text has 72 characters, so the box runs from x = 14 to 518. Its top and bottom lie 5 above
  // and 24 below the line's top, as for the warnings box.
  EXPECT_EQ(d.ArraysBox,
            (Rect32{2 * kCharWidth, arrays->Box.Top - 5,
                    2 * kCharWidth + 72 * kCharWidth, arrays->Box.Top + 24}));
  const DisplayItem* grey = FindText(
      d, "Variables in gray type may not have been correctly evaluated.");
  ASSERT_NE(grey, nullptr);
  EXPECT_EQ(grey->Colour, (RGBColour{128, 128, 128}));
  // The element is left out of the columns; T is drawn.
  EXPECT_EQ(FindText(d, "x"), nullptr);
  EXPECT_NE(FindText(d, "T"), nullptr);
}

TEST_F(SolutionLayoutTest, ScrollWidthIsNeverBelow250) {
  G().MainBlock->UnitInfo.EUnits = kJoule;
  // The heading has 35 characters and ends at 14 + 245 = 259, so the expected 250 also shows that
  // the heading doesn't widen the extent.
  EXPECT_EQ(Layout().ScrollWidth, 250);
}

TEST_F(SolutionLayoutTest, NothingIsDrawnWhileACalculationRuns) {
  G().CalcBusy = true;
  const SolutionDisplay d = Layout();
  // Drawn tells a layout that was skipped from one that ran and had nothing to show.
  EXPECT_FALSE(d.Drawn);
  EXPECT_TRUE(d.Items.empty());
}

TEST_F(SolutionLayoutTest, ExponentRuleOfUnits) {
  struct Case {
    const char* units;
    const char* text;
  };
  // A number at the end of a unit, or before "-", becomes an exponent; one followed by "/" or by a
  // letter stays as it is, as in "m2/s" and "kg_H2O". \x05 and \x06 enclose a letter for the
  // Symbol font. The "deltaC" literal is split because a hex escape takes in every hex digit after
  // it: "\x05D" would be the single character 0x5D.
  const Case cases[] = {
      {"m2", "[m^2]"},
      {"s-1", "[s^-1]"},
      {"W/m2-K", "[W/m^2-K]"},
      {"kg*m**2", "[kg*m^2]"},
      {"m2/s", "[m2/s]"},
      {"kg_H2O", "[kg_H2O]"},
      {"kJ/kg", "[kJ/kg]"},
      {"ohm", "[\x05W\x06]"},
      {"deltaC",
       "[\x05"
       "D\x06"
       "C]"},
      {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.units);
    EXPECT_EQ(NiceUnitsText(0, c.units), c.text);
  }
}

TEST_F(SolutionLayoutTest, UnitsDrawExponentsRaisedAndLettersInSymbol) {
  // In the expected runs slot 0 is the normal font, 6 the small one and 8 the Symbol font. Small
  // characters are 5 pixels wide, so the "]" after a raised 2 at x = 84 stands at 89 and not at
  // 91.
  struct Case {
    const char* units;
    std::vector<DrawnRun> runs;
  };
  // The units start at column 10 (x 70) on line 0 (y 10); the exponent
  // rises 2 pixels in the small font.
  const Case cases[] = {
      {"m2",
       {{"[", 70, 10, 0}, {"m", 77, 10, 0}, {"2", 84, 8, 6}, {"]", 89, 10, 0}}},
      {"ohm", {{"[", 70, 10, 0}, {"W", 77, 10, 8}, {"]", 84, 10, 0}}},
      {"deltaC",
       {{"[", 70, 10, 0},
        {"D", 77, 10, 8},
        {"C", 84, 10, 0},
        {"]", 91, 10, 0}}},
      {"kg_w",
       {{"[", 70, 10, 0},
        {"k", 77, 10, 0},
        {"g", 84, 10, 0},
        {"w", 91, 16, 6},
        {"]", 96, 10, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.units);
    PlainLineCounter lines;
    SolutionLayout layout(metrics_, lines);
    layout.BeginLayout({});
    // Receives the x position after the closing bracket, which has the normal width; that is why
    // the check below adds one full character to the last run's x.
    int xw = 0;
    layout.WriteNiceUnits(0, c.units, xw, 0, false, false, 10);
    EXPECT_EQ(Runs(layout.Display()), c.runs);
    EXPECT_EQ(xw, c.runs.back().x + kCharWidth);
    for (const DisplayItem& i : layout.Display().Items)
      EXPECT_EQ(i.Colour, kBlue);
  }
  PlainLineCounter lines;
  SolutionLayout layout(metrics_, lines);
  layout.BeginLayout({});
  int xw = 0;
  layout.WriteNiceUnits(0, "K", xw, 0, /*AutoSetUnits=*/true, false, 10);
  EXPECT_EQ(layout.Display().Items.front().Colour, kPurple);
  // Both flags are set here, and brown has to win over the purple of suggested units. The display
  // keeps growing within one layout, so the newest item is at the back.
  layout.WriteNiceUnits(0, "K", xw, 0, true, /*isAltUnits=*/true, 10);
  EXPECT_EQ(layout.Display().Items.back().Colour, kAltUnitsBrown);
}

TEST_F(SolutionLayoutTest, AlternativeUnitsInBrownBraces) {
  const std::int32_t d = Var("D", 1500.0L, kFixed0, "m");
  At(d).AltUnits = "km";
  const SolutionDisplay out = Entry(d);
  // The braces, value and units are drawn as several runs, so the brown ones are joined before the
  // comparison. 1500 m is 1.5 km, and the decimal shows although D's own form has none.
  std::string brown;
  for (const DisplayItem& i : out.Items)
    if (i.Kind == DisplayItemKind::Text && i.Colour == kAltUnitsBrown)
      brown += i.Text;
  EXPECT_EQ(brown, "{1.5[km]}");
  // "{" stands one character right of the units' end: "D" at 14, " = 1500 "
  // at 21 (8 characters, to column 11), "[m]" from 77 to 98.
  const DisplayItem* open = FindText(out, "{1.5");
  ASSERT_NE(open, nullptr);
  EXPECT_EQ(open->Box.Left, 98 + kCharWidth);
  EXPECT_FALSE(HasErrorOrWarning());

  At(d).AltUnits = "kg";  // not a length: no alternative value, no error
  const SolutionDisplay failed = Entry(d);
  for (const DisplayItem& i : failed.Items) EXPECT_NE(i.Colour, kAltUnitsBrown);
  EXPECT_FALSE(HasErrorOrWarning());
  // Without the alternative value the rectangle ends 6 pixels after the units, as for an ordinary
  // entry.
  EXPECT_EQ(At(d).SolnRect.Right, 98 + 6);
}

TEST_F(SolutionLayoutTest, NamesDrawSubscriptsSuperscriptsAndGreekLetters) {
  // Slot 8 is the Symbol font and 10 its small form for scripts. A second underscore turns into a
  // comma within the same subscript: "1," takes two small characters, so the "2" of T_1_2 follows
  // at 21 + 10 = 31. A Greek name may also be a mere prefix, as in DELTAT.
  struct Case {
    const char* name;
    std::vector<DrawnRun> runs;
  };
  // Base at (14, 10); subscripts a third of the 16-pixel line lower.
  const Case cases[] = {
      {"T_1_2", {{"T", 14, 10, 0}, {"1,", 21, 15, 6}, {"2", 31, 15, 6}}},
      {"X[3]", {{"X", 14, 10, 0}, {"3", 21, 15, 6}}},
      {"alpha", {{"a", 14, 10, 8}}},
      {"Alpha_2", {{"a", 14, 10, 8}, {"2", 21, 15, 6}}},
      {"DELTAT", {{"D", 14, 10, 8}, {"T", 21, 10, 0}}},
      {"T_alpha", {{"T", 14, 10, 0}, {"a", 21, 15, 10}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Runs(Name(c.name)), c.runs);
  }
  int col = 0;
  Name("T_1_2", &col);
  // Drawn width 7 + 10 + 5 = 22: (7 - 2 + 22) div 7 = 3 columns.
  EXPECT_EQ(col, 5);
}

TEST_F(SolutionLayoutTest, BarAccentDrawsALineOverTheBase) {
  const SolutionDisplay d = Name("X_BAR");
  EXPECT_EQ(Runs(d), (std::vector<DrawnRun>{{"X", 14, 10, 0}}));
  // The accent suffix isn't written as text; it becomes a level line as wide as the base
  // character, in the top quarter or so of the layout line.
  const DisplayItem* bar = FindKind(d, DisplayItemKind::Line);
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->Box.Left, 14);
  EXPECT_EQ(bar->Box.Right, 21);
  EXPECT_EQ(bar->Box.Top, bar->Box.Bottom);
  EXPECT_GE(bar->Box.Top, 10);
  EXPECT_LT(bar->Box.Top, 10 + kLineHeight / 4 + 1);

  const SolutionDisplay dot = Name("X_DOT");
  const DisplayItem* disc = FindKind(dot, DisplayItemKind::Dot);
  ASSERT_NE(disc, nullptr);
  EXPECT_EQ(disc->Box.Left, 14 + 7 / 2);  // centred on the base
  EXPECT_EQ(disc->Box.Top, 10);           // on the line's top edge
}

TEST_F(SolutionLayoutTest, SuperscriptStandsAboveItsSubscript) {
  // A "|" in a shown name makes lines 4/3 of the font height (19) and
  // moves scripts a fifth of a line.
  Var("T|2", 1.0L);
  // A fifth of the 19-pixel line is 3 in whole pixels, so a superscript stands at 10 - 3 - 1 = 6
  // and a subscript at 10 + 3 = 13. The variable added above sets this line height for both names,
  // since Name() adds none itself.
  EXPECT_EQ(
      Runs(Name("T|2")),
      (std::vector<DrawnRun>{{"T", 14, 10, 0}, {"2", 21, 10 - 3 - 1, 6}}));
  // Both scripts start at x = 21, right after the base, and the superscript is drawn first
  // although it comes last in the name.
  EXPECT_EQ(
      Runs(Name("T_1|2")),
      (std::vector<DrawnRun>{
          {"T", 14, 10, 0}, {"2", 21, 10 - 3 - 1, 6}, {"1", 21, 10 + 3, 6}}));
}

TEST_F(SolutionLayoutTest, EntryTextAndRectangle) {
  const std::int32_t x = Var("X", 2.5L, kFixed1, "m");
  const SolutionDisplay d = Entry(x);
  // The text " = 2.5 " has 7 characters with its blanks, so it runs from x = 21 to 70, where the
  // units start.
  EXPECT_EQ(Runs(d), (std::vector<DrawnRun>{{"X", 14, 10, 0},
                                            {" = 2.5 ", 21, 10, 0},
                                            {"[", 70, 10, 0},
                                            {"m", 77, 10, 0},
                                            {"]", 84, 10, 0}}));
  // left = 2 x 7 - 3; right = units' end 91 + 6; top = y - 2; bottom =
  // top + line height.
  EXPECT_EQ(At(x).SolnRect, (TRect{11, 8, 97, 24}));
}

TEST_F(SolutionLayoutTest, StringEntryIsQuotedWithoutUnits) {
  const std::int32_t s = Var("s$", 0.0L, DecForm{DecStyle::StrVar, 0}, "m");
  At(s).isStringVar = true;
  // A string variable's Value holds what StoreStringValue returns for the text, not a number. The
  // units "m" given above must not appear.
  At(s).Value = StoreStringValue("hot");
  const SolutionDisplay d = Entry(s);
  EXPECT_NE(FindText(d, " = 'hot' "), nullptr);
  EXPECT_EQ(FindText(d, "["), nullptr);
}

TEST_F(SolutionLayoutTest, HiliteDigitDecidesTheEntrysDecoration) {
  const std::int32_t x = Var("X", 2.5L, kFixed1, "m");
  const Rect32 box{11, 8, 97, 24};
  // A Show code of 0 hides the variable: the entry draws nothing at all.
  At(x).Show = 0;
  EXPECT_TRUE(Entry(x).Items.empty());

  At(x).Show = PackFormatCode(0, 0, kHiliteUnderline, 0);
  const SolutionDisplay underlined = Entry(x);
  const DisplayItem* under = FindKind(underlined, DisplayItemKind::Line);
  ASSERT_NE(under, nullptr);
  // The underline runs over the full width of the entry's rectangle, 2 pixels above its bottom
  // edge at 24.
  EXPECT_EQ(under->Box, (Rect32{11, 22, 97, 22}));

  At(x).Show = PackFormatCode(0, 0, kHiliteBold, 0);
  const SolutionDisplay bold = Entry(x);
  // Bold applies to the name and to the value text alike.
  EXPECT_EQ(FindText(bold, "X")->Slot, kSlotBold);
  EXPECT_EQ(FindText(bold, " = 2.5 ")->Slot, kSlotBold);

  At(x).Show = PackFormatCode(0, 0, kHiliteBox, 0);
  const SolutionDisplay boxed = Entry(x);
  const DisplayItem* frame = FindKind(boxed, DisplayItemKind::Frame);
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->Box, box);

  // Background yellow, text red: the fill comes before the text.
  At(x).Show = PackFormatCode(2, 1, kHiliteNormal, 0);
  const SolutionDisplay filled = Entry(x);
  // Checked with ASSERT because front() on an empty vector is undefined behaviour.
  ASSERT_FALSE(filled.Items.empty());
  EXPECT_EQ(filled.Items.front().Kind, DisplayItemKind::Fill);
  EXPECT_EQ(filled.Items.front().Box, box);
  EXPECT_EQ(filled.Items.front().Colour, (RGBColour{255, 255, 0}));
  EXPECT_EQ(FindText(filled, "X")->Colour, kRed);
}

TEST_F(SolutionLayoutTest, SelectionIsInvertedOnTheScreenOnly) {
  const std::int32_t x = Var("X", 2.5L, kFixed1, "m");
  // A Show code of -1 marks the entry as selected. The inversion covers the same rectangle as
  // SolnRect.
  At(x).Show = -1;
  const SolutionDisplay selected = Entry(x);
  const DisplayItem* inverted = FindKind(selected, DisplayItemKind::Invert);
  ASSERT_NE(inverted, nullptr);
  EXPECT_EQ(inverted->Box, (Rect32{11, 8, 97, 24}));

  // Scale 1 and margin 0 leave the horizontal measures as they were, so printing is what makes the
  // inversion go away.
  metrics_.SetPrinting(1.0L, 0);
  EXPECT_EQ(FindKind(Entry(x), DisplayItemKind::Invert), nullptr);
}

TEST_F(SolutionLayoutTest, PaperRectangleRoundsHalvesToEven) {
  const std::int32_t x = Var("X", 2.5L, kFixed1, "m");
  // 1.25 printer pixels per screen pixel: 2 x 1.25 = 2.5 rounds to 2.
  metrics_.SetPrinting(1.25L, 20);
  // The display isn't needed: the call is made for the rectangle it stores in SolnRect.
  Entry(x);
  // left = 2 x 7 + 20 - 3; right = 91 + 6 + 20; top = 10 - 2; bottom =
  // top + 14 - 2.
  EXPECT_EQ(At(x).SolnRect, (TRect{31, 8, 117, 20}));
}

TEST_F(SolutionLayoutTest, ComplexPairIsWrittenOnceAsTheRealPart) {
  G().MainBlock->doComplex = true;
  G().ImagUnitChar = 'i';
  const std::int32_t re = Var("X_r", 3.0L, kFixed0);
  const std::int32_t im = Var("X_i", 4.0L, kFixed0);
  // The two parts point at each other through PVarNo. The entry of the real part writes both
  // values under the common name "X", without the _r suffix.
  At(re).EType = RealImagType::realPart;
  At(re).PVarNo = im;
  At(im).EType = RealImagType::imagPart;
  At(im).PVarNo = re;
  struct Case {
    const char* name;
    std::int32_t cs;
    DecForm re_form;
    Real re_value;
    std::vector<std::string> texts;
  };
  // The fourth value of the format code chooses between rectangular (0) and polar degrees (1). In
  // the last case the real part 1e-9 is dropped under the automatic form, which leaves two blanks
  // before the 4; the angle sign \xD0 is a text run of its own.
  const Case cases[] = {
      {"rectangular", 0, kFixed0, 3.0L, {"X", " = 3 + 4 i "}},
      // |3 + 4i| = 5 at atan(4/3) = 53.13 degrees.
      {"polar degrees",
       1,
       kFixed2,
       3.0L,
       {"X", " = 5.00", "\xD0", "53.13\xB0 "}},
      {"Auto real part near 0", 0, kAuto, 1e-9L, {"X", " =  4 i "}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    At(re).Show = PackFormatCode(0, 0, 1, c.cs);
    At(re).DisplayF = c.re_form;
    At(re).Value = c.re_value;
    const SolutionDisplay d = Entry(re);
    std::vector<std::string> texts;
    for (const DrawnRun& r : Runs(d)) texts.push_back(r.text);
    EXPECT_EQ(texts, c.texts);
  }
  // The last case left the code at rectangular, so no angle sign may appear before Show is
  // changed.
  EXPECT_EQ(FindText(Entry(re), "\xD0"), nullptr);
  // The code written as a plain number gives the polar form, like the packed code with 1 in its
  // fourth place above.
  At(re).Show = 1001;
  const SolutionDisplay polar = Entry(re);
  ASSERT_NE(FindText(polar, "\xD0"), nullptr);
  EXPECT_EQ(FindText(polar, "\xD0")->Slot, kSlotSymbol);
  // The imaginary part is already in the entry of its real part, so an entry of its own would show
  // it twice.
  EXPECT_TRUE(Entry(im).Items.empty());
}

TEST_F(SolutionLayoutTest, UncertaintyTextWhileResultsAreShown) {
  const std::int32_t x = Var("X", 10.0L, kFixed1);
  const std::int32_t r = Var("R", 20.0L, kFixed1);
  const std::int32_t m = Var("M", 4.0L, kFixed1);
  const std::int32_t u = Var("U", 0.3L, kFixed2);
  At(x).Uncertainty = 0.5L;
  At(r).Uncertainty = 0.25L;
  At(r).RelativeUC = true;
  UncertaintyResultsRec& results = G().UncertaintyResults;
  // These two lists go together by position: the uncertainty of MeasuredVars[0], M, is the value
  // of UncertaintyVarNo[0], U.
  results.MeasuredVars = {m};
  results.UncertaintyVarNo = {u};
  Real value = 0.0L;
  // The uncertainties are set at this point, but nothing is shown until the results are marked as
  // shown.
  EXPECT_EQ(UncertaintyText(x, value), "");
  results.Shown = true;
  struct Case {
    std::int32_t var;
    const char* text;
    Real uncertainty;
  };
  // X has an absolute uncertainty and R a relative one, so R shows 0.25 x 20 = 5.0. The text uses
  // the variable's own display form. The literals are split after \xB1 because the digits that
  // follow would be read as part of the hex escape.
  const Case cases[] = {
      {x,
       "\xB1"
       "0.5",
       0.5L},
      {r,
       "\xB1"
       "5.0",
       5.0L},  // a quarter of 20
      {m,
       "\xB1"
       "0.3",
       0.3L},  // U holds it; M's own format
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(UncertaintyText(c.var, value), c.text);
    EXPECT_EQ(value, c.uncertainty);
  }
  // The uncertainty is part of the value's text run, ahead of the closing blank.
  EXPECT_NE(FindText(Entry(x),
                     " = 10.0\xB1"
                     "0.5 "),
            nullptr);
}

TEST_F(SolutionLayoutTest, SensitivityGridTextsAndCentring) {
  const std::int32_t z = Var("Z", 3.5L, kFixed2);
  const std::int32_t x = Var("X", 1.0L, kFixed1);
  MinMaxStateRec& m = G().MinMaxState;
  m.IsResult = true;
  m.ObjectiveVarNo = z;
  m.IndependentVarNos = {x};
  SensitivityResultRec& s = G().SensitivityResult;
  s.Computed = true;
  s.StepPercent = 5.0L;
  // The variable's upper value is left unset while the objective's is given, to show that an unset
  // number gives an empty cell and doesn't disturb its neighbours.
  s.Rows = {{/*ObjectiveLower=*/3.75L, /*VariableLower=*/0.9L,
             /*VariableUpper=*/kInputNotSet, /*ObjectiveUpper=*/3.5L}};
  // (135 - 4 x 7) / 2 / 7 = 7.6 rounds to 8, less 1: seven blanks.
  EXPECT_EQ(CenterInCell("Vary", metrics_), "       Vary");
  EXPECT_EQ(CenterInCell("", metrics_), "");
  // PanelHeight isn't set here, and the grid's top is expected to count from the plain kTop.
  SolutionLayoutInputs in;
  in.TabStripShown = true;
  in.TabCaptions = {"Main"};
  in.SelectedTabIndex = 0;
  const SolutionDisplay d = Layout(in);
  ASSERT_TRUE(d.GridVisible);
  // One heading row and one row for X. This and the check before it are ASSERTs because the lines
  // below index into the cells.
  ASSERT_EQ(d.Grid.RowCount(), 2);
  EXPECT_EQ(d.Grid.Cells[0][0], "       Vary");
  EXPECT_EQ(d.Grid.Cells[0][1], CenterInCell("-5%", metrics_));
  EXPECT_EQ(d.Grid.Cells[0][4], CenterInCell("+5%", metrics_));
  // The cells run from the lower side over the current value to the upper side, which isn't the
  // order of the members in Rows: name, lower variable 0.9, its objective 3.75, present value 1.0,
  // upper variable (blank), its objective 3.50. Variables use X's form with one decimal and
  // objectives use Z's with two.
  EXPECT_EQ(d.Grid.Cells[1],
            (std::vector<std::string>{"X", "0.9", "3.75", "1.0", "", "3.50"}));
  // Unit settings, optimisation line, then the grid's line.
  EXPECT_EQ(d.GridTop, kTop + 2 * kLineHeight);
}

TEST_F(SolutionLayoutTest, OnlyVisibleLinesAreDrawn) {
  // V100 to V159 have names of equal length, so their alphabetical order is also the order of
  // their numbers.
  for (int i = 0; i < 60; ++i) Var("V" + std::to_string(100 + i), i);
  SolutionLayoutInputs in;
  in.Width = 20;  // one column
  in.ScrollY = 20 * kLineHeight;
  in.ClientHeight = 5 * kLineHeight;
  const SolutionDisplay d = Layout(in);
  int drawn = 0;
  // An entry that is skipped keeps its empty SolnRect, so counting the filled ones counts the
  // entries that were laid out.
  for (int n = 1; n <= 60; ++n)
    if (At(n).SolnRect != TRect{}) ++drawn;
  // Lines 19 to 25 lie within a line of the visible part.
  EXPECT_GE(drawn, 5);
  EXPECT_LE(drawn, 8);
  // The extent counts every line: heading, blank, 60 entries and the rest.
  EXPECT_GT(d.ScrollHeight, 62 * kLineHeight);
}

TEST_F(SolutionLayoutTest, PaperHeadingsAndWhatPaperAndCopiesLeaveOut) {
  Var("X", 2.5L, kFixed1, "m");
  // Two warnings are present in every case, so where their line is missing it is the output device
  // that leaves it out.
  G().WarningList.assign(2, "w");
  struct Case {
    const char* name;
    bool printing;
    std::vector<std::string> tabs;
    const char* heading;  // null: none
    bool unit_settings;
    bool time;
  };
  const Case cases[] = {
      {"screen", false, {}, nullptr, true, true},
      {"paper, Main", true, {}, "SOLUTION", true, false},
      {"paper, Key Variables",
       true,
       {"Main", "Key Variables"},
       "KEY VARIABLES",
       false,
       false},
      {"clipboard", false, {}, nullptr, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets metrics of its own, so the paper or clipboard setting of one doesn't carry
    // over to the next.
    FixedWidthTextMetrics metrics(kCharWidth, kFontHeight, kSmallWidth);
    if (c.printing) metrics.SetPrinting(1.0L, 30);
    if (std::string_view(c.name) == "clipboard") metrics.SetToClip();
    SolutionLayoutInputs in;
    in.TabCaptions = c.tabs;
    in.TabStripShown = !c.tabs.empty();
    // With tabs the second one, Key Variables, is selected; -1 stands for no selection.
    in.SelectedTabIndex = c.tabs.empty() ? -1 : 1;
    PlainLineCounter lines;
    SolutionLayout layout(metrics, lines);
    // Calls the layout directly, since Layout() would use the fixture's metrics_ instead of this
    // case's.
    const SolutionDisplay d = layout.DisplaySolution(in);
    bool has_time = false;
    bool has_warnings = false;
    for (const DrawnRun& r : Runs(d)) {
      has_time |= r.text.starts_with("Calculation time = ");
      has_warnings |= r.text.starts_with("2 warnings");
    }
    EXPECT_EQ(has_time, c.time);
    // The warnings line goes with the time line: both are on the screen and both are missing on
    // paper and in copies.
    EXPECT_EQ(has_warnings, c.time);
    EXPECT_EQ(FindText(d, "Unit Settings: SI C kPa kJ mass deg") != nullptr,
              c.unit_settings);
    if (!c.heading) continue;
    const DisplayItem* heading = FindText(d, c.heading);
    ASSERT_NE(heading, nullptr);
    EXPECT_EQ(heading->Slot, kSlotBold);
    EXPECT_EQ(heading->Box.Left, 30);  // column 0 at the margin
    EXPECT_EQ(heading->Box.Top, kTop);
  }
}

// A print job whose pages hold 5 lines from line 1.
class FiveLinePages : public PrintJobLink {
 public:
  void ClearPage() override {}
  void RedrawPage() override {}
  void AdvancePrintLines(std::int32_t lines) override {
    PrintLine += lines;
    if (PrintLine + 3 <= kLinesPerPage) return;
    ++PageNumber;
    PrintLine = 1;
  }
  static constexpr int kLinesPerPage = 5;
};

TEST_F(SolutionLayoutTest, PaperLinesComeFromThePrintJob) {
  for (int i = 0; i < 4; ++i) Var("V" + std::to_string(i), i);
  metrics_.SetPrinting(1.0L, 0);
  FiveLinePages job;
  // The counter takes the line positions from the job, so page changes made in AdvancePrintLines
  // decide where the layout writes next. The job is read again after the layout and must outlive
  // it.
  PrintJobLineCounter lines(job);
  SolutionLayout layout(metrics_, lines);
  SolutionLayoutInputs in;
  in.Width = 10;  // one column
  (void)layout.DisplaySolution(in);
  EXPECT_GT(job.PageNumber, 2);
  // Every entry stands on a line of its page.
  for (int n = 1; n <= 4; ++n) {
    SCOPED_TRACE(n);
    const int line = (At(n).SolnRect.Top + 2 - kTop) / kLineHeight;
    EXPECT_GE(line, 1);
    EXPECT_LT(line, FiveLinePages::kLinesPerPage);
  }

  FiveLinePages aborted;
  aborted.Aborted = true;
  PrintJobLineCounter stopped(aborted);
  SolutionLayout none(metrics_, stopped);
  // The first layout filled these rectangles. They have to be emptied, or an entry that the
  // stopped layout never reached would still look laid out.
  for (int n = 1; n <= 4; ++n) At(n).SolnRect = {};
  (void)none.DisplaySolution(in);
  EXPECT_NE(At(1).SolnRect, TRect{});  // the first line is laid out
  EXPECT_EQ(At(2).SolnRect, TRect{});  // then the builder stops
}

TEST_F(SolutionLayoutTest, SolutionTabOfUncertaintyResultsShowsPlainValues) {
  const std::int32_t x = Var("X", 10.0L, kFixed1);
  At(x).Uncertainty = 0.5L;
  G().UncertaintyResults.Shown = true;
  SolutionLayoutInputs in;
  in.TabStripShown = true;
  in.TabCaptions = {"Uncertainty Results", "Solution"};
  // Selects the "Solution" tab. X has an uncertainty and the results are shown, yet this tab must
  // give the value without the \xB1 part.
  in.SelectedTabIndex = 1;
  const SolutionDisplay d = Layout(in);
  EXPECT_NE(FindText(d, " = 10.0 "), nullptr);
  // The plain values are a matter of the selected tab: the flag must read true after the layout as
  // it did before it.
  EXPECT_TRUE(G().UncertaintyResults.Shown);
}

TEST_F(SolutionLayoutTest, CheckUnitsButtonHiddenWithoutAutomaticChecks) {
  G().FormatInfo.AutoCheckUnits = false;
  const SolutionDisplay d = Layout();
  EXPECT_FALSE(d.CheckUnitsVisible);
  // -1 says that there is no jump line. With automatic checks off even the message that all is
  // well is missing, so its absence doesn't read as a result.
  EXPECT_EQ(d.JumptoCheckUnits, -1);
  EXPECT_EQ(FindText(d, "No unit problems were detected."), nullptr);
}

// A document solved by the program, then laid out.
TEST_F(SolutionLayoutTest, SolvedDocumentLaysOutItsVariables) {
  G().FirstUnsolvedBlock = 3;  // left by an earlier calculation
  SetEquations("X = 2.5 [m]\nY = X * 2\n");
  (void)RunSolveCommand(CalcWindowsRec{});
  EXPECT_EQ(G().FirstUnsolvedBlock, 0);
  const SolutionDisplay d = Layout();
  // The runs are joined with "|" so that one search can check that a name is followed directly by
  // its value, wherever the entry stands in the window.
  std::string all;
  for (const DrawnRun& r : Runs(d)) all += r.text + "|";
  EXPECT_NE(all.find("X| = 2.5 |"), std::string::npos) << all;
  EXPECT_NE(all.find("Y| = 5 |"), std::string::npos) << all;
}

// x^2 + y = -a/2 and y = exp(x) with a = 2 have no real solution
// (x^2 + exp(x) > 0): the calculation ends without one, and the window
// shows the values of its block in grey under the notice; a, found while
// compiling, stays black.
TEST_F(SolutionLayoutTest, UnsolvedBlockIsShownInGrey) {
  SetEquations("a = 2\nx^2 + y = -a/2\ny = exp(x)\n");
  (void)RunSolveCommand(CalcWindowsRec{});
  EXPECT_EQ(G().FirstUnsolvedBlock, 1);
  const SolutionDisplay d = Layout();
  constexpr RGBColour kGrey{128, 128, 128};
  for (const char* name : {"x", "y", "a"}) {
    SCOPED_TRACE(name);
    const DisplayItem* item = FindText(d, name);
    ASSERT_NE(item, nullptr);
    // Grey is expected exactly when the name isn't "a", so this one line checks both the grey
    // variables and the one that must keep its colour.
    EXPECT_EQ(item->Colour == kGrey, std::string_view(name) != "a");
  }
  EXPECT_NE(FindText(d,
                     "Variables in gray type may not have been correctly "
                     "evaluated."),
            nullptr);
}

// x + y = 3, x + (1 + 1e-14) y = 3 + 2e-14 has the condition number 4e14
// (by hand), above the default limit 1e12: the solution comes with
// message 53 among the warnings that the window counts.
TEST_F(SolutionLayoutTest, IllConditionedSolutionCountsItsWarning) {
  // Subtracting the equations gives 1e-14 y = 2e-14, so y = 2 and x = 1: a solution exists, but
  // small rounding errors in the coefficients move it a lot.
  SetEquations("x + y = 3\nx + (1+1e-14)*y = 3 + 2e-14\n");
  (void)RunSolveCommand(CalcWindowsRec{});
  // An ASSERT, because the next check reads WarningList[0]. The exact count of one is also what
  // the singular "1 warning" below depends on.
  ASSERT_EQ(G().WarningList.size(), 1u);
  EXPECT_TRUE(G().WarningList[0].starts_with(
      "The equations in block 1 appear to be ill-conditioned (condition "
      "number="))
      << G().WarningList[0];
  EXPECT_NE(FindText(Layout(), "1 warning  (Click to show)"), nullptr);
}

}  // namespace
}  // namespace kyv
