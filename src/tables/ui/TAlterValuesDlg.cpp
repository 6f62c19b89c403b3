// TAlterValuesDlg.cpp - the Alter Parametric Table Values dialog.
#include "tables/ui/TAlterValuesDlg.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "core/errors/Messages.h"
#include "core/model/Globals.h"
#include "platform/Services.h"
#include "platform/ui/QtText.h"
#include "tables/ui/OkCancelRow.h"
#include "tables/ui/TableSelectorWidget.h"

#include <algorithm>

namespace kyv {

// Edits a run range and a value rule for Parametric tables through AlterValuesDlgModel, with the
// widgets as a view of it. User input travels from the widgets to model_ in ReadFields, the model
// acts on it, and FormActivate writes the result back; a handler that skipped ReadFields would
// lose what was typed. OK and Apply both go through Fill, while cancelling goes through reject,
// which lets the model restore the tables. Both paths run the Changed callback so that the grid
// can follow.
inline constexpr int kSelectorChars = 30;  // width of the table selector

TAlterValuesDlg::TAlterValuesDlg(QWidget* parent) : TDlgForm(parent, 0) {
  setObjectName(QStringLiteral("AlterValuesDlg"));
  SetHelpContext(kAlterTablesHelpContext);
  setWindowTitle(QStringLiteral("Alter Parametric Table Values"));
  auto* layout = new QHBoxLayout(this);  // owned by the dialog
  ListBox = new QListWidget(this);
  ListBox->setObjectName(QStringLiteral("ListBox"));
  layout->addWidget(ListBox);
  auto* right = new QVBoxLayout;
  layout->addLayout(right, 1);

  auto* runs = new QGridLayout;
  SpinFirst = new QSpinBox(this);
  SpinFirst->setObjectName(QStringLiteral("SpinFirst"));
  SpinFirst->setRange(1, kMaxAlterFirstRun);
  SpinLast = new QSpinBox(this);
  SpinLast->setObjectName(QStringLiteral("SpinLast"));
  SpinLast->setRange(1, kMaxAlterLastRun);
  runs->addWidget(new QLabel(QStringLiteral("First Run"), this), 0, 0);
  runs->addWidget(SpinFirst, 0, 1);
  runs->addWidget(new QLabel(QStringLiteral("Last Run"), this), 1, 0);
  runs->addWidget(SpinLast, 1, 1);
  right->addLayout(runs);

  auto* group = new QGroupBox(this);
  auto* g = new QGridLayout(group);
  ClearValues = new QRadioButton(QStringLiteral("Clear Values"), group);
  ClearValues->setObjectName(QStringLiteral("ClearValues"));
  SetValues = new QRadioButton(QStringLiteral("Set Values"), group);
  SetValues->setObjectName(QStringLiteral("SetValues"));
  FirstValueL = new QLabel(QStringLiteral("First Value"), group);
  FirstValueL->setObjectName(QStringLiteral("FirstValueL"));
  FirstValue = new QLineEdit(group);
  FirstValue->setObjectName(QStringLiteral("FirstValue"));
  LastIncBox = new QComboBox(group);
  LastIncBox->setObjectName(QStringLiteral("LastIncBox"));
  LastIncBox->addItems({QStringLiteral("Last (linear)"),
                        QStringLiteral("Increment"),
                        QStringLiteral("Multiplier"),
                        QStringLiteral("Last (log)")});
  IncorLast = new QLineEdit(group);
  IncorLast->setObjectName(QStringLiteral("IncorLast"));
  g->addWidget(ClearValues, 0, 0, 1, 2);
  g->addWidget(SetValues, 1, 0, 1, 2);
  g->addWidget(FirstValueL, 2, 0);
  g->addWidget(FirstValue, 2, 1);
  g->addWidget(LastIncBox, 3, 0);
  g->addWidget(IncorLast, 3, 1);
  right->addWidget(group);

  auto* table_row = new QHBoxLayout;
  table_row->addWidget(new QLabel(QStringLiteral("Table:"), this));
  TableIDBox = new TableSelectorWidget(this, model_.Selector);
  TableIDBox->setObjectName(QStringLiteral("TableIDBox"));
  TableIDBox->setMinimumWidth(fontMetrics().averageCharWidth() *
                              kSelectorChars);
  TableIDBox->Sync();
  TableIDBox->setEnabled(model_.SelectorEnabled);
  table_row->addWidget(TableIDBox, 1);
  right->addLayout(table_row);

  right->addWidget(MakeOkCancelApplyBox(
      *this, OKBtn, CancelBtn, Apply, [this] { OKBtnClick(); },
      [this] { ApplyClick(); }));
  // Filling the list in FormActivate also moves the current row, so syncing_ keeps those changes
  // from being taken for a click. ReadFields comes before ListClick because FormActivate then
  // overwrites the widgets from the model.
  connect(ListBox, &QListWidget::currentRowChanged, this, [this](int row) {
    if (syncing_) return;
    ReadFields();
    model_.ListClick(row);
    FormActivate();
  });
  // Connected to clicked, which setChecked does not emit, so FormActivate can set both radio
  // buttons without coming back here.
  connect(ClearValues, &QRadioButton::clicked, this, [this] {
    model_.SetValues = false;
    EnableValues();
  });
  connect(SetValues, &QRadioButton::clicked, this, [this] {
    model_.SetValues = true;
    EnableValues();
  });
  TableIDBox->Clicked = [this](int item, bool shift) {
    (void)model_.Selector.Click(item, shift);
    ReadFields();
    model_.TableIDBoxChange(item);
    OKBtn->setEnabled(model_.Selector.OkEnabled());
    Apply->setEnabled(model_.Selector.OkEnabled());
    FormActivate();
  };
  FormActivate();
}

TAlterValuesDlg::~TAlterValuesDlg() = default;

// Only Set Values needs the first value, the rule and the second value; clearing leaves them grey
// but keeps their text.
void TAlterValuesDlg::EnableValues() {
  const bool on = model_.SetValues;
  FirstValueL->setEnabled(on);
  FirstValue->setEnabled(on);
  IncorLast->setEnabled(on);
  LastIncBox->setEnabled(on);
}

void TAlterValuesDlg::FormActivate() {
  syncing_ = true;
  ListBox->clear();
  for (const std::string& title : model_.Titles)
    ListBox->addItem(ToQString(title));
  ListBox->setCurrentRow(model_.ListIndex);
  SpinFirst->setValue(model_.FirstRun);
  SpinLast->setValue(model_.LastRun);
  FirstValue->setText(ToQString(model_.FirstText));
  IncorLast->setText(ToQString(model_.SecondText));
  // Rule is used as the item index, so LastIncBox's items must stay in the order of IncType: value
  // 2 shows Multiplier.
  LastIncBox->setCurrentIndex(static_cast<int>(model_.Rule));
  SetValues->setEnabled(model_.SetValuesEnabled);
  SetValues->setChecked(model_.SetValues);
  // Qt does not let the checked button of an exclusive group be unchecked directly. With
  // model_.SetValues false, the line above has no effect on a checked SetValues; checking
  // ClearValues is what switches it off.
  ClearValues->setChecked(!model_.SetValues);
  EnableValues();
  TableIDBox->Sync();
  syncing_ = false;
}

void TAlterValuesDlg::ReadFields() {
  model_.FirstRun = SpinFirst->value();
  model_.LastRun = SpinLast->value();
  model_.FirstText = FromQString(FirstValue->text());
  model_.SecondText = FromQString(IncorLast->text());
  // With nothing chosen the index is -1, which max turns into 0, the first rule, before the cast.
  model_.Rule = static_cast<IncType>(std::max(LastIncBox->currentIndex(), 0));
  model_.SetValues = SetValues->isChecked();
}

bool TAlterValuesDlg::Fill() {
  ReadFields();
  const AlterField bad = model_.FillTable();
  // Runs before the result is looked at, so the grid is refreshed even when a field was refused.
  if (Changed) Changed();
  switch (bad) {
    case AlterField::None:
      return true;
    case AlterField::FirstRow:
    case AlterField::LastRow:
      RefocusField(SpinLast);
      return false;
    case AlterField::FirstValue:
      RefocusField(FirstValue);
      return false;
    case AlterField::IncorLast:
      RefocusField(IncorLast);
      return false;
    case AlterField::Equation:
    case AlterField::Column:
      ListBox->setFocus();
      return false;
  }
  return false;
}

void TAlterValuesDlg::OKBtnClick() {
  if (Fill()) accept();
}

void TAlterValuesDlg::ApplyClick() { (void)Fill(); }

void TAlterValuesDlg::reject() {
  constexpr int kOkCancelWarning = 2;
  // The question is asked only when the model says that Apply's work would be undone; any answer
  // but OK leaves the dialog open with nothing restored.
  if (model_.CancelUndoesApply() &&
      ShowMessageDlg(GetMessageText(kMsgCancelUndoesApply), kOkCancelWarning,
                     /*sound=*/false) != kResultOk)
    return;
  // The model restores first, so that Changed makes the grid show the restored tables.
  model_.Cancel();
  if (Changed) Changed();
  QDialog::reject();
}

}  // namespace kyv
