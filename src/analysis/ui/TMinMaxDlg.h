// TMinMaxDlg.h - the Min/Max dialog: the variable to minimise or
// maximise, the independent variables, the method and its controls, the
// log and, for one optimisation, the sensitivities; for a table the runs.
// Everything it decides goes through MinMaxDlgModel.
#pragma once

#include <functional>

#include "analysis/MinMaxDlgModel.h"
#include "core/ui/TDlgForm.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSlider;
class QSpinBox;

namespace kyv {

class TMinMaxDlg : public TDlgForm {
 public:
  TMinMaxDlg(QWidget* parent, bool table_mode);

  MinMaxDlgModel& Model() { return model_; }

  // Opens the Variable Information dialog on the independent variables
  // (set by the main window; Bounds and the answer Yes to message 240).
  EditBoundsFn OpenVariableInfo;

  void OKBtnClick();
  void CancelBtnClick();
  // Cancel, Escape and the close box all leave no optimisation set up.
  void reject() override;
  void BoundsBClick();
  void BrowseClick();

  QLabel* Select = nullptr;
  QLabel* IndependentLabel = nullptr;
  QListWidget* ObjectiveListBox = nullptr;
  QListWidget* IndependentListBox = nullptr;
  QCheckBox* ShowArrays1CB = nullptr;
  QCheckBox* ShowArrays2CB = nullptr;
  QRadioButton* MinimizeB = nullptr;
  QRadioButton* MaximizeB = nullptr;
  QGroupBox* Method = nullptr;
  QRadioButton* Algorithm[5] = {};
  QPushButton* BoundsB = nullptr;
  QGroupBox* TableGroupBox = nullptr;
  QLabel* TableIDBox = nullptr;
  QSpinBox* SpinFirst = nullptr;
  QSpinBox* SpinLast = nullptr;
  QCheckBox* Update = nullptr;
  QCheckBox* BackwardsCB = nullptr;
  QGroupBox* Controls = nullptr;
  QLabel* MaxItLabel = nullptr;
  QLineEdit* MaxItV = nullptr;
  QLabel* RelConvLabel = nullptr;
  QLineEdit* TolV = nullptr;
  QCheckBox* StoponErrorCB = nullptr;
  QSlider* IndividualsTB = nullptr;
  QSlider* GenerationsTB = nullptr;
  QSlider* MaxMutationRateTB = nullptr;
  QLineEdit* IndEdit = nullptr;
  QLineEdit* GenEdit = nullptr;
  QLineEdit* MutEdit = nullptr;
  QPushButton* IndPanel = nullptr;
  QPushButton* GenPanel = nullptr;
  QPushButton* MutPanel = nullptr;
  QGroupBox* LogBox = nullptr;
  QCheckBox* LogFileCB = nullptr;
  QListWidget* LogListBox = nullptr;
  QLineEdit* LogFileNameEdit = nullptr;
  QPushButton* Browse = nullptr;
  QGroupBox* SensitivityGroupBox = nullptr;
  QSpinBox* SpinSensitivity = nullptr;
  QCheckBox* SensitivityCB = nullptr;
  QPushButton* OKBtn = nullptr;
  QPushButton* CancelBtn = nullptr;

 private:
  void BuildLists(QWidget* page);
  void BuildMethod(QWidget* page);
  void BuildControls(QWidget* page);
  void BuildLog(QWidget* page);
  void BuildTableAndSensitivity(QWidget* page);
  void FormActivate();
  void FillList(QListWidget* list, const std::vector<MinMaxListItem>& items);
  void ShowSelections();
  void FillLogList();
  void ShowGenetic();
  void ShowLogState();
  void ReadControls();
  void RefocusEdit(QLineEdit* edit);

  MinMaxDlgModel model_;
  bool in_activate_ = false;
};

}  // namespace kyv
