// NewPlotLineTest.cpp - plot lines built from table columns: pairs with a
// missing value left out after one question per axis, string columns
// numbered by run, logarithmic axes checked, array indices, uncertainties
// and alternative units carried along; the axis titles of a first line
// and of new second scales; and every failure leaving the plot's stored
// records byte for byte as they were.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "CoreFixture.h"
#include "FixedWidthFontMetrics.h"
#include "MemoryLimit.h"
#include "ParametricTableFixture.h"
#include "core/document/VariableTable.h"
#include "core/errors/Messages.h"
#include "core/model/BlockRec.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/model/TableRecs.h"
#include "core/settings/DefaultPreferences.h"
#include "core/text/NameDisplay.h"
#include "files/PlotRecords.h"
#include "plots/dialogs/NewPlotLine.h"
#include "plots/model/PlotList.h"
#include "plots/model/PlotRecs.h"
#include "tables/TableForm.h"
#include "tables/data/TableColumns.h"

namespace kyv {
namespace KYV_TEST_UID {

constexpr std::int32_t kRuns = 8;
// Main-block variables and their Parametric columns.
constexpr std::int32_t kT = 1;      // 10, 20, ... 80 [C]
constexpr std::int32_t kP = 2;      // 101, 102, ... 108 [kPa]
constexpr std::int32_t kName = 3;   // strings
// Q is variable 4, but the table is made with three columns, so plotting it produces the
// lost-column failure.
constexpr std::int32_t kNoColumn = 4;  // a variable without a column

// Fixture: four variables in the main block, an eight-run Parametric table and one plot without
// lines. Setup() makes the template of a line, a test changes it, and Build() turns it into a
// stored line of that plot.
class NewPlotLineTest : public CoreTest {
 protected:
  // Table-driven tests call this again for a case, which brings back blanked cells and removes
  // lines already built.
  void SetUp() override {
    CoreTest::SetUp();
    FormatInfoRec& f = G().FormatInfo;
    // These give the default frame: the right edge is 120 + 535 = 655 and, with the top moved to
    // 71 by the tab row, the bottom is 71 + 356 = 427.
    f.PlotLeft = 120;
    f.PlotTop = 50;
    f.PlotWidth = 535;
    f.PlotHeight = 356;
    // The four entries differ so that a title's font and size tell which side they were taken
    // from: the X title must show font 2 and the Y title font 3.
    SetInt16Group(f.AxisFontNo, {1, 2, 3, 4});
    SetInt16Group(f.AxisSizeNo, {10, 12, 14, 16});
    AddMainVariable("T", "C");
    AddMainVariable("P", "kPa");
    AddMainVariable("Name$", "");
    AddMainVariable("Q", "m");
    MakeParametricTable();
    ASSERT_NE(AppendNewPlot(PlotFormState()), nullptr);
    PlotTabControlChange(PlotFormState());
  }

  static void AddMainVariable(const std::string& name,
                              const std::string& units) {
    AddVariable(name);
    G().CurrentBlock->Variable.back()->Units = units;
  }

  static void MakeParametricTable() {
    MultipleTableRec& table = MakeParametricTestTable(kRuns, 3);
    for (std::int32_t c = 1; c <= 3; ++c) {
      TDataLink& link = *table.Links[static_cast<std::size_t>(c - 1)];
      // Column 3 alone is marked as strings. T gets 10r and P 100 + r, so a pair torn apart can be
      // told from its values.
      link.isStrVar = c == kName;
      for (std::int32_t r = 1; r <= kRuns; ++r)
        link.Data[static_cast<std::size_t>(r - 1)] =
            c == kT ? 10.0L * r : c == kP ? 100.0L + r : r;
    }
  }

  // Columns and runs count from 1 here, while Links and Data count from 0. The reference lets a
  // test blank a cell by assigning kNoValue.
  static Real& Cell(std::int32_t column, std::int32_t run) {
    return G().TableLists[kParametricKind][0]->Links[column - 1]->Data
        [static_cast<std::size_t>(run - 1)];
  }

  // The dialog's template for Y over X from the Parametric table.
  static NewPlotLineSetup Setup(std::int32_t x, std::int32_t y,
                                std::int32_t first = 1,
                                std::int32_t last = kRuns) {
    NewPlotLineSetup s;
    PlotInfoRec& l = s.aPlotInfo;
    l.TableNo = kParametricKind;
    l.AxisVar = {0, x, y};
    const BlockRec& main = *G().MainBlock;
    l.AxisName = {"", VariableAt(main, x)->Name, VariableAt(main, y)->Name};
    l.AxisUnits = {"", VariableAt(main, x)->Units, VariableAt(main, y)->Units};
    l.FirstRun = first;
    l.LastRun = last;
    l.XScale = 1;
    l.YScale = 1;
    l.PlotNo = 1;
    l.Style = {0, 3, 3};
    l.PlotDigits = {0, 3, 3};
    l.MinV = {0, 10.0L, 100.0L};
    l.MaxV = {0, 80.0L, 110.0L};
    // The run range is held twice, as table rows in the line and as the numbers of the spin edits.
    // For the Parametric table the two agree; in the Arrays test they are one apart.
    s.SpinFirst = first;
    s.SpinLast = last;
    return s;
  }

