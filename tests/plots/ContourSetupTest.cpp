// ContourSetupTest.cpp - the X-Y-Z set-up model over small tables: opening
// for a new plot, an overlay and an update, the plot kinds, the colour
// variable of a surface, 2-D blocks, Arrays rows, string columns, Ctrl,
// the number-format menus and the remembered choices.
#include "plots/dialogs/ContourSetup.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "AxisScaleFixture.h"
#include "core/model/DocumentHooks.h"
#include "core/model/Globals.h"
#include "core/model/SettingsArea.h"
#include "plots/model/PlotList.h"
#include "plots/model/XYZRecords.h"
#include "plots/xyz/XYZGridding.h"
#include "plots/xyz/XYZRecordWriter.h"
#include "tables/TableForm.h"

namespace kyv {
namespace KYV_TEST_UID {

// Fixture for driving the dialog's model without a window. A test fills tables and plots in the
// shared form state, opens the model in one mode, then sets its controls and calls its handlers
// directly. Settings, plots and tables are shared state, so whatever one opening leaves behind is
// seen by the next opening in the same test.
class ContourSetupTest : public AxisScaleTest {
 protected:
  // Tests that loop over cases call this again at the top of a round, so it has to clear what the
  // previous round left as well as prepare a first run.
  void SetUp() override {
    AxisScaleTest::SetUp();
    // The sound settings get fixed values because the string column test counts beeps.
    G().FormatInfo.Sounds = {1, 1, 1, 1, 1};
    // Plots left from an earlier round would change the number in the proposed title and the plot
    // that an overlay lands on.
    DisposeAllPlots(PlotFormState());
  }

  // Returns a reference to the live settings, so a test can plant a remembered choice before
  // opening and read afterwards what the model wrote.
  static XYZPlotChoices& Choices() { return SettingsState().XYZChoices; }

  // A Lookup table: X 0..7.3, Y 0.05..0.95, Z 0.13..7.9 and a fourth
  // column 10..40.
  static MultipleTableRec& LookupTable() {
    // Each inner list is one column, and the dialog's lists count columns from 0: X is item 0, Y
    // item 1, Z item 2 and the spare column item 3. The four ranges differ, so a limit shown in
    // the dialog tells which column it came from.
    return AddTable(kLookupKind, {{0.0L, 2.0L, 7.3L},
                                  {0.05L, 0.5L, 0.95L},
                                  {0.13L, 7.9L, 1.0L},
                                  {10.0L, 40.0L, 20.0L}});
  }

  // The mode is set before activation, because activation lays out the dialog for that mode. A
  // test that must fill aPlotInfo between the two calls, as the update test does, cannot use this
  // helper.
  static TContourSetup Opened(ContourSetupMode mode) {
    TContourSetup m(PlotFormState());
    m.SetMode(mode);
    m.FormActivate();
    return m;
  }

  // A shown plot whose first line is of `type`; a 3-D line carries the
  // header of a points record over X -1..2, Y -3..4 and Z 5..6.
  static MultiplePlotRec& ShownPlot(PlotTypeInd type) {
    // The new plot gets its line by hand, and only a 3-D line needs data here: the other types are
    // told apart by PlotType alone.
    MultiplePlotRec& plot = *AppendNewPlot(PlotFormState());
    auto line = std::make_unique<PlotInfoRec>();
    line->PlotType = type;
    if (type == PlotTypeInd::Plot3D) {
      // NPts covers the header entries as well as the points, so the length starts from
      // k3DFirstData and not from zero.
      line->NPts = k3DFirstData + 2;
      // Both arrays must have their full length before the header is written, since XYZEntryPtr
      // gives pointers into them.
      line->XYData[1].assign(static_cast<std::size_t>(line->NPts), 0.0L);
      line->XYData[2] = line->XYData[1];
      *XYZEntryPtr(*line, XYZArray::X, k3DMinX) = -1;
      *XYZEntryPtr(*line, XYZArray::X, k3DMaxX) = 2;
      *XYZEntryPtr(*line, XYZArray::Y, k3DMinY) = -3;
      *XYZEntryPtr(*line, XYZArray::Y, k3DMaxY) = 4;
      *XYZEntryPtr(*line, XYZArray::X, k3DLowZ) = 5;
      *XYZEntryPtr(*line, XYZArray::Y, k3DHighZ) = 6;
    }
    plot.PlotInfoList.push_back(std::move(line));
    PlotFormRec& form = PlotFormState();
    // CurrentPlot counts from 1 and TabIndex from 0. With a single plot they become 1 and 0, and
    // the appended plot is the one shown.
    form.CurrentPlot = static_cast<std::int32_t>(form.PlotList.size());
    form.TabIndex = form.CurrentPlot - 1;
    return plot;
  }

