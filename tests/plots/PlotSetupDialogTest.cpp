// PlotSetupDialogTest.cpp - the plot set-up dialog's model headless: its
// four modes as it opens, the column lists and run range of each table
// kind, the Y list's "Auto" styles, string entries and Ctrl, the spline
// test, an overlay's scales and proposed style, Linear/Log and the format
// menus, another table, and Cancel.
#include "plots/dialogs/PlotSetupModel.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "AxisScaleFixture.h"
#include "core/model/BlockRec.h"
#include "core/model/Globals.h"
#include "core/model/TableRecs.h"
#include "core/text/NumberText.h"
#include "plots/model/PlotList.h"
#include "tables/TableForm.h"

namespace kyv {
namespace KYV_TEST_UID {

// Each test builds tables with the inherited AddTable, opens a model over the shared
// PlotFormState() and reads back the model's public fields. Tables and plots live in shared state,
// so the looping tests call SetUp() by hand before each case that builds its own table.
class PlotSetupDialogTest : public AxisScaleTest {
 protected:
  // A Parametric table: x rising 1..5, y = 10 x and z = x^2 + 100.
  static MultipleTableRec& XYTable() {
    // Each inner list is one column, not one row, so Links[0], Links[1] and Links[2] are x, y and
    // z.
    return AddTable(kParametricKind,
                    {{1.0L, 2.0L, 3.0L, 4.0L, 5.0L},
                     {10.0L, 20.0L, 30.0L, 40.0L, 50.0L},
                     {101.0L, 104.0L, 109.0L, 116.0L, 125.0L}});
  }

  // The mode has to be set before FormActivate, which fills the lists and captions from it. In the
  // new-plot modes activation also appends a plot to PlotList, which stays there until
  // CancelBtnClick takes it out.
  static PlotSetupModel Open(PlotSetupMode mode) {
    PlotSetupModel m(PlotFormState());
    m.SetMode(mode);
    m.FormActivate();
    return m;
  }

  static std::vector<std::string> Texts(const SetupList& list) {
    std::vector<std::string> texts;
    for (const SetupListItem& item : list.Items) texts.push_back(item.Text);
    return texts;
  }
  static std::vector<std::int32_t> Codes(const SetupList& list) {
    std::vector<std::int32_t> codes;
    for (const SetupListItem& item : list.Items) codes.push_back(item.Code);
    return codes;
  }
  // ItemIndex is -1 when nothing is chosen; the "-" keeps such a list from being indexed and shows
  // up plainly in a failed comparison.
  static std::string Chosen(const SetupList& list) {
    return list.ItemIndex < 0
               ? std::string("-")
               : list.Items[static_cast<std::size_t>(list.ItemIndex)].Text;
  }

