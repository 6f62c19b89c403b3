// ErrorBarDialog.h - the error-bar dialog: the upper and lower groups of
// absolute, relative or table bars side by side, the lower one hidden
// while "Identical upper and lower values" is checked, over ErrorBarModel.
#pragma once

#include <cstdint>
#include <functional>

#include "core/ui/TDlgForm.h"
#include "plots/dialogs/ErrorBarModel.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace kyv {

struct PlotInfoRec;

class ErrorBarDialog : public TDlgForm {
 public:
  // Opens on axis `axis` (1 X, 2 Y) of `line`.
  ErrorBarDialog(QWidget* parent, PlotInfoRec& line, std::int32_t axis);

  ErrorBarModel& Model() { return model_; }
  void OKBtnClick();

  // The widgets of one group; the lower group's names start with "M".
  struct GroupWidgets {
    QGroupBox* Box = nullptr;
    QRadioButton* AbsoluteRB = nullptr;
    QLineEdit* AbsEdit = nullptr;
    QRadioButton* RelativeRB = nullptr;
    QLineEdit* RelEdit = nullptr;
    QRadioButton* TableRB = nullptr;
    QComboBox* WhichTableBox = nullptr;
    QComboBox* TableIDBox = nullptr;
    QListWidget* ColumnList = nullptr;
  };
  GroupWidgets Upper;
  GroupWidgets Lower;
  QCheckBox* IdenticalCB = nullptr;
  QPushButton* OKBtn = nullptr;
  QPushButton* CancelBtn = nullptr;

 private:
  GroupWidgets BuildGroup(std::int32_t tag);
  void ConnectGroup(std::int32_t tag);
  GroupWidgets& Widgets(std::int32_t tag) { return tag == 2 ? Lower : Upper; }
  // Runs a model action between taking and showing the controls.
  void Act(const std::function<void()>& action);
  void ShowControls();
  void TakeControls();

  ErrorBarModel model_;
  bool showing_ = false;
};

// Shows the error-bar dialog for axis `axis` of `line` modally; true
// after OK.
bool RunErrorBarDialog(QWidget* parent, PlotInfoRec& line, std::int32_t axis);

}  // namespace kyv
