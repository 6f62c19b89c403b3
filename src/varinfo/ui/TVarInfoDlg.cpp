// TVarInfoDlg.cpp - the Variable Information dialog's window.
#include "varinfo/ui/TVarInfoDlg.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QClipboard>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <QScrollBar>
#include <QStyle>
#include <QToolButton>

#include <algorithm>
#include <functional>

#include "core/errors/Messages.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/ui/ProgramPrintDevice.h"
#include "core/ui/TYesNoChkDlg.h"
#include "platform/ui/QtText.h"
#include "solution/ui/TSelUnitsDlg.h"

namespace kyv {

namespace {

constexpr int kHelpContext = 35;
// Carries the cell's Inset from the model's data() to the delegate, which has no other access to
// VarInfoCell.
constexpr int kInsetRole = Qt::UserRole + 2;
// The sizes at 96 ppi go through Scale() before use.
constexpr std::int32_t kVarInfoDlgRowHeight = 18;  // [px at 96 ppi]
constexpr std::int32_t kDesignWidth = 760;   // [px at 96 ppi]
constexpr std::int32_t kDesignHeight = 420;  // [px at 96 ppi]
constexpr std::int32_t kTextTop = 2;         // [px] text below a cell's top
constexpr std::int32_t kUnitsBoxWidth = 90;  // [px at 96 ppi]
// Not scaled. The painting, the cursor shape and the start of a drag each work out the handle from
// these two sizes, so the three places have to stay alike.
constexpr int kHandleWidth = 5;              // [px] the fill handle
constexpr int kHandleHeight = 6;
constexpr int kScrollMs = 40;  // the fill drag scrolls one row at a time
// The unit list opens beside the dialog, this much higher [px]; pushed
// off the screen it moves left past the units column and this gap.
constexpr int kUnitListRise = 36;
constexpr int kUnitListGap = 10;

// Guess to Upper is tested as a range, so these columns must keep adjacent numbers. The answer
// governs both the item flags and pasting.
bool IsEditable(int col) {
  return col == kVarInfoName || (col >= kVarInfoGuess && col <= kVarInfoUpper) ||
         col == kVarInfoUnits || col == kVarInfoComment;
}

QColor VarInfoDlgToQColor(const RGBColour& c) {
  return QColor(c.Red, c.Green, c.Blue);
}

Qt::Alignment VarInfoDlgToQt(VarInfoAlign align) {
  switch (align) {
    case VarInfoAlign::Left:
      return Qt::AlignLeft;
    case VarInfoAlign::Centre:
      return Qt::AlignHCenter;
    case VarInfoAlign::Right:
      return Qt::AlignRight;
  }
  return Qt::AlignLeft;
}

// Guess, bounds and units show the fill handle when focused.
bool HasFillHandle(int col) {
  // The editable columns without the name and the comment, whose texts are not filled down.
  return (col >= kVarInfoGuess && col <= kVarInfoUpper) || col == kVarInfoUnits;
}

}  // namespace

// ---------------------------------------------------------------------
// The table

VarInfoTableModel::VarInfoTableModel(VarInfoModel& model, QObject* parent)
    : QAbstractTableModel(parent), model_(model) {}

int VarInfoTableModel::rowCount(const QModelIndex& parent) const {
  // A valid parent would ask for children of a cell; a flat table has none.
  if (parent.isValid()) return 0;
  // The number of visible rows goes in because the model may add empty rows below its entries to
  // fill the grid. Code that acts on a variable therefore compares with Entries() and not with
  // rowCount().
  return model_.RowCount(visible_rows_);
}

int VarInfoTableModel::columnCount(const QModelIndex& parent) const {
  if (parent.isValid()) return 0;
  return model_.Columns();
}

QVariant VarInfoTableModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  // The focused text is a role of its own, so the delegate can ask for it while painting and the
  // normal display text stays unchanged.
  const bool focused = role == kFocusedTextRole;
  const VarInfoCell cell = model_.Cell(index.row(), index.column(), focused);
  switch (role) {
    case Qt::DisplayRole:
    case kFocusedTextRole:
      return ToQString(cell.Text);
    case Qt::EditRole:
      // The text to edit comes from EditText and may differ from what the cell shows.
      return ToQString(model_.EditText(index.row(), index.column()));
    case Qt::ForegroundRole:
      return VarInfoDlgToQColor(cell.Ink);
    case Qt::FontRole: {
      QFont font;
      font.setBold(cell.Bold);
      font.setUnderline(cell.Underline);
      return font;
    }
    case Qt::TextAlignmentRole:
      // Handed over as a plain integer because the delegate reads it back with toInt().
      return static_cast<int>(VarInfoDlgToQt(cell.Align) | Qt::AlignTop);
    case kInsetRole:
      return cell.Inset;
    default:
      return {};
  }
}

Qt::ItemFlags VarInfoTableModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  // The selection rules bind the user's moves. Code that must place the cursor regardless raises
  // AllowCanSelect for the duration of the call, or the view would meet a cell without flags.
  if (!AllowCanSelect && !model_.CanSelect(index.row(), index.column()))
    return Qt::NoItemFlags;
  Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  // Filler rows below the last entry have no record to write to, so they can be entered but not
  // edited.
  if (IsEditable(index.column()) && index.row() < model_.Entries())
    flags |= Qt::ItemIsEditable;
  return flags;
}

bool VarInfoTableModel::setData(const QModelIndex& index,
                                const QVariant& value, int role) {
  if (!index.isValid() || role != Qt::EditRole) return false;
  model_.SetEditText(index.row(), index.column(),
                     FromQString(value.toString()));
  // The whole table is announced as changed, not just this cell. The dialog also listens to that
  // signal to update the arrays check box.
  Repaint();
  return true;
}

