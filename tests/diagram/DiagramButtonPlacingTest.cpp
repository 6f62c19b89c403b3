// DiagramButtonPlacingTest.cpp - new buttons from the tool bar: where they
// go, their size and caption, and what a cancelled set-up leaves.
#include "diagram/DiagramButtonPlacing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CoreFixture.h"
#include "FixedWidthPlotTextMetrics.h"
#include "core/document/DocumentStatus.h"
#include "diagram/DiagramForm.h"

namespace kyv {
namespace KYV_TEST_UID {

// Places calculate, print, link, set-up, plot and movie buttons and checks both the button handed
// back and the shared form state behind it. Lambdas take the place of the dialogs: they receive
// the proposed values, may change them, and answer with OK, cancel or a choice. SetUp clears the
// form state and marks the document saved, so DocumentChanged afterwards tells whether the call
// under test made a change. The table tests call SetUp again for each row, because buttons and the
// changed flag would otherwise carry over from the row before.
class DiagramButtonPlacingTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    MarkSaved(StatusReason::DiagramEdited);
  }
  // Gives the live list, not a copy. The list owns its buttons through unique_ptr, so a
  // TPlotButton pointer stays good while the list grows, but not once its button is destroyed or
  // SetUp has run again.
  static auto& Buttons() { return DiagramFormState().ButtonList; }
  // The fixed metrics: 5 px a character at the caption's 11 px.
  const FixedWidthPlotTextMetrics metrics{};
  // Window number, then client width and height. Window 0 is the main window, where Select Type
  // may be asked; window 1 is a child, where it is not.
  const PlacingWindow child{1, 600, 400, {}};
  const PlacingWindow main{0, 600, 400, {}};
};

TEST_F(DiagramButtonPlacingTest, CaptionWidthAddsFourBlanksAndTheGlyph) {
  // "Calculate" and four blanks: 13 characters of 5 px.
  EXPECT_EQ(SizeButtonCaption("Calculate", true, metrics), 65);
  // With false the glyph is allowed for as well: 65 + 20 = 85.
  EXPECT_EQ(SizeButtonCaption("Calculate", false, metrics), 85);
  // An empty caption still gets its four blanks, 4 * 5 = 20, so the width never drops to zero
  // here.
  EXPECT_EQ(SizeButtonCaption("", true, metrics), 20);
}

// In one window each further calculate button lands 10 px right of and below the one before it,
// starting at (25, 25).
TEST_F(DiagramButtonPlacingTest, CalculateButtonsStepDownFromTheCorner) {
  int asked = 0;
  // Counts its calls, so the test can tell a question that was skipped from one that was answered
  // with Calculation.
  const auto ask = [&] {
    ++asked;
    return SelectTypeAnswer::Calculation;
  };
  const std::int32_t expected[] = {25, 35, 45};
  for (const std::int32_t at : expected) {
    SCOPED_TRACE(at);
    TPlotButton* b = MakeCalcButton(child, metrics, ask);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->Bounds.Left, at);
    EXPECT_EQ(b->Bounds.Top, at);
    EXPECT_EQ(b->HoldLeft, at);
    EXPECT_EQ(b->HoldTop, at);
    EXPECT_EQ(b->ButtonType, TButtonType::CalcBButton);
    EXPECT_EQ(b->WindowNo, 1);
    EXPECT_EQ(b->Caption, "Calculate");
    EXPECT_EQ(b->Tag, 0);
    EXPECT_TRUE(b->HasGlyph);
    EXPECT_EQ(b->Bounds.Width, 85);
    EXPECT_EQ(b->Bounds.Height, 25);
    EXPECT_TRUE(b->Bounds.Visible);
  }
  EXPECT_EQ(asked, 0) << "a child window asks no Select Type";
  EXPECT_EQ(Buttons().size(), 3U);
  EXPECT_TRUE(DocumentChanged());
  // A calculate button of another window does not move the next one.
  TPlotButton* on_main = MakeCalcButton(main, metrics, ask);
  ASSERT_NE(on_main, nullptr);
  EXPECT_EQ(on_main->Bounds.Left, 25);
  // The single call comes from the main window; the three child buttons were made without it.
  EXPECT_EQ(asked, 1);
}

