// ModifyAxisTest.cpp - the Modify Axis dialog without its widgets: what
// Apply takes and refuses, limits bound to variables, the statement it
// records, Cancel, and texts and objects keeping their data position when
// the limits change.
#include "plots/edit/ModifyAxis.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "CoreFixture.h"
#include "compiler/VariableNames.h"
#include "core/document/VariableTable.h"
#include "core/model/BlockRec.h"
#include "core/model/DocumentArea.h"
#include "core/model/SettingsArea.h"
#include "core/model/WindowLinksArea.h"
#include "core/style/ColourNames.h"
#include "plots/model/PlotWindow.h"

namespace kyv {
namespace KYV_TEST_UID {

// The plot rectangle of every case: 400 px across, 300 px high.
constexpr std::int16_t kLeft = 100;
// Pixel rows grow downwards, so this smaller number is the upper edge, where an unreversed Y axis
// has its maximum.
constexpr std::int16_t kTop = 50;
constexpr std::int16_t kRight = 500;
constexpr std::int16_t kBottom = 350;

// Cases edit a ModAxisModel's controls `c` directly and then call its methods. Two numberings meet
// here: dialog sides count 0 upper X, 1 lower X, 2 left Y, while the per-axis arrays of a line use
// index 1 for X and 2 for Y and leave 0 unused.
class ModifyAxisTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    RegisterVariableNameCheck();
    G().FormatInfo.Sounds = {1, 1, 1, 1, 1};
    NewPlot();
  }
  void TearDown() override {
    // A case may have installed a lambda that holds a reference to one of its local variables.
    // That variable is gone once the case body ends, so the hook is cleared before the base class
    // tears down.
    WindowLinks().MacroMemoAdd = nullptr;
    CoreTest::TearDown();
  }

  // Disposing of all plots first keeps the new one at index 0, where Plot() looks for it. The line
  // must be in place before PlotTabControlChange, which brings the form to this tab. Table-driven
  // cases call this again to start from untouched limits.
  static void NewPlot() {
    DisposeAllPlots(PlotFormState());
    MultiplePlotRec& r = *AppendNewPlot(PlotFormState());
    r.PlotWInfo.PlotClipRect = {kLeft, kTop, kRight, kBottom};
    r.PlotWInfo.AxisSizeNo = {10, 10, 10, 10};
    AddLine(r, 1, 1);
    Form().TabIndex = 0;
    PlotTabControlChange(PlotFormState());
  }
  static PlotFormRec& Form() { return PlotFormState(); }
  static MultiplePlotRec& Plot() { return *Form().PlotList[0]; }
  static PlotInfoRec& Line(std::size_t i = 0) {
    return *Plot().PlotInfoList[i];
  }
  // Settings in the form's Shown record: cases read them here after Apply or Cancel, but look in
  // Plot().PlotWInfo after OK.
  static PlotWInfoRec& Info() { return Form().Shown.PlotWInfo; }

  // A line on X 0..10 by 2 and Y 0..20 by 5, in fixed format with 2 digits.
  static void AddLine(MultiplePlotRec& r, int x_scale, int y_scale) {
    // The tick counts agree with range over interval: 10 / 2 = 5 on X and 20 / 5 = 4 on Y. Keep
    // them in step when changing a limit, since refused entries are checked against these starting
    // values. A scale number of 2 puts the line on the second axis.
    auto line = std::make_unique<PlotInfoRec>();
    line->PlotType = PlotTypeInd::Lines;
    line->TableNo = 1;
    line->XScale = x_scale;
    line->YScale = y_scale;
    line->MinV = {0, 0, 0};
    line->MaxV = {0, 10, 20};
    line->Interval = {0, 2, 5};
    line->MajorTicks = {0, 5, 4};
    line->Style = {0, 1, 1};
    line->PlotDigits = {0, 2, 2};
    r.PlotInfoList.push_back(std::move(line));
  }

  // Clicks can be apart by more than the beep's second.
  int Beeps() {
    // The count is a running total and each call moves the clock on, so take a reading before and
    // after a step and compare the difference.
    clock().AdvanceMs(2000);
    return services().beeps;
  }
};

