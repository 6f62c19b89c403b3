// TTabInfoDlg.cpp - the tab information dialog of a table tab.
#include "tables/ui/TTabInfoDlg.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "platform/ui/QtText.h"
#include "tables/ui/TableColours.h"

namespace kyv {

// Edits the record of one table tab and reports through Result() which button ended the dialog.
// The record belongs to the caller and is held by reference, so it must outlive the dialog. OK and
// Save copy the controls into it through Collect, while Duplicate and Delete close without doing
// so. The colour takes another path: it is written to the record as soon as it is picked, and
// ShowColour reads it back from there.
static constexpr int kMaxPosition = 999;
static constexpr int kDescriptionChars = 255;
static constexpr int kTableHelpContext = 6;

TTabInfoDlg::TTabInfoDlg(QWidget* parent, TabInfoRec& info)
    : TDlgForm(parent, kTableHelpContext), info_(info) {
  setObjectName(QStringLiteral("TabInfoDlg"));
  setWindowTitle(ToQString(info.Caption));
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  TitleEdit = new QLineEdit(ToQString(info.Title), this);
  TitleEdit->setEnabled(info.TitleEnabled);
  form->addRow(QStringLiteral("Title"), TitleEdit);
  auto* row = new QHBoxLayout;
  SpinPos = new QSpinBox(this);
  // The upper limit is kept within 1 to kMaxPosition: a MaxPosition of 0 gives the range 1..1, 5
  // gives 1..5 and 2000 gives 1..999.
  SpinPos->setRange(1, std::min(kMaxPosition, std::max(1, info.MaxPosition)));
  SpinPos->setValue(info.Position);
  SpinPos->setEnabled(info.MaxPosition > 1);
  row->addWidget(SpinPos);
  FillColorBox = new QPushButton(this);
  FillColorBox->setToolTip(QStringLiteral("Tab colour"));
  row->addWidget(FillColorBox);
  DuplicateBtn = new QPushButton(QStringLiteral("Duplicate"), this);
  row->addWidget(DuplicateBtn);
  form->addRow(QStringLiteral("Position"), row);
  layout->addLayout(form);
  auto* group = new QGroupBox(QStringLiteral("Description (Optional)"), this);
  auto* group_layout = new QVBoxLayout(group);
  DescriptionEdit = new QPlainTextEdit(ToQString(info.Description), group);
  group_layout->addWidget(DescriptionEdit);
  layout->addWidget(group);
  doPrintCB = new QCheckBox(
      QStringLiteral("Print Description when printing table"), this);
  doPrintCB->setChecked(info.PrintDescription);
  layout->addWidget(doPrintCB);
  auto* buttons = new QHBoxLayout;
  OKBtn = new QPushButton(QStringLiteral("OK"), this);
  OKBtn->setDefault(true);
  Delete = new QPushButton(QStringLiteral("Delete"), this);
  SaveBtn = new QPushButton(QStringLiteral("&Save"), this);
  CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
  for (QPushButton* b : {OKBtn, Delete, SaveBtn, CancelBtn}) buttons->addWidget(b);
  layout->addLayout(buttons);
  // Has to follow the creation of TitleEdit and FillColorBox, since it colours both.
  ShowColour();
  connect(OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
  connect(CancelBtn, &QPushButton::clicked, this, [this] {
    result_ = TabInfoResult::Cancel;
    reject();
  });
  connect(DuplicateBtn, &QPushButton::clicked, this, [this] {
    result_ = TabInfoResult::Duplicate;
    accept();
  });
  connect(Delete, &QPushButton::clicked, this, [this] { DeleteClick(); });
  connect(SaveBtn, &QPushButton::clicked, this, [this] { SaveBtnClick(); });
  connect(FillColorBox, &QPushButton::clicked, this,
          [this] { FillColorBoxClick(); });
}

// The description field itself has no length limit, so the cut happens here: of 300 characters
// typed the first 255 are kept, counted as QString units before the conversion. TabColor is left
// out because FillColorBoxClick has stored it already.
void TTabInfoDlg::Collect() {
  info_.Title = FromQString(TitleEdit->text());
  info_.Description =
      FromQString(DescriptionEdit->toPlainText().left(kDescriptionChars));
  info_.Position = SpinPos->value();
  info_.PrintDescription = doPrintCB->isChecked();
}

void TTabInfoDlg::ShowColour() {
  // The colour is shown twice, on the button through a style sheet and as the background of the
  // title field through its palette.
  const QColor colour = TabQColor(info_.TabColor, palette());
  FillColorBox->setStyleSheet(
      QStringLiteral("background-color: %1").arg(colour.name()));
  QPalette p = TitleEdit->palette();
  p.setColor(QPalette::Base, colour);
  TitleEdit->setPalette(p);
}

void TTabInfoDlg::OKBtnClick() {
  Collect();
  result_ = TabInfoResult::Ok;
  accept();
}

void TTabInfoDlg::DeleteClick() {
  // A declined confirmation leaves result_ as it was, so closing the dialog afterwards is not
  // reported as a deletion.
  if (!ConfirmTabDelete(info_)) return;  // the dialog stays open
  result_ = TabInfoResult::Delete;
  accept();
}

void TTabInfoDlg::SaveBtnClick() {
  Collect();
  result_ = TabInfoResult::Save;
  // Collect has run by now, so the step gets the title as typed, not the one the dialog opened
  // with. It runs while the dialog is still open, and is skipped when the opener has set no
  // function, since calling an empty std::function throws.
  if (SaveTable) SaveTable(info_.TN, info_.Title);
  accept();
}

void TTabInfoDlg::FillColorBoxClick() {
  QColorDialog dialog(TabQColor(info_.TabColor, palette()), this);
  // Cancelling the colour dialog leaves the record and the shown colour alone.
  if (dialog.exec() != QDialog::Accepted) return;
  info_.TabColor = TabColour(dialog.selectedColor());
  ShowColour();
}

}  // namespace kyv
