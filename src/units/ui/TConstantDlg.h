// TConstantDlg.h - the Constants dialog: a grid of the named constants over
// ConstantsDlgModel, Paste of a name into the Equations window, Add, Done
// and Store.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "core/ui/TDlgForm.h"
#include "units/ConstantsDlgModel.h"

class QPushButton;
class QTableWidget;

namespace kyv {

class TNewConstDlg;

class TConstantDlg : public TDlgForm {
 public:
  explicit TConstantDlg(QWidget* parent = nullptr);
  ~TConstantDlg() override;

  // Puts a constant's name at the Equations window's caret.
  std::function<void(const std::string& name)> PasteName;
  // Shows the Add New Constant dialog; modal by default.
  std::function<int(TNewConstDlg& dialog)> ShowNewConst;

  void GridHeaderClick(int column);
  void PasteBtnClick();
  void AddBtnClick();
  void CancelBtnClick();
  void StoreBtnClick();

  const ConstantsDlgModel& Model() const { return *model_; }
  QTableWidget* Grid() const { return grid_; }
  QPushButton* PasteBtn() const { return paste_; }
  QPushButton* AddBtn() const { return add_; }
  QPushButton* DoneBtn() const { return done_; }
  QPushButton* StoreBtn() const { return store_; }

 protected:
  void reject() override;

 private:
  void FillGrid();
  void ShowButtons();
  void KeepSize();

  std::unique_ptr<ConstantsDlgModel> model_;
  QTableWidget* grid_ = nullptr;
  QPushButton* paste_ = nullptr;
  QPushButton* add_ = nullptr;
  QPushButton* done_ = nullptr;
  QPushButton* store_ = nullptr;
  bool closed_ = false;
};

}  // namespace kyv
