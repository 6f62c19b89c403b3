// TFormatTableDlg.h - the table column format dialog: header (title,
// units, alternate units), style, digits, background colour and width of a
// column or a range of columns, its position, a Delete button and the
// column's statistics. It only collects choices; ColumnFormat checks them.
#pragma once

#include "core/ui/TDlgForm.h"
#include "tables/ColumnFormat.h"

#include <functional>
#include <optional>
#include <string>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QSpinBox;

namespace kyv {

class UnitsEditPopup;

class TFormatTableDlg : public TDlgForm {
 public:
  // Opens on `fields`, which OK writes back; Delete first calls their
  // KeepUndoCopy.
  TFormatTableDlg(QWidget* parent, ColumnFormatFields& fields);

  // How the dialog ended.
  ColumnFormatResult Result() const { return result_; }

  QGroupBox* HeaderGroup = nullptr;
  QLineEdit* TitleEdit = nullptr;
  QLineEdit* UnitsEdit = nullptr;
  QLabel* AltUnitsLabel = nullptr;
  QLineEdit* AltUnitsEdit = nullptr;
  QCheckBox* ShowAltBox = nullptr;
  QGroupBox* FormatGroup = nullptr;
  QComboBox* StyleBox = nullptr;
  QLabel* DigitLabel = nullptr;
  QComboBox* DigitBox = nullptr;
  QComboBox* ColorBox = nullptr;
  QSpinBox* WidthSpin = nullptr;
  QGroupBox* PositionGroup = nullptr;
  QSpinBox* PositionSpin = nullptr;
  QGroupBox* StatsGroup = nullptr;
  QLabel* SumText = nullptr;
  QLabel* AverageText = nullptr;
  QLabel* StdDevText = nullptr;
  QLabel* MinimumText = nullptr;
  QLabel* MaximumText = nullptr;
  QMenu* UnitsPopup = nullptr;
  QPushButton* OKBtn = nullptr;
  QPushButton* CancelBtn = nullptr;
  QPushButton* DeleteBtn = nullptr;

  // The unit list editor: the unit chosen, or nullopt. By default a
  // TSelUnitsDlg.
  std::function<std::optional<std::string>()> ChooseUnits;
  // Units List of the popup: the chosen unit into the alternate-units edit
  // when it had the focus last, else into the units edit.
  void UnitsListClick();

 private:
  void BuildHeader();
  void BuildFormat();
  void BuildStatistics();
  void BuildUnitsPopup();
  void FormActivate();
  void ShowExample();
  void FillDigitBox();
  void StyleBoxChange(int index);
  void OKBtnClick();
  void DeleteClick();

  ColumnFormatFields& fields_;
  DecForm form_;  // the style and digits chosen so far
  ColumnFormatLayout layout_;
  ColumnFormatResult result_ = ColumnFormatResult::Cancel;
  UnitsEditPopup* popup_ = nullptr;
};

// Runs the dialog modally on `fields`.
ColumnFormatResult RunFormatTableDlg(QWidget* parent,
                                     ColumnFormatFields& fields);

}  // namespace kyv
