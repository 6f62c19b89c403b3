// TDeleteTableDlg.h - the Delete Tables dialog: the tables of a kind by
// position and name; Delete deletes the chosen ones, over
// DeleteTablesModel.
#pragma once

#include <cstdint>

#include "core/ui/TDlgForm.h"
#include "tables/DeleteTables.h"

class QListWidget;
class QPushButton;

namespace kyv {

class TDeleteTableDlg : public TDlgForm {
 public:
  // Lists the tables of `kind` (1 Parametric, 2 Lookup).
  TDeleteTableDlg(QWidget* parent, std::int32_t kind);

  // False when the kind has no table: the dialog is not to be shown.
  bool HasTables() const { return has_tables_; }
  DeleteTablesModel& Model() { return model_; }

  void DeleteClick();

  QListWidget* TableListBox = nullptr;
  QPushButton* Delete = nullptr;
  QPushButton* CancelBtn = nullptr;

 private:
  void TableListBoxClick();

  DeleteTablesModel model_;
  bool has_tables_ = false;
};

}  // namespace kyv
