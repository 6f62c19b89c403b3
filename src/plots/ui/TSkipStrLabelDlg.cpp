// TSkipStrLabelDlg.cpp - the String Label Setup dialog.
#include "plots/ui/TSkipStrLabelDlg.h"

#include <QDialogButtonBox>
#include <QFont>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "platform/ui/QtText.h"

namespace kyv {

TSkipStrLabelDlg::TSkipStrLabelDlg(QWidget* parent, SkipStrLabelModel& model)
    : TDlgForm(parent), model_(model) {
  setObjectName(QStringLiteral("SkipStrLabelDlg"));
  setWindowTitle(ToQString(model_.Caption));
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  QFont bold = font();
  bold.setBold(true);
  setFont(bold);
  auto* layout = new QVBoxLayout(this);  // owned by the dialog
  Label1 = new QLabel(ToQString(model_.Label1), this);
  Label3 = new QLabel(ToQString(model_.Label3), this);
  LabelAngle = new QLabel(ToQString(model_.LabelAngle), this);
  LabelAngle->setVisible(model_.LabelAngleVisible);
  SkipEdit = new QSpinBox(this);
  SkipEdit->setObjectName(QStringLiteral("SkipEdit"));
  SkipEdit->setRange(0, kMaxSkippedLabels);
  SkipEdit->setValue(model_.SkipEdit);
  for (QWidget* w : {static_cast<QWidget*>(Label1),
                     static_cast<QWidget*>(Label3), static_cast<QWidget*>(
                                                        SkipEdit),
                     static_cast<QWidget*>(LabelAngle)})
    layout->addWidget(w);
  auto* buttons = new QDialogButtonBox(this);
  BitBtn1 = buttons->addButton(QDialogButtonBox::Ok);
  BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
  BitBtn2 = buttons->addButton(QDialogButtonBox::Cancel);
  BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
  layout->addWidget(buttons);
  connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
  connect(BitBtn2, &QPushButton::clicked, this, [this] { reject(); });
}

void TSkipStrLabelDlg::BitBtn1Click() {
  model_.SkipEdit = SkipEdit->value();
  model_.BitBtn1Click();
  accept();
}

}  // namespace kyv
