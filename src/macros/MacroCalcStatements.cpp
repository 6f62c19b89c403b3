// MacroCalcStatements.cpp - SOLVETABLE, MINIMIZE, MAXIMIZE, UNCERTAINTY
// and the guess statements over the engines the dialogs drive.
#include "macros/MacroCalcStatements.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "analysis/DataDirectives.h"
#include "analysis/MinMaxStatement.h"
#include "analysis/SolveTable.h"
#include "analysis/Uncertainty.h"
#include "analysis/UncertaintyDlgModel.h"
#include "app/CalculationCommands.h"
#include "core/document/Bookkeeping.h"
#include "core/document/CompileSummary.h"
#include "core/document/DocumentStatus.h"
#include "core/document/VariableTable.h"
#include "core/errors/Messages.h"
#include "core/errors/RunPolicies.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/BlockRec.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/model/TableDataArea.h"
#include "core/model/VariableRec.h"
#include "core/settings/SearchFolders.h"
#include "core/text/NumberText.h"
#include "core/text/TextRoutines.h"
#include "entry/EngineEntry.h"
#include "macros/MacroRun.h"
#include "platform/FixedText.h"
#include "tables/TableForm.h"
#include "tables/TableTabs.h"
#include "tables/TableWindow.h"
#include "tables/data/TableKinds.h"

