// TTabInfoDlg.h - the information dialog of one table tab: title,
// description, print flag, tab colour and position, with Duplicate,
// Delete and Save. It only edits and confirms; the table window acts on
// its result.
#pragma once

#include "core/ui/TDlgForm.h"
#include "tables/TableWindow.h"

#include <functional>
#include <string>

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;

namespace kyv {

class TTabInfoDlg : public TDlgForm {
 public:
  // Opens on `info`; OK writes the controls back into it.
  TTabInfoDlg(QWidget* parent, TabInfoRec& info);

  // The Save step for the table titled as given: the Save Table dialog.
  std::function<void(std::int32_t kind, const std::string& title)> SaveTable;

  TabInfoResult Result() const { return result_; }

  QLineEdit* TitleEdit = nullptr;
  QSpinBox* SpinPos = nullptr;
  QPushButton* FillColorBox = nullptr;
  QPushButton* DuplicateBtn = nullptr;
  QPlainTextEdit* DescriptionEdit = nullptr;
  QCheckBox* doPrintCB = nullptr;
  QPushButton* OKBtn = nullptr;
  QPushButton* CancelBtn = nullptr;
  QPushButton* Delete = nullptr;
  QPushButton* SaveBtn = nullptr;

  void OKBtnClick();
  void DeleteClick();
  void SaveBtnClick();
  void FillColorBoxClick();

 private:
  void Collect();
  void ShowColour();

  TabInfoRec& info_;
  TabInfoResult result_ = TabInfoResult::Cancel;
};

}  // namespace kyv
