// SolutionFormat.cpp - opening the format dialog on the shared records and
// what its OK writes back.
#include "solution/SolutionFormat.h"

#include <algorithm>
#include <cstdlib>

#include "core/document/DocumentStatus.h"
#include "core/errors/Messages.h"
#include "core/model/BlockRec.h"
#include "core/model/EquationRec.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/model/ParRec.h"
#include "core/model/Routines.h"
#include "core/text/TextRoutines.h"
#include "platform/FixedText.h"
#include "solution/DisplayFormat.h"
#include "solution/SolutionText.h"
#include "units/UnitExpression.h"

namespace kyv {

// Stands in for a blank inside stored units.
static constexpr char kSolutionFormatMiddleDot = static_cast<char>(183);
static constexpr std::string_view kKeyVariablesTab = "Key Variables";
// The main-program tab beside uncertainty results.
static constexpr std::string_view kSolutionTab = "Solution";
static constexpr std::string_view kCaptionLead =
    "Specify Format and Units for ";

// Routine numbers count from 1 and index the table directly. Anything outside 1..NFuncProcs gives
// null, which callers treat as nothing to do.
static FuncProcRec* Routine(std::int32_t n) {
  Globals& g = G();
  if (n < 1 || n > g.NFuncProcs) return nullptr;
  return g.FuncProcTable[static_cast<std::size_t>(n)].get();
}

static bool IsAtName(std::string_view name) {
  return !name.empty() && name.front() == '@';
}

static std::string Replaced(std::string_view text, char from, char to) {
  std::string s(text);
  std::replace(s.begin(), s.end(), from, to);
  return s;
}

// The memo's lines stored as one comment: breaks as "|", one trailing "|"
// dropped.
static std::string StoredComment(std::string_view memo) {
  std::string s;
  for (std::size_t i = 0; i < memo.size(); ++i) {
    // Dropping the carriage return makes a CR LF pair a single break: "a", CR LF, "b", CR LF is
    // stored as "a|b".
    if (memo[i] == '\r') continue;
    s += memo[i] == '\n' ? '|' : memo[i];
  }
  if (!s.empty() && s.back() == '|') s.pop_back();
  return s;
}

// The comment list is indexed by variable number, so it needs one slot more than the highest
// number. It grows to cover the whole main block at once and is not shrunk here. `var_no` must not
// be negative.
static void StoreKeyVarComment(std::int32_t var_no, std::string_view memo) {
  Globals& g = G();
  const auto need = static_cast<std::size_t>(
      std::max(var_no, g.MainBlock ? g.MainBlock->NVars : 0) + 1);
  if (g.KeyVarComments.size() < need) g.KeyVarComments.resize(need);
  g.KeyVarComments[static_cast<std::size_t>(var_no)] = StoredComment(memo);
}

// The next key-variable number, `var_no` taking it at the list's end.
static std::int32_t AppendKeyVar(std::int32_t var_no) {
  // Does not look for duplicates, so callers check first. KeyVarCount is kept equal to the list's
  // size, and the returned number is the entry's 1-based position.
  Globals& g = G();
  g.KeyVarList.push_back(var_no);
  g.KeyVarCount = static_cast<std::int32_t>(g.KeyVarList.size());
  return g.KeyVarCount;
}

static bool InKeyVarList(std::int32_t var_no) {
  const auto& list = G().KeyVarList;
  return std::find(list.begin(), list.end(), var_no) != list.end();
}

static bool IsMainTab(std::string_view tab) {
  return tab == kMainTabCaption || tab == kKeyVariablesTab;
}

static ParRec* EditedPar(const SolutionFormatState& s) {
  return s.Request.SParHndl;
}

// Fills the choices from the local being edited. Without one, the defaults stay.
static void OpenRoutineLocal(SolutionFormatState& s) {
  SolutionFormatChoices& c = s.Choices;
  s.View.KeyVarBoxShown = false;
  const ParRec* p = EditedPar(s);
  if (!p) return;
  c.Form = p->DisplayF;
  c.Units = p->Units;
  c.AltUnits = p->AltUnits;
  UnpackFormatCode(p->Show, c.FC, c.BC, c.Hilite, c.CS);
  // The complex form has no meaning for a routine local; ApplyRoutineLocal likewise packs 0 for
  // it.
  c.CS = 0;
}

static void OpenPicker(SolutionFormatState& s) {
  const Globals& g = G();
  s.View.KeyVarBoxShown = false;
  if (!g.MainBlock) return;
  for (const std::int32_t n : AlphabeticalVars(*g.MainBlock)) {
    const VariableRec* v = VariableAt(*g.MainBlock, n);
    // Offers variables in use that are not key variables yet and whose name has no leading "@".
    // ApplyPicker relies on this when it appends without checking for duplicates.
    if (!v || v->InUse == 0 || IsAtName(v->Name) || v->KeyVarNo != 0) continue;
    s.View.Picks.emplace_back(v->Name, n);
  }
  if (s.View.Picks.empty()) return;
  s.Choices.PickedVarNo = s.View.Picks.front().second;
  s.Choices.Comment = PickerComment(s.Choices.PickedVarNo);
}

static void OpenKeyVarText(SolutionFormatState& s) {
  s.View.Caption = "Key Variable Text";
  s.View.CommentShown = true;
  s.Choices.Comment = KeyVarCommentText(s.Request.VarNo);
  // A comment that already contains tabs switches this off, so the key can be used for typing
  // them.
  s.View.TabMovesFocus = s.Choices.Comment.find('\t') != std::string::npos;
  s.Choices.KeyVar = true;
}

static void OpenBlockVariable(SolutionFormatState& s, VariableRec& v) {
  const Globals& g = G();
  SolutionFormatChoices& c = s.Choices;
  c.Form = v.DisplayF;
  // Takes the edited variable out of the selection. FillBackup gathers selected variables first
  // and then adds this one, so a sign left negative would record it twice.
  v.Show = std::abs(v.Show);
  UnpackFormatCode(v.Show, c.FC, c.BC, c.Hilite, c.CS);
  // The snapshot CopyChanges later compares with to tell what was edited. It has to be taken
  // before anything is written to the variable.
  s.SelVar = v;
  // A string variable has no units, so those choices stay empty.
  if (v.DisplayF.Style != DecStyle::StrVar) {
    c.Units = v.Units;
    c.AltUnits = v.AltUnits;
  }
  BlockRec* const block = s.Request.Block;
  const bool main = block == g.MainBlock;
  const bool key_tab = IsMainTab(s.TabName);
  if (main && v.KeyVarNo > 0 && key_tab) {
    s.View.CommentShown = true;
    c.KeyVar = true;
    c.Comment = KeyVarCommentText(s.Request.VarNo);
  }
  s.View.ComplexMode = block && block->doComplex;
  // Alternative units and the complex form exclude each other: complex mode clears the first, real
  // mode the second.
  if (s.View.ComplexMode)
    c.AltUnits.clear();
  else
    c.CS = 0;
  s.View.KeyVarBoxShown = key_tab;
}

}  // namespace kyv

