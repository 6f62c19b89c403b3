// TableGridModel.cpp - the grid's cells and headers from the table model.
#include "tables/ui/TableGridModel.h"

#include <string>

#include "core/model/Globals.h"
#include "core/model/TableRecs.h"
#include "platform/ui/QtText.h"
#include "tables/TableEditing.h"
#include "tables/TableForm.h"
#include "tables/TableTabs.h"
#include "tables/data/TableCells.h"
#include "tables/data/TableColumns.h"

namespace kyv {

// Serves the current table of one kind to a Qt view. The model keeps no cells of its own: its
// methods look the form up again through Form(), and a null form gives no rows, columns or text.
// Typed text travels through setData to GridSetEditText, and RegisterEdit then decides whether it
// stands. Model rows count from 0 while the table calls count from 1, hence the + 1 on rows.
TableGridModel::TableGridModel(QObject* parent, std::int32_t kind)
    : QAbstractTableModel(parent), kind_(kind) {}

TableFormRec* TableGridModel::Form() const {
  return TableForms()[static_cast<std::size_t>(kind_)].get();
}

void TableGridModel::Reload() {
  // Nothing is stored, so there is nothing to do between the two calls; the reset alone makes
  // attached views drop their indexes and ask for counts and cells again.
  beginResetModel();
  endResetModel();
}

int TableGridModel::rowCount(const QModelIndex& parent) const {
  const TableFormRec* form = Form();
  // A valid parent is a cell, and cells of a flat table have no children.
  if (parent.isValid() || form == nullptr) return 0;
  // GridRowCount includes the header row, which Qt keeps outside the model: 11 grid rows are 10
  // model rows.
  return GridRowCount(*form) - 1;
}

int TableGridModel::columnCount(const QModelIndex& parent) const {
  const TableFormRec* form = Form();
  if (parent.isValid() || form == nullptr) return 0;
  const MultipleTableRec* table = CurrentTableOf(*form);
  return table ? static_cast<int>(table->Links.size()) : 0;
}

QVariant TableGridModel::data(const QModelIndex& index, int role) const {
  TableFormRec* form = Form();
  if (form == nullptr || !index.isValid()) return {};
  if (role == Qt::TextAlignmentRole)
    return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
  if (role != Qt::DisplayRole && role != Qt::EditRole) return {};
  const MultipleTableRec* table = CurrentTableOf(*form);
  if (!table || index.column() >= static_cast<int>(table->Links.size()))
    return {};
  // The editor's starting text comes from a different call than the displayed text. Both reach the
  // table column through Links, so a tab position whose link says column 5 reads column 5.
  if (role == Qt::EditRole) {
    return ToQString(GridGetEditText(
        *form, table->Links[static_cast<std::size_t>(index.column())]->Column,
        index.row() + 1));
  }
  std::string text;
  bool is_input = false;
  (void)GetMyCell(*form, 0, index.row() + 1,
                  table->Links[static_cast<std::size_t>(index.column())]->Column,
                  text, is_input, CellMode::TextOnly);
  return ToQString(text);
}

Qt::ItemFlags TableGridModel::flags(const QModelIndex& index) const {
  Qt::ItemFlags f = QAbstractTableModel::flags(index);
  const TableFormRec* form = Form();
  if (form == nullptr || !index.isValid()) return f;
  const bool editable = kind_ == kParametricKind || kind_ == kLookupKind;
  // With TableNR at 10, model rows 0 to 9 can be edited and row 10 cannot.
  if (editable && index.row() + 1 <= G().TableNR[static_cast<std::size_t>(kind_)])
    f |= Qt::ItemIsEditable;
  return f;
}

bool TableGridModel::setData(const QModelIndex& index, const QVariant& value,
                             int role) {
  TableFormRec* form = Form();
  if (form == nullptr || !index.isValid() || role != Qt::EditRole)
    return false;
  // The text is entered first and judged by RegisterEdit after. The column passed here is the
  // position on the tab plus 1, not the link's Column that data() uses.
  GridSetEditText(*form, index.column() + 1, index.row() + 1,
                  value.toString().toStdString());
  if (!RegisterEdit(*form)) {
    if (Rejected) Rejected(index);
    return false;
  }
  // An entry may clear the calculated cells of its run and the sum row.
  emit dataChanged(this->index(0, 0),
                   this->index(rowCount() - 1, columnCount() - 1));
  return true;
}

QVariant TableGridModel::headerData(int section, Qt::Orientation orientation,
                                    int role) const {
  TableFormRec* form = Form();
  if (form == nullptr || role != Qt::DisplayRole) return {};
  const MultipleTableRec* table = CurrentTableOf(*form);
  if (!table) return {};
  if (orientation == Qt::Vertical) {
    // With NR at 10, sections 0 to 9 get numbers and section 10 is the sum row.
    if (section >= table->NR) return QStringLiteral("Sum");
    const bool indexed = form->TN == kArraysKind;
    const int first = indexed ? form->ArraysFirstIndex : 1;
    // An Arrays table whose first index is 0 labels its rows 0, 1, 2; other kinds start at 1.
    return QString::number(first + section);
  }
  if (section >= static_cast<int>(table->Links.size())) return {};
  const TDataLink* link = table->Links[static_cast<std::size_t>(section)].get();
  std::string name, units, alt_units;
  // A copy, so the column's stored format stays as it is whatever HeaderInfo does with this one.
  DecForm fmt = link->LForm;
  bool show_alt = false;
  HeaderInfo(*form, link, name, units, alt_units, fmt, show_alt);
  // Name P with units kPa gives P above [kPa], and alternate units bar add {[bar]} after it. Empty
  // units still leave a pair of brackets.
  std::string header = name + "\n[" + units + "]";
  if (show_alt) header += " {[" + alt_units + "]}";
  return ToQString(header);
}

}  // namespace kyv
