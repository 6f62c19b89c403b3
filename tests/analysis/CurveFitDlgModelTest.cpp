// CurveFitDlgModelTest.cpp - the curve-fit dialogs without their widgets:
// the equation texts for the screen and the clipboard and their layout in
// the equation box; the fitted curve added to a plot with its equation,
// kept through a save; the fit and plot states of OK; the statistics texts
// and their copy; the guess dialog's checks.
#include "analysis/CurveFitDlgModel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "FixedWidthPlotTextMetrics.h"
#include "NistStrd.h"
#include "ProgramFixture.h"
#include "TempDir.h"
#include "analysis/CurveFitEquation.h"
#include "analysis/CurveFitGuesses.h"
#include "analysis/CurveFitStats.h"
#include "app/DocumentCommands.h"
#include "core/model/BlockRec.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/model/SettingsArea.h"
#include "core/model/VariableRec.h"
#include "core/settings/DefaultPreferences.h"
#include "plots/model/PlotList.h"
#include "plots/model/PlotRecs.h"

namespace kyv {
namespace KYV_TEST_UID {

// The screen texts hold the multiplication dot as this one byte. Expected texts below write it as
// a source character, so a test comparing them has to convert it first.
constexpr char kDot = '\xB7';

class CurveFitDlgModelTest : public ProgramTest {
 protected:
  // The order matters: the program state must exist before a plot is appended, and ThePlot()
  // indexes that plot without a check. A failed ASSERT here keeps googletest from running the test
  // body, so no test goes on without its plot.
  void SetUp() override {
    ProgramTest::SetUp();
    // The sound constant less one is the index. LogarithmicAxisKeepsPointsAboveZero counts beeps,
    // so a sound has to be chosen here for it to hear.
    G().FormatInfo.Sounds[kSoundUnexpected - 1] = 1;  // a beep
    G().FormatInfo.Sounds[kSoundError - 1] = 1;
    ASSERT_NE(AppendNewPlot(PlotFormState()), nullptr);
    PlotTabControlChange(PlotFormState());
  }

  // Needs a plot in the list. After NewDocument() the list is empty and a reference taken earlier
  // no longer holds.
  static MultiplePlotRec& ThePlot() { return *PlotFormState().PlotList[0]; }

  // A line of the plot with points (x, y), from a Lookup table.
  static PlotInfoRec& AddLine(const std::vector<Real>& x,
                              const std::vector<Real>& y) {
    auto line = std::make_unique<PlotInfoRec>();
    // A fitted line derives its own table number from this one, less 1000 for each step of the fit
    // kind: 2 becomes 2 - 1000 for a polynomial.
    line->TableNo = 2;
    line->NPts = static_cast<std::int32_t>(x.size());
    // Axis arrays are used from 1: index 1 is x and 2 is y. Entry 0 is a filler here and in the
    // names, limits and flags below.
    line->XYData[1] = x;
    line->XYData[2] = y;
    line->AxisName = {"", "T", "P"};
    line->XScale = line->YScale = 1;
    line->LogLinear = {0, 0, 0};
    line->MinV = {0, -100.0L, -100.0L};
    line->MaxV = {0, 100.0L, 100.0L};
    // Symbol, colour, hot wire and uncertainty are set to values a fitted line must not take over,
    // so a plain copy of the source line would fail the tests.
    line->SymbolNo = 3;
    line->ColorNo = 5;
    line->HotWire = true;
    line->DoUncertainty = {false, true, true};
    line->Uncertainty[2] = std::vector<Real>(x.size(), 0.1L);
    // Counted before the push, which gives the first line number 1, the next 2, and so on.
    line->PlotNo = static_cast<std::int32_t>(ThePlot().PlotInfoList.size()) + 1;
    ThePlot().PlotInfoList.push_back(std::move(line));
    // The list holds pointers, so the reference stays good when a fit later adds more lines to the
    // same plot.
    return *ThePlot().PlotInfoList.back();
  }

  // Ten points on y = 1.5 + 2 x, x = 1 ... 10.
  static PlotInfoRec& StraightLine() {
    std::vector<Real> x, y;
    for (int i = 1; i <= 10; ++i) {
      x.push_back(i);
      // Runs from y = 3.5 at x = 1 to y = 21.5 at x = 10. Point numbers and x values agree, which
      // lets a test give a range such as 3 to 8 in either sense.
      y.push_back(1.5L + 2.0L * i);
    }
    return AddLine(x, y);
  }

