// TableGridModel.h - the table window's grid as a Qt model: a thin adapter
// that reads the current table of a kind through the cell interface; the
// header row holds each column's name and units, the row header the row
// numbers (and "Sum" for the Parametric sum row).
#pragma once

#include <QAbstractTableModel>

#include <cstdint>
#include <functional>

#include "tables/TableForm.h"

namespace kyv {

struct TableFormRec;

class TableGridModel : public QAbstractTableModel {
 public:
  TableGridModel(QObject* parent, std::int32_t kind);

  // The current table changed in any way: read everything again.
  void Reload();

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  // Parametric and Lookup cells above the sum row take typed entries.
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  // A typed entry is committed; a rejected one stays pending and
  // `Rejected` asks the view to open the cell's editor again.
  bool setData(const QModelIndex& index, const QVariant& value,
               int role) override;
  std::function<void(const QModelIndex&)> Rejected;
  QVariant headerData(int section, Qt::Orientation orientation,
                      int role) const override;

 private:
  TableFormRec* Form() const;

  std::int32_t kind_;
};

}  // namespace kyv
