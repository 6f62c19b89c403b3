// ObjectPropertyDialogs.h - the line, polyline, shape and group dialogs
// over their models: each widget shows a field, OK writes the fields into
// the model and keeps the dialog open on the field it refuses. Opened by
// the Diagram window for its objects and by the Plot window for those of
// its plot; Delete removes the selected objects of the edited kind through
// the caller's `DeleteSelected`. The check box and radio group dialogs
// close with kObjectDlgDeleted on Delete.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "core/ui/TDlgForm.h"
#include "diagram/DiagramControlDialogs.h"
#include "diagram/DiagramObjectDialogs.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class QSpinBox;
class QRadioButton;
class QPlainTextEdit;

namespace kyv {

// The result of a Delete.
inline constexpr int kObjectDlgDeleted = 2;

// Widgets every object dialog has.
struct ObjectDlgCommon {
  QGroupBox* AnimationGroup = nullptr;
  QSpinBox* SpinFrame = nullptr;
  QComboBox* EqualGreaterCB = nullptr;
  QGroupBox* ObjectNameGroup = nullptr;
  QLineEdit* NameEdit = nullptr;
  QCheckBox* LockedB = nullptr;
  QCheckBox* HideB = nullptr;
  QPushButton* Delete = nullptr;
  QPushButton* OKBtn = nullptr;
  QPushButton* CancelBtn = nullptr;
};

class TPlotLineDlg : public TDlgForm {
 public:
  TPlotLineDlg(QWidget* parent, PlotObjectRec& line, ObjectDlgPlace place);
  void OKBtnClick();
  // Chooses the arrow kind of the sample row at y.
  void SolidArrowImageMouseDown(int y);
  std::function<void()> DeleteSelected;

  QLabel* SolidArrowImage = nullptr;
  QRadioButton* ArrowButtons[5] = {};  // PlainB FilledB OpenB SimpleB StickB
  QSlider* SizeBar = nullptr;
  QCheckBox* DoubleArrowB = nullptr;
  QPushButton* LineColorBox = nullptr;
  QComboBox* LineBox = nullptr;
  QLineEdit* StartXE = nullptr;
  QLineEdit* StartYE = nullptr;
  QLineEdit* EndXE = nullptr;
  QLineEdit* EndYE = nullptr;
  ObjectDlgCommon c;
  LineDlgModel& Model() { return model_; }

 private:
  void DrawArrowHeads();
  LineDlgModel model_;
};

class TPolyLineDlg : public TDlgForm {
 public:
  TPolyLineDlg(QWidget* parent, PlotObjectRec& figure, ObjectDlgPlace place);
  void OKBtnClick();
  std::function<void()> DeleteSelected;

  QPushButton* LineColorBox = nullptr;
  QComboBox* LineBox = nullptr;
  QCheckBox* SmoothBox = nullptr;
  QGroupBox* FillBox = nullptr;
  QPushButton* FillColorBox = nullptr;
  QComboBox* FillStyleBox = nullptr;
  QCheckBox* TransparentCB = nullptr;
  QGroupBox* BoundsG = nullptr;
  QLineEdit* LeftE = nullptr;
  QLineEdit* TopE = nullptr;
  ObjectDlgCommon c;
  PolyLineDlgModel& Model() { return model_; }

 private:
  PolyLineDlgModel model_;
};

class TPlotBoxDlg : public TDlgForm {
 public:
  TPlotBoxDlg(QWidget* parent, PlotObjectRec& shape, ObjectDlgPlace place,
              std::int32_t client_width = 0);
  void OKBtnClick();
  std::function<void()> DeleteSelected;

