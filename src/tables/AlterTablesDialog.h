// AlterTablesDialog.h - the Alter Parametric Table Values dialog without
// its widgets: one column, chosen by title, set by rule or cleared over a
// range of runs in every Parametric table chosen, which also becomes the
// Solve Table run range; Cancel restores every table, and that range, as
// they were when the dialog opened.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/messages/ErrorNumbers.h"
#include "tables/TableForm.h"
#include "tables/TableSelector.h"
#include "tables/data/AlterValues.h"

namespace kyv {

inline constexpr int kAlterTablesHelpContext = 52;
inline constexpr std::int32_t kMaxAlterFirstRun = 99999;
inline constexpr std::int32_t kMaxAlterLastRun = 999999;

class AlterValuesDlgModel {
 public:
  // Copies of every Parametric column are kept for Cancel; the list holds
  // the current table's column names, the first chosen. Not Valid()
  // without a Parametric table.
  AlterValuesDlgModel();
  // Drops the copies; the table current at creation is current again.
  ~AlterValuesDlgModel();
  AlterValuesDlgModel(const AlterValuesDlgModel&) = delete;
  AlterValuesDlgModel& operator=(const AlterValuesDlgModel&) = delete;

  bool Valid() const { return valid_; }

  // A list entry chosen: the first value shows its run 1 (empty when that
  // is empty); a string column may only be cleared.
  void ListClick(std::int32_t index);
  // The selector changed: its first chosen tab (the first tab for the
  // "all" item) becomes current, the list is rebuilt from it and the runs
  // are 1 .. its run count.
  void TableIDBoxChange(std::int32_t item);

  // OK and Apply: each chosen table in tab order. The field refused (error
  // or unexpected sound played) or None when done; tables changed before a
  // refusal stay changed.
  AlterField FillTable();
  // Whether Cancel would undo values an Apply already entered (the dialog
  // asks first).
  bool CancelUndoesApply() const { return applied_; }
  // Every Parametric table, and the Solve Table run range, as they were
  // when the dialog opened.
  void Cancel();

  std::vector<std::string> Titles;  // column names of the current table
  std::int32_t ListIndex = -1;      // 0-based; -1 none chosen
  std::int32_t FirstRun = 1;
  std::int32_t LastRun = 10;
  bool SetValues = true;  // else "Clear Values"
  bool SetValuesEnabled = true;
  std::string FirstText;
  std::string SecondText;
  IncType Rule = IncType::LastValue;
  TableSelector Selector;
  bool SelectorEnabled = false;

 private:
  void FillTitles();
  AlterField FillOne(TableFormRec& form, const std::string& title);

  // The run ranges at opening: Solve Table's and each table's.
  struct HeldRange {
    std::int32_t first = 0;
    std::int32_t last = 0;
  };

  bool valid_ = false;
  bool applied_ = false;  // a fill wrote values since opening
  std::int32_t held_id_ = 0;
  HeldRange held_run_range_;
  std::vector<HeldRange> held_table_ranges_;
};

}  // namespace kyv
