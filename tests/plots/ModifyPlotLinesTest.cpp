// ModifyPlotLinesTest.cpp - the Modify Plot dialog over the plot's lines:
// second axes and their titles, the exchange of X and Y, deleting and
// re-ordering lines with the texts that belong to them, and changes copied
// to the other chosen lines. One plot of three lines with legends, point
// labels of line 3 and a text bound to line 3.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "CoreFixture.h"
#include "FixedWidthFontMetrics.h"
#include "core/model/Globals.h"
#include "core/model/TableRecs.h"
#include "core/settings/DefaultPreferences.h"
#include "files/PlotRecords.h"
#include "plots/dialogs/ModifyPlot.h"
#include "tables/TableForm.h"

namespace kyv {
namespace KYV_TEST_UID {

using Bytes = std::vector<std::uint8_t>;

// Turns a plot into a list of byte records: the settings first, then each line, then each text, in
// list order. The tests take such a snapshot before the dialog is constructed and compare it after
// Cancel, so a difference in any encoded field, in the order or in the number of records shows up.
// A field the encoders leave out would go unnoticed.
static std::vector<Bytes> Encoded(const MultiplePlotRec& r) {
  std::vector<Bytes> out{EncodePlotWInfoRec(r.PlotWInfo)};
  for (const auto& l : r.PlotInfoList) out.push_back(EncodePlotInfoRec(*l));
  for (const auto& t : r.PlotTextList) out.push_back(EncodePlotTextRec(*t));
  return out;
}

// Leaves out the settings and texts, so the test that exchanges the axes twice can ask for
// identical lines without demanding the same of everything else.
static std::vector<Bytes> EncodedLines(const MultiplePlotRec& r) {
  std::vector<Bytes> out;
  for (const auto& l : r.PlotInfoList) out.push_back(EncodePlotInfoRec(*l));
  return out;
}

// Sets up three lines that differ in Y name, last Y value, number and colour, so a test can tell
// which line went where. Tests pick entries with Choose(), set fields of m.c and call Apply, OK,
// Delete or Cancel. Results are read from the stored plot with Plot() and Line(), and from the
// displayed settings with Settings().
class ModifyPlotLinesTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    G().FormatInfo.Sounds = {1, 1, 1, 1, 1};
    G().FormatInfo.PlotWidthUnit = 2;
    // New axis titles take their font and size from these defaults, in the order top, bottom,
    // left, right. A top title uses the bottom pair, font 6 and size 11, and a right title the
    // left pair, font 7 and size 13.
    SetInt16Group(G().FormatInfo.AxisFontNo, {5, 6, 7, 8});
    SetInt16Group(G().FormatInfo.AxisSizeNo, {10, 11, 13, 14});
    TableForms()[1] = std::make_unique<TableFormRec>();  // sides usable
    MultiplePlotRec& r = *AppendNewPlot(PlotFormState());
    for (int i = 0; i < 3; ++i) AddLine(r);
    r.PlotInfoList[0]->GridLines = {false, true, true};
    // Axes area: left 100, top 80, right 500, bottom 380.
    r.PlotWInfo.PlotClipRect = {100, 80, 500, 380};
    // Each side has its own number in each group, so a copied value tells where it came from: 2,
    // 12, 22 and 32 are the lower axis, 3, 13, 23 and 33 the left one.
    r.PlotWInfo.AxisSizeNo = {1, 2, 3, 4};
    r.PlotWInfo.AxisFontNo = {11, 12, 13, 14};
    r.PlotWInfo.AxisStyleNo = {21, 22, 23, 24};
    r.PlotWInfo.AxisColorNo = {31, 32, 33, 34};
    AddText(r, "x", 1, 0, 0, 600, 10);  // the X title
    AddText(r, "y", 2, 0, 0, 600, 30);  // the Y title
    // Left 600 lies beyond the axes' right edge at 500, so the mirroring done by an exchange
    // passes these texts by.
    AddText(r, "first", 0, 1, 0, 600, 50);
    AddText(r, "second", 0, 2, 0, 600, 70);
    AddText(r, "third", 0, 3, 0, 600, 90);
    AddText(r, "label of 3", 0, -3, 0, 600, 110);
    AddText(r, "bound to 3", 0, 0, -3, 600, 130);
    PlotFormState().TabIndex = 0;
    PlotTabControlChange(PlotFormState());
  }