  // Moves the test clock on two seconds before reading, which keeps successive readings apart in
  // time. The count is a running total, so callers compare two readings instead of expecting a
  // fixed number.
  int Beeps() {
    clock().AdvanceMs(2000);
    return services().beeps;
  }
};

TEST_F(ContourSetupTest, OpensForANewPlot) {
  // A grid line number of 0 already means a grid, and only the negative value leaves the Grid
  // boxes unchecked.
  for (const std::int32_t grid_no : {0, -1}) {
    SCOPED_TRACE(grid_no);
    // Without a fresh start the second round would append its plot beside the first round's, and
    // the title would no longer be "Plot 2".
    SetUp();
    LookupTable();
    AppendNewPlot(PlotFormState());  // one plot window already
    SettingsState().FormatInfo.GridLineNo = grid_no;
    const TContourSetup m = Opened(ContourSetupMode::NewPlot);
    EXPECT_EQ(m.Caption, "X-Y-Z Plot Setup");
    EXPECT_EQ(m.HelpContext, 227);
    // The title proposes the number after the existing plots: one plot is open, so the next is 2.
    EXPECT_EQ(m.TitleEdit.Text, "Plot 2");
    EXPECT_EQ(m.TN, kLookupKind);
    EXPECT_TRUE(m.LinesB.Checked);
    EXPECT_EQ(m.CheckedKind(), ContourKind::Lines);
    EXPECT_EQ(m.XColumnList.ItemIndex, 0);
    EXPECT_EQ(m.YColumnList.ItemIndex, 1);
    EXPECT_EQ(m.ZColumnList.ItemIndex, 2);
    for (const SetupAxisControls* a : {&m.XAxis, &m.YAxis}) {
      EXPECT_EQ(a->StyleBox, "A");
      EXPECT_EQ(a->DigitBox, "3");
      // Style "A" takes no digit count, so the digit box still shows a value but cannot be used.
      EXPECT_FALSE(a->DigitBoxEnabled);
      EXPECT_EQ(a->Grid.Checked, grid_no >= 0);
      EXPECT_TRUE(a->Grid.Visible);
    }
    // Proposed while the panels still showed the form's "F" and "4".
    EXPECT_EQ(m.XAxis.MinV.Text, "0.0000");
    // The X data end at 7.3; the proposal widens this to the next whole step of 1, which gives 8.
    EXPECT_EQ(m.XAxis.MaxV.Text, "8.0000");
    EXPECT_EQ(m.XAxis.Interval.Text, "1.0000");
    // Z keeps its data range, ten levels.
    EXPECT_EQ(m.MinZV.Text, "0.13");
    EXPECT_EQ(m.MaxZV.Text, "7.9");
    // The levels divide the unrounded range: (7.9 - 0.13) / 10 = 0.777.
    EXPECT_EQ(m.IntervalVZ.Text, "0.777");
    EXPECT_TRUE(m.OKBtnEnabled);
  }
}

TEST_F(ContourSetupTest, OverlayOffersPointsOnA3DPlotAndLinesElsewhere) {
  struct Case {
    PlotTypeInd first;
    ContourKind checked;
  };
  // Only a 3-D first line leads to points. A banded first line still gives contour lines, not
  // bands.
  const Case cases[] = {{PlotTypeInd::Plot3D, ContourKind::Points},
                        {PlotTypeInd::BandedPlot, ContourKind::Lines},
                        {PlotTypeInd::Lines, ContourKind::Lines}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.first));
    SetUp();
    LookupTable();
    // Labels start switched on, so the points case shows that opening clears the stored choice,
    // while the other cases show that it is kept.
    Choices().ContourLabels = true;
    ShownPlot(c.first);
    const TContourSetup m = Opened(ContourSetupMode::Overlay);
    EXPECT_EQ(m.CheckedKind(), c.checked);
    // An overlay must match the plot under it, so the kind is decided on opening and no kind
    // button can be used, not even the checked one.
    for (const SetupCheck* b : {&m.LinesB, &m.BandsB, &m.GradientRB,
                                &m.Plot3DRB, &m.Plot3DPtsRB})
      EXPECT_FALSE(b->Enabled) << b->Caption;
    EXPECT_FALSE(m.PlotKindGroup.Enabled);
    const bool points = c.checked == ContourKind::Points;
    EXPECT_EQ(m.LegendBox.Checked, !points);
    EXPECT_EQ(Choices().ContourLabels, !points);
    EXPECT_EQ(Choices().Contour3DPoints, points);
  }
}