void VarInfoTableModel::Repaint() {
  // With no rows the lower right index would be built from row -1.
  if (rowCount() > 0)
    emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

// The row count depends on visible_rows_, so it changes between the begin and end calls, where
// views expect the size to change.
void VarInfoTableModel::Reset(std::int32_t visible_rows) {
  beginResetModel();
  visible_rows_ = visible_rows;
  endResetModel();
}

// ---------------------------------------------------------------------
// The cells

void VarInfoDelegate::paint(QPainter* painter,
                            const QStyleOptionViewItem& option,
                            const QModelIndex& index) const {
  const QRect r = option.rect;
  // Focus counts here only in columns with a fill handle: such a cell is white with a black frame,
  // while other focused cells keep the ordinary selection colours.
  const bool focused =
      (option.state & QStyle::State_HasFocus) && HasFillHandle(index.column());
  const bool selected = option.state & QStyle::State_Selected;
  // The painter is shared with the cells drawn after this one, so its pen and font are put back at
  // the end.
  painter->save();
  QColor back = option.palette.color(QPalette::Base);
  if (selected && !focused) back = option.palette.color(QPalette::Highlight);
  if (focused) back = Qt::white;
  painter->fillRect(r, back);
  if (focused) {
    painter->setPen(Qt::black);
    // An outline of this pen reaches one pixel past the rectangle's width and height, so it is
    // drawn one smaller to stay within the cell.
    painter->drawRect(r.adjusted(0, 0, -1, -1));
  }
  // A time guess reads as a number while the cell is selected or focused.
  const bool picked = selected || (option.state & QStyle::State_HasFocus);
  const QString text =
      index.data(picked ? VarInfoTableModel::kFocusedTextRole : Qt::DisplayRole)
          .toString();
  painter->setFont(index.data(Qt::FontRole).value<QFont>());
  QColor ink = index.data(Qt::ForegroundRole).value<QColor>();
  if (selected && !focused)
    ink = option.palette.color(QPalette::HighlightedText);
  painter->setPen(ink);
  const int inset = index.data(kInsetRole).toInt();
  const auto align =
      static_cast<Qt::Alignment>(index.data(Qt::TextAlignmentRole).toInt());
  QRect box = r.adjusted(0, kTextTop, 0, 0);
  if (align & Qt::AlignRight) {
    // Right-aligned, but never nearer than 2 px to the left edge.
    const int width = painter->fontMetrics().horizontalAdvance(text);
    const int left = std::max(r.left() + 2, r.right() - inset - width);
    box.setLeft(left);
    painter->drawText(box, Qt::AlignLeft | Qt::AlignTop, text);
  } else if (align & Qt::AlignHCenter) {
    painter->drawText(box, Qt::AlignHCenter | Qt::AlignTop, text);
  } else {
    box.setLeft(r.left() + inset);
    painter->drawText(box, Qt::AlignLeft | Qt::AlignTop, text);
  }
  // The fill drag's frame around the rows it reaches.
  const auto* table = dynamic_cast<const VarInfoTableModel*>(index.model());
  if (table != nullptr && table->FillCol == index.column() &&
      index.row() >= table->FillFirst && index.row() <= table->FillLast) {
    // The sides are drawn in each row of the range, the top and bottom edges only in its first and
    // last row, so the cells together form one box.
    painter->setPen(Qt::black);
    painter->drawLine(r.topLeft(), r.bottomLeft());
    painter->drawLine(r.topRight(), r.bottomRight());
    if (index.row() == table->FillFirst)
      painter->drawLine(r.topLeft(), r.topRight());
    if (index.row() == table->FillLast)
      painter->drawLine(r.bottomLeft(), r.bottomRight());
  }
  // Drawn last so that neither the text nor the drag frame covers the handle.
  if (focused)
    painter->fillRect(r.right() - kHandleWidth + 1,
                      r.bottom() - kHandleHeight + 1, kHandleWidth,
                      kHandleHeight, Qt::black);
  painter->restore();
}

QWidget* VarInfoDelegate::createEditor(QWidget* parent,
                                       const QStyleOptionViewItem& option,
                                       const QModelIndex& index) const {
  QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
  // Remembered because the dialog has to reach the open editor later, to commit its text before
  // OK, a file command or a fill.
  editor_ = editor;
  return editor;
}

// A closed editor is hidden at once and deleted later.
QWidget* VarInfoDelegate::OpenEditor() const {
  return editor_ != nullptr && editor_->isVisible() ? editor_.data() : nullptr;
}

// ---------------------------------------------------------------------
// The dialog

TVarInfoDlg::TVarInfoDlg(QWidget* parent, const VarInfoCaret& caret,
                         std::optional<VarInfoUnitsRequest> units,
                         std::optional<VarInfoMinMaxRequest> min_max)
    : TDlgForm(parent, kHelpContext) {
  setObjectName(QStringLiteral("VarInfoDlg"));
  setWindowTitle(QStringLiteral("Variable Information"));
  setSizeGripEnabled(true);
  ppi_ = std::max(1, static_cast<int>(logicalDpiX()));
  // While this is set, the handlers for the block list, the two check boxes and resizing return at
  // once; they would otherwise work on widgets that are not ready yet.
  building_ = true;
  // Opened before any widget is made, since the captions, the selected block and the check box
  // states are read from the model.
  model_.Open(caret, std::move(units), std::move(min_max));

  top_panel_ = new QWidget(this);
  auto* top = new QHBoxLayout;
  BlocksBox = new QComboBox(top_panel_);
  BlocksBox->setObjectName(QStringLiteral("BlocksBox"));
  // The entries keep the model's order because the box's index is later passed to SelectItem as it
  // is.
  for (const VarInfoListItem& item : model_.Items())
    BlocksBox->addItem(ToQString(item.Caption));
  BlocksBox->setVisible(model_.ShowsList());
  ShowArraysBox =
      new QCheckBox(QStringLiteral("Show array variables"), top_panel_);
  ShowArraysBox->setObjectName(QStringLiteral("ShowArraysBox"));
  ShowStringsBox =
      new QCheckBox(QStringLiteral("Show string variables"), top_panel_);
  ShowStringsBox->setObjectName(QStringLiteral("ShowStringsBox"));
  top->addWidget(ShowArraysBox);
  top->addStretch(1);
  top->addWidget(BlocksBox);
  top->addStretch(1);
  top->addWidget(ShowStringsBox);
  const auto file_button = [this](const char* name, const char* hint,
                                  QStyle::StandardPixmap icon) {
    auto* b = new QToolButton(top_panel_);
    b->setObjectName(QString::fromLatin1(name));
    b->setToolTip(QString::fromLatin1(hint));
    b->setIcon(style()->standardIcon(icon));
    b->setAutoRaise(true);
    return b;
  };
  OpenVarInfoFile = file_button("OpenVarInfoFile", "Open Variable Info file",
                                QStyle::SP_DialogOpenButton);
  SaveVarInfoFile = file_button("SaveVarInfoFile", "Save Variable Info file",
                                QStyle::SP_DialogSaveButton);
  top->addWidget(OpenVarInfoFile);
  top->addWidget(SaveVarInfoFile);
  auto* headers = new QWidget(top_panel_);
  headers->setMinimumHeight(Scale(26));
  variable_title_ = new QLabel(QStringLiteral("Variable"), headers);
  GuessValueBox = new QComboBox(headers);
  GuessValueBox->setObjectName(QStringLiteral("GuessValueBox"));
  GuessValueBox->addItems(
      {QStringLiteral("  Guess"), QStringLiteral("  Value")});
  lower_title_ = new QLabel(QStringLiteral("Lower"), headers);
  upper_title_ = new QLabel(QStringLiteral("Upper"), headers);
  display_title_ = new QLabel(QStringLiteral("Display"), headers);
  UnitsBox = new QComboBox(headers);
  UnitsBox->setObjectName(QStringLiteral("UnitsBox"));
  UnitsBox->addItems({QStringLiteral("  Units"), QStringLiteral(" (Units)")});
  UnitsBox->setItemData(1, VarInfoDlgToQColor(kVarInfoDarkRed),
                        Qt::ForegroundRole);
  key_label_ = new QLabel(QStringLiteral("Key"), headers);
  comment_title_ = new QLabel(QStringLiteral("Comment"), headers);
  auto* top_panel_layout = new QVBoxLayout(top_panel_);
  top_panel_layout->setContentsMargins(4, 4, 4, 0);
  top_panel_layout->addLayout(top);
  top_panel_layout->addWidget(headers);

  Grid = new QTableView(this);
  Grid->setObjectName(QStringLiteral("Grid"));
  table_ = new VarInfoTableModel(model_, Grid);
  Grid->setModel(table_);
  Grid->setItemDelegate(new VarInfoDelegate(Grid));
  Grid->horizontalHeader()->hide();
  // The narrow format columns are narrower than the style's least section.
  Grid->horizontalHeader()->setMinimumSectionSize(1);
  // The last column has no width of its own; SetSize leaves it out for that reason.
  Grid->horizontalHeader()->setStretchLastSection(true);
  Grid->verticalHeader()->hide();
  Grid->verticalHeader()->setDefaultSectionSize(Scale(kVarInfoDlgRowHeight));
  Grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  Grid->setSelectionMode(QAbstractItemView::ContiguousSelection);
  Grid->setEditTriggers(QAbstractItemView::DoubleClicked |
                        QAbstractItemView::EditKeyPressed |
                        QAbstractItemView::AnyKeyPressed);
  // Without tracking, moves arrive only while a button is down, and the cursor could not change
  // over the fill handle.
  Grid->viewport()->setMouseTracking(true);
  // Mouse events go to the viewport and key events to the grid itself, so the filter is needed on
  // both.
  Grid->viewport()->installEventFilter(this);
  Grid->installEventFilter(this);
  fill_timer_ = new QTimer(this);
  fill_timer_->setInterval(kScrollMs);
  connect(fill_timer_, &QTimer::timeout, this, [this] { FillScroll(); });
  // A renamed array row keeps the arrays collapsed until the rows rebuild.
  connect(table_, &QAbstractItemModel::dataChanged, this, [this] {
    ShowArraysBox->setEnabled(model_.ArraysEnabled() && !model_.ArraysLocked());
  });
  // Must follow setModel, which gives the view a new selection model; a connection made earlier
  // would hang on the old one.
  connect(Grid->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& current) { CurrentMoved(current); });
  // The model asks through this function and so needs no window of its own. The check box's state
  // goes back through the reference whether the answer was yes or no.
  model_.AskDisplayUnits = [this](bool& do_not_show) {
    TYesNoChkDlg ask(this);
    ask.MessageNo = kMsgCorrectDisplayUnits;
    ask.CaptionNo = kMsgCorrectDisplayUnitsCaption;
    ask.CBNo = kMsgDoNotShowAgain;
    const bool yes = ask.exec() == QDialog::Accepted;
    do_not_show = ask.Chked;
    return yes;
  };

  button_panel_ = new QWidget(this);
  auto* buttons = new QHBoxLayout(button_panel_);
  OKBtn = new QPushButton(QStringLiteral("OK"), button_panel_);
  ApplyBtn = new QPushButton(QStringLiteral("Apply"), button_panel_);
  PrintBtn = new QPushButton(QStringLiteral("Print"), button_panel_);
  UpdateBtn = new QPushButton(QStringLiteral("Update"), button_panel_);
  CancelBtn = new QPushButton(QStringLiteral("Cancel"), button_panel_);
  for (QPushButton* b : {OKBtn, ApplyBtn, PrintBtn, UpdateBtn, CancelBtn}) {
    buttons->addStretch(1);
    buttons->addWidget(b);
  }
  buttons->addStretch(1);
  // Enter belongs to the grid: it ends editing or moves to the next row.
  for (QPushButton* b : {OKBtn, ApplyBtn, PrintBtn, UpdateBtn, CancelBtn})
    b->setAutoDefault(false);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 0, 4, 4);
  layout->setSpacing(0);
  layout->addWidget(top_panel_);
  layout->addWidget(Grid, 1);
  layout->addWidget(button_panel_);

  connect(OKBtn, &QPushButton::clicked, this, [this] { OkClick(false); });
  connect(ApplyBtn, &QPushButton::clicked, this, [this] { OkClick(true); });
  connect(PrintBtn, &QPushButton::clicked, this, [this] { PrintBtnClick(); });
  connect(UpdateBtn, &QPushButton::clicked, this, [this] {
    model_.Update();
    table_->Repaint();
  });
  // Reject ends in done(), where the model takes back the changes.
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
  connect(BlocksBox, &QComboBox::currentIndexChanged, this,
          [this] { BlocksBoxChange(); });
  // Index 1 is the Value entry. Rows and columns stay the same, so repainting is enough.
  connect(GuessValueBox, &QComboBox::currentIndexChanged, this, [this](int i) {
    model_.SetShowValue(i == 1);
    Grid->viewport()->update();
  });
  connect(UnitsBox, &QComboBox::currentIndexChanged, this, [this](int i) {
    model_.SetShowAltUnits(i == 1);
    Grid->viewport()->update();
  });
  connect(ShowArraysBox, &QCheckBox::toggled, this, [this](bool on) {
    // Checks set by code under building_ only mirror the model and must not be sent back to it.
    if (building_) return;
    model_.SetShowArrays(on, QApplication::queryKeyboardModifiers().testFlag(
                                 Qt::ControlModifier));
    // The set of rows changes with this choice, so the rows are rebuilt and not merely repainted.
    SetSize();
  });
  // A file error was shown where it arose.
  connect(SaveVarInfoFile, &QToolButton::clicked, this, [this] {
    // An open editor's text is not in the records yet and would be missing from the file.
    EndEditing();
    (void)model_.SaveVarInfoFile();
    ClearError();
  });
  connect(OpenVarInfoFile, &QToolButton::clicked, this, [this] {
    // Closed first, so that an old editor cannot later write its text over a value just read from
    // the file.
    EndEditing();
    (void)model_.OpenVarInfoFile(
        QApplication::queryKeyboardModifiers().testFlag(Qt::ControlModifier));
    ClearError();
    table_->Repaint();
  });
  connect(ShowStringsBox, &QCheckBox::toggled, this, [this](bool on) {
    if (building_) return;
    model_.SetShowStrings(on);
    SetSize();
  });

  // Size: the last OK's, else the design's, never wider than the screen.
  const WindowLinksArea& w = WindowLinks();
  int width = w.VarInfoWidth > 0 ? w.VarInfoWidth : Scale(kDesignWidth);
  const int height =
      w.VarInfoHeight > 0 ? w.VarInfoHeight : Scale(kDesignHeight);
  if (const QScreen* screen = QApplication::primaryScreen())
    width = std::min(width, screen->availableGeometry().width());
  // Applied after the screen limit, so the minimum wins on a very narrow screen.
  width = std::max(width, VarInfoMinWidth(ppi_));
  hold_main_width_ = width;
  resize(width, height);

  // Set while building_ still holds; the handlers stay quiet, and the one explicit call of
  // BlocksBoxChange below does the work for the three of them.
  BlocksBox->setCurrentIndex(model_.SelectedItem());
  ShowArraysBox->setChecked(model_.ShowArrays());
  ShowStringsBox->setChecked(model_.ShowStrings());
  // Open chose the cursor; the change of list below starts at row 0.
  const int start_row = model_.StartRow();
  const int start_col = model_.StartColumn();
  building_ = false;
  BlocksBoxChange();
  // building_ is off by now, so this runs the check box's handler and shows the arrays, unless the
  // box was already checked. It has to happen before the start cell is looked up, because the rows
  // are rebuilt.
  if (model_.MinMaxBounds()) ShowArraysBox->setChecked(true);
  table_->AllowCanSelect = true;
  const QModelIndex start = table_->index(start_row, start_col);
  Grid->setCurrentIndex(start);
  Grid->scrollTo(start, QAbstractItemView::PositionAtTop);
  table_->AllowCanSelect = false;
}