  // A plot of `n` lines from column 1 against column 2 of the Parametric
  // table, shown in front.
  static MultiplePlotRec& PlotWithLines(std::int32_t n) {
    // PlotList holds its plots by pointer, so the returned reference stays usable while further
    // plots are appended.
    MultiplePlotRec& plot = *AppendNewPlot(PlotFormState());
    for (std::int32_t i = 0; i < n; ++i) {
      auto line = std::make_unique<PlotInfoRec>();
      line->TableNo = kParametricKind;
      // The per-axis arrays are indexed by axis number, 1 for X and 2 for Y; slot 0 is just filled
      // with zero.
      line->AxisVar = {0, 1, 2};
      line->XScale = line->YScale = 1;
      line->MinV = {0.0L, 0.0L, 0.0L};
      line->MaxV = {0.0L, 6.0L, 60.0L};
      // Interval and tick count agree with the limits: 6 / 3 = 2 on X and 60 / 3 = 20 on Y.
      line->Interval = {0.0L, 2.0L, 20.0L};
      line->MajorTicks = {0, 3, 3};
      line->Style = {0, 1, 1};
      line->PlotDigits = {0, 1, 1};
      plot.PlotInfoList.push_back(std::move(line));
    }
    // TabIndex counts from 0, so the plot just appended is at size - 1. It must be set before
    // PlotTabControlChange, which takes the plot to show from it.
    PlotFormState().TabIndex =
        static_cast<std::int32_t>(PlotFormState().PlotList.size()) - 1;
    PlotTabControlChange(PlotFormState());
    return plot;
  }
};

// Two plots exist beforehand, so the overlay has a plot to name and the new-plot modes have a
// count to return to after Cancel.
TEST_F(PlotSetupDialogTest, ModesSetCaptionsHelpAndControls) {
  XYTable();
  PlotWithLines(1);
  PlotWithLines(1);
  PlotFormState().PlotList[1]->UserCaption = "Plot 2";
  PlotFormState().TabIndex = 1;
  struct Case {
    const char* name;
    PlotSetupMode mode;
    const char* caption;
    int help;
  };
  const Case cases[] = {
      {"X-Y", PlotSetupMode::XY, "New Plot Setup", 225},
      {"bar", PlotSetupMode::Bar, "New Plot Setup", 226},
      {"polar", PlotSetupMode::Polar, "New Polar Plot Setup", 225},
      {"overlay", PlotSetupMode::Overlay, "Setup Overlay on Plot 2", 65},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Set again for every mode, so the overlay case finds "Plot 2" in front whatever the cases
    // before it did to the tab.
    PlotFormState().TabIndex = 1;
    PlotSetupModel m = Open(c.mode);
    EXPECT_EQ(m.Caption, c.caption);
    EXPECT_EQ(m.HelpContext, c.help);
    EXPECT_EQ(m.isNewPlot, c.mode != PlotSetupMode::Overlay);
    m.CancelBtnClick();
  }
  EXPECT_EQ(PlotFormState().PlotList.size(), 2u);  // Cancel took each new one

  PlotSetupModel bar = Open(PlotSetupMode::Bar);
  EXPECT_EQ(bar.SymbolBarL.Caption, "Bar type");
  EXPECT_TRUE(bar.BarBox.Visible);
  EXPECT_FALSE(bar.SymbolBox.Visible);
  EXPECT_FALSE(bar.LineBox.Visible);
  EXPECT_EQ(Chosen(bar.BarBox), "1");
  EXPECT_EQ(Chosen(bar.LineBox), "None");
  EXPECT_FALSE(bar.SmoothingBox.Visible);
  EXPECT_FALSE(bar.SmoothingBox.Checked);
  // Column 1 rises strictly from 1 to 5 and would pass the spline test in X-Y mode, so the refusal
  // comes from the bar mode itself.
  EXPECT_FALSE(bar.OktoSmooth(1));
  EXPECT_TRUE(bar.SidebySideCB.Visible);
  EXPECT_EQ(bar.SymbolBox.Items.size(), 22u);  // bars keep every symbol
  // Side by side has a meaning only for two or more sets of bars: the check box is off with one Y
  // entry and comes on with the second.
  bar.SelectY(1, true, false);
  EXPECT_FALSE(bar.SidebySideCB.Enabled);
  bar.SelectY(2, true, false);
  EXPECT_TRUE(bar.SidebySideCB.Enabled);
  bar.CancelBtnClick();

  PlotSetupModel polar = Open(PlotSetupMode::Polar);
  EXPECT_EQ(polar.XAxis.GroupCaption, "Circumferential Axis");
  EXPECT_EQ(polar.YAxis.GroupCaption, "Radial Axis");
  EXPECT_EQ(polar.XAxis.LinearCaption, "deg");
  EXPECT_EQ(polar.XAxis.LogCaption, "rad");
  EXPECT_FALSE(polar.YAxis.LogLinearVisible);
  EXPECT_EQ(polar.XAxis.IntervalLabel.Caption, "# Segments");
  EXPECT_TRUE(polar.SpinSegments.Visible);
  EXPECT_EQ(polar.SpinSegments.Min, 2);
  EXPECT_EQ(polar.SpinSegments.Max, 36);
  EXPECT_EQ(polar.SpinSegments.Step, 2);
  EXPECT_EQ(polar.SpinSegments.Value, 12);
  EXPECT_EQ(polar.XAxis.MaxV.Text, "360");
  EXPECT_TRUE(PlotFormState().MakePolarPlot);
  // SelectY takes a position in the list counted from 0, while ChosenY holds column codes.
  // Position 2 is therefore code 3, and in polar mode it replaces position 1 instead of joining
  // it.
  polar.SelectY(1, true, false);
  polar.SelectY(2, true, false);
  EXPECT_EQ(polar.ChosenY, std::vector<std::int32_t>{3});  // one Y entry
  polar.CancelBtnClick();

  PlotSetupModel xy = Open(PlotSetupMode::XY);
  // The title counts the two plots that are left plus the new one; the bar and polar plots
  // cancelled above leave no gap in the numbering.
  EXPECT_EQ(xy.TitleEdit.Text, "Plot 3");
  EXPECT_EQ(xy.SymbolBox.Items.size(), 16u);
  EXPECT_EQ(Chosen(xy.LineBox), "Solid");
  EXPECT_EQ(Chosen(xy.SymbolBox), "0");
  EXPECT_EQ(Chosen(xy.ColorBox), "0");
  EXPECT_FALSE(xy.OKBtnEnabled);  // no Y entry yet
  EXPECT_FALSE(xy.SpinSegments.Visible);
  // The flag sits in the shared form state, not in the model, so the polar set-up before this one
  // must not leave it on.
  EXPECT_FALSE(PlotFormState().MakePolarPlot);
}

// A code is the column number plus a mark: 80000 for the alternative units and 90000 for a string
// column. Thus 80001 is column 1 in F and 90002 is column 2 holding strings. With uncertainties
// the second-unit entry and the bracketed units both drop out.
TEST_F(PlotSetupDialogTest, ListsOfferColumnsByTheirCodes) {
  struct Case {
    const char* name;
    std::int32_t kind;
    bool uncertainties;
    std::vector<std::string> texts;
    std::vector<std::int32_t> codes;
  };
  const Case cases[] = {
      {"Parametric in both units", kParametricKind, false,
       {"T [C]", "T [F]", "s$"}, {1, 80001, 90002}},
      {"Parametric with uncertainties", kParametricKind, true,
       {"T", "s$"}, {1, 90002}},
      {"Lookup in both units", kLookupKind, false,
       {"T [C]", "T [F]", "s$"}, {1, 80001, 90002}},
      {"Integral: no blank before the bracket", kIntegralKind, false,
       {"T[C]", "T[F]", "s$"}, {1, 80001, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    MultipleTableRec& t =
        AddTable(c.kind, {{20.0L, 30.0L}, {1.0L, 2.0L}}, {"C", ""});
    TDataLink& temp = *t.Links[0];
    TDataLink& text = *t.Links[1];
    // The title breaks the line between name and units. The Lookup list shows the break as a
    // blank, "T [C]", and the Integral list drops it, "T[C]".
    temp.Title = "T\r[C]";
    temp.AltUnits = "F";
    temp.ShowAltUnits = true;
    text.Title = "s$";
    // Only the Lookup case marks the link as a string column; the Parametric case marks the
    // variable instead. The Integral case marks neither, hence its plain code 2 for "s$".
    text.isStrVar = c.kind == kLookupKind;
    if (c.kind == kIntegralKind) {
      temp.VarNo = text.VarNo = kIntegralColumnVarNo;
    }
    // For a Parametric column the units and the string type belong to the block's variable, so
    // they are set there as well as on the link.
    if (c.kind == kParametricKind) {
      VariableRec& t_var = *G().MainBlock->Variable[0];
      t_var.Name = "T";
      t_var.Units = "C";
      t_var.AltUnits = "F";
      G().MainBlock->Variable[1]->Name = "s$";
      G().MainBlock->Variable[1]->isStringVar = true;
    }
    if (c.uncertainties) {
      temp.UncertaintyPos = 0;
      temp.UncertData.assign(3, 0.5L);
    }
    PlotSetupModel m = Open(PlotSetupMode::XY);
    EXPECT_EQ(Texts(m.XColumnList), c.texts);
    EXPECT_EQ(Codes(m.XColumnList), c.codes);
    EXPECT_EQ(Codes(m.YColumnList), c.codes);
  }
}

// Empty rows at the end are trimmed for Parametric and Lookup tables, but a Lookup range stops
// shrinking at 2: {1, e, e, e} has its last value in row 1 and still gives 1..2. Arrays are not
// trimmed: three rows from index 0 give 0 + 3 - 1 = 2 although the last is empty.
TEST_F(PlotSetupDialogTest, RunRangeOfEachTableKind) {
  struct Case {
    const char* name;
    std::int32_t kind;
    std::vector<Real> values;
    std::int32_t first_index;  // Arrays: the smallest index shown
    std::int32_t first, last;
  };
  const Real e = kNoValue;
  const Case cases[] = {
      {"Parametric: empty last runs dropped", kParametricKind,
       {1.0L, 2.0L, 3.0L, e, e}, 1, 1, 3},
      {"Lookup: never below 2", kLookupKind, {1.0L, e, e, e}, 1, 1, 2},
      {"Lookup: a last row of 2 stays", kLookupKind, {e, e}, 1, 1, 2},
      {"Arrays: from the smallest index, untrimmed", kArraysKind,
       {1.0L, 2.0L, e}, 0, 0, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    AddTable(c.kind, {c.values});
    // TableForms() is indexed by table kind. The index has to be in place before Open, because the
    // run range is worked out while the form activates.
    TableForms()[static_cast<std::size_t>(c.kind)]->ArraysFirstIndex =
        c.first_index;
    PlotSetupModel m = Open(PlotSetupMode::XY);
    EXPECT_EQ(m.SpinFirst, c.first);
    EXPECT_EQ(m.SpinLast, c.last);
    EXPECT_EQ(m.FirstPt, c.first);
    EXPECT_EQ(m.LastPt, c.last);
  }
}

TEST_F(PlotSetupDialogTest, YSelectionStepsStylesAndRefusesStrings) {
  XYTable();
  G().MainBlock->Variable[2]->isStringVar = true;  // z holds strings
  PlotSetupModel m = Open(PlotSetupMode::XY);
  // A symbol other than the default, so that the later check can tell a restored choice from a
  // reset one.
  m.SymbolBox.ItemIndex = 5;
  m.SelectY(1, true, false);
  EXPECT_EQ(Chosen(m.ColorBox), "Auto");
  EXPECT_EQ(m.ColorBox.ChosenCode(), kAutoColorCode);
  EXPECT_EQ(Chosen(m.SymbolBox), "5");  // one Y entry: no symbol Auto
  EXPECT_TRUE(m.OKBtnEnabled);
  // The second Y entry adds "Auto" to the symbol list, 16 + 1 = 17 items, and chooses it. Going
  // back to one entry removes it and restores symbol 5, while the colour stays on "Auto".
  m.SelectY(0, true, false);
  EXPECT_EQ(m.NSelected, 2);
  EXPECT_EQ(Chosen(m.SymbolBox), "Auto");
  EXPECT_EQ(m.SymbolBox.ChosenCode(), kAutoSymbolCode);
  EXPECT_EQ(m.SymbolBox.Items.size(), 17u);
  m.SelectY(0, false, false);
  EXPECT_EQ(m.SymbolBox.Items.size(), 16u);
  EXPECT_EQ(Chosen(m.SymbolBox), "5");
  EXPECT_EQ(Chosen(m.ColorBox), "Auto");

  // A string column for Y: message 699, and the entry is deselected.
  services().boxes.clear();
  m.SelectY(2, true, false);
  ASSERT_EQ(services().boxes.size(), 1u);
  EXPECT_NE(services().boxes[0].text.find("strings rather than numerical"),
            std::string::npos);
  EXPECT_EQ(m.ChosenY, std::vector<std::int32_t>{2});
  m.SelectY(1, false, false);
  EXPECT_FALSE(m.OKBtnEnabled);

  // Ctrl held: the column joins without a new proposal.
  m.SelectY(0, true, false);
  // Only x is selected here, so this is the limit proposed for 1..5. The Ctrl selection below must
  // leave exactly this value, although y reaches 50.
  const Real x_max = m.tMaxV[2];
  EXPECT_LT(x_max, 10.0L);  // x: 1..5
  m.SelectY(1, true, /*ctrl=*/true);
  EXPECT_EQ(m.NSelected, 2);
  EXPECT_EQ(m.tMaxV[2], x_max);
  // Without Ctrl even a deselection proposes anew. Only y is left, so the limit has to rise to
  // hold 50.
  m.SelectY(0, false, false);
  EXPECT_GE(m.tMaxV[2], 50.0L);  // y: 10..50
}

// "Show error bars": a Parametric table showing uncertainties, with the X
// or the first Y column carrying them.
TEST_F(PlotSetupDialogTest, ErrorBarsFollowTheChosenColumnsUncertainties) {
  struct Case {
    const char* name;
    bool shown;
    std::int32_t carrier;  // 0-based column with uncertainties, -1 none
    std::int32_t y;        // Y entry chosen
    bool on;
  };
  const Case cases[] = {
      {"Y column carries them", true, 1, 1, true},
      {"X column carries them", true, 0, 2, true},
      {"another column carries them", true, 2, 1, false},
      {"not shown", false, 1, 1, false},
      {"none", true, -1, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    MultipleTableRec& t = XYTable();
    if (c.carrier >= 0) {
      TDataLink& link = *t.Links[static_cast<std::size_t>(c.carrier)];
      link.UncertaintyPos = 0;
      link.UncertData.assign(6, 0.1L);
    }
    // Uncertainty data alone is not enough: in the "not shown" case the Y column carries it, yet
    // the error bars stay off because the table window hides it.
    TableForms()[kParametricKind]->ShowUncertainty = c.shown;
    PlotSetupModel m = Open(PlotSetupMode::XY);
    EXPECT_FALSE(m.ErrorBarsCB.Enabled);  // no Y entry yet
    m.SelectY(c.y, true, false);
    EXPECT_EQ(m.ErrorBarsCB.Checked, c.on);
    EXPECT_EQ(m.ErrorBarsCB.Enabled, c.on);
  }
}

// The direction is taken from rows 1 and 2, and an equal pair there counts as rising. So {2, 2, 3,
// 4} passes, while {2, 2, 1, 0} fails at row 3, where 1 goes against the assumed rise. From row 2
// on, equal neighbours are refused.
TEST_F(PlotSetupDialogTest, SplineFitNeedsAStrictlyMonotonicColumn) {
  struct Case {
    const char* name;
    std::vector<Real> x;
    bool allowed;
  };
  const Case cases[] = {
      {"rising", {1.0L, 2.0L, 4.0L, 9.0L}, true},
      {"falling", {9.0L, 4.0L, 2.0L, 1.0L}, true},
      {"rows 1 and 2 equal: rising", {2.0L, 2.0L, 3.0L, 4.0L}, true},
      {"rows 1 and 2 equal, then falling", {2.0L, 2.0L, 1.0L, 0.0L}, false},
      {"equal neighbours from row 2", {1.0L, 2.0L, 2.0L, 3.0L}, false},
      {"turns back", {1.0L, 3.0L, 2.0L, 4.0L}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    AddTable(kLookupKind, {c.x, {1.0L, 2.0L, 3.0L, 4.0L}});
    PlotSetupModel m = Open(PlotSetupMode::XY);
    // Ticked beforehand, to show that a refused column clears the tick as well as disabling the
    // box.
    m.SmoothingBox.Checked = true;
    m.ChooseX(0, false);
    EXPECT_EQ(m.SmoothingBox.Enabled, c.allowed);
    EXPECT_EQ(m.SmoothingBox.Checked, c.allowed);
  }
}

TEST_F(PlotSetupDialogTest, OverlayTakesTheShownPlotsScalesAndNextStyle) {
  XYTable();
  MultiplePlotRec& plot = PlotWithLines(3);
  plot.UserCaption = "Pressures";
  // Lines 2 and 3 on the upper X scale: line 2 defines it.
  PlotInfoRec& second = *plot.PlotInfoList[1];
  second.XScale = 2;
  second.MinV[1] = 100.0L;
  second.MaxV[1] = 1000.0L;
  second.LogLinear[1] = 1;
  second.MajorTicks[1] = 2;
  PlotInfoRec& third = *plot.PlotInfoList[2];
  third.XScale = 2;
  third.MinV[1] = -7.0L;
  third.YScale = 2;
  third.MinV[2] = 5.0L;
  third.MaxV[2] = 25.0L;
  third.Interval[2] = 5.0L;
  // Style 1 with one digit is a fixed decimal form, which is why the limits 5 and 25 read "5.0"
  // and "25.0" below.
  third.Style[2] = 1;
  third.PlotDigits[2] = 1;
  third.SymbolNo = 3;
  third.ColorNo = 7;
  third.LineNo = 4;
  PlotSetupModel m = Open(PlotSetupMode::Overlay);
  EXPECT_EQ(m.Caption, "Setup Overlay on Pressures");
  EXPECT_EQ(m.MPRPtr, &plot);
  EXPECT_TRUE(m.HasX2Scale);
  EXPECT_EQ(third.MinV[1], 100.0L);
  EXPECT_EQ(third.MaxV[1], 1000.0L);
  EXPECT_EQ(third.LogLinear[1], 1);
  EXPECT_EQ(third.MajorTicks[1], 2);
  // Three lines exist, so the new one is number 4. Its symbol and colour go one past those of the
  // last line, 3 to 4 and 7 to 8.
  EXPECT_EQ(m.StartPlotNo, 4);
  EXPECT_EQ(m.SymbolBox.Items.size(), 22u);
  EXPECT_EQ(m.SymbolBox.ChosenCode(), 4);
  EXPECT_EQ(m.ColorBox.ChosenCode(), 8);
  EXPECT_EQ(m.LineBox.ItemIndex, 4);
  // The right Y scale shows, disabled.
  EXPECT_TRUE(m.HasY2Scale);
  // Scale numbers count from 1 and the box positions from 0, so the right scale is 2 here and
  // index 1 in the box.
  EXPECT_EQ(m.YScaleInd, 2);
  EXPECT_EQ(m.YAxis.ScaleBoxIndex, 1);
  EXPECT_TRUE(m.YAxis.ScaleBoxVisible);
  EXPECT_EQ(m.YAxis.MinV.Text, "5.0");
  EXPECT_EQ(m.YAxis.MaxV.Text, "25.0");
  EXPECT_FALSE(m.YAxis.MinV.Enabled);
  EXPECT_FALSE(m.YAxis.MaxV.Enabled);
  EXPECT_FALSE(m.YAxis.LogLinearEnabled);
  EXPECT_FALSE(m.YAxis.Grid.Visible);
  // A new line's X follows the side chosen: the upper scale is log, the
  // lower linear.
  EXPECT_TRUE(m.XAxis.ScaleBoxVisible);
  // Assigning the index changes nothing else; XScaleBoxChange has to follow it to bring the panel
  // in line with the chosen side.
  m.XAxis.ScaleBoxIndex = 1;
  m.XScaleBoxChange(false);
  EXPECT_TRUE(m.XAxis.Log);
  // The expected text is built with the model's own form for scale 2, so the check is on the limit
  // of 1000 and not on a fixed number of digits.
  EXPECT_EQ(m.XAxis.MaxV.Text, FormatValue(m.XScales.ScaleForm[2], 1000.0L));
  EXPECT_FALSE(m.XAxis.MaxV.Enabled);
  m.XAxis.ScaleBoxIndex = 0;
  m.XScaleBoxChange(false);
  EXPECT_FALSE(m.XAxis.Log);
  EXPECT_EQ(m.XAxis.MaxV.Text, "6.0");
  m.CancelBtnClick();  // an overlay's plot stays
  EXPECT_EQ(PlotFormState().PlotList.size(), 1u);
}

// Symbols 0..14 and colours 0..15 each step by one and wrap to 0: 14 and 15 give 0 and 0. A symbol
// past 14 is kept, so 18 stays 18 while its colour still moves from 3 to 4.
TEST_F(PlotSetupDialogTest, OverlayProposesTheNextStyle) {
  struct Case {
    std::int32_t symbol, color;
    std::int32_t next_symbol, next_color;
  };
  const Case cases[] = {{0, 0, 1, 1}, {13, 14, 14, 15}, {14, 15, 0, 0},
                        {18, 3, 18, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.symbol);
    SetUp();
    XYTable();
    MultiplePlotRec& plot = PlotWithLines(1);
    plot.PlotInfoList[0]->SymbolNo = c.symbol;
    plot.PlotInfoList[0]->ColorNo = c.color;
    PlotSetupModel m = Open(PlotSetupMode::Overlay);
    EXPECT_EQ(m.SymbolBox.ChosenCode(), c.next_symbol);
    EXPECT_EQ(m.ColorBox.ChosenCode(), c.next_color);
  }
}

TEST_F(PlotSetupDialogTest, LinearLogAndFormats) {
  AddTable(kLookupKind, {{3.0L, 50.0L}, {1.0L, 2.0L}});
  PlotSetupModel m = Open(PlotSetupMode::XY);
  // Fixed style with two digits differs from the "A" and "3" that switching to Log sets, so the
  // reset can be seen.
  m.FX1Click();
  m.NX01Click(2);
  m.LogXClick();
  EXPECT_FALSE(m.XAxis.Interval.Visible);
  EXPECT_FALSE(m.XAxis.IntervalLabel.Visible);
  EXPECT_EQ(m.XAxis.StyleBox, "A");
  EXPECT_EQ(m.XAxis.DigitBox, "3");
  EXPECT_EQ(m.tMinV[1], 1.0L);  // decades around 3..50
  EXPECT_EQ(m.tMaxV[1], 100.0L);
  // Switching back to Linear, unlike switching to Log, keeps the style chosen: the "F" set here is
  // still there afterwards.
  m.FX1Click();
  m.NX01Click(1);
  m.LinearXClick();
  EXPECT_TRUE(m.XAxis.Interval.Visible);
  EXPECT_EQ(m.XAxis.StyleBox, "F");
  EXPECT_EQ(m.tMinV[1], 0.0L);
  m.LogYClick();
  EXPECT_FALSE(m.YAxis.Interval.Visible);
  EXPECT_EQ(m.YAxis.DigitBox, "3");
  m.LinearYClick();
  EXPECT_TRUE(m.YAxis.Interval.Visible);

  // The menus check what the panels show; Automatic greys the digits.
  m.XAxis.DigitBox = "4";
  EXPECT_EQ(m.DigitPopupChecked(1), 4);
  // The style menu's positions are 0 for Automatic, 1 for fixed and 2 for exponential.
  EXPECT_EQ(m.StylePopupChecked(1), 1);
  m.EX1Click();
  EXPECT_EQ(m.StylePopupChecked(1), 2);
  EXPECT_TRUE(m.XAxis.DigitBoxEnabled);
  m.AutoXClick();
  EXPECT_EQ(m.StylePopupChecked(1), 0);
  EXPECT_FALSE(m.XAxis.DigitBoxEnabled);
  EXPECT_TRUE(m.XAxis.DigitBoxGrey);
  m.XAxis.DigitBox = "12";
  // A digit count that the menu doesn't offer checks no entry, which is reported as -1.
  EXPECT_EQ(m.DigitPopupChecked(1), -1);
  m.CancelBtnClick();

  PlotSetupModel polar = Open(PlotSetupMode::Polar);
  // A marker text: on a polar angle axis the two buttons switch between degrees and radians and
  // rewrite the upper limit, but must not touch the lower one.
  polar.XAxis.MinV.Text = "kept";
  polar.LogXClick();
  EXPECT_EQ(polar.XAxis.MaxV.Text, "2p");
  EXPECT_EQ(polar.XAxis.MinV.Text, "kept");
  EXPECT_EQ(polar.XAxis.StyleBox, "A");
  EXPECT_EQ(polar.XAxis.DigitBox, "3");
  polar.LinearXClick();
  EXPECT_EQ(polar.XAxis.MaxV.Text, "360");
  EXPECT_EQ(polar.XAxis.MinV.Text, "kept");
}

TEST_F(PlotSetupDialogTest, AnotherTableClearsTheYSelection) {
  MultipleTableRec& first = XYTable();
  first.Name = "Table 1";
  MultipleTableRec& second =
      AddTable(kParametricKind, {{7.0L, 8.0L, 9.0L}, {1.0L, 0.0L, 1.0L}});
  second.Name = "Table 2";
  AddTable(kLookupKind, {{1.0L, 2.0L}});
  PlotSetupModel m = Open(PlotSetupMode::XY);
  // Each kind is listed once however many tables it has, and kinds without a table are left out,
  // so index 1 is the Lookup kind.
  EXPECT_EQ(Texts(m.WhichTableBox),
            (std::vector<std::string>{"Parametric Table", "Lookup Table"}));
  EXPECT_EQ(Texts(m.TableIDBox),
            (std::vector<std::string>{"Table 1", "Table 2"}));
  m.SelectY(1, true, false);
  ASSERT_TRUE(m.OKBtnEnabled);
  m.TableIDBox.ItemIndex = 1;
  m.TableIDBoxChange(false);
  // Choosing a table in the dialog also makes it the current one of its table window. The ID
  // counts from 1, so box index 1 is table 2.
  EXPECT_EQ(TableForms()[kParametricKind]->MultipleTableID(), 2);
  EXPECT_TRUE(m.ChosenY.empty());
  EXPECT_FALSE(m.OKBtnEnabled);
  EXPECT_EQ(m.SpinLast, 3);
  EXPECT_GT(m.tMinV[1], 5.0L);  // 7..9 read from the second table
  EXPECT_LE(m.tMinV[1], 7.0L);
  // The spline test reads the chosen table too: 8 after 7 then 9 rises.
  EXPECT_TRUE(m.SmoothingBox.Enabled);

  // The kind remembers its table; Ctrl keeps the typed limits.
  m.XAxis.MinV.Text = "typed";
  // The Parametric kind is left with its second table chosen; coming back to it below must find
  // index 1 in the table box again.
  m.WhichTableBox.ItemIndex = 1;
  m.WhichTableBoxChange(/*ctrl=*/true);
  EXPECT_EQ(m.TN, kLookupKind);
  EXPECT_EQ(m.XAxis.MinV.Text, "typed");
  m.WhichTableBox.ItemIndex = 0;
  m.WhichTableBoxChange(false);
  EXPECT_EQ(m.TableIDBox.ItemIndex, 1);
  // Without Ctrl the change of kind proposes new limits, which overwrite the typed text.
  EXPECT_NE(m.XAxis.MinV.Text, "typed");
}

TEST_F(PlotSetupDialogTest, CancelShowsThePlotInFrontBefore) {
  XYTable();
  {
    // The first plot of all: there is nothing to return to, so Cancel must also hide the plot
    // window that was made visible in between.
    PlotSetupModel m = Open(PlotSetupMode::XY);
    EXPECT_EQ(PlotFormState().PlotList.size(), 1u);
    PlotFormState().Visible = true;
    m.CancelBtnClick();
    EXPECT_TRUE(PlotFormState().PlotList.empty());
    EXPECT_FALSE(PlotFormState().Visible);
  }
  PlotWithLines(1);
  PlotWithLines(1);
  PlotWithLines(1);
  // The middle of three plots is put in front, so that returning to it can't be confused with
  // falling back to the first or the last tab.
  PlotFormState().TabIndex = 1;
  PlotTabControlChange(PlotFormState());
  PlotFormState().Visible = true;
  PlotSetupModel m = Open(PlotSetupMode::XY);
  // HoldFrontPlot and CurrentPlot count from 1 and TabIndex from 0, so tab 1 is held as plot 2 and
  // comes back as both after Cancel.
  EXPECT_EQ(m.HoldFrontPlot, 2);
  EXPECT_EQ(PlotFormState().PlotList.size(), 4u);
  m.CancelBtnClick();
  EXPECT_EQ(PlotFormState().PlotList.size(), 3u);
  EXPECT_EQ(PlotFormState().TabIndex, 1);
  EXPECT_EQ(PlotFormState().CurrentPlot, 2);
  EXPECT_TRUE(PlotFormState().Visible);
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
