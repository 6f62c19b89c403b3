// TTableForm.cpp - the table window: tabs, grid, sizes and the tab dialog.
#include "tables/ui/TTableForm.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QTabBar>
#include <QWheelEvent>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

#include "core/model/Globals.h"
#include "core/model/TableRecs.h"
#include "core/model/WindowLinksArea.h"
#include "core/ui/DisplayPainter.h"
#include "platform/Clock.h"
#include "platform/ui/QtText.h"
#include "plots/ui/TTabInfoDlg.h"
#include "tables/ColumnProperties.h"
#include "tables/TableClipboard.h"
#include "tables/TableEditing.h"
#include "tables/TableForm.h"
#include "tables/TableShapeDialogs.h"
#include "tables/TableTabs.h"
#include "tables/TableUndo.h"
#include "tables/TablePresentation.h"
#include "tables/TableWindow.h"
#include "tables/data/TableCells.h"
#include "tables/data/TableColumns.h"
#include "tables/data/TableKinds.h"
#include "tables/ui/TFormatTableDlg.h"
#include "tables/ui/TInsertRunsDlg.h"
#include "tables/ui/TLookupTablePaste.h"
#include "tables/ui/TSortForm.h"
#include "tables/ui/TableColours.h"
#include "tables/ui/TableGridModel.h"
#include "tables/ui/TableGridPainter.h"

