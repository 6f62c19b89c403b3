// TNewConstDlg.h - the Add New Constant dialog: a name, a description and
// either a value in SI and English units (one converted from the other)
// or a string; OK checks them through NewConstantOk.
#pragma once

#include "core/model/ConstantRec.h"
#include "core/ui/TDlgForm.h"

class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace kyv {

class TNewConstDlg : public TDlgForm {
 public:
  explicit TNewConstDlg(QWidget* parent = nullptr);

  // The constant made by OK.
  ConstantRec ConstantV;

  void ValueBClick();
  void StringBClick();
  void ValueEChange();
  void ConvertBtnClick();
  void OKBtnClick();

  QLineEdit* NameE() const { return name_; }
  QLineEdit* DescriptE() const { return description_; }
  QRadioButton* ValueB() const { return value_b_; }
  QRadioButton* StringB() const { return string_b_; }
  QLineEdit* SIValueE() const { return si_value_; }
  QLineEdit* SIUnitsE() const { return si_units_; }
  QLineEdit* EngValueE() const { return eng_value_; }
  QLineEdit* EngUnitsE() const { return eng_units_; }
  QLineEdit* StringEdit() const { return string_; }
  QPushButton* ConvertBtn() const { return convert_; }
  QGroupBox* ValueBox() const { return value_box_; }
  QGroupBox* StringBox() const { return string_box_; }

 private:
  QLineEdit* name_ = nullptr;
  QLineEdit* description_ = nullptr;
  QRadioButton* value_b_ = nullptr;
  QRadioButton* string_b_ = nullptr;
  QGroupBox* value_box_ = nullptr;
  QGroupBox* string_box_ = nullptr;
  QLineEdit* si_value_ = nullptr;
  QLineEdit* si_units_ = nullptr;
  QLineEdit* eng_value_ = nullptr;
  QLineEdit* eng_units_ = nullptr;
  QLineEdit* string_ = nullptr;
  QPushButton* convert_ = nullptr;
};

}  // namespace kyv
