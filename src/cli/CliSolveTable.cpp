// CliSolveTable.cpp - kyv-cli's /SOLVETABLE over the Parametric tables of
// the open document.
#include "cli/CliSolveTable.h"

#include <charconv>
#include <ostream>
#include <string>
#include <vector>

#include "analysis/MinMaxStatement.h"
#include "analysis/SolveTable.h"
#include "cli/CliReport.h"
#include "cli/CliUncertainty.h"
#include "compiler/CompileErrorReport.h"
#include "core/errors/Messages.h"
#include "core/errors/Reporter.h"
#include "core/errors/RunPolicies.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/model/TableRecs.h"
#include "macros/MacroRun.h"
#include "platform/Cp1252.h"
#include "platform/FixedText.h"
#include "tables/TableForm.h"
#include "tables/TableTabs.h"
#include "tables/data/TableCells.h"

namespace kyv {

namespace {

constexpr std::string_view kRangeSeparator = "..";

std::optional<std::int32_t> PositiveNumber(std::string_view text) {
  std::int32_t n = 0;
  const auto [end, ec] =
      std::from_chars(text.data(), text.data() + text.size(), n);
  if (ec != std::errc() || end != text.data() + text.size() || n < 1)
    return std::nullopt;
  return n;
}

// The 0-based tabs to solve: the one named `name`, or all.
std::vector<std::int32_t> ChosenTabs(std::string_view name) {
  const auto& list = G().TableLists[kParametricKind];
  std::vector<std::int32_t> tabs;
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (!list[i]) continue;
    if (name.empty() || EqualsNoCase(list[i]->Name, name))
      tabs.push_back(static_cast<std::int32_t>(i));
  }
  return tabs;
}

// The range of the current table: the given rows, else the one stored
// with the table, else the Solve Table range stored with the document,
// within the table's runs.
void SetRunRange(const std::optional<RunRange>& rows) {
  Globals& g = G();
  const std::int32_t runs = g.TableNR[kParametricKind];
  RunRange range{g.TableRunFirst, g.TableRunLast};
  if (range.last < 1) {
    const DocumentWindowsRec& stored = g.DocumentWindows;
    range = {stored.FirstRun, stored.LastRun};
  }
  if (range.last < 1) range = {1, runs};
  if (rows) range = *rows;
  g.TableRunFirst = std::max(range.first, 1);
  g.TableRunLast = std::min(range.last, runs);
  g.TableRunBackwards = false;
}

// The table shows a cell's uncertainty after this sign (Windows-1252).
constexpr std::string_view kPlusMinus = "\xB1";

std::string RawCellText(TableFormRec& form, std::int32_t row, std::int32_t col,
                        std::int32_t header_row = 0) {
  std::string text;
  bool is_input = false;
  (void)GetMyCell(form, form.MultipleTableID(), header_row ? header_row : row,
                  col, text, is_input, CellMode::TextOnly);
  return text;
}

std::string CellText(TableFormRec& form, std::int32_t row, std::int32_t col,
                     std::int32_t header_row = 0) {
  return ForConsole(RawCellText(form, row, col, header_row));
}

bool ShowsUncertainties(const TDataLink& column) {
  return column.UncertaintyPos >= 0 && !column.UncertData.empty();
}

// A cell that shows "value±uncertainty" as two tab-separated fields (the
// second empty without an uncertainty).
std::string SplitCellText(TableFormRec& form, std::int32_t run,
                          std::int32_t col) {
  const std::string text = RawCellText(form, run, col);
  const std::size_t sign = text.find(kPlusMinus);
  if (sign == std::string::npos) return ForConsole(text) + '\t';
  return ForConsole(text.substr(0, sign)) + '\t' +
         ForConsole(text.substr(sign + kPlusMinus.size()));
}

// The titles, then one line per run of the range.
std::string TableText(TableFormRec& form) {
  const Globals& g = G();
  const MultipleTableRec* table = CurrentTableOf(form);
  if (!table) return {};
  std::string text;
  for (const auto& column : table->Links) {
    if (column->Column > 1) text += '\t';
    const std::string title = CellText(form, 0, column->Column, kTitleRow);
    std::string units = CellText(form, 0, column->Column, kUnitsRow);
    if (!units.empty()) {
      units.insert(0, " [");
      units.push_back(']');
    }
    text += title;
    text += units;
    if (ShowsUncertainties(*column)) {
      text += '\t';
      text += Cp1252ToUtf8(std::string(kPlusMinus));
      text += title;
      text += units;
    }
  }
  text += '\n';
  for (std::int32_t run = g.TableRunFirst; run <= g.TableRunLast; ++run) {
    for (const auto& column : table->Links) {
      if (column->Column > 1) text += '\t';
      text += ShowsUncertainties(*column)
                  ? SplitCellText(form, run, column->Column)
                  : CellText(form, run, column->Column);
    }
    text += '\n';
  }
  return text;
}

}  // namespace