TEST_F(ContourSetupTest, EachPlotKindLaysTheDialogOut) {
  struct Case {
    ContourKind kind;
    bool banded, surface, points;
    const char* legend;
    bool legend_shown;
    const char* group;
    bool flat;  // format, grid and interval controls, resolution box
  };
  // The three flat kinds share one layout and differ in the legend caption and the banded flag.
  // Surface and points drop the format, grid and interval controls, and points also lose the
  // legend box.
  const Case cases[] = {
      {ContourKind::Lines, false, false, false, "Label contours", true,
       "Contour Variable", true},
      {ContourKind::Bands, true, false, false, "Include legend", true,
       "Contour Variable", true},
      {ContourKind::Gradient, true, false, false, "Include legend", true,
       "Contour Variable", true},
      {ContourKind::Surface, false, true, false, "Include legend", true,
       "[ Z-Axis Variable ]", false},
      {ContourKind::Points, false, false, true, "Label contours", false,
       "Z-Axis", false},
  };
  LookupTable();
  for (const Case& c : cases) {
    for (const std::int32_t method : {0, 1}) {
      // The trace number packs both loop variables: the last digit is the method, the digits
      // before it the kind.
      SCOPED_TRACE(static_cast<int>(c.kind) * 10 + method);
      TContourSetup m = Opened(ContourSetupMode::NewPlot);
      // Checked beforehand, so that the points case proves hiding the box also unchecks it; a
      // hidden box left checked would still ask for labels.
      m.LegendBox.Checked = true;
      m.MethodBox.ItemIndex = method;
      m.PlotKindClick(c.kind);
      const XYZPlotChoices& f = Choices();
      EXPECT_EQ(f.ContourBanded, c.banded);
      EXPECT_EQ(f.Contour3DSurface, c.surface);
      EXPECT_EQ(f.Contour3DPoints, c.points);
      EXPECT_EQ(m.ResolutionBox.Visible, !c.points);
      EXPECT_EQ(m.PointsBox.Visible, c.points);
      for (const SetupAxisControls* a : {&m.XAxis, &m.YAxis}) {
        EXPECT_EQ(a->FormatLabel.Visible, c.flat);
        EXPECT_EQ(a->StyleBoxVisible, c.flat);
        EXPECT_EQ(a->DigitBoxVisible, c.flat);
        EXPECT_EQ(a->Grid.Visible, c.flat);
        EXPECT_EQ(a->Interval.Visible, c.flat);
        EXPECT_EQ(a->IntervalLabel.Visible, c.flat);
      }
      EXPECT_EQ(m.IntervalVZ.Visible, c.flat);
      EXPECT_EQ(m.LegendBox.Caption, c.legend);
      EXPECT_EQ(m.LegendBox.Visible, c.legend_shown);
      EXPECT_EQ(m.LegendBox.Checked, c.legend_shown);
      EXPECT_EQ(m.ZVariableGroup.Caption, c.group);
      // Smoothing belongs to method 0 alone, whatever the plot kind, so its bar and label follow
      // the method box and not the kind.
      EXPECT_EQ(m.SmoothingBar.Visible, method == 0);
      EXPECT_EQ(m.SmoothingL.Visible, method == 0);
      EXPECT_EQ(m.GroupTypeBox.Visible, !c.points);
      EXPECT_TRUE(m.ColumnsRB.Checked);
    }
  }
}

