// NewTable.h - a new Parametric table from variables of the main program
// (MakeParametricTable, the step the NEWTABLE macro statement runs), and
// the New Parametric Table dialog without its widgets: its two lists and
// the moves between them, the name and runs of a new table, and, in its
// Insert/Delete Variables mode, the columns of the chosen tables changed
// with Apply and put back with Cancel.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tables/TableForm.h"
#include "tables/TableSelector.h"

namespace kyv {

struct TDataLink;
struct TRowInfoItem;
struct TableFormRec;

inline constexpr std::int32_t kDefaultNewTableRuns = 10;
inline constexpr std::int32_t kMaxNewTableRuns = 999999;
inline constexpr int kNewTableHelpContext = 51;
inline constexpr char kAllParametricTables[] = "All Parametric Tables";

// Appends a Parametric table of `runs` runs named `name` (cut to 255
// characters) whose columns are the variables of ParametricColumnVars, and
// makes it current; the window is made when there is none. Runs outside
// 1..999,999 or no columns give error 100 and a variable outside the main
// block error 1206; then nothing is made. False after an error.
bool MakeParametricTable(std::int32_t runs, const std::string& name);

// The name proposed for a new table: "Table " and the number of
// Parametric tabs + 1.
std::string ProposedTableName();

// `name`, with "(copy)" appended until no Parametric tab has it (in any
// letter case).
std::string FreeTableName(std::string name);

// The recorded statement: "NewTable 'T'  Runs=10 A B ", held to 255.
std::string NewTableStatement(const std::string& name, std::int32_t runs,
                              const std::vector<std::string>& columns);

// One entry of the dialog's lists: the text shown and the variable's
// number in the main program.
struct VarListItem {
  std::string Text;  // Windows-1252
  std::int32_t N = 0;
  bool Selected = false;
};

enum class VarListId : std::uint8_t { Variables = 1, Table = 2 };

// The columns of one table as the dialog found them.
struct TableSnapshot {
  std::int32_t NR = 0;
  std::int32_t NC = 0;
  std::int32_t RowCount = 0;
  std::int32_t ColCount = 0;
  std::vector<std::unique_ptr<TDataLink>> Columns;
  std::vector<TRowInfoItem> RowInfo;
};

class NewTableDlgModel {
 public:
  // FormCreate: the tab to make current again at the end is the current
  // one.
  NewTableDlgModel();
  ~NewTableDlgModel();
  NewTableDlgModel(const NewTableDlgModel&) = delete;
  NewTableDlgModel& operator=(const NewTableDlgModel&) = delete;

  // Set by the opener before FormActivate.
  bool InsertVars = false;           // Insert/Delete Variables mode
  bool TableNameBoxEnabled = true;   // the selector may be used
  std::int32_t AddAfterColumn = -1;  // new columns go after it; -1 append

  // Fills the lists (and in the second mode the selector and the copies
  // of every table for Cancel).
  void FormActivate();

  std::string Caption() const;
  const std::vector<VarListItem>& VarList() const { return var_list_; }
  const std::vector<VarListItem>& TableList() const { return table_list_; }
  TableSelector& Selector() { return selector_; }
  const TableSelector& Selector() const { return selector_; }
  bool SelectorEnabled() const;

  bool ShowArrayVars() const { return show_array_vars_; }
  void SetShowArrayVars(bool show);
  std::string TableName;  // first mode
  std::int32_t Runs = kDefaultNewTableRuns;

  bool OkEnabled() const;
  bool AddEnabled() const;
  bool RemoveEnabled() const;

  // A click on item `index` of a list toggles it and clears the other
  // list's selection; with Shift in the variable list the items between it
  // and the nearest selected one above (else below) are selected too.
  void ClickItem(VarListId list, std::int32_t index, bool shift);
  // The selection of `list` as the keyboard left it.
  void SetSelection(VarListId list, const std::vector<bool>& selected);
  // Include (Add) and Exclude (Remove): the selected items move.
  void IncludeBtnClick();
  void ExcludeBtnClick();
  // A drop of a drag from `from` onto `onto`; `row` is the drop row in
  // the table list (used when it reorders).
  void Drop(VarListId from, VarListId onto, std::int32_t row,
            std::int32_t focused);

  // A click on selector item `item`; true when the list drops down again.
  // Choosing a tab makes it current and lists its columns.
  bool SelectorClick(std::int32_t item, bool shift);

  // OK: true when the dialog closes. An empty name sets NameRefused.
  bool OKBtnClick();
  bool NameRefused = false;
  // Apply (second mode): the lists become the columns of each selected
  // table.
  void ApplyClick();
  // Cancel (or the close button): the second mode restores every table.
  void CancelBtnClick();
  // FormDestroy: the copies go and the tab held becomes current. Run once;
  // the destructor runs it when nobody did.
  void FormDestroy();

  std::int32_t HoldTableID() const { return hold_table_id_; }

 private:
  void FillVarList();
  void ListCurrentTable();
  void MoveSelected(VarListId from);
  bool OkFirstMode();
  void Finish(TableFormRec& form);
  bool ApplyToCurrent(TableFormRec& form);
  void SaveTableSnapshots();
  void RestoreTableSnapshots();

  std::vector<VarListItem> var_list_;
  std::vector<VarListItem> table_list_;
  TableSelector selector_;
  bool show_array_vars_ = true;
  std::int32_t hold_table_id_ = -1;
  bool destroyed_ = false;
  bool dialog_open_before_ = false;
  // One copy per tab, taken at activation in the second mode.
  std::vector<std::unique_ptr<TableSnapshot>> snapshots_;
};

}  // namespace kyv