TVarInfoDlg::~TVarInfoDlg() = default;

std::int32_t TVarInfoDlg::Scale(std::int32_t px) const {
  // Multiplied before dividing to keep the precision; the fraction is dropped, so 26 px at 120 ppi
  // give 32.
  return ppi_ * px / 96;
}

std::int32_t TVarInfoDlg::VisibleRows() const {
  // Counts whole rows only: a viewport 200 px high with rows of 18 gives 11. The lower limit of 1
  // keeps the division valid.
  const int row = std::max(1, Grid->verticalHeader()->defaultSectionSize());
  return std::max(0, Grid->viewport()->height() / row);
}

void TVarInfoDlg::BlocksBoxChange() {
  if (building_) return;
  // Runs before SelectItem, while the model still stands on the list being left, so the main
  // program's width is noted and not a routine's.
  if (width() > VarInfoMinWidth(ppi_) && model_.IsMainProgram())
    hold_main_width_ = width();
  model_.SelectItem(BlocksBox->currentIndex());
  const bool main = model_.IsMainProgram();
  const int min_width = VarInfoMinWidth(ppi_);
  // For a routine the minimum and maximum are equal, which fixes the width; for the main program
  // the upper limit is lifted before the noted width is restored.
  setMinimumWidth(min_width);
  setMaximumWidth(main ? QWIDGETSIZE_MAX : min_width);
  resize(main ? hold_main_width_ : min_width, height());
  QPalette palette = Grid->palette();
  palette.setColor(QPalette::Base,
                   model_.IsExternal()
                       ? VarInfoDlgToQColor(kVarInfoExternalBack)
                       : QApplication::palette().color(QPalette::Base));
  Grid->setPalette(palette);
  GuessValueBox->setEnabled(!model_.RoutineMode());
  // The change of index runs the box's own handler, so the model returns to showing guesses as
  // well.
  if (model_.RoutineMode()) GuessValueBox->setCurrentIndex(0);
  // The boxes take over the new block's state without running their handlers; SetSize is then
  // called once below instead of once for each box.
  building_ = true;
  ShowArraysBox->setChecked(model_.ShowArrays());
  ShowStringsBox->setChecked(model_.ShowStrings());
  building_ = false;
  SetSize();
  // A routine's list that fits starts on its second row.
  table_->AllowCanSelect = true;
  Grid->setCurrentIndex(table_->index(model_.RowAfterRebuild(0, VisibleRows()),
                                      model_.StartColumn()));
  table_->AllowCanSelect = false;
}