TEST_F(DiagramButtonPlacingTest, ShortWindowMovesTheTopUpToItsBottomEdge) {
  const PlacingWindow short_window{1, 600, 30, {}};
  // The question may be null here because a child window does not call it.
  ASSERT_NE(MakeCalcButton(short_window, metrics, nullptr), nullptr);
  TPlotButton* second = MakeCalcButton(short_window, metrics, nullptr);
  ASSERT_NE(second, nullptr);
  // 35 lies below the client height 30: 30 less the height 25.
  EXPECT_EQ(second->Bounds.Left, 35);
  EXPECT_EQ(second->Bounds.Top, 5);
  // The hold position takes the corrected top, not the 35 the step alone would give.
  EXPECT_EQ(second->HoldTop, 5);
}

// On the main window the answer decides between a button, the animation bar and nothing at all.
// Only a cancel leaves the document unchanged and the undo copy in place.
TEST_F(DiagramButtonPlacingTest, SelectTypeOnTheMainWindow) {
  struct Case {
    const char* name;
    SelectTypeAnswer answer;
    bool button;
    bool bar_shown;
  };
  const Case cases[] = {
      {"calculation", SelectTypeAnswer::Calculation, true, false},
      {"animation bar", SelectTypeAnswer::AnimationBar, false, true},
      {"cancel", SelectTypeAnswer::Cancel, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    DiagramFormRec& form = DiagramFormState();
    // The bar starts hidden and off the left edge. Showing it must bring Left from -5 to 10, while
    // Top, 40, is kept.
    form.AnimationBar = {-5, 40, 300, 30, false};
    // An undo copy has to exist beforehand, or the check that it is dropped would pass without
    // proving anything.
    form.UndoCopy = std::make_unique<DiagramUndoCopy>();
    ASSERT_TRUE(AsksSelectType(0));
    TPlotButton* b = MakeCalcButton(main, metrics, [&] { return c.answer; });
    EXPECT_EQ(b != nullptr, c.button);
    EXPECT_EQ(Buttons().size(), c.button ? 1U : 0U);
    EXPECT_EQ(form.AnimationBar.Visible, c.bar_shown);
    if (c.bar_shown) {
      EXPECT_EQ(form.AnimationBar.Left, 10);
      EXPECT_EQ(form.AnimationBar.Top, 40);
      EXPECT_TRUE(form.StopAnimationDown);
    }
    EXPECT_EQ(DocumentChanged(), c.answer != SelectTypeAnswer::Cancel);
    EXPECT_EQ(form.UndoCopy == nullptr, c.answer != SelectTypeAnswer::Cancel);
  }
  // With the bar shown the question is not asked.
  DiagramFormState().AnimationBar.Visible = true;
  EXPECT_FALSE(AsksSelectType(0));
  // With the bar already visible the main window goes straight to the button, so a null question
  // is harmless.
  EXPECT_NE(MakeCalcButton(main, metrics, nullptr), nullptr);
}

TEST_F(DiagramButtonPlacingTest, PrintButtonFollowsTheLastPrintButton) {
  const PlacingWindow small{0, 300, 200, {}};
  TPlotButton* first = MakePrintButton(small, metrics);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->Bounds.Left, 10);
  EXPECT_EQ(first->Bounds.Top, 10);
  EXPECT_EQ(first->Caption, "Print");
  EXPECT_EQ(first->ButtonType, TButtonType::PrintBButton);
  EXPECT_EQ(first->LinkButtonNo, 0);
  EXPECT_EQ(first->Tag, 0);
  // "Print" and four blanks: 9 of 5 px, and the glyph.
  EXPECT_EQ(first->Bounds.Width, 65);
  // Only Bounds is moved, the hold position is left alone, so the result shows that the next
  // button follows Bounds. The caption is carried over too.
  first->Caption = "Print this page";
  first->Bounds.Left = 500;
  first->Bounds.Top = 400;
  TPlotButton* second = MakePrintButton(small, metrics);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->Caption, "Print this page");
  // Held to the client area less (25, 15).
  EXPECT_EQ(second->Bounds.Left, 275);
  EXPECT_EQ(second->Bounds.Top, 185);
  EXPECT_EQ(second->HoldLeft, 275);
  EXPECT_EQ(second->HoldTop, 185);
  EXPECT_EQ(DiagramWindowOf(0).PrintButtonPt, (PlotPoint{275, 185}));
  // A print button placed at the edge (x below 1) sends the next to (10, 10).
  second->Bounds.Left = 0;
  TPlotButton* third = MakePrintButton(small, metrics);
  EXPECT_EQ(third->Bounds.Left, 10);
  EXPECT_EQ(third->Bounds.Top, 10);
}

