// TScaleMinMax.cpp - the grid-limits dialog of the 3-D view.
#include "plots/ui/TScaleMinMax.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>

#include "platform/ui/QtText.h"
#include "plots/dialogs/ScaleMinMax.h"

namespace kyv {

// Asks for a minimum and a maximum and closes with acceptance only when ScaleMinMaxOK names
// neither field as bad. Both buttons are routed through the dialog's own methods, so OK can keep
// it open while Cancel rejects at once.
TScaleMinMax::TScaleMinMax(QWidget* parent) : TDlgForm(parent) {
  setObjectName(QStringLiteral("ScaleMinMax"));
  auto* layout = new QFormLayout(this);  // owned by the dialog
  MinEdit = new QLineEdit(this);
  MinEdit->setObjectName(QStringLiteral("MinEdit"));
  MaxEdit = new QLineEdit(this);
  MaxEdit->setObjectName(QStringLiteral("MaxEdit"));
  layout->addRow(QStringLiteral("Minimum Value"), MinEdit);
  layout->addRow(QStringLiteral("Maximum Value"), MaxEdit);
  auto* buttons =
      new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  layout->addRow(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, [this] { OKBtnClick(); });
  connect(buttons, &QDialogButtonBox::rejected, this, [this] { reject(); });
}

void TScaleMinMax::OKBtnClick() {
  // Both texts are checked in one call, together with MinV and MaxV, and at most one field is
  // reported back.
  const ScaleMinMaxField bad = ScaleMinMaxOK(
      FromQString(MinEdit->text()), FromQString(MaxEdit->text()), MinV, MaxV);
  QLineEdit* edit = bad == ScaleMinMaxField::Min   ? MinEdit
                    : bad == ScaleMinMaxField::Max ? MaxEdit
                                                   : nullptr;
  if (edit == nullptr) {
    accept();
    return;
  }
  // The dialog stays open with the rejected text selected, so typing replaces it.
  edit->setFocus(Qt::OtherFocusReason);
  edit->selectAll();
}

}  // namespace kyv
