// DiagramInputs.cpp - the statements a calculation takes from the Diagram
// window.
#include "diagram/DiagramInputs.h"

#include <cmath>
#include <string>
#include <unordered_set>

#include "core/document/Bookkeeping.h"
#include "core/errors/Messages.h"
#include "core/errors/RunPolicies.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/BlockRec.h"
#include "core/model/Globals.h"
#include "core/text/NumberText.h"
#include "core/text/StringTable.h"
#include "core/text/TextRoutines.h"
#include "diagram/DiagramControls.h"
#include "diagram/DiagramForm.h"
#include "platform/CheckedInt.h"
#include "platform/FileRead.h"
#include "platform/FixedText.h"

namespace kyv {

namespace {

// A value of a hiding variable counts when it is off zero by more than this.
constexpr Real kHideValueThreshold = 0.001L;
// With the "$" added behind it, the variable name made from a caption has at most 30 characters.
constexpr std::size_t kCaptionNameLength = 29;

VariableRec* DiagramInputsMainVar(std::int32_t var_no) {
  return VariableAt(*G().MainBlock, var_no);
}

// Magnitudes from kNoValue upwards mark a missing value. A NaN fails the comparison and is no
// number either.
bool IsNumber(Real v) { return std::fabs(v) < kNoValue; }

// The gathering of one pass: the queue, and the statements it holds so that
// a repeated input is found without a search.
class Gathering {
 public:
  std::vector<DiagramStatementRec> list;

  // AddDiagramStatement may drop the text, so the set takes it only when the list has grown.
  // Otherwise Holds would report a statement that was never queued.
  void Add(std::string_view text, std::int32_t hider) {
    const std::size_t before = list.size();
    AddDiagramStatement(list, text, hider);
    if (list.size() != before) held_.emplace(text);
  }
  // Queues the text without the filter that Add applies; for statements known to be wanted.
  void Append(std::string text, std::int32_t hider) {
    held_.insert(text);
    list.push_back({std::move(text), hider});
  }
  // Compares the exact text: "X=5" and "X=6" are different statements, and so are "X=5" and "x=5".
  bool Holds(const std::string& text) const { return held_.contains(text); }

