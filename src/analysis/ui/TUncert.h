// TUncert.h - the uncertainty dialog "Determine Propagation of
// Uncertainty": the calculated and measured lists over
// UncertaintyDlgModel (red items may be dragged or included into the
// measured list), the measured-uncertainty grid, the .unc files and, in
// table mode, the table and its runs; OK propagates or prepares the table.
#pragma once

#include <QListWidget>

#include "analysis/UncertaintyDlgModel.h"
#include "core/ui/TDlgForm.h"

class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QToolButton;

namespace kyv {

// The measured list: takes a drop of the calculated list's current item
// when the model allows it.
class MeasuredListWidget : public QListWidget {
 public:
  MeasuredListWidget(QWidget* parent, UncertaintyDlgModel& model,
                     QListWidget* source);
  std::function<void()> Dropped;

 protected:
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  bool Accepts(const QDropEvent* event) const;
  UncertaintyDlgModel& model_;
  QListWidget* source_;
};

class TUncert : public TDlgForm {
 public:
  TUncert(QWidget* parent, bool table_mode);
  ~TUncert() override;

  UncertaintyDlgModel& Model() { return model_; }

  // OK: propagates (or prepares the table); the dialog closes with OK
  // unless the choice was refused or the grid was opened instead.
  void OKClick();
  void IncludeBtnClick();
  void SetUncertBClick();
  void DropCurrent();
  void SaveUncInfoFileClick();
  void OpenUncInfoFileClick();
  // Shows the lists and buttons as the model has them.
  void SyncFromModel();

  QLabel* CalculatedLabel = nullptr;
  QLabel* MeasuredLabel = nullptr;
  QListWidget* CalculatedListBox = nullptr;
  MeasuredListWidget* MeasuredListBox = nullptr;
  QLabel* MoveLabel1 = nullptr;
  QLabel* MoveLabel2 = nullptr;
  QPushButton* IncludeBtn = nullptr;
  QPushButton* SetUncertB = nullptr;
  QPushButton* OK = nullptr;
  QPushButton* Cancel = nullptr;
  QComboBox* TableIDBox = nullptr;
  QSpinBox* SpinFirst = nullptr;
  QSpinBox* SpinLast = nullptr;
  QLabel* FirstL = nullptr;
  QLabel* LastL = nullptr;
  QToolButton* SaveUncInfoFile = nullptr;
  QToolButton* OpenUncInfoFile = nullptr;

 private:
  void TakeSelections();
  void TableIDBoxChange(int tab);
  UncertaintyDlgModel model_;
  bool syncing_ = false;
};

}  // namespace kyv
