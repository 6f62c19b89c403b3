// TDefVarInfoDlg.cpp - the Default Variable Information dialog's view.
#include "app/ui/TDefVarInfoDlg.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <array>

#include "core/model/Globals.h"
#include "platform/Services.h"

namespace kyv {

// Shows one row of variable defaults for each first letter and passes every change to Model, which
// judges the values and does the loading and storing. Typed cells reach it through CellEdited; the
// style and digits columns change through two menus that act on menu_row_, and the row is then
// refilled. A Model.ErrCol() above 0 marks a bad cell, and pressing another cell or Store leads
// back to it. The grid is only a view: FillRow rebuilds a row from Model and from the formats in
// G().DefaultVarInfo.
static QString Q(const std::string& s) { return QString::fromStdString(s); }

// The menu shows these in this order, with & before each shortcut letter. The DecStyle is kept as
// the action's data, by which OpenFormatMenu finds the entry to tick.
static constexpr std::array<std::pair<const char*, DecStyle>, 7>
    kDefVarInfoDlgStyleItems{{
        {"&Auto", DecStyle::Auto},
        {"&N Signif. Figs", DecStyle::SigFigs},
        {"&Fixed decimal", DecStyle::FixedDecimal},
        {"&Exponential", DecStyle::FloatDecimal},
        {"En&gineering", DecStyle::EngDecimal},
        {"&Time", DecStyle::TimeForm},
        {"&Hidden", DecStyle::NoShow},
    }};

// Pairs of description and pattern, each closed by a bar, so that StoreClick can append a second
// pair directly.
static constexpr char kDviFilter[] = "Default Var Info (*.dvi)|*.dvi|";

TDefVarInfoDlg::TDefVarInfoDlg(QWidget* parent)
    : TDlgForm(parent, kDefVarInfoHelpContext) {
  setWindowTitle(QStringLiteral("Default Variable Information"));
  auto* layout = new QVBoxLayout(this);
  grid_ = new QTableWidget(kLetterCount, kDefVarInfoColumns, this);
  grid_->setObjectName(QStringLiteral("Grid"));
  grid_->setHorizontalHeaderLabels(
      {QStringLiteral("First\nLetter"), QStringLiteral("Guess"),
       QStringLiteral("Lower"), QStringLiteral("Upper"),
       QStringLiteral("Display"), QString(), QStringLiteral("Units")});
  grid_->verticalHeader()->hide();
  grid_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  grid_->setSelectionMode(QAbstractItemView::SingleSelection);
  // Whole-number division: 96 and 144 dpi both give 1, 192 gives 2, and anything below 96 gives 0
  // and is raised to 1 so that no column gets zero width.
  const int s = logicalDpiX() / 96 > 0 ? logicalDpiX() / 96 : 1;
  grid_->setColumnWidth(kDviColLetter, 50);
  for (int c = kDviColGuess; c <= kDviColUpper; ++c)
    grid_->setColumnWidth(c, 85 * s);
  // The "Display" heading stands over the style column, wide enough for it.
  grid_->setColumnWidth(kDviColStyle,
                        grid_->horizontalHeader()->fontMetrics().horizontalAdvance(
                            QStringLiteral("Display")) + 12);
  grid_->setColumnWidth(kDviColDigits, 22 * s);
  grid_->horizontalHeader()->setStretchLastSection(true);
  for (int r = 0; r < kLetterCount; ++r) grid_->setRowHeight(r, 20);
  layout->addWidget(grid_);

  auto* buttons = new QDialogButtonBox(this);
  ok_ = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
  auto* cancel =
      buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
  store_ = buttons->addButton(QStringLiteral("Store"),
                              QDialogButtonBox::ActionRole);
  load_ = buttons->addButton(QStringLiteral("Load"),
                             QDialogButtonBox::ActionRole);
  AddHelpButton(buttons);
  layout->addWidget(buttons);
  connect(ok_, &QPushButton::clicked, this, [this] { OKBtnClick(); });
  connect(cancel, &QPushButton::clicked, this, [this] { reject(); });
  connect(store_, &QPushButton::clicked, this, [this] { StoreClick(); });
  connect(load_, &QPushButton::clicked, this, [this] { LoadBTNClick(); });

  style_menu_ = new QMenu(this);
  for (const auto& [caption, style] : kDefVarInfoDlgStyleItems) {
    QAction* a = style_menu_->addAction(QString::fromLatin1(caption));
    a->setCheckable(true);
    a->setData(static_cast<int>(style));
    // A plain copy for the lambda, since a structured binding cannot be captured before C++20.
    const DecStyle chosen = style;
    // One menu serves all rows, so the action uses the menu_row_ that OpenFormatMenu set last, not
    // a row fixed when the menu was built.
    connect(a, &QAction::triggered, this, [this, chosen] {
      Model.SetStyle(menu_row_, chosen);
      FillRow(menu_row_);
    });
  }
  digit_menu_ = new QMenu(this);
  for (int d = 0; d <= 9; ++d) {
    QAction* a = digit_menu_->addAction(QString::number(d));
    a->setCheckable(true);
    a->setData(d);
    connect(a, &QAction::triggered, this, [this, d] {
      Model.SetDigits(menu_row_, d);
      FillRow(menu_row_);
    });
  }

  // Filled before itemChanged is connected; later fills are kept out of CellEdited by filling_.
  FillGrid();
  connect(grid_, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* i) {
    if (!filling_) CellEdited(i->row(), i->column());
  });
  // While a cell is bad, pressing any other cell goes back to it and opens no menu. Pressing the
  // bad cell itself does nothing more, so it can be corrected.
  connect(grid_, &QTableWidget::cellPressed, this, [this](int row, int col) {
    if (Model.ErrCol() > 0) {
      if (row != Model.ErrRow() || col != Model.ErrCol()) {
        Model.LeaveBadCell();
        GoToBadCell();
      }
      return;
    }
    if (col == kDviColStyle || col == kDviColDigits) OpenFormatMenu(row, col);
  });
  grid_->setCurrentCell(0, kDviColGuess);
  resize(560, 560);
}