TEST_F(ContourSetupTest, SurfaceGroupClickSwitchesToTheColourVariable) {
  LookupTable();
  TContourSetup m = Opened(ContourSetupMode::NewPlot);
  // The arguments are the axis (3 is Z), the item in its list and whether Ctrl is held.
  m.ChooseItem(3, 2, false);
  // 0.5 differs from the column's own minimum of 0.13, so finding it again later proves that the
  // typed limit was kept and not proposed anew.
  m.MinZV.Text = "0.5";  // typed
  m.PlotKindClick(ContourKind::Surface);
  EXPECT_EQ(m.ZColumnList.ItemIndex, 2);
  EXPECT_EQ(m.MinZV.Text, "0.5");
  EXPECT_EQ(m.MaxZV.Text, "7.9");
  EXPECT_FALSE(m.ChoosingColor);
  // -1 stands for no colour column; entry 4 follows the X, Y and Z entries.
  EXPECT_EQ(m.ContourAxisVar[4], -1);

  m.ToggleColourVariable(true);
  EXPECT_EQ(m.ZVariableGroup.Caption, "[ Color Variable ]");
  EXPECT_TRUE(m.ZListShowsColour);
  EXPECT_FALSE(m.MinZV.Enabled);
  EXPECT_FALSE(m.MaxZV.Enabled);
  // No colour variable yet: the range of the whole table.
  EXPECT_EQ(m.ZColumnList.ItemIndex, -1);
  // 0 comes from the first X value and 40 from the fourth column, so no single column could give
  // this pair.
  EXPECT_EQ(m.MinZV.Text, "0");
  EXPECT_EQ(m.MaxZV.Text, "40");
  // While the list shows the colour variable, a choice on axis 3 sets the colour column and leaves
  // the Z column alone. Item 3 holds 10..40, which the limits then show.
  m.ChooseItem(3, 3, false);
  EXPECT_EQ(m.ZAxisColorItemIndex, 3);
  EXPECT_EQ(m.MinZV.Text, "10");
  EXPECT_EQ(m.MaxZV.Text, "40");

  m.ToggleColourVariable(true);
  EXPECT_EQ(m.ZVariableGroup.Caption, "[ Z-Axis Variable ]");
  EXPECT_FALSE(m.ZListShowsColour);
  // The one list serves two variables, so switching back has to bring back the Z column and its
  // limits, including the typed 0.5, while the colour choice of 3 is remembered.
  EXPECT_EQ(m.ZColumnList.ItemIndex, 2);
  EXPECT_EQ(m.ZAxisColorItemIndex, 3);
  EXPECT_EQ(m.MinZV.Text, "0.5");
  EXPECT_EQ(m.MaxZV.Text, "7.9");
  EXPECT_TRUE(m.MinZV.Enabled);
  EXPECT_TRUE(m.MaxZV.Enabled);
}

TEST_F(ContourSetupTest, PointsForceColumnDataAndColourByZ) {
  LookupTable();
  TContourSetup m = Opened(ContourSetupMode::NewPlot);
  // The handler does not move the radio buttons itself in this model, so the test sets both before
  // calling it, as a real click would have done.
  m.TableRB.Checked = true;
  m.ColumnsRB.Checked = false;
  m.TableRBClick(false);
  ASSERT_TRUE(m.is2D);
  m.PlotKindClick(ContourKind::Points);
  EXPECT_FALSE(m.GroupTypeBox.Visible);
  EXPECT_TRUE(m.ColumnsRB.Checked);
  EXPECT_FALSE(m.is2D);
  EXPECT_FALSE(Choices().Contour2DTable);
  EXPECT_TRUE(m.ZColumnList.Visible);
  // Points go straight to choosing the colour, without the group click a surface needs, so the
  // next choice on axis 3 sets the colour column and 40 is that column's maximum.
  EXPECT_TRUE(m.ChoosingColor);
  m.ChooseItem(3, 3, false);
  EXPECT_EQ(m.ZAxisColorItemIndex, 3);
  EXPECT_EQ(m.MaxZV.Text, "40");
  // The points keep column data when the table is chosen again.
  m.SetRows();
  EXPECT_FALSE(m.GroupTypeBox.Visible);
}

