// NewTable.cpp - new Parametric tables and the New Parametric Table
// dialog's model.
#include "tables/NewTable.h"

#include <algorithm>
#include <new>
#include <unordered_set>
#include <utility>

#include "core/document/Disposal.h"
#include "core/document/DocumentStatus.h"
#include "core/errors/Messages.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/BlockRec.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/model/TableRecs.h"
#include "core/text/TextRoutines.h"
#include "platform/FixedText.h"
#include "tables/TableForm.h"
#include "tables/TableTabs.h"
#include "tables/TableWindow.h"
#include "tables/data/TableColumns.h"
#include "tables/data/TableKinds.h"
#include "tables/data/TableUndo.h"

namespace kyv {

// Makes Parametric tables and runs the model behind the dialog that creates them or edits their
// columns. Both work through shared globals: the run and column counts, the run range, and
// ParametricColumnVars, the main-block variable number of each column. In the first mode OK sets
// these globals and makes and names a tab; in the other, Apply switches to each selected tab and
// rebuilds its columns from the table list. FormActivate has to run before the lists are used,
// since it fills them and takes the copies that Cancel swaps back. FormDestroy ends either mode by
// restoring the dialog flag and the held tab.
static constexpr std::size_t kLongTextCapacity = 255;
static constexpr char kCopySuffix[] = "(copy)";

static TableFormRec* NewTableParametricForm() {
  return TableForms()[kParametricKind].get();
}

static std::vector<std::unique_ptr<MultipleTableRec>>& ParametricList() {
  return G().TableLists[kParametricKind];
}

static std::int32_t ParametricTabCount() {
  return static_cast<std::int32_t>(ParametricList().size());
}

// Null covers both a missing main block and a number VariableAt does not find, so callers need one
// test.
static const VariableRec* NewTableMainVariable(std::int32_t var_no) {
  const BlockRec* main = G().MainBlock;
  return main ? VariableAt(*main, var_no) : nullptr;
}

// The text is written after SetError so that it is the one left standing for this error.
static void SetFreeTextError(const std::string& text) {
  SetError(kErrFreeText);
  ErrorState().ErrorText = text;
}

// Checks what a new table is made from; false with the error set.
static bool CheckNewTable(std::int32_t runs,
                          const std::vector<std::int32_t>& vars) {
  if (runs < 1 || runs > kMaxNewTableRuns) {
    SetFreeTextError("The number of runs of a new table must be between 1 "
                     "and 999,999.");
    return false;
  }
  if (vars.empty()) {
    SetFreeTextError("A new table needs at least one column.");
    return false;
  }
  // One unknown number refuses the whole list, and this happens before any global is changed.
  for (const std::int32_t n : vars) {
    if (NewTableMainVariable(n)) continue;
    SetError(kErrInternalCompile);
    return false;
  }
  return true;
}

// The tabs stay as they were when the new table could not be made.
struct HeldParametricState {
  std::int32_t rows, columns, first_run, last_run;
  std::vector<std::int32_t> vars;
};

// Copies the column list along with the counts, so the held state does not follow later changes to
// the globals.
static HeldParametricState HoldParametricState() {
  const Globals& g = G();
  return {g.TableNR[kParametricKind], g.TableNC[kParametricKind],
          g.TableRunFirst, g.TableRunLast, g.ParametricColumnVars};
}

// Puts back the globals only; tabs and their columns are not touched here.
static void PutBack(const HeldParametricState& held) {
  Globals& g = G();
  g.TableNR[kParametricKind] = held.rows;
  g.TableNC[kParametricKind] = held.columns;
  g.TableRunFirst = held.first_run;
  g.TableRunLast = held.last_run;
  g.ParametricColumnVars = held.vars;
}

// The grid shows each column at its own width again.
static void ResetGridWidths(TableFormRec& form) {
  // Entry 0 is the row header, so three columns need four entries. Without a current table one
  // entry remains, which keeps the write to index 0 valid.
  const MultipleTableRec* table = CurrentTableOf(form);
  const std::size_t columns = table ? table->Links.size() : 0;
  form.GridColWidths.assign(columns + 1, kOwnColumnWidth);
  form.GridColWidths[0] = RowHeaderWidth(form);
}

static std::vector<VarListItem>& NewTableListOf(std::vector<VarListItem>& vars,
                                                std::vector<VarListItem>& table,
                                                VarListId id) {
  return id == VarListId::Variables ? vars : table;
}

static std::vector<std::int32_t> Numbers(const std::vector<VarListItem>& list) {
  std::vector<std::int32_t> numbers;
  for (const VarListItem& item : list) numbers.push_back(item.N);
  return numbers;
}

// The text of main-block variable `v` in the variable list, empty when it
// is not listed: array elements only when shown, no "@" names, none that
// the compile marked -9; in complex mode "x_i" is hidden and "x_r" is
// listed as "x".
static std::string ListedName(const VariableRec& v, bool show_arrays,
                              bool complex_mode,
                              const std::unordered_set<std::string>& names) {
  const std::string& name = v.Name;
  if (name.empty() || name.front() == '@' || v.InUse == -9) return {};
  if (!show_arrays && name.back() == ']') return {};
  // A name of two characters or fewer has nothing in front of a "_r" tail; cutting it would leave
  // an empty text, which means "not listed".
  if (!complex_mode || name.size() <= 2) return name;
  // The comparison is in upper case, as are the names FillVarList collects. With both "Z_r" and
  // "Z_i" present, "Z_r" gives base "Z" and tail "_R", finds "Z_I" and is listed as "Z". A "_r"
  // name without its partner keeps its full name.
  const std::string upper = UpperAscii(name);
  const std::string base = upper.substr(0, upper.size() - 2);
  const std::string tail = upper.substr(upper.size() - 2);
  if (tail == "_I" && names.count(base + "_R")) return {};
  if (tail == "_R" && names.count(base + "_I"))
    return name.substr(0, name.size() - 2);
  return name;
}

// The variables of the current table's columns, in column order.
static std::vector<std::int32_t> CurrentColumnVars() {
  const Globals& g = G();
  const TableFormRec* form = NewTableParametricForm();
  const MultipleTableRec* table = form ? CurrentTableOf(*form) : nullptr;
  // Without a current table the column list kept in the globals stands in.
  if (!table) return g.ParametricColumnVars;
  std::vector<std::int32_t> vars;
  for (const auto& link : table->Links) vars.push_back(link->VarNo);
  return vars;
}

}  // namespace kyv