namespace kyv {

// The grid's own top-left button, not the Sort button over it.
static QAbstractButton* CornerButton(QTableView* grid) {
  // Both buttons are direct children of the grid, so only the object name tells them apart. The
  // search skips deeper children, such as anything inside the viewport.
  for (auto* button :
       grid->findChildren<QAbstractButton*>(Qt::FindDirectChildrenOnly))
    if (button->objectName() != QStringLiteral("SortButton")) return button;
  return nullptr;
}

// Typing, F2 or a double click opens a cell's editor, or nothing does.
static void SetGridEditable(QTableView* grid, bool editable) {
  // The triggers govern only what the user does. Grid->edit(), as ReopenEditor calls it, still
  // opens an editor with no triggers set, provided the model marks the cell as editable.
  grid->setEditTriggers(editable ? QAbstractItemView::DoubleClicked |
                                       QAbstractItemView::EditKeyPressed |
                                       QAbstractItemView::AnyKeyPressed
                                 : QAbstractItemView::NoEditTriggers);
}

// The order of the steps matters: the custom headers go in before their viewports are filtered,
// since a replaced header would take its filter with it. The model goes in before selectionModel()
// is connected, because setModel() creates a new selection model. Sync() comes last, once
// everything it touches exists.
TTableForm::TTableForm(QMdiArea* area, std::int32_t kind)
    : DocumentWindow(area, TableKindTag(kind), ToQString(TableKindName(kind))),
      kind_(kind) {
  setObjectName(QStringLiteral("TableForm%1").arg(kind));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  Tabs = new QTabWidget(this);
  Tabs->setObjectName(QStringLiteral("Tabs"));
  layout->addWidget(Tabs);
  Grid = new QTableView(this);
  Grid->setObjectName(QStringLiteral("Grid"));
  GridModel = new TableGridModel(Grid, kind);
  // The painters get functions rather than pointers, because Sync() replaces metrics_ each time it
  // runs and the form record can disappear while the window still stands. A pointer kept here
  // would go stale.
  TableGridSource source{[this] { return Form(); },
                         [this] { return metrics_.get(); }};
  Grid->setHorizontalHeader(
      new TableHeaderView(Qt::Horizontal, Grid, source));
  Grid->setVerticalHeader(new TableHeaderView(Qt::Vertical, Grid, source));
  Grid->setItemDelegate(new TableCellDelegate(Grid, source));
  Grid->setModel(GridModel);
  InstallTopLeftPainter(Grid, source);
  // One hook serves all the table windows, and the first window built sets it. It must not capture
  // this window, which may be closed before the hook is called, so the dialog takes the active
  // window as its parent.
  if (!TableColumnHooks().FormatDialog) {
    TableColumnHooks().FormatDialog = [](ColumnFormatFields& fields) {
      return RunFormatTableDlg(QApplication::activeWindow(), fields);
    };
  }
  SetGridEditable(Grid, kind == kParametricKind || kind == kLookupKind);
  Grid->horizontalHeader()->setSectionsMovable(false);  // drops move columns
  Grid->horizontalHeader()->viewport()->installEventFilter(this);
  Grid->horizontalHeader()->setMouseTracking(true);
  Grid->verticalHeader()->viewport()->installEventFilter(this);
  Grid->viewport()->installEventFilter(this);
  Grid->installEventFilter(this);
  // The corner is filtered while the Sort button does not exist yet; eventFilter looks the corner
  // up again for its comparison.
  if (auto* corner = CornerButton(Grid))
    corner->installEventFilter(this);
  // A refused entry hands back its cell, and ReopenEditor puts the user back into it.
  GridModel->Rejected = [this](const QModelIndex& index) {
    ReopenEditor(index);
  };
  connect(Grid->selectionModel(), &QItemSelectionModel::selectionChanged,
          this, [this] { SelectionFromGrid(); });
  // Only a change of the active flag counts. Maximizing a window that is already active also
  // changes its state, but the flag is set both before and after, so neither branch runs.
  connect(SubWindow(), &QMdiSubWindow::windowStateChanged, this,
          [this](Qt::WindowStates was, Qt::WindowStates now) {
            if (!was.testFlag(Qt::WindowActive) &&
                now.testFlag(Qt::WindowActive) && G().clock)
              Mouse.ActivatedAt = G().clock->TickCount();
            if (was.testFlag(Qt::WindowActive) &&
                !now.testFlag(Qt::WindowActive))
              FormDeactivate();
          });
  BuildMenus();
  RegisterPrintItem();
  // As a child of the grid, and not of a tab page, the button moves along when PlaceGrid changes
  // the grid's parent.
  SortButton = new QPushButton(QStringLiteral("Sort"), Grid);
  SortButton->setObjectName(QStringLiteral("SortButton"));
  SortButton->setVisible(kind == kArraysKind);
  connect(SortButton, &QPushButton::clicked, this, [this] {
    TableFormRec* form = Form();
    if (form == nullptr) return;
    SortArraysColumns(*form);
    Sync();
  });
  Tabs->tabBar()->installEventFilter(this);
  // QTabWidget also emits this while SyncTabs adds, removes or selects tabs. Without the syncing_
  // test, a refresh would be taken for a tab change by the user.
  connect(Tabs, &QTabWidget::currentChanged, this, [this](int index) {
    if (!syncing_) ChangeTab(index);
  });
  // SyncSizes triggers this signal too when it sets widths. During a Sync() those must not be
  // stored as if the user had dragged them.
  connect(Grid->horizontalHeader(), &QHeaderView::sectionResized, this,
          [this](int column, int, int new_size) {
            if (!syncing_) ColumnResized(column, new_size);
          });
  Sync();
}

TTableForm::~TTableForm() { UnregisterPrintItem(); }

// The list owns the record and this window only looks it up, so the result can be null. Fetch it
// again after a dialog, a callback or an edit that may have freed the table; a pointer held across
// such a call can dangle.
TableFormRec* TTableForm::Form() const {
  return TableForms()[static_cast<std::size_t>(kind_)].get();
}

// Brings the widgets in line with the record. Font and character metrics come first, then the
// tabs, the model and finally the sizes. While syncing_ is set, the tab, column and selection
// handlers ignore the signals that these steps cause. The flag is a plain bool, so a nested call
// would clear it too early.
void TTableForm::Sync() {
  TableFormRec* form = Form();
  if (form == nullptr) return;
  syncing_ = true;
  QFont font = Grid->font();
  // An empty name keeps the family the grid already has; the point size always comes from the
  // record.
  if (!form->FontName.empty()) font.setFamily(ToQString(form->FontName));
  font.setPointSize(form->FontSize);
  Grid->setFont(font);
  const QFontMetrics metrics(font);
  // The floor of 1 keeps the width positive even for a font that reports an average of 0.
  form->CharWidth = std::max(1, metrics.averageCharWidth());
  form->CharHeight = metrics.height();
  // The metrics are captured by value because the record keeps this function after Sync() has
  // returned and its local is gone.
  form->MeasureText = [metrics](const std::string& text) {
    return static_cast<std::int32_t>(
        metrics.horizontalAdvance(ToQString(text)));
  };
  SetFont(*form, /*reset_width=*/false);
  // The record and the window share one metrics object, so layout code and the grid painters
  // measure with the same font.
  metrics_ = std::make_shared<QtTextMetrics>(
      QtTextMetrics::ForSolutionFont());
  form->HeaderMetrics = metrics_;
  if (MultipleTableRec* table = CurrentTableOf(*form))
    ResetBadColumnColours(*table);
  SyncTabs(*form);
  // The model reloads before SyncSizes because resizeSection() ignores a column the header does
  // not have yet.
  GridModel->Reload();
  SyncSizes(*form);
  syncing_ = false;
}

// Refreshes at once and once more when control returns to the event loop. Calls made before then
// share the second pass: three calls in a row give three immediate refreshes and one late one.
void TTableForm::SyncNowAndLater() {
  Sync();
  if (sync_pending_) return;
  sync_pending_ = true;
  // With this window as context, the timer is dropped if the window is destroyed first.
  QTimer::singleShot(0, this, [this] {
    sync_pending_ = false;
    Sync();
  });
}

// Matches the number, text and choice of tabs to the tables. It must run inside Sync(), as its
// changes to the tab widget emit currentChanged.
void TTableForm::SyncTabs(const TableFormRec& form) {
  const auto& list = G().TableLists[static_cast<std::size_t>(kind_)];
  // One integral table can stand behind several tabs, whose captions then come from IntegralTabs.
  // With one table and three captions there are three tabs; with two tables the captions are
  // ignored and each table gets its own tab.
  const bool legacy_integral = kind_ == kIntegralKind &&
                               !form.IntegralTabs.empty() && list.size() == 1;
  std::vector<std::string> captions;
  std::vector<std::int32_t> colours;
  if (legacy_integral) {
    captions = form.IntegralTabs;
    colours.assign(captions.size(), kButtonFaceColour);
  } else {
    for (const auto& table : list) {
      captions.push_back(table->Name);
      colours.push_back(table->TabColor);
    }
  }
  // Tabs are added and removed only at the end, so the other pages stay as they are. removeTab()
  // does not delete the page, so a grid still sitting on it survives until PlaceGrid moves it.
  while (Tabs->count() > static_cast<int>(captions.size()))
    Tabs->removeTab(Tabs->count() - 1);
  while (Tabs->count() < static_cast<int>(captions.size())) {
    // Each page is empty apart from a layout, which PlaceGrid needs when it puts the grid there.
    auto* page = new QWidget(Tabs);
    auto* page_layout = new QVBoxLayout(page);
    page_layout->setContentsMargins(0, 0, 0, 0);
    Tabs->addTab(page, QString());
  }
  for (int i = 0; i < Tabs->count(); ++i) {
    const auto at = static_cast<std::size_t>(i);
    Tabs->setTabText(i, ToQString(captions[at]));
    Tabs->tabBar()->setTabTextColor(i, palette().color(QPalette::WindowText));
    // There can be more captions than tables when one table backs several tabs, hence the bounds
    // test: with three captions and one table, only the first tab gets a tooltip.
    if (at < list.size()) Tabs->setTabToolTip(i, ToQString(list[at]->Description));
  }
  // MultipleTableID() counts from 1 and tabs from 0, so ID 3 selects tab 2. The clamp has a valid
  // range because the first branch is taken only with at least one caption, and so at least one
  // tab.
  const int current = legacy_integral
                          ? std::clamp(form.IntegralTabIndex, 0,
                                       Tabs->count() - 1)
                          : form.MultipleTableID() - 1;
  if (current >= 0 && current < Tabs->count()) Tabs->setCurrentIndex(current);
  PlaceGrid();
}

// A single grid serves every tab and moves to the page in front. When it is already there nothing
// happens, which spares it a needless change of parent on each refresh.
void TTableForm::PlaceGrid() {
  QWidget* page = Tabs->currentWidget();
  if (page == nullptr || Grid->parentWidget() == page) return;
  Grid->setParent(page);
  page->layout()->addWidget(Grid);
  // setParent() hides a widget, so the grid has to be shown again.
  Grid->show();
}

// Applies the record's row height, header sizes and column widths to the grid. It reads the form
// only, and without a current table it stops after the row and header sizes.
void TTableForm::SyncSizes(const TableFormRec& form) {
  QHeaderView* top = Grid->horizontalHeader();
  QHeaderView* side = Grid->verticalHeader();
  side->setDefaultSectionSize(form.DefaultRowHeight);
  side->setMinimumSectionSize(kMinRowHeight);
  side->setFixedWidth(RowHeaderWidth(form));
  top->setFixedHeight(form.HeaderRowHeight);
  if (kind_ == kArraysKind) {
    // Inside the top-left cell, clear of its edges.
    const int frame = Grid->frameWidth();
    // With a row header 50 wide and a header row 60 high, the button is 40 by 40. The floors of 20
    // and 16 keep it usable when the headers are small.
    SortButton->setGeometry(frame + 5, frame + 15,
                            std::max(20, RowHeaderWidth(form) - 10),
                            std::max(16, form.HeaderRowHeight - 20));
    // The grid's corner button covers the same spot, so the Sort button has to be lifted above it.
    SortButton->raise();
  }
  const MultipleTableRec* table = CurrentTableOf(form);
  if (!table) return;
  // Three sources in rising priority: the default width, the link's own ColWidth, then the form's
  // entry. Slots in GridColWidths are one ahead of the links, so link 0 reads slot 1. An entry of
  // kOwnColumnWidth defers to the link, and a result of zero or less falls back to
  // DefaultColWidth.
  for (std::size_t i = 0; i < table->Links.size(); ++i) {
    std::int32_t width = table->Links[i]->ColWidth;
    if (i + 1 < form.GridColWidths.size() &&
        form.GridColWidths[i + 1] != kOwnColumnWidth)
      width = form.GridColWidths[i + 1];
    if (width <= 0) width = form.DefaultColWidth;
    top->resizeSection(static_cast<int>(i), width);
  }
}

// Reached by a user's click and by SelectTab, but not by a refresh. The tab widget has already
// moved to the new tab by now, and the record follows here.
void TTableForm::ChangeTab(int index) {
  TableFormRec* form = Form();
  if (form == nullptr) return;
  if (kind_ == kIntegralKind && !form->IntegralTabs.empty()) {
    form->IntegralTabIndex = index;
    SelectIntegralTab(*form, index);
  } else {
    SwitchTableTab(*form, index);
  }
  Sync();  // a vetoed change puts the old tab back
}

// Stores a dragged width in the form. Nothing is stored while AutoResize or ShowUncertainty is on.
void TTableForm::ColumnResized(int column, int new_size) {
  TableFormRec* form = Form();
  if (form == nullptr || form->AutoResize || form->ShowUncertainty) return;
  const auto at = static_cast<std::size_t>(column + 1);
  // New slots are filled with kOwnColumnWidth, so columns in between keep their link's width.
  // Dragging column 4 with an empty list makes six slots: 0 to 4 hold the marker and slot 5 the
  // new width.
  if (form->GridColWidths.size() <= at)
    form->GridColWidths.resize(at + 1, kOwnColumnWidth);
  form->GridColWidths[at] = new_size;
}

// Runs the tab dialog modally on a local copy of the tab's data. OpenTabInfo may change the form,
// so the window is refreshed before the dialog appears.
void TTableForm::TabInfo(int index) {
  TableFormRec* form = Form();
  if (form == nullptr) return;
  TabInfoRec info = OpenTabInfo(*form, index);
  Sync();
  TTabInfoDlg dialog(this, info);
  // Saving from within the dialog first stores the pending entries through StoreTabInfoForSave, so
  // the order of these two calls matters. Capturing info by reference works because exec() returns
  // before it goes out of scope.
  dialog.SaveTable = [this, &info](std::int32_t kind, const std::string& title) {
    if (TableFormRec* f = Form()) StoreTabInfoForSave(*f, info);
    if (SaveTable) SaveTable(kind, title);
  };
  dialog.exec();
  // The event loop of the dialog may have let the table go, so the record is looked up again.
  // ApplyTabInfo gets the dialog's result whatever it is, and can itself remove the form, hence
  // the second test before the refresh.
  form = Form();
  if (form == nullptr) return;
  ApplyTabInfo(*form, info, dialog.Result());
  if (Form() != nullptr) Sync();
}

void TTableForm::ColumnProperties(int col) {
  TableFormRec* form = Form();
  if (form == nullptr) return;
  // doFormat may remove the form, so it is checked again before the refresh.
  doFormat(*form, col);
  if (Form() != nullptr) Sync();
}

// Expects a mouse press or release, as the cast below relies on it; eventFilter passes on nothing
// else. Returning true keeps the event from the tab bar.
bool TTableForm::TabBarEvent(QEvent* event) {
  TableFormRec* form = Form();
  if (form == nullptr) return false;
  auto* mouse = static_cast<QMouseEvent*>(event);
  const int tab = Tabs->tabBar()->tabAt(mouse->position().toPoint());
  if (event->type() == QEvent::MouseButtonPress) {
    if (mouse->button() == Qt::RightButton && tab >= 0) {
      TabInfo(tab);
      return true;
    }
    // The press still goes on to the tab bar, which selects the tab itself. TabPressed therefore
    // runs before the switch, and its answer decides whether a release may count as a drop.
    if (mouse->button() == Qt::LeftButton && tab >= 0)
      may_drag_ = TabPressed(*form, tab);
    return false;
  }
  if (event->type() == QEvent::MouseButtonRelease &&
      mouse->button() == Qt::LeftButton && may_drag_) {
    may_drag_ = false;
    // A release over the tab in OnTab is an ordinary click, and one beside the tabs gives -1;
    // neither moves anything. Only a release over another tab is a drop.
    if (tab >= 0 && tab != form->OnTab) {
      TabDropped(*form, tab);
      Sync();
      return true;
    }
  }
  return false;
}

// Sorts the watched widgets' events to their handlers. What a handler does not consume goes on to
// DocumentWindow, so the base class still sees it.
bool TTableForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Tabs->tabBar() &&
      (event->type() == QEvent::MouseButtonPress ||
       event->type() == QEvent::MouseButtonRelease))
    return TabBarEvent(event);
  if (watched == SubWindow() && event->type() == QEvent::Close) {
    // The form is closed here, but the event is not consumed and goes on, so the window itself
    // closes in the usual way.
    if (TableFormRec* form = Form()) FormClose(*form);
  }
  // The size rule follows the user's drag of the window's frame; it runs
  // once the layout has caught up with the new size.
  if (watched == SubWindow() && event->type() == QEvent::Resize &&
      !sizing_ && !size_pending_ &&
      QApplication::mouseButtons().testFlag(Qt::LeftButton)) {
    // A drag sends many resize events. The flag folds those arriving before the timer fires into
    // one pass, and the button test above leaves out resizes that no drag caused.
    size_pending_ = true;
    QTimer::singleShot(0, this, [this] {
      size_pending_ = false;
      ApplySizeRule();
    });
  }
  if (watched == Grid->horizontalHeader()->viewport())
    return HeaderEvent(Qt::Horizontal, event) ||
           DocumentWindow::eventFilter(watched, event);
  if (watched == Grid->verticalHeader()->viewport())
    return HeaderEvent(Qt::Vertical, event) ||
           DocumentWindow::eventFilter(watched, event);
  if (watched == CornerButton(Grid) && CornerEvent(event))
    return true;
  if (watched == Grid && GridKeyEvent(event)) return true;
  if (watched == Grid->viewport() && event->type() == QEvent::ContextMenu) {
    auto* menu_event = static_cast<QContextMenuEvent*>(event);
    const QModelIndex at = Grid->indexAt(menu_event->pos());
    // Model indexes count from 0 and the record's cells from 1, where 0 is a header. The first
    // cell is passed as 1, 1; a click beside the cells is passed as -1, -1.
    PopupAt(at.isValid() ? at.column() + 1 : -1,
            at.isValid() ? at.row() + 1 : -1, menu_event->globalPos());
    return true;
  }
  return DocumentWindow::eventFilter(watched, event);
}

