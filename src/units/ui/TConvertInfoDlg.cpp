// TConvertInfoDlg.cpp - the Unit Conversion Information dialog.
#include "units/ui/TConvertInfoDlg.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "core/settings/SearchFolders.h"
#include "platform/ui/QtText.h"

namespace kyv {

// Shows dimensions and their units in two lists, with the conversion texts for the chosen units
// below. The model makes the decisions: a click is passed to it, and ShowUnits or ShowTexts then
// redraws from its state. ShowUnits rebuilds the unit list and ends in ShowTexts, which colours
// the rows and sets the labels and the Copy button. The lists are empty until FormActivate has
// run, which exec does before it opens the window.
TConvertInfoDlg::TConvertInfoDlg(QWidget* parent) : TDlgForm(parent) {
  setWindowTitle(QStringLiteral("Unit Conversion Information"));
  dimension_box_ = new QListWidget(this);
  dimension_box_->setObjectName(QStringLiteral("DimensionBox"));
  units_box_ = new QListWidget(this);
  units_box_->setObjectName(QStringLiteral("UnitsBox"));
  // Each click toggles one item; the model decides what stays selected.
  units_box_->setSelectionMode(QAbstractItemView::NoSelection);
  d_label_ = new QLabel(this);
  conv_value_ = new QLabel(this);
  conv_value_->setWordWrap(true);
  con_inv_value_ = new QLabel(this);
  con_inv_value_->setWordWrap(true);
  copy_ = new QPushButton(QStringLiteral("Copy"), this);
  ok_ = new QPushButton(QStringLiteral("OK"), this);
  ok_->setDefault(true);
  auto* help = new QPushButton(QStringLiteral("Help"), this);

  auto* lists = new QGridLayout;
  lists->addWidget(new QLabel(QStringLiteral("Dimension:"), this), 0, 0);
  lists->addWidget(new QLabel(QStringLiteral("Defined Units:"), this), 0, 1);
  lists->addWidget(dimension_box_, 1, 0);
  lists->addWidget(units_box_, 1, 1);
  lists->addWidget(d_label_, 2, 0, 1, 2);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  for (QPushButton* b : {ok_, copy_, help}) buttons->addWidget(b);
  buttons->addStretch(1);
  auto* column = new QVBoxLayout(this);
  column->addLayout(lists);
  column->addWidget(conv_value_);
  column->addWidget(con_inv_value_);
  column->addLayout(buttons);
  resize(520, 420);

  connect(dimension_box_, &QListWidget::itemClicked, this,
          [this](QListWidgetItem* item) {
            DimensionBoxClick(dimension_box_->row(item));
          });
  connect(units_box_, &QListWidget::itemClicked, this,
          [this](QListWidgetItem* item) {
            UnitsBoxClick(units_box_->row(item));
          });
  connect(copy_, &QPushButton::clicked, this, [this] { CopyBtnClick(); });
  connect(ok_, &QPushButton::clicked, this, [this] { accept(); });
  connect(help, &QPushButton::clicked, this, [this] { ShowHelp(); });
}

int TConvertInfoDlg::exec() {
  // With nothing to list the window does not open, yet the caller still receives Accepted.
  if (!FormActivate()) return Accepted;
  ok_->setFocus();
  return TDlgForm::exec();
}

bool TConvertInfoDlg::FormActivate() {
  if (!model_.Activate()) return false;
  // Keeps the list from announcing row changes while it is cleared, refilled and given its current
  // row.
  const QSignalBlocker quiet(dimension_box_);
  dimension_box_->clear();
  for (const std::string& name : model_.Dimensions())
    dimension_box_->addItem(ToQString(name).trimmed());
  dimension_box_->setCurrentRow(model_.DimensionIndex());
  ShowUnits();
  return true;
}

void TConvertInfoDlg::ShowUnits() {
  units_box_->clear();
  for (const ConvertInfoUnit& unit : model_.Units())
    units_box_->addItem(ToQString(unit.Text));
  // New items carry no highlight, so the colours have to be drawn again after a rebuild.
  ShowTexts();
}

void TConvertInfoDlg::ShowTexts() {
  const auto& selected = model_.Selected();
  for (int r = 0; r < units_box_->count(); ++r) {
    QListWidgetItem* item = units_box_->item(r);
    // Rows index the model's flags directly, so the list must hold as many items as Selected() has
    // entries; ShowUnits has to run whenever the model's units change.
    const bool on = selected[static_cast<std::size_t>(r)];
    // The list itself selects nothing, so the choice is drawn by hand.
    item->setBackground(on ? palette().highlight() : palette().base());
    item->setForeground(on ? palette().highlightedText() : palette().text());
  }
  if (model_.FocusedUnit() >= 0) units_box_->setCurrentRow(model_.FocusedUnit());
  d_label_->setText(ToQString(model_.DimensionLabel()));
  conv_value_->setText(ToQString(model_.ConvValue()));
  con_inv_value_->setText(ToQString(model_.ConInvValue()));
  copy_->setEnabled(model_.CopyEnabled());
}

void TConvertInfoDlg::DimensionBoxClick(int row) {
  const int before = model_.DimensionIndex();
  model_.ClickDimension(row);
  // Only a change of dimension replaces the units. A click on the same dimension may still alter
  // the texts, so these are refreshed in either case.
  if (model_.DimensionIndex() != before) {
    ShowUnits();
  } else {
    ShowTexts();
  }
}

void TConvertInfoDlg::UnitsBoxClick(int row) {
  model_.ClickUnit(row);
  ShowTexts();
}

void TConvertInfoDlg::CopyBtnClick() {
  (void)CopyTextToClipboard(model_.CopyText());
  // Copying also ends the dialog, just as OK does.
  accept();
}

}  // namespace kyv
