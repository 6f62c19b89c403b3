// TNewTableDlg.cpp - the New Parametric Table and Insert/Delete Variables
// dialog.
#include "tables/ui/TNewTableDlg.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdlib>

#include "core/errors/Messages.h"
#include "core/model/ErrorState.h"
#include "platform/ui/QtText.h"
#include "tables/ui/TableSelectorWidget.h"

namespace kyv {

// Runs one dialog in two modes, making a new table or inserting and removing the variables of an
// existing one. The model holds the lists, the selection and the rules; the widgets only mirror
// it. A user action calls the model and then SyncLists(), which refills both lists and sets the
// buttons. Mouse events on the lists are caught by the event filter and turned into clicks, drags
// and double-click moves, while keyboard selection arrives through the lists' own signal.
inline constexpr int kDragDistance = 5;  // [px] before a press drags
inline constexpr int kListLines = 14;

static QListWidget* MakeList(QWidget* parent, const char* name) {
  auto* list = new QListWidget(parent);
  list->setObjectName(QString::fromLatin1(name));
  // The dialog keeps the selection; the list only shows it.
  list->setSelectionMode(QAbstractItemView::MultiSelection);
  // Room for 14 lines of text: with a font 16 pixels high the list is at least 224 pixels tall.
  list->setMinimumHeight(list->fontMetrics().height() * kListLines);
  return list;
}

TNewTableDlg::TNewTableDlg(QWidget* parent, bool insert_vars,
                           bool name_box_enabled,
                           std::int32_t add_after_column)
    : TDlgForm(parent, kNewTableHelpContext) {
  // The mode goes into the model before FormActivate() and Caption() are called on it, and the
  // controls must exist before anything below fills or hides them.
  model_.InsertVars = insert_vars;
  model_.TableNameBoxEnabled = name_box_enabled;
  model_.AddAfterColumn = add_after_column;
  BuildControls();
  model_.FormActivate();
  setWindowTitle(ToQString(model_.Caption()));
  TableNameEdit->setText(ToQString(model_.TableName));
  // Both modes' controls are built into the same row, and only one set is shown. With insert_vars
  // true the name and runs fields vanish and the table selector and Apply appear.
  for (QWidget* first : {static_cast<QWidget*>(TableNameNewL),
                         static_cast<QWidget*>(TableNameEdit),
                         static_cast<QWidget*>(RunsLabel),
                         static_cast<QWidget*>(SpinRuns)})
    first->setVisible(!insert_vars);
  for (QWidget* second : {static_cast<QWidget*>(TableNameInsertL),
                          static_cast<QWidget*>(TableIDBox),
                          static_cast<QWidget*>(Apply)})
    second->setVisible(insert_vars);
  // The selector was built before the model was activated, so it has to be brought up to date
  // here.
  TableIDBox->Sync();
  TableIDBox->setEnabled(model_.SelectorEnabled());
  SyncLists();
}

TNewTableDlg::~TNewTableDlg() = default;

void TNewTableDlg::BuildControls() {
  setObjectName(QStringLiteral("NewTableDlg"));
  auto* grid = new QGridLayout(this);  // owned by the dialog
  grid->addWidget(new QLabel(QStringLiteral("Variables in equations"), this),
                  0, 0);
  grid->addWidget(new QLabel(QStringLiteral("Variables in table"), this), 0, 2);
  VarList = MakeList(this, "VarList");
  TableList = MakeList(this, "TableList");
  grid->addWidget(VarList, 1, 0);
  grid->addWidget(TableList, 1, 2);
  auto* moves = new QVBoxLayout;  // owned by the grid
  IncludeBtn = new QPushButton(QStringLiteral("Add"), this);
  IncludeBtn->setObjectName(QStringLiteral("IncludeBtn"));
  IncludeBtn->setToolTip(QStringLiteral("Include variable in table"));
  ExcludeBtn = new QPushButton(QStringLiteral("Remove"), this);
  ExcludeBtn->setObjectName(QStringLiteral("ExcludeBtn"));
  ExcludeBtn->setToolTip(QStringLiteral("Remove variable from table"));
  moves->addStretch();
  moves->addWidget(IncludeBtn);
  moves->addWidget(ExcludeBtn);
  moves->addStretch();
  grid->addLayout(moves, 1, 1);
  ShowArrayVars = new QCheckBox(QStringLiteral("Show Array Variables"), this);
  ShowArrayVars->setObjectName(QStringLiteral("ShowArrayVars"));
  // Checked before the toggled signal is connected below, so this initial state does not call the
  // model.
  ShowArrayVars->setChecked(true);
  grid->addWidget(ShowArrayVars, 2, 0);

  auto* table = new QHBoxLayout;  // owned by the grid
  TableNameNewL = new QLabel(QStringLiteral("Table:"), this);
  TableNameEdit = new QLineEdit(this);
  TableNameEdit->setObjectName(QStringLiteral("TableNameEdit"));
  TableNameEdit->setMaxLength(255);
  RunsLabel = new QLabel(QStringLiteral("No. of Runs"), this);
  SpinRuns = new QSpinBox(this);
  SpinRuns->setObjectName(QStringLiteral("SpinRuns"));
  SpinRuns->setRange(1, kMaxNewTableRuns);
  SpinRuns->setValue(kDefaultNewTableRuns);
  TableNameInsertL = new QLabel(QStringLiteral("Table:"), this);
  TableIDBox = new TableSelectorWidget(this, model_.Selector());
  TableIDBox->setObjectName(QStringLiteral("TableIDBox"));
  TableIDBox->setMinimumWidth(fontMetrics().averageCharWidth() * 30);
  for (QWidget* w : {static_cast<QWidget*>(TableNameNewL),
                     static_cast<QWidget*>(TableNameEdit),
                     static_cast<QWidget*>(RunsLabel),
                     static_cast<QWidget*>(SpinRuns),
                     static_cast<QWidget*>(TableNameInsertL),
                     static_cast<QWidget*>(TableIDBox)})
    table->addWidget(w);
  table->addStretch();
  grid->addLayout(table, 3, 0, 1, 3);

  auto* buttons = new QDialogButtonBox(this);
  OKBtn = buttons->addButton(QDialogButtonBox::Ok);
  OKBtn->setObjectName(QStringLiteral("OKBtn"));
  Apply = buttons->addButton(QDialogButtonBox::Apply);
  Apply->setObjectName(QStringLiteral("Apply"));
  CancelBtn = buttons->addButton(QDialogButtonBox::Cancel);
  CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
  AddHelpButton(buttons);
  grid->addWidget(buttons, 4, 0, 1, 3);

  connect(OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
  connect(Apply, &QPushButton::clicked, this, [this] { ApplyClick(); });
  // Goes to the override of reject(), so Cancel and Escape both reach the model.
  connect(CancelBtn, &QPushButton::clicked, this, [this] { reject(); });
  connect(IncludeBtn, &QPushButton::clicked, this, [this] {
    model_.IncludeBtnClick();
    SyncLists();
  });
  connect(ExcludeBtn, &QPushButton::clicked, this, [this] {
    model_.ExcludeBtnClick();
    SyncLists();
  });
  connect(ShowArrayVars, &QCheckBox::toggled, this, [this](bool on) {
    model_.SetShowArrayVars(on);
    SyncLists();
  });
  TableIDBox->Clicked = [this](int item, bool shift) {
    (void)model_.SelectorClick(item, shift);
    SyncLists();
  };
  // Mouse events of a scrolling view are delivered to its viewport, so a filter on the list itself
  // would not see them.
  for (QListWidget* list : {VarList, TableList})
    list->viewport()->installEventFilter(this);
  // The keyboard selects in the lists as the lists themselves do.
  for (const VarListId id : {VarListId::Variables, VarListId::Table}) {
    QListWidget* list = id == VarListId::Variables ? VarList : TableList;
    // Passes the whole selection by row; with only the second of three rows selected the model
    // gets false, true, false. The widget already shows this state, so only the buttons need
    // setting, not a refill.
    connect(list, &QListWidget::itemSelectionChanged, this, [this, id, list] {
      std::vector<bool> selected;
      for (int i = 0; i < list->count(); ++i)
        selected.push_back(list->item(i)->isSelected());
      model_.SetSelection(id, selected);
      SetButtons();
    });
  }
}

// Rebuilds the widget in the model's order, so a widget row is also an index into the model's
// list. The mouse code depends on that.
static void Fill(QListWidget* widget, const std::vector<VarListItem>& items) {
  const int current = widget->currentRow();
  // Without the blocker, clearing and selecting rows would fire itemSelectionChanged and write a
  // half-filled selection back into the model.
  const QSignalBlocker quiet(widget);
  widget->clear();
  for (const VarListItem& item : items) {
    auto* row = new QListWidgetItem(ToQString(item.Text), widget);  // owned
    row->setSelected(item.Selected);
  }
  // clear() loses the current row, so it is put back if it still exists: row 4 is dropped when
  // only 4 items remain. NoUpdate leaves the selection just set from the model untouched.
  if (current >= 0 && current < widget->count())
    widget->setCurrentRow(current, QItemSelectionModel::NoUpdate);
}

// Copies from the model to the widgets only, and must follow each model change that can alter the
// lists.
void TNewTableDlg::SyncLists() {
  Fill(VarList, model_.VarList());
  Fill(TableList, model_.TableList());
  SetButtons();
}

void TNewTableDlg::SetButtons() {
  OKBtn->setEnabled(model_.OkEnabled());
  Apply->setEnabled(model_.OkEnabled());
  IncludeBtn->setEnabled(model_.AddEnabled());
  ExcludeBtn->setEnabled(model_.RemoveEnabled());
  // Schedules a repaint of the selector, so that it too follows a change that only touched the
  // selection.
  TableIDBox->update();
}

void TNewTableDlg::OKBtnClick() {
  // The name and the run count are not tracked while the user types; the model sees them only from
  // here on.
  model_.TableName = FromQString(TableNameEdit->text());
  model_.Runs = SpinRuns->value();
  if (model_.OKBtnClick()) {
    accept();
    return;
  }
  // A refused name is tested before the general error, so this path returns to the field without
  // showing a message from here. Other failures show the pending error, if there is one, and leave
  // the dialog open with fresh lists.
  if (model_.NameRefused) {
    TableNameEdit->setFocus();
    TableNameEdit->selectAll();
    return;
  }
  if (HasError()) ShowMessageDlg(GetMessageText(ErrorNumber()), 0, true);
  SyncLists();
}

// Unlike OK, this leaves the dialog open, so the lists are refilled from whatever state the model
// is now in.
void TNewTableDlg::ApplyClick() {
  model_.ApplyClick();
  SyncLists();
}

// The model is told before the base class closes the dialog. OK ends in accept() and does not pass
// here.
void TNewTableDlg::reject() {
  model_.CancelBtnClick();
  TDlgForm::reject();
}

bool TNewTableDlg::eventFilter(QObject* watched, QEvent* event) {
  // A true result from ListEvent() keeps the event from the list, so Qt's own mouse selection does
  // not compete with the model's.
  if (watched == VarList->viewport())
    return ListEvent(VarListId::Variables, event);
  if (watched == TableList->viewport())
    return ListEvent(VarListId::Table, event);
  return TDlgForm::eventFilter(watched, event);
}

// Mouse work on a list: a press toggles the item (the dialog's rules),
// a move of more than 5 pixels drags the list's selection, a release ends
// the drag where it is, a double-click moves the selection across.
bool TNewTableDlg::ListEvent(VarListId list, QEvent* event) {
  QListWidget* widget = list == VarListId::Variables ? VarList : TableList;
  switch (event->type()) {
    case QEvent::MouseButtonPress: {
      const auto* mouse = static_cast<QMouseEvent*>(event);
      // Other buttons are swallowed without touching the drag state.
      if (mouse->button() != Qt::LeftButton) return true;
      const QPoint at = mouse->position().toPoint();
      // Set before the item test, so a press on empty space can also begin a drag of the existing
      // selection.
      is_down_ = true;
      is_drag_ = false;
      down_list_ = list;
      down_at_ = at;
      widget->setFocus(Qt::MouseFocusReason);
      const QModelIndex index = widget->indexAt(at);
      if (!index.isValid()) return true;
      model_.ClickItem(list, index.row(),
                       mouse->modifiers().testFlag(Qt::ShiftModifier));
      // Moves the current row without changing the selection. Fill() then carries it through the
      // refill, and EndDrag() later hands the table list's current row to Drop().
      widget->setCurrentRow(index.row(), QItemSelectionModel::NoUpdate);
      SyncLists();
      return true;
    }
    case QEvent::MouseMove: {
      const auto* mouse = static_cast<QMouseEvent*>(event);
      const QPoint d = mouse->position().toPoint() - down_at_;
      // Adds the horizontal and vertical distance: 3 right and 2 down makes 5 and is still a
      // click, 3 and 3 makes 6 and starts the drag.
      if (is_down_ && !is_drag_ &&
          std::abs(d.x()) + std::abs(d.y()) > kDragDistance) {
        is_drag_ = true;
        widget->viewport()->setCursor(Qt::DragMoveCursor);
      }
      return true;
    }
    case QEvent::MouseButtonRelease: {
      const auto* mouse = static_cast<QMouseEvent*>(event);
      widget->viewport()->unsetCursor();
      // Qt sends the release to the viewport that took the press, even when the pointer is over
      // the other list. The global position lets EndDrag() find the list beneath it.
      if (is_drag_) EndDrag(down_list_, mouse->globalPosition().toPoint());
      is_down_ = false;
      is_drag_ = false;
      return true;
    }
    case QEvent::MouseButtonDblClick: {
      const auto* mouse = static_cast<QMouseEvent*>(event);
      const QModelIndex index = widget->indexAt(mouse->position().toPoint());
      if (!index.isValid()) return true;
      const auto& items =
          list == VarListId::Variables ? model_.VarList() : model_.TableList();
      // The first press of the double-click has already toggled the item. If that deselected it,
      // it is selected again here so that the move below includes it.
      if (!items[static_cast<std::size_t>(index.row())].Selected)
        model_.ClickItem(list, index.row(), /*shift=*/false);
      if (list == VarListId::Variables) {
        model_.IncludeBtnClick();
      } else {
        model_.ExcludeBtnClick();
      }
      SyncLists();
      return true;
    }
    // Painting, wheel and other events go on to the list as usual.
    default:
      return false;
  }
}

void TNewTableDlg::EndDrag(VarListId from, const QPoint& global) {
  // Looks for the list whose viewport contains the release point; a release outside both changes
  // nothing.
  for (const VarListId onto : {VarListId::Variables, VarListId::Table}) {
    QListWidget* widget = onto == VarListId::Variables ? VarList : TableList;
    const QPoint at = widget->viewport()->mapFromGlobal(global);
    if (!widget->viewport()->rect().contains(at)) continue;
    // sizeHintForRow() gives -1 for an empty list, and the lower limit of 1 keeps the division
    // below valid.
    const int height = std::max(widget->sizeHintForRow(0), 1);
    const QModelIndex top = widget->indexAt(QPoint(0, 0));
    // Whole rows below the top edge plus the first visible row: with 16 pixel rows, y 40 and row 3
    // on top, 40 / 16 + 3 gives row 5. Below the last item the result exceeds the last index, and
    // Drop() receives it unchanged.
    const int row = at.y() / height + (top.isValid() ? top.row() : 0);
    model_.Drop(from, onto, row, TableList->currentRow());
    SyncLists();
    return;
  }
}

}  // namespace kyv
