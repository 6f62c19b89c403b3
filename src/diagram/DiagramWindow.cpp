// DiagramWindow.cpp - the Diagram window's behaviour without widgets.
#include "diagram/DiagramWindow.h"
#include "diagram/DiagramClip.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <string>

#include "core/document/DocumentStatus.h"
#include "core/errors/Messages.h"
#include "core/errors/RunPolicies.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/BlockRec.h"
#include "core/model/CalculationArea.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/model/WindowLinksArea.h"
#include "core/text/NumberText.h"
#include "core/text/StringTable.h"
#include "diagram/DiagramBindings.h"
#include "diagram/DiagramForm.h"
#include "diagram/DiagramRichTexts.h"
#include "platform/CheckedInt.h"
#include "platform/Services.h"

namespace kyv {

// The largest count a 16-bit field stores.
static constexpr std::int32_t kMaxStoredItems = 32767;
// Yes and No with the confirmation sign.
static constexpr int kConfirmYesNoBox = 9;
// A button whose glyph is this index is transparent: run mode hides it.
static constexpr std::int32_t kDiagramWindowTransparentGlyph = 3;
// Old pictures' extents are in 0.01 mm: 25.4 of them... per pixel at
// 100 pixels per inch of the mapping.
static constexpr Real kHundredthsMmPerInch = 25.4L;
// The two mapping modes whose extents ViewportOf converts; with other modes PrepareMetaFile uses
// the extents as they are.
static constexpr std::int32_t kIsotropic = 7;
static constexpr std::int32_t kAnisotropic = 8;
static constexpr std::int32_t kOldPictureMargin = 20;  // [px]

// ------------------------------------------------------------ helpers

// Takes every member entry that `drop` accepts out of the groups' lists.
template <class Drop>
static void UnlinkMembers(Drop&& drop) {
  for (auto& o : DiagramFormState().ObjectList.Objects) {
    if (!o->GroupList) continue;
    // The kind is tested first, so drop sees member entries alone and the other entries of a group
    // stay.
    std::erase_if(*o->GroupList, [&](const GroupEntry& e) {
      return e.kind == GroupEntry::Kind::Member && drop(e);
    });
  }
}

// Members of a group that goes are left without a group.
static void ForgetGroup(const DiagramObjectRec& group) {
  // Goes by the back links of the items and not by the group's own list. It compares addresses, so
  // it has to run while the group still exists.
  DiagramFormRec& form = DiagramFormState();
  for (auto& o : form.ObjectList.Objects)
    if (o->InGroup == &group) o->InGroup = nullptr;
  for (auto& t : form.TextList)
    if (t->inGroup == &group) t->inGroup = nullptr;
  for (auto& b : form.ButtonList)
    if (b->inGroup == &group) b->inGroup = nullptr;
  for (auto& c : form.CheckButtonList)
    if (c->inGroup == &group) c->inGroup = nullptr;
  for (auto& g : form.RadioGroupList)
    if (g->inGroup == &group) g->inGroup = nullptr;
}

// Frees the text items `gone` accepts, each unlinked from its group
// first.
template <class Pred>
static void RemoveTextItems(Pred&& gone) {
  auto& items = DiagramFormState().TextList;
  // gone reads the item behind each entry, so the entries must go while the items are still alive.
  UnlinkMembers([&](const GroupEntry& e) { return e.Item && gone(*e.Item); });
  std::erase_if(items, [&](const auto& t) { return gone(*t); });
}

// The order matters: member entries go first and the back links of vanishing groups second, both
// while the objects can still be read, and the objects are freed last. Otherwise lists or items
// that stay would point to freed objects.
template <class Pred>
static void RemoveObjects(Pred&& gone) {
  auto& objects = DiagramFormState().ObjectList.Objects;
  UnlinkMembers(
      [&](const GroupEntry& e) { return e.Object && gone(*e.Object); });
  for (const auto& o : objects)
    if (gone(*o) && o->ObjectType == PlotObjecttype::PGroup) ForgetGroup(*o);
  std::erase_if(objects, [&](const auto& o) { return gone(*o); });
}

// gone takes a window number here, not an item, so that one test serves the three kinds of
// control. Their entries in the groups go before the controls are freed.
template <class Pred>
static void RemoveControls(Pred&& gone) {
  DiagramFormRec& form = DiagramFormState();
  UnlinkMembers([&](const GroupEntry& e) {
    return (e.Button && gone(e.Button->WindowNo)) ||
           (e.CheckBox && gone(e.CheckBox->WindowNo)) ||
           (e.RadioGroup && gone(e.RadioGroup->WindowNo));
  });
  std::erase_if(form.ButtonList,
                [&](const auto& b) { return gone(b->WindowNo); });
  std::erase_if(form.CheckButtonList,
                [&](const auto& c) { return gone(c->WindowNo); });
  std::erase_if(form.RadioGroupList,
                [&](const auto& g) { return gone(g->WindowNo); });
}

// ------------------------------------------------------------- modes

static void EnterRunMode(DiagramWindowRec& w) {
  DiagramFormRec& form = DiagramFormState();
  w.ToolBar.Visible = false;
  w.StatusBar = false;
  // There is one undo copy for the whole diagram, so run mode in one window ends Undo for all of
  // them.
  form.UndoCopy.reset();
  for (auto& b : form.ButtonList)
    if (b->GlyphInd == kDiagramWindowTransparentGlyph) b->Hidden = true;
  const std::int32_t window_no = w.DiagramWindowNo;
  ForEachRichText([window_no](DiagramObjectRec& o) {
    if (o.WindowNo == window_no) (void)CopyfromLines(o);
  });
}

static void EnterDevelopmentMode(DiagramWindowRec& w) {
  w.ToolBar.Visible = true;
  w.StatusBar = true;
  const std::int32_t window_no = w.DiagramWindowNo;
  // The opposite of the step in EnterRunMode: rich texts of this window go back to their lines for
  // editing.
  ForEachRichText([window_no](DiagramObjectRec& o) {
    if (o.WindowNo == window_no) CopytoLines(o);
  });
  // A running animation is ended by the user-stop error. HideorShowToolBar clears the error before
  // it switches the mode and not afterwards, so that this one is left for its caller.
  if (AnimationRuns()) SetError(kErrUserStop);
  // Back inside the client area, right and bottom edges first.
  w.ToolBar.Left = std::max(w.ToolBar.Left, 0);
  w.ToolBar.Top = std::max(w.ToolBar.Top, 0);
}

}  // namespace kyv

