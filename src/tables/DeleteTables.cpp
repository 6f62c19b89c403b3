// DeleteTables.cpp - the Delete Tables dialog's model.
#include "tables/DeleteTables.h"

#include <algorithm>

#include "core/document/Disposal.h"
#include "core/document/DocumentStatus.h"
#include "core/errors/Messages.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/model/TableRecs.h"
#include "tables/TableForm.h"
#include "tables/TableTabs.h"
#include "tables/TableWindow.h"

namespace kyv {

// Lists the tables of one kind, keeps which are chosen, builds the caption that counts them and
// deletes the chosen ones. FormActivate has to succeed first, as it fills the flags that the click
// handler and DeleteClick go by. A flag's index is also the table's index in the global list of
// that kind, so the list must not be reordered in between. After the deletions the window shows
// its first tab, or goes when no table is left.
static const char* KindWord(std::int32_t kind) {
  switch (kind) {
    case kParametricKind:
      return " Parametric ";
    case kLookupKind:
      return " Lookup ";
    case kArraysKind:
      return " Arrays ";
    default:
      return " Integral ";
  }
}

}  // namespace kyv

// The kind is checked before it serves as an index. MultipleTableID counts from 1, so the flag at
// index i is compared with i + 1.
bool kyv::DeleteTablesModel::FormActivate() {
  const Globals& g = G();
  entries_.clear();
  selected_.clear();
  if (TN < kParametricKind || TN > kIntegralKind) return false;
  const auto& list = g.TableLists[static_cast<std::size_t>(TN)];
  const TableFormRec* form = TableForms()[static_cast<std::size_t>(TN)].get();
  if (list.empty() || !form) return false;
  for (std::size_t i = 0; i < list.size(); ++i) {
    entries_.push_back(std::to_string(i + 1) + ". " + list[i]->Name);
    selected_.push_back(static_cast<std::int32_t>(i + 1) ==
                        form->MultipleTableID());
  }
  const std::int32_t n = SelectedCount();
  caption_ = "Delete " + std::to_string(n) + KindWord(TN) + "table" +
             (n > 1 ? "s" : "");
  return true;
}

void kyv::DeleteTablesModel::TableListBoxClick(
    const std::vector<bool>& selected) {
  // Extra flags in `selected` are ignored, and a shorter list leaves the remaining choices as they
  // were.
  for (std::size_t i = 0; i < selected_.size() && i < selected.size(); ++i)
    selected_[i] = selected[i];
  const std::int32_t n = SelectedCount();
  caption_ = std::string(TN == kLookupKind ? "Close " : "Delete ") +
             std::to_string(n) + KindWord(TN) + "table" + (n != 1 ? "s" : "");
}

std::int32_t kyv::DeleteTablesModel::SelectedCount() const {
  return static_cast<std::int32_t>(
      std::count(selected_.begin(), selected_.end(), true));
}

int kyv::DeleteTablesModel::HelpContext() const {
  return TN == kLookupKind ? kDeleteLookupHelpContext
                           : kDeleteTablesHelpContext;
}

void kyv::DeleteTablesModel::DeleteClick() {
  Globals& g = G();
  TableFormRec* form = TableForms()[static_cast<std::size_t>(TN)].get();
  if (!form) return;
  auto& list = g.TableLists[static_cast<std::size_t>(TN)];
  // Old errors are cleared so that the loop's test sees only those of these deletions; the first
  // one stops the rest.
  ClearError();
  // From the back, so that the positions still to come stay as listed.
  for (auto i = static_cast<std::int32_t>(selected_.size()) - 1;
       i >= 0 && !HasError(g); --i) {
    const auto at = static_cast<std::size_t>(i);
    if (!selected_[at] || at >= list.size()) continue;
    // The macro line is written before the deletion, while the table's name can still be read.
    if (TN == kLookupKind && g.MacroMemoAdd)
      g.MacroMemoAdd("DELETELOOKUP '" + list[at]->Name + "'");
    DeleteSingleTable(*form, i + 1);
  }
  MarkChanged(StatusReason::TablesEdited);
  if (!list.empty()) {
    SwitchTableTab(*form, 0);
  } else {
    DropTableWindow(TN);
  }
  DisposeCompiledEquations(1);
}