  // The count before the push numbers the line: the first gets PlotNo 1, name "y0" and colour 1,
  // the third PlotNo 3, "y2" and colour 3. X and Y differ in units, range and log setting, so an
  // exchange is visible in each.
  static void AddLine(MultiplePlotRec& r) {
    auto line = std::make_unique<PlotInfoRec>();
    const auto n = static_cast<std::int32_t>(r.PlotInfoList.size());
    line->TableNo = 1;
    line->PlotNo = n + 1;
    line->NPts = 4;
    line->XYData[1] = {1, 2, 3, 4};
    // The last value tells the lines apart: 8, 9 and 10 for the three lines.
    line->XYData[2] = {5, 6, 7, 8 + static_cast<Real>(n)};
    line->MinV = {0, 0, 0};
    line->MaxV = {0, 10, 20};
    line->Interval = {0, 2, 5};
    line->AxisName = {"", "x", "y" + std::to_string(n)};
    line->AxisUnits = {"", "m", "s"};
    line->Style = {0, 1, 1};
    line->LogLinear = {0, 0, 1};
    line->XScale = 1;
    line->YScale = 1;
    line->LineNo = 1;
    line->SymbolSize = 6;
    line->SymbolShowEvery = 1;
    line->ColorNo = n + 1;
    r.PlotInfoList.push_back(std::move(line));
  }

  // The list owns the record, and the reference returned stays good until that text is deleted.
  // Right and bottom are fixed at 999, and the position checks expect them unchanged when left and
  // top move.
  static PlotTextRec& AddText(MultiplePlotRec& r, const char* text,
                              std::int32_t title, std::int32_t legend,
                              std::int32_t var, std::int16_t left,
                              std::int16_t top) {
    auto t = std::make_unique<PlotTextRec>();
    t->theText = text;
    t->theText80 = text;
    t->IsAxisTitle = title;
    t->LegendPlotNo = legend;
    t->VarNo = var;
    t->SizeNo = 16;
    t->theRect = {left, top, 999, 999};
    r.PlotTextList.push_back(std::move(t));
    return *r.PlotTextList.back();
  }

  static MultiplePlotRec& Plot() { return *PlotFormState().PlotList[0]; }
  static PlotInfoRec& Line(std::size_t i) { return *Plot().PlotInfoList[i]; }
  // These are the settings of the plot on display, kept apart from the record in PlotList. A test
  // that edits Plot().PlotWInfo calls PlotTabControlChange afterwards to bring them here.
  static PlotWInfoRec& Settings() { return PlotFormState().Shown.PlotWInfo; }

  // The texts as "text:legend:var", in list order.
  static std::vector<std::string> Texts() {
    std::vector<std::string> out;
    for (const auto& t : Plot().PlotTextList)
      out.push_back(t->theText + ":" + std::to_string(t->LegendPlotNo) + ":" +
                    std::to_string(t->VarNo));
    return out;
  }

  // The codes are 1 for X, 2 for Y, 3 for the right-hand Y axis and 4 for the top X axis. The
  // pointers are borrowed, so fetch them again after a step that may remove a title.
  static std::vector<const PlotTextRec*> Titles(std::int32_t code) {
    std::vector<const PlotTextRec*> out;
    for (const auto& t : Plot().PlotTextList)
      if (t->IsAxisTitle == code) out.push_back(t.get());
    return out;
  }

  // Entries `chosen` selected, the last of them clicked.
  static void Choose(ModPlotModel& m, std::vector<std::size_t> chosen) {
    // The list must not be empty, as its last element is the entry clicked and so the line whose
    // values the controls show. The flags are set before the click, which is also told how many
    // entries are chosen.
    m.c.Selected.assign(m.Entries().size(), false);
    for (std::size_t i : chosen) m.c.Selected[i] = true;
    m.PlotListBoxClick(static_cast<std::int32_t>(chosen.back()),
                       static_cast<std::int32_t>(chosen.size()));
  }

  // Each character counts as 8 wide and 16 high, which keeps the title positions worked out below
  // independent of real fonts.
  FixedWidthFontMetrics screen_{8, 16};
};