// The tab names are filled in for each table window, but the grid part describes one window only,
// so it is written only for the one in front.
void TTableForm::FillSnapshot(CommandSnapshot& s, bool front) const {
  SnapshotTable& t = s.Tables[kind_];
  t.Exists = true;
  t.Tabs.clear();
  for (const auto& table : G().TableLists[static_cast<std::size_t>(kind_)])
    t.Tabs.push_back(table->Name);
  const TableFormRec* form = Form();
  if (!front || form == nullptr) return;
  GridSelectionRec& g = s.Grid;
  // Without a selection the coordinates are -1, and the snapshot keeps the values it came with.
  if (form->Selection.Left >= 1 && form->Selection.Top >= 1) {
    g.Left = form->Selection.Left;
    g.Top = form->Selection.Top;
    g.Right = form->Selection.Right;
    g.Bottom = form->Selection.Bottom;
  }
  // The counts include the header column and row, to match coordinates from 1: a grid of 3 columns
  // reports 4.
  g.ColCount = GridModel->columnCount() + 1;
  g.RowCount = GridModel->rowCount() + 1;
  // An open editor takes the focus from the grid, so focus on a descendant counts as well.
  g.Focused = Grid->hasFocus() || Grid->isAncestorOf(focusWidget());
  g.Editing = EditorOpen();
  if (g.Editing) {
    if (QLineEdit* editor = OpenEditor())
      g.CellText = editor->text().toStdString();
  }
  // A negative RowCount marks that there is no undo copy; a copy with zero rows still counts as
  // one.
  g.HasUndo = form->UndoCopy().RowCount >= 0;
}

