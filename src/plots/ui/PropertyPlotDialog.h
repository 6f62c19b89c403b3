// PropertyPlotDialog.h - the "Property Plot Information" dialog, a thin view
// over PropertyPlotModel: the substance list, the chart buttons, the two groups
// of lines with their "[X]" marks, the psychrometric pressure and
// temperatures, the h or v choice, the reference list and Fluid Info.
// Every change goes to the model's handler; the widgets then show the
// model again.
#pragma once

#include <array>
#include <cstdint>

#include "core/ui/TDlgForm.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QWidget;

namespace kyv {

class PropertyPlotModel;

class PropertyPlotDialog : public TDlgForm {
 public:
  // `model` is activated already; it outlives the dialog.
  PropertyPlotDialog(QWidget* parent, PropertyPlotModel& model);

  PropertyPlotModel& Model() { return model_; }
  // Shows the model's state in the widgets.
  void ShowControls();

  QListWidget* Substances = nullptr;
  QGroupBox* PlotTypeGB = nullptr;
  // By chart code 1..7; 5 has none.
  std::array<QRadioButton*, 8> ChartButton{};
  QGroupBox* FirstLinesGroup = nullptr;
  QGroupBox* SecondLinesGroup = nullptr;
  // By Tag: 1..6 group 1, 11..16 group 2.
  std::array<QCheckBox*, 17> CheckBox{};
  std::array<QLineEdit*, 17> EditBox{};
  std::array<QLabel*, 17> Labels{};
  QGroupBox* PressureGB = nullptr;
  QGroupBox* TemperatureGB = nullptr;
  QLineEdit* PressureV = nullptr;
  QLineEdit* TLowEB = nullptr;
  QLineEdit* THighEB = nullptr;
  QLabel* PressureUnits = nullptr;
  QLabel* TempUnits1 = nullptr;
  QLabel* TempUnits2 = nullptr;
  QCheckBox* doQualityB = nullptr;
  QCheckBox* MollierCB = nullptr;
  QGroupBox* ReferenceBox = nullptr;
  QComboBox* ReferenceList = nullptr;
  QWidget* vhGroupBox = nullptr;
  QRadioButton* constanthRB = nullptr;
  QRadioButton* constantvRB = nullptr;
  QPushButton* FluidInfo = nullptr;
  QPushButton* OKBtn = nullptr;
  QPushButton* CancelBtn = nullptr;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QGroupBox* MakeRows(std::int32_t base, const char* name);
  void Connect();
  // Runs a model handler, then shows the model.
  template <class F>
  void Act(F&& handler);
  void OKBtnClick();
  QLineEdit* EditOfTag(std::int32_t tag) const;

  PropertyPlotModel& model_;
  bool showing_ = false;
};

}  // namespace kyv