// Decides by the request which of the dialog's modes applies, then fills choices and view for it.
// The tests are ordered: a routine number wins over the variable number, and a variable number
// below 1 means that one is still to be picked.
kyv::SolutionFormatState kyv::OpenSolutionFormat(
    const FormatDialogRequest& request, std::string_view tab_name,
    bool from_eqn_window) {
  const Globals& g = G();
  SolutionFormatState s;
  s.Request = request;
  if (!request.Caption.empty())
    s.View.Caption = std::string(kCaptionLead) + request.Caption;
  s.TabName =
      from_eqn_window ? std::string(kMainTabCaption) : std::string(tab_name);
  // Both captions stand for the main program, so later tests need to know just one.
  if (s.TabName == kSolutionTab) s.TabName = kMainTabCaption;
  if (request.FuncNo != 0) {
    s.View.Mode = SolutionFormatMode::RoutineLocal;
    OpenRoutineLocal(s);
    return s;
  }
  if (request.VarNo < 1) {
    s.View.Mode = SolutionFormatMode::KeyVarPicker;
    OpenPicker(s);
    return s;
  }
  VariableRec* v =
      request.Block ? VariableAt(*request.Block, request.VarNo) : nullptr;
  // An unknown variable leaves the state at its defaults apart from caption and tab name.
  if (!v) return s;
  // A text item is an "@" variable of the main block flagged as a comment; other "@" variables are
  // edited like ordinary ones.
  if (request.Block == g.MainBlock && IsAtName(v->Name) &&
      v->isKeyVarComment) {
    s.View.Mode = SolutionFormatMode::KeyVarText;
    s.View.KeyVarBoxShown = false;
    OpenKeyVarText(s);
    s.SelVar = *v;
    return s;
  }
  OpenBlockVariable(s, *v);
  return s;
}