// Checks first, then writes the size and run range to the globals, and only then makes the tab or
// window. ParametricColumnVars must already hold the wanted columns when this is called.
bool kyv::MakeParametricTable(std::int32_t runs, const std::string& name) {
  Globals& g = G();
  if (!CheckNewTable(runs, g.ParametricColumnVars)) return false;
  TableFormRec* form = NewTableParametricForm();
  // Done before the counts below are overwritten, while they still belong to the table that was
  // current.
  if (form) MultipleTableRefresh(*form);
  const HeldParametricState held = HoldParametricState();
  g.TableRunFirst = 1;
  g.TableRunLast = runs;
  g.TableNR[kParametricKind] = runs;
  g.TableNC[kParametricKind] =
      static_cast<std::int32_t>(g.ParametricColumnVars.size());
  const bool made = form ? MultipleTableSetup(*form) != nullptr
                         : CreateTableWindow(kParametricKind) != nullptr;
  // Looked up again because CreateTableWindow may just have made the form; the pointer from before
  // would still be null.
  form = NewTableParametricForm();
  if (!made || !form) {
    if (form) PutBack(held);
    return false;
  }
  // Uniqueness is the caller's part: OkFirstMode passes the name through FreeTableName first.
  form->TableName() = CutText(name, kLongTextCapacity);
  MultipleTableRefresh(*form);
  MarkChanged(StatusReason::TablesEdited);
  NoteTableWindow(kParametricKind, TableWindowEvent::Changed);
  return true;
}

// Two tabs give "Table 3". The number comes from the count of tabs and not from their names, so
// the proposal can match an existing name; FreeTableName settles that on OK.
std::string kyv::ProposedTableName() {
  if (!NewTableParametricForm()) return DefaultTableName(kParametricKind);
  return "Table " + std::to_string(ParametricTabCount() + 1);
}

// With "Runs" and "Runs(copy)" both taken, the loop goes round twice and gives "Runs(copy)(copy)".
// Without a window there is nothing to clash with and the name comes back unchanged.
std::string kyv::FreeTableName(std::string name) {
  const TableFormRec* form = NewTableParametricForm();
  if (!form) return name;
  std::int32_t position = 0;
  while (ExistingName(*form, name, position)) name += kCopySuffix;
  return name;
}