std::optional<RunRange> ParseRunRange(std::string_view text) {
  const std::size_t dots = text.find(kRangeSeparator);
  if (dots == std::string_view::npos) return std::nullopt;
  const auto first = PositiveNumber(text.substr(0, dots));
  const auto last = PositiveNumber(text.substr(dots + kRangeSeparator.size()));
  if (!first || !last || *first > *last) return std::nullopt;
  return RunRange{*first, *last};
}

TableSolveResult SolveParametricTables(std::string_view table,
                                       std::optional<RunRange> rows,
                                       const std::string& uncertainty,
                                       const MinMaxStatement* minmax,
                                       std::ostream& err) {
  Globals& g = G();
  TableSolveResult result;
  // The statement's own table and runs come before the options'.
  if (minmax && !minmax->table_name.empty()) table = minmax->table_name;
  if (minmax && minmax->first_run > 0)
    rows = RunRange{minmax->first_run, minmax->last_run};
  TableFormRec* form = TableForms()[kParametricKind].get();
  const std::vector<std::int32_t> tabs = ChosenTabs(table);
  if (!form || g.TableLists[kParametricKind].empty()) {
    SetError(kErrNoParametricTable);
    ReportPendingError(0, 0, -4);
    return result;
  }
  if (tabs.empty()) {
    err << "kyv-cli: no Parametric table is named '" << table << "'\n";
    return result;
  }
  MessageBoxReporter standard_error;
  SolveTableRequest request;
  request.reporter = &standard_error;
  request.summary_reported = true;
  request.update_guesses = g.DocumentWindows.UpdateGuessBox;
  request.stop_on_error = g.DocumentWindows.StoponErrorBox;
  if (minmax) {
    request.update_guesses = minmax->update_guesses;
    request.stop_on_error = minmax->stop_if_error;
  }
  request.selected_tables = static_cast<std::int32_t>(tabs.size());
  result.solved = true;
  for (const std::int32_t tab : tabs) {
    SwitchTableTab(*form, tab);
    SetRunRange(rows);
    if (!uncertainty.empty() &&
        !PrepareUncertaintyTableItems(uncertainty, err)) {
      result.solved = false;
      break;
    }
    if (minmax) {
      g.TableRunBackwards = minmax->reverse;
      if (!PrepareMinMaxTable(*minmax, *form, RunPolicy::Batch,
                              &standard_error)) {
        result.solved = false;
        break;
      }
    }
    const SolveTableOutcome outcome = DoSolveTable(request);
    // What the run left pending (a batch run keeps the text of a run
    // whose equations did not balance) is printed with its number.
    if (HasError(g) && !IsError(g, kErrUserStop)) ReportPendingError(0, 0, -4);
    // As after a Solve: the document's after-calculation lines, when the
    // runs left them due and --allow-macros lets them run.
    if (outcome.run_after_macros) (void)RunDocumentMacroLines(nullptr);
    if (outcome.error != 0 || outcome.compile_failed ||
        !outcome.failed_runs.empty())
      result.solved = false;
    if (tabs.size() > 1) result.text += ForConsole(form->TableName()) + '\n';
    result.text += TableText(*form);
    if (tabs.size() > 1) result.text += '\n';
    if (outcome.error == kErrUserStop) break;
  }
  return result;
}

}  // namespace kyv