TEST_F(ModifyPlotLinesTest, ANewX2AxisGetsItsTitleUntilNoLineUsesIt) {
  ModPlotModel m(PlotFormState(), &screen_);
  Choose(m, {1});
  // Index 1 is the X side and index 2 the Y side, as in AxisName.
  m.c.SecondSide[1] = true;
  ASSERT_TRUE(m.ApplyClick());
  EXPECT_EQ(Line(1).XScale, 2);
  EXPECT_TRUE(Settings().AutoAxisScaling[kSideTop]);
  EXPECT_EQ(Settings().AxisSizeNo[kSideTop], 2);  // the lower axis's
  EXPECT_EQ(Settings().AxisColorNo[kSideTop], 32);
  const auto titles = Titles(4);
  ASSERT_EQ(titles.size(), 1u);
  const PlotTextRec& t = *titles[0];
  // The title is the axis name with two blanks after it, and the blanks count in the width used to
  // centre it: three characters here.
  EXPECT_EQ(t.theText, "x  ");
  EXPECT_EQ(t.Orientation, OrientationType::Horizontal);
  // Centred over 100..500: 300 - 3 characters x 8 / 2; 16 x 18 / 5 above.
  EXPECT_EQ(t.theRect, (SmallRect{288, 80 - 57, 999, 999}));
  // In whole numbers 11 x 5 / 4 is 13, the .75 being dropped.
  EXPECT_EQ(t.SizeNo, 11 * 5 / 4);
  EXPECT_EQ(t.FontNo, 6);
  m.c.SecondSide[1] = false;
  EXPECT_EQ(m.OKBtnClick(), ModPlotEnd::Stays);
  EXPECT_EQ(Line(1).XScale, 1);
  EXPECT_TRUE(Titles(4).empty());
}

TEST_F(ModifyPlotLinesTest, ANewY2AxisGetsOneBoldVerticalTitle) {
  struct Case {
    const char* name;
    bool title_exists;
  };
  const Case cases[] = {{"new title", false}, {"title kept", true}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    SetUp();
    // Code 3 marks this as a title of the right-hand axis, so the apply must find it and neither
    // add a second nor change its text.
    if (k.title_exists) AddText(Plot(), "old", 3, 0, 0, 700, 10);
    ModPlotModel m(PlotFormState(), &screen_);
    Choose(m, {1});
    m.c.SecondSide[2] = true;
    ASSERT_TRUE(m.ApplyClick());
    ASSERT_TRUE(m.ApplyClick());  // a second apply adds none
    EXPECT_EQ(Line(1).YScale, 2);
    EXPECT_EQ(Line(1).Style[2], Line(1).Style[1]);
    EXPECT_TRUE(Settings().AutoAxisScaling[kSideRight]);
    const auto titles = Titles(3);
    ASSERT_EQ(titles.size(), 1u);
    const PlotTextRec& t = *titles[0];
    if (k.title_exists) {
      EXPECT_EQ(t.theText, "old");
      continue;
    }
    // The settings of the new right-hand side are copied from the left one, where each group holds
    // its third number.
    EXPECT_EQ(Settings().AxisSizeNo[kSideRight], 3);  // the left axis's
    EXPECT_EQ(Settings().AxisFontNo[kSideRight], 13);
    EXPECT_EQ(Settings().AxisStyleNo[kSideRight], 23);
    EXPECT_EQ(Settings().AxisColorNo[kSideRight], 33);
    EXPECT_EQ(t.theText, "y1  ");
    EXPECT_EQ(t.Orientation, OrientationType::Vertical);
    // 55 right of the axes; centred on 80..380: 230 - 4 x 8 / 2.
    EXPECT_EQ(t.theRect, (SmallRect{555, 214, 999, 999}));
    EXPECT_EQ(t.SizeNo, 13 * 5 / 4);  // 16.25 truncated
    EXPECT_EQ(t.FontNo, 7);
    EXPECT_EQ(t.StyleNo, 1);
  }
}

