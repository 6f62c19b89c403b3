// ErrorBarModelTest.cpp - the error-bar dialog without its widgets: the
// table kinds offered on opening, the values OK writes per side, the
// table source with its stored uncertainties and its short-table
// question, and a refused OK that leaves the line exactly as it was.
#include "plots/dialogs/ErrorBarModel.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "CoreFixture.h"
#include "TableKindFixture.h"
#include "core/model/Globals.h"
#include "core/model/TableRecs.h"
#include "files/PlotRecords.h"
#include "plots/model/PlotRecs.h"

namespace kyv {
namespace KYV_TEST_UID {

using Values = std::vector<Real>;

class ErrorBarModelTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    G().FormatInfo.Sounds = {1, 1, 1, 1, 1};
  }

  // A table of empty cells whose columns are titled c1, c2, ...
  static MultipleTableRec& AddTable(std::int32_t kind, const std::string& name,
                                    std::int32_t rows, std::int32_t columns) {
    MultipleTableRec& t = AddKindTestTable(kind, name, rows, columns);
    for (const auto& link : t.Links)
      link->Title = "c" + std::to_string(link->Column);
    return t;
  }

  static void Fill(MultipleTableRec& t, std::int32_t column, const Values& v) {
    std::copy(v.begin(), v.end(), t.Links[static_cast<std::size_t>(column - 1)]
                                      ->Data.begin());
  }

  // A line of the Parametric table's columns 1 (X) and 2 (Y) over runs
  // 1..n, its points those rows.
  static PlotInfoRec LineOf(const MultipleTableRec& t, std::int32_t kind) {
    PlotInfoRec l;
    l.TableNo = kind;
    l.PlotTableID = t.ID;
    l.MTRDataPtr = PlotTableRef{kind, t.ID};
    l.AxisVar = {0, 1, 2};
    l.AxisName = {"", "T", "P"};
    l.FirstRun = 1;
    l.LastRun = t.NR;
    for (std::int32_t r = 0; r < t.NR; ++r) {
      const Real x = t.Links[0]->Data[static_cast<std::size_t>(r)];
      const Real y = t.Links[1]->Data[static_cast<std::size_t>(r)];
      if (x == kNoValue || y == kNoValue) continue;
      l.XYData[1].push_back(x);
      l.XYData[2].push_back(y);
    }
    l.NPts = static_cast<std::int32_t>(l.XYData[1].size());
    return l;
  }

  static void Open(ErrorBarModel& d, PlotInfoRec& l, std::int32_t axis) {
    d.NPts = l.NPts;
    d.Axis = axis;
    d.aPlotInfoPtr = &l;
    d.FormActivate();
  }

  static std::vector<std::string> Texts(const SetupList& list) {
    std::vector<std::string> out;
    for (const SetupListItem& item : list.Items) out.push_back(item.Text);
    return out;
  }
};