  bool Build(NewPlotLineSetup& s) {
    // Works on plot 1, the one SetUp made. The setup goes in by reference because results such as
    // PlotInfoPtr, StringDataLink, PointID and the question flag come back in it.
    return NewPlotLine(PlotFormState(), 1, s, metrics_);
  }

  static MultiplePlotRec& Plot() { return *PlotFormState().PlotList[0]; }

  static std::vector<Real> Values(const PlotInfoRec& l, int axis) {
    return l.XYData[axis];
  }

  std::vector<std::string> BoxTexts() {
    std::vector<std::string> texts;
    for (const MessageBoxRequest& b : services().boxes) texts.push_back(b.text);
    return texts;
  }

  FixedWidthFontMetrics metrics_{8, 16};
};

// Everything a document stores of a plot, the lines' values included.
static std::vector<std::uint8_t> PlotImage(const MultiplePlotRec& plot) {
  // The records go in as their stored bytes, followed by the values and uncertainties of axes 1
  // and 2, so that a failed build can be shown to have changed none of them.
  std::vector<std::uint8_t> out = EncodePlotWInfoRec(plot.PlotWInfo);
  const auto append = [&out](const std::vector<std::uint8_t>& bytes) {
    out.insert(out.end(), bytes.begin(), bytes.end());
  };
  for (const auto& l : plot.PlotInfoList) {
    append(EncodePlotInfoRec(*l));
    for (int axis = 1; axis <= 2; ++axis)
      for (const auto* values : {&l->XYData[axis], &l->Uncertainty[axis]})
        for (const Real v : *values) {
          // A Real takes 16 bytes in memory but its value fills the first 10; the rest is padding
          // that may differ between equal values, so it is left out.
          const auto* p = reinterpret_cast<const std::uint8_t*>(&v);
          out.insert(out.end(), p, p + 10);
        }
  }
  for (const auto& t : plot.PlotTextList) append(EncodePlotTextRec(*t));
  for (const auto& o : plot.PlotObjectList) append(EncodePlotObjectRec(*o));
  for (const std::int32_t edge : {plot.H0, plot.VMax, plot.HMax, plot.V0})
    out.push_back(static_cast<std::uint8_t>(edge));
  return out;
}

// Missing cells: one question per axis (not while a macro runs), and the
// pairs with a missing value left out.
TEST_F(NewPlotLineTest, LeavesOutPairsWithAMissingValue) {
  struct Case {
    const char* name;
    std::vector<std::int32_t> empty_t, empty_p;  // runs
    // One answer per expected question, used in order. Yes and Cancel both go on plotting; Yes
    // also turns off doPlotDataWarnings, which Cancel leaves on.
    std::vector<int> answers;
    bool macro;
    std::vector<std::string> questions;
    std::vector<Real> x;
    bool warnings_after;
  };
  const std::string tail = ".  Continue plotting all remaining data? ";
  // In the second case T lacks runs 2 and 5 and P lacks runs 5 and 7. Each axis asks once and
  // names its first gap, so P names run 5 although T has lost that pair already. Four empty cells
  // drop three pairs, and five points remain.
  const Case cases[] = {
      {"Yes silences the question", {}, {7}, {kResultYes}, false,
       {"Missing data in row 7 for P" + tail},
       {10, 20, 30, 40, 50, 60, 80}, false},
      {"one question per axis", {2, 5}, {5, 7}, {kResultCancel, kResultCancel},
       false,
       {"Missing data in row 2 for T" + tail,
        "Missing data in row 5 for P" + tail},
       {10, 30, 40, 60, 80}, true},
      {"a macro asks nothing", {2}, {7}, {}, true, {}, {10, 30, 40, 50, 60, 80},
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    for (const std::int32_t r : c.empty_t) Cell(kT, r) = kNoValue;
    for (const std::int32_t r : c.empty_p) Cell(kP, r) = kNoValue;
    services().answers.assign(c.answers.begin(), c.answers.end());
    G().MacroRunning = c.macro ? MacroRunKind::FromFile : MacroRunKind::None;
    NewPlotLineSetup s = Setup(kT, kP);
    ASSERT_TRUE(Build(s));
    EXPECT_EQ(BoxTexts(), c.questions);
    const PlotInfoRec& line = *Plot().PlotInfoList.front();
    EXPECT_EQ(Values(line, 1), c.x);
    std::vector<Real> y;
    // Run r has x = 10r and y = 100 + r, so y follows from x: 80 gives 108. A value paired with
    // the wrong run fails here.
    for (const Real x : c.x) y.push_back(100.0L + x / 10);
    EXPECT_EQ(Values(line, 2), y);
    EXPECT_EQ(line.NPts, static_cast<std::int32_t>(c.x.size()));
    EXPECT_EQ(s.doPlotDataWarnings, c.warnings_after);
    G().MacroRunning = MacroRunKind::None;
  }
}

TEST_F(NewPlotLineTest, YesAsksNoMoreWhileTheDialogLives) {
  Cell(kP, 7) = kNoValue;
  services().answers = {kResultYes};
  NewPlotLineSetup s = Setup(kT, kP);
  ASSERT_TRUE(Build(s));
  // The same setup is used twice on purpose: the Yes is remembered in its doPlotDataWarnings, so
  // the second build meets the same gap in run 7 without a question.
  s.aPlotInfo.PlotNo = 2;
  ASSERT_TRUE(Build(s));
  EXPECT_EQ(services().boxes.size(), 1u);
  EXPECT_EQ(Plot().PlotInfoList.size(), 2u);
  EXPECT_EQ(Plot().PlotInfoList[1]->NPts, kRuns - 1);
}

// Every failure is told once and leaves the plot as stored before, both
// when the line would have been the first and when it overlays another.
TEST_F(NewPlotLineTest, FailuresLeaveThePlotAsItWas) {
  struct Case {
    const char* name;
    std::int32_t y;
    std::vector<std::int32_t> empty_p;
    std::uint8_t log_y;
    std::vector<int> answers;
    std::string message;
    std::int32_t error;
    bool keeps_dialog;
  };
  const Case cases[] = {
      {"column gone", kNoColumn, {}, 0, {},
       "The column named Q in the Parametric Table named Table 1 was not "
       "found.",
       82, false},
      {"No to the missing data", kP, {3}, 0, {kResultNo},
       "Missing data in row 3 for P.  Continue plotting all remaining data? ",
       0, true},
      {"log of zero", kP, {}, 1, {}, "Log of zero or negative number in row 4",
       0, true},
      {"no point left", kP, {1, 2, 3, 4, 5, 6, 7, 8}, 0, {kResultYes},
       "No data.", 0, true},
  };
  for (const bool overlay : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (overlay ? ", overlay" : ", first"));
      SetUp();
      // The first line is built before the table is spoiled and the boxes are cleared, so the
      // boxes checked later belong to the failing line.
      if (overlay) {
        NewPlotLineSetup first = Setup(kT, kP);
        ASSERT_TRUE(Build(first));
        services().boxes.clear();
      }
      // Zero is an ordinary value on a linear axis, so it stops just the case with log_y set; the
      // case without any point overwrites it below.
      Cell(kP, 4) = 0.0L;
      for (const std::int32_t r : c.empty_p) Cell(kP, r) = kNoValue;
      services().answers.assign(c.answers.begin(), c.answers.end());
      // Taken after the overlay's first line and before the failing build, so a difference can
      // come from that build alone.
      const std::vector<std::uint8_t> before = PlotImage(Plot());
      const std::size_t lines = Plot().PlotInfoList.size();
      NewPlotLineSetup s = Setup(kT, c.y);
      s.aPlotInfo.LogLinear[2] = c.log_y;
      s.aPlotInfo.PlotNo = overlay ? 2 : 1;
      EXPECT_FALSE(Build(s));
      // For a refused question the question itself is the message and comes first. The "No data."
      // case asks about missing values before it fails, so the other messages are looked for in
      // the last box.
      if (c.message.rfind("Missing", 0) == 0) {
        ASSERT_GE(services().boxes.size(), 1u);
        EXPECT_EQ(services().boxes.front().text, c.message);
      } else {
        EXPECT_EQ(BoxTexts().back(), c.message);
      }
      // The lost column sets error 82 and does not keep the dialog open; the other three failures
      // leave 0 and keep it open for another try.
      EXPECT_EQ(ErrorNumber(), c.error);
      EXPECT_EQ(s.KeepDialogOpen, c.keeps_dialog);
      EXPECT_EQ(s.PlotInfoPtr, nullptr);
      EXPECT_EQ(Plot().PlotInfoList.size(), lines);
      EXPECT_EQ(PlotImage(Plot()), before);
    }
  }
}

TEST_F(NewPlotLineTest, AColumnPastTheVariablesIsNamedByNumber) {
  NewPlotLineSetup s = Setup(kT, kP);
  // There are four variables, so 7 has no name to look up, and the message falls back to the
  // number although the template's AxisName still says T.
  s.aPlotInfo.AxisVar[1] = 7;
  EXPECT_FALSE(Build(s));
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{
                            "The column named AxisVar=7 in the Parametric "
                            "Table named Table 1 was not found."});
  EXPECT_EQ(ErrorNumber(), 82);
}