void TVarInfoDlg::SetSize() {
  const QScreen* screen = QApplication::primaryScreen();
  const int screen_width =
      screen != nullptr ? screen->geometry().width() : 1024;
  // Both the cursor and the top row are read before the reset, which clears the current index.
  // Afterwards only the old index's row and column numbers are used.
  const QModelIndex was = Grid->currentIndex();
  const int top = Grid->rowAt(0);
  // The model's rows come first, then the reset tells the view about them; in the reverse order
  // the view would read the old rows.
  model_.RebuildRows();
  table_->Reset(VisibleRows());
  // The cursor stays where it was, past the selection rules.
  if (was.isValid()) {
    const int row = model_.RowAfterRebuild(was.row(), VisibleRows());
    table_->AllowCanSelect = true;
    Grid->setCurrentIndex(
        table_->index(row, std::min(was.column(), table_->columnCount() - 1)));
    // Setting the current cell may scroll the grid, so the former top row is restored after it.
    if (top >= 0)
      Grid->scrollTo(table_->index(top, 0), QAbstractItemView::PositionAtTop);
    table_->AllowCanSelect = false;
  }
  // Compared with the entries and not with rowCount(), whose filler rows would count as well.
  const bool scroll = model_.Entries() > VisibleRows();
  Grid->setVerticalScrollBarPolicy(scroll ? Qt::ScrollBarAlwaysOn
                                          : Qt::ScrollBarAlwaysOff);
  // Needs to know whether the scroll bar shows, as the bar takes room from the columns.
  const std::vector<std::int32_t> widths = VarInfoColumnWidths(
      ppi_, screen_width, Grid->width(), model_.Columns(), scroll);
  // The last column takes what the viewport leaves (the header stretches
  // it): a width worked out before the scroll bar came or went would let
  // the grid scroll sideways to a cell being edited there.
  for (std::size_t c = 0; c + 1 < widths.size(); ++c)
    Grid->setColumnWidth(static_cast<int>(c), widths[c]);
  ShowArraysBox->setEnabled(model_.ArraysEnabled() && !model_.ArraysLocked());
  UpdateBtn->setEnabled(model_.CanUpdate());
  ShowStringsBox->setEnabled(model_.StringsEnabled());
  PlaceHeaders(widths);
}

