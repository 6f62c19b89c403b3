// OkCancelRow.cpp - the OK and Cancel buttons of the small table dialogs.
#include "tables/ui/OkCancelRow.h"

#include <QBoxLayout>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include "core/ui/TDlgForm.h"

// Builds the button rows shared by the table dialogs and hands each created button back through a
// reference parameter, so the caller can enable or disable it later. The click handlers use the
// dialog as connection context, which ends them together with the dialog their lambdas refer to.
// Cancel calls the virtual reject, so a dialog that overrides it, as TAlterValuesDlg does, gets
// its own cancel steps.
void kyv::AddOkCancelRow(QDialog& dialog, QBoxLayout& layout, QPushButton*& ok,
                         const QString& ok_name, QPushButton*& cancel,
                         const QString& cancel_name,
                         const std::function<void()>& ok_click) {
  auto* row = new QHBoxLayout;  // owned by `layout`
  row->addStretch(1);
  ok = new QPushButton(QStringLiteral("OK"), &dialog);
  ok->setObjectName(ok_name);
  ok->setDefault(true);
  cancel = new QPushButton(QStringLiteral("Cancel"), &dialog);
  cancel->setObjectName(cancel_name);
  row->addWidget(ok);
  row->addWidget(cancel);
  layout.addLayout(row);
  QObject::connect(ok, &QPushButton::clicked, &dialog, ok_click);
  QObject::connect(cancel, &QPushButton::clicked, &dialog,
                   [&dialog] { dialog.reject(); });
}

QDialogButtonBox* kyv::MakeOkCancelApplyBox(
    TDlgForm& dialog, QPushButton*& ok, QPushButton*& cancel,
    QPushButton*& apply, const std::function<void()>& ok_click,
    const std::function<void()>& apply_click) {
  auto* buttons = new QDialogButtonBox(&dialog);
  // The box's own accepted signal is left unconnected: closing is up to `ok_click`, which can keep
  // the dialog open when a field is refused.
  ok = buttons->addButton(QDialogButtonBox::Ok);
  ok->setObjectName(QStringLiteral("OKBtn"));
  cancel = buttons->addButton(QDialogButtonBox::Cancel);
  cancel->setObjectName(QStringLiteral("CancelBtn"));
  apply = buttons->addButton(QStringLiteral("Apply"),
                             QDialogButtonBox::ApplyRole);
  apply->setObjectName(QStringLiteral("Apply"));
  dialog.AddHelpButton(buttons);
  QObject::connect(ok, &QPushButton::clicked, &dialog, ok_click);
  QObject::connect(cancel, &QPushButton::clicked, &dialog,
                   [&dialog] { dialog.reject(); });
  QObject::connect(apply, &QPushButton::clicked, &dialog, apply_click);
  return buttons;
}

void kyv::RefocusField(QWidget* field) {
  field->setFocus();
  // qobject_cast gives null for any other class, so such a field just takes the focus.
  if (auto* edit = qobject_cast<QLineEdit*>(field)) edit->selectAll();
  if (auto* spin = qobject_cast<QSpinBox*>(field)) spin->selectAll();
}
