// TSortForm.cpp - the Sort dialog of a table column.
#include "tables/ui/TSortForm.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "core/model/Globals.h"
#include "core/model/TableRecs.h"
#include "platform/ui/QtText.h"
#include "tables/TableForm.h"
#include "tables/data/TableSort.h"
#include "tables/ui/OkCancelRow.h"

namespace kyv {

// Collects the order, the columns affected and the row range of a sort and passes them to
// SortTableRows as one request. The opener constructs the form, sets ColumnName, theTN and Column,
// and then calls FormActivate, which derives the caption and the preset range from them. The form
// keeps no pointer to the table: OKClick looks it up from theTN at the moment of sorting.
inline constexpr int kMaxSortRow = 999999;

TSortForm::TSortForm(QWidget* parent) : TDlgForm(parent) {
  setObjectName(QStringLiteral("SortForm"));
  // No caption buttons but the close button, which cancels.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);
  // The flag spans the life of the object, not its time on screen: the destructor clears it, so a
  // form kept after closing keeps it set.
  G().DialogOpen = true;
  auto* layout = new QVBoxLayout(this);  // owned by the dialog
  auto* groups = new QHBoxLayout;
  auto* order = new QGroupBox(QStringLiteral("Order"), this);
  auto* o = new QVBoxLayout(order);
  Ascending = new QRadioButton(QStringLiteral("Ascending"), order);
  Ascending->setObjectName(QStringLiteral("Ascending"));
  Descending = new QRadioButton(QStringLiteral("Descending"), order);
  Descending->setObjectName(QStringLiteral("Descending"));
  o->addWidget(Ascending);
  o->addWidget(Descending);
  groups->addWidget(order);
  auto* apply = new QGroupBox(QStringLiteral("Apply to"), this);
  auto* a = new QVBoxLayout(apply);
  thisColumn = new QRadioButton(QStringLiteral("This column "), apply);
  thisColumn->setObjectName(QStringLiteral("thisColumn"));
  AllColumns = new QRadioButton(QStringLiteral("All Columns"), apply);
  AllColumns->setObjectName(QStringLiteral("AllColumns"));
  a->addWidget(thisColumn);
  a->addWidget(AllColumns);
  groups->addWidget(apply);
  layout->addLayout(groups);

  auto* range = new QGroupBox(QStringLiteral("Row Range"), this);
  auto* r = new QGridLayout(range);
  TopSpin = new QSpinBox(range);
  TopSpin->setObjectName(QStringLiteral("TopSpin"));
  BotSpin = new QSpinBox(range);
  BotSpin->setObjectName(QStringLiteral("BotSpin"));
  // The limits are fixed because the table kind is not known yet during construction; FormActivate
  // brings in the row count, as a preset value only.
  for (QSpinBox* spin : {TopSpin, BotSpin}) spin->setRange(1, kMaxSortRow);
  r->addWidget(new QLabel(QStringLiteral("from:"), range), 0, 0);
  r->addWidget(TopSpin, 0, 1);
  r->addWidget(new QLabel(QStringLiteral("to:"), range), 0, 2);
  r->addWidget(BotSpin, 0, 3);
  layout->addWidget(range);

  AddOkCancelRow(*this, *layout, OK, QStringLiteral("OK"), Cancel,
                 QStringLiteral("Cancel"), [this] { OKClick(); });
}

TSortForm::~TSortForm() { G().DialogOpen = false; }

void TSortForm::FormActivate() {
  setWindowTitle(ToQString(ColumnName));
  // The check keeps theTN a valid index into TableNR; another kind counts as one row. A table with
  // 0 rows also shows 1 to 1, because the spin boxes start at 1.
  const std::int32_t rows =
      theTN >= 1 && theTN <= kIntegralKind ? G().TableNR[theTN] : 1;
  TopSpin->setValue(1);
  BotSpin->setValue(std::max(rows, 1));
  Ascending->setChecked(true);
  AllColumns->setChecked(true);
  Ascending->setFocus();
}

void TSortForm::OKClick() {
  // The kind is checked again before it is used as an index. An unknown kind, a missing form or a
  // form without a current table leaves `table` null, and the dialog then closes without sorting.
  const TableFormRec* form = theTN >= 1 && theTN <= kIntegralKind
                                 ? TableForms()[theTN].get()
                                 : nullptr;
  MultipleTableRec* table = form ? CurrentTableOf(*form) : nullptr;
  if (table != nullptr) {
    // Rows 3 to 8 of column 2, descending and for this column only, become {2, 3, 8, true, false}.
    const SortRequest request{Column, TopSpin->value(), BotSpin->value(),
                              Descending->isChecked(),
                              AllColumns->isChecked()};
    (void)SortTableRows(*table, request);
  }
  accept();
}

}  // namespace kyv