// Turning an axis logarithmic says once how many points it leaves out
// (they were drawn as long segments from the edge); a later apply of the
// same axis says nothing more.
TEST_F(ModifyAxisTest, PointsOffALogAxisAreToldOnce) {
  NewPlot();
  Line().NPts = 4;
  // The x values 0 and -2 have no logarithm, which makes the two points announced; 1 lies exactly
  // on the new minimum and is not counted.
  Line().XYData[1] = {0, 1, 5, -2};
  Line().XYData[2] = {1, 2, 3, 4};
  ModAxisModel m(Form(), 1);
  m.c.Linear = false;
  // A minimum left at 0 would be raised to 0.001 with a message box of its own, and the count of
  // exactly one box below would fail.
  m.c.MinText = "1";
  // Setting the text alone does not mark it as edited, so the flag that goes with typing is set by
  // hand.
  m.c.MinModified = true;
  const std::size_t boxes = services().boxes.size();
  ASSERT_TRUE(m.Apply(/*record=*/false));
  ASSERT_EQ(services().boxes.size(), boxes + 1);
  // Searching backwards from position 0 can match only at the start, so this is a prefix test.
  EXPECT_EQ(services().boxes.back().text.rfind("2 points", 0), 0u)
      << services().boxes.back().text;
  ASSERT_TRUE(m.Apply(/*record=*/false));
  EXPECT_EQ(services().boxes.size(), boxes + 1);
}

TEST_F(ModifyAxisTest, OpensOnTheSideWithItsSettings) {
  ModAxisModel m(Form(), 1);
  ASSERT_TRUE(m.Open());
  EXPECT_EQ(m.Caption(), "Modify Axis for Plot 1");
  // The two decimals come from the line's PlotDigits of 2, and the letter F below from its style
  // number 1.
  EXPECT_EQ(m.c.MinText, "0.00");
  EXPECT_EQ(m.c.MaxText, "10.00");
  EXPECT_EQ(m.c.IntervalText, "2.00");
  EXPECT_EQ(m.c.StyleLetter, 'F');
  EXPECT_EQ(m.c.SizeText, "10");
  EXPECT_FALSE(m.c.X2Enabled);
  EXPECT_FALSE(m.c.Y2Enabled);
  // A side without its line shows the lower X axis.
  ModAxisModel top(Form(), 0);
  EXPECT_EQ(top.AxisNo(), 1);
  EXPECT_EQ(top.ReverseCaption(), "right to left");
}