// Each column is followed by a blank, the last one too. A long column list loses its end at the
// capacity, possibly in the middle of a name.
std::string kyv::NewTableStatement(const std::string& name, std::int32_t runs,
                                   const std::vector<std::string>& columns) {
  std::string statement =
      "NewTable '" + name + "'  Runs=" + std::to_string(runs) + " ";
  for (const std::string& column : columns) statement += column + " ";
  return CutText(statement, kLongTextCapacity);
}

// ----------------------------------------------------------------- dialog

kyv::NewTableDlgModel::NewTableDlgModel() {
  // The held tab number counts from 1, and -1 means there was no window. DialogOpen is saved
  // before it is set, so a dialog opened while the flag was already on leaves it on afterwards.
  Globals& g = G();
  const TableFormRec* form = NewTableParametricForm();
  hold_table_id_ = form ? form->MultipleTableID() : -1;
  ClearError();
  dialog_open_before_ = g.DialogOpen;
  g.DialogOpen = true;
}

kyv::NewTableDlgModel::~NewTableDlgModel() { FormDestroy(); }

// The table list is emptied before FillVarList, which leaves out whatever that list holds.
// InsertVars decides the mode here, so it must be set earlier. The copies are taken before the
// selector can switch tabs or Apply can change a column.
void kyv::NewTableDlgModel::FormActivate() {
  table_list_.clear();
  FillVarList();
  if (!InsertVars) {
    TableName = ProposedTableName();
    return;
  }
  SaveTableSnapshots();
  selector_.FillKind(kAllParametricTables, kParametricKind);
  ListCurrentTable();
}

std::string kyv::NewTableDlgModel::Caption() const {
  return InsertVars ? "Insert/Delete Variables" : "New Parametric Table";
}

bool kyv::NewTableDlgModel::SelectorEnabled() const {
  return InsertVars && TableNameBoxEnabled && selector_.Usable();
}

// The variable list is built anew, so its selection is lost and items sent back to its end return
// to their AlphaVar place. The table list stays as it is.
void kyv::NewTableDlgModel::SetShowArrayVars(bool show) {
  show_array_vars_ = show;
  FillVarList();
}

// Lists the main block's variables in AlphaVar order, without those already in the table list, so
// a variable is offered on one side only.
void kyv::NewTableDlgModel::FillVarList() {
  var_list_.clear();
  const BlockRec* main = G().MainBlock;
  if (!main) return;
  std::unordered_set<std::string> names;
  // The names are needed only to find the "_r" and "_i" partners, so outside complex mode the set
  // stays empty.
  if (main->doComplex)
    for (std::int32_t n = 1; n <= main->NVars; ++n)
      names.insert(UpperAscii(VariableAt(*main, n)->Name));
  std::unordered_set<std::int32_t> in_table;
  for (const VarListItem& item : table_list_) in_table.insert(item.N);
  // Entry 0 of AlphaVar is not used, so the last valid position is its size less 1. NAlphaVar 5
  // with a size of 5 stops at 4, and an empty AlphaVar gives at most -1 and lists nothing.
  const std::int32_t listed = std::min<std::int32_t>(
      main->NAlphaVar, static_cast<std::int32_t>(main->AlphaVar.size()) - 1);
  for (std::int32_t pos = 1; pos <= listed; ++pos) {
    const std::int32_t n = main->AlphaVar[static_cast<std::size_t>(pos)];
    const VariableRec* v = VariableAt(*main, n);
    if (!v || in_table.count(n)) continue;
    std::string text =
        ListedName(*v, show_array_vars_, main->doComplex, names);
    if (!text.empty()) var_list_.push_back({std::move(text), n, false});
  }
}

// Starts from an empty table list so that every listable variable is in the variable list, then
// moves each column's entry across in column order. Moves not yet applied are replaced by the
// columns of the current tab.
void kyv::NewTableDlgModel::ListCurrentTable() {
  table_list_.clear();
  FillVarList();
  for (const std::int32_t n : CurrentColumnVars()) {
    const auto found =
        std::find_if(var_list_.begin(), var_list_.end(),
                     [n](const VarListItem& item) { return item.N == n; });
    if (found != var_list_.end()) {
      table_list_.push_back({found->Text, n, false});
      var_list_.erase(found);
      continue;
    }
    const VariableRec* v = NewTableMainVariable(n);
    table_list_.push_back({v ? v->Name : std::string("??"), n, false});
  }
}