TEST_F(NewPlotLineTest, OutOfMemoryLeavesThePlotAsItWas) {
#if defined(KYV_SANITIZED_BUILD)
  GTEST_SKIP() << "the sanitizer's allocator does not fail within a limit";
#endif
  NewPlotLineSetup first = Setup(kT, kP);
  ASSERT_TRUE(Build(first));
  const std::vector<std::uint8_t> before = PlotImage(Plot());
  // 200 million runs need 3.2 GB per axis; the child may grow by 64 MB.
  const bool passed = PassesWithinMemory(64u << 20, [&] {
    NewPlotLineSetup s = Setup(kT, kP, 1, 200000000);
    s.aPlotInfo.PlotNo = 2;
    // The checks are joined into one result because the lambda runs in the child, whose changes to
    // the plot and to the messages do not reach the parent.
    return !Build(s) && ErrorNumber() == 75 &&
           services().boxes.back().text == "Out of memory - Error # 75" &&
           PlotImage(Plot()) == before;
  });
  EXPECT_TRUE(passed);
}

TEST_F(NewPlotLineTest, LogAxisOfAPolarPlotTakesZero) {
  // On an ordinary plot the same zero on a logarithmic axis fails with "Log of zero or negative
  // number"; a polar plot stores it unchanged, at index 3 for run 4.
  Cell(kP, 4) = 0.0L;
  NewPlotLineSetup s = Setup(kT, kP);
  s.aPlotInfo.LogLinear[2] = 1;
  s.PolarPlot = true;
  ASSERT_TRUE(Build(s));
  EXPECT_EQ(Plot().PlotInfoList.front()->PlotType, PlotTypeInd::PolarPlot);
  EXPECT_EQ(Plot().PlotInfoList.front()->XYData[2][3], 0.0L);
}

