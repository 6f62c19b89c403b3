// TContourSetupDlg.h - the X-Y-Z Plot Setup dialog, a thin view over
// TContourSetup: table and type choice, rows or a 2-D block, the X, Y and
// Z groups with their lists, edits and format panels, the plot kinds, the
// gridding controls, the 3-D points look, the titles and the progress
// panel. Every change goes to the model's handler with the Ctrl key of
// its event; the widgets then show the model again.
#pragma once

#include <QLabel>

#include <cstdint>
#include <functional>

#include "core/ui/TDlgForm.h"
#include "plots/dialogs/ContourSetup.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QMenu;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QSlider;
class QSpinBox;
class QToolButton;

namespace kyv {

class StyleComboBox;

class TContourSetupDlg : public TDlgForm {
 public:
  // `prepare` fills the model's fields before it opens (an update's line).
  TContourSetupDlg(QWidget* parent, ContourSetupMode mode, PlotFormRec& plots,
                   const std::function<void(TContourSetup&)>& prepare = {});

  TContourSetup& Model() { return model_; }
  // OK's action, set by the program; true closes the dialog. Without it
  // OK stays off.
  std::function<bool(TContourSetup&)> OkAction;

  struct AxisWidgets {
    QGroupBox* Group = nullptr;
    QListWidget* List = nullptr;
    QLineEdit* MinV = nullptr;
    QLineEdit* MaxV = nullptr;
    QLineEdit* IntervalV = nullptr;
    QLabel* IntervalLabel = nullptr;
    QLabel* FormatLabel = nullptr;
    QRadioButton* Linear = nullptr;
    QRadioButton* Log = nullptr;
    QCheckBox* Grid = nullptr;
    QToolButton* StyleBox = nullptr;
    QToolButton* DigitBox = nullptr;
    QMenu* StylePopUp = nullptr;
    QMenu* DigitPopUp = nullptr;
  };
  AxisWidgets X;
  AxisWidgets Y;
  AxisWidgets Z;  // no Linear/Log, grid or format panels
  QComboBox* WhichTableBox = nullptr;
  QComboBox* TableIDBox = nullptr;
  QGroupBox* GroupTypeBox = nullptr;
  QRadioButton* ColumnsRB = nullptr;
  QRadioButton* TableRB = nullptr;
  QGroupBox* GroupRowBox = nullptr;
  QSpinBox* SpinFirst = nullptr;
  QSpinBox* SpinLast = nullptr;
  QGroupBox* RowBox2D = nullptr;
  QGroupBox* ColBox2D = nullptr;
  QLineEdit* FirstRow2D = nullptr;
  QLineEdit* LastRow2D = nullptr;
  QLineEdit* FirstCol2D = nullptr;
  QLineEdit* LastCol2D = nullptr;
  QGroupBox* PlotKindGroup = nullptr;
  QRadioButton* LinesB = nullptr;
  QRadioButton* BandsB = nullptr;
  QRadioButton* GradientRB = nullptr;
  QRadioButton* Plot3DRB = nullptr;
  QRadioButton* Plot3DPtsRB = nullptr;
  QCheckBox* LegendBox = nullptr;
  QGroupBox* ResolutionBox = nullptr;
  QComboBox* MethodBox = nullptr;
  QSlider* ResolutionInd = nullptr;
  QLabel* SmoothingL = nullptr;
  QSlider* SmoothingBar = nullptr;
  QGroupBox* PointsBox = nullptr;
  StyleComboBox* ColorBox = nullptr;
  QComboBox* SymbolBox = nullptr;
  QSlider* SizeTrack = nullptr;
  StyleComboBox* LineBox = nullptr;
  QLineEdit* TitleEdit = nullptr;
  QLineEdit* DescriptionEdit = nullptr;
  QCheckBox* doPrintCB = nullptr;
  QWidget* ProgressPanel = nullptr;
  QProgressBar* ProgressBar1 = nullptr;
  QPushButton* AbortBtn = nullptr;
  QPushButton* OKBtn = nullptr;
  QPushButton* CancelBtn = nullptr;

  void Sync();
  // The progress panel as the gridding's view: shows the percent done,
  // lets the Abort button be pressed, answers whether it was.
  GridProgress ProgressView();
  // Focuses and selects the field OK refused.
  void FocusRejected();

 protected:
  // Keeps the modifiers of a press on the lists and the Z group.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* BuildTable();
  QGroupBox* BuildAxis(std::int32_t axis, AxisWidgets& w);
  QWidget* BuildKinds();
  QWidget* BuildGridding();
  QWidget* BuildPoints();
  void ConnectAxis(std::int32_t axis, AxisWidgets& w);
  void ConnectControls();
  void SyncAxis(std::int32_t axis, AxisWidgets& w);
  void Apply(const std::function<void()>& change);
  bool Ctrl() const;
  void OKBtnClick();

  TContourSetup model_;
  Qt::KeyboardModifiers press_modifiers_;
  bool syncing_ = false;
};

// Modify Plot's "Update Contours": the set-up in update mode on `line` (a
// copy of the band line) with its "Legend" box as given; OK rebuilds the
// shown plot. `line` is left as the set-up's copy ended; true after OK.
bool RunContourUpdate(QWidget* parent, PlotFormRec& plots, PlotInfoRec& line,
                      bool legend);

}  // namespace kyv
