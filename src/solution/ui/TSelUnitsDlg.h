// TSelUnitsDlg.h - the unit list editor: the program's default-units list
// to pick a unit from (Paste), edit, merge the document's units into, and
// load or save as a .unt file. The list's operations are UnitList's.
#pragma once

#include "core/ui/TDlgForm.h"
#include "solution/UnitList.h"

#include <string>

class QListWidget;
class QPushButton;

namespace kyv {

class TSelUnitsDlg : public TDlgForm {
 public:
  // exec()'s result of Exit: the list is kept, nothing is pasted.
  static constexpr int kRetry = 2;

  explicit TSelUnitsDlg(QWidget* parent = nullptr);

  QListWidget* UnitsList = nullptr;
  QPushButton* PasteBtn = nullptr;
  QPushButton* CancelBtn = nullptr;
  QPushButton* LoadBtn = nullptr;
  QPushButton* SaveBtn = nullptr;
  QPushButton* AddNewBtn = nullptr;
  QPushButton* MergeBtn = nullptr;
  QPushButton* RemoveBtn = nullptr;
  QPushButton* ClearAllBtn = nullptr;
  QPushButton* ExitBtn = nullptr;

  // The unit chosen by Paste; empty with nothing selected.
  std::string Units;

  void done(int result) override;

 private:
  void Refill();
  void AddNewClick();
  void LoadClick();
  void SaveClick();

  UnitList list_;
};

}  // namespace kyv
