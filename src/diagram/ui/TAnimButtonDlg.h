// TAnimButtonDlg.h - "Animation Bar Characteristics", the animation bar's
// set-up over AnimButtonDlgModel: the calculation it starts (Solve or
// Solve Table with its table), its place, OK, Cancel and Delete.
#pragma once

#include <string>
#include <vector>

#include "core/ui/TDlgForm.h"
#include "diagram/DiagramAnimationBar.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace kyv {

class TAnimButtonDlg : public TDlgForm {
 public:
  // The result of Delete: the bar goes.
  static constexpr int kDeleted = 3;

  // The dialog over `m` (theAction, TableID, LB, TB set) with the
  // Parametric tabs `tabs`, `current_tab` (from 0) in front.
  TAnimButtonDlg(QWidget* parent, AnimButtonDlgModel m,
                 const std::vector<std::string>& tabs,
                 std::int32_t current_tab);
  ~TAnimButtonDlg() override;

  const AnimButtonDlgModel& Model() const { return m_; }
  // The dialog's result as the bar takes it.
  AnimButtonDlgResult Outcome() const;

  // OK: a place that is no whole number keeps the dialog open (2313).
  void OKBtnClick();
  void DeleteBtnClick();

  QRadioButton* SolveButton = nullptr;       // RadioButton1
  QRadioButton* SolveTableButton = nullptr;  // RadioButton2
  QComboBox* TableIDBox = nullptr;
  QLineEdit* LeftE = nullptr;
  QLineEdit* TopE = nullptr;
  QPushButton* OKBtn = nullptr;
  QPushButton* CancelBtn = nullptr;
  QPushButton* DeleteBtn = nullptr;

 private:
  void ShowAction(std::int32_t action);

  AnimButtonDlgModel m_;
  bool dialog_open_before_ = false;
};

}  // namespace kyv
