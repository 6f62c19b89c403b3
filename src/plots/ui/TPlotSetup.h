// TPlotSetup.h - the Plot Setup dialog of X-Y, bar, polar and overlaid
// plots, a thin view over PlotSetupModel: the column lists, axis groups
// with their format panels and menus, the table choice, runs, the
// owner-drawn line, symbol, bar and colour lists, and the options. Every
// change goes to the model's handler with the Ctrl key of its event; the
// widgets then show the model again.
#pragma once

#include <QComboBox>

#include <cstdint>
#include <functional>

#include "core/ui/TDlgForm.h"
#include "plots/dialogs/PlotSetupModel.h"

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QToolButton;

namespace kyv {

// What an owner-drawn style list shows for each code.
enum class StyleListKind : std::uint8_t { Line, Symbol, Bar, Color };

// The item data role of an entry's code, which a style list draws.
inline constexpr int kSetupCodeRole = Qt::UserRole + 1;

// Shows a model's drop-down list in `box`: its entries, refilled only when
// they changed (the box may be the one whose signal is being handled),
// then its choice, visibility and enabling.
void ShowSetupCombo(QComboBox* box, const SetupList& list);

// A drop-down list of line styles, symbols, bar patterns or colours,
// drawn as samples in the closed box and in its list.
class StyleComboBox : public QComboBox {
 public:
  StyleComboBox(QWidget* parent, StyleListKind kind);
  StyleListKind Kind() const { return kind_; }
  // Runs before the list opens.
  std::function<void()> DropDown;
  void showPopup() override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  StyleListKind kind_;
};

class TPlotSetup : public TDlgForm {
 public:
  // Opens in `mode` (Overlay on the plot shown).
  TPlotSetup(QWidget* parent, PlotSetupMode mode, PlotFormRec& plots);

  PlotSetupModel& Model() { return model_; }
  // False when no plot record could be made or overlaid.
  bool Opened() const { return model_.MPRPtr != nullptr; }
  // OK's action, set by the program; true closes the dialog. Without it
  // OK stays off.
  std::function<bool(PlotSetupModel&)> OkAction;

  // The widgets of one axis group.
  struct AxisWidgets {
    QGroupBox* Group = nullptr;
    QListWidget* List = nullptr;
    QLabel* MinLabel = nullptr;
    QLabel* MaxLabel = nullptr;
    QLabel* IntervalLabel = nullptr;
    QLabel* FormatLabel = nullptr;
    QLineEdit* MinV = nullptr;
    QLineEdit* MaxV = nullptr;
    QLineEdit* IntervalV = nullptr;
    QRadioButton* Linear = nullptr;
    QRadioButton* Log = nullptr;
    QCheckBox* Grid = nullptr;
    QToolButton* StyleBox = nullptr;
    QToolButton* DigitBox = nullptr;
    QMenu* StylePopUp = nullptr;
    QMenu* DigitPopUp = nullptr;
    QComboBox* ScaleBox = nullptr;
  };
  AxisWidgets X;
  AxisWidgets Y;
  QListWidget* XColumnList = nullptr;
  QListWidget* YColumnList = nullptr;
  QSpinBox* SpinSegments = nullptr;
  QGroupBox* AxisLabelsBoxX = nullptr;
  QComboBox* SFontBoxX = nullptr;
  QComboBox* StyleBoxX = nullptr;
  QComboBox* OrientationBoxX = nullptr;
  QSpinBox* SizeVX = nullptr;
  QComboBox* WhichTableBox = nullptr;
  QComboBox* TableIDBox = nullptr;
  QSpinBox* SpinFirst = nullptr;
  QSpinBox* SpinLast = nullptr;
  QLabel* LineL = nullptr;
  QLabel* SymbolBarL = nullptr;
  StyleComboBox* LineBox = nullptr;
  StyleComboBox* SymbolBox = nullptr;
  StyleComboBox* BarBox = nullptr;
  StyleComboBox* ColorBox = nullptr;
  QCheckBox* SmoothingBox = nullptr;
  QCheckBox* AutoUpdate = nullptr;
  QCheckBox* LegendBox = nullptr;
  QCheckBox* ErrorBarsCB = nullptr;
  QCheckBox* LabelPointCB = nullptr;
  QCheckBox* SidebySideCB = nullptr;
  QCheckBox* doPrintCB = nullptr;
  QLineEdit* TitleEdit = nullptr;
  QLineEdit* DescriptionEdit = nullptr;
  QPushButton* OKBtn = nullptr;
  QPushButton* CancelBtn = nullptr;

  // Shows the model in the widgets.
  void Sync();
  // Cancel, Escape and the caption's close button.
  void reject() override;

 protected:
  // Keeps the modifiers of a press on the column lists for their handlers.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QGroupBox* BuildAxis(std::int32_t axis, AxisWidgets& w);
  QWidget* BuildStyleRow();
  QWidget* BuildOptions();
  void ConnectAxis(std::int32_t axis, AxisWidgets& w);
  void ConnectLists();
  void ConnectControls();
  void SyncAxis(const SetupAxisControls& c, AxisWidgets& w);
  void SyncLists();
  void SyncCombos();
  void SyncChecks();
  // Runs `change` on the model unless the widgets are being synced, then
  // shows the model.
  void Apply(const std::function<void()>& change);
  void OKBtnClick();
  QWidget* FieldWidget(SetupField field) const;
  // Ctrl held in the event being handled.
  bool Ctrl() const;

  PlotSetupModel model_;
  Qt::KeyboardModifiers press_modifiers_;
  bool syncing_ = false;
};

}  // namespace kyv