TEST_F(DiagramButtonPlacingTest, LinkButtonWidthAndGlyphByChoice) {
  struct Case {
    const char* name;
    std::int32_t choice;
    std::int32_t wb;
    std::int32_t width;
    std::int32_t bitmap_no;
    bool glyph;
    std::int32_t glyph_ind;
  };
  // Only a picture keeps a width below 75: 40 stays 40 with choice 2 but becomes 75 with choice 1.
  // Widths above 75 are kept in both cases.
  const Case cases[] = {
      {"picture narrower than 75", 2, 40, 40, -1, true, 0},
      {"picture wider than 75", 2, 120, 120, -1, true, 0},
      {"standard narrower than 75", 1, 40, 75, 2, true, 0},
      {"standard wider than 75", 1, 120, 120, 2, true, 0},
      {"transparent", 3, 60, 75, 0, false, 3},
      {"none", 0, 60, 75, 0, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    LinkButtonValues given;
    TPlotButton* b = MakeLinkButton(child, [&](LinkButtonValues& v) {
      // Copied before the edits below, so the checks on given see the values the dialog was opened
      // with.
      given = v;
      v.GlyphChoice = c.choice;
      v.WB = c.wb;
      v.LB = 30;
      v.TB = 50;
      v.ButtonNo = 4;
      v.FileName = "next.kyv";
      v.PicturePath = "arrow.bmp";
      return true;
    });
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(given.Caption, "Link");
    EXPECT_EQ(given.ButtonNo, -1);
    EXPECT_EQ(given.BitMapNo, 2);
    EXPECT_EQ(given.WB, 60);
    EXPECT_EQ(b->Bounds.Width, c.width);
    EXPECT_EQ(b->Bounds.Height, 25);
    // The proposed number 2 is not touched by the lambda, yet it reaches the button only for the
    // standard glyph; a picture gives -1, the other choices 0.
    EXPECT_EQ(b->LinkBitmapNo, c.bitmap_no);
    EXPECT_EQ(b->HasGlyph, c.glyph);
    EXPECT_EQ(b->GlyphInd, c.glyph_ind);
    EXPECT_EQ(b->HoldLeft, 30);
    EXPECT_EQ(b->HoldTop, 50);
    EXPECT_EQ(b->LinkButtonNo, 4);
    EXPECT_EQ(b->LinkButtonFileName, "next.kyv");
    EXPECT_EQ(b->Caption, "Link");
    EXPECT_EQ(b->WindowNo, 1);
  }
  // Clears the last row's button, so an empty list really shows that a cancel adds nothing.
  SetUp();
  EXPECT_EQ(MakeLinkButton(child, [](LinkButtonValues&) { return false; }), nullptr);
  EXPECT_TRUE(Buttons().empty());
  EXPECT_FALSE(DocumentChanged());
}

TEST_F(DiagramButtonPlacingTest, SetupButtonsStayOnlyWithOk) {
  struct Case {
    TButtonType kind;
    const char* caption;
    int result;
  };
  const Case cases[] = {
      {TButtonType::HelpBButton, "Help", kPlacingOk},
      {TButtonType::SaveBButton, "Save", kPlacingOk},
      {TButtonType::LoadBButton, "Load", kPlacingOk},
      {TButtonType::HelpBButton, "Help", kPlacingCancel},
      {TButtonType::SaveBButton, "Save", kPlacingCancel},
      {TButtonType::LoadBButton, "Load", kPlacingCancel},
      {TButtonType::HelpBButton, "Help", kPlacingDelete},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.caption) + " " + std::to_string(c.result));
    SetUp();
    bool seen = false;
    // The button is already in the list, still invisible, while its set-up runs. OK makes it
    // visible; cancel or delete takes it out again and null comes back.
    TPlotButton* b = MakeSetupButton(c.kind, child, [&](TPlotButton& n) {
      seen = true;
      EXPECT_FALSE(n.Bounds.Visible) << "new while invisible";
      EXPECT_EQ(n.Caption, c.caption);
      EXPECT_EQ(n.HoldLeft, 10);
      EXPECT_EQ(n.HoldTop, 10);
      EXPECT_EQ(n.Bounds.Width, 70);
      EXPECT_EQ(n.Bounds.Height, 25);
      EXPECT_EQ(Buttons().size(), 1U);
      return c.result;
    });
    // Without this the checks inside the lambda could be skipped unnoticed.
    EXPECT_TRUE(seen);
    EXPECT_EQ(b != nullptr, c.result == kPlacingOk);
    EXPECT_EQ(Buttons().size(), c.result == kPlacingOk ? 1U : 0U);
    if (b) {
      EXPECT_TRUE(b->Bounds.Visible);
      EXPECT_EQ(b->ButtonType, c.kind);
    }
  }
}