// Y values -40, 10, 20, 30; relative bars scale |y|, absolute bars are
// the value itself, and each side keeps its own kind and value.
TEST_F(ErrorBarModelTest, ValuesAndKindsAreStoredPerSide) {
  MultipleTableRec& t = AddTable(kParametricKind, "Table 1", 4, 2);
  Fill(t, 1, {1, 2, 3, 4});
  Fill(t, 2, {-40, 10, 20, 30});
  PlotInfoRec l = LineOf(t, kParametricKind);
  ErrorBarModel d;
  Open(d, l, 2);
  EXPECT_EQ(d.Caption, "Specify Error Bar Information for P");
  d.IdenticalCB.Checked = false;
  d.IdenticalCBClick();
  EXPECT_TRUE(d.Lower.Box.Visible);
  EXPECT_EQ(d.Width, kErrorBarWideWidth);
  d.KindClick(1, ErrorBarKind::Relative);
  d.Upper.RelEdit.Text = "0.05";
  d.KindClick(2, ErrorBarKind::Absolute);
  d.Lower.AbsEdit.Text = "0.3";
  ASSERT_TRUE(d.OKBtnClick());
  EXPECT_EQ(d.ModalResult, 1);
  EXPECT_EQ(l.Uncertainty[2], (Values{2.0L, 0.5L, 1.0L, 1.5L}));
  EXPECT_EQ(l.MUncertainty[2], (Values{0.3L, 0.3L, 0.3L, 0.3L}));
  EXPECT_EQ(l.ErrorBarButtonNo[2], 2);
  EXPECT_EQ(l.ErrorBarButtonNo[4], 1);
  EXPECT_EQ(l.UncertValueConst[2], 0.05L);
  EXPECT_EQ(l.UncertValueConst[4], 0.3L);
  EXPECT_FALSE(l.IdenticalUpperandLowerUncertainty);
  EXPECT_TRUE(l.Uncertainty[1].empty());  // the X axis is not touched

  // Reopened, each group shows its kind and value; the lower group then
  // takes a table column, which stores kind 3 with its source.
  ErrorBarModel again;
  Open(again, l, 2);
  EXPECT_TRUE(again.Upper.RelativeRB.Checked);
  EXPECT_EQ(again.Upper.RelEdit.Text, "0.0500");
  EXPECT_TRUE(again.Lower.AbsoluteRB.Checked);
  EXPECT_EQ(again.Lower.AbsEdit.Text, "0.3000");
  EXPECT_TRUE(again.Lower.Box.Visible);
  again.KindClick(2, ErrorBarKind::Table);
  EXPECT_TRUE(again.Lower.ColumnList.Enabled);
  EXPECT_FALSE(again.Lower.AbsEdit.Enabled);
  again.Lower.ColumnList.ItemIndex = 1;  // column 2
  ASSERT_TRUE(again.OKBtnClick());
  EXPECT_EQ(l.ErrorBarButtonNo[4], 3);
  EXPECT_EQ(l.ErrorBarTableNo[4], kParametricKind);
  EXPECT_EQ(l.ErrorBarTableIDNo[4], 1);
  EXPECT_EQ(l.ErrorBarColumnNo[4], 2);
  EXPECT_EQ(l.MUncertainty[2], (Values{-40, 10, 20, 30}));
  EXPECT_EQ(l.UncertValueConst[4], 0.3L);  // kept from the absolute bars
  EXPECT_EQ(l.ErrorBarButtonNo[2], 2);
}

TEST_F(ErrorBarModelTest, IdenticalBarsLeaveTheLowerArrayAlone) {
  MultipleTableRec& t = AddTable(kParametricKind, "Table 1", 3, 2);
  Fill(t, 1, {1, 2, 3});
  Fill(t, 2, {5, 6, 7});
  PlotInfoRec l = LineOf(t, kParametricKind);
  l.MUncertainty[1] = {7.5L, 8.5L, 9.5L};
  l.ErrorBarButtonNo[3] = 2;
  l.UncertValueConst[3] = 0.25L;
  l.IdenticalUpperandLowerUncertainty = true;
  ErrorBarModel d;
  Open(d, l, 1);
  EXPECT_FALSE(d.Lower.Box.Visible);
  EXPECT_EQ(d.Upper.Box.Caption, "Uncertainty Value");
  EXPECT_EQ(d.Width, kErrorBarNarrowWidth);
  d.Upper.AbsEdit.Text = "1.5";
  ASSERT_TRUE(d.OKBtnClick());
  EXPECT_EQ(l.Uncertainty[1], (Values{1.5L, 1.5L, 1.5L}));
  EXPECT_EQ(l.ErrorBarButtonNo[1], 1);
  EXPECT_EQ(l.MUncertainty[1], (Values{7.5L, 8.5L, 9.5L}));
  EXPECT_EQ(l.ErrorBarButtonNo[3], 2);
  EXPECT_EQ(l.UncertValueConst[3], 0.25L);
}