// filling_ is up because setting an item's text, flags or colour emits itemChanged, which would
// send the shown text back to Model as if it had been typed.
void TDefVarInfoDlg::FillRow(int row) {
  filling_ = true;
  for (int c = 0; c < kDefVarInfoColumns; ++c) {
    QTableWidgetItem* item = grid_->item(row, c);
    if (item == nullptr) {
      item = new QTableWidgetItem;
      grid_->setItem(row, c, item);
    }
    item->setText(Q(Model.CellText(row, c)));
    // Only the guess, the limits and the units are typed. The letter is fixed, and style and
    // digits are changed through their menus.
    const bool editable = c == kDviColGuess || c == kDviColLower ||
                          c == kDviColUpper || c == kDviColUnits;
    item->setFlags(editable ? Qt::ItemIsEnabled | Qt::ItemIsSelectable |
                                  Qt::ItemIsEditable
                            : Qt::ItemIsEnabled);
    if (c >= kDviColGuess && c <= kDviColUpper)
      item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    if (c == kDviColLetter) item->setTextAlignment(Qt::AlignCenter);
    // Grey digits go with the Auto style, for which OpenFormatMenu offers no digits menu.
    if (c == kDviColDigits) {
      const bool automatic =
          G().DefaultVarInfo[static_cast<std::size_t>(row)].DisplayF.Style ==
          DecStyle::Auto;
      item->setForeground(automatic ? Qt::gray : Qt::black);
    }
  }
  filling_ = false;
}

void TDefVarInfoDlg::FillGrid() {
  for (int r = 0; r < kLetterCount; ++r) FillRow(r);
}

// An ErrCol() below 0 means no cell is bad. The refill does not come back here, because FillRow
// holds filling_.
void TDefVarInfoDlg::CellEdited(int row, int col) {
  Model.SetEditText(row, col, grid_->item(row, col)->text().toStdString());
  // A good value shows in its format; a bad one stays as typed.
  if (Model.ErrCol() < 0) FillRow(row);
}