void TTableForm::SelectTab(int index) {
  // If the index differs from the current one, this emits currentChanged and so runs ChangeTab.
  // The Sync() after it also covers the case where the tab was already in front and no signal
  // comes.
  Tabs->setCurrentIndex(index);
  Sync();
}


// ------------------------------------------------------ editing and mouse

QLineEdit* TTableForm::OpenEditor() const {
  // Qt deletes a closed editor later, from the event loop, so a hidden one can still be among the
  // children. Only a visible editor counts as open.
  for (QLineEdit* editor : Grid->viewport()->findChildren<QLineEdit*>())
    if (editor->isVisible()) return editor;
  return nullptr;
}

bool TTableForm::EditorOpen() const { return OpenEditor() != nullptr; }

static KeyModifiers ModsOf(Qt::KeyboardModifiers m) {
  return KeyModifiers{m.testFlag(Qt::ShiftModifier),
                      m.testFlag(Qt::ControlModifier)};
}

// Without a clock every tick is 0, so no time ever seems to pass between two presses.
static std::uint32_t Now() { return G().clock ? G().clock->TickCount() : 0; }

// A swatch of row colour `color_no`; "None" is white, crossed out.
static QIcon ColourSwatch(std::int32_t color_no) {
  QPixmap pixmap(28, 14);
  if (color_no < 0) {
    pixmap.fill(Qt::white);
    QPainter painter(&pixmap);
    painter.setPen(Qt::gray);
    // A one-pixel outline covers one pixel more than the given width and height, so 27 by 13
    // reaches the last edge of the 28 by 14 pixmap.
    painter.drawRect(0, 0, 27, 13);
    painter.drawLine(0, 13, 27, 0);
  } else {
    // The number is not range-checked here; the caller passes the tags in kRowColorItems.
    const RGBColour c = kRowColorTable[static_cast<std::size_t>(color_no)];
    pixmap.fill(QColor(c.Red, c.Green, c.Blue));
    QPainter painter(&pixmap);
    painter.setPen(Qt::gray);
    painter.drawRect(0, 0, 27, 13);
  }
  return QIcon(pixmap);
}

// Builds the three menus once. PopupAt later sets their captions and enabled states, finding
// actions in the cell and header menus by position and in the row menu by object name, so a change
// in order or name here needs a matching change there.
void TTableForm::BuildMenus() {
  CellMenu = new QMenu(this);
  CellMenu->setObjectName(QStringLiteral("CellMenu"));
  const auto edit_item = [this](const QString& caption, EditCommand command,
                                const QKeySequence& keys) {
    QAction* a = CellMenu->addAction(caption);
    a->setShortcut(keys);
    connect(a, &QAction::triggered, this,
            [this, command] { DoEditCommand(command); });
  };
  edit_item(QStringLiteral("Cut"), EditCommand::Cut, QKeySequence::Cut);
  edit_item(QStringLiteral("Copy"), EditCommand::Copy, QKeySequence::Copy);
  const auto command_item = [this](QMenu* menu, const QString& caption) {
    QAction* a = menu->addAction(caption);
    // The caption doubles as the command name and is read at the click, so changing the text
    // changes the command that is sent.
    connect(a, &QAction::triggered, this, [this, a] {
      if (TableCommand) TableCommand(a->text().toStdString());
    });
    return a;
  };
  QAction* eformat = CellMenu->addAction(QStringLiteral("Copy (E-format)"));
  // This variant has no EditCommand of its own, so it calls CopyCells directly.
  connect(eformat, &QAction::triggered, this,
          [this] { CopyCells(/*with_headers=*/false, /*eformat=*/true); });
  edit_item(QStringLiteral("Copy with Headers"), EditCommand::CopyWithHeaders,
            QKeySequence(Qt::CTRL | Qt::Key_H));
  edit_item(QStringLiteral("Paste"), EditCommand::Paste, QKeySequence::Paste);
  QAction* alter = CellMenu->addAction(QStringLiteral("Alter Values"));
  connect(alter, &QAction::triggered, this, [this] {
    // The column is read when the item is chosen, not when the menu is built, so it is the one the
    // latest press or popup left in Mouse.
    if (AlterValues) AlterValues(Mouse.TableChangeColumn);
  });
  command_item(CellMenu, QStringLiteral("Print Selection"));

  RowMenu = new QMenu(this);
  RowMenu->setObjectName(QStringLiteral("RowMenu"));
  QAction* border = RowMenu->addAction(QStringLiteral("Add Border"));
  border->setObjectName(QStringLiteral("SetBorder1"));
  connect(border, &QAction::triggered, this, [this] {
    if (TableFormRec* form = Form()) ToggleRowBorder(*form);
    ShowSelection();
    Grid->viewport()->update();
    Grid->verticalHeader()->viewport()->update();
  });
  QMenu* colours = RowMenu->addMenu(QStringLiteral("Background Color"));
  colours->setObjectName(QStringLiteral("BackgroundColor1"));
  for (const std::int32_t tag : kRowColorItems) {
    QAction* a = colours->addAction(ColourSwatch(tag), QString());
    a->setData(tag);
    a->setToolTip(ToQString(RowColorCaption(tag)));
    connect(a, &QAction::triggered, this, [this, tag] {
      if (TableFormRec* form = Form()) SetRowColor(*form, tag);
      ShowSelection();
      Grid->viewport()->update();
    });
  }
  const auto row_item = [this](const QString& caption, const QString& name,
                               RowCommand command) {
    QAction* a = RowMenu->addAction(caption);
    a->setObjectName(name);
    connect(a, &QAction::triggered, this,
            [this, command] { RunRowCommand(command); });
  };
  row_item(QStringLiteral("Insert Row(s)"), QStringLiteral("InsertRowAbove1"),
           RowCommand::Insert);
  row_item(QStringLiteral("Delete Row(s)"), QStringLiteral("DeleteRows1"),
           RowCommand::Delete);
  row_item(QStringLiteral("Clear Row(s)"), QStringLiteral("ClearRows1"),
           RowCommand::Clear);
  QAction* sum = RowMenu->addAction(QStringLiteral("Show Sum"));
  sum->setObjectName(QStringLiteral("ShowSum"));
  connect(sum, &QAction::triggered, this, [this] {
    if (TableFormRec* form = Form()) ToggleShowSum(*form);
    Sync();
  });

  HeaderMenu = new QMenu(this);
  HeaderMenu->setObjectName(QStringLiteral("HeaderMenu"));
  QAction* header_alter = HeaderMenu->addAction(QStringLiteral("Alter Values"));
  connect(header_alter, &QAction::triggered, this, [this] {
    if (AlterValues) AlterValues(Mouse.TableChangeColumn);
  });
  QAction* properties = HeaderMenu->addAction(QStringLiteral("Properties"));
  connect(properties, &QAction::triggered, this,
          [this] { ColumnProperties(Mouse.TableChangeColumn); });
  QAction* sort = HeaderMenu->addAction(QStringLiteral("Sort"));
  sort->setObjectName(QStringLiteral("Sort1"));
  connect(sort, &QAction::triggered, this,
          [this] { SortColumn(Mouse.TableChangeColumn); });
  // The Parametric table's columns are variables, chosen by the main
  // window's Insert/Delete Vars; a Lookup column is inserted here.
  for (const bool left : {true, false}) {
    QAction* a = HeaderMenu->addAction(
        left ? QStringLiteral("Insert Column to the Left")
             : QStringLiteral("Insert Column to the Right"));
    a->setObjectName(left ? QStringLiteral("InsertColumntotheLeft1")
                          : QStringLiteral("InsertColumn1"));
    // For a kind other than Lookup the caption goes out as a command and the handler ends there;
    // that command's receiver has to refresh the window if it needs it.
    connect(a, &QAction::triggered, this, [this, a, left] {
      TableFormRec* form = Form();
      if (form == nullptr) return;
      if (kind_ != kLookupKind) {
        if (TableCommand) TableCommand(a->text().toStdString());
        return;
      }
      InsertLookupColumnBeside(*form, left);
      Sync();
    });
  }
  QAction* delete_column = HeaderMenu->addAction(QStringLiteral("Delete column"));
  delete_column->setObjectName(QStringLiteral("Deletecolumn1"));
  connect(delete_column, &QAction::triggered, this, [this] {
    TableFormRec* form = Form();
    if (form == nullptr) return;
    if (DeleteSelectedColumns(*form, Mouse.TableChangeColumn)) Sync();
  });
}

