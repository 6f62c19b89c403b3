// TModPlot.h - the Modify Plot dialog of a 2-D plot: the line list, the
// line's style, symbol, colour, smoothing, "Show every", error bars and
// frame, the plot's title, size, border, grid, ticks and background, with
// Apply, OK and Cancel, over ModPlotModel.
#pragma once

#include <functional>

#include "core/ui/TDlgForm.h"
#include "plots/dialogs/ModifyPlot.h"
#include "plots/ui/QtPlotTextMetrics.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSlider;
class QSpinBox;
class QToolButton;

namespace kyv {

class StyleComboBox;

class TModPlot : public TDlgForm {
 public:
  TModPlot(QWidget* parent, PlotFormRec& form);

  bool HasPlot() const { return model_.Open(); }
  ModPlotModel& Model() { return model_; }
  // Repaints the plot window after each change applied.
  std::function<void()> Repaint;
  // The buttons whose dialogs other parts of the plot window supply.
  std::function<void()> GetData;
  std::function<void()> HotWireData;

  void ApplyClick();
  void OKBtnClick();
  void reject() override;  // Cancel, Escape and the close button

  QLineEdit* TitleEdit = nullptr;
  QListWidget* PlotListBox = nullptr;
  QLabel* Reordered = nullptr;  // "reordered", after a drag
  QPushButton* Apply = nullptr;
  QPushButton* Delete = nullptr;
  QPushButton* DumpDataBtn = nullptr;
  QGroupBox* PlotOptions = nullptr;
  StyleComboBox* LineBox = nullptr;
  StyleComboBox* ColorBox = nullptr;
  StyleComboBox* SymbolBox = nullptr;
  QSlider* SizeTrack = nullptr;
  QLineEdit* ShowSymbolEdit = nullptr;
  QToolButton* SpinShowUp = nullptr;
  QToolButton* SpinShowDown = nullptr;
  QGroupBox* SmoothBox = nullptr;
  QCheckBox* SmoothChkBox = nullptr;
  QComboBox* SplineBox = nullptr;
  QSlider* SmoothPts = nullptr;
  QCheckBox* AutoUpdate = nullptr;
  QPushButton* HotWirePropsB = nullptr;
  QGroupBox* ErrorBars = nullptr;
  QCheckBox* ErrorBarsXCB = nullptr;
  QCheckBox* ErrorBarsYCB = nullptr;
  QGroupBox* Sides = nullptr;
  QRadioButton* X1RB = nullptr;
  QRadioButton* X2RB = nullptr;
  QRadioButton* Y1RB = nullptr;
  QRadioButton* Y2RB = nullptr;
  QCheckBox* XChange = nullptr;
  QLabel* WidthLabel = nullptr;
  QLineEdit* Width = nullptr;
  QLabel* HeightLabel = nullptr;
  QLineEdit* Height = nullptr;
  QLineEdit* LeftEdit = nullptr;
  QLineEdit* TopEdit = nullptr;
  QPushButton* WidthUnits = nullptr;
  QComboBox* BorderLineBox = nullptr;
  QComboBox* BorderColorBox = nullptr;
  QComboBox* GridLineBox = nullptr;
  QComboBox* GridColorBox = nullptr;
  QGroupBox* TickSize = nullptr;
  QSpinBox* MajorTickSpin = nullptr;
  QSpinBox* MinorTickSpin = nullptr;
  QCheckBox* WhiteBG = nullptr;
  QCheckBox* SidebySideCB = nullptr;
  QGroupBox* TimeSequence = nullptr;
  QSpinBox* SpinFrame = nullptr;
  QComboBox* EqualGreaterCB = nullptr;
  QPushButton* OKBtn = nullptr;
  QPushButton* CancelBtn = nullptr;
  // The band options, in place of "Plot Options" for a band line.
  QGroupBox* BandOptions = nullptr;
  QCheckBox* BandedLegendBox = nullptr;
  QRadioButton* SpectrumBtn = nullptr;
  QRadioButton* RedBlueBtn = nullptr;
  QRadioButton* GrayBtn = nullptr;
  QCheckBox* GradientCB = nullptr;
  QGroupBox* GradientBox = nullptr;
  QSlider* DensitySB = nullptr;
  QLabel* ArrowDensityImage = nullptr;
  QSlider* LengthSB = nullptr;
  QLabel* ArrowLengthImage = nullptr;
  QSlider* ArrowHeadSB = nullptr;
  QCheckBox* SuperimposeCB = nullptr;
  QPushButton* BandedUpdateButton = nullptr;

 private:
  QWidget* BuildLineGroup();
  QWidget* BuildBandGroup();
  void ConnectBandGroup();
  void ShowBandControls();
  void DrawBandPreviews();
  void DumpDataBtnClick();
  QWidget* BuildPlotGroup();
  void Connect();
  // The list's right-button drag that re-orders the lines.
  bool eventFilter(QObject* watched, QEvent* event) override;
  void SyncPlotListBox(bool show_selection = false);
  // Runs a model action between taking and showing the controls.
  void Act(const std::function<void()>& action, bool repaint);
  void FillPlotListBox();
  void ShowControls();
  void TakeControls();
  void SelectRejected();
  void Repainted();

  QtScreenFontMetrics screen_;
  ModPlotModel model_;
  bool showing_ = false;
};

}  // namespace kyv