 private:
  std::unordered_set<std::string> held_;
};

// A check box or radio group takes part: shown by its own rule or its
// group's, and in a diagram update only when it acts on a change.
bool TakesPart(const DiagramControlRec& c) {
  if (UpdatesDiagram() && !c.ExecuteonChange) return false;
  // Within a group only the group's hiding variable counts; the control's own variable and Hidden
  // flag are not looked at.
  if (c.inGroup) return !IsVarOn(c.inGroup->HideVarNo);
  return !IsVarOn(c.HideVarNo) && !c.Hidden;
}

void GatherButtons(Gathering& out) {
  for (const auto& b : DiagramFormState().ButtonList) {
    // For a load button LinkButtonNo is the number of the main-program variable that receives the
    // file name. A number without a variable gives no statement.
    if (b->ButtonType == TButtonType::LoadBButton && b->LinkButtonNo > 0) {
      if (const VariableRec* v = DiagramInputsMainVar(b->LinkButtonNo))
        out.Add(v->Name + "='" + b->LinkButtonFileName + "'", -1);
    } else if (b->ButtonType == TButtonType::LinkBButton &&
               b->LinkButtonNo == kLookupFileLink) {
      // The table's name as LOOKUP takes it, in a string variable named
      // after the caption.
      std::string name = ReplaceAllNoCase(
          " ", "_", TrimSpaces(b->Caption));
      // A caption "Steam table" gives Steam_table$='...', as a blank would break the name.
      if (name.size() > kCaptionNameLength) name.resize(kCaptionNameLength);
      out.Add(name + "$='" + b->LinkButtonFileName + "'", -1);
    }
  }
}

void GatherControls(Gathering& out) {
  const DiagramFormRec& form = DiagramFormState();
  for (const auto& c : form.CheckButtonList) {
    if (!TakesPart(*c)) continue;
    for (const std::string& line :
         c->Checked ? c->DoWhenChecked : c->DowhenNotChecked)
      out.Add(line, -1);
  }
  for (const auto& r : form.RadioGroupList) {
    // An index of -1 means nothing is chosen. One past the end is skipped too, before it is used
    // on Items.
    if (!TakesPart(*r) || r->ItemIndex < 0 ||
        r->ItemIndex >= static_cast<std::int32_t>(r->Items.size()))
      continue;
    for (const std::string& line :
         r->Items[static_cast<std::size_t>(r->ItemIndex)].DowhenChecked)
      out.Add(line, -1);
  }
}

// The input field is left out: hidden itself or by its group, or by a
// hiding variable as the compile knows it so far.
bool FieldLeftOut(const DiagramTextRec& t) {
  // Unlike in TakesPart, the field's own Hidden flag counts even when it is in a group.
  if (t.Hidden) return true;
  if (t.inGroup) return IsVarOn(t.inGroup->HideVarNo);
  if (t.HideVarNo < 1) return false;
  // With a value from this compile the field is hidden when that is off zero: 1 or -1 hides it,
  // 0.0005 does not. Without one, the kept value below decides, and only if the variable is in
  // use.
  if (MainVarHasValue(t.HideVarNo)) {
    const VariableRec& h = *DiagramInputsMainVar(t.HideVarNo);
    return std::fabs(h.Value) > kHideValueThreshold && IsNumber(h.HoldValue);
  }
  const VariableRec* h = DiagramInputsMainVar(t.HideVarNo);
  return h && h->Value == kInputNotSet &&
         std::fabs(h->HoldValue) > kHideValueThreshold && h->InUse != 0;
}

// The statements behind "//" in a drop-down entry.
void QueueEntryStatements(Gathering& out, std::string_view entry) {
  for (std::string& p : DropDownEntryPieces(entry, G().ListSeparator))
    if (p.find("=?") == std::string::npos) out.Append(std::move(p), -1);
}

std::string PlaceOfField(const DiagramTextRec& t) {
  if (IsHotAreaWindow(t.WindowNo))
    return DiagramFormState()
        .HotAreaList[static_cast<std::size_t>(t.WindowNo - 1)]
        ->Name;
  return "the Main Diagram window";
}

// A string input's variable takes its text at once: no equation sets it.
void FixStringInput(DiagramTextRec& t, VariableRec& v) {
  Globals& g = G();
  t.Value = static_cast<Real>(StoreStringValue(t.theText));
  v.Value = t.Value;
  v.DidJCCalc = true;
  MarkVarInUse(*g.MainBlock, t.VarNo, "");
  RemoveVarRefNo(*g.MainBlock, t.VarNo);
  // GatherFields takes a negative InUse as set elsewhere, so a second visible field for the same
  // string variable stops the gathering with error 177.
  v.InUse = -1;
  // Only plain text is listed here. An entry with "//" carries statements, which GatherFields
  // queues separately.
  if (t.theText.find("//") == std::string::npos)
    g.DiagramStringInputs.push_back(std::string("\x01") + v.Name + "\x02" +
                                    "='" + t.theText + "'");
}

// False after error 177.
bool GatherFields(Gathering& out, std::int32_t& string_inputs) {
  Globals& g = G();
  for (const auto& item : DiagramFormState().TextList) {
    DiagramTextRec& t = *item;
    if (t.TextType != DiagTextType::inputvar || FieldLeftOut(t)) continue;
    VariableRec* v = DiagramInputsMainVar(t.VarNo);
    if (v == nullptr) continue;
    if (v->InUse < 0) {
      // The error comes from a field and not from an equation, so no equation is left for it to
      // point at.
      g.CurrentBlock->LastEqnHndl = nullptr;
      SetError(kErrDiagramInputSetElsewhere, v->Name);
      g.ErrorText = GetMessageText(kErrDiagramInputSetElsewhere);
      return false;
    }
    if (t.DropDown && t.DropDown->ItemIndex >= 0 &&
        t.DropDown->ItemIndex <
            static_cast<std::int32_t>(t.DropDown->Items.size())) {
      // The chosen entry must replace the text before the string branch below, which hands theText
      // to the variable.
      t.theText =
          t.DropDown->Items[static_cast<std::size_t>(t.DropDown->ItemIndex)];
      t.Value = static_cast<Real>(StoreStringValue(t.theText));
      QueueEntryStatements(out, t.theText);
    }
    // String inputs do not enter the queue; they are counted here so that GatherDiagramInputs can
    // add them to its total.
    if (v->isStringVar) {
      ++string_inputs;
      FixStringInput(t, *v);
      continue;
    }
    // The kept value is used unless it is one of the two no-value markers; then the guess stands
    // in, so the statement has a number.
    const Real value =
        v->HoldValue == kInputNotSet || v->HoldValue == kNoValue ? v->Guess
                                                                 : v->HoldValue;
    std::string stmt = v->Name + "=" + FormatValueNoSeparator(v->DisplayF, value);
    // Two fields showing the same variable with the same value give one statement. The warning is
    // held back for a field that is hidden or has a hiding variable, since such a field may be a
    // deliberate alternative.
    if (!out.Holds(stmt)) {
      out.Append(std::move(stmt), t.HideVarNo);
    } else if (!t.Hidden && t.HideVarNo <= 0) {
      AddWarning(MessageWithArgs(kWarnDiagramInputTwice, v->Name,
                                 PlaceOfField(t)));
    }
  }
  return true;
}

// A batch run's statements, one a line; a file that cannot be read is its
// numbered error.
std::vector<DiagramStatementRec> ReadInputFile() {
  Globals& g = G();
  std::vector<DiagramStatementRec> list;
  g.DiagramWindowShown = false;
  std::string bytes;
  const std::string name = g.DiagramInputFile.string();
  const int rc = ReadWholeFile(g.DiagramInputFile, bytes, kMaxEquationFileBytes);
  if (rc != 0) {
    // A refusal the helper has no message for is reported as file not found.
    if (!SetRefusedReadError(rc, name, kMaxEquationFileBytes))
      SetError(kErrFileNotFound, name);
    g.ErrorText = GetMessageText(ErrorNumber(g));
    return list;
  }
  const std::vector<std::string> lines = SplitTextLines(bytes);
  // The lines are queued as they stand, without the filter of AddDiagramStatement.
  for (const std::string& line : lines) list.push_back({line, -1});
  g.DiagramInputCount = static_cast<std::int32_t>(lines.size()) - 1;
  return list;
}

}  // namespace

void AddDiagramStatement(std::vector<DiagramStatementRec>& list,
                         std::string_view text, std::int32_t hider) {
  if (text.empty()) return;
  // The upper-case copy serves the tests only; the list gets the text as written.
  const std::string upper = UpperAscii(text);
  const bool hides = upper.find(".HIDE") != std::string::npos;
  if (upper != "END" && upper.find('=') == std::string::npos && !hides &&
      upper.find(".SHOW") == std::string::npos && !upper.starts_with("$") &&
      upper.find("CALL") == std::string::npos)
    return;
  DiagramStatementRec s{std::string(text), hider};
  // Each .HIDE goes to the very front, so several end up in reverse order: A.HIDE followed by
  // B.HIDE leaves B.HIDE first.
  if (hides && !list.empty())
    list.insert(list.begin(), std::move(s));
  else
    list.push_back(std::move(s));
}

bool IsVarOn(std::int32_t var_no) {
  const VariableRec* v = DiagramInputsMainVar(var_no);
  if (v == nullptr) return false;
  const Real value = v->Value == kInputNotSet ? v->HoldValue : v->Value;
  // With rounding to the nearest, 0.4 is off and 0.6 is on. A negative value is off, and so is one
  // that does not fit 32 bits.
  const std::optional<std::int32_t> r = RoundToInt32(value);
  return r && *r > 0;
}

std::vector<DiagramStatementRec> GatherDiagramInputs() {
  Globals& g = G();
  // Both results are emptied before any return, so a pass that gathers nothing leaves none of the
  // previous pass's inputs behind.
  g.DiagramStringInputs.clear();
  g.DiagramInputCount = 0;
  // The file is tested first, since a batch run takes its statements even when the window is not
  // shown.
  if (!g.DiagramInputFile.empty()) return ReadInputFile();
  if (!g.DiagramWindowShown || !UsesDiagramInputs()) return {};
  Gathering out;
  GatherButtons(out);
  GatherControls(out);
  std::int32_t string_inputs = 0;
  // On the error the statements gathered so far are returned and the count stays 0.
  if (!GatherFields(out, string_inputs)) return std::move(out.list);
  std::int32_t count = string_inputs;
  // Directives starting with "$" are queued but not counted: three equations, one directive and
  // two string inputs make 5.
  for (const DiagramStatementRec& s : out.list)
    if (!TrimLeadingSpaces(s.text).starts_with("$")) ++count;
  g.DiagramInputCount = count;
  return std::move(out.list);
}

void RegisterDiagramInputHook() {
  G().CompileHooks.GatherDiagramInputs = [] { return GatherDiagramInputs(); };
}

}  // namespace kyv