kyv::SolutionFormatEnabling kyv::FormatControlsEnabled(
    const SolutionFormatChoices& c, bool complex_mode) {
  SolutionFormatEnabling e;
  const bool str = c.Form.Style == DecStyle::StrVar;
  e.DigitsShown = !str;
  e.Units = !str;
  // For a hidden variable the function ends here, so style, complex form and digits keep their
  // default while units can still be edited.
  if (c.Hilite == kHiliteHidden) return e;
  e.Style = !str;
  e.Complex = complex_mode;
  // Auto picks its own digits, so a count is of use only with the other numeric styles.
  e.Digits = c.Form.Style != DecStyle::Auto && !str;
  return e;
}

std::vector<std::string> kyv::DigitItems(DecStyle style) {
  if (style == DecStyle::TimeForm)
    return {std::string(TimeDigitsText(1)), std::string(TimeDigitsText(2))};
  std::vector<std::string> items;
  for (char d = '0'; d <= '9'; ++d) items.emplace_back(1, d);
  return items;
}

// For the time form `digits` itself is corrected: 0 becomes 1 at index 0. For other styles only
// the returned index is clamped, so 12 gives index 9 and `digits` stays 12.
std::int32_t kyv::DigitIndex(DecStyle style, std::int32_t& digits) {
  if (style == DecStyle::TimeForm) {
    digits = std::clamp(digits, 1, 2);
    return digits - 1;
  }
  return std::clamp(digits, 0, 9);
}

// The inverse of DigitIndex: time digits start at 1, the others at 0.
std::int32_t kyv::DigitsOfItem(DecStyle style, std::int32_t index) {
  return style == DecStyle::TimeForm ? index + 1 : index;
}

// Items count from 0 and codes from 1; an item past the box entry means hidden.
std::int32_t kyv::HiliteOfItem(std::int32_t index) {
  const std::int32_t h = index + 1;
  return h > kHiliteBox ? kHiliteHidden : h;
}

std::int32_t kyv::HiliteItem(std::int32_t hilite) {
  if (hilite < kHiliteNormal || hilite > kHiliteBox) return 5;  // "Hidden"
  return hilite - 1;
}

// Turns the stored bars back into line breaks. A number beyond the list simply has no comment yet.
std::string kyv::KeyVarCommentText(std::int32_t var_no) {
  const auto& comments = G().KeyVarComments;
  if (var_no < 0 || static_cast<std::size_t>(var_no) >= comments.size())
    return {};
  return Replaced(comments[static_cast<std::size_t>(var_no)], '|', '\n');
}

std::string kyv::PickerComment(std::int32_t var_no) {
  const Globals& g = G();
  // A comment of nothing but blanks counts as none and brings up the prompt with the variable's
  // name.
  const std::string comment(TrimBlanksAndControls(KeyVarCommentText(var_no)));
  if (!comment.empty()) return comment;
  const VariableRec* v =
      g.MainBlock ? VariableAt(*g.MainBlock, var_no) : nullptr;
  return "Enter key variable comment for " + (v ? v->Name : std::string());
}

// Trimming comes before the replacement, so outer blanks do not become dots. Brackets go only as a
// pair: "[kJ/kg K]" is stored as kJ/kg·K, cut to the name capacity.
std::string kyv::StoredUnitsText(std::string_view text) {
  std::string_view t = TrimBlanksAndControls(text);
  if (t.size() >= 2 && t.front() == '[' && t.back() == ']')
    t = t.substr(1, t.size() - 2);
  return CutText(Replaced(t, ' ', kSolutionFormatMiddleDot), kNameCapacity);
}

