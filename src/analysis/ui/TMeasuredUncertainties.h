// TMeasuredUncertainties.h - the grid "Uncertainties of Measured
// Variables": a table view over MeasuredUncertaintiesModel; a press in an
// uncertainty column switches its kind, a refused entry keeps its cell,
// OK keeps the dialog while an uncertainty is unspecified, Cancel puts the
// uncertainties back.
#pragma once

#include <QAbstractTableModel>

#include "analysis/MeasuredUncertainties.h"
#include "core/ui/TDlgForm.h"

class QLabel;
class QPushButton;
class QTableView;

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

class TMeasuredUncertainties : public TDlgForm {
 public:
  TMeasuredUncertainties(QWidget* parent, bool table_mode);

  MeasuredUncertaintiesModel& Model() { return model_; }
  void OKClick();
  void CancelClick();

  QTableView* Grid = nullptr;
  QLabel* Label1 = nullptr;
  QPushButton* OK = nullptr;
  QPushButton* Cancel = nullptr;

 private:
  // The entry test on leaving a cell; false (cell selected again, the
  // message shown) when refused.
  bool CheckEntry();
  void Select(UncertCell cell);
  MeasuredUncertaintiesModel model_;
  MeasuredUncertaintiesTable* table_ = nullptr;
  bool checking_ = false;
};

}  // namespace kyv
