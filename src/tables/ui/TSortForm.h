// TSortForm.h - the Sort dialog of a table column: order, whether the
// other columns follow, and the row range.
#pragma once

#include <cstdint>
#include <string>

#include "core/ui/TDlgForm.h"

class QPushButton;
class QRadioButton;
class QSpinBox;

namespace kyv {

class TSortForm : public TDlgForm {
 public:
  explicit TSortForm(QWidget* parent);
  ~TSortForm() override;

  // Set by the opener before FormActivate.
  std::string ColumnName;  // the caption
  std::int32_t theTN = 0;  // table kind; its current table is sorted
  std::int32_t Column = 1;  // 1-based column sorted

  // Caption, Ascending, All Columns and rows 1..TableNR of the kind.
  void FormActivate();
  // Sorts the chosen range and closes; a range of one row changes nothing.
  void OKClick();

  QRadioButton* Ascending = nullptr;
  QRadioButton* Descending = nullptr;
  QRadioButton* thisColumn = nullptr;
  QRadioButton* AllColumns = nullptr;
  QSpinBox* TopSpin = nullptr;
  QSpinBox* BotSpin = nullptr;
  QPushButton* OK = nullptr;
  QPushButton* Cancel = nullptr;
};

}  // namespace kyv
