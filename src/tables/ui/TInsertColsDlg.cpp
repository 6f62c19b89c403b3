// TInsertColsDlg.cpp - the Insert or Delete Lookup Table Columns dialog.
#include "tables/ui/TInsertColsDlg.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

#include "core/model/Globals.h"
#include "platform/ui/QtText.h"

namespace kyv {

// Lets the user insert or delete columns of a lookup table, with the choices held in an
// InsertColsModel and the widgets only mirroring it. A click on a radio button first reads the
// combo and spin boxes into the model, then changes the mode or position there, and finally has
// FormActivate redraw the widgets from the model. OK reads the fields once more and leaves the
// decision to the model. G().DialogOpen stays set from construction to destruction.
inline constexpr int kColsCaptionMargin = 140;  // [px] title bar buttons
inline constexpr int kMaxColumnField = 999;

TInsertColsDlg::TInsertColsDlg(QWidget* parent)
    : TDlgForm(parent, kInsertColsHelpContext) {
  setObjectName(QStringLiteral("InsertColsDlg"));
  setWindowTitle(QStringLiteral("Insert or Delete Lookup Table Columns"));
  // Cleared in the destructor, so the flag covers the object's whole life and not just the time it
  // is on screen.
  G().DialogOpen = true;
  auto* layout = new QVBoxLayout(this);  // owned by the dialog
  auto* table_row = new QHBoxLayout;
  TableNameLabel = new QLabel(QStringLiteral("Table Name"), this);
  TableIDBox = new QComboBox(this);
  TableIDBox->setObjectName(QStringLiteral("TableIDBox"));
  table_row->addWidget(TableNameLabel);
  table_row->addWidget(TableIDBox, 1);
  layout->addLayout(table_row);

  auto* mode = new QGroupBox(this);
  auto* m = new QHBoxLayout(mode);
  InsertButton = new QRadioButton(QStringLiteral("Insert Columns"), mode);
  InsertButton->setObjectName(QStringLiteral("InsertButton"));
  DeleteButton = new QRadioButton(QStringLiteral("Delete Columns"), mode);
  DeleteButton->setObjectName(QStringLiteral("DeleteButton"));
  m->addWidget(InsertButton);
  m->addWidget(DeleteButton);
  layout->addWidget(mode);

  // A separate parent from the mode buttons: Qt makes radio buttons exclusive among siblings, so a
  // shared box would let a position click undo Insert or Delete.
  auto* where = new QGroupBox(this);
  auto* w = new QGridLayout(where);
  Attop = new QRadioButton(where);
  Attop->setObjectName(QStringLiteral("Attop"));
  Atbottom = new QRadioButton(where);
  Atbottom->setObjectName(QStringLiteral("Atbottom"));
  AfterRow = new QRadioButton(QStringLiteral("After column"), where);
  AfterRow->setObjectName(QStringLiteral("AfterRow"));
  AfterColEdit = new QSpinBox(where);
  AfterColEdit->setObjectName(QStringLiteral("AfterColEdit"));
  // The spin box clamps what FormActivate puts in: a model Col of 0 would show as 1, and the next
  // ReadFields would store that 1.
  AfterColEdit->setRange(1, kMaxColumnField);
  w->addWidget(Attop, 0, 0);
  w->addWidget(Atbottom, 1, 0);
  w->addWidget(AfterRow, 2, 0);
  w->addWidget(AfterColEdit, 2, 1);
  layout->addWidget(where);

  auto* count_row = new QHBoxLayout;
  auto* count_label = new QLabel(QStringLiteral("No. of Columns"), this);
  ColsEdit = new QSpinBox(this);
  ColsEdit->setObjectName(QStringLiteral("ColsEdit"));
  ColsEdit->setRange(1, kMaxColumnField);
  count_row->addWidget(count_label);
  count_row->addWidget(ColsEdit);
  layout->addLayout(count_row);

  auto* buttons = new QDialogButtonBox(this);
  OKBtn = buttons->addButton(QDialogButtonBox::Ok);
  OKBtn->setObjectName(QStringLiteral("OKBtn"));
  CancelBtn = buttons->addButton(QDialogButtonBox::Cancel);
  CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
  AddHelpButton(buttons);
  layout->addWidget(buttons);

  // Items go in the order of TableNames(), because the combo's index is used directly as
  // model_.TableIndex.
  for (const std::string& name : model_.TableNames())
    TableIDBox->addItem(ToQString(name));
  connect(OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
  connect(CancelBtn, &QPushButton::clicked, this, [this] { reject(); });
  // The clicked signal comes from the user and not from setChecked, so FormActivate can set the
  // buttons without running these handlers again. ReadFields comes first, or the redraw would
  // replace freshly typed numbers with the model's old ones.
  connect(InsertButton, &QRadioButton::clicked, this, [this] {
    ReadFields();
    model_.doInsert = true;
    FormActivate();
  });
  connect(DeleteButton, &QRadioButton::clicked, this, [this] {
    ReadFields();
    model_.doInsert = false;
    // Deletion does not keep the AtBottom position: with AtBottom chosen, a click on Delete moves
    // the choice to AtTop, while AtTop and After stay as they are.
    if (model_.Where == ShapeWhere::AtBottom) model_.Where = ShapeWhere::AtTop;
    FormActivate();
  });
  const auto position = [this](ShapeWhere where) {
    ReadFields();
    model_.Where = where;
    FormActivate();
  };
  connect(Attop, &QRadioButton::clicked, this,
          [position] { position(ShapeWhere::AtTop); });
  connect(Atbottom, &QRadioButton::clicked, this,
          [position] { position(ShapeWhere::AtBottom); });
  connect(AfterRow, &QRadioButton::clicked, this,
          [position] { position(ShapeWhere::After); });
  // Wide enough for the whole caption in the title bar.
  setMinimumWidth(fontMetrics().horizontalAdvance(windowTitle()) +
                  kColsCaptionMargin);
  FormActivate();
}

TInsertColsDlg::~TInsertColsDlg() { G().DialogOpen = false; }

void TInsertColsDlg::FormActivate() {
  TableIDBox->setCurrentIndex(model_.TableIndex);
  InsertButton->setChecked(model_.doInsert);
  DeleteButton->setChecked(!model_.doInsert);
  Attop->setText(ToQString(model_.TopCaption()));
  Atbottom->setText(ToQString(model_.BottomCaption()));
  Attop->setChecked(model_.Where == ShapeWhere::AtTop);
  Atbottom->setChecked(model_.Where == ShapeWhere::AtBottom);
  AfterRow->setChecked(model_.Where == ShapeWhere::After);
  AfterColEdit->setValue(model_.Col);
  // The column number counts only for the After position, so the box is greyed for the other two
  // but keeps its value.
  AfterColEdit->setEnabled(model_.Where == ShapeWhere::After);
  ColsEdit->setValue(model_.NCols);
}

void TInsertColsDlg::ReadFields() {
  // An empty combo box reports index -1, which is stored as 0.
  model_.TableIndex = std::max(0, TableIDBox->currentIndex());
  model_.Col = AfterColEdit->value();
  model_.NCols = ColsEdit->value();
}

void TInsertColsDlg::OKBtnClick() {
  ReadFields();
  // When the model refuses, the dialog stays open with the entries as typed.
  if (model_.OK()) accept();
}

}  // namespace kyv
