// TInsertRunsDlg.cpp - the Insert or Delete Runs / Rows dialog.
#include "tables/ui/TInsertRunsDlg.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "platform/ui/QtText.h"
#include "tables/ui/TableSelectorWidget.h"

namespace kyv {

// Lets the user insert or delete runs or rows in the tables picked in a selector, with the choices
// kept in an InsertRunsModel built for one table kind. Radio button clicks change the model and
// call FormActivate, which redraws the widgets from it; syncing_ marks that redraw so that the row
// box's own signal is not taken for typing. The row number follows the box as it changes, while
// the count is read on a position click or on OK. The model hears of the end through OK or Cancel,
// and of destruction through Close.
inline constexpr int kRunsCaptionMargin = 140;  // [px] title bar buttons
inline constexpr int kMaxRowField = 999999;

// The base class is built before model_, so it gets help context 0 first; the real one is set in
// the body, once the model can be asked for it.
TInsertRunsDlg::TInsertRunsDlg(QWidget* parent, std::int32_t kind)
    : TDlgForm(parent, 0), model_(kind) {
  setObjectName(QStringLiteral("InsertRunsDlg"));
  SetHelpContext(model_.HelpContext());
  setWindowTitle(ToQString(model_.Caption()));
  auto* layout = new QVBoxLayout(this);  // owned by the dialog
  auto* group1 = new QGroupBox(this);
  group1->setObjectName(QStringLiteral("ActionGroup"));
  auto* g1 = new QHBoxLayout(group1);
  InsertButton = new QRadioButton(ToQString(model_.InsertCaption()), group1);
  InsertButton->setObjectName(QStringLiteral("InsertButton"));
  DeleteButton = new QRadioButton(ToQString(model_.DeleteCaption()), group1);
  DeleteButton->setObjectName(QStringLiteral("DeleteButton"));
  g1->addWidget(InsertButton);
  g1->addWidget(DeleteButton);
  layout->addWidget(group1);

  auto* group2 = new QGroupBox(this);
  group2->setObjectName(QStringLiteral("PlaceGroup"));
  auto* g2 = new QGridLayout(group2);
  Attop = new QRadioButton(group2);
  Attop->setObjectName(QStringLiteral("Attop"));
  Atbottom = new QRadioButton(group2);
  Atbottom->setObjectName(QStringLiteral("Atbottom"));
  AfterRow = new QRadioButton(ToQString(model_.AfterCaption()), group2);
  AfterRow->setObjectName(QStringLiteral("AfterRow"));
  AllAfterRB = new QRadioButton(QStringLiteral("All after row"), group2);
  AllAfterRB->setObjectName(QStringLiteral("AllAfterRB"));
  AfterRowEdit = new QSpinBox(group2);
  AfterRowEdit->setObjectName(QStringLiteral("AfterRowEdit"));
  AfterRowEdit->setRange(1, kMaxRowField);
  g2->addWidget(Attop, 0, 0);
  g2->addWidget(Atbottom, 1, 0);
  g2->addWidget(AfterRow, 2, 0);
  g2->addWidget(AllAfterRB, 3, 0);
  // Spans grid rows 2 and 3, since "After" and "All after" share this one row number.
  g2->addWidget(AfterRowEdit, 2, 1, 2, 1);
  layout->addWidget(group2);

  auto* count_row = new QHBoxLayout;
  Number = new QLabel(ToQString(model_.NumberCaption()), this);
  Number->setObjectName(QStringLiteral("Number"));
  RowsEdit = new QSpinBox(this);
  RowsEdit->setObjectName(QStringLiteral("RowsEdit"));
  RowsEdit->setRange(1, kMaxRowField);
  count_row->addWidget(Number);
  count_row->addWidget(RowsEdit);
  layout->addLayout(count_row);

  auto* table_row = new QHBoxLayout;
  TableNameLabel = new QLabel(QStringLiteral("Table:"), this);
  TableNameLabel->setObjectName(QStringLiteral("TableNameLabel"));
  TableIDBox = new TableSelectorWidget(this, model_.Selector);
  TableIDBox->setObjectName(QStringLiteral("TableIDBox"));
  TableIDBox->setMinimumWidth(fontMetrics().averageCharWidth() * 30);
  TableIDBox->Sync();
  // OKBtn is still null here; the lambda reads the member when it runs, by which time the button
  // has been made.
  TableIDBox->Clicked = [this](int item, bool shift) {
    (void)model_.Selector.Click(item, shift);
    OKBtn->setEnabled(model_.Selector.OkEnabled());
  };
  table_row->addWidget(TableNameLabel);
  table_row->addWidget(TableIDBox, 1);
  layout->addLayout(table_row);

  auto* buttons = new QDialogButtonBox(this);
  OKBtn = buttons->addButton(QDialogButtonBox::Ok);
  OKBtn->setObjectName(QStringLiteral("OKBtn"));
  CancelBtn = buttons->addButton(QDialogButtonBox::Cancel);
  CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
  AddHelpButton(buttons);
  layout->addWidget(buttons);

  connect(OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
  connect(CancelBtn, &QPushButton::clicked, this, [this] { reject(); });
  connect(InsertButton, &QRadioButton::clicked, this, [this] {
    model_.doInsert = true;
    FormActivate();
  });
  connect(DeleteButton, &QRadioButton::clicked, this, [this] {
    model_.doInsert = false;
    FormActivate();
  });
  connect(Attop, &QRadioButton::clicked, this,
          [this] { PositionClick(ShapeWhere::AtTop, false); });
  connect(Atbottom, &QRadioButton::clicked, this,
          [this] { PositionClick(ShapeWhere::AtBottom, false); });
  connect(AfterRow, &QRadioButton::clicked, this,
          [this] { PositionClick(ShapeWhere::After, false); });
  connect(AllAfterRB, &QRadioButton::clicked, this,
          [this] { PositionClick(ShapeWhere::After, true); });
  // setValue in FormActivate also raises this signal, hence the syncing_ test. With "All after"
  // chosen, the count depends on the row, so a new row number refreshes the count at once.
  connect(AfterRowEdit, &QSpinBox::valueChanged, this, [this](int value) {
    if (syncing_) return;
    model_.Row = value;
    if (model_.AllAfter) RowsEdit->setValue(model_.AllAfterCount());
  });
  // Wide enough for the whole caption in the title bar.
  setMinimumWidth(fontMetrics().horizontalAdvance(windowTitle()) +
                  kRunsCaptionMargin);
  FormActivate();
}

// Runs however the dialog ended, thus after the model's OK or Cancel if either was called.
TInsertRunsDlg::~TInsertRunsDlg() { model_.Close(); }

void TInsertRunsDlg::SetCaptions() {
  Attop->setText(ToQString(model_.TopCaption()));
  Atbottom->setText(ToQString(model_.BottomCaption()));
}

void TInsertRunsDlg::FormActivate() {
  syncing_ = true;
  // "All after" exists only for deletion. It is cleared before the buttons are set, as its button
  // is hidden in insert mode and could not be switched off there.
  if (model_.doInsert) model_.AllAfter = false;
  InsertButton->setChecked(model_.doInsert);
  DeleteButton->setChecked(!model_.doInsert);
  AllAfterRB->setVisible(!model_.doInsert);
  SetCaptions();
  const bool after = model_.Where == ShapeWhere::After;
  Attop->setChecked(model_.Where == ShapeWhere::AtTop);
  Atbottom->setChecked(model_.Where == ShapeWhere::AtBottom);
  AfterRow->setChecked(after && !model_.AllAfter);
  AllAfterRB->setChecked(after && model_.AllAfter);
  AfterRowEdit->setValue(model_.Row);
  AfterRowEdit->setEnabled(after);
  // The computed count is only displayed and NRows keeps the user's own number. With 5 typed,
  // choosing "All after" may show 40; choosing "At top" next brings back the 5.
  RowsEdit->setValue(model_.AllAfter ? model_.AllAfterCount() : model_.NRows);
  RowsEdit->setEnabled(!model_.AllAfter);
  TableIDBox->setEnabled(model_.SelectorEnabled);
  OKBtn->setEnabled(model_.Selector.OkEnabled());
  syncing_ = false;
}

// ReadFields must run while AllAfter still has its old value, because that value tells whether
// RowsEdit holds a typed count or a computed one.
void TInsertRunsDlg::PositionClick(ShapeWhere where, bool all_after) {
  ReadFields();
  model_.Where = where;
  model_.AllAfter = all_after;
  FormActivate();
}

void TInsertRunsDlg::ReadFields() {
  model_.Row = AfterRowEdit->value();
  // A computed count must not overwrite the number typed earlier.
  if (!model_.AllAfter) model_.NRows = RowsEdit->value();
}

void TInsertRunsDlg::OKBtnClick() {
  // RowsEdit has no handler of its own, so a count typed just before OK reaches the model only
  // through this call.
  ReadFields();
  model_.OK();
  accept();
}

// Escape, the Cancel button and closing the window all arrive here in Qt, so the model's Cancel
// runs for each of them before the dialog closes.
void TInsertRunsDlg::reject() {
  model_.Cancel();
  QDialog::reject();
}

}  // namespace kyv