// The tool bar's visibility stands for the mode: if it shows, the window goes to run mode,
// otherwise to development mode. Either way the window's selection is dropped and the document
// marked as changed.
void kyv::HideorShowToolBar(std::int32_t window_no) {
  ClearError();
  DiagramWindowRec& w = DiagramWindowOf(window_no);
  if (w.ToolBar.Visible) {
    EnterRunMode(w);
  } else {
    EnterDevelopmentMode(w);
  }
  UnselectAllDiagram(w.DiagramWindowNo);
  MarkChanged(StatusReason::DiagramEdited);
}

// Sets the tool bars of the main window and all hot areas together; in a distributable program
// they stay hidden whatever is asked. Unlike HideorShowToolBar it does no other work of a mode
// change.
void kyv::doToolBars(bool shown) {
  DiagramFormRec& form = DiagramFormState();
  const bool visible = shown && !DistributableProgram();
  form.Main.ToolBar.Visible = visible;
  UnselectAllDiagram(0);
  for (std::size_t k = 0; k < form.HotAreaList.size(); ++k) {
    if (form.HotAreaList[k]->theForm)
      form.HotAreaList[k]->theForm->ToolBar.Visible = visible;
    // Window 0 is the main one, and the hot area at index k has the number k + 1. The selection is
    // dropped even for a hot area without a form.
    UnselectAllDiagram(static_cast<std::int32_t>(k + 1));
  }
}

// ----------------------------------------------------------- activate

namespace kyv {

// Reads the main block without a test, so there must be one when this is called.
static bool NamesMainVariable(std::int32_t var_no) {
  return var_no >= 1 && var_no <= G().MainBlock->NVars;
}

static void RefreshInputText(DiagramTextRec& t) {
  const VariableRec& v = *VariableAt(*G().MainBlock, t.VarNo);
  if (v.isStringVar) {
    // The value of a string variable is the number of its text; one that does not round to a
    // 32-bit integer counts as 0.
    t.theText = StringTableText(RoundToInt32(v.Value).value_or(0));
    return;
  }
  // A compile marks every value unset until the run sets it: the text
  // keeps what it showed.
  if (v.Value == kNoValue || v.Value == kInputNotSet) return;
  t.theText = FormatValueNoSeparator(v.DisplayF, v.Value);
}

}  // namespace kyv

