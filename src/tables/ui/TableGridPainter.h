// TableGridPainter.h - the table grid painted from the table presentation:
// a delegate for the cells, a header view for the column headers and the
// row headers, and the top-left cell over the view's corner button. They
// paint what windows/TablePresentation gives and change no table.
#pragma once

#include <QHeaderView>
#include <QStyledItemDelegate>

#include <cstdint>
#include <functional>

#include "tables/TableForm.h"

class QAbstractButton;
class QTableView;

namespace kyv {

class QtTextMetrics;
struct TableFormRec;

// The window's model and fonts, as the painters ask for them.
struct TableGridSource {
  std::function<TableFormRec*()> Form;
  std::function<const QtTextMetrics*()> Metrics;
};

class TableCellDelegate : public QStyledItemDelegate {
 public:
  TableCellDelegate(QTableView* view, TableGridSource source);
  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override;

 private:
  QTableView* view_;
  TableGridSource source_;
};

class TableHeaderView : public QHeaderView {
 public:
  TableHeaderView(Qt::Orientation orientation, QWidget* parent,
                  TableGridSource source);

 protected:
  void paintSection(QPainter* painter, const QRect& rect,
                    int logical_index) const override;

 private:
  TableGridSource source_;
};

// Paints the top-left cell over the corner button of `view`.
void InstallTopLeftPainter(QTableView* view, TableGridSource source);

}  // namespace kyv
