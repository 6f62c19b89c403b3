// UncertaintyDlgModel.cpp - the uncertainty dialog's lists, files and OK.
#include "analysis/UncertaintyDlgModel.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <set>

#include "core/document/VariableTable.h"
#include "core/errors/Messages.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/TableDataArea.h"
#include "core/model/BlockRec.h"
#include "core/model/EquationRec.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/model/TableRecs.h"
#include "core/model/Tokens.h"
#include "core/model/VariableRec.h"
#include "core/settings/SearchFolders.h"
#include "core/text/NumberText.h"
#include "core/text/TextRoutines.h"
#include "platform/AtomicFile.h"
#include "platform/Cp1252.h"
#include "platform/FileRead.h"
#include "solver/Evaluator.h"
#include "solver/ResidualSweep.h"
#include "solver/TokenWalk.h"
#include "tables/TableForm.h"

namespace kyv {

namespace {

// Marks of the lists: one equation alone determines the variable (it may
// be moved to the measured list), or it is listed as measured at once.
inline constexpr std::int32_t kMovableMark = -1;
// Both this mark and kMovableMark are negative, so IsRed only tests for a value below 0. This one
// also keeps a variable out of the calculated list for a single solution and puts it in the
// measured list.
inline constexpr std::int32_t kMeasuredMark = -2;
inline constexpr std::int32_t kChosenMark = 1;
// The empty cell and the unset uncertainty.
inline constexpr Real kUncertaintyDlgModelUnsetUncertainty = -9999.0L;

// Null when there is no main block or no such variable. Callers that dereference the result
// unchecked pass numbers taken from measured_, where AddMeasured has already found the variable.
VariableRec* UncertaintyDlgModelMainVar(std::int32_t var_no) {
  const Globals& g = G();
  return g.MainBlock ? VariableAt(*g.MainBlock, var_no) : nullptr;
}

// The cast to unsigned char is needed because names are Windows-1252: a byte from 0x80 up can be a
// negative char, which toupper must not be given.
std::string Upper(std::string_view s) {
  std::string u(s);
  for (char& c : u) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return u;
}

// Cuts every byte up to the space, so TAB and CR go too. Compared as unsigned, accented
// Windows-1252 letters count as high values and stay.
std::string_view TrimRight(std::string_view s) {
  while (!s.empty() && static_cast<unsigned char>(s.back()) <= ' ')
    s.remove_suffix(1);
  return s;
}

std::string_view Trim(std::string_view s) {
  s = TrimRight(s);
  while (!s.empty() && static_cast<unsigned char>(s.front()) <= ' ')
    s.remove_prefix(1);
  return s;
}

MultipleTableRec* ParametricTable() {
  const TableFormRec* form = TableForms()[kParametricKind].get();
  return form ? CurrentTableOf(*form) : nullptr;
}

// Whether `column`'s cell of `run` was entered.
bool EnteredAt(const TDataLink& column, std::int32_t run) {
  // Runs count from 1 and the cells from 0, so run 3 reads TableConst[2]. A run of 0 wraps to a
  // huge row here, but the test of run below comes before row is used.
  const auto row = static_cast<std::size_t>(run - 1);
  return run >= 1 && row < column.TableConst.size() && column.TableConst[row];
}

bool InSetupCalculated(std::int32_t var_no) {
  const UncertaintySetupRec& setup = G().UncertaintySetup;
  for (std::int32_t i = 1; i <= setup.NCalculated; ++i)
    if (setup.CalculatedVarNo[static_cast<std::size_t>(i)] == var_no) return true;
  return false;
}

// Position (from 1) in the set-up's measured list, 0 none.
std::int32_t SetupMeasuredPos(std::int32_t var_no) {
  const UncertaintySetupRec& setup = G().UncertaintySetup;
  for (std::int32_t i = 1; i <= setup.NMeasured; ++i)
    if (setup.MeasuredVarNo[static_cast<std::size_t>(i)] == var_no) return i;
  return 0;
}

// The distinct main-block variables of `eqn`, and whether it reads the
// table run number before its second variable.
struct UncertaintyDlgModelEquationVariables {
  // Each variable appears once, in the order the token walk first meets it; callers use the size
  // to tell one-variable equations from larger ones.
  std::vector<std::int32_t> vars;
  bool run_number_alone = false;
};

UncertaintyDlgModelEquationVariables VariablesOf(const EquationRec& eqn) {
  UncertaintyDlgModelEquationVariables found;
  WalkTokens(eqn, [&](std::int32_t token, std::int32_t word) {
    // True only while exactly one distinct variable has been met. Once set, the flag stays set
    // even if the walk finds more variables afterwards.
    if (token == kTokTableRunNo && found.vars.size() == 1)
      found.run_number_alone = true;
    if (token != kTokVariable && token != kTokImagPart) return true;
    if (std::find(found.vars.begin(), found.vars.end(), word) == found.vars.end())
      found.vars.push_back(word);
    return true;
  });
  return found;
}

// An equation whose last operation is a lookup or an interpolation: the
// variable it determines is listed as measured from the start.
bool LookupShape(const EquationRec& eqn) {
  // The equals token is passed over so that it cannot replace the operation met before it. An
  // equation with no other token leaves 0.
  std::int32_t last = 0;
  WalkTokens(eqn, [&](std::int32_t token, std::int32_t) {
    if (token != kTokEquals) last = token;
    return true;
  });
  return last == kTokLookup || last == kTokInterpolate;
}

// Puts equation `eqn`, swept for variable `solved`, back among the
// equations to solve.
void Reopen(BlockRec& main, EquationRec& eqn, std::int32_t solved) {
  // Undoes a sweep on both sides: the variable returns to the list of unknowns and the equation
  // loses its Skip flag and block number. NVarRefNo and NEqns rise together, which keeps unknowns
  // and equations in step.
  VariableRec& v = *VariableAt(main, solved);
  ++main.NVarRefNo;
  // VarRefNo is used from index 1, so a count of 5 needs 6 elements; without the extra one the
  // store below would write past the end.
  if (static_cast<std::int32_t>(main.VarRefNo.size()) <= main.NVarRefNo)
    main.VarRefNo.resize(static_cast<std::size_t>(main.NVarRefNo) + 1);
  main.VarRefNo[static_cast<std::size_t>(main.NVarRefNo)] = solved;
  // For an open variable InUse is its position in VarRefNo, hence positive.
  // MarkUncertaintyCandidates relies on this when it treats InUse <= 0 as not open.
  v.InUse = main.NVarRefNo;
  v.DebugBlock = 0;
  eqn.Skip = false;
  eqn.Block = 0;
  ++main.NEqns;
}

// The variable a swept equation solved, 0 none.
std::int32_t SweptVariable(const BlockRec& main, const EquationRec& eqn) {
  // A swept equation has Skip set and a negative Block. The variable it solved carries the same
  // number in DebugBlock, which is the only link between the two: Block -3 belongs to the solved
  // variable with DebugBlock -3.
  if (!eqn.Skip || eqn.Block >= 0) return 0;
  for (std::int32_t n = 1; n <= main.NVars; ++n) {
    const VariableRec* v = VariableAt(main, n);
    if (v && v->InUse == kSolvedInUse && v->DebugBlock == eqn.Block) return n;
  }
  return 0;
}

}  // namespace

bool BeginsAsNumber(std::string_view text) {
  if (text.empty()) return false;
  const char c = text.front();
  // A leading "+" is not accepted, so a value such as "+0.2" is taken for a variable name, while
  // "-1", ".5" and "3E-2" are taken for numbers.
  return (c >= '0' && c <= '9') || c == '-' || c == '.' ||
         c == G().DecimalSeparator;
}

std::vector<UncLine> ReadUncLines(std::string_view text) {
  std::vector<UncLine> lines;
  // The first TAB ends the name and the next one ends the kind. "T_1", TAB, "a", TAB, "0.5" gives
  // Name "T_1", Kind 'A' and Value "0.5".
  for (const std::string& line : SplitTextLines(text)) {
    const std::size_t tab = line.find('\t');
    if (tab == std::string::npos) continue;
    UncLine read;
    read.Name = std::string(Trim(std::string_view(line).substr(0, tab)));
    // Kind and value are raised to upper case together, so a variable named as the value also
    // comes out in upper case. The name before the TAB keeps its own case.
    std::string rest = Upper(TrimRight(std::string_view(line).substr(tab + 1)));
    if (rest.empty()) continue;
    // The right end is already trimmed, so a single character left here is not blank and is the
    // kind itself. Longer text may still start with blanks, which must go before the first
    // character is taken as the kind.
    if (rest.size() > 1) {
      rest = std::string(Trim(rest));
      const std::size_t value_tab = rest.find('\t');
      if (value_tab != std::string::npos)
        read.Value = std::string(Trim(std::string_view(rest).substr(value_tab + 1)));
    }
    // Only the first character decides, so a word starting with M counts as 'M'. The text cannot
    // be empty here, which front() requires.
    read.Kind = rest.front();
    lines.push_back(std::move(read));
  }
  return lines;
}

std::vector<UncertaintyItem> UncLinesAsItems(const std::vector<UncLine>& lines) {
  std::vector<UncertaintyItem> items;
  for (const UncLine& line : lines) {
    UncertaintyItem item;
    item.name = line.Name;
    if (line.Kind == 'M') {
      items.push_back(std::move(item));
      continue;
    }
    if (line.Kind != 'A' && line.Kind != 'R') continue;
    item.measured = true;
    item.relative = line.Kind == 'R';
    // Stands for an A or R line with no value, and also for one whose value is a variable name;
    // the item is kept in both cases.
    item.value = kNoValue;
    if (!line.Value.empty() && !BeginsAsNumber(line.Value)) {
      item.variable = line.Value;
    } else if (!line.Value.empty()) {
      std::int32_t bad = 0;
      const Real value = ParseNumberText(line.Value, bad);
      // A bad number drops the whole item. ApplyUncText differs: there the variable stays selected
      // and keeps its earlier uncertainty.
      if (bad != 0) continue;
      item.value = value;
    }
    items.push_back(std::move(item));
  }
  return items;
}

// Works in order: clear old marks, reopen swept equations, solve those of one variable, then mark.
// The marking counts open variables by InUse, so it is right only after the earlier passes have
// settled which ones are fixed.
void MarkUncertaintyCandidates() {
  Globals& g = G();
  if (!g.MainBlock) return;
  BlockRec& main = *g.MainBlock;
  g.CurrentBlock = &main;
  for (std::int32_t n = 1; n <= main.NVars; ++n)
    if (VariableRec* v = VariableAt(main, n)) v->UCXTra = 0;
  // Equations of two or more variables the compile swept are opened
  // again: the sweep of the lists counts every variable as open.
  for (EquationRec* eqn = main.FirstEqnHndl; eqn; eqn = eqn->NextEqn) {
    // Equations of a single variable stay swept, since what they fix is a constant and not a
    // result of other variables.
    if (VariablesOf(*eqn).vars.size() < 2) continue;
    if (const std::int32_t solved = SweptVariable(main, *eqn))
      Reopen(main, *eqn, solved);
  }
  // Equations of one variable fix it, as the compile would have.
  SolveContext ctx;
  ctx.evaluate = MakeEquationEvaluator();
  // Holds the lowest block number met so far among swept equations, so blocks -1 and -3 give -3,
  // and is handed to SolveOneEquation with each equation to solve.
  std::int32_t counter = 0;
  for (EquationRec* eqn = main.FirstEqnHndl; eqn && !HasError(g);
       eqn = eqn->NextEqn) {
    if (eqn->Skip) counter = std::min(counter, eqn->Block);
    if (eqn->Skip || VariablesOf(*eqn).vars.size() != 1) continue;
    bool solved = false;
    SolveOneEquation(ctx, *eqn, counter, solved, /*random=*/false);
  }
  // An error ends the solving loop early but is not reported. Equations after it remain unsolved
  // and are still examined for marks below.
  ClearError(g);
  for (EquationRec* eqn = main.FirstEqnHndl; eqn; eqn = eqn->NextEqn) {
    if (eqn->Skip) continue;
    const UncertaintyDlgModelEquationVariables found = VariablesOf(*eqn);
    // The variable met before the run number is marked as measured at once, without counting the
    // open variables of the equation.
    if (found.run_number_alone) {
      if (VariableRec* v = VariableAt(main, found.vars.front()))
        v->UCXTra = kMeasuredMark;
      continue;
    }
    std::int32_t open = 0;
    std::int32_t count = 0;
    // Counts variables that are neither fixed nor already measured in the set-up. For z = x + y
    // with x fixed and y listed as measured, only z is open, the count is 1 and z gets the mark.
    for (const std::int32_t n : found.vars) {
      const VariableRec* v = VariableAt(main, n);
      if (!v || v->InUse <= 0 || SetupMeasuredPos(n) > 0) continue;
      open = n;
      ++count;
    }
    // With no open variable there is nothing to determine, and with two or more this equation
    // alone cannot determine either.
    if (count != 1) continue;
    VariableRec& w = *VariableAt(main, open);
    // Both marks lie below kChosenMark, so when several equations each determine the same variable
    // the last one in the chain decides between movable and measured.
    if (w.UCXTra < kChosenMark)
      w.UCXTra = LookupShape(*eqn) ? kMeasuredMark : kMovableMark;
  }
}

void UncertaintyDlgModel::Fill() {
  Globals& g = G();
  if (!g.MainBlock) return;
  g.CurrentBlock = g.MainBlock;
  if (table_mode_) {
    // A range never set runs the whole table.
    const MultipleTableRec* table = ParametricTable();
    // At least 1 even for a missing or empty table, because std::clamp needs a lower bound no
    // higher than its upper one.
    const std::int32_t rows = table ? std::max(1, table->NR) : 1;
    FirstRun = std::clamp(g.TableRunFirst, 1, rows);
    // LastRun is held between FirstRun and the table's end. With 10 rows and a first run of 3, a
    // stored last run of 0 gives 10, 2 gives 3 and 50 gives 10.
    LastRun = g.TableRunLast < 1 ? rows : std::clamp(g.TableRunLast, FirstRun, rows);
  } else {
    // Must come before the lists are filled, since FillCalculated and FillMeasured sort variables
    // by the marks set here.
    MarkUncertaintyCandidates();
  }
  FillCalculated();
  FillMeasured();
}

void UncertaintyDlgModel::FillCalculated() {
  const Globals& g = G();
  const BlockRec& main = *g.MainBlock;
  calc_.clear();
  auto add = [&](std::int32_t var_no) {
    const VariableRec* v = VariableAt(main, var_no);
    if (!v) return;
    // An item starts selected when the set-up has it as calculated or when its UncertaintyPos is
    // 0. Positions from 1 up are those StoreMeasuredSetup gives to measured variables.
    calc_.push_back({v->Name, var_no,
                     InSetupCalculated(var_no) || v->UncertaintyPos == 0});
  };
  if (table_mode_) {
    if (const MultipleTableRec* table = ParametricTable())
      for (const auto& column : table->Links)
        if (column && !column->isStrVar && !EnteredAt(*column, FirstRun))
          add(column->VarNo);
  } else {
    // AlphaVar is used from index 1, and the loop is bounded by both its count and its real size.
    // Variables already fixed (InUse below 0) or marked as measured are left out; movable ones
    // stay in and show red.
    const auto listed = static_cast<std::int32_t>(main.AlphaVar.size());
    for (std::int32_t i = 1; i <= main.NAlphaVar && i < listed; ++i) {
      const std::int32_t var_no = main.AlphaVar[static_cast<std::size_t>(i)];
      const VariableRec* v = VariableAt(main, var_no);
      if (v && !v->isStringVar && v->InUse >= 0 && v->UCXTra != kMeasuredMark)
        add(var_no);
    }
  }
  current_ = calc_.empty() ? -1 : 0;
}

// Keeps two rules of measured_: a variable appears once, and names are in order without regard to
// case. A variable already listed keeps the selection it has, whatever `selected` says.
void UncertaintyDlgModel::AddMeasured(std::int32_t var_no, bool selected) {
  const VariableRec* v = UncertaintyDlgModelMainVar(var_no);
  if (!v) return;
  for (const UncertListItem& item : measured_)
    if (item.VarNo == var_no) return;
  const UncertListItem item{v->Name, var_no, selected};
  const std::string key = Upper(item.Name);
  // Finds the first name greater than the new one, so equal names keep their order of arrival.
  // Adding "p_1" to "m" and "T" puts it between them.
  const auto at = std::find_if(measured_.begin(), measured_.end(),
                               [&](const UncertListItem& m) {
                                 return Upper(m.Name) > key;
                               });
  measured_.insert(at, item);
}

void UncertaintyDlgModel::FillMeasured() {
  Globals& g = G();
  BlockRec& main = *g.MainBlock;
  measured_.clear();
  // A single solution accepts every negative InUse as fixed, while table mode accepts only
  // kSolvedInUse. String variables are refused even when marked.
  auto fixed_or_marked = [](const VariableRec& v, bool any_negative) {
    if (v.isStringVar) return false;
    return (any_negative ? v.InUse < 0 : v.InUse == kSolvedInUse) ||
           v.UCXTra == kMeasuredMark;
  };
  if (table_mode_) {
    if (const MultipleTableRec* table = ParametricTable())
      for (const auto& column : table->Links)
        if (column && !column->isStrVar && EnteredAt(*column, FirstRun))
          AddMeasured(column->VarNo, false);
    // Runs after the table's columns, so a variable found both ways keeps its first entry.
    for (std::int32_t n = 1; n <= main.NVars; ++n)
      if (const VariableRec* v = VariableAt(main, n); v && fixed_or_marked(*v, false))
        AddMeasured(n, false);
    // Selection stops at kMaxUncertVars, the same limit StoreMeasuredSetup applies. Items beyond
    // it stay listed but unselected.
    std::int32_t chosen = 0;
    for (UncertListItem& item : measured_) {
      if (chosen >= kMaxUncertVars) break;
      if (UncertaintyDlgModelMainVar(item.VarNo)->UncertaintyPos > 0) {
        item.Selected = true;
        ++chosen;
      }
    }
    return;
  }
  for (std::int32_t n = 1; n <= main.NVars; ++n) {
    const VariableRec* v = VariableAt(main, n);
    if (v && fixed_or_marked(*v, true))
      AddMeasured(n, v->InUse < 0 && SetupMeasuredPos(n) > 0);
  }
  const UncertaintySetupRec& setup = g.UncertaintySetup;
  // Copies each uncertainty source of the set-up back into its measured variable. Entries without
  // a source, or naming a variable that is not found, leave the variable as it was.
  for (std::int32_t i = 1; i <= setup.NMeasured; ++i) {
    const auto at = static_cast<std::size_t>(i);
    const std::int32_t source = setup.UncertaintyVarNo[at];
    VariableRec* v = UncertaintyDlgModelMainVar(setup.MeasuredVarNo[at]);
    const VariableRec* s = UncertaintyDlgModelMainVar(source);
    if (!v || !s || source < 1) continue;
    v->UncertaintyUVarNo = source;
    // A source whose value is still -9999 has nothing to give, so the variable keeps its previous
    // uncertainty although the source is recorded.
    if (s->Value != kUncertaintyDlgModelUnsetUncertainty)
      v->Uncertainty = s->Value;
  }
}

// An index outside the list is ignored, so this cannot clear the current item; -1 comes only from
// an empty list.
void UncertaintyDlgModel::SetCurrentCalculated(std::int32_t item) {
  if (item >= 0 && item < static_cast<std::int32_t>(calc_.size())) current_ = item;
}

void UncertaintyDlgModel::SelectCalculated(std::int32_t item, bool selected) {
  if (item >= 0 && item < static_cast<std::int32_t>(calc_.size()))
    calc_[static_cast<std::size_t>(item)].Selected = selected;
}

void UncertaintyDlgModel::SelectMeasured(std::int32_t item, bool selected) {
  if (item >= 0 && item < static_cast<std::int32_t>(measured_.size()))
    measured_[static_cast<std::size_t>(item)].Selected = selected;
}

bool UncertaintyDlgModel::IsRed(std::int32_t item) const {
  if (item < 0 || item >= static_cast<std::int32_t>(calc_.size())) return false;
  const VariableRec* v =
      UncertaintyDlgModelMainVar(calc_[static_cast<std::size_t>(item)].VarNo);
  return v && v->UCXTra < 0;
}

bool UncertaintyDlgModel::MayBeCalculated(std::int32_t var_no) const {
  return std::ranges::any_of(
      calc_, [&](const UncertListItem& item) { return item.VarNo == var_no; });
}

bool UncertaintyDlgModel::MayBeMeasured(std::int32_t var_no) const {
  for (const UncertListItem& item : measured_)
    if (item.VarNo == var_no) return true;
  // Reached only when the variable is not in the measured list. IsRed takes a list position, not a
  // variable number, hence the loop by index.
  for (std::size_t i = 0; i < calc_.size(); ++i)
    if (calc_[i].VarNo == var_no) return IsRed(static_cast<std::int32_t>(i));
  return false;
}

bool UncertaintyDlgModel::MoveLabelsShown() const {
  if (table_mode_) return false;
  for (std::int32_t i = 0; i < static_cast<std::int32_t>(calc_.size()); ++i)
    if (IsRed(i)) return true;
  return false;
}

bool UncertaintyDlgModel::IncludeEnabled() const {
  for (std::int32_t i = 0; i < static_cast<std::int32_t>(calc_.size()); ++i)
    if (calc_[static_cast<std::size_t>(i)].Selected && IsRed(i)) return true;
  return false;
}

static bool AnySelected(const std::vector<UncertListItem>& list) {
  return std::any_of(list.begin(), list.end(),
                     [](const UncertListItem& i) { return i.Selected; });
}

bool UncertaintyDlgModel::SetUncertEnabled() const { return AnySelected(measured_); }

bool UncertaintyDlgModel::OkEnabled() const {
  return AnySelected(calc_) && AnySelected(measured_);
}

bool UncertaintyDlgModel::CanDrop() const {
  // Requiring two items means a drop leaves at least one calculated variable behind.
  return current_ >= 0 && calc_.size() >= 2 && IsRed(current_);
}

void UncertaintyDlgModel::Drop() {
  if (!CanDrop()) return;
  // A copy, because the erase below would invalidate a reference to the item.
  const UncertListItem moved = calc_[static_cast<std::size_t>(current_)];
  calc_.erase(calc_.begin() + current_);
  AddMeasured(moved.VarNo, true);
  current_ = calc_.empty() ? -1 : 0;
}

// Items that are not red lose their selection first, so the second loop moves only red ones and
// the calculated list ends with nothing selected.
void UncertaintyDlgModel::Include() {
  for (std::int32_t i = 0; i < static_cast<std::int32_t>(calc_.size()); ++i)
    if (!IsRed(i)) calc_[static_cast<std::size_t>(i)].Selected = false;
  // Goes from the end so that an erase shifts only items already handled. Moving items 1 and 3 of
  // five removes 3 first and leaves 1 in its place.
  for (auto i = static_cast<std::int32_t>(calc_.size()) - 1; i >= 0; --i) {
    if (!calc_[static_cast<std::size_t>(i)].Selected) continue;
    AddMeasured(calc_[static_cast<std::size_t>(i)].VarNo, true);
    calc_.erase(calc_.begin() + i);
  }
  // The current index is kept while it is still in range, so after a move it may point to a
  // different item; otherwise it returns to the first one.
  if (current_ >= static_cast<std::int32_t>(calc_.size()))
    current_ = calc_.empty() ? -1 : 0;
}

void UncertaintyDlgModel::StoreMeasuredSetup() {
  Globals& g = G();
  // Must precede the loop, which assigns new positions that a later clearing would wipe out.
  ClearUncertaintyPos(table_mode_);
  UncertaintySetupRec& setup = g.UncertaintySetup;
  for (const UncertListItem& item : measured_) {
    // Selected items past kMaxUncertVars are passed over silently, so list order decides which are
    // kept.
    if (!item.Selected || setup.NMeasured >= kMaxUncertVars) continue;
    // The increment comes first because the set-up's arrays start at index 1. UncertaintyPos below
    // gets the same number, so a variable and its set-up entry can each lead to the other.
    const auto i = static_cast<std::size_t>(++setup.NMeasured);
    VariableRec* v = UncertaintyDlgModelMainVar(item.VarNo);
    setup.MeasuredVarNo[i] = item.VarNo;
    setup.UncertaintyVarNo[i] = v->UncertaintyUVarNo;
    v->UncertaintyPos = setup.NMeasured;
  }
}

// The program's general form of a number in files: up to 15 significant
// digits, the user's decimal separator.
static std::string GeneralNumber(Real x) {
  // Room enough for a sign, 15 digits, the point and the longest long double exponent.
  char text[64];
  std::snprintf(text, sizeof text, "%.15Lg", x);
  return LocalizeDecimalPoint(text);
}

// Writes the format ReadUncLines takes apart: a calculated T gives "T", TAB, "M", and a measured x
// with an absolute 0.2 gives "x", TAB, "A", TAB, "0.2". Where a source variable exists its name is
// written in place of the number.
std::string UncertaintyDlgModel::UncText() const {
  std::string text;
  for (const UncertListItem& item : calc_)
    if (item.Selected) text += item.Name + "\tM\r\n";
  // The measured lines come from the list as shown, so that a file just
  // read is written back with its own measured variables.
  for (const UncertListItem& item : measured_) {
    if (!item.Selected) continue;
    const VariableRec& v = *UncertaintyDlgModelMainVar(item.VarNo);
    const VariableRec* source = UncertaintyDlgModelMainVar(v.UncertaintyUVarNo);
    text += item.Name + (v.RelativeUC ? "\tR\t" : "\tA\t");
    text += source && v.UncertaintyUVarNo >= 1 ? source->Name
                                               : GeneralNumber(v.Uncertainty);
    text += "\r\n";
  }
  return text;
}

bool UncertaintyDlgModel::SaveUncFile(const std::filesystem::path& file) const {
  if (!WriteFileAtomically(file, UncText())) return false;
  // The folder is added only after a successful write, so a failed save leaves the searched
  // folders alone.
  AddSearchDir(file.parent_path().string());
  return true;
}

void UncertaintyDlgModel::SelectByName(std::vector<UncertListItem>& list,
                                       std::string_view name) {
  // Names are compared without regard to case. A name the list lacks selects nothing and raises no
  // error.
  const std::string key = Upper(name);
  for (UncertListItem& item : list)
    if (Upper(item.Name) == key) item.Selected = true;
}

void UncertaintyDlgModel::ApplyUncText(std::string_view text) {
  Globals& g = G();
  // The file's choice replaces the present one: both lists are cleared of selections first, so
  // variables it does not name end up unselected.
  for (UncertListItem& item : calc_) item.Selected = false;
  for (UncertListItem& item : measured_) item.Selected = false;
  for (const UncLine& line : ReadUncLines(text)) {
    const std::int32_t var_no = GetVarNo(*g.MainBlock, line.Name);
    VariableRec* v = UncertaintyDlgModelMainVar(var_no);
    if (var_no == 0 || !v) continue;
    if (line.Kind == 'M') {
      SelectByName(calc_, line.Name);
      continue;
    }
    if (line.Kind != 'A' && line.Kind != 'R') continue;
    SelectByName(measured_, line.Name);
    // Stored in the variable itself, not in the list item, so it takes effect even when the name
    // is not in the measured list.
    v->RelativeUC = line.Kind == 'R';
    // Without a value the line still selects the variable and sets its kind; the uncertainty it
    // had before stays.
    if (line.Value.empty()) continue;
    if (!BeginsAsNumber(line.Value)) {
      const std::int32_t source = GetVarNo(line.Value);
      const VariableRec* s = UncertaintyDlgModelMainVar(source);
      // A source is taken only if the equations use it, that is, if its InUse is not 0; otherwise
      // the earlier source stays.
      if (source != 0 && s && s->InUse != 0) v->UncertaintyUVarNo = source;
      continue;
    }
    std::int32_t bad = 0;
    const Real value = ParseNumberText(line.Value, bad);
    if (bad == 0) v->Uncertainty = value;
  }
}

void UncertaintyDlgModel::OpenUncFile(const std::filesystem::path& file) {
  std::string bytes;
  // Any read failure returns before the searched folders or the lists are touched.
  if (ReadWholeFile(file, bytes) != 0) return;
  AddSearchDir(file.parent_path().string());
  // Converted first because list names are Windows-1252, and names with accented letters would not
  // match in another encoding.
  ApplyUncText(PlainTextToCp1252(bytes));
}

UncertaintyRequest UncertaintyDlgModel::Request() const {
  UncertaintyRequest request;
  for (const UncertListItem& item : calc_)
    if (item.Selected) request.calculated.push_back(item.VarNo);
  for (const UncertListItem& item : measured_) {
    if (!item.Selected) continue;
    MeasuredChoice choice;
    choice.var_no = item.VarNo;
    choice.uncertainty_var_no =
        UncertaintyDlgModelMainVar(item.VarNo)->UncertaintyUVarNo;
    request.measured.push_back(choice);
  }
  return request;
}

std::string UncertaintyDlgModel::StatementItems(bool names_of_sources) const {
  std::string text;
  auto add = [&text](const std::string& item) {
    if (!text.empty()) text += ", ";
    text += item;
  };
  for (const UncertListItem& item : calc_)
    if (item.Selected) add(item.Name);
  for (const UncertListItem& item : measured_) {
    if (!item.Selected) continue;
    const VariableRec& v = *UncertaintyDlgModelMainVar(item.VarNo);
    const VariableRec* source = UncertaintyDlgModelMainVar(v.UncertaintyUVarNo);
    // Without a usable source, or when names are not wanted, the number is shown in the variable's
    // own display format, unlike the 15 digits of UncText.
    std::string value = names_of_sources && source && v.UncertaintyUVarNo >= 1
                            ? source->Name
                            : FormatValue(v.DisplayF, v.Uncertainty);
    add(item.Name + "=" + (v.RelativeUC ? "R" : "A") + value);
  }
  return text;
}

bool UncertaintyDlgModel::Ok(Reporter* reporter,
                             std::function<bool(std::string_view)> ask_missing,
                             std::function<void()> open_grid) {
  UncertaintyRequest request = Request();
  request.reporter = reporter;
  request.ask_missing = std::move(ask_missing);
  request.open_grid = std::move(open_grid);
  // For a single solution only a refusal keeps the dialog open; the other results of the
  // propagation are not looked at here.
  if (!table_mode_) return !PropagateUncertainty(request).refused;
  Globals& g = G();
  if (!PrepareUncertaintyTable(request)) return false;
  const MultipleTableRec* table = ParametricTable();
  const std::int32_t rows = table ? std::max(1, table->NR) : 1;
  // The run range is stored only after the table was prepared, so a failure leaves the old range.
  // With 10 rows, entries of 0 and 50 are stored as 1 and 10.
  g.TableRunFirst = std::max(1, FirstRun);
  g.TableRunLast = std::min(std::max(LastRun, g.TableRunFirst), rows);
  return true;
}

void UncertaintyDlgModel::Close() {
  const Globals& g = G();
  if (!g.MainBlock) return;
  for (std::int32_t n = 1; n <= g.MainBlock->NVars; ++n)
    if (VariableRec* v = VariableAt(*g.MainBlock, n)) v->UCXTra = 0;
}

namespace {

// The value a table run leaves in a variable it has not reached yet.
inline constexpr Real kUnfilledValue = -9999.0L;

// The main program's variable `name`; 0 (no error left) when none.
std::int32_t MainVarNo(std::string_view name) {
  const BlockRec* main = G().MainBlock;
  if (main == nullptr || name.empty()) return 0;
  const std::int32_t n = GetVarNo(*main, name);
  // Clears whatever error is pending, including one from before the call, so callers set their own
  // error only after the lookup.
  ClearError();
  return n;
}

// The value of `var_no`'s own column in run 1 of the current Parametric
// table; false when it has none.
bool FirstRunValue(std::int32_t var_no, Real& value) {
  // The position in ParametricColumnVars is also the position in the table's Links, so the
  // variable's index there picks its column.
  const std::vector<std::int32_t>& vars = G().ParametricColumnVars;
  const auto at = std::find(vars.begin(), vars.end(), var_no);
  const MultipleTableRec* table = CurrentTableOfKind(kParametricKind);
  if (at == vars.end() || table == nullptr) return false;
  const auto column = static_cast<std::size_t>(at - vars.begin());
  if (column >= table->Links.size() || table->Links[column]->Data.empty())
    return false;
  value = table->Links[column]->Data[0];
  // An empty cell returns false but has already put kNoValue into `value`.
  return value != kNoValue;
}

std::string WrittenUncertainty(const UncertaintyItem& item) {
  // The text as the user wrote it is preferred for the message. Otherwise it is rebuilt: a
  // relative item with variable dT gives "RdT", an absolute 0.2 gives "A0.2".
  if (!item.written.empty()) return item.written;
  std::string text = item.relative ? "R" : "A";
  if (!item.variable.empty()) return text + item.variable;
  char number[64];
  std::snprintf(number, sizeof number, "%.15Lg", item.value);
  return text + number;
}

}  // namespace

bool ChooseUncertaintyItems(const std::vector<UncertaintyItem>& items,
                            const UncertaintyChoiceRules& rules,
                            UncertaintyRequest& request) {
  // The model serves only to fill the lists, so that a written list of items is held to the same
  // choices as the dialog. Fill must run before any item is tested, and a main block must exist.
  UncertaintyDlgModel lists(rules.table_mode);
  lists.Fill();
  BlockRec& main = *G().MainBlock;
  for (const UncertaintyItem& item : items) {
    const std::int32_t var_no = MainVarNo(item.name);
    // A set-up file's line naming no variable is skipped, as the dialog
    // skips it.
    if (var_no == 0 && rules.from_setup_file) continue;
    if (var_no == 0) {
      SetError(kErrVariableMissing, item.name);
      return false;
    }
    // The message names the measured list for both kinds.
    if (item.measured ? !lists.MayBeMeasured(var_no)
                      : !lists.MayBeCalculated(var_no)) {
      SetError(kErrNotUncertaintyChoice, item.name, "measured");
      return false;
    }
    if (!item.measured) {
      // Items go into the request as they are accepted. If a later one is refused, those before it
      // remain in the request and their variables keep the changes made here.
      request.calculated.push_back(var_no);
      continue;
    }
    MeasuredChoice choice;
    choice.var_no = var_no;
    VariableRec& v = *VariableAt(main, var_no);
    // The variable can be dereferenced because the lists hold only variables found in the main
    // block.
    v.RelativeUC = item.relative;
    if (item.variable.empty()) {
      v.Uncertainty = item.value;
      request.measured.push_back(choice);
      continue;
    }
    const std::int32_t source = MainVarNo(item.variable);
    const VariableRec* s = source != 0 ? VariableAt(main, source) : nullptr;
    if (rules.from_setup_file) {
      // A set-up file's source counts only when the equations use it.
      if (s != nullptr && s->InUse != 0) choice.uncertainty_var_no = source;
      // The measured variable is accepted even if its source was not; the choice then simply
      // carries no source, and the variable's stored uncertainty is not touched.
      request.measured.push_back(choice);
      continue;
    }
    // In table mode, a source still at -9999 and a measured variable whose first run holds 3.5
    // give an uncertainty of 3.5 for now. If that first run is empty too, the item is refused.
    Real value = s != nullptr ? s->Value : kNoValue;
    bool taken = s != nullptr;
    // The table run reads the source in each run; until then the
    // measured variable's own first run stands in for it.
    if (taken && rules.table_mode &&
        (value == kUnfilledValue || value == kNoValue))
      taken = FirstRunValue(var_no, value);
    if (!taken) {
      SetError(kErrUncertaintyItemRefused, item.name,
               WrittenUncertainty(item));
      return false;
    }
    choice.uncertainty_var_no = source;
    v.Uncertainty = value;
    request.measured.push_back(choice);
  }
  return true;
}

}  // namespace kyv
