// AlterTablesDialog.cpp - the Alter Parametric Table Values dialog's model.
#include "tables/AlterTablesDialog.h"

#include <algorithm>

#include "core/document/DocumentStatus.h"
#include "core/errors/Messages.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/model/TableRecs.h"
#include "core/text/NumberText.h"
#include "tables/TableForm.h"
#include "tables/TableTabs.h"
#include "tables/data/TableCells.h"

namespace kyv {

// Fills or clears one column, found by its header name, in every Parametric table tab that the
// selector covers. The constructor holds the current tab, the run ranges and a copy of each
// column; FillTable makes the tabs current in turn and has FillOne alter each; Cancel restores
// what was held, and the destructor drops the copies and returns to the first tab. The current tab
// and the run range are shared with the rest of the program, so the order of tab changes and range
// writes matters.
static TableFormRec* ParametricForm() {
  return TableForms()[kParametricKind].get();
}

static void PlaySound(int which) {
  PlaySoundNo(G().FormatInfo.Sounds[static_cast<std::size_t>(which - 1)]);
}

// Makes tab `tab` (0-based) current unless it is.
static void MakeTabCurrent(TableFormRec& form, std::int32_t tab) {
  // MultipleTableID counts from 1 and tab from 0, so tab 2 is ID 3. A needless switch would also
  // store the run range in the tab.
  if (form.MultipleTableID() != tab + 1) SwitchTableTab(form, tab);
}

AlterValuesDlgModel::AlterValuesDlgModel() {
  Globals& g = G();
  ClearError();
  TableFormRec* form = ParametricForm();
  // Without a form or a table valid_ stays false, and the destructor then leaves DialogOpen and
  // the tabs alone.
  if (!form || g.TableLists[kParametricKind].empty()) return;
  valid_ = true;
  g.DialogOpen = true;
  held_id_ = form->MultipleTableID();
  MultipleTableRefresh(*form);
  Selector.FillKind("All Parametric Tables", kParametricKind);
  SelectorEnabled = Selector.Usable();
  held_run_range_ = {g.TableRunFirst, g.TableRunLast};
  for (const auto& table : g.TableLists[kParametricKind]) {
    // Ranges are held by position in the list, and Cancel matches them the same way. Columns of
    // all tables are copied, because a fill may reach any tab.
    held_table_ranges_.push_back({table->FirstR, table->LastR});
    for (const auto& link : table->Links) KeepColumnCopy(*link);
  }
  const std::int32_t nr = std::max(g.TableNR[kParametricKind], 0);
  // A run range below 1 counts as not set: FirstRun then keeps its default and LastRun becomes the
  // number of rows, at least 1.
  if (g.TableRunFirst >= 1) FirstRun = g.TableRunFirst;
  LastRun = g.TableRunLast >= 1 ? g.TableRunLast : std::max(nr, 1);
  FillTitles();
}

AlterValuesDlgModel::~AlterValuesDlgModel() {
  if (!valid_) return;
  Globals& g = G();
  g.DialogOpen = false;
  for (const auto& table : g.TableLists[kParametricKind])
    for (const auto& link : table->Links) DropColumnCopy(*link);
  TableFormRec* form = ParametricForm();
  if (form && held_id_ >= 1) MakeTabCurrent(*form, held_id_ - 1);
}

void AlterValuesDlgModel::FillTitles() {
  Titles.clear();
  const TableFormRec* form = ParametricForm();
  const MultipleTableRec* table = form ? CurrentTableOf(*form) : nullptr;
  if (table)
    for (const auto& link : table->Links)
      Titles.push_back(TitleNamePart(link->Title));
  // An index of -1 still resets the fields, so nothing from the previous table stays on show.
  ListClick(Titles.empty() ? -1 : 0);
}

void AlterValuesDlgModel::ListClick(std::int32_t index) {
  ListIndex = index;
  FirstText.clear();
  SetValuesEnabled = true;
  const TableFormRec* form = ParametricForm();
  const MultipleTableRec* table = form ? CurrentTableOf(*form) : nullptr;
  if (!table || index < 0 ||
      index >= static_cast<std::int32_t>(table->Links.size()))
    return;
  const TDataLink& link = *table->Links[static_cast<std::size_t>(index)];
  // A string column can only be cleared here. Picking a numeric column later enables the choice
  // again but does not switch it back on.
  if (link.isStrVar) {
    SetValues = false;
    SetValuesEnabled = false;
    return;
  }
  if (!link.Data.empty() && link.Data[0] != kNoValue)
    FirstText = FormatValueNoSeparator(link.LForm, link.Data[0]);
}

void AlterValuesDlgModel::TableIDBoxChange(std::int32_t item) {
  TableFormRec* form = ParametricForm();
  if (!form) return;
  const std::vector<std::int32_t> tabs = Selector.SelectedTabs();
  std::int32_t tab = item >= 1 ? item - 1 : 0;
  // Item 3 means tab 2, unless the selector's tabs leave that one out; the first of them is then
  // shown. Items below 1 show tab 0.
  if (item >= 1 && !tabs.empty() &&
      std::find(tabs.begin(), tabs.end(), tab) == tabs.end())
    tab = tabs.front();
  MakeTabCurrent(*form, tab);
  // The rows are read after the switch, so that the range proposed covers the newly shown table.
  FirstRun = 1;
  LastRun = std::max(G().TableNR[kParametricKind], 1);
  FillTitles();
}

AlterField AlterValuesDlgModel::FillOne(TableFormRec& form,
                                        const std::string& title) {
  Globals& g = G();
  MultipleTableRec* table = CurrentTableOf(form);
  if (!table) return AlterField::None;
  const std::int32_t first = FirstRun;
  // The range is cut to each table's own rows: runs 5 to 20 become 5 to 12 in a table of 12, while
  // a first run of 15 is refused there. The logarithmic rule also needs a last row beyond the
  // first.
  const std::int32_t last = std::min(LastRun, table->NR);
  if (last < first || (SetValues && Rule == IncType::LastValuelog &&
                       first >= last)) {
    PlaySound(kSoundError);
    return AlterField::LastRow;
  }
  AlterRule rule;
  rule.Rule = Rule;
  if (SetValues) {
    if (!ReadAlterField(FirstText, rule.First)) {
      PlaySound(kSoundError);
      return AlterField::FirstValue;
    }
    if (!ReadAlterField(SecondText, rule.Second)) {
      PlaySound(kSoundError);
      return AlterField::IncorLast;
    }
    if (const AlterField bad = CheckAlterRule(rule, first, last);
        bad != AlterField::None) {
      PlaySound(kSoundError);
      return bad;
    }
  }
  // Set just before the first lasting change, this tells Cancel that the tab and the run ranges
  // have to be put back.
  applied_ = true;
  g.TableRunFirst = first;
  g.TableRunLast = last;
  table->FirstR = first;
  table->LastR = last;
  const auto found = std::find_if(
      table->Links.begin(), table->Links.end(),
      [&title](const auto& l) { return TitleNamePart(l->Title) == title; });
  // A table without such a column is no error: its run range has been set, its cells stay, and the
  // remaining tabs still get their turn.
  if (found == table->Links.end()) return AlterField::None;
  TDataLink& link = **found;
  // A string column that bears the name in this tab is cleared even when values are being set,
  // since the rule yields numbers.
  if (!SetValues || link.isStrVar)
    ClearColumnRows(form, link, first, last);
  else
    FillColumnByRule(form, link, rule, first, last);
  for (const auto& l : table->Links) FillSumAvg(form, l->Column);
  return AlterField::None;
}

AlterField AlterValuesDlgModel::FillTable() {
  // Even a fill that stops at a bad field may have changed earlier tabs.
  MarkChanged(StatusReason::TablesEdited);
  ClearError();
  TableFormRec* form = ParametricForm();
  if (!form) return AlterField::None;
  if (ListIndex < 0 || ListIndex >= static_cast<std::int32_t>(Titles.size())) {
    PlaySound(kSoundUnexpected);
    return AlterField::Column;
  }
  // The column is sought by name in each tab, because its position may differ from table to table.
  const std::string title = Titles[static_cast<std::size_t>(ListIndex)];
  for (const std::int32_t tab : Selector.SelectedTabs()) {
    MakeTabCurrent(*form, tab);
    // The tab that refused stays current, and the tabs after it are not reached.
    if (const AlterField bad = FillOne(*form, title); bad != AlterField::None)
      return bad;
  }
  return AlterField::None;
}

void AlterValuesDlgModel::Cancel() {
  Globals& g = G();
  // The tab current at opening first: a change of tab stores the run range
  // in the tab it leaves.
  TableFormRec* form = ParametricForm();
  if (applied_ && form && held_id_ >= 1) MakeTabCurrent(*form, held_id_ - 1);
  const auto& tables = g.TableLists[kParametricKind];
  for (std::size_t i = 0; i < tables.size(); ++i) {
    MultipleTableRec& table = *tables[i];
    for (const auto& link : table.Links)
      if (!link->CopyData.empty()) {
        RestoreColumnCopy(*link);
        // A new copy is taken at once, so that another Apply can be cancelled too.
        KeepColumnCopy(*link);
      }
    // A range set by Apply would point Solve Table at the undone runs.
    if (applied_ && i < held_table_ranges_.size()) {
      table.FirstR = held_table_ranges_[i].first;
      table.LastR = held_table_ranges_[i].last;
    }
  }
  if (applied_) {
    g.TableRunFirst = held_run_range_.first;
    g.TableRunLast = held_run_range_.last;
  }
  // A second Cancel without an Apply in between leaves the tab and the ranges alone.
  applied_ = false;
}

}  // namespace kyv
