// TTableChgDlg.cpp - the column Alter Values dialog.
#include "tables/ui/TTableChgDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "compiler/ColumnEquation.h"
#include "core/model/Globals.h"
#include "core/model/TableRecs.h"
#include "platform/ui/QtText.h"
#include "tables/TableForm.h"
#include "tables/ui/OkCancelRow.h"

#include <algorithm>
#include <initializer_list>

namespace kyv {

// Presents TableChgDlgModel for one column and lets the user clear rows, fill them by a rule or a
// string, or fill them by an equation. FormActivate copies the whole model into the controls and
// ReadFields copies the controls back. A handler that changes the model therefore reads first,
// changes, and then shows everything again. OK and Apply both go through Fill, which has the model
// do the work and puts the focus on a refused field. The syncing_ flag separates the program's own
// changes to the controls from the user's.
inline constexpr int kEquationChars = 40;  // width of the equation field

TTableChgDlg::TTableChgDlg(QWidget* parent, TableFormRec& form,
                           std::int32_t column)
    : TDlgForm(parent, 0), model_(form, column) {
  setObjectName(QStringLiteral("TableChgDlg"));
  SetHelpContext(kAlterColumnHelpContext);
  setWindowTitle(ToQString(model_.Caption()));
  // The model evaluates equations through this hook, so it is set before the user can reach OK or
  // Apply.
  model_.EquationFill = EvaluateColumnEquation;
  // A layout constructed with a widget installs itself there; the three Build methods find it
  // through layout() and would meet a null pointer without it.
  new QVBoxLayout(this);  // owned by the dialog
  BuildRows();
  BuildValues();
  BuildEquation();
  this->layout()->addWidget(MakeOkCancelApplyBox(
      *this, OKBtn, CancelBtn, Apply, [this] { OKBtnClick(); },
      [this] { ApplyClick(); }));
  // Comes last because it writes to controls from all three Build methods.
  FormActivate();
}

TTableChgDlg::~TTableChgDlg() = default;

void TTableChgDlg::BuildRows() {
  auto* rows = new QGridLayout;
  auto* first_label = new QLabel(QStringLiteral("First Row"), this);
  FirstRunV = new QSpinBox(this);
  FirstRunV->setObjectName(QStringLiteral("FirstRunV"));
  // A table without rows still gets the range 1..1. The first row is held to the rows that exist,
  // while the last row may be entered up to kMaxAlterRows and is left for the model to accept or
  // refuse.
  FirstRunV->setRange(1, std::max(model_.TableRows(), 1));
  auto* last_label = new QLabel(QStringLiteral("Last Row"), this);
  LastRunV = new QSpinBox(this);
  LastRunV->setObjectName(QStringLiteral("LastRunV"));
  LastRunV->setRange(1, kMaxAlterRows);
  rows->addWidget(first_label, 0, 0);
  rows->addWidget(FirstRunV, 0, 1);
  rows->addWidget(last_label, 0, 2);
  rows->addWidget(LastRunV, 0, 3);
  // layout() returns a plain QLayout, which has no addLayout. The cast holds only as long as the
  // constructor installs a QVBoxLayout.
  static_cast<QVBoxLayout*>(layout())->addLayout(rows);

  auto* group = new QGroupBox(this);
  group->setObjectName(QStringLiteral("ChangeGroup"));
  auto* g = new QVBoxLayout(group);
  const bool strings = model_.IsString();
  ClearValues = new QRadioButton(
      strings ? QStringLiteral("Clear Strings") : QStringLiteral("Clear Values"),
      group);
  ClearValues->setObjectName(QStringLiteral("ClearValues"));
  SetValues = new QRadioButton(
      strings ? QStringLiteral("Enter Strings") : QStringLiteral("Enter Values"),
      group);
  SetValues->setObjectName(QStringLiteral("SetValues"));
  SetEquation = new QRadioButton(QStringLiteral("Enter Equation"), group);
  SetEquation->setObjectName(QStringLiteral("SetEquation"));
  g->addWidget(ClearValues);
  g->addWidget(SetValues);
  g->addWidget(SetEquation);
  // The button exists even when equations are not offered, so FormActivate can set it without a
  // null check.
  SetEquation->setVisible(model_.EquationOffered());
  SetEquation->setEnabled(model_.EquationOffered());
  layout()->addWidget(group);
  // The choice goes into the model at once, because ReadFields does not read the radio buttons.
  // The lambdas below copy `choose`, a local that is gone by the time a button is clicked.
  const auto choose = [this](AlterChoice choice) {
    if (syncing_) return;
    model_.Choice = choice;
    ShowChoice();
  };
  connect(ClearValues, &QRadioButton::clicked, this,
          [choose] { choose(AlterChoice::Clear); });
  // The choice comes before the focus, since ShowChoice first has to make the group holding the
  // field visible. FirstValue is created later, in BuildValues, which works because the member is
  // read at the click.
  connect(SetValues, &QRadioButton::clicked, this, [this, choose] {
    choose(AlterChoice::Values);
    FirstValue->setFocus();
  });
  connect(SetEquation, &QRadioButton::clicked, this, [this, choose] {
    choose(AlterChoice::Equation);
    EquationEdit->setFocus();
  });
}

void TTableChgDlg::BuildValues() {
  const bool strings = model_.IsString();
  ValuesGB = new QGroupBox(
      strings ? QStringLiteral("Enter Strings") : QStringLiteral("Enter Values"),
      this);
  ValuesGB->setObjectName(QStringLiteral("ValuesGB"));
  auto* g = new QGridLayout(ValuesGB);
  FirstValueL = new QLabel(QStringLiteral("First Value"), ValuesGB);
  FirstValueL->setObjectName(QStringLiteral("FirstValueL"));
  FirstValue = new QLineEdit(ValuesGB);
  FirstValue->setObjectName(QStringLiteral("FirstValue"));
  Units1 = new QLabel(ToQString(model_.Units), ValuesGB);
  Units1->setObjectName(QStringLiteral("Units1"));
  LastIncBox = new QComboBox(ValuesGB);
  LastIncBox->setObjectName(QStringLiteral("LastIncBox"));
  // The order of the items must match the values of IncType: the index is cast to the rule and the
  // rule back to the index.
  LastIncBox->addItems({QStringLiteral("Last (linear)"),
                        QStringLiteral("Increment"),
                        QStringLiteral("Multiplier"),
                        QStringLiteral("Last (log)")});
  IncorLast = new QLineEdit(ValuesGB);
  IncorLast->setObjectName(QStringLiteral("IncorLast"));
  Units2 = new QLabel(ToQString(model_.Units), ValuesGB);
  Units2->setObjectName(QStringLiteral("Units2"));
  RepeatApplyCB = new QCheckBox(ValuesGB);
  RepeatApplyCB->setObjectName(QStringLiteral("RepeatApplyCB"));
  RepeatApplyBox = new QComboBox(ValuesGB);
  RepeatApplyBox->setObjectName(QStringLiteral("RepeatApplyBox"));
  // Index 1 stands for ApplyEvery and index 0 for Repeat, in FormActivate and in ReadFields alike.
  RepeatApplyBox->addItems({QStringLiteral("Repeat pattern every"),
                            QStringLiteral("Apply pattern every")});
  RepeatApplyRowsEdit = new QSpinBox(ValuesGB);
  RepeatApplyRowsEdit->setObjectName(QStringLiteral("RepeatApplyRowsEdit"));
  RepeatApplyRowsEdit->setRange(kMinPatternRows, kMaxAlterRows);
  RepeatApplyLabel = new QLabel(QStringLiteral("rows"), ValuesGB);
  RepeatApplyLabel->setObjectName(QStringLiteral("RepeatApplyLabel"));
  g->addWidget(FirstValueL, 0, 0);
  g->addWidget(FirstValue, 0, 1);
  g->addWidget(Units1, 0, 2);
  g->addWidget(LastIncBox, 1, 0);
  g->addWidget(IncorLast, 1, 1);
  g->addWidget(Units2, 1, 2);
  auto* pattern = new QHBoxLayout;
  pattern->addWidget(RepeatApplyCB);
  pattern->addWidget(RepeatApplyBox);
  pattern->addWidget(RepeatApplyRowsEdit);
  pattern->addWidget(RepeatApplyLabel);
  pattern->addStretch(1);
  g->addLayout(pattern, 2, 0, 1, 3);
  layout()->addWidget(ValuesGB);
  // ReadFields saves what has been typed so far; without it FormActivate would overwrite those
  // entries with the model's older values. An index of -1 means no current item and is no rule.
  connect(LastIncBox, &QComboBox::currentIndexChanged, this, [this](int i) {
    if (syncing_ || i < 0) return;
    ReadFields();
    model_.RuleChanged(static_cast<IncType>(i));
    FormActivate();
  });
  // The same round trip as for the rule; showing the model again also enables or disables the
  // pattern's box and row count.
  connect(RepeatApplyCB, &QCheckBox::toggled, this, [this](bool on) {
    if (syncing_) return;
    ReadFields();
    model_.PatternOn = on;
    FormActivate();
  });
}

void TTableChgDlg::BuildEquation() {
  EquationGB = new QGroupBox(
      QStringLiteral(
          "Enter Equation (Use #x to refer to values in column x)"),
      this);
  EquationGB->setObjectName(QStringLiteral("EquationGB"));
  auto* g = new QHBoxLayout(EquationGB);
  // For column 3 the label reads "#3=", in the notation the equation uses for columns; without a
  // link it reads "#0=".
  const std::int32_t column = model_.Link() ? model_.Link()->Column : 0;
  CName = new QLabel(QStringLiteral("#%1=").arg(column), EquationGB);
  CName->setObjectName(QStringLiteral("CName"));
  EquationEdit = new QLineEdit(EquationGB);
  EquationEdit->setObjectName(QStringLiteral("EquationEdit"));
  EquationEdit->setMinimumWidth(fontMetrics().averageCharWidth() *
                                kEquationChars);
  g->addWidget(CName);
  g->addWidget(EquationEdit, 1);
  layout()->addWidget(EquationGB);
}

// Clear needs no input, so both groups are hidden for it. adjustSize then fits the dialog to what
// is left visible.
void TTableChgDlg::ShowChoice() {
  ValuesGB->setVisible(model_.Choice == AlterChoice::Values);
  EquationGB->setVisible(model_.Choice == AlterChoice::Equation);
  adjustSize();
}

void TTableChgDlg::FormActivate() {
  // Setting a combo box or check box signals like a user's change. Unguarded, the handlers would
  // call ReadFields while only some controls are filled, put old entries back into the model and
  // enter this method again.
  syncing_ = true;
  const bool strings = model_.IsString();
  // A spin box clamps to its range: with 10 table rows a FirstRow of 12 would show as 10, and the
  // next ReadFields would store 10.
  FirstRunV->setValue(model_.FirstRow);
  LastRunV->setValue(model_.LastRow);
  ClearValues->setChecked(model_.Choice == AlterChoice::Clear);
  SetValues->setChecked(model_.Choice == AlterChoice::Values);
  SetEquation->setChecked(model_.Choice == AlterChoice::Equation);
  FirstValueL->setVisible(!strings);
  FirstValue->setText(ToQString(model_.FirstText));
  LastIncBox->setCurrentIndex(static_cast<int>(model_.Rule));
  IncorLast->setText(ToQString(model_.SecondText));
  RepeatApplyCB->setChecked(model_.PatternOn);
  RepeatApplyBox->setCurrentIndex(
      model_.PatternItem == AlterPattern::ApplyEvery ? 1 : 0);
  RepeatApplyRowsEdit->setValue(model_.PatternRows);
  RepeatApplyBox->setEnabled(model_.PatternOn);
  RepeatApplyRowsEdit->setEnabled(model_.PatternOn);
  // A string column takes a single text, so the rule, the units and the pattern are shown for
  // numbers only.
  for (QWidget* w : std::initializer_list<QWidget*>{
           LastIncBox, IncorLast, Units2, RepeatApplyCB, RepeatApplyBox,
           RepeatApplyRowsEdit, RepeatApplyLabel, Units1})
    w->setVisible(!strings);
  // Must follow the loop, which shows Units2 for every numeric column. A multiplier is a plain
  // factor, so the unit is hidden again for it.
  Units2->setVisible(!strings && model_.Rule != IncType::Multiplier);
  EquationEdit->setText(ToQString(model_.EquationText));
  syncing_ = false;
  ShowChoice();
}

void TTableChgDlg::ReadFields() {
  model_.FirstRow = FirstRunV->value();
  model_.LastRow = LastRunV->value();
  model_.FirstText = FromQString(FirstValue->text());
  model_.SecondText = FromQString(IncorLast->text());
  // With no current item the index is -1; max turns it into 0, the first rule, before the cast.
  model_.Rule = static_cast<IncType>(std::max(LastIncBox->currentIndex(), 0));
  model_.PatternOn = RepeatApplyCB->isChecked();
  model_.PatternItem = RepeatApplyBox->currentIndex() == 1
                           ? AlterPattern::ApplyEvery
                           : AlterPattern::Repeat;
  model_.PatternRows = RepeatApplyRowsEdit->value();
  model_.EquationText = FromQString(EquationEdit->text());
}

bool TTableChgDlg::Fill() {
  ReadFields();
  const AlterField bad = model_.Apply();
  // Called before the result is examined, so the grid is brought up to date after a refused fill
  // as well.
  if (Changed) Changed();
  switch (bad) {
    case AlterField::None:
      return true;
    case AlterField::FirstRow:
      RefocusField(FirstRunV);
      return false;
    case AlterField::LastRow:
      // Shows the row the model holds after Apply, so that field and model agree before the user
      // corrects the entry.
      LastRunV->setValue(model_.LastRow);
      RefocusField(LastRunV);
      return false;
    case AlterField::FirstValue:
      RefocusField(FirstValue);
      return false;
    case AlterField::IncorLast:
      RefocusField(IncorLast);
      return false;
    case AlterField::Equation:
    // A refused column has no field of its own; the equation is where columns are named, so the
    // focus goes there.
    case AlterField::Column:
      RefocusField(EquationEdit);
      return false;
  }
  // Each case above returns; a value outside them counts as refused and keeps the dialog open.
  return false;
}

void TTableChgDlg::OKBtnClick() {
  if (Fill()) accept();
}

void TTableChgDlg::ApplyClick() { (void)Fill(); }

void TTableChgDlg::reject() {
  // The model is restored before Changed is called, so the grid redraws the restored values and
  // not the altered ones.
  model_.Cancel();
  if (Changed) Changed();
  QDialog::reject();
}

}  // namespace kyv