void TVarInfoDlg::PlaceHeaders(const std::vector<std::int32_t>& widths) {
  // The titles lie in the top panel and the columns in the grid; this is the grid's left edge
  // measured from the panel.
  const int x0 = Grid->x() - top_panel_->x();
  const auto centre = [&](QWidget* w, int left, int width, int shift) {
    // The label must have its final size before half the spare width can be worked out.
    w->adjustSize();
    w->move(x0 + left + (width - w->width()) / 2 + shift, 2);
  };
  centre(variable_title_, 0, widths[0], 0);
  GuessValueBox->setFixedWidth(widths[1]);
  centre(GuessValueBox, widths[0] + 2, widths[1], Scale(4));
  // From here on the titles have fixed places, given at 96 ppi and scaled; only the first two
  // follow the widths passed in. A change of column widths may need new offsets.
  lower_title_->move(x0 + Scale(280), 2);
  upper_title_->move(x0 + Scale(370), 2);
  display_title_->move(x0 + Scale(440), 2);
  UnitsBox->setFixedWidth(Scale(kUnitsBoxWidth));
  UnitsBox->move(x0 + Scale(526), 2);
  key_label_->move(x0 + Scale(625), 2);
  key_label_->setVisible(model_.IsMainProgram() &&
                         width() > VarInfoMinWidth(ppi_));
  comment_title_->move(x0 + Scale(670), 2);
  comment_title_->setVisible(model_.IsMainProgram());
}

void TVarInfoDlg::resizeEvent(QResizeEvent* event) {
  TDlgForm::resizeEvent(event);
  // Resize events can come while the constructor is still at work, before the table exists.
  if (!building_ && table_ != nullptr) SetSize();
}

// Over the current cell's fill handle the cursor offers the drag.
bool TVarInfoDlg::eventFilter(QObject* watched, QEvent* event) {
  // The result decides who acts: true ends the key here, false lets the grid handle it as usual.
  if (watched == Grid && event->type() == QEvent::KeyPress)
    return GridKeyDown(static_cast<QKeyEvent*>(event));
  // The grid's copy and paste come before the program's shortcuts.
  if (watched == Grid && event->type() == QEvent::ShortcutOverride) {
    auto* key = static_cast<QKeyEvent*>(event);
    // Accepting the override makes Qt deliver the key as an ordinary key press, and GridKeyDown
    // then does the copying or pasting.
    if (key->matches(QKeySequence::Copy) || key->matches(QKeySequence::Paste)) {
      event->accept();
      return true;
    }
  }
  if (watched != Grid->viewport()) return TDlgForm::eventFilter(watched, event);
  if (event->type() == QEvent::MouseButtonPress)
    return GridMouseDown(static_cast<QMouseEvent*>(event));
  // A fill_col_ of zero or more means a fill drag is running; its moves and its release are kept
  // from the grid, which would change the selection with them.
  if (event->type() == QEvent::MouseButtonRelease && fill_col_ >= 0) {
    FillRelease(static_cast<QMouseEvent*>(event)->position().toPoint());
    return true;
  }
  if (event->type() != QEvent::MouseMove)
    return TDlgForm::eventFilter(watched, event);
  if (fill_col_ >= 0) {
    FillMove(static_cast<QMouseEvent*>(event)->position().toPoint());
    return true;
  }
  const QModelIndex current = Grid->currentIndex();
  const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
  const QRect cell = Grid->visualRect(current);
  const QRect handle(cell.right() - kHandleWidth + 1,
                     cell.bottom() - kHandleHeight + 1, kHandleWidth,
                     kHandleHeight);
  const bool on_handle =
      current.isValid() && current.column() > 0 && handle.contains(at);
  Grid->viewport()->setCursor(on_handle ? Qt::SizeVerCursor : Qt::ArrowCursor);
  // Only the cursor's shape was changed; the grid still gets the move.
  return false;
}

