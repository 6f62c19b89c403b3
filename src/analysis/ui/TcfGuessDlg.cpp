// TcfGuessDlg.cpp - the guess dialog's widgets.
#include "analysis/ui/TcfGuessDlg.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableWidget>
#include <QVBoxLayout>

#include "platform/ui/QtText.h"

namespace kyv {

namespace {

// Lets the user edit the guesses, bounds and limits of a curve fit as plain text. The constructor
// copies the model's texts into the widgets; OKBtnClick copies them all back and asks the model to
// apply them. If the model refuses, the dialog stays open with the focus on the offending entry.
// Grid row 0 and column 0 hold headings and labels, so grid indexes are one higher than the
// model's.
inline constexpr int kTcfGuessDlgHelpContext = 76;
// Column widths at 96 pixels per inch [px].
inline constexpr int kTcfGuessDlgLabelWidth = 50;
inline constexpr int kCellWidth = 107;

}  // namespace

TcfGuessDlg::TcfGuessDlg(QWidget* parent, const CurveFit& fit,
                         CurveFitSettingsRec& settings)
    : TDlgForm(parent, kTcfGuessDlgHelpContext), model_(fit, settings) {
  setWindowTitle(ToQString(model_.Caption));
  auto* layout = new QVBoxLayout(this);
  const int rows = static_cast<int>(model_.Rows.size()) + 1;
  Grid = new QTableWidget(rows, 4, this);
  Grid->horizontalHeader()->hide();
  Grid->verticalHeader()->hide();
  const int dpi = logicalDpiX();
  for (int c = 0; c < 4; ++c) {
    // Multiplying before dividing keeps the fraction until the end. At 144 dpi the label column
    // gets 50 * 144 / 96 = 75 pixels and the others 107 * 144 / 96 = 160, with the last cut to
    // 158.
    int width = (c == 0 ? kTcfGuessDlgLabelWidth : kCellWidth) * dpi / 96;
    if (c == 3 && dpi != 96) width -= 2;
    Grid->setColumnWidth(c, width);
  }
  auto fixed = [this](int r, int c, const std::string& text) {
    auto* item = new QTableWidgetItem(ToQString(text));
    // Enabled alone, without the editable or selectable flag, keeps headings and labels from being
    // changed. The grid owns the item once it is set.
    item->setFlags(Qt::ItemIsEnabled);
    Grid->setItem(r, c, item);
  };
  for (int c = 1; c < 4; ++c)
    fixed(0, c, CFGuessModel::kHeadings[static_cast<std::size_t>(c - 1)]);
  fixed(0, 0, "");
  for (int r = 1; r < rows; ++r) {
    const CFGuessModel::Row& row = model_.Rows[static_cast<std::size_t>(r - 1)];
    fixed(r, 0, row.Label);
    // Every value cell gets an item, even for an empty text, because OKBtnClick reads
    // item()->text() without a null test.
    for (int c = 1; c < 4; ++c)
      Grid->setItem(r, c, new QTableWidgetItem(ToQString(
                              row.Cells[static_cast<std::size_t>(c - 1)])));
  }
  layout->addWidget(Grid);
  auto* form = new QFormLayout;
  MaxItEdit = new QLineEdit(ToQString(model_.MaxIterationsText), this);
  TolEdit = new QLineEdit(ToQString(model_.ToleranceText), this);
  form->addRow(QStringLiteral("Maximum Iterations = "), MaxItEdit);
  form->addRow(QStringLiteral("Stopping tolerance ="), TolEdit);
  layout->addLayout(form);
  auto* buttons = new QDialogButtonBox(
      QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  AddHelpButton(buttons);
  layout->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this,
          [this] { OKBtnClick(); });
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

void TcfGuessDlg::OKBtnClick() {
  // All texts go into the model before Apply, so the check sees the whole dialog at once and not a
  // mix of old and new entries.
  for (std::size_t r = 0; r < model_.Rows.size(); ++r)
    for (int c = 1; c < 4; ++c)
      model_.Rows[r].Cells[static_cast<std::size_t>(c - 1)] =
          FromQString(Grid->item(static_cast<int>(r) + 1, c)->text());
  model_.MaxIterationsText = FromQString(MaxItEdit->text());
  model_.ToleranceText = FromQString(TolEdit->text());
  const auto refused = model_.Apply();
  if (!refused) {
    accept();
    return;
  }
  // The boxes are tested before the cell position is used, and the iteration box comes first if
  // both are flagged. Selecting the text lets the user type over it.
  if (refused->IterationsBox || refused->ToleranceBox) {
    QLineEdit* box = refused->IterationsBox ? MaxItEdit : TolEdit;
    box->setFocus();
    box->selectAll();
    return;
  }
  // Turns the model's 0-based position into a grid cell: row 0, column 2 becomes cell (1, 3).
  Grid->setCurrentCell(refused->Row + 1, refused->Col + 1);
  Grid->setFocus();
}

}  // namespace kyv