bool kyv::NewTableDlgModel::OkEnabled() const {
  if (table_list_.empty()) return false;
  return !InsertVars || selector_.OkEnabled();
}

static bool AnySelected(const std::vector<kyv::VarListItem>& list) {
  return std::any_of(list.begin(), list.end(),
                     [](const kyv::VarListItem& item) { return item.Selected; });
}

bool kyv::NewTableDlgModel::AddEnabled() const {
  return AnySelected(var_list_);
}

bool kyv::NewTableDlgModel::RemoveEnabled() const {
  return AnySelected(table_list_);
}

void kyv::NewTableDlgModel::ClickItem(VarListId list, std::int32_t index,
                                      bool shift) {
  const VarListId other_id = list == VarListId::Variables ? VarListId::Table
                                                          : VarListId::Variables;
  auto& own = NewTableListOf(var_list_, table_list_, list);
  // Comes before the index test, so a click below the last item still clears the other list.
  for (VarListItem& item : NewTableListOf(var_list_, table_list_, other_id))
    item.Selected = false;
  const auto count = static_cast<std::int32_t>(own.size());
  if (index < 0 || index >= count) return;
  auto at = [&own](std::int32_t i) -> VarListItem& {
    return own[static_cast<std::size_t>(i)];
  };
  at(index).Selected = !at(index).Selected;
  if (!shift || list != VarListId::Variables) return;
  // The search goes upward first and turns downward only when nothing above is selected. With
  // items 2 and 8 selected, a Shift click on 5 settles on 2.
  std::int32_t other = index - 1;
  while (other >= 0 && !at(other).Selected) --other;
  if (other < 0) {
    other = index + 1;
    while (other < count && !at(other).Selected) ++other;
    if (other >= count) return;
  }
  // Both ends are left out: for 5 and 2 this selects 3 and 4. The clicked item keeps the state its
  // toggle gave it.
  for (std::int32_t i = std::min(index, other) + 1; i < std::max(index, other);
       ++i)
    at(i).Selected = true;
}

// When `selected` is shorter than the list, the items beyond it keep their state. The other list's
// selection is not cleared, unlike in ClickItem.
void kyv::NewTableDlgModel::SetSelection(VarListId list,
                                         const std::vector<bool>& selected) {
  auto& items = NewTableListOf(var_list_, table_list_, list);
  for (std::size_t i = 0; i < items.size() && i < selected.size(); ++i)
    items[i].Selected = selected[i];
}

void kyv::NewTableDlgModel::MoveSelected(VarListId from) {
  auto& source = NewTableListOf(var_list_, table_list_, from);
  auto& destination = NewTableListOf(
      var_list_, table_list_,
      from == VarListId::Variables ? VarListId::Table : VarListId::Variables);
  // The items are copied out in list order, with their selection dropped, before the source is
  // thinned; the copies then go to the destination in that same order.
  std::vector<VarListItem> moved;
  for (const VarListItem& item : source)
    if (item.Selected) moved.push_back({item.Text, item.N, false});
  std::erase_if(source, [](const VarListItem& item) { return item.Selected; });
  // Insert Column puts the new columns after the one it was given; what
  // goes back to the variable list goes to its end.
  if (AddAfterColumn < 0 || from != VarListId::Variables) {
    destination.insert(destination.end(), moved.begin(), moved.end());
    return;
  }
  // A column number counted from 1 is also the index just after that column. With AddAfterColumn
  // 2, moving X and Y into A B C gives A B X Y C. AddAfterColumn itself does not advance, so a
  // later move of Z gives A B Z X Y C.
  auto at = static_cast<std::size_t>(AddAfterColumn);
  for (VarListItem& item : moved) {
    // Keeps the insert position valid when the list has become shorter than AddAfterColumn.
    at = std::min(at, destination.size());
    destination.insert(destination.begin() + static_cast<std::ptrdiff_t>(at),
                       std::move(item));
    ++at;
  }
}

void kyv::NewTableDlgModel::IncludeBtnClick() {
  MoveSelected(VarListId::Variables);
}

void kyv::NewTableDlgModel::ExcludeBtnClick() { MoveSelected(VarListId::Table); }