TEST_F(ModifyPlotLinesTest, DeletingTheFirstLineBringsTheX2LineToX1) {
  Line(1).XScale = 2;
  Plot().PlotWInfo.ShiftAxis = {7, 0, 0, 9};
  AddText(Plot(), "x2", 4, 0, 0, 600, 150);
  // The scale and shift were written straight to the stored plot, so the tab is shown again before
  // the dialog is constructed.
  PlotTabControlChange(PlotFormState());
  ModPlotModel m(PlotFormState(), &screen_);
  Choose(m, {0});
  m.DeleteClick();
  ASSERT_EQ(Plot().PlotInfoList.size(), 2u);
  EXPECT_EQ(Line(0).XScale, 1);
  EXPECT_EQ(Line(1).XScale, 2);
  // The top axis loses its shift of 7 because it now serves another line; the shift of 9 on the
  // right is untouched.
  EXPECT_EQ(Settings().ShiftAxis[kSideTop], 0);
  EXPECT_EQ(Settings().ShiftAxis[kSideRight], 9);
  EXPECT_EQ(Titles(4).size(), 1u);  // the third line is on X2 now
}

TEST_F(ModifyPlotLinesTest, ExchangeTwiceWithApplyBetweenRestoresTheLines) {
  const auto before = EncodedLines(Plot());
  ModPlotModel m(PlotFormState(), &screen_);
  ASSERT_TRUE(m.c.XChangeShown);
  m.c.XChange = true;
  ASSERT_TRUE(m.ApplyClick());
  EXPECT_EQ(Line(0).AxisName[1], "y0");
  // These are the third line's former Y values, the last one being 8 + 2 = 10.
  EXPECT_EQ(Line(2).XYData[1], (std::vector<Real>{5, 6, 7, 10}));
  EXPECT_EQ(Line(2).AxisUnits[2], "m");
  EXPECT_EQ(Line(2).LogLinear[1], 1);
  // The two title records keep their places in the list and their wording is exchanged, so the
  // first one now reads "y".
  EXPECT_EQ(Plot().PlotTextList[0]->theText, "y");
  EXPECT_EQ(Plot().PlotTextList[1]->theText, "x");
  // Apply after unchecking the box exchanges once more, which brings the first state back.
  m.c.XChange = false;
  ASSERT_TRUE(m.ApplyClick());
  EXPECT_EQ(EncodedLines(Plot()), before);
  EXPECT_EQ(Plot().PlotTextList[0]->theText, "x");
}

TEST_F(ModifyPlotLinesTest, OKAfterAnAppliedExchangeDoesNotExchangeBack) {
  ModPlotModel m(PlotFormState(), &screen_);
  m.c.XChange = true;
  ASSERT_TRUE(m.ApplyClick());
  m.c.XChange = false;
  // Unlike another Apply, OK with the box unchecked leaves an exchange that was already applied as
  // it is.
  EXPECT_EQ(m.OKBtnClick(), ModPlotEnd::Stays);
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(Line(i).AxisName[1], "y" + std::to_string(i));
    EXPECT_EQ(Line(i).AxisName[2], "x");
  }
}

TEST_F(ModifyPlotLinesTest, ExchangeGivesANoShowXStyleToYToo) {
  Line(1).Style = {0, 1, 2};
  ModPlotModel m(PlotFormState(), &screen_);
  m.c.XChange = true;
  ASSERT_TRUE(m.ApplyClick());
  EXPECT_EQ(Line(1).Style[1], 2);
  EXPECT_EQ(Line(1).Style[2], 2);
  EXPECT_EQ(Line(0).Style[2], 1);
}

TEST_F(ModifyPlotLinesTest, ExchangeMirrorsTextsStrictlyInsideTheAxes) {
  struct Case {
    const char* name;
    const char* text;
    OrientationType from;
    std::int16_t left, top;
    std::int32_t size;
    OrientationType to;
    std::int16_t new_left, new_top;
  };
  using O = OrientationType;
  // A text keeps its distances with the axes' roles exchanged. At (200, 155) it is 1/4 across and
  // 3/4 up, so it goes 3/4 across and 1/4 up: 100 + 300 = 400 and 380 - 75 = 305. The text's own
  // size, scaled by SizeNo / 16, is then taken off. A text on an edge does not count as inside and
  // stays put.
  const Case cases[] = {
      // fx = fy = 1/4: to (400, 305); up 8 x 4 x 12 div 16, left 16 x 12 div 16.
      {"horizontal turns vertical", "abcd", O::Horizontal, 200, 155, 12,
       O::Vertical, 400 - 12, 305 - 24},
      // The centre stays; left 8 x 2, up 16.
      {"vertical turns horizontal", "ab", O::Vertical, 300, 230, 16,
       O::Horizontal, 300 - 16, 230 - 16},
      {"on the left edge", "ab", O::Horizontal, 100, 200, 16, O::Horizontal,
       100, 200},
      {"on the bottom edge", "ab", O::Horizontal, 200, 380, 16, O::Horizontal,
       200, 380},
      {"outside", "ab", O::Vertical, 520, 200, 16, O::Vertical, 520, 200},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    // Comes before AddText because the reference t must point into the plot built for this case.
    SetUp();
    PlotTextRec& t = AddText(Plot(), k.text, 0, 0, 0, k.left, k.top);
    t.Orientation = k.from;
    t.SizeNo = k.size;
    ModPlotModel m(PlotFormState(), &screen_);
    m.c.XChange = true;
    ASSERT_TRUE(m.ApplyClick());
    EXPECT_EQ(t.Orientation, k.to);
    EXPECT_EQ(t.theRect, (SmallRect{k.new_left, k.new_top, 999, 999}));
  }
}

