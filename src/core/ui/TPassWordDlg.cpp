// TPassWordDlg.cpp - the password dialog over its model.
#include "core/ui/TPassWordDlg.h"

#include "platform/ui/QtText.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kyv {

// Asks for a password and leaves the judgement of it to Model. OK passes the entry to
// Model.OKBtnClick: true closes the dialog as accepted, false keeps it open with the field emptied
// and the model's current caption in the title. Showing the dialog empties the field as well, so a
// caller has to read Entry after acceptance and before the next showing.
TPassWordDlg::TPassWordDlg(QWidget* parent) : QDialog(parent) {
  edit_ = new QLineEdit(this);
  edit_->setEchoMode(QLineEdit::Password);
  auto* form = new QFormLayout;
  form->addRow(new QLabel(QStringLiteral("Password:"), this), edit_);
  auto* buttons = new QDialogButtonBox(
      QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  ok_ = buttons->button(QDialogButtonBox::Ok);
  connect(ok_, &QPushButton::clicked, this, [this] { OKBtnClick(); });
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(buttons);
  setWindowTitle(ToQString(Model.Caption()));
}

std::string TPassWordDlg::Entry() const { return FromQString(edit_->text()); }

void TPassWordDlg::StartEntry() {
  setWindowTitle(ToQString(Model.Caption()));
  edit_->clear();
  edit_->setFocus();
}

void TPassWordDlg::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // A dialog shown again must not carry the result of its last run.
  setResult(0);
  StartEntry();
}

void TPassWordDlg::OKBtnClick() {
  if (Model.OKBtnClick(Entry())) {
    accept();
    return;
  }
  StartEntry();
}

}  // namespace kyv