// The wheel over the dialog gives the grid the focus.
void TVarInfoDlg::wheelEvent(QWheelEvent* event) {
  Grid->setFocus();
  TDlgForm::wheelEvent(event);
}

// The grid's height is known only now: empty rows fill it. Column 7 shows
// the units again.
void TVarInfoDlg::showEvent(QShowEvent* event) {
  TDlgForm::showEvent(event);
  UnitsBox->setCurrentIndex(0);
  SetSize();
  Grid->setFocus();
}

void TVarInfoDlg::done(int result) {
  // Accept and reject both pass through here. Cancel has to come before Close, while the model
  // still has what it needs to undo.
  if (result != QDialog::Accepted) model_.Cancel();
  fill_timer_->stop();
  model_.Close();
  TDlgForm::done(result);
}

// ---------------------------------------------------------------------
// Editing

QWidget* TVarInfoDlg::Editor() const {
  // The cast is unchecked and relies on the constructor having installed a VarInfoDelegate.
  const auto* delegate = static_cast<VarInfoDelegate*>(Grid->itemDelegate());
  return delegate->OpenEditor();
}

// The open editor's text goes into the records.
void TVarInfoDlg::EndEditing() {
  QWidget* editor = Editor();
  if (editor == nullptr) return;
  // These are the signals the delegate sends when editing ends normally. The commit brings the
  // text to the model through setData and must come first, as closing discards the editor.
  emit Grid->itemDelegate()->commitData(editor);
  emit Grid->itemDelegate()->closeEditor(editor);
}

void TVarInfoDlg::SetCurrent(int row, int col) {
  // Lifted just for this call, so that code can reach a cell the selection rules deny to the user.
  // The change still goes through CurrentMoved unless returning_ is set.
  table_->AllowCanSelect = true;
  Grid->setCurrentIndex(table_->index(row, col));
  table_->AllowCanSelect = false;
}

void TVarInfoDlg::ReturnToNotedCell() {
  const int row = model_.NotedRow();
  const int col = model_.NotedCol();
  // Keeps CurrentMoved from trying the noted text again while the cursor is put back on it.
  returning_ = true;
  SetCurrent(row, col);
  Grid->selectionModel()->select(table_->index(row, col),
                                 QItemSelectionModel::ClearAndSelect);
  returning_ = false;
}

// Leaving a noted cell tries its text as an expression; a refusal returns
// to it.
void TVarInfoDlg::CurrentMoved(const QModelIndex& current) {
  // A noted column below 1 means no cell is waiting to have its text tried.
  if (returning_ || model_.NotedCol() < 1) return;
  if (current.row() == model_.NotedRow() && current.column() == model_.NotedCol())
    return;
  const int row = model_.NotedRow();
  const int col = model_.NotedCol();
  if (model_.LeaveNotedCell()) {
    table_->Repaint();
    return;
  }
  if (HasError()) {
    // A free-text error carries its own wording; other numbers are looked up among the messages.
    // The text is fetched before ClearError, which comes ahead of the message window.
    const std::string text = ErrorNumber() == kErrFreeText
                                 ? ErrorState().ErrorText
                                 : GetMessageText(ErrorNumber());
    ClearError();
    ShowMessageDlg(text, 0, /*sound=*/false);
  }
  // This runs inside the view's own change of current cell. Waiting for the event loop lets that
  // change finish first, so the return to the refused cell is not overwritten by it. Row and
  // column are captured by value for that later moment.
  QTimer::singleShot(0, this, [this, row, col] {
    returning_ = true;
    SetCurrent(row, col);
    Grid->selectionModel()->select(table_->index(row, col),
                                   QItemSelectionModel::ClearAndSelect);
    returning_ = false;
  });
}

void TVarInfoDlg::OkClick(bool apply) {
  if (RunOk(apply) && !last_ok_.StayOpen) accept();
}

// OK, then the table printed and the dialog closed with OK even when OK
// kept it open; an OK that refused a cell or a name prints nothing and
// leaves the dialog open for the correction.
void TVarInfoDlg::PrintBtnClick() {
  if (!RunOk(/*apply=*/false) || last_ok_.RenameRefused) return;
  // Printing has to come before accept, because done() closes the model that prints.
  RunOnProgramPrintDevice(this, [this] { model_.Print(); });
  accept();
}

bool TVarInfoDlg::RunOk(bool apply) {
  // First of all, so that the open editor's text is part of what Ok checks and stores.
  EndEditing();
  const bool ctrl =
      QApplication::queryKeyboardModifiers().testFlag(Qt::ControlModifier);
  // Noted before Ok is called, so that a refusal can lead back to the cell whatever Ok does with
  // the model's note.
  const int noted_row = model_.NotedRow();
  const int noted_col = model_.NotedCol();
  last_ok_ = model_.Ok(apply, ctrl, width(), height());
  table_->Repaint();
  // A refused cell stops everything: OnOk is not called and the false result keeps the dialog
  // open.
  if (last_ok_.Refused) {
    ClearError();
    returning_ = true;
    SetCurrent(noted_row, noted_col);
    returning_ = false;
    return false;
  }
  if (OnOk) OnOk(last_ok_);
  // A refused name is reported after OnOk, because other changes may have been taken over. The
  // result is still true, so callers look at last_ok_ to decide about closing or printing.
  if (last_ok_.RenameRefused && HasError()) {
    const std::string text = GetMessageText(ErrorNumber());
    ClearError();
    ShowMessageDlg(text, 0, /*sound=*/true);
  }
  return true;
}

