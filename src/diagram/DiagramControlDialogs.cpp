// DiagramControlDialogs.cpp - the check box and radio group dialogs' rules.
#include "diagram/DiagramControlDialogs.h"

#include <algorithm>
#include <array>
#include <span>
#include <utility>

#include "core/document/DocumentStatus.h"
#include "core/errors/Messages.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/BlockRec.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/text/NumberText.h"
#include "core/text/TextRoutines.h"
#include "diagram/DiagramControls.h"
#include "diagram/DiagramNames.h"
#include "platform/FileRead.h"
#include "platform/FixedText.h"

namespace kyv {

namespace {

constexpr std::size_t kDiagramControlDialogsNameCapacity = 30;
constexpr std::int32_t kPreviewLine = 18;  // [px] a row beside half the size
constexpr std::int32_t kPreviewMargin = 20;

std::string Trimmed(std::string_view s) { return std::string(TrimSpaces(s)); }

// A place in the window: a whole number, 0 or more.
bool DiagramControlDialogsReadPlace(const std::string& text,
                                    std::int32_t& value) {
  // Parsed into a local first, so `value` changes only on success: " 12 " gives 12, while "" and
  // "-3" return false and leave it alone.
  std::int32_t n = 0;
  const std::string t = Trimmed(text);
  if (t.empty() || !ShortStrToInt(t, n) || n < 0) return false;
  value = n;
  return true;
}

// Shows the message and hands `field` back, so that Ok can refuse and name the field for the focus
// in one return statement.
ControlDlgField DiagramControlDialogsRefuse(ControlDlgField field,
                                            const char* label) {
  ShowMessageDlg(MessageWithArgs(kMsgIllegalDiagramInput, label), 0,
                 /*sound=*/true);
  return field;
}

// Binds by the trimmed name; false with the name's message shown.
bool Bind(const std::string& typed, std::span<const NameBinding> b) {
  // Cleared first, so that an error number found after a failed BindItemName comes from that call.
  ClearError();
  const std::string name = Trimmed(typed);
  if (BindItemName(CutText(name, kDiagramControlDialogsNameCapacity), b))
    return true;
  // A refusal that set no error of its own is reported as an illegal name; the error is cleared
  // again once shown, so it does not linger for later code.
  if (ErrorNumber() == 0) SetError(kErrIllegalName, name);
  ShowMessageDlg(GetMessageText(ErrorNumber()), 0, /*sound=*/true);
  ClearError();
  return false;
}

// The dialogs do not read a stored name: it is rebuilt from the variable bound to ".left".
// Variable numbers start at 1, so 0 (unbound), a number past NVars or a missing main block gives
// an empty name.
std::string NameOfLeft(std::int32_t var_no) {
  const BlockRec* main = G().MainBlock;
  if (!main || var_no < 1 || var_no > main->NVars) return {};
  return ItemNameOfVariable(VariableAt(*main, var_no)->Name, ".left");
}

// Puts a line break between lines but none after the last: {"a", "b"} becomes "a\nb". Ok and
// ShowButton split such text again with SplitTextLines.
std::string MemoOf(const std::vector<std::string>& lines) {
  std::string text;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) text.push_back('\n');
    text.append(lines[i]);
  }
  return text;
}

std::uint8_t StyleOf(bool bold, bool italic) {
  return static_cast<std::uint8_t>((bold ? kControlBold : 0) |
                                   (italic ? kControlItalic : 0));
}

std::string DefaultButton(std::size_t n) {
  return "Button " + std::to_string(n);
}

}  // namespace

// ------------------------------------------------------------- check boxes

CheckBoxDlgModel::CheckBoxDlgModel(const TmyCheckBox* box)
    : is_new_(box == nullptr) {
  // A new box keeps the defaults that CheckBoxDlgFields declares.
  if (!box) return;
  CheckBoxDlgFields& f = fields_;
  f.caption = CheckBoxCaptionToShow(box->Caption);
  f.left = std::to_string(box->HoldLeft);
  f.top = std::to_string(box->HoldTop);
  f.font_size = box->FontSize;
  f.font_colour = box->FontColor;
  f.bold = (box->FontStyle & kControlBold) != 0;
  f.italic = (box->FontStyle & kControlItalic) != 0;
  f.unchecked = MemoOf(box->DowhenNotChecked);
  f.checked = MemoOf(box->DoWhenChecked);
  f.hide = box->Hidden;
  f.execute = box->ExecuteonChange;
  f.name = NameOfLeft(box->VarNo[1]);
}

