// TModAxisDlg.h - the Modify Axis dialog: one side of the shown plot at a
// time, over ModAxisModel. The format letter and digit boxes open their
// menus; a rejected entry takes the focus with its text selected.
#pragma once

#include <cstdint>

#include "core/ui/TDlgForm.h"
#include "plots/edit/ModifyAxis.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QToolButton;

namespace kyv {

class TModAxisDlg : public TDlgForm {
 public:
  // Opens on side `axis_no` of the shown plot (see ModAxisModel).
  TModAxisDlg(QWidget* parent, PlotFormRec& form, std::int32_t axis_no);

  bool HasPlot() const { return model_.Open(); }
  ModAxisModel& Model() { return model_; }

  void OKBtnClick();
  void reject() override;  // Cancel, Escape and the close button

  QRadioButton* Xaxis = nullptr;
  QRadioButton* YAxis1 = nullptr;
  QRadioButton* YAxis2 = nullptr;
  QRadioButton* XAxis2 = nullptr;
  QCheckBox* ReverseCB = nullptr;
  QLineEdit* MinVE = nullptr;
  QLineEdit* MaxVE = nullptr;
  QLineEdit* IntervalV = nullptr;
  QLabel* IntervalLabel = nullptr;
  QRadioButton* LinearBox = nullptr;
  QRadioButton* LogBox = nullptr;
  QCheckBox* GridBox = nullptr;
  QCheckBox* ZeroBox = nullptr;
  QLineEdit* MinorTicksV = nullptr;
  QPushButton* GridsorTicksC = nullptr;
  QCheckBox* LogTicks = nullptr;
  QCheckBox* AutoRescaleCB = nullptr;
  QLabel* ScaleByLabel = nullptr;
  QSpinBox* SpinScale = nullptr;
  QSpinBox* SpinSegments = nullptr;
  QCheckBox* ClockwiseCB = nullptr;
  QCheckBox* ShowScaleBox = nullptr;
  QGroupBox* DisplayBox = nullptr;
  QToolButton* Stylebox = nullptr;
  QToolButton* DigitBox = nullptr;
  QMenu* StylePopUp = nullptr;
  QMenu* DigitPopUp = nullptr;
  QComboBox* SFontBox = nullptr;
  QLineEdit* SizeV = nullptr;
  QCheckBox* BoldBox = nullptr;
  QCheckBox* ItalicBox = nullptr;
  QComboBox* ColorBox = nullptr;
  QLabel* AngleLabel = nullptr;
  QSpinBox* OrientationEdit = nullptr;
  QCheckBox* SameFontCB = nullptr;
  QPushButton* OKBtn = nullptr;
  QPushButton* CancelBtn = nullptr;

 private:
  void BuildScaleGroup();
  void BuildDisplayGroup();
  // The model's controls shown, and the widgets read back into them.
  void ShowControls();
  void TakeControls();
  // A rejected entry: focus and selection.
  void ShowFlagged();
  void SideClick(std::int32_t side);
  // Runs a handler of the model between reading and showing the controls.
  template <class F>
  void Handle(F&& f);
  void ChooseStyle(char letter);
  void ChooseDigits(int digits);

  ModAxisModel model_;
  bool showing_ = false;
};

}  // namespace kyv