TEST_F(ModifyPlotLinesTest, DeletingLineTwoRenumbersAndCancelRestores) {
  // Taken before the dialog is constructed, so Cancel is measured against the plot as it was
  // before any of its work.
  const auto before = Encoded(Plot());
  ModPlotModel m(PlotFormState(), &screen_);
  Choose(m, {1});
  m.DeleteClick();
  ASSERT_EQ(m.Entries().size(), 2u);
  EXPECT_EQ(Line(1).AxisName[2], "y2");
  EXPECT_EQ(Line(1).PlotNo, 2);
  // "second" went with its line. Each number 3 drops to 2, and the negative ones keep their sign,
  // so -3 becomes -2.
  EXPECT_EQ(Texts(), (std::vector<std::string>{
                         "x:0:0", "y:0:0", "first:1:0", "third:2:0",
                         "label of 3:-2:0", "bound to 3:0:-2"}));
  m.CancelBtnClick();
  EXPECT_EQ(Encoded(Plot()), before);
}

TEST_F(ModifyPlotLinesTest, DeletingLinesOneAndThreeKeepsTheFirstGrid) {
  ModPlotModel m(PlotFormState(), &screen_);
  Choose(m, {0, 2});
  m.DeleteClick();
  ASSERT_EQ(Plot().PlotInfoList.size(), 1u);
  EXPECT_EQ(Line(0).AxisName[2], "y1");
  EXPECT_EQ(Line(0).PlotNo, 1);
  EXPECT_EQ(Line(0).GridLines, (AxisPair<bool>{false, true, true}));
  EXPECT_EQ(Texts(),
            (std::vector<std::string>{"x:0:0", "y:0:0", "second:1:0"}));
}

TEST_F(ModifyPlotLinesTest, DeletingEveryLineDisposesThePlotAtOK) {
  struct Case {
    const char* name;
    int plots;
    bool window_stays;
  };
  const Case cases[] = {{"last plot", 1, false}, {"another plot", 2, true}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    SetUp();
    if (k.plots == 2) {
      AddLine(*AppendNewPlot(PlotFormState()));
      // Brings the form back to the first plot, so the dialog empties that one and the added plot
      // is what remains.
      PlotFormState().TabIndex = 0;
      PlotTabControlChange(PlotFormState());
    }
    PlotFormState().Visible = true;
    ModPlotModel m(PlotFormState(), &screen_);
    Choose(m, {0, 1, 2});
    m.DeleteClick();
    EXPECT_TRUE(m.Entries().empty());
    // OK reports the same end in both cases; whether the window stays open depends on another plot
    // being left.
    EXPECT_EQ(m.OKBtnClick(), ModPlotEnd::PlotDisposed);
    EXPECT_EQ(PlotFormState().PlotList.size(),
              static_cast<std::size_t>(k.plots - 1));
    EXPECT_EQ(PlotFormState().Visible, k.window_stays);
  }
}

TEST_F(ModifyPlotLinesTest, CancelAfterDeleteAndApplyGivesTheLinesBack) {
  const auto before = Encoded(Plot());
  ModPlotModel m(PlotFormState(), &screen_);
  Choose(m, {0});
  m.DeleteClick();
  // Apply does not make the deletion final: Cancel still goes back to the state in which the
  // dialog was opened.
  ASSERT_TRUE(m.ApplyClick());
  m.CancelBtnClick();
  EXPECT_EQ(Encoded(Plot()), before);
}