TEST_F(ContourSetupTest, OverlayOnPointsShowsThePlotsLimitsDisabled) {
  LookupTable();
  ShownPlot(PlotTypeInd::Plot3D);
  const TContourSetup m = Opened(ContourSetupMode::Overlay);
  ASSERT_TRUE(m.Plot3DPtsRB.Checked);
  // Ties an axis number to its two edits and the limits expected there. The edits are references
  // into m, so the table is usable only while m lives.
  const struct {
    std::size_t axis;
    const SetupEdit& min;
    const SetupEdit& max;
    Real lo, hi;
  } axes[] = {{1, m.XAxis.MinV, m.XAxis.MaxV, -1, 2},
              {2, m.YAxis.MinV, m.YAxis.MaxV, -3, 4},
              {3, m.MinZV, m.MaxZV, 5, 6}};
  for (const auto& a : axes) {
    SCOPED_TRACE(a.axis);
    // The limits come from the header of the plot's points record. The table's own X range is
    // 0..7.3, so -1 and 2 cannot have been proposed from the data.
    EXPECT_EQ(m.tMinV[a.axis], a.lo);
    EXPECT_EQ(m.tMaxV[a.axis], a.hi);
    EXPECT_FALSE(a.min.Enabled);
    EXPECT_FALSE(a.max.Enabled);
  }
  EXPECT_EQ(m.MinZV.Text, "5");
  EXPECT_EQ(m.MaxZV.Text, "6");
}

TEST_F(ContourSetupTest, TwoDTableDataTakesABlock) {
  // Rows 2..3 of columns 1..4; a last row past the table reads what is
  // there.
  AddTable(kLookupKind, {{1, 2, 3}, {4, -5, 6}, {7, 8, 90}, {10, 11, 12}});
  TContourSetup m = Opened(ContourSetupMode::NewPlot);
  m.TableRB.Checked = true;
  m.ColumnsRB.Checked = false;
  m.TableRBClick(false);
  EXPECT_TRUE(m.is2D);
  EXPECT_TRUE(Choices().Contour2DTable);
  EXPECT_FALSE(m.XColumnList.Visible || m.YColumnList.Visible ||
               m.ZColumnList.Visible);
  EXPECT_FALSE(m.GroupRowBox.Visible);
  EXPECT_TRUE(m.RowBox2D.Visible && m.ColBox2D.Visible);
  // A block has no X or Y column to take a range from, so both axes get 0 to 1 in steps of 0.1.
  for (const SetupAxisControls* a : {&m.XAxis, &m.YAxis}) {
    EXPECT_EQ(a->MinV.Text, "0.0");
    EXPECT_EQ(a->MaxV.Text, "1.0");
    EXPECT_EQ(a->Interval.Text, "0.1");
  }
  // The first block proposed is the whole table, three rows by four columns, and its smallest and
  // largest values are -5 and 90.
  EXPECT_EQ(m.FirstRow2D.Text, "1");
  EXPECT_EQ(m.LastRow2D.Text, "3");
  EXPECT_EQ(m.FirstCol2D.Text, "1");
  EXPECT_EQ(m.LastCol2D.Text, "4");
  EXPECT_EQ(m.MinZV.Text, "-5");
  EXPECT_EQ(m.MaxZV.Text, "90");
  EXPECT_EQ(m.ZVariableGroup.Caption, "Z-Axis");

  struct Case {
    const char* first_row;
    const char* last_row;
    const char* first_col;
    const char* last_col;
    const char* min;
    const char* max;
    bool bad;
  };
  // Rows 2..3 of columns 1..2 hold 2, 3, -5 and 6, hence -5..6. Rows 1..99 of columns 3..4 stop at
  // row 3 and give 7..90. The order matters: both bad cases expect the range left by the second
  // case.
  const Case cases[] = {
      {"2", "3", "1", "2", "-5", "6", false},
      {"1", "99", "3", "4", "7", "90", false},
      {"1", "3", "1", "2.5", "7", "90", true},  // the last range stays
      {"1", "", "1", "4", "7", "90", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.first_row) + ".." + c.last_row);
    m.FirstRow2D.Text = c.first_row;
    m.LastRow2D.Text = c.last_row;
    m.FirstCol2D.Text = c.first_col;
    m.LastCol2D.Text = c.last_col;
    m.Block2DChange();
    EXPECT_EQ(m.MinZV.Text, c.min);
    EXPECT_EQ(m.MaxZV.Text, c.max);
    // One flag per edit; the test asks only whether some edit was marked, not which one.
    const bool any_bad = m.Block2DBad[0] || m.Block2DBad[1] ||
                         m.Block2DBad[2] || m.Block2DBad[3];
    EXPECT_EQ(any_bad, c.bad);
  }
  // Back to columns: the lists and the ranges of the chosen columns.
  m.ColumnsRB.Checked = true;
  m.TableRB.Checked = false;
  m.ColumnsRBClick(false);
  EXPECT_FALSE(m.is2D);
  EXPECT_TRUE(m.XColumnList.Visible);
  EXPECT_NE(m.XAxis.MinV.Text, "0.0");
  // The X list is back on the first column, whose values are 1, 2 and 3.
  EXPECT_EQ(m.tMaxV[1], 3);
  EXPECT_FALSE(Choices().Contour2DTable);
}