// Between the lists a drop is an ordinary move of the selection and the row is ignored. Within the
// table list it moves one item; within the variable list it does nothing.
void kyv::NewTableDlgModel::Drop(VarListId from, VarListId onto,
                                 std::int32_t row, std::int32_t focused) {
  if (from != onto) {
    MoveSelected(from);
    return;
  }
  if (onto != VarListId::Table || table_list_.empty()) return;
  std::vector<std::int32_t> selected;
  for (std::size_t i = 0; i < table_list_.size(); ++i)
    if (table_list_[i].Selected) selected.push_back(static_cast<std::int32_t>(i));
  if (selected.empty()) return;
  // Only one item is moved even when several are selected; the focused one is then taken, and a
  // focus outside the list ends the drop.
  const std::int32_t moving = selected.size() == 1 ? selected[0] : focused;
  const auto count = static_cast<std::int32_t>(table_list_.size());
  if (moving < 0 || moving >= count) return;
  // The target is the row the item has after the move: dragging row 0 of A B C D to row 2 gives B
  // C D and then B C A D. A row past the end becomes the last one, which is still a valid insert
  // position after the erase.
  const std::int32_t target = std::clamp(row, 0, count - 1);
  VarListItem item = table_list_[static_cast<std::size_t>(moving)];
  table_list_.erase(table_list_.begin() + moving);
  table_list_.insert(table_list_.begin() + target, std::move(item));
}

bool kyv::NewTableDlgModel::SelectorClick(std::int32_t item, bool shift) {
  const bool drop_down = selector_.Click(item, shift);
  TableFormRec* form = NewTableParametricForm();
  // Selector items from 1 up stand for tabs, so item 3 is tab index 2. A lower item switches no
  // tab and leaves the lists alone.
  if (item < 1 || !form) return drop_down;
  SwitchTableTab(*form, item - 1);
  ListCurrentTable();
  return drop_down;
}

bool kyv::NewTableDlgModel::OKBtnClick() {
  // Reset at each press, so the flag tells of this OK only.
  NameRefused = false;
  if (!OkEnabled()) return false;
  if (TableFormRec* form = NewTableParametricForm()) DisposeUncertainty(*form);
  if (!InsertVars) return OkFirstMode();
  // Apply can leave another tab current than the one the dialog opened on. Finish works on the tab
  // that is current then, and FormDestroy goes back to the held one.
  ApplyClick();
  TableFormRec* form = NewTableParametricForm();
  if (!form) return true;
  form->Visible = true;
  Finish(*form);
  return true;
}

bool kyv::NewTableDlgModel::OkFirstMode() {
  Globals& g = G();
  // Trimmed before the test for empty, so a name of blanks alone is refused too.
  std::string name =
      CutText(TrimSpaces(TableName), kLongTextCapacity);
  if (name.empty()) {
    // kSoundError counts from 1 while Sounds is indexed from 0.
    PlaySoundNo(g.FormatInfo.Sounds[kSoundError - 1]);
    NameRefused = true;
    return false;
  }
  for (const VarListItem& item : table_list_)
    if (item.N < 0) return false;
  if (TableFormRec* form = NewTableParametricForm()) {
    MultipleTableRefresh(*form);
    name = FreeTableName(name);
  }
  // Held before the column list is replaced. MakeParametricTable takes its own copy only after
  // that, so its PutBack would bring back the new list; this one brings back the old.
  const HeldParametricState held = HoldParametricState();
  g.ParametricColumnVars = Numbers(table_list_);
  if (!MakeParametricTable(Runs, name)) {
    PutBack(held);
    return false;
  }
  // Not null here, since MakeParametricTable returns true only when the form exists.
  TableFormRec* form = NewTableParametricForm();
  form->Visible = true;
  // The new tab is the last one, so its number equals the tab count. Holding it makes FormDestroy
  // stay on the new table instead of returning to the earlier one.
  hold_table_id_ = ParametricTabCount();
  if (g.MacroMemoAdd) {
    std::vector<std::string> columns;
    // Takes names from the main block and not from the list, where complex mode may show "x_r" as
    // "x".
    for (const std::int32_t n : g.ParametricColumnVars)
      if (const VariableRec* v = NewTableMainVariable(n))
        columns.push_back(v->Name);
    g.MacroMemoAdd(
        NewTableStatement(name, g.TableNR[kParametricKind], columns));
  }
  Finish(*form);
  return true;
}