TEST_F(ModifyPlotLinesTest, DraggingLineThreeToTheTopRenumbersItsTexts) {
  ModPlotModel m(PlotFormState(), &screen_);
  // The drag starts on the third entry at (10, 40), and later moves are measured from that point.
  m.PlotListBoxMouseDown(/*right=*/true, 2, 10, 40);
  EXPECT_FALSE(m.PlotListBoxMouseMove(13, 42));  // 5 px: no drag yet
  // A drop without a drag under way is refused and changes no order.
  EXPECT_FALSE(m.PlotListDragDrop(2, 16, 0));
  EXPECT_TRUE(m.PlotListBoxMouseMove(10, 4));
  // With rows 16 high a drop at 2 falls in the first row, so the third entry moves to the top.
  EXPECT_TRUE(m.PlotListDragDrop(2, 16, 0));
  EXPECT_TRUE(m.Reordered());
  EXPECT_EQ(Line(0).AxisName[2], "y0");  // the lines move at the apply
  ASSERT_TRUE(m.ApplyClick());
  EXPECT_FALSE(m.Reordered());
  EXPECT_EQ(Line(0).AxisName[2], "y2");
  EXPECT_EQ(Line(1).AxisName[2], "y0");
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(Line(i).PlotNo, static_cast<std::int32_t>(i) + 1);
    // Searching backwards from position 0 can match at the very start alone, so this checks that
    // entry i begins with the number i + 1.
    EXPECT_EQ(m.Entries()[i].rfind(std::to_string(i + 1), 0), 0u)
        << m.Entries()[i];
  }
  // The new order is old 3, 1, 2. Legend 1 therefore becomes 2, 2 becomes 3 and 3 becomes 1, and
  // the label and bound text go from -3 to -1. The texts keep their own order in the list.
  EXPECT_EQ(Texts(), (std::vector<std::string>{
                         "x:0:0", "y:0:0", "first:2:0", "second:3:0",
                         "third:1:0", "label of 3:-1:0", "bound to 3:0:-1"}));
  // The point label and the bound text went with their line, so deleting
  // it takes them along.
  Choose(m, {0});
  m.DeleteClick();
  EXPECT_EQ(Texts(), (std::vector<std::string>{"x:0:0", "y:0:0", "first:1:0",
                                               "second:2:0"}));
}

TEST_F(ModifyPlotLinesTest, ADropBelowTheLastEntryMovesTheLineToTheEnd) {
  ModPlotModel m(PlotFormState(), &screen_);
  m.PlotListBoxMouseDown(/*right=*/true, 0, 10, 5);
  EXPECT_TRUE(m.PlotListBoxMouseMove(10, 60));
  // Three rows of 16 end at 48, so 500 is far below them; the drop counts as the end of the list
  // and is not refused.
  EXPECT_TRUE(m.PlotListDragDrop(500, 16, 0));
  ASSERT_TRUE(m.ApplyClick());
  EXPECT_EQ(Line(2).AxisName[2], "y0");
  EXPECT_EQ(Line(0).AxisName[2], "y1");
}

TEST_F(ModifyPlotLinesTest, ALeftButtonStartsNoDrag) {
  ModPlotModel m(PlotFormState(), &screen_);
  // Dragging belongs to the right button, so the same press with the left one makes the later move
  // and drop do nothing.
  m.PlotListBoxMouseDown(/*right=*/false, 2, 10, 40);
  EXPECT_FALSE(m.PlotListBoxMouseMove(10, 0));
  EXPECT_FALSE(m.PlotListDragDrop(0, 16, 0));
  EXPECT_FALSE(m.Reordered());
}

TEST_F(ModifyPlotLinesTest, OnlyWhatChangedIsCopiedToTheChosenLines) {
  Line(0).LineNo = 3;
  Line(1).SymbolSize = 10;
  ModPlotModel m(PlotFormState(), &screen_);
  Choose(m, {0, 1, 2});
  m.c.ColorIndex = 9;
  ASSERT_TRUE(m.ApplyClick());
  for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(Line(i).ColorNo, 9);
  EXPECT_EQ(Line(0).LineNo, 3);
  EXPECT_EQ(Line(1).SymbolSize, 10);
  EXPECT_EQ(Line(0).SymbolSize, 6);
}

