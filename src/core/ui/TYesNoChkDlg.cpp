// TYesNoChkDlg.cpp - the yes/no dialog with its check box.
#include "core/ui/TYesNoChkDlg.h"

#include "core/errors/Messages.h"
#include "core/model/Globals.h"
#include "platform/ui/QtText.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kyv {

// Asks a question by message number and carries a check mark in and out. The constructor lays out
// placeholder texts; showEvent replaces them from the numbers and takes the box's state from
// Chked, and done writes it back. The shared DialogOpen flag stays set from construction to
// destruction, whether or not the dialog is shown.
TYesNoChkDlg::TYesNoChkDlg(QWidget* parent) : QDialog(parent) {
  G().DialogOpen = true;
  setWindowTitle(QStringLiteral("YesNoChk"));
  memo_ = new QPlainTextEdit(this);
  memo_->setReadOnly(true);
  check_ = new QCheckBox(QStringLiteral("Do not show this dialog again"), this);
  yes_ = new QPushButton(QStringLiteral("&Yes"), this);
  no_ = new QPushButton(QStringLiteral("&No"), this);
  yes_->setDefault(true);
  connect(yes_, &QPushButton::clicked, this, [this] { done(kResultYes); });
  connect(no_, &QPushButton::clicked, this, [this] { done(kResultNo); });
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(yes_);
  buttons->addWidget(no_);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(memo_);
  layout->addWidget(check_);
  layout->addLayout(buttons);
}

TYesNoChkDlg::~TYesNoChkDlg() { G().DialogOpen = false; }

void TYesNoChkDlg::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  memo_->setPlainText(ToQString(GetMessageText(MessageNo)));
  setWindowTitle(ToQString(GetMessageText(CaptionNo)));
  check_->setText(ToQString(GetMessageText(CBNo)));
  check_->setChecked(Chked);
}

// Stores the box before the base call, which closes the dialog and emits its signals, so receivers
// already see the new Chked. It is stored for No and Escape too.
void TYesNoChkDlg::done(int result) {
  Chked = check_->isChecked();
  // Escape and the window frame answer No.
  QDialog::done(result == QDialog::Rejected ? kResultNo : result);
}

}  // namespace kyv
