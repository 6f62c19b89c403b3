// TMeasuredUncertainties.cpp - the measured-uncertainty grid's widgets.
#include "analysis/ui/TMeasuredUncertainties.h"

#include <QColor>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include "core/errors/Messages.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/model/SettingsRecs.h"
#include "platform/ui/QtText.h"

namespace kyv {

namespace {

// Presents a MeasuredUncertaintiesModel as an editable grid: MeasuredUncertaintiesTable adapts it
// to Qt, UncertaintyGridView decides what happens when an editor closes, and the dialog ties the
// two together. A typed entry is stored by setData and then tested by CheckEntry, both when the
// editor closes and when the current cell changes. A refusal is recorded at once but shown from
// the event loop by ShowRefusal, with refusal_pending_ holding off a second report meanwhile. Row
// 0 of the model is the header, so view row r is model row r + 1 throughout.
inline constexpr int kHelpSingle = 203;
inline constexpr int kHelpTable = 204;
inline constexpr int kColumnWidth = 130;
inline constexpr int kHeaderTaller = 14;
// Message box kind: an error with OK.
inline constexpr int kMeasuredUncertaintiesErrorBox = 0;

}  // namespace

// Keeps a reference to the model, which must outlive the table's last use of it.
MeasuredUncertaintiesTable::MeasuredUncertaintiesTable(
    QObject* parent, MeasuredUncertaintiesModel& model)
    : QAbstractTableModel(parent), model_(model) {}

int MeasuredUncertaintiesTable::rowCount(const QModelIndex& parent) const {
  // The model counts its header row, the view does not: 6 model rows give 5 here. A valid parent
  // has no children in a flat table, so it gets 0.
  return parent.isValid() ? 0 : model_.RowCount() - 1;
}

int MeasuredUncertaintiesTable::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : kUncertColumns;
}

QVariant MeasuredUncertaintiesTable::data(const QModelIndex& index,
                                          int role) const {
  if (!index.isValid()) return {};
  if (role == Qt::DisplayRole)
    return ToQString(model_.CellText(index.row() + 1, index.column()));
  // The editor starts from its own text, which may differ from the one displayed, as with a
  // placeholder.
  if (role == Qt::EditRole)
    return ToQString(model_.EditText(index.row() + 1, index.column()));
  // "unspecified" is a placeholder: shown grey, gone when typing starts.
  if (role == Qt::ForegroundRole &&
      model_.IsPlaceholder(index.row() + 1, index.column()))
    return QColor(Qt::gray);
  return {};
}

bool MeasuredUncertaintiesTable::setData(const QModelIndex& index,
                                         const QVariant& value, int role) {
  if (!index.isValid() || role != Qt::EditRole) return false;
  // The text is stored without a verdict and true is returned in any case; the test follows in
  // CheckEntry when the editor closes. The refresh covers the whole grid, so other cells that
  // depend on this one are repainted too.
  model_.SetEditText(index.row() + 1, index.column(),
                     FromQString(value.toString()));
  Refresh();
  return true;
}

QVariant MeasuredUncertaintiesTable::headerData(int section,
                                                Qt::Orientation orientation,
                                                int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
  return ToQString(model_.CellText(0, section));
}

Qt::ItemFlags MeasuredUncertaintiesTable::flags(const QModelIndex& index) const {
  Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  // Editability is asked cell by cell each time, so it follows the model when a press switches the
  // kind of a column.
  if (model_.Editable(index.row() + 1, index.column())) f |= Qt::ItemIsEditable;
  return f;
}

void MeasuredUncertaintiesTable::Refresh() {
  // Without data rows the last index would have row -1 and be invalid, so nothing is signalled.
  if (rowCount() == 0) return;
  emit dataChanged(index(0, 0), index(rowCount() - 1, kUncertColumns - 1));
}

void UncertaintyGridView::closeEditor(QWidget* editor,
                                      QAbstractItemDelegate::EndEditHint hint) {
  // The typed text is in the model already (the editor commits first).
  const bool accepted = !EntryAccepted || EntryAccepted();
  // The hint may ask the view to edit the next or previous cell, as after Tab. Replacing it by
  // NoHint closes the editor without that move. With no test set, the hint passes unchanged.
  QTableView::closeEditor(editor,
                          accepted ? hint : QAbstractItemDelegate::NoHint);
}