TEST_F(ModifyPlotLinesTest, ACopiedSplineNeedsStrictlyOrderedXValues) {
  struct Case {
    const char* name;
    std::vector<Real> x;
    std::uint8_t spline;
  };
  // X must rise or fall without a repeat, and two points are too few. "first two equal" covers the
  // pair that begins the run, and "turning back" a run that changes direction later.
  const Case cases[] = {
      {"rising", {1, 2, 3, 4}, 1},
      {"falling", {4, 3, 2, 1}, 1},
      {"repeated value", {1, 2, 2, 3}, 0},
      {"first two equal", {1, 1, 2, 3}, 0},
      {"turning back", {1, 3, 2, 4}, 0},
      {"two points", {1, 2}, 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    SetUp();
    Line(0).XYData[1] = k.x;
    // NPts must follow the new X values: with two points, the four old Y values are still there
    // but the last two no longer count.
    Line(0).NPts = static_cast<std::int32_t>(k.x.size());
    ModPlotModel m(PlotFormState(), &screen_);
    Choose(m, {0, 2});
    m.c.Smoothing = true;
    m.c.Spline = SplineKind::CubicSpline;
    ASSERT_TRUE(m.ApplyClick());
    EXPECT_EQ(Line(2).DoSpline, 1);
    EXPECT_EQ(Line(0).DoSpline, k.spline);
  }
}

TEST_F(ModifyPlotLinesTest, ACopiedAutomaticUpdateNeedsTheTableWindow) {
  Line(0).TableNo = 2;  // no Lookup table window is open
  ModPlotModel m(PlotFormState(), &screen_);
  Choose(m, {0, 1, 2});
  m.c.AutoUpdate = true;
  ASSERT_TRUE(m.ApplyClick());
  EXPECT_TRUE(Line(2).HotWire);
  EXPECT_TRUE(Line(1).HotWire);
  EXPECT_FALSE(Line(0).HotWire);
}

TEST_F(ModifyPlotLinesTest, FramesAreCopiedWithTheSignOfTheLineShown) {
  struct Case {
    const char* name;
    std::int32_t frame;
    std::int32_t compare;
    std::int32_t first, second;  // the other lines' orders afterwards
  };
  // The sign holds the comparison, negative for "at least" and positive for "equal", and the
  // magnitude holds the frame. In the first case both were edited or kept as one order, so the
  // others become -5. In the second the frame stays 2 as shown, so 4 and -6 keep their own frames
  // and take just the positive sign.
  const Case cases[] = {
      {"new frame from 5 on", 5, kFrameAtLeast, -5, -5},
      {"only equal chosen", 2, kFrameEqual, 4, 6},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    SetUp();
    Plot().PlotWInfo.Animate = 1;
    // The animation setting was changed in the stored plot, so the tab is shown again to bring it
    // into the displayed settings.
    PlotTabControlChange(PlotFormState());
    Line(0).AnimateOrder = 4;
    Line(1).AnimateOrder = -6;
    Line(2).AnimateOrder = -2;
    ModPlotModel m(PlotFormState(), &screen_);
    Choose(m, {0, 1, 2});
    m.c.Frame = k.frame;
    m.c.FrameCompare = k.compare;
    ASSERT_TRUE(m.ApplyClick());
    EXPECT_EQ(Line(0).AnimateOrder, k.first);
    EXPECT_EQ(Line(1).AnimateOrder, k.second);
  }
}

TEST_F(ModifyPlotLinesTest, TextsBelongToALineByBoundNumberFirst) {
  struct Case {
    std::int32_t legend, var, line;
  };
  const Case cases[] = {
      {3, 0, 3}, {-3, 0, 3}, {0, -2, 2}, {1, -2, 2}, {0, 5, 0}, {0, 0, 0},
      {kCaptionLegendNo, 0, 0},
  };
  for (const Case& k : cases) {
    PlotTextRec t;
    t.LegendPlotNo = k.legend;
    t.VarNo = k.var;
    EXPECT_EQ(PlotTextLineNo(t), k.line) << k.legend << " " << k.var;
  }
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