namespace kyv {

// Units and alternate units must convert into each other.
static bool UnitsAgree(const SolutionFormatChoices& c) {
  const std::string units = StoredUnitsText(c.Units);
  const std::string alt = StoredUnitsText(c.AltUnits);
  // With either side empty there is nothing to compare, and units ending in "$" are exempt from
  // the test.
  if (units.empty() || alt.empty() || units.back() == '$') return true;
  Real factor = 1.0L;
  std::string factor_text;
  // Run for its error alone; the factor is thrown away. The error is cleared below so that a
  // refusal leaves nothing pending.
  GetUnitConversionFactor(units, alt, factor, factor_text);
  if (!HasError()) return true;
  ClearError();
  return false;
}

// Show is stored without its sign, so undoing brings back the format but not the selection.
static FormatUndoRec UndoOf(BlockRec* block, std::int32_t n,
                            const VariableRec& v) {
  return {block,      n,       0,          std::abs(v.Show),
          v.DisplayF, v.Units, v.KeyVarNo, v.AutoSetUnits,
          v.AltUnits};
}

static void FillBackup(const SolutionFormatState& s,
                       std::vector<FormatUndoRec>& backup) {
  const Globals& g = G();
  // The list holds one change at a time; the entries of the previous one are discarded.
  backup.clear();
  if (s.View.Mode == SolutionFormatMode::RoutineLocal) {
    const FuncProcRec* f = Routine(s.Request.FuncNo);
    std::int32_t pos = 0;
    // `pos` counts every local in the chain from 0, selected or not, so it can find the record
    // again: a selected third local is stored as 2.
    for (ParRec* p = f ? f->FirstParHndl : nullptr; p; p = p->next, ++pos) {
      if (!p->Selected) continue;
      backup.push_back({nullptr, pos, s.Request.FuncNo, std::abs(p->Show),
                        p->DisplayF, p->Units, 0, p->AutoSetUnits,
                        p->AltUnits});
    }
    return;
  }
  for (const auto& b : g.BlockList) {
    if (!b || b->isExternal) continue;
    for (std::int32_t n = 1; n <= b->NVars; ++n) {
      const VariableRec* v = VariableAt(*b, n);
      if (v && v->Show < 0) backup.push_back(UndoOf(b.get(), n, *v));
    }
  }
  // The edited variable lost its selection sign when the dialog opened, so the loop above missed
  // it and it is added here.
  BlockRec* current = s.Request.Block;
  const VariableRec* v =
      current ? VariableAt(*current, s.Request.VarNo) : nullptr;
  if (v) backup.push_back(UndoOf(current, s.Request.VarNo, *v));
}

static void ApplyRoutineLocal(const SolutionFormatState& s,
                              const SolutionFormatChoices& c) {
  const FuncProcRec* f = Routine(s.Request.FuncNo);
  if (!f) return;
  const std::int32_t code = PackFormatCode(c.FC, c.BC, c.Hilite, 0);
  for (ParRec* p = f->FirstParHndl; p; p = p->next) {
    if (!p->Selected) continue;
    // Compared with the units at opening: if they were not edited, each selected local keeps its
    // own instead of taking those of the one shown.
    if (c.Units != s.Choices.Units) p->Units = CutText(c.Units, kNameCapacity);
    p->AltUnits = CutText(c.AltUnits, kNameCapacity);
    p->AutoSetUnits = false;
    // A string format may neither replace a numeric one nor be replaced by it.
    if (p->DisplayF.Style != DecStyle::StrVar &&
        c.Form.Style != DecStyle::StrVar)
      p->DisplayF = c.Form;
    p->SetUnits = true;
    p->Show = code;
  }
  // The results of earlier unit checks no longer hold once the locals' units may have changed.
  for (EquationRec* e = f->FirstEqnHndl; e; e = e->NextEqn)
    e->UnitsOK = kUnitsNotTested;
}

// In complex mode the other part of X_R or X_I shares its units.
static void ShareUnitsWithPart(BlockRec& block, const VariableRec& v) {
  const std::string& uc = v.UCName.empty() ? v.Name : v.UCName;
  const std::string name = UpperAscii(uc);
  // A name that is just the suffix has no base to share.
  if (name.size() <= 2) return;
  const std::string_view tail = std::string_view(name).substr(name.size() - 2);
  if (tail != "_R" && tail != "_I") return;
  const std::string partner =
      name.substr(0, name.size() - 2) + (tail == "_R" ? "_I" : "_R");
  // The partner is found by name and not through PVarNo: Z_R looks for Z_I, ignoring case.
  for (std::int32_t n = 1; n <= block.NVars; ++n) {
    VariableRec* p = VariableAt(block, n);
    if (p && UpperAscii(p->Name) == partner) p->Units = v.Units;
  }
}

// The key-variable box: a number for a variable that has none, none when
// unchecked.
static void ApplyKeyVarBox(std::int32_t var_no, VariableRec& v, bool checked) {
  // Unchecking clears the number only; KeyVarList is not touched here.
  if (!checked) {
    v.KeyVarNo = 0;
    return;
  }
  // A variable with a number but no list entry is added to the list and keeps the number it has.
  if (v.KeyVarNo == 0)
    v.KeyVarNo = AppendKeyVar(var_no);
  else if (!InKeyVarList(var_no))
    (void)AppendKeyVar(var_no);
}

// The variable of a module block that main-program "@" variable `v`
// mirrors receives its format.
static void MirrorToModule(const VariableRec& v) {
  const Globals& g = G();
  // Variable numbers start at 1 while block numbers index BlockList from 0, hence the different
  // lower bounds.
  if (!IsAtName(v.Name) || v.ModVarNo <= 0 || v.ModBlockNo < 0 ||
      static_cast<std::size_t>(v.ModBlockNo) >= g.BlockList.size())
    return;
  const auto& block = g.BlockList[static_cast<std::size_t>(v.ModBlockNo)];
  VariableRec* m = block ? VariableAt(*block, v.ModVarNo) : nullptr;
  if (!m) return;
  m->Units = v.Units;
  m->DisplayF = v.DisplayF;
  m->Show = v.Show;
  m->AltUnits = v.AltUnits;
}

// What a selected variable `t` takes of edited variable `v`, which was
// `old` when the dialog opened.
static void CopyChanges(const VariableRec& old, const VariableRec& v,
                        VariableRec& t, std::int32_t t_no, bool main) {
  // Only edits travel: fields the user left alone differ between the selected variables and must
  // survive. Alternative units go along with changed units, since they have to convert into each
  // other.
  if (v.Units != old.Units) {
    t.Units = v.Units;
    t.AltUnits = v.AltUnits;
  }
  t.AutoSetUnits = false;
  const bool form_changed = v.DisplayF != old.DisplayF;
  if (form_changed && old.DisplayF.Style != DecStyle::StrVar &&
      v.DisplayF.Style != DecStyle::StrVar &&
      t.DisplayF.Style != DecStyle::StrVar)
    t.DisplayF = v.DisplayF;
  // The target's Show is negative here. Copying the new positive code ends its selection; with an
  // unchanged format it stays selected.
  if (v.Show != std::abs(old.Show)) t.Show = v.Show;
  // Key status is passed on in the main program only, and only if the box was switched. A target
  // that already has a number keeps it.
  if (!main || (v.KeyVarNo > 0) == (old.KeyVarNo > 0)) return;
  if (v.KeyVarNo == 0)
    t.KeyVarNo = 0;
  else if (t.KeyVarNo == 0)
    t.KeyVarNo = AppendKeyVar(t_no);
}

// Runs after the edited variable is written: takes its differences from the snapshot to each
// selected variable and resets the unit checks of all blocks.
static void Propagate(const SolutionFormatState& s, const VariableRec& v) {
  const Globals& g = G();
  for (const auto& b : g.BlockList) {
    if (!b) continue;
    const bool main = b.get() == g.MainBlock;
    // Alphabetical order also fixes the order in which new key-variable numbers are handed out.
    for (const std::int32_t n : AlphabeticalVars(*b)) {
      VariableRec* t = VariableAt(*b, n);
      if (!t) continue;
      if (b.get() == s.Request.Block && n == s.Request.VarNo) {
        // The edited variable has its values already, but its other complex part must match in
        // format, as the two are drawn as one entry.
        VariableRec* part =
            b->doComplex && t->PVarNo > 0 ? VariableAt(*b, t->PVarNo) : nullptr;
        if (part) {
          part->DisplayF = v.DisplayF;
          part->Show = v.Show;
        }
        continue;
      }
      if (t->Show < 0) CopyChanges(s.SelVar, v, *t, n, main);
    }
    for (EquationRec* e = b->FirstEqnHndl; e; e = e->NextEqn)
      e->UnitsOK = kUnitsNotTested;
  }
}

static SolutionFormatOutcome ApplyPicker(const SolutionFormatChoices& c,
                                         SolutionFormatState& s) {
  const Globals& g = G();
  VariableRec* v =
      g.MainBlock ? VariableAt(*g.MainBlock, c.PickedVarNo) : nullptr;
  if (!v) return SolutionFormatOutcome::NothingPicked;
  // From here on the request names the picked variable, as if it had been asked for directly.
  s.Request.VarNo = c.PickedVarNo;
  StoreKeyVarComment(c.PickedVarNo, c.Comment);
  v->KeyVarNo = AppendKeyVar(c.PickedVarNo);
  return SolutionFormatOutcome::Applied;
}

// A key-variable text item keeps its text, or leaves the list without one.
static void ApplyKeyVarText(const SolutionFormatState& s,
                            const SolutionFormatChoices& c, VariableRec& v) {
  // Puts the item into the list first; the text decides afterwards whether it may stay.
  ApplyKeyVarBox(s.Request.VarNo, v, true);
  StoreKeyVarComment(s.Request.VarNo, c.Comment);
  v.Show = kHiliteNormal;
  // Reads back what was stored, so a memo holding just one line break counts as empty too. Such an
  // item loses its flag and its number.
  if (!KeyVarCommentText(s.Request.VarNo).empty()) return;
  v.isKeyVarComment = false;
  v.KeyVarNo = 0;
}

}  // namespace kyv