// Last step of OK in both modes. It ties column i of the current table to item i of the table
// list, so the two must be in the same order.
void kyv::NewTableDlgModel::Finish(TableFormRec& form) {
  Globals& g = G();
  // Compiled equations keep tables by position and columns by number.
  DisposeCompiledEquations(0);
  g.ParametricColumnVars = Numbers(table_list_);
  if (MultipleTableRec* table = CurrentTableOf(form)) {
    // The smaller count keeps both indexes in range if the lengths differ.
    const std::size_t n = std::min(table->Links.size(), table_list_.size());
    for (std::size_t i = 0; i < n; ++i)
      table->Links[i]->VarNo = table_list_[i].N;
  }
  ResetGridWidths(form);
  MultipleTableRefresh(form);
  MarkChanged(StatusReason::TablesEdited);
  NoteTableWindow(kParametricKind, TableWindowEvent::Changed);
}

// Changes every selected tab from the one table list. A table that could not be changed is passed
// over and the rest still follow.
void kyv::NewTableDlgModel::ApplyClick() {
  TableFormRec* form = NewTableParametricForm();
  if (!InsertVars || !form || table_list_.empty()) return;
  MultipleTableRefresh(*form);
  for (const std::int32_t tab : selector_.SelectedTabs()) {
    // The selector gives tabs from 0 while MultipleTableID counts from 1, so tab 2 is current when
    // the ID is 3.
    if (tab + 1 != form->MultipleTableID()) SwitchTableTab(*form, tab);
    if (form->MultipleTableID() != tab + 1) continue;  // an entry was refused
    (void)ApplyToCurrent(*form);
  }
  MarkChanged(StatusReason::TablesEdited);
}

namespace kyv {

// A column of variable `item` for a table of `rows` runs: cells empty and
// to be calculated. Null after the out-of-memory message.
static std::unique_ptr<TDataLink> FreshColumn(const VarListItem& item,
                                              std::int32_t rows) {
  std::unique_ptr<TDataLink> link = NewDataLink(rows, kParametricTag);
  if (!link) return nullptr;
  link->VarNo = item.N;
  link->ColWidth = kDefaultColumnWidth;
  const VariableRec* v = NewTableMainVariable(item.N);
  // The list text, which can lack its "_r", serves only when the number has no variable.
  link->Title = v ? v->Name : item.Text;
  if (v) {
    link->LForm = v->DisplayF;
    link->isStrVar = v->isStringVar;
  }
  return link;
}

}  // namespace kyv

// Columns are matched by variable number: those that stay keep their cells, new ones start empty
// and the rest are freed. It works on the current table, so the caller switches tabs first.
bool kyv::NewTableDlgModel::ApplyToCurrent(TableFormRec& form) {
  Globals& g = G();
  MultipleTableRec* table = CurrentTableOf(form);
  if (!table) return false;
  MultipleTableRefresh(form);
  // From here the table has no columns until the new ones go in, so any early return must put
  // `old` back.
  std::vector<std::unique_ptr<TDataLink>> old = std::move(table->Links);
  table->Links.clear();
  // Mark 0 means that no list item has claimed the column.
  for (const auto& link : old) link->Mark = 0;
  // Mark becomes the column's new position, counted from 1. For columns A B C and the list C A D,
  // C gets 1, A gets 2 and B stays 0; D finds no column and is made below.
  for (std::size_t i = 0; i < table_list_.size(); ++i)
    for (const auto& link : old)
      if (link->VarNo == table_list_[i].N && link->Mark == 0)
        link->Mark = static_cast<std::int32_t>(i + 1);
  // Every new column is made before the table changes, so a failure
  // leaves the table as it was.
  std::vector<std::unique_ptr<TDataLink>> links(table_list_.size());
  for (std::size_t i = 0; i < table_list_.size(); ++i) {
    const auto mark = static_cast<std::int32_t>(i + 1);
    const auto kept = std::find_if(old.begin(), old.end(), [mark](auto& l) {
      return l && l->Mark == mark;
    });
    if (kept != old.end()) continue;
    // TableNR belongs to the current table, so the new column gets as many rows as its neighbours.
    links[i] = FreshColumn(table_list_[i], g.TableNR[kParametricKind]);
    if (!links[i]) {
      table->Links = std::move(old);
      return false;
    }
  }
  for (std::size_t i = 0; i < table_list_.size(); ++i) {
    const auto mark = static_cast<std::int32_t>(i + 1);
    // Columns already moved out are null, hence the test before Mark. After this loop links[i] is
    // set for each item, either by a kept column or by one made above, so its Column can be
    // written.
    for (auto& link : old)
      if (link && link->Mark == mark) links[i] = std::move(link);
    links[i]->Column = mark;
  }
  table->Links = std::move(links);  // columns left in `old` are freed
  const auto columns = static_cast<std::int32_t>(table_list_.size());
  g.TableNC[kParametricKind] = columns;
  g.ParametricColumnVars = Numbers(table_list_);
  ResetGridWidths(form);
  MultipleTableRefresh(form);
  NoteTableWindow(kParametricKind, TableWindowEvent::Changed);
  return true;
}