TEST_F(ContourSetupTest, ArraysWithFirstIndexZero) {
  AddTable(kArraysKind, {{1, 2, 3, 4, 5}, {1, 2, 3, 4, 5}, {5, 4, 3, 2, 1}});
  TableForms()[kArraysKind]->ArraysFirstIndex = 0;
  const TContourSetup m = Opened(ContourSetupMode::NewPlot);
  EXPECT_EQ(m.TN, kArraysKind);
  // Five rows counted from 0 run from 0 to 4. The proposed range starts at 1 even though the spin
  // boxes allow 0.
  EXPECT_EQ(m.FirstPt, 1);
  EXPECT_EQ(m.LastPt, 4);
  EXPECT_EQ(m.Offset, 1);
  EXPECT_EQ(m.SpinFirst.Min, 0);
  EXPECT_EQ(m.SpinFirst.Max, 4);
  EXPECT_EQ(m.SpinLast.Min, 0);
  EXPECT_EQ(m.SpinLast.Max, 4);
  EXPECT_EQ(m.SpinFirst.Value, 1);
}

TEST_F(ContourSetupTest, StringColumnIsRefusedUntilEveryListHasAChoice) {
  MultipleTableRec& t = LookupTable();
  // Links counts from 0 like the dialog's lists, so this is the column offered as item 3.
  t.Links[3]->isStrVar = true;
  for (const std::int32_t axis : {1, 2, 3}) {
    SCOPED_TRACE(axis);
    TContourSetup m = Opened(ContourSetupMode::NewPlot);
    // A refused choice must leave the limits as they were, so the text is kept for comparison. Z
    // has its own edits outside the axis panels, hence the separate case for axis 3.
    const std::string min_before = axis == 3 ? m.MinZV.Text : m.Axis(axis).MinV.Text;
    const int beeps = Beeps();
    m.ChooseItem(axis, 3, false);
    EXPECT_EQ(Beeps() - beeps, 1);
    // The refused list is left without a choice instead of falling back to its previous column,
    // and this is what holds OK back.
    EXPECT_EQ(m.List(axis).ItemIndex, -1);
    EXPECT_FALSE(m.OKBtnEnabled);
    EXPECT_EQ(axis == 3 ? m.MinZV.Text : m.Axis(axis).MinV.Text, min_before);
    // Another list's choice does not bring OK back; this one's does.
    m.ChooseItem(axis == 1 ? 2 : 1, 0, false);
    EXPECT_FALSE(m.OKBtnEnabled);
    m.ChooseItem(axis, 0, false);
    EXPECT_TRUE(m.OKBtnEnabled);
  }
}