// A string column's points take their runs; the axis spans half a run
// beyond them.
TEST_F(NewPlotLineTest, StringColumnCountsRuns) {
  struct Case {
    const char* name;
    std::int32_t first, last;
    std::vector<Real> x;
  };
  const Case cases[] = {
      {"runs 1 to 5", 1, 5, {1, 2, 3, 4, 5}},
      {"runs 3 to 5 keep their run numbers", 3, 5, {3, 4, 5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    Cell(kName, c.first) = kNoValue;  // a string cell counts all the same
    NewPlotLineSetup s = Setup(kName, kP, c.first, c.last);
    // Asks for a logarithmic axis, which run numbers do not get: the flag must be 0 in the
    // finished line.
    s.aPlotInfo.LogLinear[1] = 1;
    ASSERT_TRUE(Build(s));
    const PlotInfoRec& l = *Plot().PlotInfoList.front();
    EXPECT_EQ(Values(l, 1), c.x);
    // Runs 3 to 5 give limits of 2.5 and 5.5, half an interval beyond the outer points.
    EXPECT_EQ(l.MinV[1], c.first - 0.5L);
    EXPECT_EQ(l.MaxV[1], c.last + 0.5L);
    EXPECT_EQ(l.Interval[1], 1.0L);
    EXPECT_EQ(l.Style[1], 4);
    EXPECT_EQ(l.LogLinear[1], 0);
    EXPECT_EQ(l.MinorTicks[1], 0);
    // The link to the string column is handed back for the axis that has one; P holds numbers, so
    // its entry stays null.
    EXPECT_EQ(s.StringDataLink[1],
              G().TableLists[kParametricKind][0]->Links[kName - 1].get());
    EXPECT_EQ(s.StringDataLink[2], nullptr);
  }
}

TEST_F(NewPlotLineTest, OverlayOnAStringAxisKeepsTheFirstLinesLimits) {
  NewPlotLineSetup first = Setup(kName, kP, 1, 5);
  ASSERT_TRUE(Build(first));
  NewPlotLineSetup second = Setup(kName, kT, 2, 4);
  second.aPlotInfo.PlotNo = 2;
  ASSERT_TRUE(Build(second));
  const PlotInfoRec& l = *Plot().PlotInfoList[1];
  // Runs 2 to 4 alone would give 1.5 to 4.5. The second line shares the X scale and must take the
  // first line's 0.5 to 5.5.
  EXPECT_EQ(l.MinV[1], 0.5L);
  EXPECT_EQ(l.MaxV[1], 5.5L);
  EXPECT_EQ(l.AnimateOrder, 2);
  EXPECT_EQ(Values(l, 1), (std::vector<Real>{2, 3, 4}));
}

// The fields a new line takes whatever the template holds.
TEST_F(NewPlotLineTest, NewLineTakesItsOwnFields) {
  NewPlotLineSetup s = Setup(kT, kP);
  // The template gets values that must not survive: number 5 becomes 1 for the plot's first line,
  // the error bar kinds and extra bytes go to 0, and the stray X value 99 gives way to the table's
  // eight.
  PlotInfoRec& t = s.aPlotInfo;
  t.PlotType = PlotTypeInd::Symbols;
  t.PlotNo = 5;
  t.ErrorBarButtonNo = {0, 1, 2, 3, 1};
  t.ExtraB.fill(7);
  t.ContourColorVarName = "z";
  t.XYData[1] = {99};
  ASSERT_TRUE(Build(s));
  const PlotInfoRec& l = *Plot().PlotInfoList.front();
  // The setup points at the record owned by the plot's list, not at its own template aPlotInfo.
  EXPECT_EQ(s.PlotInfoPtr, &l);
  EXPECT_EQ(l.PlotType, PlotTypeInd::Both);
  EXPECT_EQ(l.PlotNo, 1);
  EXPECT_EQ(l.AnimateOrder, 1);
  EXPECT_EQ(l.ErrorBarButtonNo, (FourFrom1<std::int32_t>{}));
  EXPECT_EQ(l.ExtraB, (std::array<std::uint8_t, 9>{}));
  EXPECT_EQ(l.ContourColorVarName, "");
  EXPECT_EQ(l.ContourColorVarNo, -1);
  EXPECT_EQ(l.ConstValue, -999.0L);
  EXPECT_TRUE(l.PlotAllRowsinTable);
  EXPECT_TRUE(l.IdenticalUpperandLowerUncertainty);
  EXPECT_EQ(l.PlotTableID, 1);
  EXPECT_EQ(l.MTRDataPtr, (PlotTableRef{kParametricKind, 1}));
  EXPECT_EQ(Values(l, 1).size(), static_cast<std::size_t>(kRuns));
}

// Uncertainties follow their points when a pair is left out; a cell
// without one gives 0.
TEST_F(NewPlotLineTest, UncertaintiesFollowTheirPoints) {
  auto& links = G().TableLists[kParametricKind][0]->Links;
  for (const std::int32_t c : {kT, kP}) {
    TDataLink& link = *links[static_cast<std::size_t>(c - 1)];
    link.UncertaintyPos = c - 1;
    // Starts without uncertainties; the loop then gives each run but 6 the value c x 0.1 x r, so
    // run 6 must come out as 0.
    link.UncertData.assign(kRuns + 1, kNoValue);
    for (std::int32_t r = 1; r <= kRuns; ++r)
      if (r != 6) link.UncertData[static_cast<std::size_t>(r - 1)] = c * 0.1L * r;
  }
  // An empty P in run 2 drops the whole pair, so both axes must lose their second uncertainty: in
  // T, 0.1 is followed by 0.3.
  Cell(kP, 2) = kNoValue;
  G().MacroRunning = MacroRunKind::FromFile;
  NewPlotLineSetup s = Setup(kT, kP, 1, 6);
  s.aPlotInfo.DoUncertainty = {false, true, true};
  ASSERT_TRUE(Build(s));
  const PlotInfoRec& l = *Plot().PlotInfoList.front();
  EXPECT_EQ(Values(l, 1), (std::vector<Real>{10, 30, 40, 50, 60}));
  // The products are written out because 0.1L * 3 need not equal 0.3L to the last bit, and the
  // comparison is exact.
  EXPECT_EQ(l.Uncertainty[1],
            (std::vector<Real>{0.1L, 0.1L * 3, 0.1L * 4, 0.1L * 5, 0}));
  EXPECT_EQ(l.Uncertainty[2],
            (std::vector<Real>{0.2L, 0.2L * 3, 0.2L * 4, 0.2L * 5, 0}));
}

// 10 C is 50 F and 20 C is 68 F (the Fahrenheit scale's definition); an
// empty cell stays empty.
TEST_F(NewPlotLineTest, AlternativeUnitsConvertValuesNotEmptyCells) {
  VariableAt(*G().MainBlock, kT)->AltUnits = "F";
  Cell(kT, 3) = kNoValue;
  G().MacroRunning = MacroRunKind::FromFile;
  NewPlotLineSetup s = Setup(kT, kP, 1, 3);
  s.aPlotInfo.doAltUnits[1] = true;
  ASSERT_TRUE(Build(s));
  const std::vector<Real> x = Values(*Plot().PlotInfoList.front(), 1);
  // Run 3 must be recognised as empty. If its no-value mark were converted like a number, a third
  // point would appear.
  ASSERT_EQ(x.size(), 2u);
  EXPECT_NEAR(static_cast<double>(x[0]), 50.0, 1e-12);
  EXPECT_NEAR(static_cast<double>(x[1]), 68.0, 1e-12);
}

// Arrays table whose rows show indices 0, 1, 2 ...: Offset 1 - 0 = 1, so
// index r lies in row r + 1 and is the point's ID; questions name the
// index the user typed.
TEST_F(NewPlotLineTest, ArrayIndicesOfThePoints) {
  auto form = std::make_unique<TableFormRec>();
  form->TN = kArraysKind;
  form->MultipleTableID() = 1;
  form->TableName() = "Arrays";
  form->ArraysFirstIndex = 0;
  TableForms()[kArraysKind] = std::move(form);
  auto table = std::make_unique<MultipleTableRec>();
  table->ID = 1;
  table->NR = 5;
  for (std::int32_t c = 1; c <= 2; ++c) {
    auto link = NewDataLink(5, kArraysTag);
    link->Column = c;
    link->Title = c == 1 ? "X[]" : "Y[]";
    for (std::int32_t r = 1; r <= 5; ++r)
      link->Data[static_cast<std::size_t>(r - 1)] = 100.0L * c + r;
    table->Links.push_back(std::move(link));
  }
  table->Links[1]->Data[2] = kNoValue;  // Y[] of index 2
  G().TableLists[kArraysKind].push_back(std::move(table));
  G().TableNR[kArraysKind] = 5;
  services().answers = {kResultCancel};
  NewPlotLineSetup s;
  s.aPlotInfo.TableNo = kArraysKind;
  s.aPlotInfo.AxisVar = {0, 1, 2};
  s.aPlotInfo.AxisName = {"", "X[]", "Y[]"};
  s.aPlotInfo.PlotNo = 1;
  s.Offset = 1;
  // The spin edits hold the indices 0 to 3, the line's run range the rows 1 to 4 that belong to
  // them; Offset is the difference.
  s.SpinFirst = 0;
  s.SpinLast = 3;
  s.aPlotInfo.FirstRun = 1;
  s.aPlotInfo.LastRun = 4;
  s.ShowArrayIndices = true;
  ASSERT_TRUE(Build(s));
  EXPECT_EQ(BoxTexts(),
            std::vector<std::string>{"Missing data in row 2 for Y[].  Continue "
                                     "plotting all remaining data? "});
  const PlotInfoRec& l = *Plot().PlotInfoList.front();
  // Row 3 drops out for its empty Y, so rows 1, 2 and 4 remain, with X = 100 + r and IDs one below
  // the row: 0, 1 and 3.
  EXPECT_EQ(Values(l, 1), (std::vector<Real>{101, 102, 104}));
  EXPECT_EQ(Values(l, 2), (std::vector<Real>{201, 202, 204}));
  EXPECT_EQ(s.PointID, (std::vector<std::int32_t>{0, 1, 3}));
}

// A Lookup line finds its columns by number and converts from the units
// of the column's title: 0 C and 100 C are 32 F and 212 F.
TEST_F(NewPlotLineTest, LookupColumnsTakeTheirTitlesUnits) {
  auto form = std::make_unique<TableFormRec>();
  form->TN = kLookupKind;
  form->MultipleTableID() = 1;
  form->TableName() = "Lookup 1";
  TableForms()[kLookupKind] = std::move(form);
  auto table = std::make_unique<MultipleTableRec>();
  table->ID = 1;
  table->NR = 3;
  // The part before the carriage return is the name, as in the question about "Temp", and the
  // bracket after it holds the units to convert from. The setup sets no AxisName, so the name has
  // to come from here.
  const char* titles[] = {"Temp\r[C]", "Rho\r[kg/m^3]"};
  for (std::int32_t c = 1; c <= 2; ++c) {
    auto link = NewDataLink(3, kLookupTag);
    link->Column = c;
    link->Title = titles[c - 1];
    table->Links.push_back(std::move(link));
  }
  table->Links[0]->AltUnits = "F";
  table->Links[0]->Data = {0.0L, 100.0L, kNoValue, kNoValue};
  table->Links[1]->Data = {1000.0L, 958.0L, 1.5L, kNoValue};
  G().TableLists[kLookupKind].push_back(std::move(table));
  G().TableNR[kLookupKind] = 3;
  services().answers = {kResultCancel};
  NewPlotLineSetup s;
  s.aPlotInfo.TableNo = kLookupKind;
  s.aPlotInfo.AxisVar = {0, 1, 2};
  s.aPlotInfo.doAltUnits[1] = true;
  s.aPlotInfo.PlotNo = 1;
  s.aPlotInfo.FirstRun = s.SpinFirst = 1;
  s.aPlotInfo.LastRun = s.SpinLast = 3;
  ASSERT_TRUE(Build(s));
  EXPECT_EQ(BoxTexts(),
            std::vector<std::string>{"Missing data in row 3 for Temp.  "
                                     "Continue plotting all remaining data? "});
  const PlotInfoRec& l = *Plot().PlotInfoList.front();
  // Row 3 has a Y value of 1.5 but no temperature, so the pair drops out. The count is asserted
  // because the lines below index the points.
  ASSERT_EQ(l.NPts, 2);
  EXPECT_NEAR(static_cast<double>(l.XYData[1][0]), 32.0, 1e-12);
  EXPECT_NEAR(static_cast<double>(l.XYData[1][1]), 212.0, 1e-12);
  EXPECT_EQ(Values(l, 2), (std::vector<Real>{1000, 958}));
  EXPECT_EQ(l.MTRDataPtr, (PlotTableRef{kLookupKind, 1}));
}

// Default frame: 120, 50 + 21 (tab row), 655, 427. Fixed font: 8 px per
// character, 16 px per line.
TEST_F(NewPlotLineTest, FirstLineMakesBothTitles) {
  NewPlotLineSetup s = Setup(kT, kP);
  // These units have both a power and an index, so the title shows both codes. The 19 characters
  // counted for its position include the backslashes and code letters.
  s.aPlotInfo.AxisUnits[1] = "ft^3/lb_m";
  ASSERT_TRUE(Build(s));
  const MultiplePlotRec& p = Plot();
  EXPECT_EQ(p.PlotWInfo.PlotClipRect, (SmallRect{120, 71, 655, 427}));
  ASSERT_EQ(p.PlotTextList.size(), 2u);
  const PlotTextRec& x = *p.PlotTextList[0];
  EXPECT_EQ(s.XAxisTextPtr, &x);
  EXPECT_EQ(x.theText, "T  \\[ft\\u3\\/lb\\dm\\]");
  EXPECT_EQ(x.IsAxisTitle, 1);
  EXPECT_EQ(x.Orientation, OrientationType::Horizontal);
  EXPECT_EQ(x.StyleNo, 1);
  // The second entry of SetUp's fonts and sizes serves the X title, the third the Y title. Sizes
  // grow by a quarter in whole numbers: 12 gives 15, and 14 gives 17, not 17.5.
  EXPECT_EQ(x.FontNo, 2);
  EXPECT_EQ(x.SizeNo, 15);  // 12 * 5 div 4
  EXPECT_FALSE(x.Opaque);
  // Left (120 + 655 + 1) div 2 - 19 * 8 div 2; top 427 + 23 below the
  // 12-pixel numbers: 15 high, 1.2 of that (18) times 8/7 (20), and 3
  // more (6 * 16 div 5 = 19 put the title over them).
  EXPECT_EQ(x.theRect, (SmallRect{312, 450, 999, 999}));
  const PlotTextRec& y = *p.PlotTextList[1];
  EXPECT_EQ(y.theText, "P  [kPa]");
  EXPECT_EQ(y.IsAxisTitle, 2);
  EXPECT_EQ(y.Orientation, OrientationType::Vertical);
  EXPECT_EQ(y.FontNo, 3);
  EXPECT_EQ(y.SizeNo, 17);  // 14 * 5 div 4
  // Labels "110" and "100": 3 * 8 + 20 = 44; left 120 - 44 - 24; top
  // (71 + 427) div 2 - 8 * 8 div 2.
  EXPECT_EQ(y.theRect, (SmallRect{52, 217, 999, 999}));
}

TEST_F(NewPlotLineTest, SecondLineOnTheSameScalesMakesNoTitle) {
  NewPlotLineSetup first = Setup(kT, kP);
  ASSERT_TRUE(Build(first));
  // X and Y are swapped, yet both stay on scale 1. Titles belong to scales, not to variables, so
  // none is added and XAxisTextPtr stays null.
  NewPlotLineSetup second = Setup(kP, kT);
  second.aPlotInfo.PlotNo = 2;
  ASSERT_TRUE(Build(second));
  EXPECT_EQ(Plot().PlotTextList.size(), 2u);
  EXPECT_EQ(second.XAxisTextPtr, nullptr);
}

TEST_F(NewPlotLineTest, NewRightScaleTakesTheLeftScalesLook) {
  NewPlotLineSetup first = Setup(kT, kP);
  ASSERT_TRUE(Build(first));
  // Four different numbers per array show which side copies from which: the last entry, the right
  // side, must take the left side's before it, so colours 1, 2, 3, 4 become 1, 2, 3, 3.
  PlotWInfoRec& shown = PlotFormState().Shown.PlotWInfo;
  shown.AxisColorNo = {1, 2, 3, 4};
  shown.AxisStyleNo = {5, 6, 7, 8};
  shown.AxisFontNo = {9, 10, 11, 12};
  shown.AxisSizeNo = {13, 14, 15, 16};
  // Writes the changed working copy back to plot 1, since the stored record is compared below as
  // well.
  StoreShownPlot(PlotFormState(), 1);
  NewPlotLineSetup second = Setup(kT, kP);
  second.aPlotInfo.PlotNo = 2;
  second.aPlotInfo.YScale = 2;
  second.aPlotInfo.AxisName[2] = "Eff";
  ASSERT_TRUE(Build(second));
  const MultiplePlotRec& p = Plot();
  ASSERT_EQ(p.PlotTextList.size(), 3u);
  const PlotTextRec& y2 = *p.PlotTextList[2];
  EXPECT_EQ(y2.IsAxisTitle, 3);
  // 655 + 44 - 5.
  EXPECT_EQ(y2.theRect.Left, 694);
  const PlotWInfoRec& shown_now = PlotFormState().Shown.PlotWInfo;
  for (const PlotWInfoRec* w : {&p.PlotWInfo, &shown_now}) {
    EXPECT_EQ(w->AxisColorNo, (SideArray<std::int32_t>{1, 2, 3, 3}));
    EXPECT_EQ(w->AxisStyleNo, (SideArray<std::int32_t>{5, 6, 7, 7}));
    EXPECT_EQ(w->AxisFontNo, (SideArray<std::int32_t>{9, 10, 11, 11}));
    EXPECT_EQ(w->AxisSizeNo, (SideArray<std::int32_t>{13, 14, 15, 15}));
  }
  // Scale 2 has its title by now, so a third line on it adds none and the count stays 3.
  NewPlotLineSetup third = second;
  third.aPlotInfo.PlotNo = 3;
  ASSERT_TRUE(Build(third));
  EXPECT_EQ(p.PlotTextList.size(), 3u);
}

// Upper title top 71 - 18 * 16 div 5 = 14: everything moves down 16.
TEST_F(NewPlotLineTest, UpperTitleAboveTheMarginMovesThePlotDown) {
  NewPlotLineSetup first = Setup(kT, kP);
  ASSERT_TRUE(Build(first));
  auto object = std::make_unique<PlotObjectRec>();
  object->ObjectType = PlotObjecttype::PPolyLine;
  // The lock does not hold the object back: when the plot moves down, its rectangle and its points
  // go along.
  object->Locked = true;
  object->theRect = {10, 20, 30, 40};
  object->NPts = 2;
  object->Pts.assign(kPolyLinePoints, PlotPoint{});
  object->Pts[0] = {10, 20};
  object->Pts[1] = {30, 40};
  Plot().PlotObjectList.push_back(std::move(object));
  NewPlotLineSetup second = Setup(kP, kT);
  second.aPlotInfo.PlotNo = 2;
  // A second X scale asks for an upper title, 18 x 16 div 5 = 57 px above the frame: 71 - 57 = 14.
  // The expected top of 30 is that plus the move by 16.
  second.aPlotInfo.XScale = 2;
  // Set in Shown without storing it, so the 6 found later in the stored kSideTop entry shows that
  // the build works from the working copy. It is the bottom side's font, which the new top scale
  // takes over.
  PlotFormState().Shown.PlotWInfo.AxisFontNo = {0, 6, 0, 0};
  ASSERT_TRUE(Build(second));
  const MultiplePlotRec& p = Plot();
  ASSERT_EQ(p.PlotTextList.size(), 3u);
  // "T  \[C]": left 388 - 7 * 8 div 2, top 450 + 16.
  EXPECT_EQ(p.PlotTextList[0]->theRect, (SmallRect{360, 466, 999, 999}));
  EXPECT_EQ(p.PlotTextList[1]->theRect.Top, 233);
  const PlotTextRec& x2 = *p.PlotTextList[2];
  EXPECT_EQ(x2.IsAxisTitle, 4);
  EXPECT_EQ(x2.theRect.Top, 30);
  EXPECT_EQ(second.XAxisTextPtr, &x2);
  // The frame moves without changing its size: 71 + 16 = 87 and 427 + 16 = 443, the same in the
  // stored plot and in the working copy.
  EXPECT_EQ(p.PlotWInfo.PlotClipRect, (SmallRect{120, 87, 655, 443}));
  EXPECT_EQ(PlotFormState().Shown.PlotWInfo.PlotClipRect,
            (SmallRect{120, 87, 655, 443}));
  EXPECT_EQ(PlotFormState().Shown.VMax, 87);
  EXPECT_EQ(p.PlotWInfo.AxisFontNo[kSideTop], 6);
  const PlotObjectRec& o = *p.PlotObjectList[0];
  EXPECT_EQ(o.theRect, (SmallRect{10, 36, 30, 56}));
  EXPECT_EQ(o.Pts[1], (PlotPoint{30, 56}));
}

TEST_F(NewPlotLineTest, PolarPlotHasAPolarRadiusTitleOnly) {
  NewPlotLineSetup s = Setup(kT, kP);
  s.PolarPlot = true;
  ASSERT_TRUE(Build(s));
  ASSERT_EQ(Plot().PlotTextList.size(), 1u);
  EXPECT_EQ(Plot().PlotTextList[0]->IsAxisTitle, 2);
  EXPECT_TRUE(Plot().PlotTextList[0]->isPolarLabel);
}

TEST_F(NewPlotLineTest, GreekTitleWithSubscriptsShown) {
  // The Greek names become symbol codes while the titles are made, so the setting has to be on
  // before Build().
  G().FormatInfo.ShowSubscripts = true;
  NewPlotLineSetup s = Setup(kT, kP);
  s.aPlotInfo.AxisName[2] = "alpha";
  s.aPlotInfo.AxisName[1] = "DELTAT";
  ASSERT_TRUE(Build(s));
  // The n is a code of the plot text, a backslash and a letter, not a newline character: "DELTAT"
  // gives a symbol D, the break code and then T.
  EXPECT_EQ(Plot().PlotTextList[0]->theText, "\\sD\\nT\\  \\[C]");
  EXPECT_EQ(Plot().PlotTextList[1]->theText, "\\sa\\  [kPa]");
}

TEST_F(NewPlotLineTest, FixedVarNameMakesPlotText) {
  struct Case {
    const char* name;
    bool subscripts;
    std::string in, out;
  };
  const Case cases[] = {
      {"subscripts off", false, "alpha_@x", "alpha_@x"},
      {"Greek letter", true, "alpha", "\\sa\\"},
      {"line break after a Greek delta", true, "DELTAT", "\\sD\\nT\\"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    G().FormatInfo.ShowSubscripts = c.subscripts;
    EXPECT_EQ(FixedVarName(c.in), c.out);
  }
  G().FormatInfo.ShowSubscripts = false;
}

TEST(NewPlotLineText, TitleUnitsCodes) {
  struct Case {
    const char* in;
    const char* out;
  };
  const Case cases[] = {
      {"ft^3/lb_m", "ft\\u3\\/lb\\dm"},
      {"[m^2]", "[m\\u2\\]"},
      {"m_a b", "m\\da\\ b"},
      {"m^2^3", "m\\u2\\\\u3"},
      {"kJ/kg-K", "kJ/kg-K"},
      {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(TitleUnitsCodes(c.in), c.out);
  }
}

TEST(NewPlotLineText, MarkSymbolInfinity) {
  const std::string inf(1, kSymbolInfinity);
  // The sign gets the symbol code when it comes right after the underscore; with another character
  // between them, as in "T_x", the text stays as it is.
  EXPECT_EQ(MarkSymbolInfinity("T_" + inf), "T_\\s" + inf);
  EXPECT_EQ(MarkSymbolInfinity("T_x" + inf), "T_x" + inf);
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