  QLabel* Image2 = nullptr;
  QSlider* CurveBar = nullptr;
  QPushButton* LineColorBox = nullptr;
  QComboBox* LineBox = nullptr;
  QPushButton* FillColorBox = nullptr;
  QComboBox* FillStyleBox = nullptr;
  QCheckBox* TransparentCB = nullptr;
  QLineEdit* LeftE = nullptr;
  QLineEdit* TopE = nullptr;
  QLineEdit* WidthE = nullptr;
  QLineEdit* HeightE = nullptr;
  QCheckBox* AspectCB = nullptr;
  QCheckBox* FillWindowCB = nullptr;
  QGroupBox* AngleGroup = nullptr;
  QLineEdit* AngleEdit = nullptr;
  QCheckBox* PMetaTransparent = nullptr;
  QCheckBox* FlipHorizontal1 = nullptr;
  QCheckBox* FlipVertical1 = nullptr;
  ObjectDlgCommon c;
  ShapeDlgModel& Model() { return model_; }

 private:
  void DrawFacsimile();
  void ShowFillColour();
  PlotObjectRec& shape_;
  ShapeDlgModel model_;
};

class TDiagGroupDlg : public TDlgForm {
 public:
  TDiagGroupDlg(QWidget* parent, DiagramObjectRec& group);
  void OKBtnClick();

  QCheckBox* LockedB = nullptr;
  QCheckBox* HideB = nullptr;
  QLineEdit* NameEdit = nullptr;
  QPushButton* OKBtn = nullptr;
  QPushButton* CancelBtn = nullptr;

 private:
  GroupDlgModel model_;
};

// "Check Box Characteristics": OK writes the fields into `box`.
class TCheckBoxDlg : public TDlgForm {
 public:
  TCheckBoxDlg(QWidget* parent, TmyCheckBox* box);  // null: a new box
  void OKBtnClick();
  // The box written by OK (a new one when the dialog opened for none).
  TmyCheckBox& Result() { return result_; }

  QLineEdit* myCaption = nullptr;
  QLineEdit* LeftE = nullptr;
  QLineEdit* TopE = nullptr;
  QSpinBox* SpinSize = nullptr;
  QPushButton* TextColorBox = nullptr;
  QCheckBox* BoldB = nullptr;
  QCheckBox* ItalicB = nullptr;
  QPlainTextEdit* Memo1 = nullptr;  // when unchecked
  QPlainTextEdit* Memo2 = nullptr;  // when checked
  QLineEdit* NameEdit = nullptr;
  QCheckBox* HideB = nullptr;
  QCheckBox* ExecuteB = nullptr;
  QPushButton* DeleteBtn = nullptr;
  QPushButton* OKBtn = nullptr;
  QPushButton* CancelBtn = nullptr;

 private:
  CheckBoxDlgModel model_;
  TmyCheckBox result_;
};

// "Radio Button Characteristics" with its live preview.
class TRadioDlg : public TDlgForm {
 public:
  TRadioDlg(QWidget* parent, TmyRadioGroup* group);  // null: a new group
  void OKBtnClick();
  TmyRadioGroup& Result() { return result_; }
  RadioDlgModel& Model() { return model_; }
  // The preview shows the model's buttons, columns, size and font.
  void ShowPreview();

  QLineEdit* GroupCaption = nullptr;
  QLineEdit* LeftE = nullptr;
  QLineEdit* TopE = nullptr;
  QLineEdit* WidthE = nullptr;
  QLineEdit* HeightE = nullptr;
  QSpinBox* SpinSize = nullptr;
  QCheckBox* BoldB = nullptr;
  QCheckBox* ItalicB = nullptr;
  QSpinBox* SpinButtons = nullptr;
  QSpinBox* SpinColumns = nullptr;
  QGroupBox* RadioGroup1 = nullptr;  // the preview
  QGroupBox* GroupBox1 = nullptr;    // "Radio Button n"
  QLineEdit* ButtonCaption = nullptr;
  QPlainTextEdit* Memo1 = nullptr;
  QLineEdit* NameEdit = nullptr;
  QCheckBox* HideB = nullptr;
  QCheckBox* ExecuteB = nullptr;
  QPushButton* DeleteBtn = nullptr;
  QPushButton* OKBtn = nullptr;
  QPushButton* CancelBtn = nullptr;

 private:
  void ShowButton(int index);
  RadioDlgModel model_;
  TmyRadioGroup result_;
  std::vector<QRadioButton*> preview_;
};

}  // namespace kyv
