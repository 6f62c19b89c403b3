// TableForm.cpp - the store of the table windows' records.
#include "tables/TableForm.h"

#include "core/model/OwnedState.h"
#include "tables/data/TableUndo.h"

namespace kyv {

// Keeps at most one owned window record per table kind, and resets the kind's current table and
// undo state whenever a record is made or freed.
struct TableFormStore {
  TableFormSlots forms;
};

TableFormSlots& TableForms() { return OwnedState<TableFormStore>().forms; }

TableFormRec& NewTableForm(std::int32_t kind) {
  auto form = std::make_unique<TableFormRec>();
  form->TN = kind;
  ForgetCurrentTable(kind);
  DisposeUndo(*form);
  auto& slot = TableForms().at(static_cast<std::size_t>(kind));
  // Assigning here destroys the kind's previous record, so references to it must not be kept.
  slot = std::move(form);
  return *slot;
}

void FreeTableForm(std::int32_t kind) {
  TableForms().at(static_cast<std::size_t>(kind)).reset();
  ForgetCurrentTable(kind);
  TableUndoCopy(kind) = UndoInfoRec{};
}

}  // namespace kyv