namespace kyv {

namespace {

// A part of a run range is read from at most this many characters.
inline constexpr std::size_t kRangePartCapacity = 30;

TableFormRec* ParametricWindow() {
  TableFormRec* form = TableForms()[kParametricKind].get();
  if (form == nullptr || TableData().TableLists[kParametricKind].empty())
    return nullptr;
  return form;
}

std::int32_t ParametricRows() { return TableData().TableNR[kParametricKind]; }

// Makes the Parametric table `name` (any letter case) current; false when
// no tab has that name.
bool SelectParametric(TableFormRec& form, std::string_view name) {
  const std::int32_t at = TablePositionNamed(kParametricKind, name);
  if (at <= 0) return false;
  if (form.MultipleTableID() != at) SwitchTableTab(form, at - 1);
  return true;
}

// The main program's variable `name`; 0 (no error left) when none.
std::int32_t MainVarNo(std::string_view name) {
  const BlockRec* main = G().MainBlock;
  if (main == nullptr || name.empty()) return 0;
  const std::int32_t n = GetVarNo(*main, name);
  ClearError();
  return n;
}

VariableRec* MainVar(std::int32_t n) {
  return n > 0 ? VariableAt(*G().MainBlock, n) : nullptr;
}

// The options /U, /S and /R of a table statement, taken wherever they
// stand.
struct TableOptions {
  bool update_guesses = false;
  bool stop_on_error = false;
  bool reverse = false;
};

// The next word, the table options among them taken and skipped.
std::string NextTableWord(std::string& rest, TableOptions* options) {
  while (true) {
    std::string word = GetNextToken(rest);
    if (options == nullptr) return word;
    if (word == "/U") {
      options->update_guesses = true;
    } else if (word == "/S") {
      options->stop_on_error = true;
    } else if (word == "/R") {
      options->reverse = true;
    } else {
      return word;
    }
  }
}

// A bound of a run range: a number, or a variable whose rounded value is
// taken; `bound` is left as it was when the part reads as neither.
void ReadRunBound(std::string_view part, std::int32_t& bound) {
  const std::string text(TrimSpaces(CutText(part, kRangePartCapacity)));
  if (text.empty()) return;
  const Real value = ResolveNumberArg(text);
  ClearError();
  if (value == kNotSet || !std::isfinite(static_cast<double>(value))) return;
  bound = static_cast<std::int32_t>(
      std::clamp<Real>(std::round(value), -1.0e9L, 1.0e9L));
}

// The run range words after a table name ("Rows=3..5", "3..5", "1 10"),
// each bound limited to the table's rows.
void ReadRunRangeWords(std::string& rest, TableOptions* options,
                       std::int32_t& first, std::int32_t& last) {
  std::string word = NextTableWord(rest, options);
  if (word.empty()) return;
  if (word.starts_with("ROW") || word.starts_with("RUN"))
    word = NextTableWord(rest, options);
  if (const std::size_t dots = word.find(".."); dots != std::string::npos) {
    ReadRunBound(word.substr(0, dots), first);
    ReadRunBound(TrimLeadingBlanks(std::string_view(word).substr(dots + 2)),
                 last);
  } else {
    ReadRunBound(word, first);
    ReadRunBound(NextTableWord(rest, options), last);
  }
}

void LimitRunRange(std::int32_t& first, std::int32_t& last) {
  const std::int32_t rows = ParametricRows();
  first = std::clamp(first, 1, std::max(rows, 1));
  last = std::clamp(last, 1, std::max(rows, 1));
  if (last < first) first = last;
}

// The runs of the current Parametric table solved as the Solve Table
// dialog solves them; a run that failed leaves the table runs' error.
void RunTableRange(std::int32_t first, std::int32_t last,
                   const TableOptions& options) {
  Globals& g = G();
  TableFormRec* form = ParametricWindow();
  if (form == nullptr) return;
  // The runs rewrite the table: an undo copy would restore stale values.
  DisposeUndo(*form);
  g.TableRunFirst = first;
  g.TableRunLast = last;
  g.TableRunBackwards = options.reverse;
  SolveTableRequest request;
  request.range = TableRunRange{first, last, options.reverse};
  request.update_guesses = options.update_guesses;
  request.stop_on_error = options.stop_on_error;
  const SolveTableOutcome outcome = DoSolveTable(request);
  MarkChanged(StatusReason::AnalysisStored);
  // The summary went to the warnings; the macro must not go on as if
  // every run had been solved.
  if (!HasError() && !outcome.failed_runs.empty())
    SetError(kErrTableRunsFailed, CutText(outcome.failed_runs, 120),
             "One or more errors", form->TableName());
  g.CurrentBlock = g.MainBlock;
}

// The options' check boxes as the document stores them.
void StoreTableOptions(const TableOptions& options) {
  DocumentWindowsRec& stored = G().DocumentWindows;
  stored.UpdateGuessBox = options.update_guesses;
  stored.StoponErrorBox = options.stop_on_error;
}

// An engine that ended without a result and without an error of its own
// (or with the stop it sets after a refusal it reported) gets one here,
// unless the user asked the run to stop.
void RequireResult(std::string_view keyword, std::string_view why) {
  Globals& g = G();
  if (HasError(g) && !IsError(g, kErrUserStop)) return;
  if (MacroState().user_abort || g.UserStop) return;
  SetError(kErrMacroCalcNoResult, keyword, why);
}

}  // namespace

// SOLVETABLE [/U] [/S] [/R] 'table' [Rows=]first..last
void MacroSolveTable(std::string&, MacroStatementContext& context) {
  std::string rest = context.UpperText;
  TableOptions options;
  const std::string keyword = NextTableWord(rest, nullptr);
  if (keyword != "SOLVETABLE") return;
  context.Handled = true;
  Globals& g = G();
  g.MinMaxMode = false;
  TableFormRec* form = ParametricWindow();
  if (form == nullptr) {
    SetError(kErrAlterValNoTable);
    return;
  }
  if (RefuseWhileBusy()) return;
  std::int32_t first = 1;
  std::int32_t last = ParametricRows();
  const std::string name =
      DeleteQuotes(ResolveStringArg(NextTableWord(rest, &options)));
  if (HasError()) return;
  if (!SelectParametric(*form, name)) {
    SetError(kErrNoSuchTable, name, "Parametric");
    return;
  }
  ReadRunRangeWords(rest, &options, first, last);
  (void)NextTableWord(rest, &options);
  LimitRunRange(first, last);
  g.UncertaintyMode = g.UncertaintyTableMode = false;
  StoreTableOptions(options);
  LogMacroText("Solving Table '" + form->TableName() + "'  Runs " +
                   std::to_string(first) + ".." + std::to_string(last),
               context);
  RunTableRange(first, last, options);
}

bool IsMinMaxKeyword(std::string_view upper) {
  const std::string_view word = upper.substr(0, upper.find_first_of(" \t"));
  return word == "MINIMIZE" || word == "MAXIMIZE" ||
         word == "MINIMIZETABLE" || word == "MAXIMIZETABLE";
}

// MINIMIZE [/METHOD=word] objective independent ...; the TABLE forms also
// take /U /S /R, /TABLE='name' and /ROWS=first..last.
void MacroMinMax(std::string& statement, MacroStatementContext& context) {
  if (!IsMinMaxKeyword(context.UpperText)) return;
  context.Handled = true;
  Globals& g = G();
  MinMaxStatement s;
  std::string problem;
  if (!ReadMinMaxStatement(statement, s, problem)) {
    SetError(kErrMacroCommandSyntax, CutText(statement, 120));
    return;
  }
  if (RefuseWhileBusy()) return;
  TableFormRec* form = nullptr;
  std::int32_t first = 0;
  std::int32_t last = 0;
  if (s.table) {
    form = ParametricWindow();
    if (form == nullptr) {
      SetError(kErrAlterValNoTable);
      return;
    }
    if (!s.table_name.empty() && TablePositionNamed(kParametricKind,
                                                    s.table_name) <= 0) {
      SetError(kErrNoSuchTable, s.table_name, "Parametric");
      return;
    }
  }
  // Checked: the settings may change now.
  MinMaxSettingsRec& settings = g.MinMaxSettings;
  settings.SetStopOnError(false);
  LogMacroText(statement, context);
  if (!s.table) {
    if (!RunMinMaxStatement(s, RunPolicy::MacroStatement, nullptr))
      RequireResult(s.maximise ? "MAXIMIZE" : "MINIMIZE",
                    "no optimum was found.");
    g.CurrentBlock = g.MainBlock;
    return;
  }
  // The run range survives the change of table.
  first = g.TableRunFirst;
  last = g.TableRunLast < 1 ? ParametricRows() : g.TableRunLast;
  if (!s.table_name.empty()) (void)SelectParametric(*form, s.table_name);
  if (s.first_run > 0) {
    first = s.first_run;
    last = s.last_run;
  }
  LimitRunRange(first, last);
  g.TableRunFirst = first;
  g.TableRunLast = last;
  g.TableRunBackwards = s.reverse;
  const TableOptions options{s.update_guesses, s.stop_if_error, s.reverse};
  StoreTableOptions(options);
  g.UncertaintyMode = g.UncertaintyTableMode = false;
  if (!PrepareMinMaxTable(s, *form, RunPolicy::MacroStatement, nullptr)) {
    RequireResult(s.maximise ? "MAXIMIZETABLE" : "MINIMIZETABLE",
                  "the table cannot be optimised.");
    return;
  }
  RunTableRange(first, last, options);
  g.MinMaxMode = false;
}

namespace {

// The next item word of an uncertainty list and the character that ended
// it: "=" for a measured variable, 0 at the end of the statement.
std::string NextItemWord(std::string& rest, char& separator,
                         TableOptions* options) {
  const Globals& g = G();
  while (true) {
    rest = std::string(TrimLeadingBlanks(rest));
    separator = 0;
    if (rest.empty()) return {};
    std::size_t end = 0;
    bool quoted = false;
    for (; end < rest.size(); ++end) {
      const char c = rest[end];
      if (c == '\'') quoted = !quoted;
      if (quoted) continue;
      if (c == ' ' || c == '\t' || c == '=' || c == ',' ||
          c == g.ListSeparator || c == g.ArgSeparator)
        break;
    }
    std::string word = rest.substr(0, end);
    if (end < rest.size()) {
      separator = rest[end];
      // A blank before "=" or the separator still belongs to the word.
      std::size_t next = end + 1;
      if (separator == ' ' || separator == '\t') {
        const std::size_t after = rest.find_first_not_of(" \t", end);
        if (after != std::string::npos &&
            (rest[after] == ',' || rest[after] == g.ListSeparator ||
             rest[after] == g.ArgSeparator)) {
          separator = rest[after];
          next = after + 1;
        }
      }
      rest.erase(0, next);
    } else {
      rest.clear();
    }
    if (word.empty()) continue;
    if (options != nullptr) {
      if (word == "/U") { options->update_guesses = true; continue; }
      if (word == "/S") { options->stop_on_error = true; continue; }
      if (word == "/R") { options->reverse = true; continue; }
    }
    return word;
  }
}

// The items of an uncertainty list as written: a word ended by "=" is a
// measured variable and the next word its uncertainty, an optional A or R
// and a number or the name of a variable. A number that does not read is
// kept as a name, which no variable has.
std::vector<UncertaintyItem> ReadStatementItems(std::string& rest,
                                                TableOptions* options) {
  std::vector<UncertaintyItem> items;
  char separator = 0;
  for (std::string word = NextItemWord(rest, separator, options);
       !word.empty(); word = NextItemWord(rest, separator, options)) {
    UncertaintyItem item;
    item.name = word;
    item.measured = separator == '=';
    if (item.measured) {
      char ignored = 0;
      item.written = NextItemWord(rest, ignored, nullptr);
      std::string text = item.written;
      if (!text.empty() && (text[0] == 'A' || text[0] == 'R')) {
        item.relative = text[0] == 'R';
        text.erase(0, 1);
      }
      std::int32_t error_pos = 1;
      if (!text.empty() && text[0] >= '0' && text[0] <= '9')
        item.value = ParseNumberText(text, error_pos);
      if (error_pos != 0) item.variable = text.empty() ? item.written : text;
    }
    items.push_back(std::move(item));
  }
  return items;
}

// Every variable of the main program outside the propagation's marks.
void ClearUncertaintyMarks() {
  const BlockRec* main = G().MainBlock;
  if (main == nullptr) return;
  for (std::int32_t n = 1; n <= main->NVars; ++n)
    if (VariableRec* v = VariableAt(*main, n)) v->UCXTra = 0;
}

void EndUncertaintyModes() {
  Globals& g = G();
  g.UncertaintyMode = g.UncertaintyTableMode = false;
}

}  // namespace

// UNCERTAINTY y, x=A0.1, z=Ru
// UNCERTAINTYTABLE [/U] [/S] [/R] 'table' [Rows=]first..last y, x=A0.1
void MacroUncertainty(std::string& statement, MacroStatementContext& context) {
  std::string rest = context.UpperText;
  const std::string keyword = GetNextToken(rest);
  const bool table_mode = keyword == "UNCERTAINTYTABLE";
  if (!table_mode && keyword != "UNCERTAINTY") return;
  context.Handled = true;
  Globals& g = G();
  TableOptions options;
  TableFormRec* form = nullptr;
  std::int32_t first = 1;
  std::int32_t last = 1;
  if (table_mode) {
    form = ParametricWindow();
    if (form == nullptr) {
      SetError(kErrAlterValNoTable);
      return;
    }
    last = ParametricRows();
    const std::string name =
        DeleteQuotes(ResolveStringArg(NextTableWord(rest, &options)));
    if (HasError()) return;
    if (!SelectParametric(*form, name)) {
      SetError(kErrAlterValNoTable);
      return;
    }
    last = std::min(last, ParametricRows());
    ReadRunRangeWords(rest, &options, first, last);
    LimitRunRange(first, last);
    g.TableRunFirst = first;
    g.TableRunLast = last;
    g.TableRunBackwards = options.reverse;
  } else {
    g.TableRunNo = 0;
  }
  if (RefuseWhileBusy()) return;
  g.MinMaxMode = false;
  ClearUncertaintyMarks();
  if (!CompileForUncertainty(nullptr, table_mode)) {
    EndUncertaintyModes();
    RequireResult(keyword, "the equations were not compiled.");
    return;
  }
  // The propagation solves the equations: they must be as many as the
  // variables they find, which Solve would report otherwise.
  const BlockRec& main = *g.MainBlock;
  if (!table_mode && main.NVarRefNo != main.NEqns) {
    std::string summary;
    GetCompileSummary(main, 0, /*compile_only=*/false, summary);
    EndUncertaintyModes();
    SetMacroError(summary);
    return;
  }
  if (table_mode) ClearUncertaintyPos(/*table_mode=*/true);
  UncertaintyRequest request;
  // Nobody is asked: a measured variable without uncertainty goes on.
  request.ask_missing = [](std::string_view) { return false; };
  UncertaintyChoiceRules rules;
  rules.table_mode = table_mode;
  if (!ChooseUncertaintyItems(
          ReadStatementItems(rest, table_mode ? &options : nullptr), rules,
          request)) {
    UncertaintyDlgModel::Close();
    EndUncertaintyModes();
    return;
  }
  LogMacroText(statement, context);
  if (!table_mode) {
    const UncertaintyOutcome outcome = PropagateUncertainty(request);
    UncertaintyDlgModel::Close();
    if (!outcome.propagated) {
      EndUncertaintyModes();
      RequireResult("UNCERTAINTY", "the uncertainties were not propagated.");
      return;
    }
    MarkResultsCurrent(StatusReason::RunSolved);
    if (g.CompileHooks.UpdateArraysTable) g.CompileHooks.UpdateArraysTable(true);
    if (!HasError()) RunExportRequests(0);
    return;
  }
  StoreTableOptions(options);
  const bool prepared = PrepareUncertaintyTable(request);
  UncertaintyDlgModel::Close();
  if (!prepared) {
    EndUncertaintyModes();
    RequireResult("UNCERTAINTYTABLE", "the table cannot be propagated.");
    return;
  }
  RunTableRange(first, last, options);
  if (HasError()) EndUncertaintyModes();
  form->ShowUncertainty = true;
  if (!HasError() && g.CompileHooks.UpdateArraysTable)
    g.CompileHooks.UpdateArraysTable(true);
}

void MacroUpdateGuesses(std::string&, MacroStatementContext& context) {
  if (!context.UpperText.starts_with("UPDATEGUESS")) return;
  context.Handled = true;
  if (RefuseWhileBusy()) return;
  LogMacroText("Updating guess values", context);
  UpdateGuessesFromValues(-1);
}

void MacroResetGuesses(std::string&, MacroStatementContext& context) {
  if (!context.UpperText.starts_with("RESETGUESS")) return;
  context.Handled = true;
  LogMacroText("Reseting guess values", context);
  // A running macro is not asked; a statement another program sends
  // outside a run is (message 242).
  (void)RunResetGuessesCommand();
}

void MacroReset(std::string&, MacroStatementContext& context) {
  if (!context.UpperText.starts_with("RESET ")) return;
  context.Handled = true;
  LogMacroText("Reseting guess values", context);
  Globals& g = G();
  std::string rest = context.UpperText.substr(6);
  for (std::string word = GetNextToken(rest); !word.empty();
       word = GetNextToken(rest)) {
    const std::int32_t n = MainVarNo(CutText(word, kRangePartCapacity));
    VariableRec* v = MainVar(n);
    if (v == nullptr) continue;
    v->InUse = 0;
    std::erase(g.MacroVarList, n);
  }
}

}  // namespace kyv