  std::size_t Boxes() { return services().boxes.size(); }
  // An empty text stands for no box at all, so a failed comparison reports a difference instead of
  // reading the back of an empty list.
  std::string LastBox() {
    return services().boxes.empty() ? std::string()
                                    : services().boxes.back().text;
  }
};

// Fit state made by hand: the equation texts are about the text alone.
struct EqnCase {
  const char* Name;
  std::int32_t Kind;
  std::int32_t Order;
  std::vector<Real> A;
  const char* X;
  const char* Y;
  // True writes the numbers, false the coefficient names with subscript marks. Without values the
  // signs stay plus, whatever the sign of A.
  bool Values;
  // Written with the source character for the dot; the test turns it into kDot before comparing.
  // Clip is compared as it stands.
  const char* Screen;
  const char* Clip;
};

TEST_F(CurveFitDlgModelTest, EquationTextsForScreenAndClipboard) {
  const std::string d(1, kDot);
  // The cases fix the precision too: 1.2345678912 shows six significant digits on the screen,
  // 1.23457, and nine on the clipboard, 1.23456789. A negative coefficient turns the joining sign,
  // so -2.5 gives " - 2.5" and not " + -2.5".
  const EqnCase cases[] = {
      {"line", 1, 1, {1.5L, 2.0L}, "X", "Y", true, "Y=1.5 + 2·X",
       "Y=1.5 + 2*X"},
      {"negative coefficient", 1, 2, {1.5L, -2.5L, 0.25L}, "X", "Y", true,
       "Y=1.5 - 2.5·X + 0.25·X\\u2\\", "Y=1.5 - 2.5*X + 0.25*X^2"},
      {"names without values", 1, 2, {1.5L, -2.5L, 0.25L}, "T", "P", false,
       "P=a\\d0\\ + a\\d1\\·T + a\\d2\\·T\\u2\\",
       "P=a\\d0\\ + a\\d1\\*T + a\\d2\\*T^2"},
      {"digits", 1, 0, {1.2345678912L}, "X", "Y", true, "Y=1.23457",
       "Y=1.23456789"},
      {"exponential", 2, 1, {2.5L, 0.3L}, "x", "y", true, "y=2.5·exp(0.3·x)",
       "y=2.5*exp(0.3*x)"},
      {"power", 3, 1, {1.7L, 2.2L}, "x", "y", true, "y=1.7·x\\u2.2\\",
       "y=1.7*x^(2.2)"},
      {"logarithmic", 4, 1, {1.5L, -2.0L}, "X", "Y", true, "Y=1.5 - 2·ln(X)",
       "Y=1.5 - 2 * ln(X)"},
      {"blanks leave the names", 1, 1, {1.5L, 2.0L}, " T 1", "P ", true,
       "P=1.5 + 2·T1", "P=1.5 + 2*T1"},
      {"unnamed X draws nothing", 1, 1, {1.5L, 2.0L}, "?9", "Y", true, "",
       ""},
  };
  CurveFitSettingsRec settings;
  CurveFit fit(settings);
  for (const EqnCase& c : cases) {
    SCOPED_TRACE(c.Name);
    settings.FitKind = c.Kind;
    settings.PolyOrder = c.Order;
    // One fit serves every case, so coefficients left by a longer case are cleared before a
    // shorter one is filled in.
    fit.A = {};
    for (std::size_t k = 0; k < c.A.size(); ++k) fit.A[k] = c.A[k];
    std::string screen = c.Screen;
    // In UTF-8 the source dot is two bytes, C2 B7. The lone B7 put in its place does not match the
    // search again, which is why the loop ends.
    for (std::size_t at; (at = screen.find("·")) != std::string::npos;)
      screen.replace(at, std::string("·").size(), d);
    // The second flag picks the target: false for the screen, true for the clipboard.
    EXPECT_EQ(MakeEqn(fit, settings, {c.Values, false, c.X, c.Y}), screen);
    EXPECT_EQ(MakeEqn(fit, settings, {c.Values, true, c.X, c.Y}), c.Clip);
  }
}

TEST_F(CurveFitDlgModelTest, UserEquationTakesNamesAndValuesWithTidySigns) {
  CurveFitSettingsRec settings;
  settings.FitKind = kFitUserEquation;
  CurveFit fit(settings);
  fit.NPars = 2;
  // Slot k holds the number of the coefficient whose value is A[k], and -1 marks a free slot. Here
  // A[1] = -2.5 is the value of a3, not of a1.
  fit.ROrderA = {0, 3, -1, -1, -1, -1, -1, -1, -1, -1};
  fit.A[0] = 1.5L;
  fit.A[1] = -2.5L;
  struct Case {
    const char* Equation;
    const char* Clip;
  };
  // Names match in either case, and only whole: XY stays although X becomes T. In the second case
  // a3 = -2.5 after a minus makes "--2.5", which is tidied to "+2.5".
  const Case cases[] = {
      {"y=a0+a3*x", "P=1.5-2.5*T"},
      {"Y=a0-a3*exp(X)", "P=1.5+2.5*EXP(T)"},
      {"Y=-a3+A0*XY", "P=+2.5+1.5*XY"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Equation);
    settings.UserEqnText = c.Equation;
    const std::string clip = MakeEqn(fit, settings, {true, true, "T", "P"});
    EXPECT_EQ(clip, c.Clip);
    EXPECT_EQ(clip.find("+-"), std::string::npos);
  }
  settings.UserEqnText = "y=a0+a3*x";
  EXPECT_EQ(MakeEqn(fit, settings, {false, false, "T", "P"}),
            "P=a\\d0\\+a\\d3\\*T");
  // A run of signs collapses to one: an even count of minuses gives plus, an odd count minus. So
  // "--" becomes "+", while "-+", "+-" and "---" become "-".
  EXPECT_EQ(TidySigns("a--b-+c+-d---e"), "a+b-c-d-e");
}

// With the fixed-width stand-in at 72 pixels per inch a character is half
// its point size wide and a text is 1.25 times its size high.
TEST_F(CurveFitDlgModelTest, EquationBoxLayoutPlacesScriptsAndWraps) {
  const FixedWidthPlotTextMetrics metrics;
  struct Glyph {
    char Ch;
    int X, Y, Size;
  };
  struct Case {
    const char* Name;
    const char* Text;
    int Width;
    std::vector<Glyph> Want;
  };
  // Widths are cut to whole pixels: the 7-pixel "2" is 3 wide, so the "x" after it goes from 9 to
  // 12. In the wrap case exactly 10 pixels are left after D, which is still enough, so E stays on
  // the line; after E only 5 are left and F moves down.
  const Case cases[] = {
      // Subscript 8 pt, half of "8" (10 px) down; superscript 2 px up.
      {"scripts", "Y=a\\d1\\-X\\u2\\", 200,
       {{'Y', 0, 2, 10}, {'=', 5, 2, 10}, {'a', 10, 2, 10}, {'1', 15, 7, 8},
        {'\x96', 19, 2, 10}, {'X', 24, 2, 10}, {'2', 29, 0, 8}}},
      // 7 pt inside a superscript, a quarter of "8" (8 px) down.
      {"subscript in superscript", "e\\uk\\d2\\\\x", 200,
       {{'e', 0, 2, 10}, {'k', 5, 0, 8}, {'2', 9, 2, 7}, {'x', 12, 2, 10}}},
      // Less than 10 px left: on at x = 15, 12 + 2 px lower.
      {"wrap", "ABCDEFGH", 30,
       {{'A', 0, 2, 10}, {'B', 5, 2, 10}, {'C', 10, 2, 10}, {'D', 15, 2, 10},
        {'E', 20, 2, 10}, {'F', 15, 16, 10}, {'G', 20, 16, 10},
        {'H', 15, 30, 10}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    const std::vector<EqnGlyph> got = LayoutEqnText(c.Text, c.Width, 72, metrics);
    // Has to be fatal, since the loop below indexes both lists by the same count.
    ASSERT_EQ(got.size(), c.Want.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(got[i].Ch, c.Want[i].Ch);
      EXPECT_EQ(got[i].X, c.Want[i].X);
      EXPECT_EQ(got[i].Y, c.Want[i].Y);
      EXPECT_EQ(got[i].PixelSize, c.Want[i].Size);
    }
  }
}

TEST_F(CurveFitDlgModelTest, PlotAddsThirtyOnePointsOverTheFittedRange) {
  PlotInfoRec& source = StraightLine();
  CurveFitDlgModel m(1);
  m.Activate();
  EXPECT_EQ(m.XName, "T");
  EXPECT_EQ(m.YName, "P");
  ASSERT_EQ(m.LastPt, 10);
  m.SetRange(3, 8);  // x = 3 ... 8 of the axis' -100 ... 100
  m.Settings().PlaceOnPlot = false;
  // OK works in two steps. With no valid fit it fits, sets DidFit and returns false; pressed again
  // with the fit still valid, it adds the line and returns true.
  ASSERT_FALSE(m.OKPressed(nullptr));
  ASSERT_TRUE(m.DidFit);
  EXPECT_FALSE(PlotFormState().PlotAdded);  // a fit alone adds no plot
  EXPECT_TRUE(m.OKPressed(nullptr));
  EXPECT_TRUE(PlotFormState().PlotAdded);
  ASSERT_EQ(ThePlot().PlotInfoList.size(), 2U);
  const PlotInfoRec& fitted = *ThePlot().PlotInfoList[1];
  // The source's table number less 1000 times the fit kind, and a polynomial is kind 1.
  // KindSetsTheFittedLinesTableNumber checks the same rule for kind 3.
  EXPECT_EQ(fitted.TableNo, 2 - 1000);
  EXPECT_EQ(fitted.PlotNo, 2);
  ASSERT_EQ(fitted.NPts, 31);
  ASSERT_EQ(fitted.XYData[1].size(), 31U);
  for (int i = 0; i < 31; ++i) {
    // Thirty equal steps make 31 points with both ends included. For i = 6 x is 4 and y is 9.5;
    // for i = 30 x is 8, the end of the range.
    const Real x = 3.0L + 5.0L * i / 30.0L;
    EXPECT_NEAR(static_cast<double>(fitted.XYData[1][i]), static_cast<double>(x),
                1e-12);
    // The tolerance is wider than for x because y is computed from fitted coefficients, which
    // carry the rounding of the least-squares solution.
    EXPECT_NEAR(static_cast<double>(fitted.XYData[2][i]),
                static_cast<double>(1.5L + 2.0L * x), 1e-9);
  }
  // The fitted line gets its own look and no uncertainties; the scale it must share with the
  // source line to be drawn against the same axis.
  EXPECT_EQ(fitted.SymbolNo, 0);
  EXPECT_EQ(fitted.ColorNo, 2);
  EXPECT_EQ(fitted.SymbolSize, 6);
  EXPECT_FALSE(fitted.HotWire);
  EXPECT_FALSE(fitted.DoUncertainty[2]);
  EXPECT_TRUE(fitted.Uncertainty[2].empty());
  EXPECT_EQ(fitted.YScale, source.YScale);
  EXPECT_TRUE(ThePlot().PlotTextList.empty());
  EXPECT_FALSE(G().DocumentSaved);
}

TEST_F(CurveFitDlgModelTest, KindSetsTheFittedLinesTableNumber) {
  PlotInfoRec& source = StraightLine();
  source.TableNo = 1;
  CurveFitDlgModel m(1);
  m.Activate();
  m.Settings().PlaceOnPlot = false;
  // Every x and y of the straight line is above zero, as a power fit needs if it works on
  // logarithms. Kind 3 then gives 1 - 3000 = -2999.
  m.SetKind(kFitPower);
  ASSERT_FALSE(m.OKPressed(nullptr));
  ASSERT_TRUE(m.OKPressed(nullptr));
  EXPECT_EQ(ThePlot().PlotInfoList.back()->TableNo, 1 - 3000);
}

TEST_F(CurveFitDlgModelTest, LogarithmicAxisKeepsPointsAboveZero) {
  std::vector<Real> x, y;
  for (int i = -2; i <= 7; ++i) {
    x.push_back(i);
    // y falls from 5 at x = -2 to -4 at x = 7, so both ends of the fitted line have a coordinate
    // that a logarithmic axis cannot show.
    y.push_back(3.0L - i);  // y <= 0 from x = 3 on
  }
  PlotInfoRec& line = AddLine(x, y);
  line.LogLinear = {0, 1, 1};
  // These axis minimums are what replaces the values that are zero or less: 0.1 for x and 0.01 for
  // y.
  line.MinV = {0, 0.1L, 0.01L};
  CurveFitDlgModel m(1);
  m.Activate();
  m.Settings().PlaceOnPlot = false;
  ASSERT_FALSE(m.OKPressed(nullptr));
  // Taken between the two presses, so that only a beep from adding the line counts, not one from
  // the fit.
  const int beeps = services().beeps;
  ASSERT_TRUE(m.OKPressed(nullptr));
  EXPECT_GT(services().beeps, beeps);  // the "Unexpected" sound
  const PlotInfoRec& fitted = *ThePlot().PlotInfoList.back();
  for (int i = 0; i < 31; ++i) {
    // x goes in steps of 0.3. The points i = 0 to 6 lie at or below -0.2 and move to 0.1; y drops
    // below zero from i = 17, x = 3.1. No point falls on either limit, so rounding cannot change
    // which side it is on.
    const Real xi = -2.0L + 9.0L * i / 30.0L;
    SCOPED_TRACE(i);
    EXPECT_NEAR(static_cast<double>(fitted.XYData[1][i]),
                xi <= 0 ? 0.1 : static_cast<double>(xi), 1e-12);
    if (3.0L - fitted.XYData[1][i] <= 0) {
      EXPECT_EQ(fitted.XYData[2][i], 0.01L);
    }
    EXPECT_GT(fitted.XYData[2][i], 0.0L);
  }
}

TEST_F(CurveFitDlgModelTest, EquationsStackOnThePlotAndSurviveASave) {
  // The four fonts differ so that the result shows which entry was taken: the equation has font 3.
  // Its size of 13 is none of the four sizes, so it is worked out and not copied.
  SetInt16Group(G().FormatInfo.AxisFontNo, {1, 2, 3, 4});
  SetInt16Group(G().FormatInfo.AxisSizeNo, {10, 12, 14, 16});
  StraightLine();
  MultiplePlotRec& plot = ThePlot();
  // The first equation is expected at 120, 52, which is 50 to the right of H0 and 12 below VMax.
  plot.H0 = 70;
  plot.VMax = 40;
  for (int n = 0; n < 3; ++n) {
    // A new model for each round starts without a fit, so the two presses add one line and one
    // text every time.
    CurveFitDlgModel m(1);
    m.Activate();
    m.Settings().PlaceOnPlot = true;
    ASSERT_FALSE(m.OKPressed(nullptr));
    ASSERT_TRUE(m.OKPressed(nullptr));
  }
  ASSERT_EQ(plot.PlotTextList.size(), 3U);
  for (int n = 0; n < 3; ++n) {
    SCOPED_TRACE(n);
    const PlotTextRec& t = *plot.PlotTextList[n];
    // 13-pixel texts stand 16 high: every other step of 12 (they were 12
    // apart and covered each other).
    EXPECT_EQ(t.theRect.Left, 120);
    // The tops are 52, 76 and 100. A text at 52 reaches down to 68, so the step at 64 is still
    // covered and 76 is the first clear one.
    EXPECT_EQ(t.theRect.Top, 52 + 24 * n);
    EXPECT_EQ(t.theText, "P=1.5 + 2\xB7T");
    EXPECT_EQ(t.LegendPlotNo, 2 + n);
    EXPECT_EQ(t.FontNo, 3);
    EXPECT_EQ(t.SizeNo, 13);
    EXPECT_TRUE(t.Opaque);
  }

  TempDir dir;
  const std::string file = (dir.path() / "Fit.KYV").string();
  // A copy, because NewDocument() below empties the plot list, after which the reference `plot`
  // must not be used.
  const std::vector<Real> xs = plot.PlotInfoList[1]->XYData[1];
  ASSERT_TRUE(SaveDocument(file, false, false));
  // Clearing the document first makes sure that what is checked afterwards came from the file and
  // not from memory.
  NewDocument();
  ASSERT_TRUE(PlotFormState().PlotList.empty());
  ASSERT_TRUE(ReadaFile(file));
  ASSERT_EQ(PlotFormState().PlotList.size(), 1U) << LastBox();
  const MultiplePlotRec& back = *PlotFormState().PlotList.at(0);
  ASSERT_EQ(back.PlotInfoList.size(), 4U);
  EXPECT_EQ(back.PlotInfoList[1]->TableNo, 2 - 1000);
  EXPECT_EQ(back.PlotInfoList[1]->NPts, 31);
  // Compared exactly, without a tolerance: the save has to keep the full precision of the points.
  EXPECT_EQ(back.PlotInfoList[1]->XYData[1], xs);
  ASSERT_EQ(back.PlotTextList.size(), 3U);
  EXPECT_EQ(back.PlotTextList[2]->theText, "P=1.5 + 2\xB7T");
  EXPECT_EQ(back.PlotTextList[2]->LegendPlotNo, 4);
}

// A text already where the equation would go keeps it off: the equation
// moves down until it clears the text's measured box.
TEST_F(CurveFitDlgModelTest, EquationKeepsOffTextsThere) {
  SetInt16Group(G().FormatInfo.AxisSizeNo, {10, 12, 14, 16});
  StraightLine();
  MultiplePlotRec& plot = ThePlot();
  plot.H0 = 70;
  plot.VMax = 40;
  auto title = std::make_unique<PlotTextRec>();
  title->theText = "Measured pressures";
  // The box begins 30 pixels to the right of the equation's left edge at 120, so comparing corners
  // would miss the overlap; the widths have to count.
  SetSmallRect(title->theRect, 150, 45, 260, 70);
  plot.PlotTextList.push_back(std::move(title));
  CurveFitDlgModel m(1);
  m.Activate();
  m.Settings().PlaceOnPlot = true;
  ASSERT_FALSE(m.OKPressed(nullptr));
  ASSERT_TRUE(m.OKPressed(nullptr));
  ASSERT_EQ(plot.PlotTextList.size(), 2U);
  const PlotTextRec& eqn = *plot.PlotTextList[1];
  EXPECT_EQ(eqn.theRect.Left, 120);
  EXPECT_EQ(eqn.theRect.Top, 76);  // 52 and 64 lie over the text
}

TEST_F(CurveFitDlgModelTest, TooFewPointsForTheOrderAreRefused) {
  StraightLine();
  CurveFitDlgModel m(1);
  m.Activate();
  m.Settings().PolyOrder = 3;
  // Points 2 to 4 are three, while order 3 has the four coefficients a0 to a3. The refusal must
  // leave DidFit false, or the next OK would plot a fit that was not made.
  m.SetRange(2, 4);
  EXPECT_FALSE(m.OKPressed(nullptr));
  EXPECT_FALSE(m.DidFit);
  EXPECT_EQ(LastBox(), "A mininum of 4 data points are required.");
}

TEST_F(CurveFitDlgModelTest, OrderWrapsAndEveryChangeAsksForAFitAgain) {
  StraightLine();
  StraightLine();
  CurveFitDlgModel m(1);
  m.Activate();
  // Orders run from 0 to 6 and wrap as a ring of seven: 6 + 1 gives 0, 0 - 1 gives 6, and 6 - 5
  // gives 1.
  m.Settings().PolyOrder = 6;
  m.StepOrder(+1);
  EXPECT_EQ(m.Settings().PolyOrder, 0);
  m.StepOrder(-1);
  EXPECT_EQ(m.Settings().PolyOrder, 6);
  m.StepOrder(-5);
  ASSERT_EQ(m.Settings().PolyOrder, 1);
  struct Case {
    const char* Name;
    // A plain function pointer is enough since the lambdas capture nothing; each gets the model as
    // its argument.
    void (*Change)(CurveFitDlgModel&);
  };
  const Case cases[] = {
      {"line", [](CurveFitDlgModel& d) { d.SelectLine(1); }},
      {"range", [](CurveFitDlgModel& d) { d.SetRange(2, 9); }},
      {"form", [](CurveFitDlgModel& d) { d.SetKind(kFitExponential); }},
      {"order", [](CurveFitDlgModel& d) { d.StepOrder(+1); }},
      {"names", [](CurveFitDlgModel& d) { d.SetNames("T", "Q"); }},
      {"equation", [](CurveFitDlgModel& d) { d.SetMemo("Y = a0*X"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // Undoes the form left by an earlier case, so that each round fits a polynomial.
    m.SetKind(kFitPolynomial);
    // False also proves that the last change took effect: had DidFit still been set, this press
    // would have added a line and returned true.
    ASSERT_FALSE(m.OKPressed(nullptr));
    ASSERT_TRUE(m.DidFit);
    c.Change(m);
    EXPECT_FALSE(m.DidFit);
  }
}

TEST_F(CurveFitDlgModelTest, TypedEquationOutlivesANameChange) {
  StraightLine();
  CurveFitDlgModel m(1);
  m.Activate();
  // The memo still holds its prompt here, so the prompt is rewritten with the new names. Once the
  // user has typed an equation, a name change must leave it alone.
  m.SetNames("T", "Q");
  EXPECT_EQ(m.MemoText,
            "Enter your equation here in the form Q = f(T).   The "
            "coefficients that are to be determined must be represented as "
            "a0, a1, a2, ... a6.");
  m.SetMemo("Q = a0*T");
  m.SetNames("T", "R");
  EXPECT_EQ(m.MemoText, "Q = a0*T");
}

TEST_F(CurveFitDlgModelTest, StatisticsTextsAndTheirCopy) {
  CurveFitSettingsRec settings;
  CurveFit fit(settings);
  fit.N = 10;
  fit.RMS = 0.0123456L;
  fit.Bias = -2.5e-3L;
  // Already a percentage, so the text only rounds it to 99.87%.
  fit.R2 = 99.8712L;
  fit.NPars = 3;
  fit.A = {1.5L, -2.0L, 0.25L};
  fit.StdError = {0.01L, 0.002L, 3e-4L};
  // Grid row 0 holds the headings and row k + 1 belongs to coefficient ak; column 1 is the value
  // and column 2 the standard error.
  const CFStatsModel named(fit, settings);
  EXPECT_EQ(named.PointsText, "No. points = 10");
  EXPECT_EQ(named.RmsText, "rms = 1.2346E-02");
  EXPECT_EQ(named.BiasText, "bias = -2.5000E-03");
  EXPECT_EQ(named.R2Text, "R^2 = 99.87%");
  EXPECT_EQ(named.Grid[0][1], "         Value");
  EXPECT_EQ(named.Grid[3][0], "    a2");
  EXPECT_EQ(named.Grid[3][1], "  2.500000E-01");
  EXPECT_EQ(named.Grid[3][2], "  3.000000E-04");
  struct Case {
    const char* Name;
    int Left, Top, Right, Bottom;
    const char* Want;
  };
  // Corners are inclusive, with a tab between columns. A block that reaches the error column ends
  // each row with a return, the last one too; a block of values alone has returns only between
  // rows.
  const Case cases[] = {
      {"two columns, three rows", 1, 1, 2, 3,
       "  1.500000E+00\t  1.000000E-02\r  -2.000000E+00\t  2.000000E-03\r"
       "  2.500000E-01\t  3.000000E-04\r"},
      {"values", 1, 2, 1, 3, "  -2.000000E+00\r  2.500000E-01"},
      {"errors", 2, 1, 2, 1, "  1.000000E-02\r"},
      {"rows without coefficients", 1, 4, 2, 7, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(named.CopyText(c.Left, c.Top, c.Right, c.Bottom), c.Want);
  }

  // A user equation: iterations instead of R^2; a7 and a9 fitted unseen.
  settings.FitKind = kFitUserEquation;
  settings.IterationsUsed = 7;
  fit.R2 = -1.0L;
  fit.NPars = 4;
  // Rows go by coefficient number, not by slot: A[1] = 2 belongs to a2 and lands in row 3, leaving
  // row 2 for a1 blank. The values 3 and 4, of a7 and a9, have no row.
  fit.ROrderA = {0, 2, 7, 9, -1, -1, -1, -1, -1, -1};
  fit.A = {1.0L, 2.0L, 3.0L, 4.0L};
  const CFStatsModel user(fit, settings);
  EXPECT_EQ(user.R2Text, "No. iterations = 7");
  EXPECT_EQ(user.Grid[3][1], "  2.000000E+00");
  EXPECT_EQ(user.Grid[2][1], "");
  // The blank row of a1 is left out of the copy altogether, so a0 and a2 are parted by a single
  // return.
  EXPECT_EQ(user.CopyText(1, 1, 1, 7), "  1.000000E+00\r  2.000000E+00");
  for (int r = 4; r < kStatsGridRows; ++r) EXPECT_EQ(user.Grid[r][1], "");
}

// NIST's certified values for Pontius, rounded to the digits shown.
TEST_F(CurveFitDlgModelTest, PontiusStatisticsAreTheCertifiedValues) {
  const test::NistSet set = test::ReadNistSet("Pontius");
  // Missing data files skip the test rather than fail it.
  if (!set.Loaded) GTEST_SKIP() << "NIST data not found";
  AddLine(set.X, set.Y);
  CurveFitDlgModel m(1);
  m.Activate();
  m.Settings().PolyOrder = 2;
  ASSERT_FALSE(m.OKPressed(nullptr));
  ASSERT_TRUE(m.DidFit);
  const CFStatsModel s(m.Fit, m.Settings());
  EXPECT_EQ(s.PointsText, "No. points = 40");
  EXPECT_EQ(s.RmsText, "rms = 2.0518E-04");
  EXPECT_EQ(s.R2Text, "R^2 = 100.00%");
  // Each pair is a value and its standard error, for a0 to a2. The values span about eleven powers
  // of ten, so the small quadratic term shows whether the fit keeps its precision.
  const char* const want[3][2] = {{"  6.735658E-04", "  1.079386E-04"},
                                  {"  7.320592E-07", "  1.578174E-10"},
                                  {"  -3.160819E-15", "  4.866528E-17"}};
  for (int k = 0; k < 3; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(s.Grid[k + 1][1], want[k][0]);
    EXPECT_EQ(s.Grid[k + 1][2], want[k][1]);
  }
}

class CurveFitGuessTest : public CurveFitDlgModelTest {
 protected:
  void SetUp() override {
    CurveFitDlgModelTest::SetUp();
    // The names must be set before CheckUserEqn(), because the test equations are written in X and
    // Y.
    fit_.XAxisName = "X";
    fit_.YAxisName = "Y";
    settings_.FitKind = kFitUserEquation;
  }
  CurveFitSettingsRec settings_;
  // Must stay declared after settings_: members are built in the order of declaration and the fit
  // is constructed from the settings.
  CurveFit fit_{settings_};
};

TEST_F(CurveFitGuessTest, RowsCaptionAndLimits) {
  // Eight coefficients, a0 to a6 and a8, but the dialog shows rows for a0 to a6 only. The outer
  // blanks are there to be trimmed from the caption and the stored text.
  ASSERT_TRUE(fit_.CheckUserEqn(
      "  Y = a0 + a1*X + a2*X^2 + a3*X^3 + a4*X^4 + a5*X^5 + a6*X^6 + "
      "a8*X^8  "));
  // Set before the model is made, which takes its cell texts from the coefficients.
  fit_.Coefficient(1)->Guess = 2.5L;
  CFGuessModel g(fit_, settings_);
  EXPECT_EQ(g.Caption,
            "Y = a0 + a1*X + a2*X^2 + a3*X^3 + a4*X^4 + a5*X^5 + a6*X^6 + "
            "a8*X^8");
  EXPECT_EQ(settings_.UserEqnText, g.Caption);
  ASSERT_EQ(g.Rows.size(), 7U);
  EXPECT_EQ(g.Rows[6].Label, "    a6");
  EXPECT_EQ(g.Rows[1].Cells[0], "  2.5000E+00");
  EXPECT_EQ(g.MaxIterationsText, "100");

  // One iteration is refused and two are accepted, so 2 is the smallest limit. The refusal points
  // at the iterations box and leaves the stored 100 as it was.
  g.MaxIterationsText = "1";
  const auto refused = g.Apply();
  ASSERT_TRUE(refused.has_value());
  EXPECT_TRUE(refused->IterationsBox);
  EXPECT_EQ(settings_.MaxIterations, 100);
  g.MaxIterationsText = "2";
  g.ToleranceText = "1e-6";
  EXPECT_FALSE(g.Apply().has_value());
  EXPECT_EQ(settings_.MaxIterations, 2);
  EXPECT_EQ(settings_.StopTolerance, 1e-6L);
}

TEST_F(CurveFitGuessTest, GuessOutsideItsBoundsIsNamed) {
  ASSERT_TRUE(fit_.CheckUserEqn("Y = a0 + a1*X"));
  CFGuessModel g(fit_, settings_);
  // The cells are guess, lower and upper limit. The guess 7 lies above the upper limit 3, and the
  // blanks around the numbers must not show in the message.
  g.Rows[1].Cells = {"  7", "  -1.5", " 3"};
  const std::size_t before = Boxes();
  const auto refused = g.Apply();
  ASSERT_TRUE(refused.has_value());
  EXPECT_EQ(refused->Row, 1);
  ASSERT_EQ(Boxes(), before + 1);
  EXPECT_EQ(LastBox(),
            "The guess value for a1 (7) is not within the specified lower "
            "(-1.5) and upper (3) limits.");
  // A refused entry is reported by its box alone; an error left set would outlast the dialog's
  // check.
  EXPECT_FALSE(HasError());
}

// A refused OK used to have stored the cells read before the bad one.
TEST_F(CurveFitGuessTest, RefusedOkChangesNothing) {
  ASSERT_TRUE(fit_.CheckUserEqn("Y = a0 + a1*X + a2*X^2"));
  VariableRec& a0 = *fit_.Coefficient(0);
  // Copies, since a0 refers to the live record that Apply() may write.
  const Real guess = a0.Guess, lower = a0.Lower, upper = a0.Upper;
  CFGuessModel g(fit_, settings_);
  g.Rows[0].Cells = {"5", "-10", "10"};
  // The bad cell sits in the middle row, so there is a good row before it and one after; neither
  // may be stored. Row 1, column 1 is the lower limit of a1.
  g.Rows[1].Cells = {"6", "oops", "10"};
  g.Rows[2].Cells = {"7", "-10", "10"};
  const auto refused = g.Apply();
  ASSERT_TRUE(refused.has_value());
  EXPECT_EQ(refused->Row, 1);
  EXPECT_EQ(refused->Col, 1);
  EXPECT_EQ(a0.Guess, guess);
  EXPECT_EQ(a0.Lower, lower);
  EXPECT_EQ(a0.Upper, upper);
  // The guess of a0 serves for a2 as well, as both start from the same default.
  EXPECT_EQ(fit_.Coefficient(2)->Guess, guess);
  // Only the bad cell is corrected. The second Apply() storing 5 and 10 shows that the model kept
  // the other typed cells through the refusal.
  g.Rows[1].Cells[1] = "-10";
  ASSERT_FALSE(g.Apply().has_value());
  EXPECT_EQ(a0.Guess, 5.0L);
  EXPECT_EQ(fit_.Coefficient(2)->Upper, 10.0L);
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
