// TAllignDlg.cpp - the Alignment dialog's buttons and rules.
#include "diagram/ui/TAllignDlg.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace kyv {

namespace {

// Offers two groups of six radio buttons in which a button's place in its array is also its code.
// The caller sets the public fields, then runs FormActivate, which puts both groups back to the
// first choice and turns off what the selection does not allow. OK reads the checked places into
// the two codes for the caller to fetch; Cancel leaves the codes at the zeros FormActivate set.
constexpr int kAlignDlgHelpContext = 240;

// The six buttons share `box` as their parent, so Qt makes them exclusive within it and a choice
// in one group leaves the other alone. The order of `texts` fixes the codes: "Centers", at place
// 3, gives code 3.
QGroupBox* AllignDlgBox(QWidget* parent, const char* name, const char* title,
                        const char* const (&names)[6],
                        const char* const (&texts)[6],
                        QRadioButton* (&out)[6]) {
  auto* box = new QGroupBox(QString::fromUtf8(title), parent);
  box->setObjectName(QString::fromUtf8(name));
  auto* rows = new QVBoxLayout(box);
  for (int k = 0; k < 6; ++k) {
    out[k] = new QRadioButton(QString::fromUtf8(texts[k]), box);
    out[k]->setObjectName(QString::fromUtf8(names[k]));
    rows->addWidget(out[k]);
  }
  return box;
}

// With no button checked the result is 0, the same as "No change".
int CheckedTag(QRadioButton* const (&buttons)[6]) {
  for (int k = 0; k < 6; ++k)
    if (buttons[k]->isChecked()) return k;
  return 0;
}

}  // namespace

TAllignDlg::TAllignDlg(QWidget* parent)
    : TDlgForm(parent, kAlignDlgHelpContext) {
  setObjectName(QStringLiteral("AllignDlg"));
  setWindowTitle(QStringLiteral("Alignment"));
  auto* layout = new QVBoxLayout(this);
  auto* boxes = new QHBoxLayout;
  HorzBox = AllignDlgBox(this, "HorzBox", "Horizontal",
                         {"NC_H", "RadioButton2", "RadioButton3",
                          "RadioButton4", "SpaceHEqual", "CenterXRB"},
                         {"No change", "Left sides", "Right sides", "Centers",
                          "Space Equally", "Center wrt X-axis"},
                         Horz);
  VertBox = AllignDlgBox(this, "VertBox", "Vertical",
                         {"NC_V", "RadioButton6", "RadioButton7",
                          "RadioButton8", "SpaceVEqual", "CenterYRB"},
                         {"No change", "Tops", "Bottoms", "Centers",
                          "Space Equally", "Center wrt Y-axis"},
                         Vert);
  boxes->addWidget(HorzBox);
  boxes->addWidget(VertBox);
  layout->addLayout(boxes);
  auto* buttons = new QDialogButtonBox(this);
  OKBtn = buttons->addButton(QDialogButtonBox::Ok);
  OKBtn->setObjectName(QStringLiteral("OKBtn"));
  CancelBtn = buttons->addButton(QDialogButtonBox::Cancel);
  CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
  AddHelpButton(buttons);
  layout->addWidget(buttons);
  connect(OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

void TAllignDlg::FormActivate() {
  horz_code_ = vert_code_ = 0;
  Horz[0]->setChecked(true);
  Vert[0]->setChecked(true);
  // Equal spacing needs three items. With two selected only place 4 goes; with one selected the
  // next block takes places 1 to 3 as well, which leaves "No change" and centring.
  if (NSelected < 3) {
    Horz[4]->setEnabled(false);
    Vert[4]->setEnabled(false);
  }
  if (NSelected == 1) {
    for (int k = 1; k <= 3; ++k) Horz[k]->setEnabled(false);
    Vert[1]->setEnabled(false);
    Vert[2]->setEnabled(false);
    Vert[3]->setEnabled(false);
    if (!isDiagramWindow) {
      // CenterX wins when both flags are set, so at most one group starts on centring. Checking
      // place 5 unchecks place 0 of the same group.
      if (CenterX)
        Horz[5]->setChecked(true);
      else if (CenterY)
        Vert[5]->setChecked(true);
    }
  }
  if (isDiagramWindow) {
    Horz[5]->setChecked(false);
    Vert[5]->setChecked(false);
    Horz[5]->setVisible(false);
    Vert[5]->setVisible(false);
  }
}

void TAllignDlg::OKBtnClick() {
  horz_code_ = CheckedTag(Horz);
  vert_code_ = CheckedTag(Vert);
  accept();
}

}  // namespace kyv
