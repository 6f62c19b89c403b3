// ModifyPlotTest.cpp - the Modify Plot dialog without its widgets: the
// line list, what a line's smoothing, frame and "Show every" show and
// write back, the plot's size in inches and centimetres, Apply, OK with
// its statement and undo, Cancel, and the error bars dropped at OK.
#include "plots/dialogs/ModifyPlot.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "CoreFixture.h"
#include "core/model/DocumentArea.h"
#include "core/model/Globals.h"
#include "core/model/WindowLinksArea.h"
#include "files/PlotRecords.h"
#include "plots/edit/PlotUndo.h"

namespace kyv {
namespace KYV_TEST_UID {

using Bytes = std::vector<std::uint8_t>;

// The plot's stored form: settings, lines, texts and objects.
static std::vector<Bytes> Encoded(const MultiplePlotRec& r) {
  // The window record comes first, then the three lists in their own order, one byte vector per
  // record, so == fails on a changed byte as well as on a record added, lost or moved. The undo
  // lists and the working copy in Shown are not part of it.
  std::vector<Bytes> out{EncodePlotWInfoRec(r.PlotWInfo)};
  for (const auto& l : r.PlotInfoList) out.push_back(EncodePlotInfoRec(*l));
  for (const auto& t : r.PlotTextList) out.push_back(EncodePlotTextRec(*t));
  for (const auto& o : r.PlotObjectList)
    out.push_back(EncodePlotObjectRec(*o));
  return out;
}

// Fixture: one plot with two lines of equal ranges, one text and one box. The dialog opens on the
// last line, so edits made through m.c are looked for in Line(1), while Line(0) can show that the
// other line stayed untouched.
class ModifyPlotTest : public CoreTest {
 protected:
  // Table-driven tests call this again for each case so that edits from the case before do not
  // carry over. Plot() reads entry 0 of PlotList, which is the plot made here only when the base
  // SetUp leaves that list empty.
  void SetUp() override {
    CoreTest::SetUp();
    G().FormatInfo.Sounds = {1, 1, 1, 1, 1};
    G().FormatInfo.PlotWidthUnit = 2;  // inches
    MultiplePlotRec& r = *AppendNewPlot(PlotFormState());
    AddLine(r, 10, 0, 20);
    AddLine(r, 10, 0, 20);
    // 6.50 in by 4.25 in at 0.50 in, 0.25 in on a 96 ppi screen.
    r.PlotWInfo.PlotClipRect = {48, 24, 672, 432};
    r.PlotWInfo.PlotWindowBackgroundColor = 1;
    r.PlotWInfo.BorderColorNo = 2;
    r.PlotWInfo.MajorTickSize = 7;
    auto text = std::make_unique<PlotTextRec>();
    text->theText = "legend";
    text->LegendPlotNo = 1;
    text->theRect = {360, 100, 420, 116};
    r.PlotTextList.push_back(std::move(text));
    auto box = std::make_unique<PlotObjectRec>();
    box->ObjectType = PlotObjecttype::PBox;
    box->theRect = {100, 200, 160, 240};
    r.PlotObjectList.push_back(std::move(box));
    // Loading the tab comes last because it fills the working copy Shown from the stored plot, and
    // Clip() reads that copy. A stored record changed later needs another load, as the frame test
    // does for Animate.
    PlotFormState().TabIndex = 0;
    PlotTabControlChange(PlotFormState());
  }

  // The line's number and Y axis name both come from the list's length before the push: the first
  // line gets PlotNo 1 and y0, the second PlotNo 2 and y1. In the axis arrays entry 0 is filler,
  // entry 1 is X and entry 2 is Y.
  static void AddLine(MultiplePlotRec& r, int n, Real ymin, Real ymax) {
    auto line = std::make_unique<PlotInfoRec>();
    line->TableNo = 1;
    line->PlotNo = static_cast<std::int32_t>(r.PlotInfoList.size()) + 1;
    line->NPts = n;
    line->MinV = {0, 0, ymin};
    line->MaxV = {0, 10, ymax};
    line->AxisName = {"", "x", "y" + std::to_string(r.PlotInfoList.size())};
    line->Style = {0, 1, 1};
    line->XScale = 1;
    line->YScale = 1;
    line->LineNo = 1;
    line->SymbolSize = 6;
    line->SymbolShowEvery = 2;
    line->ColorNo = 1;
    r.PlotInfoList.push_back(std::move(line));
  }

