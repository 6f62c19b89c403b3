// TSkipStrLabelDlg.h - the String Label Setup dialog over
// SkipStrLabelModel: the texts, the number of labels to skip, OK and
// Cancel.
#pragma once

#include "core/ui/TDlgForm.h"
#include "plots/dialogs/SkipStrLabel.h"

class QLabel;
class QPushButton;
class QSpinBox;

namespace kyv {

class TSkipStrLabelDlg : public TDlgForm {
 public:
  // Shows `model` (FormActivate run); OK writes the number back into it.
  TSkipStrLabelDlg(QWidget* parent, SkipStrLabelModel& model);

  void OkClick();

  QLabel* ProposalText = nullptr;
  QLabel* InstructionText = nullptr;
  QLabel* LabelAngle = nullptr;
  QSpinBox* SkipEdit = nullptr;
  QPushButton* OkButton = nullptr;
  QPushButton* CancelButton = nullptr;

 private:
  SkipStrLabelModel& model_;
};

}  // namespace kyv
