// OkCancelRow.cpp - the OK and Cancel buttons of the small table dialogs.
#include "tables/ui/OkCancelRow.h"

#include <QBoxLayout>
#include <QDialog>
#include <QPushButton>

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