// Offers the sort dialog for a column, counted from 1. RegisterEdit comes first, so a pending cell
// entry is settled before rows move; if it fails, nothing is sorted. HeaderInfo fills several
// values, but only the name goes to the dialog.
void TTableForm::SortColumn(int col) {
  TableFormRec* form = Form();
  if (form == nullptr || !RegisterEdit(*form)) return;
  const TDataLink* link = theDataLink(*form, col);
  if (link == nullptr) return;
  std::string name;
  std::string units;
  std::string alt_units;
  DecForm format;
  bool show_alt = false;
  HeaderInfo(*form, link, name, units, alt_units, format, show_alt);
  {
    TSortForm dialog(this);
    dialog.ColumnName = name;
    dialog.theTN = kind_;
    dialog.Column = col;
    dialog.FormActivate();
    if (dialog.exec() != QDialog::Accepted) return;
  }
  // The dialog does the sorting; this method only refreshes the window afterwards, if the form
  // still exists.
  if (Form() != nullptr) Sync();
}

// Clear acts at once on the selection. Insert and Delete share one dialog, and the flag passed to
// PresetFromSelection tells them apart. The window is refreshed however that dialog ends.
void TTableForm::RunRowCommand(RowCommand command) {
  TableFormRec* form = Form();
  if (form == nullptr || (kind_ != kParametricKind && kind_ != kLookupKind))
    return;
  if (!RegisterEdit(*form)) return;
  if (command == RowCommand::Clear) {
    ClearRows(*form);
    Sync();
    ShowSelection();
    return;
  }
  {
    TInsertRunsDlg dialog(this, kind_);
    dialog.Model().PresetFromSelection(*form,
                                       command == RowCommand::Insert);
    dialog.FormActivate();
    dialog.exec();
  }
  if (Form() != nullptr) Sync();
}

static QAction* ActionNamed(QMenu* menu, const QString& name) {
  // Gives null for an unknown name, which PopupAt does not test, so the names there must match
  // those set in BuildMenus.
  return menu->findChild<QAction*>(name);
}

// Chooses, prepares and opens the menu for a cell, where 0 stands for a header and -1 for no cell.
// It returns the menu without waiting for a choice, or null when there is none to show.
QMenu* TTableForm::PopupAt(std::int32_t col, std::int32_t row,
                           const QPoint& global) {
  TableFormRec* form = Form();
  if (form == nullptr) return nullptr;
  // Coming to the front deactivates the window that was active; if that is a table window, its
  // FormDeactivate commits an open entry before this menu acts.
  if (SubWindow() && SubWindow()->mdiArea() &&
      SubWindow()->mdiArea()->activeSubWindow() != SubWindow())
    BringToFront();
  const bool in_edit = EditorOpen();
  // GridContextPopup picks the menu and may change the selection in the record, so the grid's own
  // selection is updated straight after.
  const TableMenuState m = GridContextPopup(*form, Mouse, col, row, in_edit);
  ShowSelection();
  QMenu* menu = nullptr;
  switch (m.Menu) {
    case TableMenu::None:
      return nullptr;
    case TableMenu::Cells: {
      menu = CellMenu;
      // The positions follow BuildMenus: 0 Cut, 1 Copy, 2 E-format, 3 with headers, 4 Paste, 5
      // Alter Values. An item inserted before these would shift the states onto the wrong actions.
      const auto items = CellMenu->actions();
      // One cell alone, such as columns 2 to 2 and rows 3 to 3, is not several, so Cut and Copy
      // are disabled for it.
      const bool several = form->Selection.Left != form->Selection.Right ||
                           form->Selection.Top != form->Selection.Bottom;
      const QClipboard* clipboard = QApplication::clipboard();
      const bool text = clipboard && !clipboard->text().isEmpty();
      const bool editable = kind_ == kParametricKind || kind_ == kLookupKind;
      items[0]->setEnabled(several && editable);  // Cut
      items[1]->setEnabled(several);              // Copy
      items[4]->setEnabled(text && editable);     // Paste
      items[5]->setEnabled(m.AlterValues);
      break;
    }
    case TableMenu::RowNumbers: {
      menu = RowMenu;
      ActionNamed(RowMenu, QStringLiteral("SetBorder1"))
          ->setText(ToQString(m.BorderCaption));
      const std::pair<const char*, const std::string*> rows[] = {
          {"InsertRowAbove1", &m.InsertCaption},
          {"DeleteRows1", &m.DeleteCaption},
          {"ClearRows1", &m.ClearCaption}};
      for (const auto& [name, caption] : rows) {
        QAction* a = ActionNamed(RowMenu, QString::fromLatin1(name));
        a->setText(ToQString(*caption));
        a->setEnabled(m.RowItemsEnabled);
      }
      QAction* sum = ActionNamed(RowMenu, QStringLiteral("ShowSum"));
      sum->setText(ToQString(m.ShowSumCaption));
      sum->setEnabled(m.ShowSumEnabled);
      break;
    }
    case TableMenu::ColumnHeader:
      menu = HeaderMenu;
      HeaderMenu->actions()[0]->setEnabled(m.AlterValues);
      break;
  }
  Grid->viewport()->update();
  // popup() returns at once, so all states and captions have to be set before this call.
  menu->popup(global);
  return menu;
}

// Carries the selection from the record to the grid; SelectionFromGrid is the way back. The flag
// showing_selection_ keeps the signals raised here from writing a clamped or partial selection
// back into the record.
void TTableForm::ShowSelection() {
  TableFormRec* form = Form();
  if (form == nullptr || syncing_) return;
  showing_selection_ = true;
  QItemSelectionModel* model = Grid->selectionModel();
  const TRect& s = form->Selection;
  const int rows = GridModel->rowCount();
  const int cols = GridModel->columnCount();
  if (s.Left < 1 || s.Top < 1 || rows == 0 || cols == 0) {
    model->clearSelection();
  } else {
    // Each edge is clamped to the grid and moved from 1-based to 0-based: a bottom of 10 in a grid
    // of 8 rows becomes model row 7. The record keeps its 10.
    const QModelIndex top_left = GridModel->index(
        std::min(s.Top, rows) - 1, std::min(s.Left, cols) - 1);
    const QModelIndex bottom_right = GridModel->index(
        std::min(s.Bottom, rows) - 1, std::min(s.Right, cols) - 1);
    // NoUpdate moves the current cell without touching the selection; the next call then replaces
    // the selection in one step.
    model->setCurrentIndex(top_left, QItemSelectionModel::NoUpdate);
    model->select(QItemSelection(top_left, bottom_right),
                  QItemSelectionModel::ClearAndSelect);
    Grid->scrollTo(top_left);
  }
  showing_selection_ = false;
  Grid->horizontalHeader()->viewport()->update();
  Grid->verticalHeader()->viewport()->update();
}