TMeasuredUncertainties::TMeasuredUncertainties(QWidget* parent, bool table_mode)
    : TDlgForm(parent, table_mode ? kHelpTable : kHelpSingle),
      model_(table_mode) {
  setObjectName(QStringLiteral("TMeasuredUncertainties"));
  setWindowTitle(QStringLiteral("Uncertainties of Measured Variables"));
  table_ = new MeasuredUncertaintiesTable(this, model_);
  Grid = new UncertaintyGridView(this);
  Grid->setObjectName(QStringLiteral("Grid"));
  Grid->setModel(table_);
  Grid->setSelectionMode(QAbstractItemView::SingleSelection);
  Grid->verticalHeader()->hide();
  Grid->horizontalHeader()->setDefaultSectionSize(kColumnWidth);
  QFont bold = Grid->horizontalHeader()->font();
  bold.setBold(true);
  Grid->horizontalHeader()->setFont(bold);
  Grid->setEditTriggers(QAbstractItemView::AllEditTriggers);
  ValuePromptLabel = new QLabel(
      QStringLiteral("Enter a numerical value or variable name"), this);
  auto* buttons = new QDialogButtonBox(this);
  OK = buttons->addButton(QDialogButtonBox::Ok);
  OK->setObjectName(QStringLiteral("OK"));
  OK->setDefault(true);
  Cancel = buttons->addButton(QDialogButtonBox::Cancel);
  Cancel->setObjectName(QStringLiteral("Cancel"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(ValuePromptLabel, 0, Qt::AlignRight);
  layout->addWidget(Grid);
  layout->addWidget(buttons);

  // As many rows as there are, at most kMaxShownUncertRows with the header.
  const int row_height = Grid->verticalHeader()->defaultSectionSize();
  // With a default row of 24 pixels the header is 38. ShownRows counts the header, so 6 shown rows
  // give 38 + 5 * 24 = 158 plus the frame.
  const int header_height = row_height + kHeaderTaller;
  Grid->horizontalHeader()->setFixedHeight(header_height);
  const int frame = 2 * Grid->frameWidth();
  Grid->setFixedHeight(header_height + (model_.ShownRows() - 1) * row_height + frame);
  // Room for the vertical scroll bar is added just when there are more rows than can be shown;
  // otherwise the bar would cover part of the last column.
  Grid->setFixedWidth(kUncertColumns * kColumnWidth + frame +
                      (model_.RowCount() > kMaxShownUncertRows
                           ? Grid->verticalScrollBar()->sizeHint().width()
                           : 0));

  connect(OK, &QPushButton::clicked, this, [this] { OKClick(); });
  connect(Cancel, &QPushButton::clicked, this, [this] { CancelClick(); });
  // The press is passed to the model, which may change more than the pressed cell, so the whole
  // grid is refreshed.
  connect(Grid, &QTableView::pressed, this, [this](const QModelIndex& at) {
    model_.Click(at.row() + 1, at.column());
    table_->Refresh();
  });
  Grid->EntryAccepted = [this] { return CheckEntry(); };
  // The selection model is the one created by setModel, so this connection has to come after that
  // call.
  connect(Grid->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this] { (void)CheckEntry(); });
  Select(model_.FirstCell());
}

// Hiding the dialog as it is destroyed closes an open editor; the entry
// test must not run then, on members already gone.
TMeasuredUncertainties::~TMeasuredUncertainties() {
  Grid->EntryAccepted = nullptr;
  disconnect(Grid->selectionModel(), nullptr, this, nullptr);
}

void TMeasuredUncertainties::Select(UncertCell cell) {
  // An index outside the table comes back invalid and the current cell then stays. The header row,
  // 0, falls under this as well, since it gives view row -1.
  const QModelIndex at = table_->index(cell.Row - 1, cell.Col);
  if (!at.isValid()) return;
  // Moving the current cell fires currentChanged, which would run CheckEntry; the flag makes that
  // call pass without testing.
  checking_ = true;
  Grid->setCurrentIndex(at);
  checking_ = false;
}

bool TMeasuredUncertainties::CheckEntry() {
  if (checking_) return true;
  // Closing the editor and changing the cell can both ask about the same entry. While a refusal
  // waits to be shown, the answer stays false and no second message is queued.
  if (refusal_pending_) return false;
  if (model_.CheckEntry()) return true;
  Globals& g = G();
  // The message is fetched before the error is cleared, since its number is gone afterwards. A
  // refusal without an error leaves the text empty, and ShowRefusal then moves back without a box.
  refusal_text_ = HasError(g) ? GetMessageText(ErrorNumber(g)) : std::string();
  ClearError(g);
  refusal_pending_ = true;
  // A zero delay runs ShowRefusal on return to the event loop. Giving this as context drops the
  // call if the dialog is destroyed first.
  QTimer::singleShot(0, this, [this] { ShowRefusal(); });
  return false;
}

void TMeasuredUncertainties::ShowRefusal() {
  // The flag is lowered before the box opens, so that entries are tested again from here on. The
  // refused cell is selected first and is already current behind the message.
  refusal_pending_ = false;
  Select(model_.RefusedCell());
  table_->Refresh();
  if (!refusal_text_.empty())
    ShowMessageDlg(refusal_text_, kMeasuredUncertaintiesErrorBox,
                   /*sound=*/true);
}

void TMeasuredUncertainties::OKClick() {
  UncertCell unspecified;
  if (model_.Ok(unspecified)) {
    accept();
    return;
  }
  Globals& g = G();
  // There are two ways to fail: a refused entry, reported by message, and an uncertainty still
  // unspecified, reported by a sound. Each moves to its own cell.
  if (model_.Refused()) {
    // If a refusal is already pending, ShowRefusal will bring its own message, so this one is left
    // out to avoid two boxes for one entry.
    if (HasError(g) && !refusal_pending_)
      ShowMessageDlg(GetMessageText(ErrorNumber(g)),
                     kMeasuredUncertaintiesErrorBox, /*sound=*/true);
    ClearError(g);
    Select(model_.RefusedCell());
  } else {
    // The sound constants count from 1 and the array from 0.
    PlaySoundNo(g.FormatInfo.Sounds[kSoundUnexpected - 1]);
    Select(unspecified);
  }
  table_->Refresh();
}

void TMeasuredUncertainties::CancelClick() {
  // The model puts its values back before the dialog closes.
  model_.Cancel();
  reject();
}

}  // namespace kyv
