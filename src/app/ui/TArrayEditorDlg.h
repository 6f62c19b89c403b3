// TArrayEditorDlg.h - the Array Editor dialog on ArrayEditorModel: the
// array name list, the row and column sizes, the grid with Copy and Paste,
// the notation check box, OK, Cancel and Help.
#pragma once

#include <functional>

#include "app/ArrayEditorModel.h"
#include "core/ui/TDlgForm.h"

class QCheckBox;
class QComboBox;
class QPushButton;
class QSpinBox;
class QTableWidget;

namespace kyv {

class TArrayEditorDlg : public TDlgForm {
 public:
  // `text` is the Equations text the name list is made from.
  explicit TArrayEditorDlg(const std::string& text, QWidget* parent = nullptr);

  ArrayEditorModel Model;
  // The Equations editor's width in characters.
  int EditorWidth = 80;
  // Puts the block into the Equations window as one undo step.
  std::function<void(const TextEdit&)> WriteEdit;

  QComboBox* NameList() const { return names_; }
  QSpinBox* RowEdit() const { return rows_; }
  QSpinBox* ColEdit() const { return cols_; }
  QCheckBox* UseArrayNotation() const { return notation_; }
  QTableWidget* Grid() const { return grid_; }
  QPushButton* OkButton() const { return ok_; }

  void OKBtnClick();
  void CopyButtonClick();
  void PasteButtonClick();
  // Reads the chosen array into the grid (not for the prompt).
  void ArrayNameListChange();

 protected:
  // Enter moves the grid to its next row; it never presses OK.
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void ModelToGrid();
  void GridToModel();
  void SetGridHeadings();

  const std::string& text_;
  QComboBox* names_ = nullptr;
  QSpinBox* rows_ = nullptr;
  QSpinBox* cols_ = nullptr;
  QCheckBox* notation_ = nullptr;
  QTableWidget* grid_ = nullptr;
  QPushButton* ok_ = nullptr;
  bool filling_ = false;
};

}  // namespace kyv