void TTableForm::SelectionFromGrid() {
  TableFormRec* form = Form();
  if (form == nullptr || showing_selection_ || syncing_) return;
  const QItemSelection selection = Grid->selectionModel()->selection();
  if (selection.isEmpty()) {
    // The value -1 on all sides marks that nothing is selected; ShowSelection and FillSnapshot
    // both test for values below 1.
    form->Selection = TRect{-1, -1, -1, -1};
    return;
  }
  int left = selection.first().left();
  int right = selection.first().right();
  int top = selection.first().top();
  int bottom = selection.first().bottom();
  // The record holds one rectangle, so separate ranges become their bounding box. Rows 0 to 1 in
  // column 0 plus row 4 in column 2 give columns 1 to 3 and rows 1 to 5, with the unselected cells
  // between them included.
  for (const QItemSelectionRange& r : selection) {
    left = std::min(left, r.left());
    right = std::max(right, r.right());
    top = std::min(top, r.top());
    bottom = std::max(bottom, r.bottom());
  }
  form->Selection = TRect{left + 1, top + 1, right + 1, bottom + 1};
  ApplyEditRule();
}

// Decides again whether typing may open an editor. The answer depends on the kind, the selection,
// the Shift key at this moment and a running paste, so it has to be asked again whenever one of
// these changes.
void TTableForm::ApplyEditRule() {
  const TableFormRec* form = Form();
  const bool shift =
      QApplication::keyboardModifiers().testFlag(Qt::ShiftModifier);
  const bool editable =
      form != nullptr &&
      GridEditable(kind_, form->Selection, shift, Mouse.Pasting);
  SetGridEditable(Grid, editable);
}

void TTableForm::ReopenEditor(const QModelIndex& index) {
  // The editor is closing as it reports; it opens again afterwards.
  QTimer::singleShot(0, this, [this, row = index.row(), col = index.column()] {
    const QModelIndex at = GridModel->index(row, col);
    if (!at.isValid()) return;
    BringToFront();
    // An open editor keeps the entry; taking its focus would commit it.
    if (EditorOpen()) return;
    Grid->setFocus();
    Grid->setCurrentIndex(at);
    Grid->edit(at);
  });
}

// Ends an open editor as if the user had left it, by raising the delegate's two signals. The
// commit must come first, since closing discards the editor and the text in it.
void TTableForm::CommitOpenEditor() {
  if (!EditorOpen()) return;
  QLineEdit* editor = OpenEditor();
  if (editor == nullptr) return;
  QMetaObject::invokeMethod(Grid->itemDelegate(), "commitData",
                            Q_ARG(QWidget*, editor));
  QMetaObject::invokeMethod(Grid->itemDelegate(), "closeEditor",
                            Q_ARG(QWidget*, editor));
}

// Settles the open entry when the window loses its active state. If RegisterEdit refuses it,
// ReopenEditor brings this window back to the front with the faulty cell open.
void TTableForm::FormDeactivate() {
  TableFormRec* form = Form();
  if (form == nullptr) return;
  CommitOpenEditor();
  if (RegisterEdit(*form)) {
    MultipleTableRefresh(*form);
    return;
  }
  // EditRow and EditCol count from 1, so cell 3, 2 is model row 2, column 1.
  const QModelIndex at =
      GridModel->index(form->EditRow - 1, form->EditCol - 1);
  ReopenEditor(at);
}

// The common path for presses on headers and the corner: the tick is added, GridMouseDown updates
// the record and the mouse state, and RunPressAction carries out the action it names.
PressAction TTableForm::Press(GridPress press) {
  TableFormRec* form = Form();
  if (form == nullptr) return PressAction::None;
  press.Tick = Now();
  const PressAction action = GridMouseDown(*form, Mouse, press);
  RunPressAction(action);
  return action;
}

// Does the part of a press that needs widgets, dialogs or callbacks. Actions that run foreign code
// look the form up again before using it.
void TTableForm::RunPressAction(PressAction action) {
  TableFormRec* form = Form();
  if (form == nullptr) return;
  switch (action) {
    case PressAction::None:
    case PressAction::StartHeaderDrag:
    case PressAction::RowMenuNext:
      ShowSelection();
      return;
    case PressAction::Repaint:
      ShowSelection();
      SyncSizes(*form);
      Grid->viewport()->update();
      if (auto* corner = CornerButton(Grid)) corner->update();
      return;
    case PressAction::SolveTableCommand:
      if (SolveTableCommand) SolveTableCommand();
      return;
    case PressAction::SolveRuns:
      // The refresh follows only when SolveShownRuns reports true, and is repeated from the event
      // loop to pick up changes that land after this call.
      if (SolveShownRuns(*form, SolveRuns)) SyncNowAndLater();
      return;
    case PressAction::AlterValues:
      ShowSelection();
      if (AlterValues) AlterValues(Mouse.TableChangeColumn);
      // The callback may have removed the form, so the earlier pointer is not used again. The
      // widths are worked out before Sync(), which then applies them.
      if (Form() != nullptr && Form()->AutoResize) AutoResizeColWidths(*Form());
      if (Form() != nullptr) Sync();
      return;
    case PressAction::PasteSpecial:
      // A callback, if set, takes the place of the built-in dialog.
      if (PasteSpecial) {
        PasteSpecial();
        return;
      }
      PasteSpecialDialog();
      return;
    case PressAction::ColumnFormat:
      ShowSelection();
      ColumnProperties(Mouse.TableChangeColumn);
      return;
  }
}

