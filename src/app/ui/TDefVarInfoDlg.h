// TDefVarInfoDlg.h - the Default Variable Information dialog: a grid of
// the 26 letter records on DefVarInfoModel, with the style and digits
// menus, OK, Cancel, Store, Load and Help.
#pragma once

#include "app/DefVarInfoModel.h"
#include "core/ui/TDlgForm.h"

class QMenu;
class QPushButton;
class QTableWidget;

namespace kyv {

class TDefVarInfoDlg : public TDlgForm {
 public:
  explicit TDefVarInfoDlg(QWidget* parent = nullptr);

  DefVarInfoModel Model;
  QTableWidget* Grid() const { return grid_; }
  QPushButton* OkButton() const { return ok_; }
  QPushButton* StoreButton() const { return store_; }
  QPushButton* LoadButton() const { return load_; }
  QMenu* StyleMenu() const { return style_menu_; }
  QMenu* DigitMenu() const { return digit_menu_; }

  void OKBtnClick();
  void StoreClick();
  void LoadBTNClick();
  // A press in the style (4) or digits (5) column of `row`: the menu at
  // the cell; `popup` false builds it without showing it (for tests).
  void OpenFormatMenu(int row, int col, bool popup = true);

  void reject() override;

 private:
  void FillGrid();
  void FillRow(int row);
  void CellEdited(int row, int col);
  void GoToBadCell();

  QTableWidget* grid_ = nullptr;
  QPushButton* ok_ = nullptr;
  QPushButton* store_ = nullptr;
  QPushButton* load_ = nullptr;
  QMenu* style_menu_ = nullptr;
  QMenu* digit_menu_ = nullptr;
  int menu_row_ = 0;
  bool filling_ = false;
};

}  // namespace kyv