TEST_F(ContourSetupTest, UpdateOfABandPlotRestoresItsChoices) {
  // A table of another kind comes first, so a position among all tables cannot pass for a position
  // among the Lookup tables.
  AddTable(kParametricKind, {{1, 2}, {3, 4}});
  LookupTable();
  MultipleTableRec& second = AddTable(kLookupKind, {{0, 5}, {0, 3}, {1, 2}, {7, 9}});
  second.Name = "Second";
  for (const bool gradient : {false, true}) {
    SCOPED_TRACE(gradient);
    // Built by hand because the stored line must be in aPlotInfo after the mode is set and before
    // activation reads it.
    TContourSetup m(PlotFormState());
    m.SetMode(ContourSetupMode::Update);
    PlotInfoRec& line = m.aPlotInfo;
    line.PlotType = PlotTypeInd::BandedPlot;
    line.TableNo = kLookupKind;
    // Entry 0 is a filler: the axes count from 1, so X runs from -1 to 6 and Y from -2 to 3.
    line.MinV = {0, -1, -2};
    line.MaxV = {0, 6, 3};
    line.Interval = {0, 1, 0.5L};
    line.Style = {0, 6, 7};
    line.PlotDigits = {0, 2, 5};
    line.CanSmooth = 3;
    XYZGrid grid;
    // Four cells a side make 5 x 5 nodes, hence 25 values.
    grid.NX = 4;
    grid.Z.assign(25, 1.0L);
    StoreBandedGrid(grid, line, {1.5L, 8.5L, 0.25L}, {1, 2, 4, -1}, gradient,
                    nullptr);
    // The last three numbers return below as the chosen X, Y and Z columns: 3, 0 and 1.
    StoreBandSetupChoices(line, {1, 3, 0, 1});
    m.FormActivate();
    EXPECT_EQ(m.TN, kLookupKind);
    EXPECT_EQ(m.TableIDBox.ItemIndex, 1);
    // The box counts from 0 and the table ID from 1, so item 1 and ID 2 are both the second Lookup
    // table.
    EXPECT_EQ(TableForms()[kLookupKind]->MultipleTableID(), 2);
    EXPECT_EQ(m.XColumnList.ItemIndex, 3);
    EXPECT_EQ(m.YColumnList.ItemIndex, 0);
    EXPECT_EQ(m.ZColumnList.ItemIndex, 1);
    EXPECT_EQ(m.CheckedKind(), gradient ? ContourKind::Gradient : ContourKind::Bands);
    EXPECT_TRUE(Choices().ContourBanded);
    EXPECT_EQ(m.SmoothingBar.Value, 3);
    // The stored style codes 6 and 7 return as the letters G and T, the reverse of the mapping the
    // format menus use.
    EXPECT_EQ(m.XAxis.StyleBox, "G");
    EXPECT_EQ(m.YAxis.StyleBox, "T");
    EXPECT_EQ(m.XAxis.DigitBox, "2");
    EXPECT_EQ(m.tMinV[1], -1);
    EXPECT_EQ(m.tMaxV[2], 3);
    EXPECT_EQ(m.MinZV.Text, "1.5");
    EXPECT_EQ(m.MaxZV.Text, "8.5");
    EXPECT_EQ(m.IntervalVZ.Text, "0.25");
    EXPECT_FALSE(m.is2D);
  }
}

TEST_F(ContourSetupTest, CtrlKeepsTheEdits) {
  for (const bool ctrl : {false, true}) {
    SCOPED_TRACE(ctrl);
    SetUp();
    LookupTable();
    AddTable(kLookupKind, {{100, 200}, {300, 400}, {500, 600}});
    TContourSetup m = Opened(ContourSetupMode::NewPlot);
    // Column 3 starts at 10, so the minimum can stay "0.0000" only if no new range was proposed.
    m.ChooseItem(1, 3, ctrl);
    EXPECT_EQ(m.XColumnList.ItemIndex, 3);
    // Comparing the match with ctrl checks both directions at once: the old text must stay with
    // Ctrl and must go without it.
    EXPECT_EQ(m.XAxis.MinV.Text == "0.0000", ctrl);
    m.ChooseItem(3, 0, ctrl);
    EXPECT_EQ(m.MinZV.Text == "0.13", ctrl);
    m.TableIDBox.ItemIndex = 1;
    m.TableIDBoxChange(ctrl);
    // The Z column returns to item 2 on a change of table, with or without Ctrl: Ctrl protects the
    // limits, not the column choice.
    EXPECT_EQ(m.ZColumnList.ItemIndex, 2);
    EXPECT_EQ(m.MinZV.Text == "500", !ctrl);
    EXPECT_EQ(m.YAxis.MaxV.Text == "400", !ctrl);
  }
}

