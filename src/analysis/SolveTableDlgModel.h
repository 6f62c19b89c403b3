// SolveTableDlgModel.h - the Solve Table dialog without its widgets: which
// Parametric tables are chosen and the summary the closed list shows, the
// run range from run numbers or from run variables, the SolveTable
// statement it records, and its OK, which solves the chosen tables.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/errors/RunPolicies.h"
#include "platform/Real.h"

namespace kyv {

struct BlockRec;
struct TableFormRec;

// The mark of an item of the table list.
enum class TableMark : std::uint8_t {
  Unchosen = 1,
  Chosen = 2,
  All = 3,  // the "All Parametric Tables" item
};

inline constexpr char kAllTablesItem[] = "All Parametric Tables";

struct TableChoiceItem {
  std::string Caption;  // Windows-1252
  TableMark Mark = TableMark::Unchosen;
};

// The table list: item 0 is "All Parametric Tables", item i the tab i - 1
// of the Parametric window.
class TableChoices {
 public:
  // The captions of the tabs; the current tab is chosen, and every table
  // when all were chosen last time and there are several.
  void Fill(const std::vector<std::string>& captions, std::int32_t current_tab,
            bool all_chosen_last_time);

  const std::vector<TableChoiceItem>& Items() const { return items_; }
  std::int32_t TableCount() const;
  std::int32_t ChosenCount() const;
  // Every table chosen and there are several.
  bool AllChosen() const;
  // The list can be used: there is more than one table.
  bool ListEnabled() const { return TableCount() > 1; }
  // OK can be pressed: some table is chosen.
  bool OkEnabled() const { return ChosenCount() > 0; }
  // What the closed list shows (Windows-1252).
  std::string Summary() const;
  // A click on `item`: "All" chooses every table; with Shift a table
  // toggles, else it becomes the only one chosen. True when the list is to
  // stay open (a Shift-click on a table).
  bool Click(std::int32_t item, bool shift);
  // The 0-based tabs chosen, in list order.
  std::vector<std::int32_t> ChosenTabs() const;

 private:
  std::vector<TableChoiceItem> items_;
};

// The spin edits' limits.
inline constexpr std::int32_t kMinRunSpin = 1;
inline constexpr std::int32_t kMaxRunSpin = 99999;

// The first run from a run number: 1..rows is taken, anything else is 1.
std::int32_t FirstRunFromNumber(std::int32_t value, std::int32_t rows);
// The last run from a run number: below `first` it is `first`, above
// `rows` it is `rows`.
std::int32_t LastRunFromNumber(std::int32_t value, std::int32_t first,
                               std::int32_t rows);
// A run variable's value to the nearest integer (halves away from zero);
// nullopt when it is no finite number an int32 can hold.
std::optional<std::int32_t> RunNumberOf(Real value);

struct RunVariableItem {
  std::string Name;
  std::int32_t VarNo = 0;
};
// The variables that may give a run number: those of `block` in display
// order that are not solved for (InUse 0 or below) and hold no string.
std::vector<RunVariableItem> RunVariables(const BlockRec& block);

// The options the dialog records.
struct SolveTableOptions {
  bool UpdateGuesses = false;
  bool StopOnError = false;
  bool ShowUnitWarnings = true;
  bool UseDiagramInput = true;
  bool Backwards = false;
};

// "SolveTable /U /S /R 'caption' Rows=first..last", the options present
// as chosen; `first` and `last` as given.
std::string SolveTableStatement(const SolveTableOptions& options,
                                const std::string& caption,
                                const std::string& first,
                                const std::string& last);

// Where one end of the range comes from.
struct RunEnd {
  std::string SpinText;    // the spin edit's text as typed
  std::int32_t VarNo = 0;  // the run variable chosen, 0: the spin edit
};

// What OK works from.
struct SolveTableChoices {
  std::vector<std::int32_t> Tabs;  // 0-based, in list order
  bool AllChosen = false;
  RunEnd First;
  RunEnd Last;
  SolveTableOptions Options;
  // Called after every run (the table window shows its row).
  std::function<void(std::int32_t run)> AfterRun;
};

struct SolveTableOkResult {
  // A run variable was out of range and the user kept the dialog open:
  // nothing was solved.
  bool KeptOpen = false;
  std::int32_t TablesSolved = 0;  // DoSolveTable calls
};

// The dialog's choices kept between its openings in one program run.
struct SolveTableMemory {
  bool AllChosenLastTime = false;
  bool ShowUnitWarnings = true;
  std::int32_t SelectedTableCount = 0;
  // The last OK's runs leave the after-calculation macro lines due.
  bool RunAfterMacros = false;
};
SolveTableMemory& SolveTableDialogMemory();

// The dialog's defaults from the document's stored options.
SolveTableOptions StoredSolveTableOptions();

// Resets each integration variable of the main block for a new table:
// its block range to every block, its sums cleared, the variable back to
// its initial value.
void ResetIntegralsForTable(BlockRec& block);

// OK: the run range resolved (asking message 479 for a run variable out of
// range), the options stored in the document, the statement recorded and
// the chosen tables solved; with several tables the rest is skipped after
// an error or a stop, and the completed sound plays once.
SolveTableOkResult SolveTableOk(const SolveTableChoices& choices);

// The runs a table solves without the dialog: the stored range, an end
// that the table gives by a run variable taking that variable's rounded
// value (message 479 asked when it is out of range, Yes taking 1 or the
// row count). nullopt when the user said No.
std::optional<TableRunRange> RunRangeWithoutDialog(const TableFormRec& form);

}  // namespace kyv
