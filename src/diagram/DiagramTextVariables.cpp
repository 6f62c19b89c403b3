// DiagramTextVariables.cpp - the text item dialog's input and output
// items: the variable list, the string list of a drop-down, the slider
// and the tab order, and the steps of OK that store them.
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "core/errors/Messages.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/BlockRec.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/model/SettingsRecs.h"
#include "core/model/VariableRec.h"
#include "core/settings/SearchFolders.h"
#include "core/text/NumberText.h"
#include "core/text/StringTable.h"
#include "diagram/DiagramControls.h"
#include "diagram/DiagramForm.h"
#include "diagram/DiagramNames.h"
#include "diagram/DiagramNewText.h"
#include "diagram/DiagramSliderBounds.h"
#include "diagram/DiagramTextDialog.h"
#include "platform/FixedText.h"

namespace kyv {

namespace {

// Fills the variable list of the dialog, keeps the item's kind, variable and controls in step with
// the user's choices, and does the checks and the storing of OK. FillList builds list_, and
// fields_.ListIndex is a position in it, so each refill looks the position up again from the
// item's VarNo. SetKind and SelectEntry write to the item at once, while the slider's bounds stay
// text in fields_ until CheckInput reads them into the variable. CheckInput and StoreVariable
// return the field that needs attention, or None.
constexpr std::int32_t kTemporaryVariable = -9;  // InUse of a temporary
constexpr std::size_t kStringVarNameCapacity = 30;
constexpr std::size_t kStringsCaptionCapacity = 58;

// Without a main block the count is 0, so the range tests that use it turn down every variable
// number.
std::int32_t MainVarCount() {
  return G().MainBlock ? G().MainBlock->NVars : 0;
}

const VariableRec* DiagramTextVariablesMainVariable(std::int32_t n) {
  return G().MainBlock ? VariableAt(*G().MainBlock, n) : nullptr;
}

void UnexpectedSound() {
  PlaySoundNo(G().FormatInfo.Sounds[kSoundUnexpected - 1]);
}

std::string WithoutLeadingBlanks(const std::string& s) {
  const std::size_t from = s.find_first_not_of(' ');
  return from == std::string::npos ? std::string() : s.substr(from);
}

// The lines of a strings file; false with the error shown when the file
// does not read.
bool FileLines(const std::filesystem::path& file, const std::string& name,
               std::vector<std::string>& lines) {
  ClearError();
  if (ReadDropDownFileLines(file, name, lines)) return true;
  ShowMessageDlg(GetMessageText(ErrorNumber()), 0, /*sound=*/true);
  // Cleared once shown, so that a later test of ErrorNumber() does not meet the same error again.
  ClearError();
  return false;
}

}  // namespace

// Quotes round a line are taken off before the cut: '12' gives 12. They are also the way to an
// empty entry, since '' gives an empty string while an empty line is skipped. A lone quote is too
// short to be a pair and stays as text.
std::vector<std::string> AllowedStrings(const std::vector<std::string>& lines) {
  std::vector<std::string> out;
  for (const std::string& line : lines) {
    if (line.empty()) continue;
    if (line.size() >= 2 && line.front() == '\'' && line.back() == '\'')
      out.push_back(CutText(line.substr(1, line.size() - 2), kItemTextCapacity));
    else
      out.push_back(CutText(line, kItemTextCapacity));
  }
  return out;
}

void DiagTextDlgModel::FillList() {
  list_.clear();
  const BlockRec* main = G().MainBlock;
  const auto fill = [&] {
    list_.clear();
    if (main == nullptr) return;
    // The loop starts at element 1, so the last usable index is the size less one; a count larger
    // than the array is held to that.
    const std::int32_t n = std::min<std::int32_t>(
        main->NAlphaVar, static_cast<std::int32_t>(main->AlphaVar.size()) - 1);
    for (std::int32_t i = 1; i <= n; ++i) {
      const std::int32_t v = main->AlphaVar[static_cast<std::size_t>(i)];
      const VariableRec* var = VariableAt(*main, v);
      if (var == nullptr || var->Name.empty() || var->Name[0] == '@' ||
          var->InUse == kTemporaryVariable)
        continue;
      if (fields_.HideArrays && var->Name.back() == ']') continue;
      list_.push_back({var->Name, v});
    }
  };
  fill();
  // When hiding arrays leaves nothing to choose, the option is switched off and disabled and the
  // list filled once more, so a diagram with array variables alone still offers them.
  if (list_.empty() && fields_.HideArrays) {
    fields_.HideArrays = false;
    hide_arrays_enabled_ = false;
    fill();
  }
  // A variable a drop-down sets stays choosable even when hidden above.
  std::vector<bool> listed(static_cast<std::size_t>(MainVarCount()) + 1);
  for (const DiagVarEntry& e : list_)
    listed[static_cast<std::size_t>(e.VarNo)] = true;
  for (const auto& t : DiagramFormState().TextList) {
    if (!t || !t->DropDown || t->VarNo < 1) continue;
    const VariableRec* var = DiagramTextVariablesMainVariable(t->VarNo);
    if (var == nullptr || listed[static_cast<std::size_t>(t->VarNo)]) continue;
    // Marked at once, so a variable that several drop-downs set is added a single time. The index
    // is the variable number itself, which is why listed has one element more than there are
    // variables.
    listed[static_cast<std::size_t>(t->VarNo)] = true;
    list_.push_back({var->Name, t->VarNo});
  }
  // This entry must stay the last one: SetKind finds it at the back by its negative number and
  // takes n - 1 as its position.
  if (fields_.Kind == DiagTextType::inputvar)
    list_.push_back({kNewStringVarText, kNewStringVarEntry});
  fields_.ListIndex = -1;
  // The index stays -1 when the item's variable is not listed. The test for a positive number
  // keeps the new-string entry from matching an item whose VarNo still holds that entry's negative
  // number.
  for (std::size_t i = 0; i < list_.size(); ++i)
    if (list_[i].VarNo == item_->VarNo && item_->VarNo > 0)
      fields_.ListIndex = static_cast<std::int32_t>(i);
}

void DiagTextDlgModel::SetHideArrays(bool hide) {
  fields_.HideArrays = hide;
  FillList();
}

void DiagTextDlgModel::ShowTabPlace() {
  std::int32_t count = 0;
  fields_.TabPlace = TabPosition(*item_, count);
  // An item without a place in the tab order shows a count of 0 as well.
  tab_count_ = fields_.TabPlace > 0 ? count : 0;
}

// Writes the kind to the fields and to the item, then brings the list and the chosen variable into
// line with it. Plain text needs no variable and returns early, an output item loses the
// new-string entry, and an input item gets a fresh list with that entry and its tab place.
void DiagTextDlgModel::SetKind(DiagTextType kind) {
  DiagramTextRec& t = *item_;
  fields_.Formatted = false;
  fields_.Kind = kind;
  t.TextType = kind;
  if (kind == DiagTextType::justtext) {
    fields_.TabPlace = 0;
    return;
  }
  fields_.Vertical = false;
  if (kind == DiagTextType::outputvar) {
    // An output item cannot create a variable, so the new-string entry goes. If it was the chosen
    // one, ListIndex now equals the list's size and is reset below.
    if (!list_.empty() && list_.back().VarNo < 0) list_.pop_back();
    if (fields_.ListIndex >= static_cast<std::int32_t>(list_.size()))
      fields_.ListIndex = -1;
    // The first variable is taken when none is chosen or when the item's number lies outside the
    // main block, as after a new-string entry that was left unnamed.
    if ((fields_.ListIndex < 0 && !list_.empty()) ||
        t.VarNo < 1 || t.VarNo > MainVarCount()) {
      fields_.ListIndex = list_.empty() ? -1 : 0;
      if (!list_.empty()) t.VarNo = list_[0].VarNo;
    }
    fields_.TabPlace = 0;
    return;
  }
  // FillList overwrites ListIndex, so the position chosen before is kept here.
  const std::int32_t held = fields_.ListIndex;
  FillList();
  const auto n = static_cast<std::int32_t>(list_.size());
  // The position held before wins as long as it lies below the new-string entry at n - 1. With n =
  // 5 a held 3 stays, while a held 4 gives way to the position FillList found.
  std::int32_t chosen = held >= 0 && held < n - 1 ? held : fields_.ListIndex;
  if (chosen < 0 && n > 1) chosen = 0;
  if (chosen < 0 || n == 1) {
    // Only the new-string entry: ask for the variable at once.
    SelectEntry(n - 1);
  } else {
    fields_.ListIndex = chosen;
    t.VarNo = list_[static_cast<std::size_t>(chosen)].VarNo;
  }
  ShowTabPlace();
}

// An ordinary entry just gives the item its number. The new-string entry asks for a name, drops
// leading blanks and adds a missing "$", so "  city" becomes "city$", and then finds or adds that
// variable. A cancelled or blank answer leaves the negative number in the item and in the list,
// and CheckInput turns it away.
void DiagTextDlgModel::SelectEntry(std::int32_t index) {
  if (index < 0 || index >= static_cast<std::int32_t>(list_.size())) return;
  DiagramTextRec& t = *item_;
  fields_.ListIndex = index;
  DiagVarEntry& entry = list_[static_cast<std::size_t>(index)];
  t.VarNo = entry.VarNo;
  if (entry.VarNo < 0) {
    const std::optional<std::string> answer = G().services->QueryText(
        {"New String Variable", "Enter string variable name", ""});
    std::string name = answer ? CutText(*answer, kStringVarNameCapacity) : "";
    name = CutText(WithoutLeadingBlanks(name), kStringVarNameCapacity);
    if (name.empty()) return;
    if (name.back() != '$') name = CutText(name + "$", kStringVarNameCapacity);
    ClearError();
    const std::int32_t n = FindOrAddMainVariable(name);
    if (ErrorNumber() != 0) {
      ShowMessageDlg(GetMessageText(ErrorNumber()), 0, /*sound=*/true);
      ClearError();
      return;
    }
    if (n >= 1) {
      t.VarNo = n;
      t.Justification = 1;
      // entry refers into list_, so the new-string entry itself turns into the variable and
      // ListIndex stays right. The next FillList puts a new-string entry at the end again.
      entry = {VariableAt(*G().MainBlock, n)->Name, n};
      t.SliderShowValue = false;
      fields_.FormatDisplay = true;
      fields_.Browse = false;
    }
  }
  if (fields_.Kind == DiagTextType::inputvar) ShowTabPlace();
}

const VariableRec* DiagTextDlgModel::SelectedVariable() const {
  if (fields_.ListIndex < 0 ||
      fields_.ListIndex >= static_cast<std::int32_t>(list_.size()))
    return nullptr;
  return DiagramTextVariablesMainVariable(
      list_[static_cast<std::size_t>(fields_.ListIndex)].VarNo);
}

// For a string variable as input, ShowUnits picks between the two ways to enter it: set, the
// string list is edited and its display formatted; not set, the browse option shows. A numeric
// input gets the slider option instead, and the slider's box appears once that option is on. A
// formatted text shows none of these parts.
DiagTextDlgShown DiagTextDlgModel::Shown() const {
  DiagTextDlgShown s;
  const DiagramTextRec& t = *item_;
  const VariableRec* v = DiagramTextVariablesMainVariable(t.VarNo);
  const bool is_string = v != nullptr && v->isStringVar;
  if (fields_.Formatted) return s;
  switch (fields_.Kind) {
    case DiagTextType::inputvar:
      s.Variables = s.Units = s.Tab = true;
      s.StringList = is_string;
      s.EditStrings = is_string && fields_.ShowUnits;
      s.FormatDisplay = s.EditStrings;
      s.Slider = !s.FormatDisplay && !is_string;
      s.Browse = is_string && !s.EditStrings;
      s.SliderBox = s.Slider && fields_.Slider;
      break;
    case DiagTextType::outputvar:
      s.Variables = true;
      s.Units = !is_string;
      break;
    default:
      break;
  }
  return s;
}

void DiagTextDlgModel::SetSlider(bool on) {
  fields_.Slider = on;
  if (!on) return;
  const VariableRec* v = SelectedVariable();
  if (v == nullptr) return;
  const VariableRec* lower = DiagramTextVariablesMainVariable(v->LowerVarNo);
  const VariableRec* upper = DiagramTextVariablesMainVariable(v->UpperVarNo);
  // A bound tied to a variable shows that variable's name, which takes precedence over the number.
  // CheckInput accepts both forms when it reads the text back.
  fields_.SliderMin = lower ? lower->Name : FormatValue(v->DisplayF, v->Lower);
  fields_.SliderMax = upper ? upper->Name : FormatValue(v->DisplayF, v->Upper);
}

// Lets the user edit the entries of the drop-down and creates the drop-down if the item has none.
// False means that the item's strings file was not found; a cancelled dialog still returns true,
// so StoreVariable tests the entries again after the call.
bool DiagTextDlgModel::EditStrings() {
  DiagramTextRec& t = *item_;
  if (!t.DropDown) {
    t.DropDown.emplace();
    t.DropDown->ParentWindowNo = t.WindowNo;
    t.DropDown->Color = t.FillColor;
  }
  TDropDown& dd = *t.DropDown;
  const VariableRec* v = DiagramTextVariablesMainVariable(t.VarNo);
  DiagramStringsRequest request;
  request.Caption = CutText("Enter allowable strings for " + (v ? v->Name : ""),
                            kStringsCaptionCapacity);
  const std::int32_t held = dd.ItemIndex;
  if (t.FileNo >= 1) {
    const std::string name = StringTableText(t.FileNo);
    std::filesystem::path found;
    if (!LocateFile(name, found)) {
      ShowMessageDlg(MessageWithArgs(kErrFileNotFound, name), 0,
                     /*sound=*/true);
      t.FileNo = 0;
      return false;
    }
    request.FromFile = true;
    request.FileName = name;
    // If the file does not read, the dialog opens with the entries the drop-down already has.
    if (!FileLines(found, name, request.Lines)) request.Lines = dd.Items;
  } else {
    request.Lines = dd.Items;
  }
  if (RunStringsDialog && RunStringsDialog(request)) {
    bool take = true;
    if (request.FromFile) {
      // Only a file that is found and does not read is refused. One that is found gives its lines
      // anew; one that is not found still has its name stored, with the lines the dialog left in
      // the request.
      std::filesystem::path found;
      // A file that does not read keeps the entries as they were.
      take = !LocateFile(request.FileName, found) ||
             FileLines(found, request.FileName, request.Lines);
      if (take) t.FileNo = StoreStringValue(request.FileName);
    } else {
      t.FileNo = 0;
    }
    if (take) dd.Items = AllowedStrings(request.Lines);
  }
  dd.ItemIndex = held;
  // The former choice is kept if it still exists. With 3 entries a held 5 becomes -1 and then 0,
  // the first entry; with no entries the index ends at -1.
  if (dd.ItemIndex >= static_cast<std::int32_t>(dd.Items.size()))
    dd.ItemIndex = -1;
  if (dd.ItemIndex < 0 && !dd.Items.empty()) dd.ItemIndex = 0;
  // Counted from Items and not from the request's lines, because AllowedStrings drops empty lines.
  t.NDropDownStrings = static_cast<std::int32_t>(dd.Items.size());
  return true;
}

// The first checks of OK for an input item, and its slider bounds.
DiagTextField DiagTextDlgModel::CheckInput() {
  if (fields_.ListIndex < 0 ||
      fields_.ListIndex >= static_cast<std::int32_t>(list_.size()))
    return DiagTextField::Variable;
  // The new-string entry is still chosen, so no variable has been named yet.
  if (list_[static_cast<std::size_t>(fields_.ListIndex)].VarNo < 1) {
    UnexpectedSound();
    return DiagTextField::Variable;
  }
  DiagramTextRec& t = *item_;
  const DiagTextDlgShown shown = Shown();
  if (!shown.SliderBox) {
    t.DropDownIndex = 0;
    t.Slider.reset();
    // SliderShowValue has two uses: here it keeps the browse choice of a string variable, and in
    // StoreVariable it tells whether a slider shows its value.
    t.SliderShowValue = shown.Browse && fields_.Browse;
    return DiagTextField::None;
  }
  VariableRec* v = VariableAt(
      *G().MainBlock, list_[static_cast<std::size_t>(fields_.ListIndex)].VarNo);
  // Ties the text of one bound to the places in the variable it is read into. The members are
  // references, so the loop below writes straight into the variable, either the number or the
  // number of the variable named.
  struct Bound {
    const std::string& text;
    Real& value;
    std::int32_t& var_no;
    DiagTextField field;
    const char* label;
  };
  const Bound bounds[] = {
      {fields_.SliderMin, v->Lower, v->LowerVarNo, DiagTextField::SliderMin,
       "Minimum"},
      {fields_.SliderMax, v->Upper, v->UpperVarNo, DiagTextField::SliderMax,
       "Maximum"},
  };
  for (const Bound& b : bounds) {
    SliderBound read;
    if (!ReadSliderBound(b.text, read)) return Refuse(b.field, b.label);
    if (read.IsNumber)
      b.value = read.Value;
    else
      b.var_no = read.VarNo;
  }
  return DiagTextField::None;
}

// The variable steps of OK for an input or output item.
DiagTextField DiagTextDlgModel::StoreVariable() {
  DiagramTextRec& t = *item_;
  if (fields_.ListIndex < 0 ||
      fields_.ListIndex >= static_cast<std::int32_t>(list_.size())) {
    ShowMessageDlg("Please select a variable from the list.", 1,
                   /*sound=*/true);
    return DiagTextField::Variable;
  }
  const DiagTextDlgShown shown = Shown();
  t.VarNo = list_[static_cast<std::size_t>(fields_.ListIndex)].VarNo;
  if (t.VarNo < 1 || t.VarNo > MainVarCount()) {
    UnexpectedSound();
    return DiagTextField::Variable;
  }
  t.WithUnits = fields_.ShowUnits;
  t.ShowVar = fields_.ShowVarName;
  VariableRec& v = *VariableAt(*G().MainBlock, t.VarNo);
  const bool input = t.TextType == DiagTextType::inputvar;
  // The value of a string variable is the number of its text in the string table. One beyond the
  // table falls back to 1: with 40 strings, 41 becomes 1 and 40 stays.
  if (v.isStringVar &&
      v.Value > static_cast<Real>(G().StringTable.size())) {
    v.Value = 1.0L;
    t.Value = 1.0L;
  }
  // With WithUnits set, a string input is chosen from a drop-down. If that has no entries yet, the
  // user is asked for them here, and the entry then chosen becomes the value of both the variable
  // and the item.
  if (v.isStringVar && t.WithUnits && input) {
    t.Justification = fields_.FormatDisplay ? 1 : 0;
    t.Slider.reset();
    if (!t.DropDown || t.DropDown->Items.empty()) {
      if (EditStrings() && t.DropDown && !t.DropDown->Items.empty()) {
        const TDropDown& dd = *t.DropDown;
        const std::int32_t n = StoreStringValue(
            dd.Items[static_cast<std::size_t>(std::max(dd.ItemIndex, 0))]);
        v.Value = static_cast<Real>(n);
        t.Value = v.Value;
      }
    }
  }
  // An output item has neither a drop-down nor a slider, so those left from a time as input go.
  if (!input) {
    t.DropDown.reset();
    t.Slider.reset();
  }
  if (t.DropDown) {
    t.DropDown->Color = t.FillColor;
  } else {
    t.Justification = 0;
  }
  // Without WithUnits a string input is not chosen from a list, so its drop-down goes.
  if (v.isStringVar && !t.WithUnits && t.DropDown) {
    t.DropDown.reset();
    t.Slider.reset();
  }
  // A variable without a value shows its guess instead.
  const Real shown_value = v.Value == kNoValue ? v.Guess : v.Value;
  t.theText = v.isStringVar
                  ? StringTableText(static_cast<std::int32_t>(shown_value))
                  : FormatValue(v.DisplayF, shown_value);
  if (!v.isStringVar) {
    t.Value = shown_value;
    if (shown.SliderBox) {
      // A slider that exists is reused, so what is not set here keeps its state.
      TSlider& s = t.Slider ? *t.Slider : t.Slider.emplace();
      s.OwnerWindowNo = t.WindowNo;
      s.VarNo = t.VarNo;
      // A width of 30 is stored as 50, one of 300 as 200.
      s.Width = std::clamp(fields_.SliderWidth, 50, 200);
      s.IntegersOnly = fields_.SliderIntegers;
      t.SliderShowValue = fields_.SliderShowValue;
      // The sign carries the whole-number choice: negative for a slider that gives integers only.
      t.DropDownIndex = s.IntegersOnly ? -kSliderIndex : kSliderIndex;
    } else {
      t.DropDownIndex = 0;
      t.Slider.reset();
    }
  }
  if (input) SetTabPosition(t, fields_.TabPlace, hold_tab_);
  return DiagTextField::None;
}

}  // namespace kyv
