// TCalcStartBtnDlg.h - "Select Type": what the calculate speed button of
// the main window adds, a calculate button or the animation control bar.
#pragma once

#include "core/ui/TDlgForm.h"
#include "diagram/DiagramButtonPlacing.h"

class QPushButton;

namespace kyv {

class TCalcStartBtnDlg : public TDlgForm {
 public:
  explicit TCalcStartBtnDlg(QWidget* parent);

  // The answer of the button that closed the dialog (Cancel while open).
  SelectTypeAnswer Answer() const { return answer_; }
  // The focused button's help page.
  int CurrentHelpContext() const override;

  QPushButton* CalcButton = nullptr;
  QPushButton* AnimationButton = nullptr;
  QPushButton* CancelBtn = nullptr;

 private:
  SelectTypeAnswer answer_ = SelectTypeAnswer::Cancel;
};

}  // namespace kyv
