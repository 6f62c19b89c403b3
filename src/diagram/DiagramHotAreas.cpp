// DiagramHotAreas.cpp - hot areas and their child windows.
#include "diagram/DiagramHotAreas.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <optional>

#include "core/document/DocumentStatus.h"
#include "core/document/VariableTable.h"
#include "core/errors/Messages.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/BlockRec.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/text/NumberText.h"
#include "platform/FixedText.h"
#include "diagram/DiagramForm.h"
#include "diagram/DiagramPaint.h"
#include "diagram/DiagramWindow.h"
#include "platform/Services.h"

namespace kyv {

namespace {

constexpr int kYesNoWarningBox = 6;
// A link button of this kind opens a child window; its text holds the
// window's number.
constexpr std::int32_t kChildWindowLink = 4;
// A new child window's navigation buttons: shown, so they need a face.
constexpr std::int32_t kNavigationWidth = 75;   // [px]
constexpr std::int32_t kNavigationHeight = 25;  // [px]

// The corners may be given in any order: {30, 5, 10, 40} becomes {10, 5, 30, 40}. The pixel count
// and the overlap test in MakeHotArea both need Left <= Right and Top <= Bottom.
Rect32 DiagramHotAreasNormalised(Rect32 r) {
  if (r.Left > r.Right) std::swap(r.Left, r.Right);
  if (r.Top > r.Bottom) std::swap(r.Top, r.Bottom);
  return r;
}

// The comparisons are strict, so rectangles that only share an edge do not overlap: one ending at
// 50 and one starting at 50 fail 50 < 50.
bool Intersect(const Rect32& a, const Rect32& b) {
  return a.Left < b.Right && b.Left < a.Right && a.Top < b.Bottom &&
         b.Top < a.Bottom;
}

// The list owns its records through unique_ptr, so a HotAreaRec pointer stays good while the
// vector grows or shifts. A window number does not: it is the position plus one and changes with
// each deletion before it.
std::vector<std::unique_ptr<HotAreaRec>>& Areas() {
  return DiagramFormState().HotAreaList;
}

bool NameTaken(const std::string& name) {
  const std::string upper = UpperAscii(name);
  return std::ranges::any_of(Areas(), [&upper](const auto& a) {
    return UpperAscii(a->Name) == upper;
  });
}

// Asked until the name is free; nullopt when the user cancels or gives an
// empty name.
std::optional<std::string> AskHotAreaName() {
  TextQueryRequest request;
  request.caption = GetMessageText(kMsgHotAreaNamePrompt);
  request.prompt = "Name: ";
  for (;;) {
    const std::optional<std::string> answer = G().services->QueryText(request);
    if (!answer) return std::nullopt;
    // A name of blanks alone is empty after this and cancels like an empty one.
    std::string name = TrimLeadingSpaces(*answer);
    if (name.empty()) return std::nullopt;
    if (!NameTaken(name)) return name;
    ShowMessageDlg(MessageWithArgs(kMsgHotAreaNameTaken, name), 0,
                   /*sound=*/true);
    // The refused name is offered again as the default, so that the user can edit it rather than
    // retype it.
    request.default_text = name;
  }
}

// Gives 0 for a record that is not in the list, which is also the number of the main window.
std::int32_t PositionOf(const HotAreaRec* h) {
  const auto& areas = Areas();
  for (std::size_t k = 0; k < areas.size(); ++k)
    if (areas[k].get() == h) return static_cast<std::int32_t>(k + 1);
  return 0;
}

// Accepts 1 up to the list size. The main window's 0 and a number past the end both give nullptr,
// which the callers use as their test for a missing hot area.
HotAreaRec* AreaAt(std::int32_t n) {
  auto& areas = Areas();
  if (n < 1 || n > static_cast<std::int32_t>(areas.size())) return nullptr;
  return areas[static_cast<std::size_t>(n - 1)].get();
}

// Closes the gap left by window `above`: with above = 3 an item on window 5 moves to 4, while
// items on windows 1 to 3 keep their number.
template <class List>
void Renumber(List& list, std::int32_t above) {
  for (auto& item : list)
    if (item->WindowNo > above) --item->WindowNo;
}

}  // namespace

// All questions are put before the form is touched, so a refusal at any of them returns 0 and
// leaves the diagram as it was.
std::int32_t MakeHotArea(std::int32_t window_no, Rect32 drawn) {
  const Rect32 r = DiagramHotAreasNormalised(drawn);
  // The product is taken in 64 bits, since 50000 by 50000 would overflow 32. A 7 by 7 rectangle
  // has 49 pixels and is refused; 10 by 5 has exactly 50 and passes.
  const std::int64_t pixels = static_cast<std::int64_t>(r.Right - r.Left) *
                              (r.Bottom - r.Top);
  if (pixels < kMinHotAreaPixels) return 0;
  for (const auto& a : Areas()) {
    if (a->inWindowNo != window_no || !Intersect(HotAreaPlace(*a), r))
      continue;
    if (ShowMessageDlg(MessageWithArgs(kMsgHotAreaOverlap, a->Name),
                       kYesNoWarningBox, /*sound=*/true) != kResultYes)
      return 0;
  }
  const std::optional<std::string> name = AskHotAreaName();
  if (!name) return 0;
  DiagramFormRec& form = DiagramFormState();
  form.UndoCopy.reset();
  auto area = std::make_unique<HotAreaRec>();
  area->Name = name->substr(0, kItemTextCapacity);
  area->Enabled = true;
  area->theRect = {r.Left, r.Top, r.Right, r.Bottom};
  area->inWindowNo = window_no;
  area->theForm = std::make_unique<DiagramWindowRec>();
  // Refers to the heap record owned by theForm, not to the unique_ptr, so it is still valid for
  // the return value after the area has been moved into the list.
  DiagramWindowRec& child = *area->theForm;
  // Taken before the push_back: with three areas in the list the new one gets 4, the position it
  // is about to have.
  child.DiagramWindowNo = static_cast<std::int32_t>(form.HotAreaList.size()) + 1;
  child.Caption = area->Name;
  child.InWindowNo = window_no;
  child.ToolBar.Visible = DiagramWindowOf(window_no).ToolBar.Visible;
  child.GotoDCaption = "Home";
  child.UpaLevelCaption = "Up a Level";
  child.GotoDBtn = {0, 0, kNavigationWidth, kNavigationHeight, true};
  child.UpaLevelBtn = {0, 0, kNavigationWidth, kNavigationHeight, true};
  if (window_no == 0) form.Main.UpaLevelBtn.Visible = false;
  form.HotAreaList.push_back(std::move(area));
  MarkChanged(StatusReason::DiagramEdited);
  return child.DiagramWindowNo;
}

// The parent is held twice, in the hot area and in its window's record, and both must change
// together. UpaLevelTarget reads the hot area's copy, so the way up follows the last window the
// child was opened from.
void OpenChildWindow(std::int32_t n, std::int32_t from) {
  HotAreaRec* h = AreaAt(n);
  if (h == nullptr) return;
  h->inWindowNo = from;
  if (h->theForm) h->theForm->InWindowNo = from;
}

std::int32_t UpaLevelTarget(std::int32_t window_no) {
  const HotAreaRec* h = AreaAt(window_no);
  if (h == nullptr) return 0;
  const std::int32_t w = h->inWindowNo;
  // A parent that is the main window, or that is no longer in the list, leads to 0.
  return AreaAt(w) != nullptr ? w : 0;
}

void ClearHotAreaWindow(std::int32_t n) {
  HotAreaRec* h = AreaAt(n);
  if (h == nullptr) return;
  DiagramFormState().UndoCopy.reset();
  RemoveWindowItems(n);
  if (h->theForm) h->theForm->OldPicture.reset();
  MarkChanged(StatusReason::DiagramEdited);
}

void DeleteHotArea(std::int32_t n) {
  HotAreaRec* h = AreaAt(n);
  if (h == nullptr) return;
  // The hot areas lying on its window go first, each renumbering the rest.
  for (;;) {
    // Read again on each round, because deleting a nested area that stands earlier in the list
    // shifts this one down. If area 1 lies on window 3, deleting 1 turns window 3 into 2, and the
    // next search must look for 2.
    n = PositionOf(h);
    const auto& areas = Areas();
    const auto nested = std::ranges::find_if(
        areas, [n](const auto& a) { return a->inWindowNo == n; });
    if (nested == areas.end()) break;
    // The iterator is turned into a number before the call. The recursive call erases from the
    // list and may take further areas with it, so the search then starts over instead of going on
    // from the old position.
    DeleteHotArea(static_cast<std::int32_t>(nested - areas.begin()) + 1);
  }
  n = PositionOf(h);
  DiagramFormRec& form = DiagramFormState();
  // Controls and items must go while n still means this window. Once the renumbering below has
  // run, the items of window n + 1 carry the number n and would be removed in their place.
  RemoveWindowControls(n);
  ClearHotAreaWindow(n);
  h->theRect = {};
  Renumber(form.ButtonList, n);
  Renumber(form.CheckButtonList, n);
  Renumber(form.RadioGroupList, n);
  Renumber(form.TextList, n);
  Renumber(form.ObjectList.Objects, n);
  // The areas carry window numbers in three places: the parent in the area, and the window's own
  // number and parent in its record. All three shift by the same rule.
  for (auto& a : form.HotAreaList) {
    if (a->inWindowNo > n) --a->inWindowNo;
    if (a->theForm) {
      if (a->theForm->DiagramWindowNo > n) --a->theForm->DiagramWindowNo;
      if (a->theForm->InWindowNo > n) --a->theForm->InWindowNo;
    }
  }
  // The editors point into the windows from n on, whose numbers moved.
  std::erase_if(form.Editors, [n](const auto& e) { return e.first >= n; });
  // This destroys the record `h` points to, so nothing after this line may use it.
  form.HotAreaList.erase(form.HotAreaList.begin() + (n - 1));
  MarkChanged(StatusReason::DiagramEdited);
  UpdateDiagramLinks();
}

// Works in three steps: the window numbers in the link buttons become names, the area is deleted,
// and the names become numbers again. Names survive the renumbering and numbers do not. With areas
// A, B and C and a link to each of 2 and 3, deleting 2 removes the link to B, and the link to C
// ends as "2".
void DeleteHotAreaAndRelink(std::int32_t n) {
  DiagramFormRec& form = DiagramFormState();
  const auto is_child_link = [](const TPlotButton& b) {
    return b.ButtonType == TButtonType::LinkBButton &&
           b.LinkButtonNo == kChildWindowLink;
  };
  for (auto& b : form.ButtonList) {
    if (!is_child_link(*b)) continue;
    std::int32_t target = 0;
    // Text that does not read as a number stays as it is and is matched as a name in the last
    // step.
    if (!ShortStrToInt(b->LinkButtonFileName, target)) continue;
    if (const HotAreaRec* a = AreaAt(target)) b->LinkButtonFileName = a->Name;
  }
  DeleteHotArea(n);
  // A link whose name is no longer in the list lost its target, either the deleted area or one
  // nested below it, and is erased. The names are compared exactly, letter case included.
  std::erase_if(form.ButtonList, [&](const auto& b) {
    if (!is_child_link(*b)) return false;
    for (std::size_t k = 0; k < form.HotAreaList.size(); ++k) {
      if (form.HotAreaList[k]->Name == b->LinkButtonFileName) {
        b->LinkButtonFileName = std::to_string(k + 1);
        return false;
      }
    }
    return true;
  });
}

// ---------------------------------------------------------- the dialog

HotAreaDlgFields HotAreaDlgActivate(std::int32_t n) {
  HotAreaDlgFields f;
  HotAreaRec* h = AreaAt(n);
  if (h == nullptr) return f;
  const BlockRec& main = *G().MainBlock;
  f.Name = h->Name;
  f.Enabled = h->Enabled;
  // An area on the main window has only the home button to show, since one level up is already
  // home; hence the singular.
  f.NavigationCaption = h->inWindowNo != 0 ? "Show navigation buttons"
                                           : "Show navigation button";
  // The record holds edges while the dialog shows a size: {20, 30, 120, 80} fills the boxes with
  // 20, 30, 100 and 50.
  const std::int32_t sides[4] = {h->theRect.Left, h->theRect.Top,
                                 h->theRect.Right - h->theRect.Left,
                                 h->theRect.Bottom - h->theRect.Top};
  std::string* boxes[4] = {&f.Left, &f.Top, &f.Width, &f.Height};
  for (std::int32_t k = 0; k < 4; ++k) {
    // VarNo is used from index 1: 1 to 4 stand for left, top, width and height.
    std::int32_t& var_no = h->VarNo[k + 1];
    const VariableRec* v = VariableAt(main, var_no);
    // Filling the dialog also changes the record: a number that no longer names a variable is set
    // to 0, and the box then shows the plain side.
    if (v == nullptr) var_no = 0;
    *boxes[k] = v ? v->Name : std::to_string(sides[k]);
  }
  f.ShowNavigation = h->theForm && h->theForm->GotoDBtn.Visible;
  f.AccessedFrom.emplace_back("Main Diagram Window", 0);
  // The area itself is left out, since a window cannot be reached from itself.
  for (std::size_t k = 0; k < Areas().size(); ++k)
    if (static_cast<std::int32_t>(k + 1) != n)
      f.AccessedFrom.emplace_back(Areas()[k]->Name,
                                  static_cast<std::int32_t>(k + 1));
  f.AccessedFromWindow = h->inWindowNo;
  return f;
}

// Acts on the record at once; HotAreaDlgOk does not read the ShowNavigation field.
void HotAreaDlgNavigationClick(std::int32_t n, bool checked) {
  HotAreaRec* h = AreaAt(n);
  if (h == nullptr || !h->theForm) return;
  DiagramWindowRec& w = *h->theForm;
  w.GotoDBtn.Visible = checked;
  // Only a negative position is replaced, so a button the user has placed stays where it is.
  if (checked && w.GotoDBtn.Top < 0) w.GotoDBtn.Top = 20;
  if (checked && w.GotoDBtn.Left < 0) w.GotoDBtn.Left = 10;
  w.UpaLevelBtn.Visible = checked && w.InWindowNo != 0;
}

namespace {

// Characters a name cannot hold.
bool RefusedInBox(std::string_view text) {
  return text.empty() ||
         text.find_first_of(" =+-*/^(){},:;\"\r\n") != std::string_view::npos;
}

// One position box: a whole number into `side`, or a variable found or
// added in the main block into `var_no` (a new one takes the side's value
// held to 0 .. `largest`). False when refused.
bool ReadBox(const std::string& box_text, std::int32_t largest,
             std::int32_t& var_no, std::int32_t& side) {
  const std::size_t from = box_text.find_first_not_of(' ');
  const std::size_t to = box_text.find_last_not_of(' ');
  const std::string text =
      from == std::string::npos ? std::string()
                                : box_text.substr(from, to - from + 1);
  if (RefusedInBox(text)) return false;
  // Writes both results only when the number can be read, so a refused box leaves the side and its
  // variable as they were. Success sets var_no to 0, which unties the side from any variable.
  const auto as_number = [&]() {
    std::int32_t value = 0;
    if (!ShortStrToInt(text, value)) return false;
    var_no = 0;
    side = value;
    return true;
  };
  const char first = text.front();
  // The first character decides: "120" is read as a number, "X1" as a variable. A minus sign is
  // among the refused characters, so a negative number does not get this far.
  if (std::isdigit(static_cast<unsigned char>(first)) != 0 ||
      first == G().DecimalSeparator)
    return as_number();
  BlockRec& main = *G().MainBlock;
  std::int32_t n = GetVarNo(main, text);
  bool added = false;
  if (n == 0) {
    AddVariable(main, text);
    // The error of a name that cannot be added is cleared, so that it does not outlast the dialog,
    // and the text gets a last try as a number.
    if (HasError(G())) {
      ClearError(G());
      return as_number();
    }
    n = main.NVars;
    added = true;
  }
  var_no = n;
  // Only a new variable gets a value; one that existed keeps its own. A left side of -20 starts it
  // at 0. The inner max keeps the upper bound from falling below 0 on a tiny screen, as std::clamp
  // needs its bounds in order.
  if (added)
    VariableAt(main, n)->Value =
        static_cast<Real>(std::clamp(side, 0, std::max(largest, 0)));
  return true;
}

}  // namespace

std::int32_t HotAreaDlgOk(std::int32_t n, const HotAreaDlgFields& fields,
                          ScreenSize screen) {
  HotAreaRec* h = AreaAt(n);
  if (h == nullptr) return -1;
  h->Enabled = fields.Enabled;
  h->Name = fields.Name.substr(0, kItemTextCapacity);
  struct Box {
    const std::string* text;
    const char* label;
    std::int32_t largest;
    std::int32_t* side;
  };
  TRect& r = h->theRect;
  const Box boxes[4] = {
      {&fields.Left, "Left", screen.width - 10, &r.Left},
      {&fields.Top, "Top", screen.height - 10, &r.Top},
      {&fields.Width, "Width", screen.width, &r.Right},
      {&fields.Height, "Height", screen.height, &r.Bottom},
  };
  // Left and Top are taken first, since the width and height are measured from the new edges. With
  // Left 20 and Right 120, typing 30 and a width of 100 gives Right = 130.
  for (std::int32_t k = 0; k < 4; ++k) {
    const Box& b = boxes[k];
    if (k == 2) r.Right -= r.Left;  // the box holds the width
    if (k == 3) r.Bottom -= r.Top;
    if (!ReadBox(*b.text, b.largest, h->VarNo[k + 1], *b.side)) {
      // A refused box has not changed the side, so adding the left edge back restores the old
      // right edge exactly.
      if (k == 2) r.Right += r.Left;
      if (k == 3) r.Bottom += r.Top;
      ShowMessageDlg(MessageWithArgs(kMsgIllegalDiagramInput, b.label), 0,
                     /*sound=*/true);
      return k;
    }
    if (k == 2) r.Right += r.Left;
    if (k == 3) r.Bottom += r.Top;
  }
  if (h->theForm) {
    h->theForm->Caption = h->Name;
    if (fields.AccessedFromWindow != h->inWindowNo) {
      h->inWindowNo = fields.AccessedFromWindow;
      h->theForm->InWindowNo = fields.AccessedFromWindow;
    }
  }
  MarkChanged(StatusReason::DiagramEdited);
  return -1;
}

}  // namespace kyv