  // The stored record, as against the working copy that Clip() reads. Applying has to change both,
  // so it matters which one a check looks at.
  static MultiplePlotRec& Plot() { return *PlotFormState().PlotList[0]; }
  static PlotInfoRec& Line(std::size_t i) { return *Plot().PlotInfoList[i]; }
  static SmallRect Clip() {
    return PlotFormState().Shown.PlotWInfo.PlotClipRect;
  }
};

TEST_F(ModifyPlotTest, ListsLinesRenumberedAndShowsTheLast) {
  // Numbers out of order and with gaps: Open() numbers the lines by their place in the list, so 7
  // and 3 become 1 and 2 without any sorting.
  Line(0).PlotNo = 7;
  Line(1).PlotNo = 3;
  ModPlotModel m(PlotFormState());
  ASSERT_TRUE(m.Open());
  EXPECT_EQ(m.Entries().size(), 2u);
  EXPECT_EQ(Line(0).PlotNo, 1);
  EXPECT_EQ(Line(1).PlotNo, 2);
  EXPECT_EQ(m.CurrentEntry(), 1);
  EXPECT_NE(m.Entries()[0].find("y0"), std::string::npos);
  EXPECT_NE(m.Entries()[1].find("y1"), std::string::npos);
  EXPECT_EQ(m.Caption(), "Modify Plot 1: Plot 1");
}

// The constructor settles this without Open(). A Y maximum of 21 against 20 hides the exchange,
// and so does a banded first line, although the ranges agree and the line shown is the other one.
TEST_F(ModifyPlotTest, ExchangeIsHiddenForDifferentYRangesOrABandLine) {
  struct Case {
    const char* name;
    Real second_max;  // the second line's Y maximum (the first's is 20)
    PlotTypeInd first_type;
    bool shown;
  };
  const Case cases[] = {
      {"same ranges", 20, PlotTypeInd::Both, true},
      {"Y ranges differ", 21, PlotTypeInd::Both, false},
      {"band line", 20, PlotTypeInd::BandedPlot, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    SetUp();
    Line(1).MaxV[2] = k.second_max;
    Line(0).PlotType = k.first_type;
    ModPlotModel m(PlotFormState());
    EXPECT_EQ(m.c.XChangeShown, k.shown);
  }
}

TEST_F(ModifyPlotTest, SmoothingShowsTheCodeOfTheLine) {
  struct Case {
    const char* name;
    // One byte holds both the kind and the point count: 0 is off, 1 the cubic spline, a moving
    // average of n is n + 1 (4 gives 5), and a poly fit of n is 256 - n (4 gives 252).
    std::uint8_t do_spline;
    bool checked;
    SplineKind kind;
    bool bar_shown;
    std::int32_t bar;
  };
  const Case cases[] = {
      {"none", 0, false, SplineKind::CubicSpline, false, 1},
      {"cubic spline", 1, true, SplineKind::CubicSpline, false, 1},
      {"moving average of 4", 5, true, SplineKind::MovingAvg, true, 4},
      {"moving average of 8", 9, true, SplineKind::MovingAvg, true, 8},
      {"poly fit of 4", 252, true, SplineKind::PolyFit, true, 4},
      {"poly fit of 8", 248, true, SplineKind::PolyFit, true, 8},
      // 247 is no code of a fit: the controls stay as they were.
      {"bar at 9 never shows", 247, true, SplineKind::CubicSpline, false, 1},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    SetUp();
    Line(1).DoSpline = k.do_spline;
    ModPlotModel m(PlotFormState());
    // A nonzero code ticks the box, even 247. That would be a fit of 256 - 247 = 9, so the kind
    // and the bar keep their starting values.
    EXPECT_EQ(m.c.Smoothing, k.checked);
    EXPECT_EQ(m.c.Spline, k.kind);
    EXPECT_EQ(m.c.SmoothPtsShown, k.bar_shown);
    EXPECT_EQ(m.c.SmoothPts, k.bar);
  }
}

// The reverse of the codes read above: a bar at 3 becomes 3 + 1 = 4 for the average and 256 - 3 =
// 253 for the fit.
TEST_F(ModifyPlotTest, MovingTheSmoothingBarWritesItsCodeAndApplies) {
  struct Case {
    const char* name;
    SplineKind kind;
    std::int32_t bar;
    std::uint8_t code;
  };
  const Case cases[] = {
      {"moving average of 3", SplineKind::MovingAvg, 3, 4},
      {"poly fit of 3", SplineKind::PolyFit, 3, 253},
      {"poly fit of 8", SplineKind::PolyFit, 8, 248},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    SetUp();
    ModPlotModel m(PlotFormState());
    m.c.Smoothing = true;
    m.c.Spline = k.kind;
    m.c.SmoothPts = k.bar;
    m.c.ColorIndex = 5;  // applied with the bar
    m.SmoothPtsChange();
    EXPECT_EQ(Line(1).DoSpline, k.code);
    // Lines start with colour 1, so 5 shows that moving the bar wrote the line's other controls
    // too, with no ApplyClick.
    EXPECT_EQ(Line(1).ColorNo, 5);
  }
}

TEST_F(ModifyPlotTest, FrameShowsAndWritesTheSignOfTheChoice) {
  struct Case {
    const char* name;
    std::uint8_t animate;  // of the plot
    // The sign carries the comparison and the magnitude the frame: 7 means at frame 7, -7 from
    // frame 7 on, and 0 at all times. The Frame control gets the magnitude without the sign.
    std::int32_t order;    // of the line
    std::int32_t compare;  // shown
    std::int32_t frame;
    std::int32_t chosen;   // then chosen
    std::int32_t written;
  };
  const Case cases[] = {
      {"equal to 7", 1, 7, kFrameEqual, 7, kFrameAtLeast, -7},
      {"from 7 on", 2, -7, kFrameAtLeast, 7, kFrameEqual, 7},
      {"always", 1, 0, kFrameAtLeast, 0, kFrameEqual, 0},
      // A plot without animation keeps its lines' frames.
      {"no animation keeps it", 0, 3, kFrameEqual, 3, kFrameEqual, 3},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    SetUp();
    Plot().PlotWInfo.Animate = k.animate;
    // SetUp loaded the working copy while Animate still had its old value, so the tab is loaded
    // again before the dialog is made.
    PlotTabControlChange(PlotFormState());
    Line(1).AnimateOrder = k.order;
    ModPlotModel m(PlotFormState());
    EXPECT_EQ(m.c.TimeSequenceShown, k.animate != 0);
    EXPECT_EQ(m.c.FrameCompare, k.compare);
    EXPECT_EQ(m.c.Frame, k.frame);
    m.c.FrameCompare = k.chosen;
    ASSERT_TRUE(m.ApplyClick());
    EXPECT_EQ(Line(1).AnimateOrder, k.written);
  }
}

// Unit 2 in the settings opens the dialog in inches with two digits, unit 1 in centimetres with
// one. The unit button returns the field it could not read, or None after a switch.
TEST_F(ModifyPlotTest, SizeEditsShowTheRectangleInTheUnit) {
  ModPlotModel in(PlotFormState());
  EXPECT_EQ(in.c.WidthText, "6.50");
  EXPECT_EQ(in.c.HeightText, "4.25");
  EXPECT_EQ(in.c.LeftText, "0.50");
  EXPECT_EQ(in.c.TopText, "0.25");
  EXPECT_EQ(in.WidthUnitsClick(), ModPlotField::None);
  EXPECT_TRUE(in.c.Centimetres);
  EXPECT_EQ(in.c.WidthText, "16.51");  // 6.5 x 2.54
  EXPECT_EQ(in.WidthUnitsClick(), ModPlotField::None);
  EXPECT_EQ(in.c.WidthText, "6.50");
  in.c.TopText = "abc";
  // One unreadable field stops the whole switch: the unit stays inches, and the width, which could
  // be read, is not converted either.
  EXPECT_EQ(in.WidthUnitsClick(), ModPlotField::Top);
  EXPECT_FALSE(in.c.Centimetres);
  EXPECT_EQ(in.c.WidthText, "6.50");
  in.CancelBtnClick();
  G().FormatInfo.PlotWidthUnit = 1;
  ModPlotModel cm(PlotFormState());
  EXPECT_EQ(cm.c.WidthText, "16.5");  // one digit in centimetres
}

// Fields are taken in the order width, height, left, and those before the refused one stay
// applied. With "a" as the left edge, the width 3 x 96 = 288 and the height 2 x 96 = 192 are
// already in the rectangle while its left stays 48; a refused width leaves the rectangle as it
// was.
TEST_F(ModifyPlotTest, ApplySetsTheRectangleOrRefusesAField) {
  struct Case {
    const char* name;
    bool cm;
    const char* width;
    const char* height;
    const char* left;
    ModPlotField refused;
    SmallRect clip;
  };
  const Case cases[] = {
      // 5 cm = 5 / 2.54 in = 188.98 px; 4 cm = 151.18 px; 1 cm = 37.8 px.
      {"centimetres", true, "5", "4", "1", ModPlotField::None,
       {38, 24, 38 + 189, 24 + 151}},
      {"inches", false, "3", "2.5", "0.5", ModPlotField::None,
       {48, 24, 48 + 288, 24 + 240}},
      {"width below half an inch", false, "0.4", "2", "0.5",
       ModPlotField::Width, {48, 24, 672, 432}},
      {"width no number", false, "3x", "2", "0.5", ModPlotField::Width,
       {48, 24, 672, 432}},
      {"height no number", false, "3", "", "0.5", ModPlotField::Height,
       {48, 24, 48 + 288, 432}},
      {"width beyond any screen", false, "1e9", "2", "0.5",
       ModPlotField::Width, {48, 24, 672, 432}},
      {"left no number", false, "3", "2", "a", ModPlotField::Left,
       {48, 24, 48 + 288, 24 + 192}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    SetUp();
    ModPlotModel m(PlotFormState());
    m.c.Centimetres = k.cm;
    m.c.WidthText = k.width;
    m.c.HeightText = k.height;
    m.c.LeftText = k.left;
    // 0.635 / 2.54 = 0.25 in, which is 24 px, so the top edge stays where it was in both units.
    m.c.TopText = k.cm ? "0.635" : "0.25";
    EXPECT_EQ(m.ApplyClick(), k.refused == ModPlotField::None);
    EXPECT_EQ(m.Rejected(), k.refused);
    EXPECT_EQ(Clip(), k.clip);
    if (k.refused != ModPlotField::None) {
      // The refused text is still in its edit, so OK meets it again and must be refused as well.
      EXPECT_EQ(m.OKBtnClick(), ModPlotEnd::Rejected);
    }
  }
}

// The width goes from 624 to 312 px and the height from 408 to 204, so distances from the frame's
// corner are halved. The text keeps its size of 60 by 16 px and only its corner is mapped; the box
// has both corners mapped and shrinks.
TEST_F(ModifyPlotTest, ResizingKeepsTextsAndObjectsInPlaceOnThePlot) {
  ModPlotModel m(PlotFormState());
  m.c.WidthText = "3.25";  // half the width
  m.c.HeightText = "2.125";
  m.c.LeftText = "1.00";   // 48 px to the right
  ASSERT_TRUE(m.ApplyClick());
  EXPECT_EQ(Clip(), (SmallRect{96, 24, 96 + 312, 24 + 204}));
  // The text at 312 px into the frame moves to 156 px in, 48 further.
  EXPECT_EQ(Plot().PlotTextList[0]->theRect, (SmallRect{252, 62, 312, 78}));
  // The box's left edge was 100 - 48 = 52 px in, half is 26, and 96 + 26 = 122. Its bottom was 240
  // - 24 = 216 px down, half is 108, and 24 + 108 = 132.
  EXPECT_EQ(Plot().PlotObjectList[0]->theRect,
            (SmallRect{122, 112, 152, 132}));
  EXPECT_EQ(PlotFormState().Shown.HMax, 96 + 312);
}

TEST_F(ModifyPlotTest, PolarPlotShowsADiameterWithoutHeight) {
  Line(0).PlotType = PlotTypeInd::PolarPlot;
  ModPlotModel m(PlotFormState());
  EXPECT_TRUE(m.IsPolarPlot());
  EXPECT_EQ(m.c.WidthLabel, "Diam.");
  EXPECT_FALSE(m.c.HeightShown);
  EXPECT_FALSE(m.c.XChangeShown);
  EXPECT_FALSE(m.c.SmoothShown);
  EXPECT_FALSE(m.c.ErrorBarsShown);
}

// The interval is held between 1 and NPts - 1, with 1 as the floor: for 10 points "50" becomes 9
// and "-3" becomes 1. Text that is no number leaves the old value.
TEST_F(ModifyPlotTest, ShowEveryStaysWithinThePoints) {
  struct Case {
    const char* name;
    std::int32_t points;
    std::int32_t start;
    const char* action;  // "up", "down" or a typed text
    std::int32_t after;
  };
  const Case cases[] = {
      {"up to the last but one", 10, 8, "up", 9},
      {"not up beyond", 10, 9, "up", 9},
      {"down to one", 10, 2, "down", 1},
      {"not down below one", 10, 1, "down", 1},
      {"typed zero", 10, 4, "0", 1},
      {"typed negative", 10, 4, "-3", 1},
      {"typed above", 10, 4, "50", 9},
      {"typed inside", 10, 4, "5", 5},
      {"typed no number", 10, 4, "x", 4},
      // One point: the bound NPts - 1 would be 0 and hide the symbol.
      {"one point typed", 1, 1, "0", 1},
      {"one point down", 1, 1, "down", 1},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    SetUp();
    Line(1).NPts = k.points;
    Line(1).SymbolShowEvery = k.start;
    ModPlotModel m(PlotFormState());
    const std::string action = k.action;
    if (action == "up") {
      m.SpinShowUpClick();
    } else if (action == "down") {
      m.SpinShowDownClick();
    } else {
      // Typing changes the text alone; the exit handler reads it and sets ShowEvery.
      m.c.ShowEveryText = action;
      m.ShowSymbolEditExit();
    }
    EXPECT_EQ(m.c.ShowEvery, k.after);
    ASSERT_TRUE(m.ApplyClick());
    EXPECT_EQ(Line(1).SymbolShowEvery, k.after);
  }
}

TEST_F(ModifyPlotTest, ApplyWritesTheLineAndThePlotAtOnce) {
  ModPlotModel m(PlotFormState());
  m.c.LineIndex = 4;
  m.c.SymbolIndex = 7;
  m.c.ColorIndex = 9;
  m.c.Size = 11;
  m.c.BorderColorIndex = 12;
  m.c.BorderLineIndex = 1;
  m.c.GridColorIndex = 3;
  m.c.GridLineIndex = 1;
  m.c.MajorTick = 9;
  m.c.MinorTick = 4;
  m.c.WhiteBG = false;
  ASSERT_TRUE(m.ApplyClick());
  const PlotInfoRec& l = Line(1);
  EXPECT_EQ(l.LineNo, 4);
  EXPECT_EQ(l.SymbolNo, 7);
  EXPECT_EQ(l.ColorNo, 9);
  EXPECT_EQ(l.SymbolSize, 11);
  EXPECT_EQ(Line(0).ColorNo, 1);  // only the line shown
  const PlotWInfoRec& w = Plot().PlotWInfo;  // stored at once
  EXPECT_EQ(w.BorderColorNo, 12);
  // The border's line choice ends as a flag, index 1 giving true, while the grid's is stored as
  // its number.
  EXPECT_TRUE(w.BorderPenThick);
  EXPECT_EQ(w.GridLineColorNo, 3);
  EXPECT_EQ(w.GridLineNo, 1);
  EXPECT_EQ(w.MajorTickSize, 9);
  EXPECT_EQ(w.MinorTickSize, 4);
  EXPECT_EQ(w.PlotWindowBackgroundColor, 0);
  // Choosing the other line applies the one shown first, then shows it.
  m.c.ColorIndex = 13;
  m.PlotListBoxClick(0, 1);
  EXPECT_EQ(Line(1).ColorNo, 13);
  EXPECT_EQ(m.CurrentEntry(), 0);
  EXPECT_EQ(m.c.ColorIndex, 1);
}

TEST_F(ModifyPlotTest, OKRecordsTheStatementAndLeavesOneUndoStep) {
  std::vector<std::string> recorded;
  // The lambda holds a reference to the local vector, so it is taken out again before the vector
  // goes out of scope.
  WindowLinks().MacroMemoAdd = [&](const std::string& s) {
    recorded.push_back(s);
  };
  const std::vector<Bytes> before = Encoded(Plot());
  DocumentState().DocumentSaved = true;
  ModPlotModel m(PlotFormState());
  m.c.ColorIndex = 6;
  m.c.WhiteBG = false;
  m.c.HeightText = "3.00";
  ASSERT_EQ(m.OKBtnClick(), ModPlotEnd::Stays);
  WindowLinks().MacroMemoAdd = nullptr;
  EXPECT_EQ(recorded, std::vector<std::string>{
                          "ModifyPlot Name='Plot 1' Width=6.50 in "
                          "Height=3.00 in"});
  EXPECT_FALSE(DocumentState().DocumentSaved);
  EXPECT_EQ(Line(1).ColorNo, 6);
  EXPECT_EQ(PlotFormState().Shown.UndoType,
            kUPlotText | kUPlotObjects | kUPlotPlots);
  // One call has to bring back the line, the window record, the text and the box together; the new
  // height had moved the last two.
  doUndo(PlotFormState());
  EXPECT_EQ(Encoded(Plot()), before);
}

TEST_F(ModifyPlotTest, OKPutsTheTitleInTheTabAndCaption) {
  // Ten characters over the limit: the title is cut to 80, and four places must hold the same cut
  // text.
  const std::string title(90, 'T');
  ModPlotModel m(PlotFormState());
  m.c.Title = title;
  ASSERT_EQ(m.OKBtnClick(), ModPlotEnd::Stays);
  const std::string kept = title.substr(0, 80);
  EXPECT_EQ(PlotFormState().PlotTabs[0], kept);
  EXPECT_EQ(Plot().UserCaption, kept);
  EXPECT_EQ(PlotFormState().Shown.UserCaption, kept);
  EXPECT_EQ(Plot().PlotWInfo.UserCaption, kept);
}

TEST_F(ModifyPlotTest, CancelGivesBackEverythingAsItWas) {
  const std::vector<Bytes> before = Encoded(Plot());
  const PlotWorkingCopy shown = PlotFormState().Shown;
  ModPlotModel m(PlotFormState());
  m.c.ColorIndex = 6;
  m.c.BorderColorIndex = 4;
  m.c.WhiteBG = false;
  m.c.WidthText = "3.00";
  m.c.LeftText = "1.00";
  ASSERT_TRUE(m.ApplyClick());
  m.PlotListBoxClick(0, 1);
  m.c.ColorIndex = 8;
  ASSERT_TRUE(m.ApplyClick());
  // Without a real change at this point, the comparison after Cancel would pass with nothing
  // undone.
  ASSERT_NE(Encoded(Plot()), before);
  m.CancelBtnClick();
  EXPECT_EQ(Encoded(Plot()), before);
  const PlotFormRec& f = PlotFormState();
  EXPECT_EQ(f.Shown.H0, shown.H0);
  EXPECT_EQ(f.Shown.HMax, shown.HMax);
  EXPECT_EQ(f.Shown.UndoType, 0);
  // Cancel also gives up the undo records, so a later undo cannot bring back the cancelled edits.
  EXPECT_TRUE(Plot().UndoPlotPtr.empty());
  EXPECT_TRUE(Plot().UndoTextList.empty());
  EXPECT_TRUE(Plot().UndoObjectList.empty());
}

TEST_F(ModifyPlotTest, OKDropsErrorBarsThatAreOff) {
  // The line shown had X error bars; the other kept Y values without a
  // positive kind and without showing them.
  PlotInfoRec& shown = Line(1);
  shown.Uncertainty[1] = std::vector<Real>(10, 0.5L);
  shown.MUncertainty[1] = std::vector<Real>(10, 0.25L);
  // A positive kind means bars shown and its negative the same kind hidden: unchecking turns 2
  // into -2, and not until OK are the values cleared and the kind set to 0.
  shown.ErrorBarButtonNo[1] = 2;
  shown.DoUncertainty[1] = true;
  // Both references are read again after OK, which therefore has to edit the line records in place
  // and not replace them.
  PlotInfoRec& other = Line(0);
  other.Uncertainty[2] = std::vector<Real>(10, 1.5L);
  other.ErrorBarButtonNo[2] = -1;
  int dialogs = 0;
  ModPlotModel m(PlotFormState());
  m.hooks.ErrorBarDialog = [&](PlotInfoRec&, std::int32_t) { ++dialogs; };
  EXPECT_TRUE(m.c.ErrorBars[1]);
  m.c.ErrorBars[1] = false;
  m.ErrorBarsCBClick(1);
  EXPECT_EQ(shown.ErrorBarButtonNo[1], -2);
  EXPECT_EQ(shown.Uncertainty[1].size(), 10u);  // kept until OK
  ASSERT_EQ(m.OKBtnClick(), ModPlotEnd::Stays);
  EXPECT_EQ(dialogs, 0);
  EXPECT_TRUE(shown.Uncertainty[1].empty());
  EXPECT_TRUE(shown.MUncertainty[1].empty());
  EXPECT_EQ(shown.ErrorBarButtonNo[1], 0);
  EXPECT_FALSE(shown.DoUncertainty[1]);
  EXPECT_TRUE(other.Uncertainty[2].empty());
  EXPECT_EQ(other.ErrorBarButtonNo[2], kNoErrorBarValues);
}

// Checking the box flips the sign of the kind: -1 becomes 1 and 0 stays 0. The dialog is skipped
// just where values exist with kind 0.
TEST_F(ModifyPlotTest, CheckingAnErrorBarBoxAsksForTheBars) {
  struct Case {
    const char* name;
    bool values;         // Y values from before
    std::int32_t kind;   // their kind before, negative hidden
    int dialogs;
  };
  const Case cases[] = {
      {"no values yet", false, 0, 1},
      {"values without a kind are shown again", true, 0, 0},
      {"hidden values of a kind are asked again", true, -1, 1},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    SetUp();
    if (k.values) Line(1).Uncertainty[2] = std::vector<Real>(10, 1.0L);
    Line(1).ErrorBarButtonNo[2] = k.kind;
    int dialogs = 0;
    ModPlotModel m(PlotFormState());
    // The hook counts the call and changes nothing on the line, so the kind checked below is what
    // the click itself wrote.
    m.hooks.ErrorBarDialog = [&](PlotInfoRec& l, std::int32_t axis) {
      EXPECT_EQ(&l, &Line(1));
      EXPECT_EQ(axis, 2);
      ++dialogs;
    };
    m.c.ErrorBars[2] = true;
    m.ErrorBarsCBClick(2);
    EXPECT_EQ(dialogs, k.dialogs);
    EXPECT_EQ(Line(1).ErrorBarButtonNo[2], -k.kind);
  }
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
