// TSaveTableDlg.h - the Save Table dialog: a table window and one of its
// tabs, then a file in the save-file dialog, over SaveTableDlgModel.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "core/ui/TDlgForm.h"
#include "tables/SaveTableDialog.h"

class QCheckBox;
class QComboBox;
class QFileDialog;
class QGroupBox;
class QPushButton;

namespace kyv {

class TSaveTableDlg : public TDlgForm {
 public:
  // Opens on the table window of `active_kind` (0: none is active).
  TSaveTableDlg(QWidget* parent, std::int32_t active_kind);

  SaveTableDlgModel& Model() { return model_; }

  // Save: asks for the file and saves the table; false when cancelled.
  bool OKBtnClick();
  // The file dialog, set up; runs it and tells whether a file was chosen.
  // Tests replace it.
  std::function<bool(QFileDialog&)> RunFileDialog;

  QGroupBox* TableBox = nullptr;
  QComboBox* WhichTableBox = nullptr;
  QComboBox* TableIDBox = nullptr;
  QCheckBox* DisplayedDigitsCB = nullptr;
  QPushButton* OKBtn = nullptr;
  QPushButton* CancelBtn = nullptr;

 private:
  void FillTabs();

  SaveTableDlgModel model_;
  bool filling_ = false;
};

// The tab information dialog's Save: the file dialog alone for table
// `kind` named `name`, nothing recorded. `run` replaces the file dialog's
// run as RunFileDialog does.
bool SaveTableFromTabInfo(QWidget* parent, std::int32_t kind,
                          const std::string& name,
                          const std::function<bool(QFileDialog&)>& run = {});

}  // namespace kyv
