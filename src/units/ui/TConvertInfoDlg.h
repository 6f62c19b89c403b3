// TConvertInfoDlg.h - the Unit Conversion Information dialog: dimensions
// and their units as two lists over ConvertInfoModel, the factor between
// the two units chosen, and Copy of one unit name.
#pragma once

#include "core/ui/TDlgForm.h"
#include "units/ConvertInfoModel.h"

class QLabel;
class QListWidget;
class QPushButton;

namespace kyv {

class TConvertInfoDlg : public TDlgForm {
 public:
  explicit TConvertInfoDlg(QWidget* parent = nullptr);

  // Shows the model's lists; false (the dialog is not to be shown) when
  // the units table is empty.
  bool FormActivate();
  void DimensionBoxClick(int row);
  void UnitsBoxClick(int row);
  void CopyBtnClick();

  const ConvertInfoModel& Model() const { return model_; }
  QListWidget* DimensionBox() const { return dimension_box_; }
  QListWidget* UnitsBox() const { return units_box_; }
  QLabel* DLabel() const { return d_label_; }
  QLabel* ConvValue() const { return conv_value_; }
  QLabel* ConInvValue() const { return con_inv_value_; }
  QPushButton* CopyBtn() const { return copy_; }

  int exec() override;

 private:
  void ShowUnits();
  void ShowTexts();

  ConvertInfoModel model_;
  QListWidget* dimension_box_ = nullptr;
  QListWidget* units_box_ = nullptr;
  QLabel* d_label_ = nullptr;
  QLabel* conv_value_ = nullptr;
  QLabel* con_inv_value_ = nullptr;
  QPushButton* copy_ = nullptr;
  QPushButton* ok_ = nullptr;
};

}  // namespace kyv
