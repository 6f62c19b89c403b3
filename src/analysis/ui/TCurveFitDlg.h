// TCurveFitDlg.h - the Curve Fit dialog ("Curve Fit Plotted Data") over
// CurveFitDlgModel: the plot's lines, point range, names, equation form and
// order, the equation box or the memo of a user equation, and Fit / Plot.
#pragma once

#include <cstdint>

#include "analysis/CurveFitDlgModel.h"
#include "core/ui/TDlgForm.h"

class QCheckBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QStackedLayout;
class QToolButton;

namespace kyv {

class TCurveFitDlg : public TDlgForm {
 public:
  // For plot `plot_no` (1-based) of the plot window.
  TCurveFitDlg(QWidget* parent, std::int32_t plot_no);

  CurveFitDlgModel& Model() { return model_; }

  void OKBtnClick();
  void StatsBtnClick();
  void RetryBtnClick();
  // Exit, Escape and the close box.
  void reject() override;

  QListWidget* ListBox = nullptr;
  QLineEdit* XName = nullptr;
  QLineEdit* YName = nullptr;
  QSpinBox* SpinFirst = nullptr;
  QSpinBox* SpinLast = nullptr;
  QRadioButton* PolyB = nullptr;
  QRadioButton* ExpoB = nullptr;
  QRadioButton* PowerB = nullptr;
  QRadioButton* LogB = nullptr;
  QRadioButton* UserB = nullptr;
  QToolButton* SpinUp = nullptr;  // the order spinner
  QToolButton* SpinDown = nullptr;
  QWidget* PaintDIG = nullptr;
  QWidget* PaintEqn = nullptr;
  QPlainTextEdit* UserEqn = nullptr;
  QCheckBox* LegendBox = nullptr;
  QCheckBox* CopyBox = nullptr;
  QPushButton* OKBtn = nullptr;
  QPushButton* StatsBtn = nullptr;
  QPushButton* RetryBtn = nullptr;
  QPushButton* CancelBtn = nullptr;

 private:
  void BuildLayout();
  void Connect();
  // Puts the model's state into the controls.
  void Refresh();
  void KindClicked(std::int32_t kind);

  CurveFitDlgModel model_;
  QStackedLayout* eqn_stack_ = nullptr;  // the equation box or the memo
  bool syncing_ = false;
};

}  // namespace kyv
