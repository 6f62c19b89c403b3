// TConstantDlg.cpp - the Constants dialog.
#include "units/ui/TConstantDlg.h"

#include <QFont>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QVBoxLayout>

#include <array>

#include "core/settings/SearchFolders.h"
#include "platform/ui/QtText.h"
#include "units/ui/TNewConstDlg.h"

namespace kyv {

namespace {

// Runs the window that lists the named constants and lets the user paste, add or store them. A
// ConstantsDlgModel holds the rows and decides which buttons show, so the handlers pass the action
// to the model and then redraw the grid, and where needed the buttons, from it. Paste and Store
// set closed_ before accepting, which tells reject whether the list has still to be put back.
// Window size and column widths outlive the dialog in a variable of this file, written by the
// destructor and read by the next constructor.
constexpr int kConstantDlgHelpContext = 306;

// The size and first three column widths of the last opening, kept while
// the program runs.
struct KeptLayout {
  // Stays false until a first dialog has been destroyed; until then size and widths hold nothing
  // usable and the constructor takes its defaults.
  bool opened = false;
  QSize size;
  std::array<int, 3> widths{};
};
KeptLayout kept;

}  // namespace

TConstantDlg::TConstantDlg(QWidget* parent)
    : TDlgForm(parent, kConstantDlgHelpContext),
      model_(std::make_unique<ConstantsDlgModel>()) {
  setWindowTitle(QStringLiteral("Constants"));
  grid_ = new QTableWidget(0, 4, this);
  grid_->setObjectName(QStringLiteral("Grid"));
  grid_->verticalHeader()->hide();
  grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid_->setSelectionMode(QAbstractItemView::SingleSelection);
  QFont bold = grid_->horizontalHeader()->font();
  bold.setBold(true);
  grid_->horizontalHeader()->setFont(bold);
  grid_->horizontalHeader()->setSectionsClickable(true);
  grid_->horizontalHeader()->setStretchLastSection(true);
  for (int c = 0; c < 4; ++c) {
    grid_->setHorizontalHeaderItem(
        c, new QTableWidgetItem(QString::fromLatin1(
               ConstantsDlgModel::HeaderText(c))));
  }
  paste_ = new QPushButton(QStringLiteral("Paste"), this);
  paste_->setDefault(true);
  add_ = new QPushButton(QStringLiteral("Add"), this);
  done_ = new QPushButton(QStringLiteral("Done"), this);
  store_ = new QPushButton(QStringLiteral("Store"), this);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(paste_);
  buttons->addWidget(store_);
  buttons->addStretch(1);
  buttons->addWidget(add_);
  buttons->addStretch(1);
  buttons->addWidget(done_);
  buttons->addSpacing(30);
  auto* column = new QVBoxLayout(this);
  column->addWidget(grid_);
  column->addLayout(buttons);

  connect(grid_->horizontalHeader(), &QHeaderView::sectionClicked, this,
          [this](int c) { GridHeaderClick(c); });
  connect(grid_, &QTableWidget::cellDoubleClicked, this,
          [this] { PasteBtnClick(); });
  connect(paste_, &QPushButton::clicked, this, [this] { PasteBtnClick(); });
  connect(add_, &QPushButton::clicked, this, [this] { AddBtnClick(); });
  connect(done_, &QPushButton::clicked, this, [this] { reject(); });
  connect(store_, &QPushButton::clicked, this, [this] { StoreBtnClick(); });
  // AddBtnClick calls this without testing it, so it must never be left empty: an empty
  // std::function throws when called.
  ShowNewConst = [](TNewConstDlg& d) { return d.exec(); };

  if (kept.opened) {
    resize(kept.size);
    for (int c = 0; c < 3; ++c) grid_->setColumnWidth(c, kept.widths[c]);
  } else {
    // Defaults are given for 96 dpi. At 144 dpi the scale is 1.5, which gives columns of 150, 420
    // and 142 (142.5 cut) and a window of 900 by 600.
    const qreal scale = logicalDpiX() / 96.0;
    const std::array<int, 3> widths{100, 280, 95};
    for (int c = 0; c < 3; ++c)
      grid_->setColumnWidth(c, static_cast<int>(widths[c] * scale));
    resize(static_cast<int>(600 * scale), static_cast<int>(400 * scale));
  }
  FillGrid();
  ShowButtons();
}

// The body runs before QWidget's destructor deletes the children, so the grid can still be asked
// for its column widths.
TConstantDlg::~TConstantDlg() { KeepSize(); }

void TConstantDlg::KeepSize() {
  kept.opened = true;
  kept.size = size();
  // The fourth column is left out because the header stretches it to the space that remains.
  for (int c = 0; c < 3; ++c) kept.widths[c] = grid_->columnWidth(c);
}

void TConstantDlg::FillGrid() {
  const int current = grid_->currentRow();
  grid_->setRowCount(static_cast<int>(model_->Rows()));
  for (std::size_t r = 0; r < model_->Rows(); ++r) {
    for (int c = 0; c < 4; ++c) {
      auto* item = new QTableWidgetItem(ToQString(model_->Cell(r, c)));
      // The table owns its items and deletes the one replaced, so filling again does not leak.
      grid_->setItem(static_cast<int>(r), c, item);
    }
  }
  if (model_->Rows() > 0)
    grid_->setCurrentCell(current < 0 ? 0 : current, 0);
}

void TConstantDlg::ShowButtons() {
  paste_->setVisible(model_->PasteShown());
  store_->setVisible(model_->StoreShown());
  store_->setEnabled(model_->StoreEnabled());
  add_->setEnabled(model_->AddEnabled());
  done_->setText(QString::fromLatin1(model_->DoneCaption()));
}

void TConstantDlg::GridHeaderClick(int column) {
  model_->ClickHeader(column);
  FillGrid();
}

void TConstantDlg::PasteBtnClick() {
  // A double click on a row arrives here too, even while the Paste button is hidden.
  if (!model_->PasteShown()) return;
  const int row = grid_->currentRow();
  if (row < 0) return;
  const std::string name = model_->PasteName(static_cast<std::size_t>(row));
  (void)CopyTextToClipboard(name);
  if (PasteName) PasteName(name);
  closed_ = true;
  accept();
}

void TConstantDlg::AddBtnClick() {
  TNewConstDlg dialog(this);
  if (ShowNewConst(dialog) != Accepted) return;
  const std::size_t row = model_->Add(dialog.ConstantV);
  FillGrid();
  // FillGrid puts the cursor back on the old row, so the new constant's row is chosen after it.
  grid_->setCurrentCell(static_cast<int>(row), 0);
  ShowButtons();
}

void TConstantDlg::CancelBtnClick() {
  model_->Cancel();
  FillGrid();
  ShowButtons();
}

void TConstantDlg::reject() {
  // Done, Cancel and Escape all put the list back.
  if (!closed_) CancelBtnClick();
  closed_ = true;
  TDlgForm::reject();
}

void TConstantDlg::StoreBtnClick() {
  // When the model refuses, the dialog stays open with closed_ unset, and a later Done still
  // restores the list.
  if (!model_->Store()) return;
  closed_ = true;
  accept();
}

}  // namespace kyv