// Writes the choices back in a fixed order: check, backup, edited record, then the other selected
// ones. Picking a key variable leaves before the backup, so it does not disturb the undo list.
kyv::SolutionFormatOutcome kyv::ApplySolutionFormat(
    SolutionFormatState& s, const SolutionFormatChoices& c,
    std::vector<FormatUndoRec>& backup) {
  Globals& g = G();
  const SolutionFormatMode mode = s.View.Mode;
  if (mode == SolutionFormatMode::KeyVarPicker) {
    const auto outcome = ApplyPicker(c, s);
    if (outcome == SolutionFormatOutcome::Applied)
      MarkChanged(StatusReason::SolutionFormatChanged);
    return outcome;
  }
  // Checked before anything is changed, so a refusal leaves records and undo list as they were and
  // the dialog can stay open.
  if (!UnitsAgree(c)) {
    BeepThrottled();
    return SolutionFormatOutcome::UnitsRefused;
  }
  // Has to come before the writes below, since it copies the present values.
  FillBackup(s, backup);
  MarkChanged(StatusReason::SolutionFormatChanged);
  if (mode == SolutionFormatMode::RoutineLocal) {
    ApplyRoutineLocal(s, c);
    return SolutionFormatOutcome::Applied;
  }
  BlockRec* block = s.Request.Block;
  VariableRec* v = block ? VariableAt(*block, s.Request.VarNo) : nullptr;
  // A variable that no longer exists counts as applied, though nothing is written.
  if (!v) return SolutionFormatOutcome::Applied;
  const bool main = block == g.MainBlock;
  if (mode == SolutionFormatMode::KeyVarText) {
    ApplyKeyVarText(s, c, *v);
    return SolutionFormatOutcome::Applied;
  }
  v->DisplayF = c.Form;
  v->Show = PackFormatCode(c.FC, c.BC, c.Hilite, c.CS);
  v->Units = StoredUnitsText(c.Units);
  // Without units there is nothing to convert from, so alternative units are dropped.
  v->AltUnits = v->Units.empty() ? std::string() : StoredUnitsText(c.AltUnits);
  if (block->doComplex) ShareUnitsWithPart(*block, *v);
  v->AutoSetUnits = false;
  ApplyKeyVarBox(s.Request.VarNo, *v, c.KeyVar);
  if (main) {
    // Follows ApplyKeyVarBox, which settles KeyVarNo; a variable that is no key variable leaves
    // its stored comment alone.
    if (v->KeyVarNo > 0) StoreKeyVarComment(s.Request.VarNo, c.Comment);
    MirrorToModule(*v);
  }
  // Comes last because it compares the finished record with the snapshot to find the edits.
  Propagate(s, *v);
  return SolutionFormatOutcome::Applied;
}