// Each row runs on a fresh plot, so one case's limits cannot reach the next. A refused entry must
// flag its own field and beep once; an accepted one is silent unless the minimum had to be raised.
TEST_F(ModifyAxisTest, ApplyTakesOrRefusesEachEntry) {
  struct ApplyCase {
    const char* name;
    bool polar;
    std::function<void(ModAxisControls&)> edit;
    ModAxisField flagged;  // None: applied
    Real min;              // the minimum of the axis edited afterwards
    std::int32_t major;    // its interval count afterwards
  };
  const auto min_log = [](const char* text) {
    return [text](ModAxisControls& c) {
      c.Linear = false;
      c.MinText = text;
      c.MinModified = true;
    };
  };
  const auto interval = [](const char* text) {
    return [text](ModAxisControls& c) { c.IntervalText = text; };
  };
  // Interval counts follow from the range 0..10: 2.5 gives 4 and 3 gives 3, the whole part of
  // 3.33. An interval of 10, the entire range, is refused and the old 5 stays. The polar row
  // expects 4 because it looks at the radial axis, 0..20 by 5.
  const ApplyCase cases[] = {
      {"log minimum 0", false, min_log("0"), ModAxisField::None, 0.001L, 5},
      {"log minimum -5", false, min_log("-5"), ModAxisField::None, 0.001L, 5},
      {"polar minimum stays 0", true, min_log("-5"), ModAxisField::None, 0, 4},
      {"interval 2.5", false, interval("2.5"), ModAxisField::None, 0, 4},
      {"interval 3", false, interval("3"), ModAxisField::None, 0, 3},
      {"interval of the range", false, interval("10"), ModAxisField::Interval,
       0, 5},
      {"interval 0", false, interval("0"), ModAxisField::Interval, 0, 5},
      {"maximum below the minimum", false,
       [](ModAxisControls& c) {
         // The entries are not taken all or nothing: the minimum of 4 is already stored when the
         // maximum of 3 is refused, which is why this row expects 4 rather than 0.
         c.MinText = "4";
         c.MinModified = true;
         c.MaxText = "3";
         c.MaxModified = true;
       },
       ModAxisField::Max, 4, 5},
      {"minor ticks -1", false,
       [](ModAxisControls& c) { c.MinorTicksText = "-1"; },
       ModAxisField::MinorTicks, 0, 5},
      {"size 0", false, [](ModAxisControls& c) { c.SizeText = "0"; },
       ModAxisField::Size, 0, 5},
  };
  for (const ApplyCase& c : cases) {
    SCOPED_TRACE(c.name);
    NewPlot();
    // The type has to be set before the model is built, because the constructor picks the axis
    // from it.
    if (c.polar) Line().PlotType = PlotTypeInd::PolarPlot;
    ModAxisModel m(Form(), 1);  // a polar plot opens on its radial axis
    // The radial limits sit in the Y slot of the line's arrays, although the model was asked for
    // side 1.
    const std::size_t axis = c.polar ? 2 : 1;
    const int beeps = Beeps();
    const std::size_t boxes = services().boxes.size();
    c.edit(m.c);
    const bool applied = m.Apply(/*record=*/false);
    EXPECT_EQ(applied, c.flagged == ModAxisField::None);
    EXPECT_EQ(m.c.Flagged, c.flagged);
    // A logarithmic minimum taken as 0.001 is said, with its sound.
    const bool raised = c.min == 0.001L;
    // One beep is due either for a refusal or for a raised minimum, never for both in one case.
    EXPECT_EQ(Beeps() - beeps, applied && !raised ? 0 : 1);
    ASSERT_EQ(services().boxes.size() - boxes, raised ? 1u : 0u);
    if (raised) {
      EXPECT_NE(services().boxes.back().text.find("0.001"), std::string::npos)
          << services().boxes.back().text;
    }
    EXPECT_EQ(Line().MinV[axis], c.min);
    EXPECT_EQ(Line().MajorTicks[axis], c.major);
  }
}

TEST_F(ModifyAxisTest, SameFontGivesAllSidesOneFont) {
  // Only the left side is edited, so matching values on the other three sides can come only from
  // SameFont.
  ModAxisModel m(Form(), 2);
  m.c.FontNo = 2;
  m.c.SizeText = "14";
  m.c.Bold = true;
  m.c.Italic = true;
  m.c.ColorNo = 3;
  m.c.SameFont = true;
  ASSERT_TRUE(m.OKBtnClick());
  for (std::size_t side = 0; side < 4; ++side) {
    SCOPED_TRACE(side);
    EXPECT_EQ(Plot().PlotWInfo.AxisFontNo[side], 2);
    EXPECT_EQ(Plot().PlotWInfo.AxisSizeNo[side], 14);
    EXPECT_EQ(Plot().PlotWInfo.AxisStyleNo[side], 3);  // bold + italic
    EXPECT_EQ(Plot().PlotWInfo.AxisColorNo[side], 3);
  }
}