bool TVarInfoDlg::GridMouseDown(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  // A cell with untried text holds the cursor: the click is used up and the cursor returns to that
  // cell.
  if (model_.NotedCol() > 0) {
    ReturnToNotedCell();
    return true;
  }
  const QModelIndex current = Grid->currentIndex();
  const QRect cell = Grid->visualRect(current);
  const QRect handle(cell.right() - kHandleWidth + 1,
                     cell.bottom() - kHandleHeight + 1, kHandleWidth,
                     kHandleHeight);
  if (event->button() == Qt::LeftButton && current.isValid() &&
      HasFillHandle(current.column()) && handle.contains(at)) {
    EndEditing();
    fill_col_ = current.column();
    fill_start_ = current.row();
    // No target row yet. If the button is released on the spot, -1 remains and nothing is filled.
    fill_end_ = -1;
    fill_at_ = at;
    // Grabbed so that moves and the release still arrive when the pointer is outside the grid,
    // which scrolling during a drag depends on.
    Grid->viewport()->grabMouse();
    return true;
  }
  const QModelIndex index = Grid->indexAt(at);
  if (!index.isValid()) {
    // Below the last row only a click at the viewport's bottom edge gives the sound. The sound's
    // number counts from 1 and the array from 0.
    if (at.y() >= Grid->viewport()->height() - 1)
      PlaySoundNo(G().FormatInfo.Sounds[kSoundUnexpected - 1]);
    return false;
  }
  const int col = index.column();
  // The press counts as handled on a filler row too, but no list opens there.
  if (event->button() == Qt::RightButton && col == kVarInfoUnits) {
    if (index.row() < model_.Entries()) UnitListAt(index);
    return true;
  }
  // Columns from style to key, apart from units, answer to a click with a menu or the key action;
  // the others get the grid's usual selection and editing.
  if (col < kVarInfoStyle || col > kVarInfoKey || col == kVarInfoUnits)
    return false;
  // The cursor goes to the clicked row but keeps its column, since the clicked column is only a
  // button. On the name it stays there unless units mode is on; otherwise it stands at column 1 or
  // further right.
  SetCurrent(index.row(), Grid->currentIndex().column() == kVarInfoName &&
                                  !model_.UnitsMode()
                              ? kVarInfoName
                              : std::max(Grid->currentIndex().column(), 1));
  if (index.row() >= model_.Entries()) return true;
  if (col == kVarInfoKey) {
    model_.PressKey(index.row());
    table_->Repaint();
    return true;
  }
  OpenMenuAt(index);
  return true;
}

// The unit list beside the dialog; its choice goes into the row's units
// or display units, by the header.
void TVarInfoDlg::UnitListAt(const QModelIndex& index) {
  SetCurrent(index.row(), kVarInfoUnits);
  const QRect frame = frameGeometry();
  const QPoint at(frame.right() + 1, frame.top() - kUnitListRise);
  // If a ChooseUnits function was supplied, it takes the place of the dialog; both give nothing
  // when no units were chosen.
  const std::optional<std::string> units =
      ChooseUnits ? ChooseUnits(at) : RunUnitList(at);
  // Paste with nothing selected chooses nothing.
  if (!units || units->empty()) return;
  model_.ChooseUnits(index.row(), *units);
  table_->Repaint();
}

// Opened whether or not the list's file was found, as the Equations
// window and the format dialog open it: an empty list can still be added
// to or loaded.
std::optional<std::string> TVarInfoDlg::RunUnitList(const QPoint& at) {
  TSelUnitsDlg dlg(this);
  QPoint to = at;
  // A 300 px dialog at 1500 would pass a right edge of 1679. With a units column of 90 it moves
  // left by 300 + 90 + 10, to 1100, and so leaves the column in view.
  if (const QScreen* s = screen();
      s != nullptr && to.x() + dlg.width() > s->availableGeometry().right())
    to.rx() -= dlg.width() + Grid->columnWidth(kVarInfoUnits) + kUnitListGap;
  dlg.move(to);
  if (dlg.exec() != QDialog::Accepted) return std::nullopt;
  return dlg.Units;
}

// The style, digits and highlight menus; their tags carry the meaning.
void TVarInfoDlg::OpenMenuAt(const QModelIndex& index) {
  const VarInfoMenuState state = model_.MenuAt(index.row(), index.column());
  if (state.Menu == VarInfoMenu::None) return;
  // The menu opens without waiting, so it has to outlive this function; it is deleted when the
  // next one is opened or with the dialog.
  delete menu_;
  menu_ = new QMenu(this);
  const int row = index.row();
  // `state` is used by reference only while the menu is built. The action itself runs after this
  // function has returned, so it holds its row and tag by value.
  const auto add = [this, &state](const QString& caption, int tag,
                                  std::function<void()> act) {
    QAction* a = menu_->addAction(caption);
    a->setData(tag);
    a->setCheckable(true);
    a->setChecked(tag == state.Checked);
    connect(a, &QAction::triggered, this, [this, act] {
      act();
      table_->Repaint();
    });
  };
  const auto copy_item = [this](std::function<void()> act) {
    menu_->addSeparator();
    QAction* a = menu_->addAction(QStringLiteral("Copy to rows below"));
    connect(a, &QAction::triggered, this, [this, act] {
      act();
      table_->Repaint();
    });
  };
  switch (state.Menu) {
    case VarInfoMenu::Style: {
      // The tags are the model's style numbers and not positions in the menu, so lines can be
      // reordered as long as each caption keeps its tag.
      const std::pair<const char*, int> items[] = {
          {"&Auto", 1},        {"&N Signif. Figs", 6}, {"&Fixed decimal", 2},
          {"&Exponential", 3}, {"En&gineering", 4},    {"&Time", 5},
          {"&Hidden", 7}};
      for (const auto& [caption, tag] : items)
        add(QString::fromLatin1(caption), tag,
            [this, row, tag = tag] { model_.ChooseStyle(row, tag); });
      copy_item([this, row] { model_.CopyStyleBelow(row); });
      break;
    }
    case VarInfoMenu::Digits:
      for (int d = 0; d <= 9; ++d)
        add(QString::number(d), d, [this, row, d] { model_.ChooseDigits(row, d); });
      copy_item([this, row] { model_.CopyDigitsBelow(row); });
      break;
    case VarInfoMenu::Time:
      // For times the digits value selects the form: 1 leaves the seconds out and 2 shows them.
      add(QStringLiteral("Hr:Min"), 1, [this, row] { model_.ChooseDigits(row, 1); });
      add(QStringLiteral("Hr:Min:Sec"), 2,
          [this, row] { model_.ChooseDigits(row, 2); });
      copy_item([this, row] { model_.CopyDigitsBelow(row); });
      break;
    case VarInfoMenu::Show: {
      const std::pair<const char*, int> items[] = {{"Normal", 1},
                                                   {"Underline", 2},
                                                   {"Bold", 3},
                                                   {"Boxed", 4},
                                                   {"Hidden", 0}};
      for (const auto& [caption, tag] : items)
        add(QString::fromLatin1(caption), tag,
            [this, row, tag = tag] { model_.ChooseHilite(row, tag); });
      copy_item([this, row] { model_.CopyShowBelow(row); });
      break;
    }
    case VarInfoMenu::None:
      break;
  }
  menu_->popup(Grid->viewport()->mapToGlobal(Grid->visualRect(index).topLeft()));
}

