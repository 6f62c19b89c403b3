// DiagramButtonPlacing.cpp - new buttons from the tool bar.
#include "diagram/DiagramButtonPlacing.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "core/document/DocumentStatus.h"
#include "core/style/DrawingGeometry.h"
#include "core/style/FontNumbers.h"
#include "diagram/DiagramButtons.h"
#include "diagram/DiagramForm.h"
#include "plots/render/PlotTextMetrics.h"

namespace kyv {

namespace {

// Bold 8-point Arial (font 0) on a 96 ppi screen: 8 * 96 / 72 = 10.67.
constexpr int kCaptionFontNo = 0;
constexpr int kCaptionFontPixels = 11;
constexpr std::int32_t kGlyphAllowance = 20;
constexpr std::int32_t kButtonHeight = 25;
constexpr std::int32_t kDefaultButtonWidth = 75;
constexpr std::int32_t kSetupButtonWidth = 70;
constexpr std::size_t kPrintCaptionCapacity = 30;

// A new button of `kind` on window `window_no`, appended to the list.
TPlotButton& AppendButton(TButtonType kind, std::int32_t window_no) {
  // The list owns the button from here on, so a set-up that fails later must take it out again.
  // The returned reference points at the heap object, not at the list's slot, and stays valid when
  // the list grows.
  DiagramFormRec& form = DiagramFormState();
  auto b = std::make_unique<TPlotButton>();
  b->ButtonType = kind;
  b->WindowNo = window_no;
  b->Bounds.Visible = true;
  form.ButtonList.push_back(std::move(b));
  return *form.ButtonList.back();
}

// Sets the shown and the held place together, so that a new button starts with both equal.
void Place(TPlotButton& b, std::int32_t left, std::int32_t top) {
  b.Bounds.Left = left;
  b.Bounds.Top = top;
  b.HoldLeft = left;
  b.HoldTop = top;
}

void DiagramButtonPlacingDisposeBackup() {
  DiagramFormState().UndoCopy.reset();
}

// Erasing the owner destroys the button, so pointers and references to it are dead afterwards.
// FinishButtonSetup hands the button to its caller instead.
void TakeOut(const TPlotButton* button) {
  auto& list = DiagramFormState().ButtonList;
  list.erase(std::remove_if(list.begin(), list.end(),
                            [&](const auto& b) { return b.get() == button; }),
             list.end());
}

void ShowAnimationBar() {
  DiagramFormRec& form = DiagramFormState();
  DiagramButtonPlacingDisposeBackup();
  // Each coordinate is mended by itself: a bar at (-1, 40) shows at (10, 40).
  if (form.AnimationBar.Left < 0) form.AnimationBar.Left = 10;
  if (form.AnimationBar.Top < 0) form.AnimationBar.Top = 10;
  form.AnimationBar.Visible = true;
  form.StopAnimationDown = true;
  MarkChanged(StatusReason::DiagramEdited);
}

}  // namespace

std::int32_t SizeButtonCaption(std::string_view caption, bool glyph_empty,
                               const PlotTextMetrics& metrics) {
  std::string s(caption);
  s += "    ";
  // A text that measures 55 with its blanks needs 55 without a glyph and 75 with one.
  return metrics.TextWidth(s, kCaptionFontNo, kCaptionFontPixels, kStyleBold) +
         (glyph_empty ? 0 : kGlyphAllowance);
}

bool AsksSelectType(std::int32_t window_no) {
  return window_no == 0 && !DiagramFormState().AnimationBar.Visible;
}

TPlotButton* MakeCalcButton(const PlacingWindow& w, const PlotTextMetrics& metrics,
                            const std::function<SelectTypeAnswer()>& ask) {
  if (AsksSelectType(w.WindowNo)) {
    // Without a callback the question counts as cancelled, and nothing is placed.
    const SelectTypeAnswer answer = ask ? ask() : SelectTypeAnswer::Cancel;
    if (answer == SelectTypeAnswer::Cancel) return nullptr;
    if (answer == SelectTypeAnswer::AnimationBar) {
      ShowAnimationBar();
      return nullptr;
    }
  }
  DiagramButtonPlacingDisposeBackup();
  // Where the last calculate button of this window lies, before the new one.
  PlotPoint at{25, 25};
  // Later matches overwrite earlier ones, so the order in the list decides, not the position on
  // screen. With buttons at (25, 25) and then (35, 35) the new one goes to (45, 45).
  for (const auto& other : DiagramFormState().ButtonList)
    if (other->ButtonType == TButtonType::CalcBButton && other->WindowNo == w.WindowNo)
      at = {other->Bounds.Left + 10, other->Bounds.Top + 10};
  TPlotButton& b = AppendButton(TButtonType::CalcBButton, w.WindowNo);
  b.Tag = 0;  // Solve
  b.Caption = "Calculate";
  b.HasGlyph = true;
  b.Bounds.Width = SizeButtonCaption(b.Caption, false, metrics);
  b.Bounds.Height = kButtonHeight;
  // Needs the height set above. In a client area 300 high, a last button at top 295 gives 305,
  // which is pulled back to 300 - 25 = 275.
  if (at.Y > w.ClientHeight) at.Y = w.ClientHeight - b.Bounds.Height;
  Place(b, at.X, at.Y);
  MarkChanged(StatusReason::DiagramEdited);
  return &b;
}

TPlotButton* MakePrintButton(const PlacingWindow& w, const PlotTextMetrics& metrics) {
  DiagramWindowRec& memory = DiagramWindowOf(w.WindowNo);
  for (const auto& other : DiagramFormState().ButtonList)
    if (other->ButtonType == TButtonType::PrintBButton && other->WindowNo == w.WindowNo) {
      // Kept in the window's record, so the place and caption still serve for a new button after
      // the last print button has been deleted.
      memory.PrintButtonPt = PlotPoint{other->Bounds.Left, other->Bounds.Top};
      memory.PrintButtonCaption = other->Caption.substr(0, kPrintCaptionCapacity);
    }
  DiagramButtonPlacingDisposeBackup();
  TPlotButton& b = AppendButton(TButtonType::PrintBButton, w.WindowNo);
  b.Tag = w.WindowNo;
  b.LinkButtonNo = 0;  // print the diagram
  b.HasGlyph = true;
  b.Caption = memory.PrintButtonCaption;
  b.LinkBitmapNo = 0;
  b.Bounds.Height = kButtonHeight;
  b.Bounds.Width = SizeButtonCaption(b.Caption, false, metrics);
  // A coordinate below 1 counts as no remembered place, even if the other one is usable: (0, 40)
  // gives (10, 10).
  if (memory.PrintButtonPt.X < 1 || memory.PrintButtonPt.Y < 1) {
    Place(b, 10, 10);
  } else {
    // Leaves at least 25 pixels across and 15 down between the corner and the client edge: with a
    // width of 400, X 390 becomes 375. The held values are also written back to the window's
    // record.
    memory.PrintButtonPt.X = std::min(memory.PrintButtonPt.X, w.ClientWidth - 25);
    memory.PrintButtonPt.Y = std::min(memory.PrintButtonPt.Y, w.ClientHeight - 15);
    Place(b, memory.PrintButtonPt.X, memory.PrintButtonPt.Y);
  }
  MarkChanged(StatusReason::DiagramEdited);
  return &b;
}

TPlotButton* MakeSetupButton(TButtonType kind, const PlacingWindow& w,
                             const ButtonSetup& setup) {
  DiagramButtonPlacingDisposeBackup();
  TPlotButton& b = AppendButton(kind, w.WindowNo);
  b.Bounds.Visible = false;  // new until its set-up ends with OK
  b.HoldLeft = 10;
  b.HoldTop = 10;
  b.Bounds.Left = 10;
  b.Bounds.Top = 10;
  b.Bounds.Width = kSetupButtonWidth;
  b.Bounds.Height = kButtonHeight;
  b.Caption = kind == TButtonType::HelpBButton   ? "Help"
              : kind == TButtonType::SaveBButton ? "Save"
                                                 : "Load";
  b.HasGlyph = true;
  // The button is already in the list while the set-up runs. A missing callback counts as Cancel,
  // so the button goes again.
  const int result = setup ? setup(b) : kPlacingCancel;
  TPlotButton* kept = &b;
  if (result == kPlacingOk) {
    b.Bounds.Visible = true;
  } else {
    // Any other result than OK leaves no new button.
    if (!FinishButtonSetup(b, result)) TakeOut(&b);
    // The button has been destroyed by now, so its address must not reach the caller.
    kept = nullptr;
  }
  MarkChanged(StatusReason::DiagramEdited);
  return kept;
}

std::unique_ptr<TPlotButton> FinishButtonSetup(const TPlotButton& button,
                                               int result) {
  // Visibility is the only sign of a new button, so it may be turned on only after the set-up
  // ended with OK. Cancel on a visible button therefore takes nothing out.
  const bool is_new = !button.Bounds.Visible;
  if (result != kPlacingDelete && !(result == kPlacingCancel && is_new)) return nullptr;
  auto& list = DiagramFormState().ButtonList;
  const auto it = std::find_if(list.begin(), list.end(),
                               [&](const auto& b) { return b.get() == &button; });
  if (it == list.end()) return nullptr;
  // Ownership moves out before the erase, which then destroys just an empty pointer; the button
  // lives as long as the caller keeps the result.
  std::unique_ptr<TPlotButton> gone = std::move(*it);
  list.erase(it);
  MarkChanged(StatusReason::DiagramEdited);
  return gone;
}

TPlotButton* MakeLinkButton(const PlacingWindow& w,
                            const std::function<bool(LinkButtonValues&)>& dialog) {
  LinkButtonValues v;
  // Asked before anything is touched, so a cancelled dialog leaves the list and the undo copy as
  // they were.
  if (!dialog || !dialog(v)) return nullptr;
  DiagramButtonPlacingDisposeBackup();
  TPlotButton& b = AppendButton(TButtonType::LinkBButton, w.WindowNo);
  b.Tag = v.PlotWindowNo;
  b.Caption = v.Caption;
  b.LinkBitmapNo = v.BitMapNo;
  b.Bounds.Height = v.HB;
  // A picture keeps the exact width from the dialog, while the other choices get at least 75: the
  // default of 60 is widened to 75.
  if (v.GlyphChoice == 2)
    b.Bounds.Width = v.WB;
  else
    b.Bounds.Width = std::max(kDefaultButtonWidth, v.WB);
  Place(b, v.LB, v.TB);
  switch (v.GlyphChoice) {
    case 1:
      // The standard choice has a glyph only with an icon number of 1 or more; the default of 2
      // passes.
      b.HasGlyph = b.LinkBitmapNo >= 1;
      break;
    case 2:
      b.HasGlyph = true;
      b.GlyphFileName = v.PicturePath;
      // The dialog delivers the bytes along with the path, so no file is read here.
      b.GlyphBytes = v.PictureBytes;
      b.LinkBitmapNo = -1;
      break;
    case kTransparentGlyph:
      b.GlyphInd = kTransparentGlyph;
      b.LinkBitmapNo = 0;
      break;
    default:
      b.LinkBitmapNo = 0;
      break;
  }
  b.HideVarNo = v.HideVarNo;
  b.VarNo = v.VarNo;
  b.LinkButtonNo = v.ButtonNo;
  b.LinkButtonFileName = v.FileName;
  MarkChanged(StatusReason::DiagramEdited);
  return &b;
}

bool PlotButtonClick(const PlacingWindow& w, std::int32_t plot_count,
                     const PlotTextMetrics& metrics,
                     const std::function<bool(PlotButtonValues&)>& dialog,
                     const std::function<std::vector<std::uint8_t>(std::int32_t)>& picture) {
  if (plot_count <= 0) return false;
  PlotButtonValues v;
  if (!dialog || !dialog(v)) return false;
  DiagramButtonPlacingDisposeBackup();
  if (v.isButton) {
    TPlotButton& b = AppendButton(TButtonType::PlotBButton, w.WindowNo);
    b.Tag = v.PlotWindowNo;
    b.Caption = v.Caption;
    b.Bounds.Width = v.WB;
    b.Bounds.Height = v.HB;
    Place(b, v.LB, v.TB);
    b.VarNo = v.VarNo;
    b.HideVarNo = v.HideVarNo;
    b.Hidden = v.isHidden;
    // Widens but never narrows: a width of 75 with a caption needing 90 gives 90. This runs before
    // a picture choice clears the caption, so a picture button is held to that width too.
    b.Bounds.Width =
        std::max(b.Bounds.Width, SizeButtonCaption(b.Caption, true, metrics));
    if (v.GlyphChoice == 1) {
      b.HasGlyph = true;
    } else if (v.GlyphChoice == 2) {
      b.HasGlyph = true;
      b.GlyphFileName = v.PicturePath;
      b.GlyphBytes = v.PictureBytes;
      b.Caption.clear();
    }
  } else {
    // The plot's picture is a diagram object and not a button, so it goes into the object list and
    // the button list stays unchanged.
    auto o = std::make_unique<DiagramObjectRec>();
    o->ObjectType = PlotObjecttype::PMeta;
    o->WindowNo = w.WindowNo;
    o->DiagPlotWindowNo = v.PlotWindowNo;
    // The dialog gives a corner and a size, the object stores two corners: (10, 10) with 75 by 25
    // becomes (10, 10, 85, 35).
    o->theRect = RectToSmallRect({v.LB, v.TB, v.LB + v.WB, v.TB + v.HB});
    o->myCopyRect = o->theRect;
    // For this object SingleArrow carries the choice to keep the ratio.
    o->SingleArrow = v.MaintainAspect;
    // Height over width, so 75 by 25 gives about 0.333; a zero width gives 0 instead of a division
    // by zero.
    o->AspectRatio =
        v.WB != 0 ? static_cast<Real>(v.HB) / static_cast<Real>(v.WB) : 0.0L;
    if (picture) o->aMeta = picture(v.PlotWindowNo);
    o->aMetaWidth = v.WB;
    o->aMetaHeight = v.HB;
    DiagramFormState().ObjectList.Objects.push_back(std::move(o));
  }
  MarkChanged(StatusReason::DiagramEdited);
  return true;
}

TPlotButton* MakeMovieButton(const PlacingWindow& w,
                             const std::function<bool(AVIDlgModel&)>& dialog) {
  DiagramButtonPlacingDisposeBackup();
  AVIDlgModel m;
  // Only these four are preset here; the place and size the dialog starts with are the model's own
  // defaults.
  m.WithSound = true;
  m.LockAspect = true;
  m.AutoRepeat = false;
  m.ShowButtons = false;
  if (!dialog || !dialog(m)) return nullptr;
  TPlotButton& b = AppendButton(TButtonType::MovieBButton, w.WindowNo);
  b.WithSound = m.WithSound;
  b.LockAspect = m.LockAspect;
  b.AutoRepeat = m.AutoRepeat;
  b.ShowButtons = m.ShowButtons;
  b.NativeW = m.NativeW;
  b.NativeH = m.NativeH;
  b.Tag = -1;
  // The movie's file goes into the same field in which a link button keeps the file it opens.
  b.LinkButtonFileName = m.AVIFileName;
  b.Bounds.Width = m.Width;
  b.Bounds.Height = m.Height;
  Place(b, m.Left, m.Top);
  b.VarNo = m.VarNo;
  MarkChanged(StatusReason::DiagramEdited);
  return &b;
}

}  // namespace kyv
