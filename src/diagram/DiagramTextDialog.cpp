// DiagramTextDialog.cpp - the text item dialog's rules.
#include "diagram/DiagramTextDialog.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <span>
#include <utility>

#include "core/document/DocumentStatus.h"
#include "core/errors/Messages.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/BlockRec.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/text/NumberText.h"
#include "diagram/DiagramForm.h"
#include "diagram/DiagramNames.h"
#include "diagram/DiagramNewText.h"
#include "platform/FixedText.h"

namespace kyv {

namespace {

// Carries one text item, or a group of selected ones, through an edit: the constructor picks or
// creates the item, Load copies it into `fields_`, and Ok checks the fields and writes them back.
// Ok returns the field it refuses, or None when the edit was taken, and Apply builds on it to
// place one new item after another. The items live in the shared form list and are held here by
// plain pointers, so whatever removes them must also clear those pointers. The constructor copies
// the whole list beforehand, which is what lets Cancel undo everything.
constexpr std::int32_t kNextItemDrop = 25;  // [px]

// Strips blanks only, not tabs; a text of nothing but blanks gives an empty string.
std::string DiagramTextDialogTrimmed(const std::string& s) {
  const std::size_t from = s.find_first_not_of(' ');
  if (from == std::string::npos) return {};
  return s.substr(from, s.find_last_not_of(' ') - from + 1);
}

bool DiagramTextDialogReadWhole(const std::string& text, std::int32_t& value) {
  const std::string t = DiagramTextDialogTrimmed(text);
  return !t.empty() && ShortStrToInt(t, value);
}

// Compares addresses without reading the item. Ok relies on it to do nothing once the item has
// left the list.
bool IsListed(const DiagramTextRec* item) {
  for (const auto& t : DiagramFormState().TextList)
    if (t.get() == item) return true;
  return false;
}

}  // namespace

std::string AccentWordsToCodes(const std::string& text, bool& remeasure) {
  struct Word {
    const char* word;
    const char* code;
    bool remeasure;
  };
  static constexpr std::array<Word, 8> kWords = {{
      {"_DOT", "\\.", false},
      {"|STAR", "*", false},
      {"_DDOT", "\\:", false},
      {"|PLUS", "+", false},
      {"|MINUS", "\x96", false},
      {"_BAR", "\\_", true},
      {"_HAT", "\\^", true},
      {"_TILDE", "\\~", true},
  }};
  std::string out = text;
  remeasure = false;
  for (const Word& w : kWords) {
    // Searched in an uppercase copy but replaced in the original, so other letters keep their
    // case. Each word is replaced once at most: "m_dot" becomes "m\." and "x_bar" becomes "x\_",
    // the latter asking for a new measurement.
    const std::size_t at = UpperAscii(out).find(w.word);
    if (at == std::string::npos) continue;
    out.replace(at, std::char_traits<char>::length(w.word), w.code);
    remeasure = remeasure || w.remeasure;
  }
  return out;
}

DiagTextDlgModel::DiagTextDlgModel(DiagramTextRec* item,
                                   std::int32_t window_no,
                                   DiagramSelection& selection)
    : window_no_(window_no), selection_(selection), item_(item) {
  // Full copies, taken before a new item may be added below, so that Cancel also removes that
  // item.
  for (const auto& t : DiagramFormState().TextList)
    if (t) backup_list_.push_back(std::make_unique<DiagramTextRec>(*t));
  std::int32_t selected = 0;
  DiagramTextRec* first = nullptr;
  for (const auto& t : DiagramFormState().TextList) {
    if (!t || !t->Selected || t->WindowNo != window_no) continue;
    if (++selected == 1) first = t.get();
  }
  // A selected item of this window takes precedence over the one passed in. A new item is made
  // only when there is neither.
  if (first) item_ = first;
  multi_ = selected >= 2;
  if (!item_) {
    is_new_ = true;
    item_ = &NewDiagramText("new text", DiagTextType::justtext, window_no);
    // Without variables there is nothing to show but a plain text.
    if (G().MainBlock == nullptr || G().MainBlock->NVars == 0)
      item_->TextType = DiagTextType::justtext;
  }
  // Taken before Load, which may correct the item's variable numbers. OkSeveral compares against
  // this copy to see what the user changed.
  backup_ = *item_;
  Load();
}

void DiagTextDlgModel::Load() {
  DiagramTextRec& t = *item_;
  fields_.Left = std::to_string(t.theRect.Left);
  fields_.Top = std::to_string(t.theRect.Top);
  const std::int32_t nvars = G().MainBlock ? G().MainBlock->NVars : 0;
  // Numbers outside the present variables are dropped: with 10 variables, 11 becomes 0. Without a
  // left variable the top one goes too. The name lookup below relies on this check.
  if (t.VarNo_Left < 1 || t.VarNo_Left > nvars) t.VarNo_Left = 0;
  if (t.VarNo_Top < 0 || t.VarNo_Top > nvars || t.VarNo_Left == 0)
    t.VarNo_Top = 0;
  fields_.Name.clear();
  // The name is not stored in the item; it is derived from the variable bound to its left edge,
  // the reverse of BindName.
  if (!is_new_ && t.VarNo_Left > 0)
    fields_.Name = ItemNameOfVariable(
        VariableAt(*G().MainBlock, t.VarNo_Left)->Name, ".left");
  if (t.TextType == DiagTextType::justtext && t.VarNo_Left == 0) t.VarNo = 0;
  fields_.Kind = t.TextType;
  fields_.Text = t.theText;
  fields_.Size = std::to_string(t.SizeNo);
  fields_.FontNo = t.FontNo;
  fields_.TextColor = t.TextColor;
  fields_.FillColor = t.FillColor;
  // The style is a sum of bits: 5 means bold and underlined.
  fields_.Bold = (t.StyleNo & 1) != 0;
  fields_.Italic = (t.StyleNo & 2) != 0;
  fields_.Underline = (t.StyleNo & 4) != 0;
  fields_.Opaque = t.Opaque;
  fields_.Box = t.Box;
  fields_.Hide = is_new_ ? false : t.Hidden;
  fields_.Vertical = t.Orientation == OrientationType::Vertical;
  FillList();
  hold_tab_ = -1;
  if (t.TextType == DiagTextType::justtext) {
    // A plain text has no variable options of its own, so both ticks start on and the rest is
    // skipped.
    fields_.ShowUnits = fields_.ShowVarName = true;
    return;
  }
  fields_.ShowUnits = t.WithUnits;
  fields_.ShowVarName = t.ShowVar;
  fields_.FormatDisplay = t.Justification > 0;
  fields_.Browse = t.SliderShowValue;
  if (t.TextType != DiagTextType::inputvar) return;
  ShowTabPlace();
  // Taken after ShowTabPlace, as the tab place the dialog opened with; other kinds of item keep
  // -1.
  hold_tab_ = fields_.TabPlace;
  if (t.Slider) {
    fields_.SliderShowValue = t.SliderShowValue;
    fields_.SliderWidth = t.Slider->Width;
    fields_.SliderIntegers = t.Slider->IntegersOnly;
    SetSlider(true);
  }
}

bool DiagTextDlgModel::ReadSize() {
  std::int32_t size = 0;
  if (!DiagramTextDialogReadWhole(fields_.Size, size) ||
      size < kSmallestTextSize || size > kLargestTextSize)
    return false;
  // Measured again at the next drawing.
  if (size != item_->SizeNo) {
    // An unsized right and bottom make the next drawing measure the item; an unchanged size keeps
    // its rectangle.
    item_->theRect.Right = kUnsizedItem;
    item_->theRect.Bottom = kUnsizedItem;
  }
  item_->SizeNo = size;
  return true;
}

// Returns the field it was given, so a caller can show the message and refuse in one statement.
DiagTextField DiagTextDlgModel::Refuse(DiagTextField field,
                                       const char* label) {
  ShowMessageDlg(MessageWithArgs(kMsgIllegalDiagramInput, label), 0,
                 /*sound=*/true);
  return field;
}

DiagTextField DiagTextDlgModel::OkSeveral() {
  const std::int32_t style = (fields_.Bold ? 1 : 0) |
                             (fields_.Italic ? 2 : 0) |
                             (fields_.Underline ? 4 : 0);
  // All comparisons are made before the loop, because `item_` may itself be among the items
  // changed there.
  const bool font = fields_.FontNo != item_->FontNo;
  // ReadSize has already stored the new size in `item_`, so it is the item and not the field that
  // is compared with the copy.
  const bool size = item_->SizeNo != backup_.SizeNo;
  const bool text_colour = fields_.TextColor != backup_.TextColor;
  // A new fill colour counts only when the background is opaque, and it then makes each selected
  // item opaque.
  const bool fill = fields_.FillColor != backup_.FillColor && fields_.Opaque;
  const bool styled = style != backup_.StyleNo;
  const bool opaque = fields_.Opaque != backup_.Opaque;
  const bool box = fields_.Box != backup_.Box;
  const std::int32_t size_no = item_->SizeNo;
  bool changed = false;
  for (const auto& t : DiagramFormState().TextList) {
    if (!t || !t->Selected || t->WindowNo != window_no_) continue;
    if (font) {
      t->FontNo = fields_.FontNo;
      if (t->TextType != DiagTextType::inputvar) {
        t->Slider.reset();
        t->DropDown.reset();
      }
    }
    // Only properties the user changed are spread; the others keep each item's own value. Style
    // goes as a whole, so ticking bold over a plain first item gives every selected item style 1.
    if (size) t->SizeNo = size_no;
    if (text_colour) t->TextColor = fields_.TextColor;
    if (fill) {
      t->FillColor = fields_.FillColor;
      t->Opaque = true;
    }
    if (styled) t->StyleNo = style;
    if (opaque) t->Opaque = fields_.Opaque;
    if (box) t->Box = fields_.Box;
    if (font || size || styled) {
      // Font, size and style alter the text's extent, so these items are measured again; colours
      // and boxes do not.
      t->theRect.Right = kUnsizedItem;
      t->theRect.Bottom = kUnsizedItem;
    }
    changed = changed || font || size || text_colour || fill || styled ||
              opaque || box;
  }
  // A change of several items is a change like any other: asked about on
  // exit.
  if (changed) MarkChanged(StatusReason::DiagramEdited);
  return DiagTextField::None;
}

bool DiagTextDlgModel::BindName() {
  DiagramTextRec& t = *item_;
  t.HideVarNo = 0;
  const std::string name = DiagramTextDialogTrimmed(fields_.Name);
  const bool plain = t.TextType == DiagTextType::justtext;
  std::int32_t text_var = plain ? 0 : t.VarNo;
  std::int32_t left = 0, top = 0, colour = 0, hide = 0;
  // The bindings fill local numbers, so when a name is refused the item's place, colour and text
  // variables stay as they were.
  const NameBinding all[] = {{".left", &left},
                             {".top", &top},
                             {".color", &colour},
                             {".hide", &hide, true},
                             {".text$", &text_var}};
  // Clears any older error, so the number Ok reads after a failure belongs to this name.
  ClearError();
  // ".text$" stands last, so the shorter span leaves it out for items that show a variable: their
  // VarNo is set by other means.
  if (!BindItemName(name, std::span(all, plain ? 5U : 4U))) return false;
  t.VarNo_Left = left;
  t.VarNo_Top = top;
  t.ColorVarNo = colour;
  t.HideVarNo = hide;
  if (plain) t.VarNo = text_var;
  // The hide variable starts from 0 whenever a name is accepted.
  if (hide > 0) VariableAt(*G().MainBlock, hide)->Value = 0.0L;
  return true;
}

DiagTextField DiagTextDlgModel::Ok() {
  if (!IsListed(item_)) return DiagTextField::None;
  if (!ReadSize()) return Refuse(DiagTextField::Size, "Size");
  DiagramTextRec& t = *item_;
  t.TextType = fields_.Kind;
  if (!multi_ && t.TextType == DiagTextType::inputvar) {
    const DiagTextField refused = CheckInput();
    if (refused != DiagTextField::None) return refused;
  }
  // Text, place and name belong to a single item, so a group leaves here with only its shared
  // looks changed.
  if (multi_) return OkSeveral();
  if (t.TextType == DiagTextType::justtext &&
      UpperAscii(DiagramTextDialogTrimmed(fields_.Text)) == "NEW TEXT") {
    BeepThrottled();
    return DiagTextField::Text;
  }
  t.TextColor = fields_.TextColor;
  // Without an opaque background the stored fill goes back to white.
  t.FillColor = fields_.Opaque ? fields_.FillColor : kWhite;
  t.Opaque = fields_.Opaque;
  t.Box = fields_.Box;
  if (t.DropDown) t.DropDown->Color = t.FillColor;
  t.FontNo = fields_.FontNo;
  t.StyleNo = (fields_.Bold ? 1 : 0) | (fields_.Italic ? 2 : 0) |
              (fields_.Underline ? 4 : 0);
  // Only plain texts can stand upright; any other kind is laid flat whatever the tick says.
  t.Orientation = fields_.Vertical && t.TextType == DiagTextType::justtext
                      ? OrientationType::Vertical
                      : OrientationType::Horizontal;
  std::int32_t left = 0, top = 0;
  if (!DiagramTextDialogReadWhole(fields_.Left, left))
    return Refuse(DiagTextField::Left, "Left");
  if (!DiagramTextDialogReadWhole(fields_.Top, top))
    return Refuse(DiagTextField::Top, "Top");
  if (left != t.theRect.Left || top != t.theRect.Top) {
    t.theRect.Left = static_cast<std::int16_t>(left);
    t.theRect.Top = static_cast<std::int16_t>(top);
    // The old right and bottom belong to the old place, so moving an item has it measured again.
    t.theRect.Right = kUnsizedItem;
    t.theRect.Bottom = kUnsizedItem;
  }
  if (!BindName()) {
    // The message must be fetched before ClearError wipes the number it is looked up by.
    ShowMessageDlg(GetMessageText(ErrorNumber()), 0, /*sound=*/true);
    ClearError();
    return DiagTextField::Name;
  }
  if (t.TextType == DiagTextType::justtext) {
    bool remeasure = false;
    // Cut first, then converted; each code is shorter than its word, so the result still fits the
    // capacity.
    t.theText = AccentWordsToCodes(CutText(fields_.Text, kItemTextCapacity),
                                   remeasure);
    if (remeasure) t.theRect.Bottom = kUnsizedItem;
  } else {
    const DiagTextField refused = StoreVariable();
    if (refused != DiagTextField::None) return refused;
  }
  t.Hidden = fields_.Hide;
  // Reached only when every field was accepted.
  MarkChanged(StatusReason::DiagramEdited);
  return DiagTextField::None;
}

DiagTextField DiagTextDlgModel::Apply() {
  const DiagTextField refused = Ok();
  if (refused != DiagTextField::None) return refused;
  // Set once, by the first accepted item; later new items take their kind from it.
  if (!first_new_) first_new_ = item_;
  if (!is_new_) return refused;
  item_ = &NewDiagramText("new text", first_new_->TextType, window_no_);
  // The next item needs its own starting copy for later comparisons.
  backup_ = *item_;
  fields_.Text = "new text";
  fields_.Hide = false;
  fields_.Name.clear();
  std::int32_t top = 0;
  if (DiagramTextDialogReadWhole(fields_.Top, top))
    fields_.Top = std::to_string(top + kNextItemDrop);
  return refused;
}

void DiagTextDlgModel::Delete() {
  auto& list = DiagramFormState().TextList;
  const auto at = std::find_if(list.begin(), list.end(),
                               [&](const auto& t) { return t.get() == item_; });
  if (at != list.end()) list.erase(at);
  // Erasing destroyed the item the list owned, so the pointer must not outlive it.
  item_ = nullptr;
  UnselectAll(selection_);
  MarkChanged(StatusReason::DiagramEdited);
}

void DiagTextDlgModel::SetFormatted() {
  if (FormattedAllowed()) fields_.Formatted = true;
}

void DiagTextDlgModel::OkFormatted(const ReportDocument& doc,
                                   std::int32_t client_width,
                                   std::int32_t client_height) {
  constexpr std::int32_t kLeft = 10, kTop = 20, kMargin = 20;
  constexpr std::int32_t kTallest = 200, kBelow = 40;  // [px]
  auto o = std::make_unique<DiagramObjectRec>();
  o->ObjectType = PlotObjecttype::PRTF;
  o->WindowNo = window_no_;
  o->AspectRatio = 1.0L;
  // The bottom edge is at 200 or 40 above the window's end, whichever is higher: a height of 500
  // gives 200, one of 180 gives 140.
  const std::int32_t h =
      client_height - kBelow < kTallest ? client_height - kBelow : kTallest;
  o->theRect = RectToSmallRect({kLeft, kTop, client_width - kMargin, h});
  o->Rich.Edit(doc, o->RichText);
  DiagramFormState().ObjectList.Objects.push_back(std::move(o));
  // The formatted object takes the text item's place, so the item goes once the object is listed.
  Delete();
}

void DiagTextDlgModel::Finish() {
  constexpr std::int16_t kInside = 5;  // [px]
  for (const auto& t : DiagramFormState().TextList) {
    if (!t || t->WindowNo != window_no_) continue;
    SmallRect& r = t->theRect;
    // Moves both edges by the same amount to keep the size: -12 to 30 becomes 5 to 47. An unsized
    // edge is left alone, so it still reads as unsized; 0 counts as inside.
    const auto pull = [](std::int16_t& low, std::int16_t& high) {
      if (low >= 0) return;
      const std::int32_t by = kInside - low;
      low = kInside;
      if (high != kUnsizedItem) high = static_cast<std::int16_t>(high + by);
    };
    pull(r.Left, r.Right);
    pull(r.Top, r.Bottom);
  }
}

void DiagTextDlgModel::Cancel() {
  // The selection points into the list being replaced.
  UnselectAll(selection_);
  selection_.SelectedText = nullptr;
  selection_.FirstSelectedText = nullptr;
  selection_.ETextPtr = nullptr;
  // Frees every current item, new ones included, which is why the selection was cleared above. The
  // copies are handed over, so they serve one Cancel.
  DiagramFormState().TextList = std::move(backup_list_);
  backup_list_.clear();
  item_ = nullptr;
}

}  // namespace kyv