ControlDlgField CheckBoxDlgModel::Ok(TmyCheckBox& box) {
  const CheckBoxDlgFields& f = fields_;
  // All changes go into this copy, including the variable numbers Bind writes through the pointers
  // below. `box` is assigned only after the last check, so a refusal at any point leaves it
  // untouched.
  TmyCheckBox b = box;
  if (!DiagramControlDialogsReadPlace(f.left, b.HoldLeft))
    return DiagramControlDialogsRefuse(ControlDlgField::Left, "Left");
  if (!DiagramControlDialogsReadPlace(f.top, b.HoldTop))
    return DiagramControlDialogsRefuse(ControlDlgField::Top, "Top");
  // An emptied name leaves no binding behind.
  if (Trimmed(f.name).empty()) {
    // The bindings below cover only entries 1 and 2 of VarNo, so entries 3 and 4 have to be
    // cleared here.
    b.VarNo[3] = 0;
    b.VarNo[4] = 0;
  }
  const NameBinding bindings[] = {{".left", &b.VarNo[1], false},
                                  {".top", &b.VarNo[2], false},
                                  {".hide", &b.HideVarNo, true},
                                  {".fontcolor", &b.FontColorVarNo, false},
                                  {".color", &b.FillColorVarNo, false}};
  if (!Bind(f.name, bindings)) return ControlDlgField::Name;
  // An empty caption is stored as the kNoCaption marker; the constructor turns it back into an
  // empty field.
  b.Caption = CheckBoxCaptionToStore(f.caption);
  b.FontSize = f.font_size;
  b.FontColor = f.font_colour;
  b.FontStyle = StyleOf(f.bold, f.italic);
  b.DowhenNotChecked = SplitTextLines(f.unchecked);
  b.DoWhenChecked = SplitTextLines(f.checked);
  b.Hidden = f.hide;
  b.ExecuteonChange = f.execute;
  box = std::move(b);
  MarkChanged(StatusReason::DiagramEdited);
  return ControlDlgField::None;
}

// ------------------------------------------------------------ radio groups

RadioDlgModel::RadioDlgModel(const TmyRadioGroup* group)
    : is_new_(group == nullptr) {
  RadioDlgFields& f = fields_;
  if (!group) {
    // A new group starts with three buttons. FitHeight must follow them, since it counts the
    // buttons: at font size 10 and one column the height is 4 * (5 + 18) + 20 = 112.
    for (std::size_t n = 1; n <= 3; ++n) buttons_.push_back({DefaultButton(n), {}});
    FitHeight();
  } else {
    f.caption = group->Caption;
    f.left = std::to_string(group->HoldLeft);
    f.top = std::to_string(group->HoldTop);
    f.font_size = group->FontSize;
    f.font_colour = group->FontColor;
    f.back_colour = group->Color;
    f.bold = (group->FontStyle & kControlBold) != 0;
    f.italic = (group->FontStyle & kControlItalic) != 0;
    f.hide = group->Hidden;
    f.execute = group->ExecuteonChange;
    f.name = NameOfLeft(group->VarNo[1]);
    buttons_ = group->Items;
    // At least 1, because FitHeight divides by the column count.
    columns_ = std::clamp(group->Columns, 1, kMaxRadioColumns);
    width_ = group->Bounds.Width;
    height_ = group->Bounds.Height;
  }
  // With `shown_` still -1 there is no button to save the memo into, so this only loads the first
  // button's statements.
  ShowButton(0);
}

// The height follows the button count, the columns and half the font size, up to
// kMaxPreviewHeight: 16 buttons in one column at size 10 would need 17 * 23 + 20 = 411 and get
// 203.
void RadioDlgModel::FitHeight() {
  const auto n = static_cast<std::int32_t>(buttons_.size());
  height_ = std::min(
      (n + 1) / columns_ * (fields_.font_size / 2 + kPreviewLine) +
          kPreviewMargin,
      kMaxPreviewHeight);
}

void RadioDlgModel::SetButtonCount(std::int32_t n) {
  n = std::clamp(n, kMinButtons, kMaxButtons);
  // Done before the resize, while the button shown still exists. With button index 4 shown and a
  // new count of 3, the memo moves to index 2; otherwise `shown_` would point past the end.
  if (shown_ >= n) ShowButton(n - 1);
  buttons_.resize(static_cast<std::size_t>(n));
  // Buttons just added have no text and take their default caption; so does an older button whose
  // caption was emptied.
  for (std::size_t i = 0; i < buttons_.size(); ++i)
    if (buttons_[i].Text.empty()) buttons_[i].Text = DefaultButton(i + 1);
  FitHeight();
}

