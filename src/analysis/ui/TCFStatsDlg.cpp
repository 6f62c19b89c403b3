// TCFStatsDlg.cpp - the statistics dialog's widgets.
#include "analysis/ui/TCFStatsDlg.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "core/settings/SearchFolders.h"
#include "platform/ui/QtText.h"

#include <algorithm>

namespace kyv {

namespace {

// Shows the statistics of one curve fit in four labels and a read-only table, filled once in the
// constructor from a CFStatsModel built on the fit and settings passed in. Selecting cells in the
// table can tick the copy box, and OK copies the selected block as text when that box is ticked.
// Nothing is refilled later, so another fit needs a new dialog.
inline constexpr int kCFStatsDlgHelpContext = 75;
// Sizes at 96 pixels per inch [px].
inline constexpr int kRowHeight = 20;
inline constexpr int kLabelWidth = 52;
inline constexpr int kValueWidth = 108;

}  // namespace

TCFStatsDlg::TCFStatsDlg(QWidget* parent, const CurveFit& fit,
                         const CurveFitSettingsRec& settings)
    : TDlgForm(parent, kCFStatsDlgHelpContext), model_(fit, settings) {
  setWindowTitle(QStringLiteral("Curve Fit Statistics"));
  auto* layout = new QVBoxLayout(this);
  // Each pair joins the address of a label member with the address of its text, so one pass
  // creates the label, stores it in the member and shows it. The order of the pairs is the order
  // on screen.
  for (auto [label, text] : {std::pair{&Points, &model_.PointsText},
                             std::pair{&Rms, &model_.RmsText},
                             std::pair{&Bias, &model_.BiasText},
                             std::pair{&R2, &model_.R2Text}}) {
    *label = new QLabel(ToQString(*text), this);
    layout->addWidget(*label);
  }
  Grid = new QTableWidget(kStatsGridRows, kStatsGridCols, this);
  Grid->horizontalHeader()->hide();
  Grid->verticalHeader()->hide();
  Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // The size constants hold for 96 dots per inch. At 144 the scale is 1.5, so the label column
  // starts at 78 pixels and a row is 30 high.
  const double scale = logicalDpiX() / 96.0;
  for (int c = 0; c < kStatsGridCols; ++c)
    Grid->setColumnWidth(c, static_cast<int>((c == 0 ? kLabelWidth
                                                     : kValueWidth) * scale));
  for (int r = 0; r < kStatsGridRows; ++r) {
    Grid->setRowHeight(r, static_cast<int>(kRowHeight * scale));
    for (int c = 0; c < kStatsGridCols; ++c) {
      auto* item = new QTableWidgetItem(ToQString(
          model_.Grid[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)]));
      // The headings and labels are fixed, as in a grid's fixed row.
      if (r == 0 || c == 0) item->setFlags(Qt::ItemIsEnabled);
      Grid->setItem(r, c, item);
    }
  }
  // Every column as wide as its longest text, and the grid shows them all:
  // the last, Std. Error, was cut at the dialog's edge.
  int grid_width = 2 * Grid->frameWidth();
  for (int c = 0; c < kStatsGridCols; ++c) {
    const int set = Grid->columnWidth(c);
    Grid->resizeColumnToContents(c);
    // Fitting to contents can also shrink a column, so the preset width stays as a lower bound: a
    // preset of 108 with text needing 60 stays 108, with text needing 130 it becomes 130.
    Grid->setColumnWidth(c, std::max(set, Grid->columnWidth(c)));
    grid_width += Grid->columnWidth(c);
  }
  Grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  Grid->setMinimumWidth(grid_width);
  layout->addWidget(Grid);
  CopyCB = new QCheckBox(QStringLiteral("Copy to Clipboard"), this);
  layout->addWidget(CopyCB);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
  AddHelpButton(buttons);
  layout->addWidget(buttons);
  connect(Grid, &QTableWidget::itemSelectionChanged, this, [this] {
    // One cell is not enough to tick the box, because a plain click selects one. The box is not
    // unticked when the selection shrinks again.
    if (Grid->selectedItems().size() > 1) CopyCB->setChecked(true);
  });
  connect(buttons, &QDialogButtonBox::accepted, this,
          [this] { OKBtnClick(); });
}

void TCFStatsDlg::OKBtnClick() {
  const QList<QTableWidgetSelectionRange> ranges = Grid->selectedRanges();
  if (CopyCB->isChecked() && !ranges.isEmpty()) {
    // Of several separate blocks just the first is copied. CopyText takes the column before the
    // row for both corners.
    const QTableWidgetSelectionRange& s = ranges.front();
    (void)CopyTextToClipboard(model_.CopyText(s.leftColumn(), s.topRow(),
                                              s.rightColumn(), s.bottomRow()));
  }
  accept();
}

}  // namespace kyv
