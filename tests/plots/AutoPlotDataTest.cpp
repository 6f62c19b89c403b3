// AutoPlotDataTest.cpp - the automatic plot data dialog without its
// widgets (its lists, alternative units, row range, empty cells and
// vanished columns) and the Modify Plot dialog's change records behind
// its "Data" button: several lines together, the points read on Apply,
// discarding, Cancel and OK.
#include "plots/dialogs/AutoPlotData.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "CoreFixture.h"
#include "ParametricTableFixture.h"
#include "TableKindFixture.h"
#include "core/document/VariableTable.h"
#include "core/model/BlockRec.h"
#include "core/model/DocumentArea.h"
#include "core/model/Globals.h"
#include "core/model/TableRecs.h"
#include "files/PlotRecords.h"
#include "plots/dialogs/AutoPlotDataChanges.h"
#include "plots/dialogs/ModifyPlot.h"
#include "plots/model/PlotList.h"
#include "plots/model/PlotWindow.h"
#include "tables/TableForm.h"
#include "tables/data/TableColumns.h"
#include "tables/data/TableKinds.h"

namespace kyv {
namespace KYV_TEST_UID {

constexpr std::int32_t kRows = 10;
constexpr std::int32_t kT = 1;  // main-block variables and their columns
constexpr std::int32_t kP = 2;
constexpr std::int32_t kQ = 3;
// F = 9/5 C + 32 is exact; Real keeps it within a few ulps.
constexpr Real kTolerance = 1e-15L;

class AutoPlotDataTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    // Lines keep their stale values: no refresh from the tables that a
    // program start earlier in the run may have left hooked.
    PlotHooks() = {};
    G().FormatInfo.Sounds = {1, 1, 1, 1, 1};
    AddVariable("T");
    AddVariable("P");
    AddVariable("Q");
    VariableAt(*G().MainBlock, kT)->Units = "C";
    VariableAt(*G().MainBlock, kT)->AltUnits = "F";
    VariableAt(*G().MainBlock, kP)->Units = "kPa";
    MultipleTableRec& t = MakeParametricTestTable(kRows, 3);
    t.Links[kT - 1]->ShowAltUnits = true;
    for (std::int32_t r = 1; r <= kRows; ++r) {
      Cell(t, kT, r) = 10.0L * r;
      Cell(t, kP, r) = static_cast<Real>(r) * r;
      Cell(t, kQ, r) = 100.0L + r;
    }
  }

  static Real& Cell(MultipleTableRec& t, std::int32_t column,
                    std::int32_t row) {
    return t.Links[static_cast<std::size_t>(column - 1)]
        ->Data[static_cast<std::size_t>(row - 1)];
  }
  static MultipleTableRec& Parametric() {
    return *G().TableLists[kParametricKind][0];
  }

  // A table of `kind` with columns titled `titles`, cell (r, c) = 10 c + r
  // + `base`; the first table of a kind makes its window.
  static MultipleTableRec& AddTable(std::int32_t kind, const std::string& name,
                                    std::int32_t rows,
                                    const std::vector<std::string>& titles,
                                    Real base = 0.0L) {
    MultipleTableRec& table = AddKindTestTable(
        kind, name, rows, static_cast<std::int32_t>(titles.size()));
    for (const auto& link : table.Links) {
      const std::int32_t c = link->Column;
      link->Title = titles[static_cast<std::size_t>(c - 1)];
      for (std::int32_t r = 1; r <= rows; ++r)
        link->Data[static_cast<std::size_t>(r - 1)] = base + 10.0L * c + r;
    }
    return table;
  }

  // A dialog opened as the Data button opens it for one Parametric line
  // of T over P, rows 1..kRows.
  static THotWirePropDlg ParametricDialog() {
    THotWirePropDlg d;
    d.TN = kParametricKind;
    d.TableID = 1;
    d.MTRDataPtr = PlotTableRef{kParametricKind, 1};
    d.FromRowI = 1;
    d.ToRowI = kRows;
    d.AxisVar = {0, kT, kP};
    d.AxisName = {"", "T", "P"};
    d.AxisUnits = {"", "C", "kPa"};
    return d;
  }