// Brings a window up to date when it becomes active, but does nothing while a calculation is busy.
// Input items whose variable no longer exists are removed before the texts are refreshed, because
// RefreshInputText uses the variable without testing for null.
void kyv::FormActivate(std::int32_t window_no) {
  if (CalculationState().CalcBusy) return;
  DiagramWindowRec& w = DiagramWindowOf(window_no);
  const bool run_mode = InRunMode(w);
  w.StatusBar = !run_mode;
  // Emptied here so that SetMinMax can widen the extent afresh from the items as they are drawn.
  w.MinMax = Rect32{};
  UnselectAllDiagram(window_no);
  const auto is_stale_input = [window_no](const DiagramTextRec& t) {
    return t.WindowNo == window_no && t.TextType == DiagTextType::inputvar &&
           !NamesMainVariable(t.VarNo);
  };
  RemoveTextItems(is_stale_input);
  for (auto& t : DiagramFormState().TextList) {
    if (t->WindowNo != window_no || t->TextType != DiagTextType::inputvar)
      continue;
    RefreshInputText(*t);
  }
  for (auto& b : DiagramFormState().ButtonList) {
    if (b->WindowNo != window_no) continue;
    // In development mode this button is always enabled, in run mode only while the results are
    // current.
    if (b->ButtonType == TButtonType::SaveBButton)
      b->Enabled = !run_mode || ResultsCurrent();
  }
  // Input items may have been removed above, so the counts kept for other windows are taken again.
  UpdateDiagramLinks();
}

void kyv::doSelectAll(std::int32_t window_no) {
  DiagramFormRec& form = DiagramFormState();
  const bool rich_text_selected =
      std::ranges::any_of(form.ObjectList.Objects, [window_no](const auto& o) {
        return o->WindowNo == window_no && o->Selected &&
               o->ObjectType == PlotObjecttype::PRTF;
      });
  // One selected rich text in this window is enough to leave the whole selection as it is.
  if (rich_text_selected) return;
  for (auto& o : form.ObjectList.Objects)
    if (o->WindowNo == window_no) o->Selected = true;
  for (auto& t : form.TextList)
    if (t->WindowNo == window_no) t->Selected = true;
  // Buttons and check boxes are not selected here, unlike radio groups.
  for (auto& g : form.RadioGroupList)
    if (g->WindowNo == window_no) g->Selected = true;
}

// -------------------------------------------------------------- clear

bool kyv::ClearDiagramWindow(std::int32_t window_no) {
  // Any answer but Yes returns false with nothing changed.
  if (ShowMessageDlg(GetMessageText(kMsgConfirmClearWindow), kConfirmYesNoBox,
                     /*sound=*/false) != kResultYes) {
    return false;
  }
  DiagramFormRec& form = DiagramFormState();
  // A hot area loses its own texts, objects and old picture, while its controls stay. Clearing the
  // main window empties the whole diagram, the hot areas and their contents included.
  if (IsHotAreaWindow(window_no)) {
    const auto own = [window_no](const auto& item) {
      return item.WindowNo == window_no;
    };
    RemoveTextItems(own);
    RemoveObjects(own);
    DiagramWindowOf(window_no).OldPicture.reset();
  } else {
    // Window 0 is the main window, so its buttons, check boxes and radio groups survive while
    // those of the hot areas go with their windows.
    RemoveControls([](std::int32_t n) { return n != 0; });
    form.Main.OldPicture.reset();
    RemoveTextItems([](const DiagramTextRec&) { return true; });
    RemoveObjects([](const DiagramObjectRec&) { return true; });
    form.HotAreaList.clear();
    // The copy may hold items of hot areas that have just been dropped, so it goes with them.
    form.UndoCopy.reset();
  }
  MarkChanged(StatusReason::DiagramEdited);
  UpdateDiagramLinks();
  return true;
}

// ---------------------------------------------------- navigation, extent

void kyv::PlaceNavigationButtons(DiagramWindowRec& w, std::int32_t width,
                                 std::int32_t height,
                                 std::int32_t status_bar_height) {
  // A zero place means that the button has not been moved; only such buttons follow the window's
  // corner, the others keep their place.
  const PlotPoint unmoved{};
  if (w.GotoDBtn.Visible && w.GotoDRect == unmoved) {
    w.GotoDBtn.Left = width - w.GotoDBtn.Width;
    w.GotoDBtn.Top = height - w.GotoDBtn.Height - status_bar_height;
  }
  if (w.UpaLevelBtn.Visible && w.UpaLevelRect == unmoved) {
    // Leaves room for the other button at the right edge, whether that one shows or not: with a
    // width of 800 and buttons 60 and 50 wide, Left is 690.
    w.UpaLevelBtn.Left = width - w.GotoDBtn.Width - w.UpaLevelBtn.Width;
    w.UpaLevelBtn.Top = height - w.UpaLevelBtn.Height;
  }
}

