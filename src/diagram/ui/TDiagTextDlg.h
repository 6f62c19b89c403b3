// TDiagTextDlg.h - the properties dialog of a diagram's text items: kind,
// text with its markup buttons and symbol grids, the variable list with
// its string-list and slider options, tab order, appearance, place and
// name, over DiagTextDlgModel. TGetDiagramStrings is its strings dialog.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include <QSize>

#include "core/ui/TDlgForm.h"
#include "diagram/DiagramStringsDialog.h"
#include "diagram/DiagramTextDialog.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QToolButton;
class QWidget;

namespace kyv {

class SymbolGridPanel;
class TOLEEdit;
enum class SymbolGrid : std::int32_t;

// The allowed strings of a drop-down, typed one a line or read from a
// file.
class TGetDiagramStrings : public TDlgForm {
 public:
  TGetDiagramStrings(QWidget* parent, const DiagramStringsRequest& request);
  // The request as the controls show it.
  void Take(DiagramStringsRequest& request) const;

  QPlainTextEdit* theChoices = nullptr;
  QCheckBox* CB1 = nullptr;
  QLineEdit* FileNameEdit = nullptr;
  QPushButton* Browse = nullptr;
  QPushButton* OKBtn = nullptr;
  QPushButton* CancelBtn = nullptr;

 private:
  void ShowModel();
  DiagramStringsDlgModel model_;
};

class TDiagTextDlg : public TDlgForm {
 public:
  // On `item` of window `window_no` (nil: a new item, or the window's
  // selected items).
  TDiagTextDlg(QWidget* parent, DiagramTextRec* item, std::int32_t window_no,
               DiagramSelection& selection);
  ~TDiagTextDlg() override;

  DiagTextDlgModel& Model() { return model_; }
  // The diagram repainted after Apply, OK, Delete and Cancel.
  std::function<void()> Repaint;
  // The window's client size, for a formatted text's first rectangle.
  QSize ClientSize{600, 400};
  // The program's colour dialog: the chosen colour or nullopt.
  std::function<std::optional<std::int32_t>(std::int32_t)> ChooseColour;

  void OKBtnClick();
  void ApplyClick();
  void DeleteBtnClick();
  void reject() override;  // Cancel, Escape and the close button

  QGroupBox* GroupBox1 = nullptr;
  QRadioButton* TextRB = nullptr;
  QRadioButton* InputRB = nullptr;
  QRadioButton* OutputRB = nullptr;
  QRadioButton* FormattedTextRB = nullptr;
  TOLEEdit* aRichEdit = nullptr;
  QLabel* textL = nullptr;
  QLineEdit* TextEdit = nullptr;
  QWidget* TextFormatBox = nullptr;
  QToolButton* SubscriptB = nullptr;
  QToolButton* SuperscriptB = nullptr;
  QToolButton* Symbol1B = nullptr;
  QToolButton* Symbol2B = nullptr;
  QToolButton* Symbol3B = nullptr;
  SymbolGridPanel* Panel1 = nullptr;
  QGroupBox* VariableList = nullptr;
  QListWidget* ListBox1 = nullptr;
  QCheckBox* HideArrayVarsCB = nullptr;
  QCheckBox* ShowVarNameB = nullptr;
  QCheckBox* ShowUnitsB = nullptr;
  QPushButton* EditButton = nullptr;
  QCheckBox* DrawSubsB = nullptr;
  QCheckBox* BrowseCB = nullptr;
  QLabel* TabLabel = nullptr;
  QSpinBox* TabEdit = nullptr;
  QCheckBox* SliderCB = nullptr;
  QGroupBox* SliderBox = nullptr;
  QLineEdit* SliderMinEdit = nullptr;
  QLineEdit* SliderMaxEdit = nullptr;
  QSpinBox* SliderWidthSpin = nullptr;
  QCheckBox* SliderShowValueCB = nullptr;
  QCheckBox* SliderIntegerCB = nullptr;
  QGroupBox* GroupBox3 = nullptr;
  QComboBox* SFontBox = nullptr;
  QLineEdit* SizeV = nullptr;
  QPushButton* TextColorBox = nullptr;
  QPushButton* FillColorBox = nullptr;
  QCheckBox* OpaqueBox = nullptr;
  QCheckBox* FrameBox = nullptr;
  QCheckBox* BoldBox = nullptr;
  QCheckBox* ItalicBox = nullptr;
  QCheckBox* UnderlineBox = nullptr;
  QGroupBox* Orientation = nullptr;
  QRadioButton* HorizontalB = nullptr;
  QRadioButton* VerticalB = nullptr;
  QGroupBox* PositionBox = nullptr;
  QLabel* LeftLabel = nullptr;
  QLabel* TopLabel = nullptr;
  QLabel* ColorLabel = nullptr;
  QLineEdit* LeftEdit = nullptr;
  QLineEdit* TopEdit = nullptr;
  QGroupBox* ObjectNameGroup = nullptr;
  QLineEdit* NameEdit = nullptr;
  QCheckBox* HideB = nullptr;
  QPushButton* OKBtn = nullptr;
  QPushButton* CancelBtn = nullptr;
  QPushButton* Apply = nullptr;
  QPushButton* DeleteBtn = nullptr;

 private:
  QWidget* BuildKindAndText();
  QWidget* BuildVariables();
  QWidget* BuildAppearance();
  void Connect();
  // Runs a model action between taking and showing the controls.
  void Act(const std::function<void()>& action);
  void TakeControls();
  void ShowControls();
  void ShowList();
  void ShowColours();
  void Focus(DiagTextField field);
  void SymbolPicked(SymbolGrid grid, int cell);
  void PickColour(bool fill);

  DiagTextDlgModel model_;
  bool showing_ = false;
  std::int32_t window_no_ = 0;
};

}  // namespace kyv