  static std::vector<std::string> Texts(const AutoDataList& list) {
    std::vector<std::string> out;
    for (const AutoDataEntry& e : list.Items) out.push_back(e.Text);
    return out;
  }

  ScriptedServices& Boxes() { return services(); }
};

// The Parametric lists: T shows in C and F, unless a column carries
// uncertainties; the F entry returns the alternative units.
TEST_F(AutoPlotDataTest, ParametricListsOfferAlternativeUnits) {
  struct Case {
    const char* name;
    bool uncertainty;
    std::vector<std::string> entries;
  };
  const Case cases[] = {
      {"a column with uncertainties", true, {"T", "P", "Q"}},
      {"alternative units shown", false, {"T [C]", "T [F]", "P", "Q"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TDataLink& q = *Parametric().Links[kQ - 1];
    q.UncertaintyPos = c.uncertainty ? 0 : kNoUncertaintyPos;
    q.UncertData.assign(c.uncertainty ? kRows + 1 : 0, 0.5L);
    THotWirePropDlg d = ParametricDialog();
    d.FormActivate();
    EXPECT_EQ(Texts(d.XColumnList), c.entries);
    EXPECT_EQ(Texts(d.YColumnList), c.entries);
    EXPECT_EQ(d.XColumnList.ItemIndex, 0);  // T in its own units
  }
  THotWirePropDlg d = ParametricDialog();
  d.FormActivate();
  d.XColumnList.ItemIndex = 1;  // "T [F]"
  ASSERT_TRUE(d.OKBtnClick());
  EXPECT_TRUE(d.doAltUnits[1]);
  EXPECT_EQ(d.AxisUnits[1], "F");
  EXPECT_EQ(d.AxisName[1], "T");
  EXPECT_EQ(d.AxisVar[1], kT);
  EXPECT_FALSE(d.doAltUnits[2]);
  EXPECT_EQ(d.AxisUnits[2], "kPa");
  EXPECT_EQ(d.MTRDataPtr, (PlotTableRef{kParametricKind, 1}));
  // Opening again on the F entry selects it.
  THotWirePropDlg again = ParametricDialog();
  again.doAltUnits[1] = true;
  again.FormActivate();
  EXPECT_EQ(again.XColumnList.ItemIndex, 1);
  EXPECT_EQ(again.YColumnList.ItemIndex, 2);  // P
}

// The Arrays rows as array indexes: the spin ranges and "All rows in
// table", and the Data button storing table rows again.
TEST_F(AutoPlotDataTest, ArraysRowsShowArrayIndexes) {
  struct Case {
    const char* name;
    std::int32_t first_index;
    std::int32_t first_shown;  // row 2 and row 7 of the line as shown
    std::int32_t last_shown;
  };
  const Case cases[] = {
      {"first index 3", 3, 4, 9},
      {"first index 0", 0, 1, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CoreTest::SetUp();
    MultipleTableRec& t = AddTable(kArraysKind, "Main", kRows, {"X", "Y"});
    t.MinArrayNumber = static_cast<std::int16_t>(c.first_index);
    TableForms()[kArraysKind]->ArraysFirstIndex = c.first_index;
    THotWirePropDlg d;
    d.TN = kArraysKind;
    d.TableID = 1;
    d.FromRowI = c.first_shown;
    d.ToRowI = c.last_shown;
    d.AxisName = {"", "X", "Y"};
    d.FormActivate();
    const std::int32_t a = c.first_index;
    EXPECT_EQ(d.SpinFirstMin, a);
    EXPECT_EQ(d.SpinFirstMax, kRows + a - 1);
    EXPECT_EQ(d.SpinLastMax, kRows + a - 1);
    EXPECT_EQ(d.SpinFirst, c.first_shown);
    EXPECT_EQ(d.SpinLast, c.last_shown);
    EXPECT_EQ(d.YColumnList.ItemIndex, 1);  // found by name
    d.AllRowsCB = true;
    d.AllRowsCBClick();
    EXPECT_EQ(d.SpinFirst, a);
    EXPECT_EQ(d.SpinLast, kRows + a - 1);
    EXPECT_FALSE(d.SpinsEnabled);
    // The Data button: table rows 2..7 show as indexes and come back as
    // table rows 3..7.
    MultiplePlotRec& plot = *AppendNewPlot(PlotFormState());
    auto line = std::make_unique<PlotInfoRec>();
    line->TableNo = kArraysKind;
    line->MTRDataPtr = PlotTableRef{kArraysKind, 1};
    line->FirstRun = 2;
    line->LastRun = 7;
    line->HotWire = true;
    line->AxisName = {"", "X", "Y"};
    plot.PlotInfoList.push_back(std::move(line));
    plot.PlotWInfo.PlotClipRect = {48, 24, 672, 432};
    PlotFormState().TabIndex = 0;
    PlotTabControlChange(PlotFormState());
    ModPlotModel m(PlotFormState());
    m.HotWirePropsBClick({0}, [&](THotWirePropDlg& shown) {
      EXPECT_EQ(shown.FromRowI, c.first_shown);
      EXPECT_EQ(shown.ToRowI, c.last_shown);
      shown.SpinFirst = c.first_shown + 1;
      return shown.OKBtnClick();
    });
    ASSERT_TRUE(m.ApplyClick());
    const PlotInfoRec& l = *plot.PlotInfoList[0];
    EXPECT_EQ(l.FirstRun, 3);
    EXPECT_EQ(l.LastRun, 7);
    // X of table row r is 10 + r.
    EXPECT_EQ(l.XYData[1], (std::vector<Real>{13, 14, 15, 16, 17}));
  }
}

// Empty Parametric cells ask once for both axes; No keeps every choice;
// Lookup tables are plotted over empty cells without a question.
TEST_F(AutoPlotDataTest, EmptyCellsAskOnceAndNoKeepsTheDialog) {
  Cell(Parametric(), kT, 5) = kNoValue;
  Cell(Parametric(), kP, 7) = kNoValue;
  struct Case {
    const char* name;
    int answer;
    bool closes;
  };
  const Case cases[] = {{"Yes", kResultYes, true}, {"No", kResultNo, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Boxes().boxes.clear();
    Boxes().answers = {c.answer};
    THotWirePropDlg d = ParametricDialog();
    d.FormActivate();
    d.YColumnList.ItemIndex = 2;  // P
    d.SpinLast = 9;
    EXPECT_EQ(d.OKBtnClick(), c.closes);
    ASSERT_EQ(Boxes().boxes.size(), 1u);
    EXPECT_EQ(Boxes().boxes[0].text,
              "Missing data in row 5 for T.  Continue plotting all remaining "
              "data? ");  // %%2 is empty
    EXPECT_EQ(Boxes().boxes[0].buttons, kButtonYes | kButtonNo);
    EXPECT_EQ(d.YColumnList.ItemIndex, 2);
    EXPECT_EQ(d.SpinLast, 9);
    EXPECT_EQ(d.WhichTableIndex, 0);
  }
  Boxes().boxes.clear();
  MultipleTableRec& lookup = AddTable(kLookupKind, "Lookup 1", 4, {"A", "B"});
  lookup.Links[0]->Data[1] = kNoValue;
  THotWirePropDlg d;
  d.TN = kLookupKind;
  d.TableID = 1;
  d.FromRowI = 1;
  d.ToRowI = 4;
  d.AxisVar = {0, 1, 2};
  d.FormActivate();
  ASSERT_TRUE(d.OKBtnClick());
  EXPECT_TRUE(Boxes().boxes.empty());
  EXPECT_EQ(d.AxisName[1], "A");
  EXPECT_EQ(d.AxisVar[2], 2);
}

// A column that went while the dialog was open, Parametric or Arrays,
// says "Missing data" and keeps the dialog open.
TEST_F(AutoPlotDataTest, VanishedColumnKeepsTheDialogOpen) {
  AddTable(kArraysKind, "Main", kRows, {"X", "Y"});
  struct Case {
    const char* name;
    std::int32_t kind;
  };
  for (const Case& c : {Case{"Parametric", kParametricKind},
                        Case{"Arrays", kArraysKind}}) {
    SCOPED_TRACE(c.name);
    Boxes().boxes.clear();
    THotWirePropDlg d = ParametricDialog();
    d.TN = c.kind;
    d.FormActivate();
    d.YColumnList.ItemIndex = static_cast<std::int32_t>(d.YColumnList.Items.size()) - 1;
    G().TableLists[static_cast<std::size_t>(c.kind)][0]->Links.pop_back();
    EXPECT_FALSE(d.OKBtnClick());
    ASSERT_EQ(Boxes().boxes.size(), 1u);
    EXPECT_EQ(Boxes().boxes[0].text, "Missing data");
  }
}

// A tab number beyond the kind's tabs selects the first, which becomes
// the current table; choosing a tab makes it current.
TEST_F(AutoPlotDataTest, TabBeyondTheListSelectsTheFirst) {
  AddTable(kLookupKind, "Lookup 1", 4, {"A", "B"});
  AddTable(kLookupKind, "Lookup 2", 6, {"C", "D"});
  TableFormRec& form = *TableForms()[kLookupKind];
  form.MultipleTableID() = 2;
  form.TableName() = "Lookup 2";
  G().TableNR[kLookupKind] = 6;
  THotWirePropDlg d;
  d.TN = kLookupKind;
  d.TableID = 5;
  d.AxisVar = {0, 1, 2};
  d.FormActivate();
  EXPECT_EQ(d.TableIDItems, (std::vector<std::string>{"Lookup 1", "Lookup 2"}));
  EXPECT_EQ(d.TableIDIndex, 0);
  EXPECT_EQ(form.MultipleTableID(), 1);
  EXPECT_EQ(Texts(d.XColumnList), (std::vector<std::string>{"A", "B"}));
  d.TableIDBoxChange(1);
  EXPECT_EQ(form.MultipleTableID(), 2);
  EXPECT_EQ(d.SpinLastMax, 6);
  EXPECT_EQ(Texts(d.XColumnList), (std::vector<std::string>{"C", "D"}));
  EXPECT_EQ(d.YColumnList.ItemIndex, 1);  // the position kept
  ASSERT_TRUE(d.OKBtnClick());
  EXPECT_EQ(d.TableID, 2);
  EXPECT_EQ(d.MTRDataPtr, (PlotTableRef{kLookupKind, 2}));
  EXPECT_EQ(d.AxisName[2], "D");
}

// Several lines: the kind and the lists are off, and only the names of
// the chosen entries come back, without units.
TEST_F(AutoPlotDataTest, SeveralLinesReturnNamesWithoutUnits) {
  THotWirePropDlg d = ParametricDialog();
  d.NSelected = 3;
  d.FormActivate();
  EXPECT_FALSE(d.WhichTableEnabled);
  EXPECT_FALSE(d.GroupsEnabled);
  EXPECT_TRUE(d.SpinsEnabled);
  d.XColumnList.ItemIndex = 1;  // "T [F]"
  d.SpinFirst = 2;
  d.SpinLast = 8;
  ASSERT_TRUE(d.OKBtnClick());
  EXPECT_EQ(d.AxisName[1], "T");
  EXPECT_EQ(d.AxisName[2], "P");
  EXPECT_FALSE(d.doAltUnits[1]);  // the caller's values stay
  EXPECT_EQ(d.AxisUnits[1], "C");
  EXPECT_EQ(d.AxisVar[2], kP);
  EXPECT_EQ(d.FromRowI, 2);
  EXPECT_EQ(d.ToRowI, 8);
}

using Bytes = std::vector<std::uint8_t>;

// The Modify Plot dialog over a plot of Parametric lines.
class AutoPlotDataChangesTest : public AutoPlotDataTest {
 protected:
  void SetUp() override {
    AutoPlotDataTest::SetUp();
    MultiplePlotRec& r = *AppendNewPlot(PlotFormState());
    plot_ = &r;
    AddLine(r, kT, kP);
    AddLine(r, kT, kQ);
    AddLine(r, kP, kQ);
    r.PlotWInfo.PlotClipRect = {48, 24, 672, 432};
    PlotFormState().TabIndex = 0;
    PlotTabControlChange(PlotFormState());
  }

  // A hot-wired line of `y` over `x`, rows 1..kRows, its values stale.
  static void AddLine(MultiplePlotRec& r, std::int32_t x, std::int32_t y) {
    auto line = std::make_unique<PlotInfoRec>();
    line->TableNo = kParametricKind;
    line->MTRDataPtr = PlotTableRef{kParametricKind, 1};
    line->PlotTableID = 1;
    line->PlotNo = static_cast<std::int32_t>(r.PlotInfoList.size()) + 1;
    line->XScale = 1;
    line->YScale = 1;
    line->FirstRun = 1;
    line->LastRun = kRows;
    line->NPts = kRows;
    line->HotWire = true;
    line->AxisVar = {0, x, y};
    const char* names[] = {"", "T", "P", "Q"};
    line->AxisName = {"", names[x], names[y]};
    line->Style = {0, 1, 1};
    line->SymbolSize = 6;
    line->SymbolShowEvery = 1;
    line->XYData[1].assign(kRows, -7.0L);
    line->XYData[2].assign(kRows, -8.0L);
    r.PlotInfoList.push_back(std::move(line));
  }

  PlotInfoRec& Line(std::size_t i) { return *plot_->PlotInfoList[i]; }

  // Presses "Data" with `selected` entries chosen; `choose` plays the user.
  template <class F>
  static void Data(ModPlotModel& m, const std::vector<std::int32_t>& selected,
                   F choose) {
    m.HotWirePropsBClick(selected, [&](THotWirePropDlg& d) { return choose(d); });
  }

  MultiplePlotRec* plot_ = nullptr;
};

// The other selected lines of the table take the new table and rows at
// once and keep their own columns, read again from the table.
TEST_F(AutoPlotDataChangesTest, OtherSelectedLinesKeepTheirColumns) {
  ModPlotModel m(PlotFormState());
  ASSERT_TRUE(m.Open());
  m.PlotListBoxClick(0, 3);
  Data(m, {0, 1, 2}, [](THotWirePropDlg& d) {
    EXPECT_EQ(d.NSelected, 3);
    d.SpinFirst = 3;
    d.SpinLast = 6;
    return d.OKBtnClick();
  });
  for (std::size_t i : {1u, 2u}) {
    SCOPED_TRACE(i);
    const PlotInfoRec& l = Line(i);
    EXPECT_EQ(l.FirstRun, 3);
    EXPECT_EQ(l.LastRun, 6);
    EXPECT_EQ(l.NPts, 4);
    EXPECT_EQ(l.MTRDataPtr, (PlotTableRef{kParametricKind, 1}));
  }
  EXPECT_EQ(Line(1).AxisVar, (AxisPair<std::int32_t>{0, kT, kQ}));
  EXPECT_EQ(Line(1).XYData[2], (std::vector<Real>{103, 104, 105, 106}));
  EXPECT_EQ(Line(2).AxisName[1], "P");
  EXPECT_EQ(Line(2).XYData[1], (std::vector<Real>{9, 16, 25, 36}));
  // The line shown takes its change at the next apply.
  EXPECT_EQ(Line(0).XYData[1].size(), static_cast<std::size_t>(kRows));
  ASSERT_TRUE(m.ApplyClick());
  EXPECT_EQ(Line(0).XYData[1], (std::vector<Real>{30, 40, 50, 60}));
}

// Applying a change: rows missing X or Y are left out, a column showing
// alternative units converts when the line asks for them.
TEST_F(AutoPlotDataChangesTest, ApplyReadsThePointsOfTheChosenColumns) {
  Cell(Parametric(), kT, 4) = kNoValue;
  Cell(Parametric(), kQ, 6) = kNoValue;
  struct Case {
    const char* name;
    std::int32_t x_entry;  // 0 "T [C]", 1 "T [F]"
    std::vector<Real> x;
  };
  const Case cases[] = {
      {"degrees C", 0, {30, 50, 70}},
      {"degrees F", 1, {86, 122, 158}},  // 9/5 C + 32
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ModPlotModel m(PlotFormState());
    m.PlotListBoxClick(1, 1);  // Q over T
    Boxes().answers = {kResultYes};
    Data(m, {1}, [&](THotWirePropDlg& d) {
      d.XColumnList.ItemIndex = c.x_entry;
      d.SpinFirst = 3;
      d.SpinLast = 7;
      return d.OKBtnClick();
    });
    ASSERT_TRUE(m.ApplyClick());
    const PlotInfoRec& l = Line(1);
    EXPECT_EQ(l.NPts, 3);  // rows 3, 5, 7
    ASSERT_EQ(l.XYData[1].size(), c.x.size());
    for (std::size_t i = 0; i < c.x.size(); ++i)
      EXPECT_NEAR(l.XYData[1][i], c.x[i], kTolerance);
    EXPECT_EQ(l.XYData[2], (std::vector<Real>{103, 105, 107}));
    m.CancelBtnClick();
  }
  // A line asking for F from a column no longer showing them: C values.
  PlotInfoRec& l = Line(1);
  Parametric().Links[kT - 1]->ShowAltUnits = false;
  HotWireChangeList list(plot_);
  THotWirePropDlg d = ParametricDialog();
  d.FormActivate();
  d.doAltUnits[1] = true;
  d.AxisVar = {0, kT, kP};
  list.RecordHotWireChange(l, l, d);
  ASSERT_TRUE(list.FixHotWireUpdate(l, l, 1));
  EXPECT_EQ(l.XYData[1].front(), 10.0L);
}

// A column gone before the apply: 482, the line is no longer hot-wired
// and OK keeps the dialog open.
TEST_F(AutoPlotDataChangesTest, MissingColumnAtApplyStopsAutomaticUpdate) {
  ModPlotModel m(PlotFormState());
  m.PlotListBoxClick(0, 1);
  Data(m, {0}, [](THotWirePropDlg& d) {
    d.YColumnList.ItemIndex = 3;  // Q
    d.SpinFirst = 2;
    return d.OKBtnClick();
  });
  Parametric().Links.pop_back();  // Q goes
  Boxes().boxes.clear();
  EXPECT_EQ(m.OKBtnClick(), ModPlotEnd::Rejected);
  ASSERT_EQ(Boxes().boxes.size(), 1u);
  EXPECT_EQ(Boxes().boxes[0].text,
            "The data needed to update the plot could not be found.  Sorry...");
  EXPECT_FALSE(Line(0).HotWire);
  EXPECT_FALSE(m.c.AutoUpdate);
  EXPECT_EQ(Line(0).FirstRun, 2);  // the rows chosen stay written
}

// The change records over the dialog's life: a list selection discards
// what was not applied; Cancel after Apply gives the line back byte for
// byte; OK keeps the new data.
TEST_F(AutoPlotDataChangesTest, DiscardCancelAndOk) {
  const auto choose_rows = [](THotWirePropDlg& d) {
    d.YColumnList.ItemIndex = 3;  // Q
    d.SpinFirst = 2;
    d.SpinLast = 5;
    return d.OKBtnClick();
  };
  const Bytes before = EncodePlotInfoRec(Line(0));
  {
    // Recorded but not applied: the line's binding goes back.
    HotWireChangeList list(plot_);
    THotWirePropDlg d = ParametricDialog();
    d.FormActivate();
    ASSERT_TRUE(choose_rows(d));
    list.RecordHotWireChange(Line(0), Line(0), d);
    EXPECT_EQ(Line(0).FirstRun, 2);
    list.DiscardHotWireChanges();
    EXPECT_EQ(EncodePlotInfoRec(Line(0)), before);
    EXPECT_TRUE(list.Records().empty());
  }
  {
    // Applied, and taken back by the records alone.
    HotWireChangeList list(plot_);
    THotWirePropDlg d = ParametricDialog();
    d.FormActivate();
    ASSERT_TRUE(choose_rows(d));
    list.RecordHotWireChange(Line(0), Line(0), d);
    ASSERT_TRUE(list.FixHotWireUpdate(Line(0), Line(0), 1));
    ASSERT_TRUE(list.FixHotWireUpdate(Line(0), Line(0), 1));  // re-applied
    EXPECT_EQ(Line(0).NPts, 4);
    list.CancelHotWireChanges();
    EXPECT_EQ(EncodePlotInfoRec(Line(0)), before);
    EXPECT_EQ(Line(0).XYData[2], std::vector<Real>(kRows, -8.0L));
  }
  {
    ModPlotModel m(PlotFormState());
    m.PlotListBoxClick(0, 1);
    Data(m, {0}, choose_rows);
    ASSERT_TRUE(m.ApplyClick());
    EXPECT_EQ(Line(0).XYData[2], (std::vector<Real>{102, 103, 104, 105}));
    m.CancelBtnClick();
    EXPECT_EQ(EncodePlotInfoRec(Line(0)), before);
  }
  ModPlotModel m(PlotFormState());
  m.PlotListBoxClick(0, 1);
  Data(m, {0}, choose_rows);
  EXPECT_EQ(m.OKBtnClick(), ModPlotEnd::Stays);
  EXPECT_TRUE(m.HotWireChanges().Records().empty());
  EXPECT_EQ(Line(0).NPts, 4);
  EXPECT_EQ(Line(0).AxisVar[2], kQ);
  EXPECT_EQ(Line(0).XYData[2], (std::vector<Real>{102, 103, 104, 105}));
  EXPECT_TRUE(Line(0).HotWire);
}

// New rows drop both bounds of the error bars and their table references
// (old-length arrays would be read past their end); Cancel restores them.
TEST_F(AutoPlotDataChangesTest, NewRowsResetBothErrorBoundsUntilCancel) {
  PlotInfoRec& l = Line(0);
  l.DoUncertainty = {false, false, true};
  l.Uncertainty[2].assign(kRows, 0.5L);
  l.MUncertainty[2].assign(kRows, 0.25L);
  l.ErrorBarButtonNo = {0, 0, 3, 0, 3};
  l.ErrorBarTableNo = {0, 0, 1, 0, 1};
  l.ErrorBarColumnNo = {0, 0, 3, 0, 3};
  l.ErrorBarTableIDNo = {0, 0, 1, 0, 1};
  const Bytes before = EncodePlotInfoRec(l);
  HotWireChangeList list(plot_);
  THotWirePropDlg d = ParametricDialog();
  d.FormActivate();
  d.SpinLast = 4;
  ASSERT_TRUE(d.OKBtnClick());
  list.RecordHotWireChange(l, l, d);
  ASSERT_TRUE(list.FixHotWireUpdate(l, l, 1));
  EXPECT_TRUE(l.Uncertainty[2].empty());
  EXPECT_TRUE(l.MUncertainty[2].empty());
  EXPECT_FALSE(l.DoUncertainty[2]);
  EXPECT_EQ(l.ErrorBarButtonNo, (FourFrom1<std::int32_t>{}));
  EXPECT_EQ(l.ErrorBarTableNo, (FourFrom1<std::int32_t>{}));
  EXPECT_EQ(l.ErrorBarColumnNo, (FourFrom1<std::int32_t>{}));
  EXPECT_EQ(l.ErrorBarTableIDNo, (FourFrom1<std::int32_t>{}));
  list.CancelHotWireChanges();
  EXPECT_EQ(EncodePlotInfoRec(l), before);
  EXPECT_EQ(l.MUncertainty[2].size(), static_cast<std::size_t>(kRows));
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