// Handles menu, wheel and mouse events for both headers. A result of true keeps the event from the
// header; false lets it act in its own way, such as resizing a section.
bool TTableForm::HeaderEvent(Qt::Orientation orientation, QEvent* event) {
  TableFormRec* form = Form();
  if (form == nullptr) return false;
  QHeaderView* header = orientation == Qt::Horizontal
                            ? Grid->horizontalHeader()
                            : Grid->verticalHeader();
  const auto type = event->type();
  if (type == QEvent::ContextMenu) {
    auto* e = static_cast<QContextMenuEvent*>(event);
    const int at = header->logicalIndexAt(e->pos());
    // Beyond the last section there is nothing to offer, but the event still counts as handled so
    // no other menu appears.
    if (at < 0) return true;
    if (orientation == Qt::Horizontal) {
      PopupAt(at + 1, 0, e->globalPos());
    } else {
      PopupAt(0, at + 1, e->globalPos());
    }
    return true;
  }
  // The wheel over the row numbers goes to RowNumberWheel and is always consumed, so the grid does
  // not scroll as well.
  if (type == QEvent::Wheel && orientation == Qt::Vertical) {
    auto* e = static_cast<QWheelEvent*>(event);
    const bool down = e->angleDelta().y() < 0;
    if (RowNumberWheel(*form, Mouse, down, ModsOf(e->modifiers()), Now()))
      ShowSelection();
    return true;
  }
  if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove &&
      type != QEvent::MouseButtonRelease)
    return false;
  auto* e = static_cast<QMouseEvent*>(event);
  const QPoint pos = e->position().toPoint();
  const int along = orientation == Qt::Horizontal ? pos.x() : pos.y();
  const int at = header->logicalIndexAt(along);
  const int start = at < 0 ? 0 : header->sectionViewportPosition(at);
  // This is the last pixel inside the section: a start of 100 and a size of 60 give 159. The
  // border zone below is then 100 to 103 and 156 to 159.
  const int end = at < 0 ? 0 : start + header->sectionSize(at) - 1;
  // Presses on a section border resize it the header's own way.
  const bool on_border = at >= 0 && (along - start < 4 || end - along < 4);
  // The header's own coordinate is 0 and sections count from 1, as in the record: the third column
  // header is column 3, row 0.
  const std::int32_t col = orientation == Qt::Horizontal ? at + 1 : 0;
  const std::int32_t row = orientation == Qt::Horizontal ? 0 : at + 1;
  if (type == QEvent::MouseButtonPress) {
    // Only a left press on a column border is left to the header. A right press there still goes
    // through Press.
    if (at < 0 || (orientation == Qt::Horizontal && on_border &&
                   e->button() == Qt::LeftButton))
      return false;
    GridPress press;
    press.Button = e->button() == Qt::RightButton  ? MouseButton::Right
                   : e->button() == Qt::LeftButton ? MouseButton::Left
                                                   : MouseButton::Middle;
    press.Mods = ModsOf(e->modifiers());
    press.X = pos.x();
    press.Y = pos.y();
    press.Col = col;
    press.Row = row;
    press.CellTop = 0;
    press.CellRight = end;
    Press(press);
    return press.Button != MouseButton::Right;  // the menu event follows
  }
  if (type == QEvent::MouseMove) {
    if (orientation == Qt::Horizontal && at >= 0 &&
        (kind_ == kParametricKind || kind_ == kLookupKind)) {
      header->setToolTip(InAlterValuesSpot(pos.x(), pos.y(), end, 0)
                             ? QStringLiteral("Alter Values")
                             : QString());
    }
    if (!Mouse.LeftButtonDown || at < 0) return false;
    // A column header press sets DragCol when it may become a move. Over the same column the
    // selection follows the mouse; over another one it stays put, since that is a drop in the
    // making.
    if (orientation == Qt::Vertical ||
        (Mouse.DragCol == 0 || Mouse.DragCol == col)) {
      GridMouseMoveHeld(*form, Mouse, col, row);
      ShowSelection();
    }
    return true;
  }
  // Release: a header dropped on another column moves it there; a dragged
  // border leaves its widths with the columns.
  const bool was_down = Mouse.LeftButtonDown;
  // The state is saved and cleared before anything else, so no path out of the release leaves the
  // button marked as held.
  Mouse.LeftButtonDown = false;
  const std::int32_t drag = Mouse.DragCol;
  Mouse.DragCol = 0;
  if (orientation == Qt::Horizontal && e->button() == Qt::LeftButton) {
    // With column 2 dragged and released over column 4, HeaderDropped gets 2 and 4. A release on
    // the same column or past the last one moves nothing.
    if (was_down && drag >= 1 && at >= 0 && col != drag &&
        HeaderDropped(*form, drag, col)) {
      Sync();
      ShowSelection();
      return true;
    }
    std::vector<std::int32_t> widths{header->width()};
    for (int i = 0; i < header->count(); ++i)
      widths.push_back(header->sectionSize(i));
    // Slot 0 holds the row header's width and slot i + 1 that of column i.
    widths[0] = Grid->verticalHeader()->width();
    if (!form->AutoResize && !form->ShowUncertainty &&
        StoreDraggedWidths(*form, widths))
      ApplySizeRule();
  }
  // A border drag did not go through Press, so the button is not marked as held and the release
  // reaches the header, which needs it to end its resize.
  return was_down;
}

// Releases and double clicks are swallowed along with the press, so the grid's corner never runs
// its own select-all. Only the press has an effect.
bool TTableForm::CornerEvent(QEvent* event) {
  if (event->type() != QEvent::MouseButtonPress &&
      event->type() != QEvent::MouseButtonRelease &&
      event->type() != QEvent::MouseButtonDblClick)
    return false;
  if (event->type() != QEvent::MouseButtonPress) return true;
  auto* corner = CornerButton(Grid);
  auto* e = static_cast<QMouseEvent*>(event);
  const QPoint pos = e->position().toPoint();
  const QRect rect = corner->rect();
  // QRect::right() and bottom() name the last pixel inside, so a corner of 60 by 40 ends at 59 and
  // 39, and the tests below include both ends.
  const Rect32 cell{rect.left(), rect.top(), rect.right(), rect.bottom()};
  const auto inside = [&pos](const Rect32& r) {
    return pos.x() >= r.Left && pos.x() <= r.Right && pos.y() >= r.Top &&
           pos.y() <= r.Bottom;
  };
  const QClipboard* clipboard = QApplication::clipboard();
  GridPress press;
  press.Button = e->button() == Qt::RightButton  ? MouseButton::Right
                 : e->button() == Qt::LeftButton ? MouseButton::Left
                                                 : MouseButton::Middle;
  press.Mods = ModsOf(e->modifiers());
  press.X = pos.x();
  press.Y = pos.y();
  press.Col = 0;
  press.Row = 0;
  press.InResizeRect = inside(ResizeRectOf(cell));
  press.InGoSquare = inside(GoSquareOf(cell));
  // The paste spot responds only while the clipboard holds text; without it, the same click counts
  // as one on the plain corner.
  press.InPasteSpecialRect =
      clipboard && !clipboard->text().isEmpty() &&
      inside(PasteSpecialRectOf(cell, metrics_->LineHeight()));
  Press(press);
  corner->update();
  return true;
}

// Handles focus changes and keys sent to the grid itself. Keys typed into an open editor go to
// that editor.
bool TTableForm::GridKeyEvent(QEvent* event) {
  TableFormRec* form = Form();
  if (form == nullptr) return false;
  // An editor that opens takes the focus from the grid and so causes this event too. The
  // EditorOpen() test lets that case pass, as its entry has only begun.
  if (event->type() == QEvent::FocusOut) {
    // Leaving the grid commits; a bad entry keeps the focus in it.
    if (!EditorOpen() &&
        !RegisterEdit(*form))
      ReopenEditor(GridModel->index(form->EditRow - 1, form->EditCol - 1));
    return false;
  }
  if (event->type() == QEvent::KeyRelease) {
    auto* e = static_cast<QKeyEvent*>(event);
    if (e->key() == Qt::Key_Shift && GridShiftUp(*form, Mouse)) {
      if (auto* corner = CornerButton(Grid)) corner->update();
    }
    return false;
  }
  if (event->type() != QEvent::KeyPress) return false;
  auto* e = static_cast<QKeyEvent*>(event);
  const KeyModifiers mods = ModsOf(e->modifiers());
  switch (e->key()) {
    case Qt::Key_Shift:
      if (GridShiftDown(*form)) {
        if (auto* corner = CornerButton(Grid))
          corner->update();
      }
      // Shift is passed on, because the grid needs it to extend selections.
      return false;
    case Qt::Key_Home:
      GridHomeKey(*form, mods);
      ShowSelection();
      return true;
    case Qt::Key_End:
      GridEndKey(*form, mods);
      ShowSelection();
      return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      // Enter is consumed even when GridEnterKey does nothing, so the grid never acts on it by
      // itself.
      if (GridEnterKey(*form, true)) ShowSelection();
      return true;
    case Qt::Key_Delete: {
      const TRect& s = form->Selection;
      // A single cell leaves the key to the grid, and so does an empty selection, whose four sides
      // are all -1.
      if (s.Left == s.Right && s.Top == s.Bottom) return false;
      DoEditCommand(EditCommand::Delete);
      return true;
    }
    default:
      return false;
  }
}

