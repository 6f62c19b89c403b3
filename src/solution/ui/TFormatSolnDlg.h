// TFormatSolnDlg.h - the "Specify Format and Units" dialog: style, digits,
// highlight, colours, complex display, units and alternate units, the
// key-variable box and comment of a variable, a routine local or a
// key-variable text item, or the picker of a new key variable. It only
// collects choices; SolutionFormat opens it on the records and applies OK.
#pragma once

#include "core/ui/TDlgForm.h"
#include "solution/SolutionFormat.h"
#include "solution/SolutionWindow.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPlainTextEdit;
class QPushButton;

namespace kyv {

class UnitsEditPopup;

class TFormatSolnDlg : public TDlgForm {
 public:
  // Opens on `request` (its block made current by the caller); OK fills
  // `backup` before it changes anything.
  TFormatSolnDlg(QWidget* parent, const FormatDialogRequest& request,
                 std::string_view tab_name, bool from_eqn_window,
                 std::vector<FormatUndoRec>& backup);

  QGroupBox* FormatGroup = nullptr;
  QLabel* FormatLabel = nullptr;
  QComboBox* StyleBox = nullptr;
  QComboBox* DigitBox = nullptr;
  QComboBox* HighlightBox = nullptr;
  QComboBox* FontColourBox = nullptr;
  QComboBox* BackColourBox = nullptr;
  QComboBox* ComplexBox = nullptr;
  QLineEdit* UnitsEdit = nullptr;
  QLabel* AltUnitsLabel = nullptr;
  QLineEdit* AltUnitsEdit = nullptr;
  QCheckBox* KeyVarBox = nullptr;
  QListWidget* PickList = nullptr;
  QPlainTextEdit* CommentMemo = nullptr;
  QMenu* UnitsPopup = nullptr;
  QPushButton* OKBtn = nullptr;
  QPushButton* CancelBtn = nullptr;

  // The unit list editor, run beside the dialog: the unit chosen, or
  // nullopt. By default a TSelUnitsDlg.
  std::function<std::optional<std::string>(const QPoint& at)> ChooseUnits;

  const SolutionFormatState& State() const { return state_; }
  // Units List of the popup: the chosen unit into the edit that last had
  // the focus.
  void UnitsListClick();

 private:
  void BuildFormatGroup();
  void BuildUnits();
  void ShowMode();
  void UpdateControls();
  void UpdateEnabling();
  SolutionFormatChoices Collected() const;
  void OKClick();

  SolutionFormatState state_;
  SolutionFormatChoices choices_;
  std::vector<FormatUndoRec>& backup_;
  UnitsEditPopup* popup_ = nullptr;
};

}  // namespace kyv
