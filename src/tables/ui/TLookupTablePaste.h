// TLookupTablePaste.h - the Paste Special dialog of the Lookup table: how
// pasted text maps onto the table and the column the paste starts in.
#pragma once

#include <cstdint>

#include "core/ui/TDlgForm.h"

class QButtonGroup;
class QLabel;
class QPushButton;
class QSpinBox;

namespace kyv {

class TLookupTablePaste : public TDlgForm {
 public:
  // What the paste takes from the text before the data.
  enum Option : int {
    kDataOnly = 0,          // "Paste data starting in row 1"
    kNamesAndData = 1,      // "Paste column names and data"
    kNamesUnitsAndData = 2  // "Paste column names, units, and data"
  };

  explicit TLookupTablePaste(QWidget* parent);
  ~TLookupTablePaste() override;

  // Chooses the first option.
  void FormActivate();
  int OptionIndex() const;
  std::int32_t StartColumn() const;  // 1-based

  QButtonGroup* OptionsRG = nullptr;
  QSpinBox* RowEdit = nullptr;
  QLabel* StartColumnLabel = nullptr;
  QPushButton* OKBtn = nullptr;
  QPushButton* CancelBtn = nullptr;
};

}  // namespace kyv