TEST_F(DiagramButtonPlacingTest, FinishingASetupTakesOutDeletedOrCancelledNewButtons) {
  struct Case {
    const char* name;
    bool visible;  // an existing button being edited
    int result;
    bool taken;
  };
  const Case cases[] = {
      {"edit cancelled", true, kPlacingCancel, false},
      {"edit deleted", true, kPlacingDelete, true},
      {"edit ok", true, kPlacingOk, false},
      {"new cancelled", false, kPlacingCancel, true},
      {"new ok", false, kPlacingOk, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    Buttons().push_back(std::make_unique<TPlotButton>());
    TPlotButton& b = *Buttons().back();
    // Visibility is what tells the two kinds apart: an invisible button counts as new, so a cancel
    // removes it, while a visible one survives a cancel.
    b.Bounds.Visible = c.visible;
    // A button taken out is handed over to the caller; holding it in gone keeps b valid until the
    // end of the row.
    const std::unique_ptr<TPlotButton> gone = FinishButtonSetup(b, c.result);
    EXPECT_EQ(gone != nullptr, c.taken);
    EXPECT_EQ(Buttons().empty(), c.taken);
    // Only a removal marks the document changed here; OK by itself does not.
    EXPECT_EQ(DocumentChanged(), c.taken);
  }
}

TEST_F(DiagramButtonPlacingTest, PlotButtonOrPictureFromItsDialog) {
  int opened = 0;
  const auto count = [&](PlotButtonValues&) {
    ++opened;
    return true;
  };
  // The second argument is the number of plots; with 0 the call returns false before the dialog.
  EXPECT_FALSE(PlotButtonClick(child, 0, metrics, count, nullptr));
  EXPECT_EQ(opened, 0) << "no plot, no dialog";

  // A narrow button widens to its caption; "Pressure plot    ": 17 of 5 px.
  ASSERT_TRUE(PlotButtonClick(child, 2, metrics,
                              [](PlotButtonValues& v) {
                                EXPECT_EQ(v.WB, 75);
                                EXPECT_EQ(v.HB, 25);
                                EXPECT_TRUE(v.isNew);
                                EXPECT_TRUE(v.isButton);
                                EXPECT_EQ(v.PlotWindowNo, -1);
                                v.PlotWindowNo = 1;
                                v.Caption = "Pressure plot";
                                v.WB = 40;
                                v.GlyphChoice = 0;
                                return true;
                              },
                              nullptr));
  ASSERT_EQ(Buttons().size(), 1U);
  const TPlotButton& b = *Buttons().back();
  EXPECT_EQ(b.ButtonType, TButtonType::PlotBButton);
  // Tag carries the plot window number chosen in the dialog.
  EXPECT_EQ(b.Tag, 1);
  EXPECT_EQ(b.Bounds.Width, 85);
  EXPECT_EQ(b.HoldLeft, 10);
  EXPECT_FALSE(b.HasGlyph);

  // A picture glyph clears the caption.
  ASSERT_TRUE(PlotButtonClick(child, 2, metrics,
                              [](PlotButtonValues& v) {
                                v.Caption = "P";
                                v.GlyphChoice = 2;
                                v.PicturePath = "p.bmp";
                                return true;
                              },
                              nullptr));
  EXPECT_TRUE(Buttons().back()->Caption.empty());
  EXPECT_EQ(Buttons().back()->GlyphFileName, "p.bmp");

  // The picture of the plot: its rectangle, aspect choice and bytes.
  std::int32_t drawn = -2;
  ASSERT_TRUE(PlotButtonClick(
      child, 2, metrics,
      [](PlotButtonValues& v) {
        v.isButton = false;
        v.PlotWindowNo = 1;
        v.LB = 20;
        v.TB = 30;
        v.WB = 200;
        v.HB = 150;
        v.MaintainAspect = true;
        return true;
      },
      [&](std::int32_t plot) {
        drawn = plot;
        return std::vector<std::uint8_t>{'<', 's', 'v', 'g'};
      }));
  EXPECT_EQ(drawn, 1);
  const auto& objects = DiagramFormState().ObjectList.Objects;
  ASSERT_EQ(objects.size(), 1U);
  const DiagramObjectRec& o = *objects.back();
  EXPECT_EQ(o.ObjectType, PlotObjecttype::PMeta);
  EXPECT_EQ(o.WindowNo, 1);
  EXPECT_EQ(o.DiagPlotWindowNo, 1);
  // Left, top, then left + width and top + height: 20 + 200 = 220, 30 + 150 = 180.
  EXPECT_EQ(o.theRect, (SmallRect{20, 30, 220, 180}));
  EXPECT_EQ(o.myCopyRect, o.theRect);
  // For a plot picture this flag holds the MaintainAspect choice.
  EXPECT_TRUE(o.SingleArrow);
  EXPECT_EQ(o.AspectRatio, 0.75L);  // 150 / 200
  // The picture went to the object list, so the two earlier buttons are still the only ones.
  EXPECT_EQ(Buttons().size(), 2U);

  // Cancel places nothing.
  MarkSaved(StatusReason::DiagramEdited);
  EXPECT_FALSE(PlotButtonClick(child, 2, metrics,
                               [](PlotButtonValues&) { return false; }, nullptr));
  EXPECT_FALSE(DocumentChanged());
  EXPECT_EQ(objects.size(), 1U);
}

TEST_F(DiagramButtonPlacingTest, MovieButtonFromItsDialog) {
  DiagramFormState().UndoCopy = std::make_unique<DiagramUndoCopy>();
  EXPECT_EQ(MakeMovieButton(child, [](AVIDlgModel&) { return false; }), nullptr);
  EXPECT_TRUE(Buttons().empty());
  EXPECT_FALSE(DocumentChanged());
  // Unlike a cancelled Select Type, a cancelled movie dialog still drops the undo copy, though the
  // document counts as unchanged.
  EXPECT_EQ(DiagramFormState().UndoCopy, nullptr);

  TPlotButton* b = MakeMovieButton(child, [](AVIDlgModel& m) {
    EXPECT_TRUE(m.WithSound);
    EXPECT_TRUE(m.LockAspect);
    EXPECT_FALSE(m.AutoRepeat);
    EXPECT_FALSE(m.ShowButtons);
    EXPECT_EQ(m.Left, 25);
    EXPECT_EQ(m.Top, 25);
    m.AVIFileName = "clip.avi";
    m.Left = 40;
    m.Top = 60;
    m.Width = 176;
    m.Height = 120;
    m.NativeW = 352;
    m.NativeH = 240;
    m.ShowButtons = true;
    return true;
  });
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->ButtonType, TButtonType::MovieBButton);
  EXPECT_EQ(b->WindowNo, 1);
  EXPECT_EQ(b->LinkButtonFileName, "clip.avi");
  // The size comes from the dialog's Width and Height, not from the native 352 by 240, which is
  // stored separately.
  EXPECT_EQ(b->Bounds, (ControlBounds{40, 60, 176, 120, true}));
  EXPECT_EQ(b->HoldLeft, 40);
  EXPECT_EQ(b->HoldTop, 60);
  EXPECT_EQ(b->NativeW, 352);
  EXPECT_TRUE(b->ShowButtons);
  EXPECT_TRUE(b->WithSound);
  EXPECT_TRUE(DocumentChanged());
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
