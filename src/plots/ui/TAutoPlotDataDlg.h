// TAutoPlotDataDlg.h - the "Modify Automatic Plot Data" dialog: the table
// kind and tab, the X and Y columns and the row range of a hot-wired line,
// over THotWirePropDlg.
#pragma once

#include <cstdint>

#include "core/ui/TDlgForm.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QListWidget;
class QPushButton;
class QSpinBox;

namespace kyv {

class THotWirePropDlg;

class TAutoPlotDataDlg : public TDlgForm {
 public:
  // `model` is activated already; it outlives the dialog.
  TAutoPlotDataDlg(QWidget* parent, THotWirePropDlg& model);

  void OKBtnClick();

  QComboBox* WhichTableBox = nullptr;
  QComboBox* TableIDBox = nullptr;
  QGroupBox* TableGroup = nullptr;
  QGroupBox* XAxisGroup = nullptr;
  QGroupBox* YAxisGroup = nullptr;
  QListWidget* XColumnList = nullptr;
  QListWidget* YColumnList = nullptr;
  QSpinBox* SpinFirst = nullptr;
  QSpinBox* SpinLast = nullptr;
  QCheckBox* AllRowsCB = nullptr;
  QPushButton* OKBtn = nullptr;
  QPushButton* CancelBtn = nullptr;

 private:
  void Connect();
  void Act(void (THotWirePropDlg::*action)(std::int32_t), int index);
  void ShowControls();
  void TakeControls();

  THotWirePropDlg& model_;
  bool showing_ = false;
};

// Shows the dialog over `model` modally; true on OK.
bool RunAutoPlotDataDialog(QWidget* parent, THotWirePropDlg& model);

}  // namespace kyv