TEST_F(ModifyAxisTest, LimitNamesBindVariables) {
  // Side s owns entries 3s + 1 to 3s + 3, so the left side, 2, has 7 to 9 and its maximum is the
  // second of them.
  constexpr std::size_t kLeftMaximum = 8;  // three entries per side from 1
  ModAxisModel m(Form(), 2);
  m.c.MaxText = "Tmax";
  m.c.MaxModified = true;
  // The answer must be queued beforehand, as the question is asked and answered inside OKBtnClick.
  services().answers = {6};  // Yes
  ASSERT_TRUE(m.OKBtnClick());
  ASSERT_EQ(services().boxes.size(), 1u);
  EXPECT_NE(services().boxes[0].text.find("Variable Tmax does not exist"),
            std::string::npos);
  EXPECT_NE(services().boxes[0].text.find("to be the maximum for this scale"),
            std::string::npos);
  // The lookup by name is meant for the main block, so that block is made current first.
  G().CurrentBlock = G().MainBlock;
  const std::int32_t n = GetVarNo("Tmax");
  ASSERT_GT(n, 0);
  // The variable was created by the Yes answer and has no value yet; binding a limit must not
  // invent one.
  EXPECT_EQ(VariableAt(*G().MainBlock, n)->Value, kInputNotSet);
  EXPECT_EQ(Plot().PlotWInfo.MinMaxVarNo[kLeftMaximum], n);

  // A new model reads the binding back from the plot: it shows the variable's name instead of a
  // number, and automatic scaling is off and cannot be chosen while a limit is bound.
  ModAxisModel again(Form(), 2);
  EXPECT_EQ(again.c.MaxText, "Tmax");
  EXPECT_FALSE(again.c.AutoRescale);
  EXPECT_FALSE(again.c.AutoRescaleEnabled);

  // No unbinds the limit and keeps the dialog open on it.
  again.c.MaxText = "Tlimit";
  again.c.MaxModified = true;
  services().answers = {7};
  EXPECT_FALSE(again.Apply(/*record=*/false));
  EXPECT_EQ(again.c.Flagged, ModAxisField::Max);
  // The earlier binding to Tmax is dropped too, not kept as a fallback, and the refused name
  // creates no variable.
  EXPECT_EQ(Info().MinMaxVarNo[kLeftMaximum], 0);
  EXPECT_EQ(GetVarNo("Tlimit"), 0);
}

TEST_F(ModifyAxisTest, NamesRefusedWithoutAsking) {
  // Without a line on the second X scale, side 0 would fall back to the lower axis and the first
  // row would test the wrong side.
  AddLine(Plot(), 2, 1);
  PlotTabControlChange(PlotFormState());
  struct NameCase {
    const char* name;
    std::int32_t side;
    const char* text;
  };
  const NameCase cases[] = {
      {"a name on the upper X axis", 0, "Xtop"},
      {"not a name", 2, "2x"},
      {"empty", 2, ""},
  };
  for (const NameCase& c : cases) {
    SCOPED_TRACE(c.name);
    ModAxisModel m(Form(), c.side);
    ASSERT_EQ(m.AxisNo(), c.side);
    m.c.MinText = c.text;
    m.c.MinModified = true;
    EXPECT_FALSE(m.Apply(/*record=*/false));
    EXPECT_EQ(m.c.Flagged, ModAxisField::Min);
    // A refused name is reported through the flagged field only and must leave no pending error
    // behind.
    EXPECT_FALSE(HasError());
  }
  // Checked once after the loop, as boxes add up over all rows: none of the three names may lead
  // to an offer to create a variable.
  EXPECT_TRUE(services().boxes.empty());
}

TEST_F(ModifyAxisTest, AnInvalidMinimumKeepsTheSide) {
  ModAxisModel m(Form(), 1);
  m.c.MinText = "";
  m.c.MinModified = true;
  // Switching applies the current side first, so an entry that cannot be taken blocks the move and
  // the model stays on side 1.
  EXPECT_FALSE(m.SwitchSide(2));
  EXPECT_EQ(m.AxisNo(), 1);
  EXPECT_EQ(m.c.Flagged, ModAxisField::Min);
  m.c.MinText = "1";
  ASSERT_TRUE(m.SwitchSide(2));
  EXPECT_EQ(m.AxisNo(), 2);
  EXPECT_EQ(m.c.MaxText, "20.00");
  EXPECT_EQ(m.ReverseCaption(), "top to bottom");
}

