// TPlotTextDlg.h - the Format Text Item dialog: the edit text with its
// mark-up buttons and symbol grids, font, size, colour, legend, style,
// orientation, kind with its variable or line list, animation frame and
// point link, and a preview drawn by the plot text renderer, over
// PlotTextDlgModel.
#pragma once

#include <functional>

#include "core/ui/TDlgForm.h"
#include "plots/dialogs/PlotTextDialog.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QToolButton;
class QWidget;

namespace kyv {

class PlotTextPreview;
class SymbolGridPanel;

class TPlotTextDlg : public TDlgForm {
 public:
  // Opens on a new text or text `text_item_no` of the shown plot.
  TPlotTextDlg(QWidget* parent, PlotFormRec& form, bool is_new,
               std::int32_t text_item_no, bool is_3d_points_plot);

  bool HasText() const { return model_.Open(); }
  PlotTextDlgModel& Model() { return model_; }
  // Repaints the plot window after Apply.
  std::function<void()> Repaint;

  void OKBtnClick();
  void ApplyBtnClick();
  void DeleteBtnClick();
  void reject() override;  // Cancel, Escape and the close button

  PlotTextPreview* PaintText = nullptr;
  QComboBox* SFontBox = nullptr;
  QLabel* SizeL = nullptr;
  QLineEdit* SizeV = nullptr;
  QSpinBox* SizeUpDown = nullptr;
  QComboBox* ColorBox = nullptr;
  QLabel* LegendSymbolLabel = nullptr;
  QComboBox* LegendBox = nullptr;
  QCheckBox* OpaqueBox = nullptr;
  QCheckBox* FrameBox = nullptr;
  QToolButton* BoldButton = nullptr;
  QToolButton* ItalicButton = nullptr;
  QToolButton* UnderlineButton = nullptr;
  QToolButton* SuperscriptB = nullptr;
  QToolButton* SubscriptB = nullptr;
  QToolButton* NewLineB = nullptr;
  QCheckBox* BoldCB = nullptr;
  QCheckBox* ItalicCB = nullptr;
  QCheckBox* UnderlineCB = nullptr;
  QRadioButton* HorizontalBox = nullptr;
  QRadioButton* VerticalBox = nullptr;
  QRadioButton* AngleRB = nullptr;
  QLineEdit* OrientationEdit = nullptr;
  QToolButton* Symbol1B = nullptr;
  QToolButton* Symbol2B = nullptr;
  QToolButton* Symbol3B = nullptr;
  SymbolGridPanel* SymbolPanel = nullptr;
  QGroupBox* TextInputBox = nullptr;
  QLineEdit* TextEdit = nullptr;
  QRadioButton* TextRB = nullptr;
  QRadioButton* KYVVarRB = nullptr;
  QRadioButton* IntegralRB = nullptr;
  QWidget* VarInfoPanel = nullptr;
  QComboBox* VariableBox = nullptr;
  QCheckBox* AutoUpdateCB = nullptr;
  QCheckBox* ShowVarUnitsCB = nullptr;
  QCheckBox* ShowVarNameCB = nullptr;
  QGroupBox* AnimationGroup = nullptr;
  QSpinBox* SpinFrame = nullptr;
  QComboBox* EqualGreaterCB = nullptr;
  QGroupBox* PointIndexGroup = nullptr;
  QComboBox* PlotListBox = nullptr;
  QSpinBox* SpinIndex = nullptr;
  QSpinBox* SpinX = nullptr;
  QSpinBox* SpinY = nullptr;
  QPushButton* OKBtn = nullptr;
  QPushButton* CancelBtn = nullptr;
  QPushButton* DeleteBtn = nullptr;
  QPushButton* ApplyBtn = nullptr;

 private:
  QWidget* BuildFormatGroup();
  QWidget* BuildTextGroup();
  QWidget* BuildLinkGroups();
  void Connect();
  void ConnectLists();
  // Runs a model action between taking and showing the controls.
  void Act(const std::function<void()>& action);
  void ShowControls();
  void ShowLists();
  void TakeControls();
  void RememberSelection();
  void FillLegendBox();
  // A symbol grid's cell picked (0: none).
  void SymbolPicked(SymbolGrid grid, int cell);

  PlotTextDlgModel model_;
  bool showing_ = false;
  // The edit box's selection when it last had the focus: choosing a font
  // or colour takes the focus away and would lose it.
  int sel_start_ = 0;
  int sel_length_ = 0;
};

}  // namespace kyv
