// TSolveTableDlg.h - the Solve Table dialog: which Parametric tables to
// solve (a list whose rows are ticked; Shift-click ticks several and keeps
// the list open), which runs (run numbers or run variables) and how; its
// OK solves them through SolveTableDlgModel.
#pragma once

#include <QComboBox>

#include <cstdint>
#include <functional>
#include <vector>

#include "analysis/SolveTableDlgModel.h"
#include "core/ui/ClickListComboBox.h"
#include "core/ui/TDlgForm.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QStandardItemModel;

namespace kyv {

// The table list: the closed box shows the summary of the choice.
class TableChoiceBox : public ClickListComboBox {
 public:
  TableChoiceBox(QWidget* parent, TableChoices& choices);

  // Ticks the rows as the choices mark them.
  void SyncMarks();
  void ClickItem(int item, bool shift) override;

  // The marks changed (the list may still be open).
  std::function<void()> MarksChanged;
  // Row `item` was chosen (the list closed on it).
  std::function<void(int item)> ItemChosen;

 protected:
  QString SummaryText() const override;

 private:
  TableChoices& choices_;
};

class TSolveTableDlg : public TDlgForm {
 public:
  explicit TSolveTableDlg(QWidget* parent = nullptr);
  ~TSolveTableDlg() override;

  // Runs OK: the choices resolved and the tables solved; the dialog stays
  // open when a run variable was out of range and the user said No.
  void OKBtnClick();

  // What the main window does around the runs: result windows closed and
  // the Lookup window stored and closed before, the Lookup window back
  // after; and the table window's row after each run.
  std::function<void()> BeforeRuns;
  std::function<void()> AfterRuns;
  std::function<void(std::int32_t run)> AfterRun;

  TableChoices& Choices() { return choices_; }

  // With inputs in the Diagram window the "Use input from Diagram" box is
  // enabled and shows the stored choice; without, it is off and disabled.
  void OfferDiagramInput(bool diagram_has_input);

  TableChoiceBox* TableIDBox = nullptr;
  QSpinBox* SpinFirst = nullptr;
  QSpinBox* SpinLast = nullptr;
  QLabel* FirstRunLabel = nullptr;
  QLabel* LastRunLabel = nullptr;
  QComboBox* FirstRunVar = nullptr;
  QComboBox* LastRunVar = nullptr;
  QComboBox* FirstVarList = nullptr;
  QComboBox* LastVarList = nullptr;
  QCheckBox* UpdateGuessBox = nullptr;
  QCheckBox* StoponErrorBox = nullptr;
  QCheckBox* ShowUnitWarningsCB = nullptr;
  QCheckBox* UseDiagramW = nullptr;
  QCheckBox* BackwardsCB = nullptr;
  QPushButton* OKBtn = nullptr;
  QPushButton* CancelBtn = nullptr;

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void FormActivate();
  void TableIDBoxChange(int item);
  void FirstRunVarClick();
  void LastRunVarClick();
  void ShowRange();
  void UpdateOk();
  SolveTableChoices Gather() const;

  TableChoices choices_;
  std::vector<RunVariableItem> run_variables_;
  SolveTableOptions stored_;  // the options as the dialog opened
};

}  // namespace kyv