// Takes Enter before it reaches a widget and tells GridEnterKey whether the grid has the focus. An
// open editor keeps the key, so that it can finish its own entry.
bool TTableForm::HookKey(QKeyEvent& event) {
  if (event.key() != Qt::Key_Return && event.key() != Qt::Key_Enter)
    return false;
  TableFormRec* form = Form();
  if (form == nullptr || EditorOpen())
    return false;
  if (!GridEnterKey(*form, Grid->hasFocus())) return false;
  ShowSelection();
  return true;
}

// Carries out one edit command from a menu or key. Most commands register a pending cell entry
// first and stop if it is refused; Copy and Paste do so inside their own methods.
void TTableForm::DoEditCommand(EditCommand command) {
  TableFormRec* form = Form();
  if (form == nullptr) return;
  switch (command) {
    case EditCommand::SelectAll:
      if (!RegisterEdit(*form)) return;
      SelectAll(*form);
      ShowSelection();
      return;
    case EditCommand::Delete:
      if (!RegisterEdit(*form)) return;
      // Clearing can remove the whole table window, after which neither the form nor this window
      // may be touched.
      if (Clear(*form) == ClearOutcome::WindowFreed) return;
      Sync();
      ShowSelection();
      return;
    case EditCommand::Undo:
      Undo(*form);
      Sync();
      return;
    case EditCommand::Cut:
      if (!RegisterEdit(*form)) return;
      CutToClip(*form);
      Sync();
      ShowSelection();
      return;
    case EditCommand::Copy:
    case EditCommand::CopyWithHeaders:
      CopyCells(command == EditCommand::CopyWithHeaders, /*eformat=*/false);
      return;
    case EditCommand::Paste:
      PasteCells(0);
      return;
    default:
      return;
  }
}

// Copies the selection, with headers or in E-format if asked. The Shift key is read now and stored
// in the record, because CopyTtoClip takes it from there.
void TTableForm::CopyCells(bool with_headers, bool eformat) {
  TableFormRec* form = Form();
  if (form == nullptr || !RegisterEdit(*form)) return;
  form->CopyWithShift =
      QApplication::keyboardModifiers().testFlag(Qt::ShiftModifier);
  CopyTtoClip(*form, with_headers, eformat);
  ShowSelection();
  Grid->viewport()->update();
}

void TTableForm::PasteCells(std::int32_t special) {
  TableFormRec* form = Form();
  if (form == nullptr || (kind_ != kParametricKind && kind_ != kLookupKind) ||
      !RegisterEdit(*form))
    return;
  // GridEditable takes this flag into account, so it stays set while Paste changes cells. It is
  // cleared before ApplyEditRule below, which then sets the triggers for normal use.
  Mouse.Pasting = true;
  Paste(*form, PasteOptions{special, /*MacroAddRows=*/false});
  Mouse.Pasting = false;
  // Paste can remove the form. If not, Sync() comes first, so that rows it added exist before
  // ShowSelection limits the selection to the grid.
  if (Form() == nullptr) return;
  Sync();
  ShowSelection();
  ApplyEditRule();
  Grid->setFocus();
}

void TTableForm::PasteSpecialDialog() {
  TableFormRec* form = Form();
  if (form == nullptr) return;
  TLookupTablePaste dialog(this);
  dialog.FormActivate();
  if (dialog.exec() != QDialog::Accepted || Form() == nullptr) return;
  const std::int32_t col = dialog.StartColumn();
  // Paste works from the selection, so it is reduced to the first cell of the chosen column:
  // column 3 gives 3, 1, 3, 1.
  form->Selection = TRect{col, 1, col, 1};
  PasteCells(dialog.OptionIndex());
}

// Asks FormCanResize for a window size that suits the grid and applies it. It does nothing during
// a refresh or its own resize.
void TTableForm::ApplySizeRule() {
  TableFormRec* form = Form();
  QMdiSubWindow* sub = SubWindow();
  if (form == nullptr || sub == nullptr || sizing_ || syncing_) return;
  QHeaderView* top = Grid->horizontalHeader();
  QHeaderView* side = Grid->verticalHeader();
  ResizeQuery q;
  q.Width = sub->width();
  q.Height = sub->height();
  // Any of these lets the window keep its size: a document being read, a window that is hidden,
  // maximized or minimized, or Ctrl held down during the drag.
  q.AnySize = G().DocumentReading || Grid->parentWidget() == nullptr ||
              !sub->isVisible() || sub->isMaximized() || sub->isMinimized() ||
              QApplication::keyboardModifiers().testFlag(Qt::ControlModifier);
  if (q.AnySize) return;
  const int frame = Grid->frameWidth();
  // Qt draws grid lines inside the sections: one pixel less each, as the
  // rule adds one per row and column.
  q.FrameWidth = frame;
  q.GridInTabs = true;
  // Whatever surrounds the grid is measured as one difference, so 500 for the window and 440 for
  // the grid give 60. The tab bar is already inside the height part, so TabHeight stays 0 to avoid
  // counting it twice.
  q.NonClientWidth = sub->width() - Grid->width();
  q.NonClientHeight = sub->height() - Grid->height() + 2 * frame;
  q.TabHeight = 0;
  q.HeaderRowHeight = top->height() - 1;
  // A row of 20 pixels goes in as 19, and the line the rule adds makes it 20 again.
  q.RowHeight = side->defaultSectionSize() - 1;
  q.Rows = GridModel->rowCount();
  // The row header counts as column 0, ahead of the data columns.
  q.ColWidths.push_back(side->width() - 1);
  for (int i = 0; i < top->count(); ++i)
    q.ColWidths.push_back(top->sectionSize(i) - 1);
  // This is the first visible column, counted from 1. With no columns logicalIndexAt() gives -1,
  // which the floor turns into 1.
  q.LeftCol = std::max(1, top->logicalIndexAt(0) + 1);
  q.ScrollBarSize = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  q.Top = sub->y();
  if (QMdiArea* area = sub->mdiArea()) q.MaxBottom = area->viewport()->height();
  const ResizeAnswer a = FormCanResize(q);
  Grid->setHorizontalScrollBarPolicy(a.HorizontalBar ? Qt::ScrollBarAsNeeded
                                                     : Qt::ScrollBarAlwaysOff);
  Grid->setVerticalScrollBarPolicy(a.VerticalBar ? Qt::ScrollBarAsNeeded
                                                 : Qt::ScrollBarAlwaysOff);
  // An answer of 1 means the grid starts at its first row or column, so any scroll offset left
  // over is removed.
  if (a.TopRow == 1) Grid->verticalScrollBar()->setValue(0);
  if (a.LeftCol == 1) Grid->horizontalScrollBar()->setValue(0);
  if (a.Width == sub->width() && a.Height == sub->height()) return;
  // The resize sends another Resize event while the mouse button may still be down. The flag keeps
  // eventFilter from scheduling the rule again for it.
  sizing_ = true;
  sub->resize(a.Width, a.Height);
  sizing_ = false;
}

}  // namespace kyv