bool kyv::FitAutoSizeRichTexts(std::int32_t window_no,
                               std::int32_t client_width) {
  constexpr std::int32_t kRichTextMargin = 10;  // [px]
  const std::int32_t right = client_width - kRichTextMargin;
  bool changed = false;
  for (auto& o : DiagramFormState().ObjectList.Objects) {
    // Rectangles already at the right edge are skipped, so the result tells whether something
    // really moved. For a client width of 640 that edge is 630.
    if (o->WindowNo != window_no || o->ObjectType != PlotObjecttype::PRTF ||
        !o->AutoSizeRTF || o->theRect.Right == right) {
      continue;
    }
    // The edge is stored in 16 bits; the clamp turns 40000 into 32767 where a plain cast would
    // wrap to a negative number.
    o->theRect.Right = static_cast<std::int16_t>(
        std::clamp(right, std::int32_t{INT16_MIN}, std::int32_t{INT16_MAX}));
    changed = true;
  }
  return changed;
}

void kyv::SetMinMax(DiagramWindowRec& w, std::int32_t x, std::int32_t y,
                    bool printing) {
  if (printing) return;
  // The mark of an unsized item is no real place and counts as 0, so it cannot stretch the extent.
  if (x == kUnsizedItem) x = 0;
  if (y == kUnsizedItem) y = 0;
  Rect32& m = w.MinMax;
  // Left and Top do not go below 0: with Left 0 and x -5 the inner minimum is -5 and the outer
  // maximum brings it back to 0. Right and Bottom only grow until FormActivate empties the
  // rectangle.
  m.Left = std::max(std::min(m.Left, x), 0);
  m.Top = std::max(std::min(m.Top, y), 0);
  m.Right = std::max(m.Right, x);
  m.Bottom = std::max(m.Bottom, y);
}

void kyv::SetMinMaxRect(DiagramWindowRec& w, const Rect32& r, bool printing) {
  SetMinMax(w, r.Left, r.Top, printing);
  SetMinMax(w, r.Right, r.Bottom, printing);
}

// Derives the scroll ranges from the extent gathered by SetMinMax, so the items must have been
// drawn before. A Bottom of 500 and a status bar of 20 give 524; the horizontal range has no
// margin.
void kyv::SetScrolls(DiagramWindowRec& w, std::int32_t status_bar_height) {
  constexpr std::int32_t kScrollMargin = 4;  // [px]
  w.ScrollRange.Y = w.MinMax.Bottom + status_bar_height + kScrollMargin;
  w.ScrollRange.X = w.MinMax.Right;
}

// The last position lies at or beyond the extent: spacing 30 gives 30, 60, 90, 120 for an extent
// of 100, and 30, 60, 90 for one of 90. A spacing of 0 or less returns no lines; the loop would
// not reach its end with it.
std::vector<std::int32_t> kyv::GridLinePositions(std::int32_t spacing,
                                                 std::int32_t extent) {
  std::vector<std::int32_t> at;
  if (spacing <= 0) return at;
  for (std::int32_t x = 0; x < extent;) {
    x += spacing;
    at.push_back(x);
  }
  return at;
}

// ------------------------------------------------------- old pictures

namespace kyv {

// A value that does not fit 32 bits becomes 0 instead of overflowing.
static std::int32_t RoundedOr0(Real x) { return RoundToInt32(x).value_or(0); }

// Finds the viewport from the sign of the picture's extents. Zero means no size is given and the
// client area is used, a positive XExt is a size to convert, and a negative one gives a ratio that
// is fitted to the client width.
static OldPictureViewport ViewportOf(OldDiagramPicture& pic,
                                     const OldPictureDevice& d) {
  OldPictureViewport v;
  if (pic.XExt == 0 || pic.YExt == 0) {
    v.p = d.client_width - kOldPictureMargin;
    v.q = d.client_height - kOldPictureMargin;
    // The size found is written back into the picture, so a later call takes the branch for
    // positive extents. With a client width of 420 and a scale of 1, p is 400 and XExt 10160,
    // which converts back to 400.
    pic.XExt = RoundedOr0(v.p * kHundredthsMmPerInch / d.draw_scale);
    pic.YExt = RoundedOr0(v.q * kHundredthsMmPerInch / d.draw_scale);
  } else if (pic.XExt > 0) {
    // Only a printer needs its own scale; elsewhere an XExt of 2540 simply gives 100.
    const Real scale = d.printing ? d.draw_scale : 1.0L;
    v.p = RoundedOr0(pic.XExt / kHundredthsMmPerInch * scale);
    v.q = RoundedOr0(pic.YExt / kHundredthsMmPerInch * scale);
  } else {
    std::int64_t p = 0;
    if (d.preview) {
      // The -100 cancels the sign of the negative XExt, so p comes out positive. The products are
      // formed in 64 bits because width, resolution and factor together can pass the 32-bit range.
      p = std::int64_t{RoundedOr0(d.client_width * kHundredthsMmPerInch)} *
          -100 / pic.XExt;
    } else {
      // For a client width of 800, a resolution of 1920 and a size of 480, an XExt of -400 gives
      // 800. The maximum with 1 keeps a device that reports size 0 from a division by zero.
      p = std::int64_t{d.client_width} * -100 * d.horz_res /
          std::max(d.horz_size, 1) / pic.XExt;
    }
    v.p = static_cast<std::int32_t>(p);
    // Keeps the picture's proportions: extents of -400 and -300 with p = 800 give q = 600.
    v.q = static_cast<std::int32_t>(std::int64_t{pic.YExt} * p / pic.XExt);
  }
  return v;
}

}  // namespace kyv