// Copies are kept in tab order, because RestoreTableSnapshots pairs them with tables by position.
void kyv::NewTableDlgModel::SaveTableSnapshots() {
  snapshots_.clear();
  TableFormRec* form = NewTableParametricForm();
  if (!form) return;
  MultipleTableRefresh(*form);
  try {
    for (const auto& table : ParametricList()) {
      // The copy joins the list only when it is complete, so running out of memory leaves whole
      // copies of the earlier tabs and no partial one.
      auto copy = std::make_unique<TableSnapshot>();
      copy->NR = table->NR;
      copy->NC = table->NC;
      copy->RowCount = table->RowCount;
      copy->ColCount = table->ColCount;
      copy->RowInfo = table->RowInfo;
      for (const auto& link : table->Links)
        copy->Columns.push_back(std::make_unique<TDataLink>(*link));
      snapshots_.push_back(std::move(copy));
    }
  } catch (const std::bad_alloc&) {
    // Tables without a copy stay as Apply leaves them.
    SetError(kErrNoMemoryForOperation);
  }
}

void kyv::NewTableDlgModel::RestoreTableSnapshots() {
  Globals& g = G();
  TableFormRec* form = NewTableParametricForm();
  if (!form || snapshots_.empty()) return;
  MultipleTableRefresh(*form);
  auto& list = ParametricList();
  const std::size_t n = std::min(list.size(), snapshots_.size());
  for (std::size_t i = 0; i < n; ++i) {
    TableSnapshot* copy = snapshots_[i].get();
    if (!copy) continue;
    MultipleTableRec& table = *list[i];
    // The swap hands the edited columns to the copy, and they are freed when the copies are
    // cleared below.
    std::swap(table.Links, copy->Columns);
    table.NR = copy->NR;
    table.NC = copy->NC;
    table.RowCount = copy->RowCount;
    table.ColCount = copy->ColCount;
    table.RowInfo = copy->RowInfo;
    // The display format is held by the variable as well as by the column, so the restored
    // columns' formats are written back to their variables.
    for (const auto& link : table.Links)
      if (g.MainBlock)
        if (VariableRec* v = VariableAt(*g.MainBlock, link->VarNo))
          v->DisplayF = link->LForm;
  }
  // Once the copies are gone, a second Cancel finds the list empty and changes nothing.
  snapshots_.clear();
  // The current table is loaded again from its restored record.
  const MultipleTableRec* current = CurrentTableOf(*form);
  if (!current) return;
  g.TableNR[kParametricKind] = current->NR;
  g.TableNC[kParametricKind] = current->NC;
  ResetGridWidths(*form);
  SwitchTableTab(*form, form->MultipleTableID() - 1);
  ManageRowInfo(*form);
  NoteTableWindow(kParametricKind, TableWindowEvent::Changed);
}

void kyv::NewTableDlgModel::CancelBtnClick() {
  // The first mode makes its table on OK alone, so there Cancel has no columns to put back.
  if (InsertVars) RestoreTableSnapshots();
}

void kyv::NewTableDlgModel::FormDestroy() {
  // The flag makes a later call, such as the destructor's, do nothing; otherwise it could reset
  // DialogOpen and switch tabs a second time.
  if (destroyed_) return;
  destroyed_ = true;
  G().DialogOpen = dialog_open_before_;
  snapshots_.clear();
  TableFormRec* form = NewTableParametricForm();
  // The held number is -1 when the dialog opened without a window, and it can exceed the count if
  // tabs have gone since; in both cases the current tab stays.
  if (!form || hold_table_id_ < 1 || hold_table_id_ > ParametricTabCount())
    return;
  SwitchTableTab(*form, hold_table_id_ - 1);
}