TEST_F(ModifyAxisTest, CancelRestoresEverySide) {
  // Both records are copied by value; references would change along with the edits and make the
  // comparisons below meaningless.
  const PlotInfoRec before = Line();
  const PlotWInfoRec info = Info();
  ModAxisModel m(Form(), 1);
  m.c.MinText = "2";
  m.c.MinModified = true;
  m.c.IntervalText = "4";
  m.c.Reverse = true;
  m.c.ScaleBy = 3;
  m.c.SizeText = "18";
  // This switch applies the edits of the lower axis, so Cancel has changes on two sides to undo.
  ASSERT_TRUE(m.SwitchSide(2));
  m.c.MaxText = "Tmax";
  m.c.MaxModified = true;
  m.c.Angle = -30;
  m.c.AutoRescale = true;
  m.c.Linear = false;
  ASSERT_TRUE(m.Apply(/*record=*/false));
  // Shows that the edit really reached the line, so the comparisons after Cancel cannot pass
  // merely because nothing had changed.
  ASSERT_EQ(Line().Interval[1], 4);
  m.CancelBtnClick();
  EXPECT_EQ(Line().MinV, before.MinV);
  EXPECT_EQ(Line().MaxV, before.MaxV);
  EXPECT_EQ(Line().Interval, before.Interval);
  EXPECT_EQ(Line().MajorTicks, before.MajorTicks);
  EXPECT_EQ(Line().LogLinear, before.LogLinear);
  EXPECT_EQ(Info().ReverseScale, info.ReverseScale);
  EXPECT_EQ(Info().ScaleAxisBy, info.ScaleAxisBy);
  EXPECT_EQ(Info().MinMaxVarNo, info.MinMaxVarNo);
  EXPECT_EQ(Info().AxisSizeNo, info.AxisSizeNo);
  EXPECT_EQ(Info().Angle, info.Angle);
  EXPECT_EQ(Info().AutoAxisScaling, info.AutoAxisScaling);
}

TEST_F(ModifyAxisTest, RecordsOneStatementPerOK) {
  std::vector<std::string> recorded;
  WindowLinks().MacroMemoAdd = [&](const std::string& s) {
    recorded.push_back(s);
  };
  const std::string head = "ModifyAxis X Name='Plot 1'";
  struct RecordCase {
    const char* name;
    std::function<void(ModAxisControls&)> edit;
    std::string expected;
  };
  // Size 16 and letter A with 4 digits appear in the expected statements as Size=16 and Format=A4.
  const auto base = [](ModAxisControls& c) {
    c.SizeText = "16";
    c.StyleLetter = 'A';
    c.DigitText = "4";
  };
  const RecordCase cases[] = {
      {"automatic scaling",
       [&](ModAxisControls& c) {
         base(c);
         c.AutoRescale = true;
       },
       head + " AutoScale Size=16 Style=None Color=Black Linear Format=A4"},
      {"limits",
       [&](ModAxisControls& c) {
         base(c);
         c.MaxText = "20";
         c.MaxModified = true;
         // The minimum is not marked as modified, yet the statement still names it: Min=0 is
         // written whenever automatic scaling is off.
         c.MinText = "0";
         c.IntervalText = "5";
         c.ColorNo = 2;
       },
       head + " Min=0 Max=20 Int=5 Size=16 Style=None Color=Red Linear"
              " Format=A4"},
      {"bold italic",
       [&](ModAxisControls& c) {
         base(c);
         c.AutoRescale = true;
         c.Bold = c.Italic = true;
       },
       head + " AutoScale Size=16 Style=BoldItalic Color=Black Linear"
              " Format=A4"},
      {"log with ticks",
       [&](ModAxisControls& c) {
         base(c);
         c.AutoRescale = true;
         c.Linear = false;
         c.LogTicks = true;
         // A logarithmic axis needs a minimum above 0; the value does not show in the statement
         // because AutoScale takes the place of the limits.
         c.MinText = "1";
         c.MinModified = true;
       },
       head + " AutoScale Size=16 Style=None Color=Black Log Ticks239=ON"
              " Format=A4"},
      {"grids, scale hidden",
       [&](ModAxisControls& c) {
         base(c);
         c.AutoRescale = true;
         c.Grid = true;
         // With the scale hidden the statement ends in ShowScale=OFF and carries no Format part,
         // although base() has set one.
         c.ShowScale = false;
       },
       head + " AutoScale Size=16 Style=None Color=Black Linear Grids=ON"
              " ShowScale=OFF"},
  };
  for (const RecordCase& c : cases) {
    SCOPED_TRACE(c.name);
    recorded.clear();
    ModAxisModel m(Form(), 2);
    ASSERT_TRUE(m.SwitchSide(1));  // switching records nothing
    EXPECT_TRUE(recorded.empty());
    c.edit(m.c);
    ASSERT_TRUE(m.OKBtnClick());
    EXPECT_EQ(recorded, std::vector<std::string>{c.expected});
    // The rows share one plot, so each is undone even after OK. Otherwise the red colour and the
    // maximum of 20 from the limits row would carry over into the next, which expects Black.
    m.CancelBtnClick();
  }
  EXPECT_EQ(GetColorName(15), "ltGray");
  EXPECT_EQ(GetColorName(17), "Black");
}

