// TModifyHotAreaDlg.h - the hot-area dialog over the hot-area model: name,
// enabled, the window it is reached from, the four position boxes (a
// whole number or a variable name each), the navigation check box, OK,
// Cancel and Delete.
#pragma once

#include <cstdint>

#include "core/ui/TDlgForm.h"
#include "diagram/DiagramHotAreas.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace kyv {

class TModifyHotAreaDlg : public TDlgForm {
 public:
  // The result of a Delete: the hot area went with its windows.
  static constexpr int kDeleted = 2;

  // Shows hot area `n` (its number, from 1) as the model reads it.
  TModifyHotAreaDlg(QWidget* parent, std::int32_t n);

  // OK: a refused box keeps the dialog open with that box focused.
  void OKBtnClick();
  void DeleteClick();

  QLineEdit* NameBox = nullptr;
  QCheckBox* EnabledRB = nullptr;
  QComboBox* AccessedFromBox = nullptr;
  QLineEdit* LeftBox = nullptr;
  QLineEdit* TopBox = nullptr;
  QLineEdit* WidthBox = nullptr;
  QLineEdit* HeightBox = nullptr;
  QCheckBox* HomeButtonCB = nullptr;
  QPushButton* OKBtn = nullptr;
  QPushButton* CancelBtn = nullptr;
  QPushButton* Delete = nullptr;

 private:
  std::int32_t hot_area_;  // aHotArea
  HotAreaDlgFields fields_;
};

}  // namespace kyv