// May change the picture, since ViewportOf fills in extents that are zero. p and q keep their
// signs, while width and height are their absolute values.
kyv::OldPictureViewport kyv::PrepareMetaFile(OldDiagramPicture& picture,
                                             const OldPictureDevice& device) {
  OldPictureViewport v;
  if (picture.MappingMode == kIsotropic ||
      picture.MappingMode == kAnisotropic) {
    v = ViewportOf(picture, device);
  } else {
    v.p = picture.XExt;
    v.q = picture.YExt;
  }
  v.width = std::abs(v.p);
  v.height = std::abs(v.q);
  return v;
}

// --------------------------------------------------------- inputs, links

bool kyv::HasInput() {
  // Looks at the items of all windows, the hot areas included.
  return std::ranges::any_of(DiagramFormState().TextList, [](const auto& t) {
    return t->TextType == DiagTextType::inputvar;
  });
}

bool kyv::HasInputorOutput() {
  return std::ranges::any_of(DiagramFormState().TextList, [](const auto& t) {
    return t->TextType == DiagTextType::inputvar ||
           t->TextType == DiagTextType::outputvar;
  });
}

// Copies the diagram's input count and control states to the area that other windows read. It has
// to be called again after items or controls change; FormActivate and ClearDiagramWindow do so at
// their end.
void kyv::UpdateDiagramLinks() {
  const DiagramFormRec& form = DiagramFormState();
  auto& links = WindowLinks();
  links.DiagramInputItems = static_cast<std::int32_t>(std::ranges::count_if(
      form.TextList,
      [](const auto& t) { return t->TextType == DiagTextType::inputvar; }));
  // Emptied and refilled in the order of the form's list, so a position here is the position of
  // the group there.
  links.DiagramRadioGroupItems.clear();
  for (const auto& g : form.RadioGroupList)
    links.DiagramRadioGroupItems.push_back(g->ItemIndex);
  links.DiagramCheckBoxStates.clear();
  for (const auto& c : form.CheckButtonList)
    links.DiagramCheckBoxStates.push_back(c->Checked);
}

std::int32_t kyv::StoredItemCount() {
  const DiagramFormRec& form = DiagramFormState();
  // With 10 texts, 4 drop-down strings, 2 hot areas and 3 buttons this is 1 + 10 + 4 + 6 + 3 = 24;
  // an old picture in one of the hot areas then makes it 25.
  std::int32_t n = 1 + static_cast<std::int32_t>(form.TextList.size()) +
                   CountDropDownStrings() +
                   3 * static_cast<std::int32_t>(form.HotAreaList.size()) +
                   static_cast<std::int32_t>(form.ButtonList.size());
  for (const auto& a : form.HotAreaList)
    if (a->theForm && a->theForm->OldPicture) ++n;
  return n;
}

// Tests before items are added whether the count still fits: with 32760 stored, 7 more pass and 8
// do not. The error names the present count, not the one asked for.
bool kyv::RoomForStoredItems(std::int32_t more) {
  const std::int32_t n = StoredItemCount();
  if (n + more <= kMaxStoredItems) return true;
  SetError(kErrDiagramItemsFull, std::to_string(n));
  return false;
}

// ------------------------------------------------- one window's items

void kyv::RemoveWindowItems(std::int32_t window_no) {
  // Takes the window's texts and objects only; its buttons, check boxes and radio groups are left
  // to RemoveWindowControls.
  const auto own = [window_no](const auto& item) {
    return item.WindowNo == window_no;
  };
  RemoveTextItems(own);
  RemoveObjects(own);
}

void kyv::RemoveWindowControls(std::int32_t window_no) {
  // Other windows keep their controls, but groups in any window lose their entries for the ones
  // removed.
  RemoveControls([window_no](std::int32_t n) { return n == window_no; });
}