TEST_F(ContourSetupTest, FormatMenusGiveTheLineCodesAndPropose) {
  struct Case {
    const char* letter;
    std::uint8_t code;
    bool digits;
  };
  // The codes do not follow the order of the letters, and "A" is the only style without a digit
  // count.
  const Case cases[] = {{"A", 3, false}, {"E", 0, true}, {"F", 1, true},
                        {"G", 6, true},  {"N", 5, true}, {"T", 7, true}};
  LookupTable();
  for (const std::int32_t axis : {1, 2}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::to_string(axis) + c.letter);
      TContourSetup m = Opened(ContourSetupMode::NewPlot);
      // Text that no proposal could produce, so its disappearance proves that choosing a format
      // writes new limits.
      m.Axis(axis).MinV.Text = "typed";
      m.StyleItemClick(axis, c.letter);
      EXPECT_EQ(m.AxisStyleCode(axis), c.code);
      EXPECT_EQ(ContourCodeLetter(c.code), c.letter);
      EXPECT_EQ(m.StylePopupChecked(axis), c.letter);
      EXPECT_EQ(m.Axis(axis).DigitBoxEnabled, c.digits);
      EXPECT_NE(m.Axis(axis).MinV.Text, "typed");
    }
    TContourSetup m = Opened(ContourSetupMode::NewPlot);
    m.StyleItemClick(axis, "F");
    // One digit turns the minimum into "0.0", so a change of digits proposes the limits again just
    // as a change of style does.
    m.DigitItemClick(axis, 1);
    EXPECT_EQ(m.DigitPopupChecked(axis), 1);
    EXPECT_EQ(m.Axis(axis).MinV.Text, "0.0");
    // A letter outside the menu is treated as "A", both for the checked item and for the code 3
    // given to the line.
    m.Axis(axis).StyleBox = "Q";
    EXPECT_EQ(m.StylePopupChecked(axis), "A");
    EXPECT_EQ(m.AxisStyleCode(axis), 3);
  }
  // No letter in the menu has code 2, so it falls back to "A" as an unknown letter does.
  EXPECT_EQ(ContourCodeLetter(2), "A");
  EXPECT_EQ(ContourLetterStyle("G"), DecStyle::EngDecimal);
  EXPECT_EQ(ContourLetterStyle("?"), DecStyle::Auto);
}

TEST_F(ContourSetupTest, RememberedColumnsLastUntilANewDocument) {
  // The hook must be registered before the document hooks run below, or the remembered choices
  // would survive.
  RegisterContourSetupResetHook();
  LookupTable();
  AddTable(kLookupKind, {{1, 2}, {3, 4}, {5, 6}, {7, 8}});
  // As a made plot leaves them.
  XYZPlotChoices& c = Choices();
  c.ContourTableKind = kLookupKind;
  // Counts from 0 like the table box, so 1 is the second Lookup table.
  c.ContourTableID = 1;
  c.ContourXIndex = 3;
  c.ContourYIndex = 2;
  c.ContourZIndex = 0;
  // Opened twice, because merely opening the dialog must neither use up the remembered choices nor
  // overwrite them.
  for (int opening = 1; opening <= 2; ++opening) {
    SCOPED_TRACE(opening);
    const TContourSetup m = Opened(ContourSetupMode::NewPlot);
    EXPECT_EQ(m.TableIDBox.ItemIndex, 1);
    EXPECT_EQ(m.XColumnList.ItemIndex, 3);
    EXPECT_EQ(m.YColumnList.ItemIndex, 2);
    EXPECT_EQ(m.ZColumnList.ItemIndex, 0);
    EXPECT_EQ(m.MinZV.Text, "1");
  }
  RunDocumentHooks(DocumentHook::OtherDocumentState);
  // c refers to the live settings, so it shows the reset at once. -1 means no remembered column,
  // while the table goes back to 0, the first one.
  EXPECT_EQ(c.ContourXIndex, -1);
  EXPECT_EQ(c.ContourYIndex, -1);
  EXPECT_EQ(c.ContourZIndex, -1);
  EXPECT_EQ(c.ContourTableID, 0);
  const TContourSetup m = Opened(ContourSetupMode::NewPlot);
  EXPECT_EQ(m.TableIDBox.ItemIndex, 0);
  // With nothing remembered the columns are proposed in table order again, X from item 0 and Z
  // from item 2.
  EXPECT_EQ(m.XColumnList.ItemIndex, 0);
  EXPECT_EQ(m.ZColumnList.ItemIndex, 2);
}

TEST_F(ContourSetupTest, WithoutATableTheListsStayEmpty) {
  const TContourSetup m = Opened(ContourSetupMode::NewPlot);
  // 0 stands for no table kind, and with empty lists there is nothing to choose, so OK stays
  // disabled.
  EXPECT_EQ(m.TN, 0);
  EXPECT_TRUE(m.WhichTableBox.Items.empty());
  EXPECT_TRUE(m.XColumnList.Items.empty() && m.ZColumnList.Items.empty());
  EXPECT_FALSE(m.OKBtnEnabled);
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