void RadioDlgModel::SetColumns(std::int32_t n) {
  columns_ = std::clamp(n, 1, kMaxRadioColumns);
  // Passing the present count on refits the height to the new columns; the count also goes through
  // the 2 to 16 clamp there.
  SetButtonCount(static_cast<std::int32_t>(buttons_.size()));
}

// Changes the field alone. The preview height takes the new size at the next SetButtonCount or
// SetColumns.
void RadioDlgModel::SetFontSize(std::int32_t size) { fields_.font_size = size; }

void RadioDlgModel::SetWidthText(const std::string& text) {
  std::int32_t n = 0;
  if (ShortStrToInt(Trimmed(text), n)) width_ = n;
}

void RadioDlgModel::SetHeightText(const std::string& text) {
  std::int32_t n = 0;
  if (ShortStrToInt(Trimmed(text), n)) height_ = n;
}

std::string RadioDlgModel::ShownGroupCaption() const {
  return "Radio Button " + std::to_string(shown_ + 1);
}

void RadioDlgModel::SetShownCaption(const std::string& caption) {
  if (shown_ >= 0 && shown_ < static_cast<std::int32_t>(buttons_.size()))
    buttons_[static_cast<std::size_t>(shown_)].Text = caption;
}

// The memo is a buffer for one button, so it is split back into the button shown before another
// one is loaded. An index out of range still saves the memo but leaves the shown button as it is.
void RadioDlgModel::ShowButton(std::int32_t index) {
  const auto count = static_cast<std::int32_t>(buttons_.size());
  if (shown_ >= 0 && shown_ < count)
    buttons_[static_cast<std::size_t>(shown_)].DowhenChecked =
        SplitTextLines(memo_);
  if (index < 0 || index >= count) return;
  shown_ = index;
  memo_ = MemoOf(buttons_[static_cast<std::size_t>(index)].DowhenChecked);
  // The hint is memo text like any other: unless the user replaces it, the next ShowButton call
  // stores it as the button's statement.
  if (memo_.empty())
    memo_ = "{add KYV commands that will be executed when button " +
            std::to_string(index + 1) + " is clicked}";
}

ControlDlgField RadioDlgModel::Ok(TmyRadioGroup& group) {
  const RadioDlgFields& f = fields_;
  TmyRadioGroup g = group;
  if (!DiagramControlDialogsReadPlace(f.left, g.HoldLeft))
    return DiagramControlDialogsRefuse(ControlDlgField::Left, "Left");
  if (!DiagramControlDialogsReadPlace(f.top, g.HoldTop))
    return DiagramControlDialogsRefuse(ControlDlgField::Top, "Top");
  // Showing the same button again writes the memo into `buttons_`, which is copied to the group
  // below. Without it, edits since the last change of button would be lost. As it runs before the
  // name is checked, a refused name keeps them in the model too.
  ShowButton(shown_);
  g.VarNo[3] = 0;
  g.VarNo[4] = 0;
  const NameBinding bindings[] = {{".left", &g.VarNo[1], false},
                                  {".top", &g.VarNo[2], false},
                                  {".hide", &g.HideVarNo, true},
                                  {".color", &g.FillColorVarNo, false},
                                  {".fontcolor", &g.FontColorVarNo, false}};
  if (!Bind(f.name, bindings)) return ControlDlgField::Name;
  g.Caption = f.caption;
  g.Bounds.Width = width_;
  g.Bounds.Height = height_;
  g.FontSize = f.font_size;
  g.FontColor = f.font_colour;
  g.Color = f.back_colour;
  g.FontStyle = StyleOf(f.bold, f.italic);
  g.Items = buttons_;
  g.Columns = columns_;
  g.Hidden = f.hide;
  g.ExecuteonChange = f.execute;
  // A choice beyond a shortened list is dropped: index 4 with three buttons left becomes -1, no
  // button chosen.
  if (g.ItemIndex >= static_cast<std::int32_t>(g.Items.size())) g.ItemIndex = -1;
  group = std::move(g);
  MarkChanged(StatusReason::DiagramEdited);
  return ControlDlgField::None;
}

}  // namespace kyv
