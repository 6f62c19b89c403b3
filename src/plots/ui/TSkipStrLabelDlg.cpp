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
  ProposalText = new QLabel(ToQString(model_.ProposalText), this);
  InstructionText = new QLabel(ToQString(model_.InstructionText), this);
  LabelAngle = new QLabel(ToQString(model_.LabelAngle), this);
  LabelAngle->setVisible(model_.LabelAngleVisible);
  SkipEdit = new QSpinBox(this);
  SkipEdit->setObjectName(QStringLiteral("SkipEdit"));
  SkipEdit->setRange(0, kMaxSkippedLabels);
  SkipEdit->setValue(model_.SkipEdit);
  for (QWidget* w :
       {static_cast<QWidget*>(ProposalText),
        static_cast<QWidget*>(InstructionText), static_cast<QWidget*>(SkipEdit),
        static_cast<QWidget*>(LabelAngle)})
    layout->addWidget(w);
  auto* buttons = new QDialogButtonBox(this);
  OkButton = buttons->addButton(QDialogButtonBox::Ok);
  OkButton->setObjectName(QStringLiteral("OkButton"));
  CancelButton = buttons->addButton(QDialogButtonBox::Cancel);
  CancelButton->setObjectName(QStringLiteral("CancelButton"));
  layout->addWidget(buttons);
  connect(OkButton, &QPushButton::clicked, this, [this] { OkClick(); });
  connect(CancelButton, &QPushButton::clicked, this, [this] { reject(); });
}

void TSkipStrLabelDlg::OkClick() {
  model_.SkipEdit = SkipEdit->value();
  model_.OkClick();
  accept();
}

}  // namespace kyv