TEST_F(ModifyAxisTest, TextsAndObjectsKeepTheirDataPosition) {
  // X runs 0..10 over 400 px: value 5 sits at 300, value 7.5 at 400.
  const auto text = [](std::int16_t left, std::int16_t top) {
    auto t = std::make_unique<PlotTextRec>();
    t->theRect = {left, top, static_cast<std::int16_t>(left + 40),
                  static_cast<std::int16_t>(top + 16)};
    return t;
  };
  Plot().PlotTextList.push_back(text(300, 100));  // inside
  Plot().PlotTextList.push_back(text(20, 100));   // left of the plot
  const auto object = [](PlotObjecttype type, bool locked) {
    auto o = std::make_unique<PlotObjectRec>();
    o->ObjectType = type;
    o->theRect = {300, 100, 400, 150};
    o->Locked = locked;
    // A polyline has its own points besides its rectangle, and both must start at the same place
    // for the move to be checked on the points.
    if (type == PlotObjecttype::PPolyLine) {
      o->Pts = {{300, 100}, {400, 150}};
      o->NPts = 2;
    }
    return o;
  };
  Plot().PlotObjectList.push_back(object(PlotObjecttype::PBox, false));
  Plot().PlotObjectList.push_back(object(PlotObjecttype::PPolyLine, false));
  Plot().PlotObjectList.push_back(object(PlotObjecttype::PBox, true));
  ModAxisModel m(Form(), 1);
  // Doubling the range halves distances from the left edge: pixel 400 held 7.5, which now lies at
  // 100 + 7.5 / 20 * 400 = 250.
  m.c.MaxText = "20";
  m.c.MaxModified = true;
  m.c.IntervalText = "4";
  ASSERT_TRUE(m.OKBtnClick());
  // Halfway towards the left axis: 5 of 0..20 lies at 200.
  EXPECT_EQ(Plot().PlotTextList[0]->theRect.Left, 200);
  // A text moves as a whole and keeps its width of 40, whereas the box below has both edges mapped
  // and shrinks from 100 to 50 pixels.
  EXPECT_EQ(Plot().PlotTextList[0]->theRect.Right, 240);
  EXPECT_EQ(Plot().PlotTextList[0]->theRect.Top, 100);
  // Its left edge at 20 is outside the plot rectangle, which begins at 100, so it has no data
  // position to keep.
  EXPECT_EQ(Plot().PlotTextList[1]->theRect.Left, 20);
  const SmallRect& box = Plot().PlotObjectList[0]->theRect;
  EXPECT_EQ(box.Left, 200);
  EXPECT_EQ(box.Right, 250);
  const PlotObjectRec& poly = *Plot().PlotObjectList[1];
  EXPECT_EQ(poly.Pts[0], (PlotPoint{200, 100}));
  EXPECT_EQ(poly.Pts[1], (PlotPoint{250, 150}));
  // A locked object stays at its pixels even though an identical unlocked box moved.
  EXPECT_EQ(Plot().PlotObjectList[2]->theRect.Left, 300);

  // The mapping and its inverse on a logarithmic axis: 10 of 1..100 is
  // the middle.
  Line().LogLinear[1] = 1;
  // The limits come from the arguments and the logarithmic setting from the line: log 10 is 1,
  // half of 0..2, so the pixel is 100 + 200.
  EXPECT_EQ(AxisValueToPixel(Form(), 1, 10, 1, 100), 300);
  EXPECT_NEAR(static_cast<double>(AxisPixelToValue(Form(), 1, 300, 1, 100)),
              10.0, 1e-6);
  // A lower limit of 0 has no logarithm; the result is then 0, which lies outside the plot
  // rectangle.
  EXPECT_EQ(AxisValueToPixel(Form(), 1, 10, 0, 100), 0);
  // Y runs upwards: the top of the rectangle is the maximum.
  EXPECT_EQ(AxisValueToPixel(Form(), 2, 20, 0, 20), kTop);
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