TEST_F(ErrorBarModelTest, KindListsOfferTheWindowsThatExist) {
  struct Case {
    const char* name;
    std::int32_t line_kind;
    std::int32_t integral_tables;
    std::vector<std::string> kinds;
    std::string chosen;
    bool tabs_shown;
    std::vector<std::string> tabs;
  };
  const std::vector<Case> cases = {
      {"Arrays line, no Lookup window", kArraysKind, 1,
       {"Parametric Table", "Arrays Table", "Integral Table"}, "Arrays Table",
       true, {"Main"}},
      {"two Integral tables", kIntegralKind, 2,
       {"Parametric Table", "Arrays Table", "Integral Table"},
       "Integral Table", true, {"Pump", "Valve"}},
      {"one Integral table", kIntegralKind, 1,
       {"Parametric Table", "Arrays Table", "Integral Table"},
       "Integral Table", false, {}},
      {"line of no table: the first window", -3, 1,
       {"Parametric Table", "Arrays Table", "Integral Table"},
       "Parametric Table", true, {"Table 1"}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    SetUp();
    AddTable(kParametricKind, "Table 1", 3, 2);
    MultipleTableRec& arrays = AddTable(kArraysKind, "Main", 3, 3);
    AddTable(kIntegralKind, "Pump", 3, 2);
    if (k.integral_tables > 1) AddTable(kIntegralKind, "Valve", 3, 2);
    PlotInfoRec l = LineOf(arrays, k.line_kind);
    ErrorBarModel d;
    Open(d, l, 2);
    for (const ErrorBarGroup* g : {&d.Upper, &d.Lower}) {
      EXPECT_EQ(Texts(g->WhichTableBox), k.kinds);
      ASSERT_GE(g->WhichTableBox.ItemIndex, 0);
      EXPECT_EQ(g->WhichTableBox.Items[static_cast<std::size_t>(
                    g->WhichTableBox.ItemIndex)].Text,
                k.chosen);
      EXPECT_EQ(g->TableIDBox.Visible, k.tabs_shown);
      if (k.tabs_shown) {
        EXPECT_EQ(Texts(g->TableIDBox), k.tabs);
        EXPECT_EQ(g->TableIDBox.ItemIndex, 0);
      }
      EXPECT_FALSE(g->ColumnList.Items.empty());
    }
  }
}

// Runs 1..4 of y with stored uncertainties 0.2, none, 0.4, 0.5; no column
// is chosen. A Parametric source falls back to the line's own column's
// uncertainties; any other source has no column and gives 0.
TEST_F(ErrorBarModelTest, NoColumnChosenReadsTheAxisColumnsUncertainties) {
  struct Case {
    const char* name;
    std::int32_t source_kind;
    Values expected;
  };
  const Case cases[] = {
      {"Parametric", kParametricKind, {0.2L, 0.0L, 0.4L, 0.5L}},
      {"Lookup", kLookupKind, {0, 0, 0, 0}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    SetUp();
    // Column 3 carries the line's Y variable 7, so a column number taken
    // for the variable number would miss it.
    MultipleTableRec& t = AddTable(kParametricKind, "Table 1", 4, 3);
    t.Links[2]->VarNo = 7;
    Fill(t, 1, {1, 2, 3, 4});
    Fill(t, 3, {11, 12, 13, 14});
    t.Links[2]->UncertaintyPos = 0;
    t.Links[2]->UncertData = {0.2L, kNoValue, 0.4L, 0.5L, kNoValue};
    t.Links[1]->UncertaintyPos = 1;
    t.Links[1]->UncertData = {9, 9, 9, 9, 9};
    MultipleTableRec& lookup = AddTable(kLookupKind, "Errors", 4, 2);
    Fill(lookup, 1, {3, 3, 3, 3});
    PlotInfoRec l;
    l.TableNo = kParametricKind;
    l.PlotTableID = 1;
    l.MTRDataPtr = PlotTableRef{kParametricKind, 1};
    l.AxisVar = {0, 1, 7};
    l.FirstRun = 1;
    l.LastRun = 4;
    l.NPts = 4;
    l.XYData[1] = {1, 2, 3, 4};
    l.XYData[2] = {11, 12, 13, 14};
    ErrorBarModel d;
    Open(d, l, 2);
    EXPECT_EQ(d.Upper.ColumnList.ItemIndex, -1);
    d.KindClick(1, ErrorBarKind::Table);
    d.Upper.WhichTableBox.ItemIndex =
        d.Upper.WhichTableBox.IndexOfCode(k.source_kind);
    if (k.source_kind != kParametricKind) {
      d.WhichTableBoxChange(1);
      d.Upper.ColumnList.ItemIndex = -1;
    }
    ASSERT_TRUE(d.OKBtnClick());
    EXPECT_EQ(l.Uncertainty[2], k.expected);
    EXPECT_EQ(l.ErrorBarColumnNo[2], 0);
    EXPECT_EQ(l.ErrorBarTableNo[2], k.source_kind);
    EXPECT_EQ(l.ErrorBarButtonNo[2], 3);
    EXPECT_TRUE(services().boxes.empty());
  }
}

// An 8-point line and a Lookup column of 5 rows: message 713 asks first.
// Yes fills points 1 to 5; No keeps the dialog open and the line as it
// was, byte for byte, with its earlier bars.
TEST_F(ErrorBarModelTest, ShortTableAsksBeforeAnythingIsWritten) {
  for (const int answer : {kResultYes, kResultNo}) {
    SCOPED_TRACE(answer == kResultYes ? "Yes" : "No");
    SetUp();
    MultipleTableRec& t = AddTable(kParametricKind, "Table 1", 8, 2);
    Fill(t, 1, {1, 2, 3, 4, 5, 6, 7, 8});
    Fill(t, 2, {2, 4, 6, 8, 10, 12, 14, 16});
    MultipleTableRec& lookup = AddTable(kLookupKind, "Errors", 5, 2);
    Fill(lookup, 2, {0.1L, 0.2L, 0.3L, 0.4L, 0.5L});
    PlotInfoRec l = LineOf(t, kParametricKind);
    l.Uncertainty[2] = Values(8, 9.25L);
    l.ErrorBarButtonNo[2] = 1;
    l.UncertValueConst[2] = 9.25L;
    const auto before = EncodePlotInfoRec(l);
    ErrorBarModel d;
    Open(d, l, 2);
    d.KindClick(1, ErrorBarKind::Table);
    d.Upper.WhichTableBox.ItemIndex =
        d.Upper.WhichTableBox.IndexOfCode(kLookupKind);
    d.WhichTableBoxChange(1);
    d.Upper.ColumnList.ItemIndex = 1;
    services().answers.push_back(answer);
    const bool ok = d.OKBtnClick();
    ASSERT_EQ(services().boxes.size(), 1U);
    EXPECT_EQ(services().boxes[0].text,
              "The number of uncertainty values is less than the number of "
              "data points.  Continue?");
    EXPECT_EQ(services().boxes[0].type, DialogType::Warning);
    if (answer == kResultYes) {
      ASSERT_TRUE(ok);
      EXPECT_EQ(l.Uncertainty[2],
                (Values{0.1L, 0.2L, 0.3L, 0.4L, 0.5L, 0, 0, 0}));
      EXPECT_EQ(l.ErrorBarTableNo[2], kLookupKind);
      EXPECT_EQ(l.ErrorBarTableIDNo[2], 1);
      EXPECT_EQ(l.ErrorBarColumnNo[2], 2);
      EXPECT_EQ(l.ErrorBarColumnNo[4], 2);
    } else {
      EXPECT_FALSE(ok);
      EXPECT_EQ(d.ModalResult, 0);
      EXPECT_EQ(EncodePlotInfoRec(l), before);
    }
  }
}

// A refused lower value after valid upper bars: nothing is written, the
// refused edit is named and the error sound plays.
TEST_F(ErrorBarModelTest, RefusedLowerValueLeavesTheLineUntouched) {
  MultipleTableRec& t = AddTable(kParametricKind, "Table 1", 3, 2);
  Fill(t, 1, {1, 2, 3});
  Fill(t, 2, {4, 5, 6});
  PlotInfoRec l = LineOf(t, kParametricKind);
  l.Uncertainty[1] = {1, 1, 1};
  l.ErrorBarButtonNo[1] = 1;
  const auto before = EncodePlotInfoRec(l);
  ErrorBarModel d;
  Open(d, l, 1);
  d.IdenticalCB.Checked = false;
  d.IdenticalCBClick();
  d.Upper.AbsEdit.Text = "2";
  d.KindClick(2, ErrorBarKind::Relative);
  d.Lower.RelEdit.Text = "0.1x";
  EXPECT_FALSE(d.OKBtnClick());
  EXPECT_EQ(d.RejectedField, ErrorBarField::LowerRel);
  EXPECT_EQ(services().beeps, 1);
  EXPECT_EQ(EncodePlotInfoRec(l), before);
}

// Run 3 of six has no Y value, so the line kept runs 1, 2, 4, 5, 6: each
// point's bar comes from its own run, not from the row that follows.
TEST_F(ErrorBarModelTest, TableBarsFollowTheRunsTheLineKept) {
  MultipleTableRec& t = AddTable(kParametricKind, "Table 1", 6, 3);
  Fill(t, 1, {1, 2, 3, 4, 5, 6});
  Fill(t, 2, {10, 20, kNoValue, 40, 50, 60});
  Fill(t, 3, {0.1L, 0.2L, 0.3L, 0.4L, 0.5L, 0.6L});
  PlotInfoRec l = LineOf(t, kParametricKind);
  ASSERT_EQ(l.NPts, 5);
  ErrorBarModel d;
  Open(d, l, 2);
  d.KindClick(1, ErrorBarKind::Table);
  d.Upper.ColumnList.ItemIndex = 2;
  ASSERT_TRUE(d.OKBtnClick());
  EXPECT_EQ(l.Uncertainty[2], (Values{0.1L, 0.2L, 0.4L, 0.5L, 0.6L}));
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
