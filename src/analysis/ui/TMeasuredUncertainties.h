// TMeasuredUncertainties.h - the grid "Uncertainties of Measured
// Variables": a table view over MeasuredUncertaintiesModel; a press in an
// uncertainty column switches its kind, a refused entry keeps its cell,
// OK keeps the dialog while an uncertainty is unspecified, Cancel puts the
// uncertainties back.
#pragma once

#include <QAbstractTableModel>
#include <QTableView>

#include <functional>
#include <string>

#include "analysis/MeasuredUncertainties.h"
#include "core/ui/TDlgForm.h"

class QLabel;
class QPushButton;

namespace kyv {

// The data rows of the grid; its header is the grid's header row.
class MeasuredUncertaintiesTable : public QAbstractTableModel {
 public:
  MeasuredUncertaintiesTable(QObject* parent, MeasuredUncertaintiesModel& model);
  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  bool setData(const QModelIndex& index, const QVariant& value,
               int role) override;
  QVariant headerData(int section, Qt::Orientation orientation,
                      int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  // Everything shown again after the model changed.
  void Refresh();

 private:
  MeasuredUncertaintiesModel& model_;
};

// The grid's view: an entry the test refuses keeps its cell instead of
// moving on to edit the next one.
class UncertaintyGridView : public QTableView {
 public:
  using QTableView::QTableView;
  std::function<bool()> EntryAccepted;

 protected:
  void closeEditor(QWidget* editor,
                   QAbstractItemDelegate::EndEditHint hint) override;
};

class TMeasuredUncertainties : public TDlgForm {
 public:
  TMeasuredUncertainties(QWidget* parent, bool table_mode);
  ~TMeasuredUncertainties() override;

  MeasuredUncertaintiesModel& Model() { return model_; }
  void OKClick();
  void CancelClick();

  UncertaintyGridView* Grid = nullptr;
  QLabel* ValuePromptLabel = nullptr;
  QPushButton* OK = nullptr;
  QPushButton* Cancel = nullptr;

 private:
  // The entry test on leaving a cell; false when refused. The message and
  // the refused cell's selection follow once the view's own handling of
  // the event is over (a box shown inside it would let the editor close
  // a second time).
  bool CheckEntry();
  void ShowRefusal();
  void Select(UncertCell cell);
  MeasuredUncertaintiesModel model_;
  MeasuredUncertaintiesTable* table_ = nullptr;
  bool checking_ = false;
  bool refusal_pending_ = false;
  std::string refusal_text_;  // the message of the refused entry
};

}  // namespace kyv