// A negative ErrRow() leaves the current cell alone. A row without a column above 0 falls back to
// the Guess column.
void TDefVarInfoDlg::GoToBadCell() {
  if (Model.ErrRow() < 0) return;
  grid_->setCurrentCell(Model.ErrRow(), Model.ErrCol() > 0 ? Model.ErrCol()
                                                           : kDviColGuess);
  grid_->setFocus();
}

// menu_row_ must be set before the menu runs, because the actions read it. With popup false, the
// ticks and the current cell are still set but no menu opens. setChecked does not emit triggered,
// so ticking an entry changes no format.
void TDefVarInfoDlg::OpenFormatMenu(int row, int col, bool popup) {
  menu_row_ = row;
  const DecForm form = G().DefaultVarInfo[static_cast<std::size_t>(row)].DisplayF;
  QMenu* menu = nullptr;
  if (col == kDviColStyle) {
    menu = style_menu_;
    for (QAction* a : menu->actions())
      a->setChecked(a->data().toInt() == static_cast<int>(form.Style));
  } else if (col == kDviColDigits && form.Style != DecStyle::Auto) {
    menu = digit_menu_;
    for (QAction* a : menu->actions())
      a->setChecked(a->data().toInt() == form.Digits);
  }
  // Moves to the pressed row but keeps the column: a current column of 3 stays 3, while 0 or -1
  // becomes the Guess column.
  grid_->setCurrentCell(row, grid_->currentColumn() > 0 ? grid_->currentColumn()
                                                        : kDviColGuess);
  if (menu == nullptr || !popup) return;
  const QRect cell = grid_->visualRect(grid_->model()->index(row, col));
  menu->exec(grid_->viewport()->mapToGlobal(cell.bottomRight()));
}

// When Model.Ok() refuses, the dialog stays open with the current cell on the bad one.
void TDefVarInfoDlg::OKBtnClick() {
  if (Model.Ok()) {
    accept();
  } else {
    GoToBadCell();
  }
}

// Escape and closing the window also come through reject(), so Model.Cancel() runs for them as it
// does for the Cancel button.
void TDefVarInfoDlg::reject() {
  Model.Cancel();
  TDlgForm::reject();
}

void TDefVarInfoDlg::StoreClick() {
  if (Model.ErrCol() > 0) {  // refused before a name is asked for
    (void)Model.Store(std::string());
    GoToBadCell();
    return;
  }
  // Two file types are offered, the .dvi filter and the preference files appended to it. An empty
  // path means that no file was chosen, and nothing is stored.
  FileOpenRequest request;
  request.file_name = Model.ProposedFileName();
  request.filters = std::string(kDviFilter) + "KYV Preference Files (*.prf)|*.prf|";
  request.default_extension = "DVI";
  const std::filesystem::path file = G().services->ChooseFileToSave(request);
  if (file.empty()) return;
  // Only Stored closes the dialog. Refused goes to the bad cell, and the other two outcomes leave
  // the dialog open as it was.
  switch (Model.Store(file.string())) {
    case DviStoreOutcome::Stored:
      accept();
      return;
    case DviStoreOutcome::Refused:
      GoToBadCell();
      return;
    case DviStoreOutcome::Preferences:
    case DviStoreOutcome::Failed:
      return;
  }
}

// Loading does not close the dialog. The whole grid is refilled only when Model.Load succeeds;
// after a failure or an empty path it keeps showing the values it had.
void TDefVarInfoDlg::LoadBTNClick() {
  FileOpenRequest request;
  request.file_name = G().DefaultVarInfoFileName;
  request.filters = kDviFilter;
  request.title = "Load Default Variable Information";
  request.default_extension = "DVI";
  const std::filesystem::path file = G().services->ChooseFileToOpen(request);
  if (file.empty()) return;
  if (Model.Load(file.string())) FillGrid();
}

}  // namespace kyv