// The end row follows the pointer; beyond the grid the timer scrolls.
void TVarInfoDlg::FillMove(const QPoint& at) {
  fill_at_ = at;
  const int last = model_.Entries() - 1;
  const int row = Grid->rowAt(at.y());
  // A filler row counts as the last entry, so a fill never aims below the variables.
  if (row >= 0) fill_end_ = std::min(row, last);
  else if (at.y() >= Grid->viewport()->height()) fill_end_ = last;
  const bool outside = at.y() < 0 || at.y() >= Grid->viewport()->height();
  // The first row is scrolled at once and the timer carries on from there; while it runs, further
  // moves outside do not add extra steps.
  if (outside && !fill_timer_->isActive()) {
    FillScroll();
    fill_timer_->start();
  }
  if (!outside) fill_timer_->stop();
  ShowFillFrame();
}

void TVarInfoDlg::ShowFillFrame() {
  // Column -1 matches no cell and so hides the frame. The two ends are put in order for the
  // delegate: a drag from row 7 up to 3 gives 3 to 7.
  table_->FillCol = fill_end_ >= 0 ? fill_col_ : -1;
  table_->FillFirst = std::min(fill_start_, fill_end_);
  table_->FillLast = std::max(fill_start_, fill_end_);
  Grid->viewport()->update();
}

void TVarInfoDlg::FillScroll() {
  const int height = Grid->viewport()->height();
  QScrollBar* bar = Grid->verticalScrollBar();
  if (fill_at_.y() >= height) {
    bar->setValue(bar->value() + 1);
    // rowAt gives -1 when no row reaches the bottom edge; the end row then stays as it was.
    const int bottom = Grid->rowAt(height - 1);
    if (bottom >= 0) fill_end_ = std::min(bottom, model_.Entries() - 1);
  } else if (fill_at_.y() < 0) {
    bar->setValue(bar->value() - 1);
    fill_end_ = std::max(0, Grid->rowAt(0));
  } else {
    // The pointer is back inside, where FillMove sets the end row by itself.
    fill_timer_->stop();
  }
  ShowFillFrame();
}

void TVarInfoDlg::FillRelease(const QPoint& at) {
  fill_timer_->stop();
  Grid->viewport()->releaseMouse();
  const int row_height = Grid->verticalHeader()->defaultSectionSize();
  // Covers a release well below the grid, by more than half a row, when no move had set an end
  // row: the fill then goes to the last entry.
  if (fill_end_ < 0 && at.y() > Grid->viewport()->height() + row_height / 2)
    fill_end_ = model_.Entries() - 1;
  if (fill_end_ >= 0) model_.Fill(fill_col_, fill_start_, fill_end_);
  // Ends the drag for the event filter as well, which from here on passes moves and releases to
  // the grid again.
  fill_col_ = -1;
  table_->FillCol = -1;
  table_->Repaint();
  Grid->setFocus();
}

bool TVarInfoDlg::GridKeyDown(QKeyEvent* event) {
  const QModelIndex current = Grid->currentIndex();
  const bool editing = Editor() != nullptr;
  const int col = current.column();
  // Takes the current cell's edit text, not the selected range and not the formatted display.
  if (event->matches(QKeySequence::Copy)) {
    QApplication::clipboard()->setText(
        ToQString(model_.EditText(current.row(), col)));
    return true;
  }
  if (event->matches(QKeySequence::Paste)) {
    if (IsEditable(col)) {
      model_.SetEditText(current.row(), col,
                         FromQString(QApplication::clipboard()->text()));
      table_->Repaint();
    }
    return true;
  }
  // Tab moves on even while a cell is being edited; the right arrow does so only outside editing,
  // where it would otherwise be needed to move within the text.
  const bool right = event->key() == Qt::Key_Tab ||
                     (event->key() == Qt::Key_Right && !editing);
  // Jumps over the format columns between Upper and Units, which are set by mouse through menus.
  if (right && col == kVarInfoUpper) {
    SetCurrent(current.row(), kVarInfoUnits);
    return true;
  }
  // Passes over the key column. Outside the main program this jump to the comment is not made.
  if (right && col == kVarInfoUnits && model_.IsMainProgram()) {
    SetCurrent(current.row(), kVarInfoComment);
    return true;
  }
  // The way back over the same columns: from Comment to Units and from Units to Upper.
  if (event->key() == Qt::Key_Left && !editing &&
      (col == kVarInfoUnits || col == kVarInfoComment)) {
    SetCurrent(current.row(),
               col == kVarInfoUnits ? kVarInfoUpper : kVarInfoUnits);
    return true;
  }
  // On the last entry the key is used up without a move, so the cursor does not run into the
  // filler rows. During editing it is left to the grid and the editor.
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
      !editing) {
    if (current.row() + 1 < model_.Entries()) SetCurrent(current.row() + 1, col);
    return true;
  }
  return false;
}

}  // namespace kyv
