// DiagramCalcButtonDialog.h - the calculate button dialog's rules without
// its window: the Parametric table list, what each action shows, and
// Delete.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kyv {

// The actions of a calculate button (its Tag).
enum class CalcButtonAction : std::int32_t {
  Solve = 0,
  SolveTable = 1,
  MinMax = 2,
  MinMaxTable = 3,
  Uncertainty = 4,
  UncertTable = 5,
};

// The table list: entry 0 then the tables' names.
struct CalcTableList {
  std::vector<std::string> Entries;
  std::int32_t Selected = -1;
  bool Enabled = false;
};

// The list for the Parametric tables `names` (none when there are no
// tables) with the current table `current` (0-based, -1 for none).
CalcTableList CalcButtonTableList(const std::vector<std::string>& names,
                                  std::int32_t current);

// What an action shows: the table list beside its button, and whether
// "Skip confirmations" may be checked (else it is disabled and unchecked).
struct CalcActionLook {
  bool TableListShown = false;
  bool SkipEnabled = true;
};
CalcActionLook CalcButtonActionLook(std::int32_t action);

// The entry the table list selects for a stored TableID: that entry, or 0
// when the list has none such.
std::int32_t CalcTableEntry(const CalcTableList& list, std::int32_t table_id);

// Delete: the caption and action handed back before the dialog closes
// with the Delete result (3).
struct CalcDeleteResult {
  std::string Caption = "Calculate";
  std::int32_t Action = 0;
  int ModalResult = 3;
};

}  // namespace kyv
