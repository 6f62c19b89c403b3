// TNewConstDlg.cpp - the Add New Constant dialog.
#include "units/ui/TNewConstDlg.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "platform/ui/QtText.h"
#include "units/NewConstant.h"

namespace kyv {

// Collects a new constant, either a value with units in two systems or a string, and hands it back
// in ConstantV. The radio buttons swap the two group boxes, while edits of the value fields decide
// whether Convert can be pressed. Convert and OK gather the fields into plain records, let
// ApplyConvert or NewConstantOk judge them, and on a refusal send the user back to the field
// named. The dialog accepts only after NewConstantOk has refused nothing.
TNewConstDlg::TNewConstDlg(QWidget* parent) : TDlgForm(parent) {
  setWindowTitle(QStringLiteral("Add New Constant"));
  name_ = new QLineEdit(this);
  name_->setObjectName(QStringLiteral("NameE"));
  description_ = new QLineEdit(this);
  description_->setObjectName(QStringLiteral("DescriptE"));
  value_b_ = new QRadioButton(QStringLiteral("Value"), this);
  string_b_ = new QRadioButton(QStringLiteral("String"), this);
  // setChecked does not emit clicked, so ValueBClick does not run here; the constructor's last
  // lines set up the matching state by hand.
  value_b_->setChecked(true);

  value_box_ = new QGroupBox(this);
  si_value_ = new QLineEdit(value_box_);
  si_units_ = new QLineEdit(value_box_);
  eng_value_ = new QLineEdit(value_box_);
  eng_units_ = new QLineEdit(value_box_);
  auto* values = new QGridLayout(value_box_);
  values->addWidget(new QLabel(QStringLiteral("Value"), value_box_), 0, 1);
  values->addWidget(new QLabel(QStringLiteral("Units"), value_box_), 0, 2);
  values->addWidget(new QLabel(QStringLiteral("SI"), value_box_), 1, 0);
  values->addWidget(si_value_, 1, 1);
  values->addWidget(si_units_, 1, 2);
  values->addWidget(new QLabel(QStringLiteral("Eng"), value_box_), 2, 0);
  values->addWidget(eng_value_, 2, 1);
  values->addWidget(eng_units_, 2, 2);

  string_box_ = new QGroupBox(this);
  string_ = new QLineEdit(string_box_);
  auto* strings = new QVBoxLayout(string_box_);
  strings->addWidget(
      new QLabel(QStringLiteral("Enter a string constant"), string_box_));
  strings->addWidget(string_);

  convert_ = new QPushButton(QStringLiteral("Convert"), this);
  auto* ok = new QPushButton(QStringLiteral("OK"), this);
  ok->setDefault(true);
  auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);

  auto* fields = new QFormLayout;
  fields->addRow(QStringLiteral("Name"), name_);
  fields->addRow(QStringLiteral("Description"), description_);
  auto* kinds = new QHBoxLayout;
  kinds->addWidget(value_b_);
  kinds->addWidget(string_b_);
  kinds->addStretch(1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  for (QPushButton* b : {convert_, ok, cancel}) buttons->addWidget(b);
  auto* column = new QVBoxLayout(this);
  column->addLayout(fields);
  column->addLayout(kinds);
  column->addWidget(value_box_);
  column->addWidget(string_box_);
  column->addLayout(buttons);

  connect(value_b_, &QRadioButton::clicked, this, [this] { ValueBClick(); });
  connect(string_b_, &QRadioButton::clicked, this, [this] { StringBClick(); });
  // textChanged also fires on setText, so values written by ConvertBtnClick update the Convert
  // button as typing does.
  for (QLineEdit* e : {si_value_, eng_value_})
    connect(e, &QLineEdit::textChanged, this, [this] { ValueEChange(); });
  connect(convert_, &QPushButton::clicked, this, [this] { ConvertBtnClick(); });
  connect(ok, &QPushButton::clicked, this, [this] { OKBtnClick(); });
  connect(cancel, &QPushButton::clicked, this, [this] { reject(); });
  convert_->setEnabled(false);
  string_box_->hide();
}

void TNewConstDlg::ValueBClick() {
  value_box_->show();
  convert_->show();
  string_box_->hide();
}

void TNewConstDlg::StringBClick() {
  value_box_->hide();
  convert_->hide();
  string_box_->show();
}

void TNewConstDlg::ValueEChange() {
  const bool si = !si_value_->text().trimmed().isEmpty();
  const bool eng = !eng_value_->text().trimmed().isEmpty();
  // Conversion needs exactly one source: with "5" in SI and Eng blank the button is on, and with
  // both filled or both blank it is off. Blanks alone count as empty.
  convert_->setEnabled(si != eng);
}

static NewConstantValues NewConstDlgValuesOf(const TNewConstDlg& d) {
  NewConstantValues v;
  v.TextVSI = FromQString(d.SIValueE()->text());
  v.TextVEng = FromQString(d.EngValueE()->text());
  v.UnitsSI = FromQString(d.SIUnitsE()->text());
  v.UnitsEng = FromQString(d.EngUnitsE()->text());
  return v;
}

static void SelectField(const TNewConstDlg& d, NewConstantField field) {
  QLineEdit* edit = nullptr;
  switch (field) {
    case NewConstantField::Name: edit = d.NameE(); break;
    case NewConstantField::SIValue: edit = d.SIValueE(); break;
    case NewConstantField::EngValue: edit = d.EngValueE(); break;
    case NewConstantField::SIUnits: edit = d.SIUnitsE(); break;
    case NewConstantField::EngUnits: edit = d.EngUnitsE(); break;
    // Leaves before edit is used; the other cases set it, so the calls below do not meet a null
    // pointer.
    case NewConstantField::None: return;
  }
  edit->selectAll();
  edit->setFocus();
}

void TNewConstDlg::ConvertBtnClick() {
  // The conversion works on a copy. A refusal therefore leaves the typed values as they were and
  // only moves the focus.
  NewConstantValues v = NewConstDlgValuesOf(*this);
  const NewConstantField refused = ApplyConvert(v);
  if (refused != NewConstantField::None) {
    SelectField(*this, refused);
    return;
  }
  // Both fields are written back, the source as well as the result. Once both hold text,
  // ValueEChange turns Convert off until one is cleared.
  si_value_->setText(ToQString(v.TextVSI));
  eng_value_->setText(ToQString(v.TextVEng));
}

void TNewConstDlg::OKBtnClick() {
  NewConstantEntry entry;
  entry.Name = FromQString(name_->text());
  entry.Description = FromQString(description_->text());
  // The fields of both kinds are sent along, hidden ones included; this flag tells NewConstantOk
  // which kind was chosen.
  entry.IsString = string_b_->isChecked();
  entry.StringText = FromQString(string_->text());
  entry.Values = NewConstDlgValuesOf(*this);
  const NewConstantField refused = NewConstantOk(entry, ConstantV);
  // The refused field is selected and the dialog stays open, so the user can correct it and press
  // OK again.
  if (refused != NewConstantField::None) {
    SelectField(*this, refused);
    return;
  }
  accept();
}

}  // namespace kyv
