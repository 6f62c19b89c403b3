// SolveTableDlgModel.cpp - the Solve Table dialog's choices and its OK.
#include "analysis/SolveTableDlgModel.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "analysis/SolveTable.h"
#include "core/errors/Messages.h"
#include "core/errors/RunPolicies.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/BlockRec.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/model/OwnedState.h"
#include "core/model/TableRecs.h"
#include "core/model/VariableRec.h"
#include "entry/EngineEntry.h"
#include "platform/Services.h"
#include "solver/IntegralTerms.h"
#include "solver/SolveDriver.h"
#include "tables/TableForm.h"
#include "tables/TableTabs.h"

namespace kyv {

// Message box kind 6: Yes and No with the warning icon.
inline constexpr int kYesNoWarning = 6;

// Item i stands for tab i - 1, so the current tab's item is current_tab + 1. A `current_tab`
// outside the captions marks no table, unless every table is being chosen again.
void TableChoices::Fill(const std::vector<std::string>& captions,
                        std::int32_t current_tab, bool all_chosen_last_time) {
  items_.clear();
  items_.push_back({kAllTablesItem, TableMark::All});
  for (const std::string& caption : captions)
    items_.push_back({caption, TableMark::Unchosen});
  // "All" is carried over only when there are at least two tables, the same rule as in AllChosen;
  // a single table depends on `current_tab` alone.
  const bool all = all_chosen_last_time && captions.size() > 1;
  for (std::size_t i = 1; i < items_.size(); ++i) {
    const bool current = static_cast<std::int32_t>(i) == current_tab + 1;
    if (all || current) items_[i].Mark = TableMark::Chosen;
  }
}

std::int32_t TableChoices::TableCount() const {
  // Item 0 is the "All" entry and no table, so it is taken off; the empty test gives 0 rather than
  // -1 before Fill has run.
  return items_.empty() ? 0 : static_cast<std::int32_t>(items_.size()) - 1;
}

std::int32_t TableChoices::ChosenCount() const {
  std::int32_t n = 0;
  // Item 0 keeps the mark All, which is neither Chosen nor Unchosen, so it is never counted here.
  for (const TableChoiceItem& item : items_)
    if (item.Mark == TableMark::Chosen) ++n;
  return n;
}

bool TableChoices::AllChosen() const {
  return TableCount() > 1 && ChosenCount() == TableCount();
}

std::string TableChoices::Summary() const {
  const std::int32_t n = ChosenCount();
  const std::int32_t m = TableCount();
  if (n == 0) return "none of the tables is selected";
  // A single chosen table is shown by its caption even when it is the only one, so "All (1)" never
  // appears. With 2 of 5 chosen the text is "2 (of 5) tables selected".
  if (n == 1) {
    for (const TableChoiceItem& item : items_)
      if (item.Mark == TableMark::Chosen) return item.Caption;
  }
  if (n < m)
    return std::to_string(n) + " (of " + std::to_string(m) +
           ") tables selected";
  return "All (" + std::to_string(n) + ") tables selected";
}

bool TableChoices::Click(std::int32_t item, bool shift) {
  // The range test comes before any indexing. A list with no table behind its "All" item ignores
  // the click as well.
  if (item < 0 || item >= static_cast<std::int32_t>(items_.size()) ||
      items_.size() < 2)
    return false;
  if (item == 0) {
    for (std::size_t i = 1; i < items_.size(); ++i)
      items_[i].Mark = TableMark::Chosen;
    return false;
  }
  TableChoiceItem& clicked = items_[static_cast<std::size_t>(item)];
  // Shift changes the clicked table only. It can take away the last chosen one, after which
  // ChosenCount is 0 and OkEnabled is false.
  if (shift) {
    clicked.Mark = clicked.Mark == TableMark::Chosen ? TableMark::Unchosen
                                                     : TableMark::Chosen;
    return true;
  }
  for (std::size_t i = 1; i < items_.size(); ++i)
    items_[i].Mark = TableMark::Unchosen;
  clicked.Mark = TableMark::Chosen;
  return false;
}

// Walking the items upwards gives the tabs in ascending order, which is the order
// SolveSeveralTables solves them in; item 3 gives tab 2.
std::vector<std::int32_t> TableChoices::ChosenTabs() const {
  std::vector<std::int32_t> tabs;
  for (std::size_t i = 1; i < items_.size(); ++i)
    if (items_[i].Mark == TableMark::Chosen)
      tabs.push_back(static_cast<std::int32_t>(i) - 1);
  return tabs;
}

std::int32_t FirstRunFromNumber(std::int32_t value, std::int32_t rows) {
  // A number above the row count falls back to 1 and not to the last row: with 10 rows, 12 gives
  // 1.
  return value >= 1 && value <= rows ? value : 1;
}

std::int32_t LastRunFromNumber(std::int32_t value, std::int32_t first,
                               std::int32_t rows) {
  // With first = 4 and 10 rows, 12 becomes 10, 2 becomes 4 and 7 stays.
  if (value > rows) return rows;
  if (value < first) return first;
  return value;
}

std::optional<std::int32_t> RunNumberOf(Real value) {
  // NaN has to be caught here: it would pass both range comparisons below, and converting it to an
  // integer is undefined.
  if (!std::isfinite(value)) return std::nullopt;
  // The value is rounded before the range test, so the test sees the number that is converted: 2.5
  // gives 3 and -2.5 gives -3.
  const Real rounded = std::round(value);
  constexpr Real kLow = std::numeric_limits<std::int32_t>::min();
  constexpr Real kHigh = std::numeric_limits<std::int32_t>::max();
  if (rounded < kLow || rounded > kHigh) return std::nullopt;
  return static_cast<std::int32_t>(rounded);
}

std::vector<RunVariableItem> RunVariables(const BlockRec& block) {
  std::vector<RunVariableItem> list;
  const auto listed = static_cast<std::int32_t>(block.AlphaVar.size());
  // Entries count from 1. The second condition keeps the index inside AlphaVar when NAlphaVar is
  // larger than the list.
  for (std::int32_t i = 1; i <= block.NAlphaVar && i < listed; ++i) {
    const std::int32_t var_no = block.AlphaVar[static_cast<std::size_t>(i)];
    const VariableRec* v = VariableAt(block, var_no);
    if (v == nullptr || v->InUse > 0 || v->isStringVar) continue;
    list.push_back({v->Name, var_no});
  }
  return list;
}

// The ends are text, so an end may be a variable's name. With UpdateGuesses and Backwards set, the
// result reads SolveTable /U /R 'Table 1' Rows=1..n. ShowUnitWarnings and UseDiagramInput are not
// written.
std::string SolveTableStatement(const SolveTableOptions& options,
                                const std::string& caption,
                                const std::string& first,
                                const std::string& last) {
  std::string s = "SolveTable ";
  if (options.UpdateGuesses) s += "/U ";
  if (options.StopOnError) s += "/S ";
  if (options.Backwards) s += "/R ";
  return s + "'" + caption + "' Rows=" + first + ".." + last;
}

// Program-wide settings of a table calculation: kept across documents,
// dropped with the shared area.
SolveTableMemory& SolveTableDialogMemory() {
  return OwnedState<SolveTableMemory>();
}

// The options come from two places: three from the document, ShowUnitWarnings from the memory of
// this program run. Backwards is not restored and starts as false.
SolveTableOptions StoredSolveTableOptions() {
  const DocumentWindowsRec& stored = G().DocumentWindows;
  SolveTableOptions o;
  o.UpdateGuesses = stored.UpdateGuessBox;
  o.StopOnError = stored.StoponErrorBox;
  o.UseDiagramInput = stored.UseDiagramW;
  o.ShowUnitWarnings = SolveTableDialogMemory().ShowUnitWarnings;
  return o;
}

void ResetIntegralsForTable(BlockRec& block) {
  // Slots count from 1, so the last usable index is one less than the size. An empty IntegralInfo
  // gives -1 and the loop does not run.
  const std::int32_t slots = std::min<std::int32_t>(
      block.NEqnIntegralVars,
      static_cast<std::int32_t>(block.IntegralInfo.size()) - 1);
  for (std::int32_t s = 1; s <= slots; ++s) {
    IntegralSlot& slot = block.IntegralInfo[static_cast<std::size_t>(s)];
    slot.FirstBlock = kAllBlocks;
    slot.LastBlock = 0;
    slot.TableRow = 0;
    slot.Pending = slot.Redo = false;
    slot.Current = slot.Previous = slot.Start;
    if (VariableRec* v = VariableAt(block, slot.VarNo)) v->Value = slot.Start;
  }
  // Every integral record of every equation is reset here, whether or not it is in table form;
  // PrepareTableIntegrals resets only those in table form.
  for (EquationRec* e = block.FirstEqnHndl; e; e = e->NextEqn)
    for (IntegralRec* rec = e->FirstIntegral; rec; rec = rec->Next)
      ResetIntegralRec(*rec);
}

namespace {

TableFormRec* ParametricWindow() {
  // The pointer is borrowed from the list of table forms and may be null, so callers test it
  // before use.
  return TableForms()[kParametricKind].get();
}

std::int32_t ParametricRows() { return G().TableNR[kParametricKind]; }

// Asks whether to go on with the default run when a run variable is out
// of range; answers Yes where warnings are not shown.
bool ContinueWithDefault(const std::string& name, std::int32_t low,
                         std::int32_t high, std::int32_t value) {
  if (!G().WarningsEnabled) return true;
  const std::string text =
      MessageWithArgs(kMsgRunVariableRange, name, std::to_string(low),
                      std::to_string(high), std::to_string(value));
  // Any answer other than Yes counts as No.
  return ShowMessageDlg(text, kYesNoWarning, /*sound=*/true) == kResultYes;
}

// Null stands both for no main block and for a number VariableAt finds nothing for.
// RunRangeWithoutDialog uses this to tell whether an end comes from a variable.
const VariableRec* SolveTableDlgModelMainVariable(std::int32_t var_no) {
  const Globals& g = G();
  return g.MainBlock ? VariableAt(*g.MainBlock, var_no) : nullptr;
}

// A run from a run variable within [low, rows], else `fallback` when the
// user agrees; nullopt keeps the dialog open.
std::optional<std::int32_t> RunFromVariable(std::int32_t var_no,
                                            std::int32_t low,
                                            std::int32_t fallback) {
  const std::int32_t rows = ParametricRows();
  const VariableRec* v = SolveTableDlgModelMainVariable(var_no);
  const std::optional<std::int32_t> run =
      v ? RunNumberOf(v->Value) : std::nullopt;
  // Both bounds are inclusive. With low = 1 and 10 rows, 9.6 rounds to 10 and is taken, while 12.4
  // rounds to 12 and leads to the question.
  if (run && *run >= low && *run <= rows) return *run;
  // A missing variable or a value without a run number is shown in the message as the smallest
  // int32.
  const std::int32_t shown =
      run ? *run : std::numeric_limits<std::int32_t>::min();
  if (!ContinueWithDefault(v ? v->Name : "", low, rows, shown))
    return std::nullopt;
  return fallback;
}

std::int32_t SpinValue(const std::string& text) {
  try {
    std::size_t used = 0;
    const long long n = std::stoll(text, &used);
    // stoll stops at the first character it can't read, so text with a tail such as "12a" is
    // refused here and gives 0.
    if (used != text.size()) return 0;
    // Clamping to -1..100000 makes the cast to int32 lossless and still leaves a number beyond the
    // spin limits outside them.
    return static_cast<std::int32_t>(
        std::clamp<long long>(n, -1, kMaxRunSpin + 1LL));
  } catch (...) {
    // stoll throws for empty text, text without a number and a number too large for long long. The
    // 0 then becomes run 1 as a first run, or the first run as a last run.
    return 0;
  }
}

// Sets the single table's range; false when the dialog is to stay open.
bool ResolveRange(const SolveTableChoices& c, TableFormRec& form) {
  Globals& g = G();
  const std::int32_t rows = ParametricRows();
  std::int32_t first = 1;
  if (c.First.VarNo == 0) {
    first = FirstRunFromNumber(SpinValue(c.First.SpinText), rows);
  } else {
    const auto run = RunFromVariable(c.First.VarNo, 1, 1);
    if (!run) return false;
    first = *run;
  }
  std::int32_t last = rows;
  if (c.Last.VarNo == 0) {
    last = LastRunFromNumber(SpinValue(c.Last.SpinText), first, rows);
  } else {
    // The last run is checked against the first one just resolved: with first = 4 and 10 rows, a
    // variable worth 3 brings up the question, and Yes takes row 10.
    const auto run = RunFromVariable(c.Last.VarNo, first, rows);
    if (!run) return false;
    last = *run;
  }
  // Nothing is written until both ends are settled, so a No to either question leaves the form and
  // the global range as they were.
  form.FirstVarNo = c.First.VarNo;
  form.LastVarNo = c.Last.VarNo;
  g.TableRunFirst = first;
  g.TableRunLast = last;
  return true;
}

// The statement gets the variable's name rather than its present value, or the spin text as typed,
// even where ResolveRange limits the number.
std::string EndText(const RunEnd& end) {
  if (end.VarNo == 0) return end.SpinText;
  const VariableRec* v = SolveTableDlgModelMainVariable(end.VarNo);
  return v ? v->Name : end.SpinText;
}

void Record(const std::string& statement) {
  const Globals& g = G();
  if (g.MacroMemoAdd) g.MacroMemoAdd(statement);
}

// Backwards has no place in the request; it travels through TableRunBackwards, which must be set
// before DoSolveTable is called.
SolveTableRequest RequestFor(const SolveTableChoices& c) {
  SolveTableRequest r;
  r.update_guesses = c.Options.UpdateGuesses;
  r.stop_on_error = c.Options.StopOnError;
  r.dialog_open = true;
  r.selected_tables = static_cast<std::int32_t>(c.Tabs.size());
  r.after_run = c.AfterRun;
  r.use_diagram_inputs = c.Options.UseDiagramInput;
  return r;
}

// The range and options go into the document, which keeps them when it
// is saved.
void StoreChoices(const SolveTableChoices& c) {
  // The range is read from the globals and not from `c`, so for a single table ResolveRange must
  // have run first.
  Globals& g = G();
  DocumentWindowsRec& stored = g.DocumentWindows;
  stored.FirstRun = g.TableRunFirst;
  stored.LastRun = g.TableRunLast;
  stored.UpdateGuessBox = c.Options.UpdateGuesses;
  stored.StoponErrorBox = c.Options.StopOnError;
  stored.UseDiagramW = c.Options.UseDiagramInput;
  if (TableFormRec* form = ParametricWindow()) MultipleTableRefresh(*form);
}

bool Stopped(const SolveTableOutcome& outcome) {
  return outcome.error > 0 || outcome.compile_failed || G().UserStop;
}

SolveTableOkResult SolveOneTable(const SolveTableChoices& c,
                                 TableFormRec& form) {
  Globals& g = G();
  SolveTableOkResult result;
  const std::int32_t tab = c.Tabs.front();
  SwitchTableTab(form, tab);
  // Run variables are read from the main block, so changed equations are compiled before the range
  // is resolved. An error from that compile is cleared so that it doesn't carry over into the
  // solve.
  if (c.First.VarNo != 0 || c.Last.VarNo != 0) {
    (void)CompileIfChanged(/*update_residuals=*/true);
    ClearError(g);
  }
  // Leaving here comes before the statement is recorded, the options are stored and any run is
  // solved.
  if (!ResolveRange(c, form)) {
    result.KeptOpen = true;
    return result;
  }
  g.TableRunName.clear();
  Record(SolveTableStatement(c.Options, form.TableName(), EndText(c.First),
                             EndText(c.Last)));
  g.TableRunBackwards = c.Options.Backwards;
  StoreChoices(c);
  // During an animation the range and options are stored and the statement is recorded, but no
  // table is solved here: TablesSolved stays 0 and RunAfterMacros stays false.
  if (!AnimationRuns()) {
    SolveTableDialogMemory().RunAfterMacros =
        DoSolveTable(RequestFor(c)).run_after_macros;
    ++result.TablesSolved;
  }
  MultipleTableRefresh(form);
  g.TableRunName = form.TableName();
  return result;
}

// The First and Last ends of the choices are not used with several tables; each statement takes
// the global range as it stands after the tab switch.
SolveTableOkResult SolveSeveralTables(const SolveTableChoices& c,
                                      TableFormRec& form) {
  Globals& g = G();
  SolveTableOkResult result;
  ClearError(g);
  g.TableRunBackwards = c.Options.Backwards;
  const SolveTableRequest request = RequestFor(c);
  for (const std::int32_t tab : c.Tabs) {
    SwitchTableTab(form, tab);
    g.TableRunName = form.TableName();
    Record(SolveTableStatement(c.Options, form.TableName(),
                               std::to_string(g.TableRunFirst),
                               std::to_string(g.TableRunLast)));
    g.TableRunBackwards = c.Options.Backwards;
    const SolveTableOutcome outcome = DoSolveTable(request);
    // Each table overwrites this, so the last one solved decides whether the macro lines are due.
    SolveTableDialogMemory().RunAfterMacros = outcome.run_after_macros;
    ++result.TablesSolved;
    MultipleTableRefresh(form);
    // The test follows the count, so a table that fails is included: an error in the second of
    // four gives TablesSolved = 2.
    if (Stopped(outcome)) break;
  }
  // This runs after an early stop too. The document gets the global range as the last table left
  // it.
  StoreChoices(c);
  // Sound numbers start at 1 and the array at 0.
  PlaySoundNo(g.FormatInfo.Sounds[kSoundCompleted - 1]);
  return result;
}

}  // namespace

SolveTableOkResult SolveTableOk(const SolveTableChoices& choices) {
  Globals& g = G();
  SolveTableMemory& memory = SolveTableDialogMemory();
  TableFormRec* form = ParametricWindow();
  if (form == nullptr || choices.Tabs.empty()) return {};
  // A stop left from an earlier run would make Stopped end a series after its first table, so both
  // the flag and the pending request are cleared first.
  g.UserStop = false;
  g.services->ClearStopRequest();
  // Integration variables return to their start values before ResolveRange may read one as a run
  // number. This reset and the memory below stay changed even when the dialog is kept open.
  if (g.MainBlock) ResetIntegralsForTable(*g.MainBlock);
  memory.ShowUnitWarnings = choices.Options.ShowUnitWarnings;
  memory.SelectedTableCount = static_cast<std::int32_t>(choices.Tabs.size());
  memory.AllChosenLastTime = choices.AllChosen;
  memory.RunAfterMacros = false;
  if (choices.Tabs.size() == 1) return SolveOneTable(choices, *form);
  return SolveSeveralTables(choices, *form);
}

std::optional<TableRunRange> RunRangeWithoutDialog(const TableFormRec& form) {
  const Globals& g = G();
  const std::int32_t rows = ParametricRows();
  TableRunRange range = StoredTableRunRange();
  // An end without a variable in the main block keeps its stored run; ResolveRange instead takes
  // the spin text or asks.
  if (SolveTableDlgModelMainVariable(form.FirstVarNo) != nullptr) {
    const auto run = RunFromVariable(form.FirstVarNo, 1, 1);
    if (!run) return std::nullopt;
    range.first = *run;
  }
  if (SolveTableDlgModelMainVariable(form.LastVarNo) != nullptr) {
    // The lower bound is the first run as just resolved: with first = 5, a last variable worth 3
    // leads to the question, and Yes takes the row count.
    const auto run = RunFromVariable(form.LastVarNo, range.first, rows);
    if (!run) return std::nullopt;
    range.last = *run;
  }
  range.backwards = g.TableRunBackwards;
  return range;
}

}  // namespace kyv
