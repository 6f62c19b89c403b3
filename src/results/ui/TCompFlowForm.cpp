// TCompFlowForm.cpp - the Computational Flow window over FlowWindowModel.
#include "results/ui/TCompFlowForm.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "core/errors/Messages.h"
#include "core/model/BlockRec.h"
#include "core/model/DocumentHooks.h"
#include "core/model/EquationRec.h"
#include "core/model/Globals.h"
#include "core/model/VariableRec.h"
#include "platform/Services.h"
#include "platform/ui/QtText.h"
#include "results/DebugReport.h"
#include "results/ResidualListing.h"

namespace kyv {

// Shows the calculated blocks as a tree of blocks, equation groups and equations with state icons,
// beside a grid of variables and a one-row grid for the chosen equation. The model holds the tree
// and the selection; the items carry only raw pointers and indexes into it, so both are filled and
// dropped together. A click or key release goes through TreeItemChosen, which updates the model
// first and the grids from it. The Prepare methods store what a popup menu was opened on, and the
// menu actions read that later. Work outside the window goes through callbacks that may be unset.
static constexpr int kGroupRole = Qt::UserRole + 1;  // FlowGroupRec*
static constexpr int kEntryRole = Qt::UserRole + 2;  // equation entry, -1
static constexpr int kVarGridWidths[] = {150, 60, 80, 110};
// Both width tables add up to 400, so the equation grid fits the width computed for the variable
// grid.
static constexpr int kEqnGridWidths[] = {100, 100, 75, 75, 50};
static constexpr int kMinWidth = 500;
static constexpr int kMessageInformation = 1;
static constexpr int kMsgModuleVariable = 467;
static constexpr int kIconSize = 16;

// The four state pictures: a green tick, a red cross, a grey question
// mark, an amber exclamation mark.
static QIcon StateIcon(FlowState state) {
  QPixmap pixmap(kIconSize, kIconSize);
  // A new pixmap has undefined contents, so it is cleared before the disc is drawn; the corners
  // stay transparent.
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  QColor fill;
  QString mark;
  switch (state) {
    case FlowState::Satisfied:
      fill = QColor(0x2e, 0x9d, 0x3a);
      mark = QStringLiteral("\u2713");
      break;
    case FlowState::OutsideTolerance:
      fill = QColor(0xd0, 0x21, 0x21);
      mark = QStringLiteral("\u00d7");
      break;
    case FlowState::NeverEvaluated:
      fill = QColor(0x8a, 0x8a, 0x8a);
      mark = QStringLiteral("?");
      break;
    case FlowState::CountMismatch:
      fill = QColor(0xe8, 0x9a, 0x0c);
      mark = QStringLiteral("!");
      break;
  }
  p.setPen(Qt::NoPen);
  p.setBrush(fill);
  p.drawEllipse(1, 1, kIconSize - 2, kIconSize - 2);
  QFont font = p.font();
  font.setBold(true);
  font.setPixelSize(12);
  p.setFont(font);
  p.setPen(Qt::white);
  p.drawText(QRect(0, 0, kIconSize, kIconSize), Qt::AlignCenter, mark);
  return QIcon(pixmap);
}

// Children are set before their parent, so that when the itemExpanded handler moves the current
// item along, a parent that was closed comes last and stays current.
static void ExpandAll(QTreeWidgetItem* item, bool open) {
  for (int i = 0; i < item->childCount(); ++i)
    ExpandAll(item->child(i), open);
  item->setExpanded(open);
}

// Counts the ancestors: 0 for a block, 1 for a group, 2 for an equation or a group's message line.
static int Level(const QTreeWidgetItem* item) {
  int level = 0;
  for (const QTreeWidgetItem* p = item->parent(); p; p = p->parent()) ++level;
  return level;
}

// Null for a block item, which stores 0. The pointer is good only as long as the model keeps its
// tree, which is why DropTree clears both.
static FlowGroupRec* GroupOf(const QTreeWidgetItem* item) {
  return reinterpret_cast<FlowGroupRec*>(
      item->data(0, kGroupRole).value<quintptr>());
}

// Each column takes one pixel more than its width, for the grid line: the variable grid gives 400
// + 4 = 404.
static int GridWidth(const int* widths, int count) {
  int w = 0;
  for (int i = 0; i < count; ++i) w += widths[i] + 1;
  return w;
}

// `widths` must hold at least one entry per header. The columns are fixed and there is no
// horizontal scroll bar, so the caller has to make the grid wide enough.
static QTableWidget* MakeGrid(QWidget* parent, const QString& name,
                              const QStringList& headers, const int* widths) {
  auto* grid = new QTableWidget(0, static_cast<int>(headers.size()), parent);
  grid->setObjectName(name);
  grid->setHorizontalHeaderLabels(headers);
  grid->verticalHeader()->hide();
  grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid->setSelectionMode(QAbstractItemView::SingleSelection);
  grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  for (int c = 0; c < headers.size(); ++c) grid->setColumnWidth(c, widths[c]);
  grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  return grid;
}

TCompFlowForm::TCompFlowForm(QMdiArea* area)
    : DocumentWindow(area, kWinCompFlow, QStringLiteral("Computational Flow")) {
  setObjectName(QStringLiteral("CompFlowForm"));
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  FlowView = new QTreeWidget(this);
  FlowView->setObjectName(QStringLiteral("FlowView"));
  FlowView->setHeaderHidden(true);
  FlowView->setContextMenuPolicy(Qt::CustomContextMenu);
  // Key releases in the tree reach eventFilter, which updates the grids for keyboard moves.
  FlowView->installEventFilter(this);
  layout->addWidget(FlowView, 1);

  auto* panel = new QWidget(this);
  auto* right = new QVBoxLayout(panel);
  right->setContentsMargins(4, 0, 4, 0);
  VariableGrid = MakeGrid(panel, QStringLiteral("VariableGrid"),
                          {QStringLiteral("Variable"), QStringLiteral("Block"),
                           QStringLiteral("Value"), QStringLiteral("Units")},
                          kVarGridWidths);
  // The bold headings mark the same two columns whose cells open GridMenu on a right click.
  for (int c = 0; c < 2; ++c) {
    QTableWidgetItem* h = VariableGrid->horizontalHeaderItem(c);
    QFont bold = h->font();
    bold.setBold(true);
    h->setFont(bold);
  }
  VariableGrid->setContextMenuPolicy(Qt::CustomContextMenu);
  EquationGrid =
      MakeGrid(panel, QStringLiteral("EquationGrid"),
               {QStringLiteral("Abs. Resid"), QStringLiteral("Rel. Resid"),
                QStringLiteral("# Calls"), QStringLiteral("Time(ms)"),
                QStringLiteral("Units")},
               kEqnGridWidths);
  EquationGrid->setRowCount(1);
  EquationGrid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // There is no vertical scroll bar, so the height is set to hold the header and the single row,
  // with 4 pixels to spare.
  EquationGrid->setFixedHeight(
      EquationGrid->horizontalHeader()->sizeHint().height() +
      EquationGrid->rowHeight(0) + 4);
  const int width = GridWidth(kVarGridWidths, 4);
  VariableGrid->setFixedWidth(width);
  EquationGrid->setFixedWidth(width);
  // The 8 pixels are the layout's left and right margins of 4 each.
  panel->setFixedWidth(width + 8);
  right->addWidget(EquationGrid);
  right->addWidget(VariableGrid, 1);
  layout->addWidget(panel);
  panel_ = panel;
  ShowGrids(false, false);

  EquationMenu = new QMenu(this);
  EquationMenu->setObjectName(QStringLiteral("EquationMenu"));
  locate_ = EquationMenu->addAction(QStringLiteral("Locate in Equations Window"),
                                    this, [this] { LocateEquation(); });
  EquationMenu->addAction(QStringLiteral("Variable Information"), this,
                          [this] { EquationVariableInfo(); });
  EquationMenu->addSeparator();
  unit_checking_ =
      EquationMenu->addAction(QStringLiteral("Disable Unit Checking"), this,
                              [this] { ToggleUnitChecking(); });

  RootMenu = new QMenu(this);
  RootMenu->setObjectName(QStringLiteral("RootMenu"));
  // The two actions keep copies of this lambda, since the local is gone when they run. It reads
  // popup_item_ at that moment, so it works on the item the menu was last opened for.
  const auto expand = [this](bool open) {
    QTreeWidgetItem* item = popup_item_;
    if (item == nullptr) return;
    if (Level(item) == 0)
      ExpandAll(item, open);
    else
      item->setExpanded(open);
  };
  show_ = RootMenu->addAction(QStringLiteral("Show All Equations"), this,
                              [expand] { expand(true); });
  hide_ = RootMenu->addAction(QStringLiteral("Hide All Equations"), this,
                              [expand] { expand(false); });
  RootMenu->addSeparator();

  GridMenu = new QMenu(this);
  GridMenu->setObjectName(QStringLiteral("GridMenu"));
  GridMenu->addAction(QStringLiteral("Variable Information"), this,
                      [this] { GridVariableInfo(); });
  // PrepareGridMenu completes this text with the name of the variable's group each time the menu
  // opens.
  select_ = GridMenu->addAction(QStringLiteral("Select "), this,
                                [this] { SelectOriginGroup(); });
  GridMenu->addSeparator();
  locate_table_ =
      GridMenu->addAction(QStringLiteral(" Locate in Parametric Table"), this,
                          [this] {
                            if (grid_var_ && LocateInParametricTable)
                              LocateInParametricTable(grid_var_->IFVarNo);
                          });
  locate_diagram_ = GridMenu->addAction(
      QStringLiteral("Locate in Diagram Window"), this, [this] {
        if (grid_var_ && LocateInDiagram) LocateInDiagram(grid_var_->Name);
      });

  connect(FlowView, &QTreeWidget::itemClicked, this,
          [this](QTreeWidgetItem* item) { TreeItemChosen(item, true); });
  // Opening a node by hand makes it current. While the tree is being filled this is held back, or
  // each expanded item would take the selection in turn.
  connect(FlowView, &QTreeWidget::itemExpanded, this,
          [this](QTreeWidgetItem* item) {
            if (!filling_) FlowView->setCurrentItem(item);
          });
  connect(FlowView, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) {
            QTreeWidgetItem* item = FlowView->itemAt(at);
            if (QMenu* menu = PrepareTreeMenu(item))
              menu->popup(FlowView->viewport()->mapToGlobal(at));
          });
  // The section number is cast straight to FlowColumn, so the grid's columns must stay in the
  // order of that enum.
  connect(VariableGrid->horizontalHeader(), &QHeaderView::sectionClicked, this,
          [this](int column) {
            model_.HeaderClick(static_cast<FlowColumn>(column));
            FillVariableGrid();
          });
  connect(VariableGrid, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) {
            const QModelIndex index = VariableGrid->indexAt(at);
            if (!index.isValid() || index.column() > 1) return;
            if (QMenu* menu = PrepareGridMenu(index.row()))
              menu->popup(VariableGrid->viewport()->mapToGlobal(at));
          });
  model_.OnFound = [this] { ShowFound(); };
  // The tree points into the equations: it closes before they go.
  QPointer<TCompFlowForm> self(this);
  // The hook can outlive the window, so it holds a guarded pointer that turns null when the form
  // is destroyed.
  RegisterDocumentHook(DocumentHook::EquationsFreed, [self] {
    if (self == nullptr) return;
    if (self->IsVisible) self->Hide();
    // Done even if the window was already hidden or hideEvent has just dropped the tree; dropping
    // an empty tree does no harm.
    self->DropTree();
  });
  SubWindow()->setMinimumWidth(kMinWidth);
  SubWindow()->setGeometry(20, 35, 760, 420);
}

void TCompFlowForm::showEvent(QShowEvent* event) {
  DocumentWindow::showEvent(event);
  FormActivate();
}

// The tree is kept when the form is hidden while its sub window stays visible; it goes only when
// the sub window is hidden too.
void TCompFlowForm::hideEvent(QHideEvent* event) {
  DocumentWindow::hideEvent(event);
  // Closed: the next showing builds the tree from the records as they are.
  if (SubWindow() != nullptr && !SubWindow()->isVisible()) DropTree();
}

void TCompFlowForm::DropTree() {
  // The items point into the model's groups, so they are removed before the model is cleared.
  FlowView->clear();
  model_.Clear();
  ShowGrids(false, false);
  // The menu actions test these pointers, so an action that runs after the drop finds null and
  // does nothing.
  popup_eqn_ = nullptr;
  popup_group_ = nullptr;
  popup_item_ = nullptr;
  grid_var_ = nullptr;
}

void TCompFlowForm::FormActivate() {
  // A filled tree is kept as it is on activation; new results show up only after DropTree has
  // emptied the model.
  if (!model_.Tree().Empty()) return;
  model_.Activate(DiagramFlowOptions());
  FillTree();
}

// Turns the model's tree into items. Every item stores its group pointer (0 on a block), and items
// below a group also store their index in Eqns, or -1 for the message line.
void TCompFlowForm::FillTree() {
  filling_ = true;
  FlowView->setUpdatesEnabled(false);
  FlowView->clear();
  QTreeWidgetItem* main = nullptr;
  for (FlowBlockNode& b : model_.Tree().Blocks) {
    auto* root = new QTreeWidgetItem(FlowView, {ToQString(b.Text)});
    root->setData(0, kGroupRole, QVariant::fromValue<quintptr>(0));
    FlowState root_state = FlowState::Satisfied;
    for (auto& g : b.Groups) {
      auto* group = new QTreeWidgetItem(root, {ToQString(g->Text)});
      group->setData(0, kGroupRole,
                     QVariant::fromValue(reinterpret_cast<quintptr>(g.get())));
      group->setIcon(0, StateIcon(g->State));
      // A block shows the state with the highest enum value among its groups, so this relies on
      // FlowState being ordered by severity with Satisfied lowest.
      if (g->State > root_state) root_state = g->State;
      for (std::size_t i = 0; i < g->Eqns.size(); ++i) {
        auto* e = new QTreeWidgetItem(group, {ToQString(g->Eqns[i].text)});
        e->setData(0, kGroupRole,
                   QVariant::fromValue(reinterpret_cast<quintptr>(g.get())));
        e->setData(0, kEntryRole, static_cast<int>(i));
        e->setIcon(0, StateIcon(g->Eqns[i].state));
      }
      if (!g->Message.empty()) {
        auto* m = new QTreeWidgetItem(group, {ToQString(g->Message)});
        m->setData(0, kGroupRole,
                   QVariant::fromValue(reinterpret_cast<quintptr>(g.get())));
        m->setData(0, kEntryRole, -1);
        m->setIcon(0, StateIcon(FlowState::OutsideTolerance));
      }
    }
    root->setIcon(0, StateIcon(root_state));
    // The first block whose text is MAIN, in upper or lower case, is opened at the start; without
    // one the first block is taken.
    if (main == nullptr && b.Text.size() == 4 &&
        QString::fromLatin1(b.Text.c_str()).compare(
            QStringLiteral("MAIN"), Qt::CaseInsensitive) == 0)
      main = root;
  }
  FlowView->collapseAll();
  if (main == nullptr && FlowView->topLevelItemCount() > 0)
    main = FlowView->topLevelItem(0);
  if (main != nullptr) {
    ExpandAll(main, true);
    // Setting the current item does not raise itemClicked, so nothing is selected in the model yet
    // and the grids stay hidden until a click or key.
    FlowView->setCurrentItem(main);
  }
  ShowGrids(false, false);
  FlowView->setUpdatesEnabled(true);
  // Cleared only after the expansion above, whose signals must still be ignored.
  filling_ = false;
}

// Searches the group level only. A null group finds nothing, as each group item holds a real
// pointer.
QTreeWidgetItem* TCompFlowForm::ItemOfGroup(const FlowGroupRec* group) const {
  for (int r = 0; r < FlowView->topLevelItemCount(); ++r) {
    QTreeWidgetItem* root = FlowView->topLevelItem(r);
    for (int i = 0; i < root->childCount(); ++i)
      if (GroupOf(root->child(i)) == group) return root->child(i);
  }
  return nullptr;
}

// Common path for mouse and keyboard. The model's selection is changed first, because the grid
// contents and the visibility tests below are read from it.
void TCompFlowForm::TreeItemChosen(QTreeWidgetItem* item, bool click) {
  if (item == nullptr) return;
  switch (Level(item)) {
    case 0:
      model_.SelectBlock();
      break;
    case 1:
      model_.SelectGroup(GroupOf(item));
      break;
    default: {
      const int entry = item->data(0, kEntryRole).toInt();
      // The message line is passed as one past the last equation: in a group of 3 equations the
      // entries are 0 to 2 and the message is 3.
      model_.SelectEquation(GroupOf(item),
                            entry < 0 ? GroupOf(item)->Eqns.size()
                                      : static_cast<std::size_t>(entry),
                            click);
      break;
    }
  }
  FillVariableGrid();
  // A click decides afresh whether the variable grid is shown; a key keeps it as it was and marks
  // its first row. isVisibleTo also counts the panel, so a hidden panel gives false.
  bool grid = VariableGrid->isVisibleTo(this);
  if (click)
    grid = model_.SelGroupNode() != nullptr && !model_.GridVars().empty();
  else if (VariableGrid->rowCount() > 0)
    VariableGrid->selectRow(0);
  // The equation grid needs an item below a group and a selected equation, so it stays away for
  // blocks and groups.
  ShowGrids(grid, Level(item) >= 2 && model_.SelEquation() != nullptr);
  FillEquationGrid();
}

void TCompFlowForm::ShowGrids(bool variables, bool equation) {
  VariableGrid->setVisible(variables);
  EquationGrid->setVisible(equation);
  // Without a grid the tree takes the whole window.
  panel_->setVisible(variables || equation);
}

void TCompFlowForm::FillVariableGrid() {
  const auto& vars = model_.GridVars();
  VariableGrid->setRowCount(static_cast<int>(vars.size()));
  for (std::size_t r = 0; r < vars.size(); ++r) {
    for (int c = 0; c < 4; ++c) {
      auto* cell = new QTableWidgetItem(
          ToQString(model_.Cell(r, static_cast<FlowColumn>(c))));
      cell->setTextAlignment(Qt::AlignCenter);
      if (c == 1 && model_.IsCurrentOrigin(r)) {
        QFont bold = cell->font();
        bold.setBold(true);
        cell->setFont(bold);
        cell->setForeground(Qt::red);
      }
      // The table owns the cell from here on and deletes the one it replaces, so refilling does
      // not leak.
      VariableGrid->setItem(static_cast<int>(r), c, cell);
    }
  }
}

void TCompFlowForm::FillEquationGrid() {
  const EquationRec* e = model_.SelEquation();
  // The old texts stay in place without an equation; TreeItemChosen hides the grid in that case.
  if (e == nullptr) return;
  // The order must match the headers given to MakeGrid in the constructor.
  const std::string cells[] = {FormatResidual(e->Res),
                               FormatResidual(e->RelRes),
                               FlowCallsText(e->CountUse),
                               std::to_string(e->TimeEqn), FlowUnitsText(*e)};
  for (int c = 0; c < 5; ++c) {
    auto* cell = new QTableWidgetItem(ToQString(cells[c]));
    cell->setTextAlignment(Qt::AlignCenter);
    EquationGrid->setItem(0, c, cell);
  }
}

// Stores the target of the coming menu action and returns the menu to open, or null for empty
// space and message lines. The targets are reset first, so a refused popup cannot leave an
// equation from an earlier one behind.
QMenu* TCompFlowForm::PrepareTreeMenu(QTreeWidgetItem* item) {
  popup_item_ = item;
  popup_eqn_ = nullptr;
  popup_group_ = nullptr;
  if (item == nullptr) return nullptr;
  const int level = Level(item);
  if (level >= 2) {
    const int entry = item->data(0, kEntryRole).toInt();
    FlowGroupRec* group = GroupOf(item);
    if (entry < 0 || group == nullptr ||
        static_cast<std::size_t>(entry) >= group->Eqns.size())
      return nullptr;
    popup_eqn_ = group->Eqns[static_cast<std::size_t>(entry)].equation;
    popup_group_ = group;
    if (popup_eqn_ == nullptr) return nullptr;
    const bool diagram = popup_eqn_->isDiagramEqn;
    locate_->setText(diagram ? QStringLiteral("Locate in Diagram Window")
                             : QStringLiteral("Locate in Equations Window"));
    // An ordinary equation can be located without a callback; a diagram equation needs
    // LocateInDiagram.
    locate_->setEnabled(!diagram || LocateInDiagram != nullptr);
    unit_checking_->setText(popup_eqn_->DoCheckUnits
                                ? QStringLiteral("Disable Unit Checking")
                                : QStringLiteral("Enable Unit Checking"));
    return EquationMenu;
  }
  // RootMenu serves both levels, so texts and enabled states are set anew each time. A group
  // offers only the change still possible; a block offers both, since its groups may be partly
  // open.
  if (level == 1) {
    show_->setText(QStringLiteral("Show Equations"));
    hide_->setText(QStringLiteral("Hide Equations"));
    show_->setEnabled(!item->isExpanded());
    hide_->setEnabled(item->isExpanded());
  } else {
    show_->setText(QStringLiteral("Show All Equations"));
    hide_->setText(QStringLiteral("Hide All Equations"));
    show_->setEnabled(true);
    hide_->setEnabled(true);
  }
  return RootMenu;
}

// Keeps the variable of `row` in grid_var_ for the menu's actions; a row outside the list leaves
// it null and opens no menu.
QMenu* TCompFlowForm::PrepareGridMenu(int row) {
  const auto& vars = model_.GridVars();
  grid_var_ = nullptr;
  if (row < 0 || static_cast<std::size_t>(row) >= vars.size()) return nullptr;
  grid_var_ = vars[static_cast<std::size_t>(row)];
  const std::string name = model_.OriginGroupName(*grid_var_);
  select_->setText(QStringLiteral("Select ") + ToQString(name));
  const FlowGroupRec* origin = model_.OriginGroup(*grid_var_);
  // There is nothing to jump to when the variable has no origin group, when that group is already
  // selected, or when it comes from MINMAX.
  select_->setEnabled(origin != nullptr && origin != model_.SelGroupNode() &&
                      name.find("MINMAX") == std::string::npos &&
                      grid_var_->IFBlock != kOriginMinMax);
  const BlockRec* block =
      model_.SelGroupNode() ? model_.SelGroupNode()->Block : nullptr;
  // Needs a column for this variable in the selected group's block; a result of 0 or less disables
  // the command.
  locate_table_->setEnabled(
      LocateInParametricTable != nullptr && block != nullptr &&
      ParametricColumnOf(*block, grid_var_->IFVarNo) > 0);
  locate_diagram_->setEnabled(LocateInDiagram != nullptr &&
                              grid_var_->IFBlock == kOriginDiagram);
  return GridMenu;
}

void TCompFlowForm::LocateEquation() {
  if (popup_eqn_ == nullptr) return;
  if (popup_eqn_->isDiagramEqn) {
    if (!LocateInDiagram || popup_group_ == nullptr) return;
    std::vector<VariableRec*> vars;
    CollectEqnVars(*popup_group_->Block, *popup_eqn_, vars);
    // A diagram equation has no place in the Equations text, so the diagram is asked for the last
    // variable collected from it.
    if (!vars.empty()) LocateInDiagram(vars.back()->Name);
    return;
  }
  // This only records the request in the editor effects; ApplyEffects then carries it out.
  JumpToEquation(popup_eqn_);
  if (ApplyEffects) ApplyEffects();
}

// Opens the information on `vars` and refills both grids afterwards, even when the dialog was not
// accepted.
void TCompFlowForm::OpenVariableInfo(BlockRec& block,
                                     const std::vector<VariableRec*>& vars) {
  if (!ShowVariableInfo) return;
  const bool ok = ShowVariableInfo(block, VariableNumbers(block, vars));
  // The check itself turns DoCheckUnits on, so an equation with checking disabled is left out or
  // it would be enabled unasked. The empty listing is passed because this window has no listing
  // lines to rewrite.
  if (ok && popup_eqn_ != nullptr && popup_eqn_->DoCheckUnits) {
    ResidualListing none;
    (void)CheckUnitsOnLine(none, block, *popup_eqn_);
  }
  FillVariableGrid();
  FillEquationGrid();
}

// Module variables shown in the main block are named "@<block>\...".
static bool IsModuleVariable(const VariableRec& v) {
  return !v.Name.empty() && v.Name.front() == '@' &&
         v.Name.find('\\') != std::string::npos;
}

void TCompFlowForm::EquationVariableInfo() {
  if (popup_eqn_ == nullptr || popup_group_ == nullptr) return;
  BlockRec& block = *popup_group_->Block;
  std::vector<VariableRec*> vars;
  CollectEqnVars(block, *popup_eqn_, vars);
  const bool main = &block == G().MainBlock;
  // One module variable is enough to refuse the whole equation in the main block; a message is
  // shown in place of the dialog.
  for (const VariableRec* v : vars)
    if (main && IsModuleVariable(*v)) {
      ShowMessageDlg(GetMessageText(kMsgModuleVariable), kMessageInformation,
                     false);
      return;
    }
  OpenVariableInfo(block, vars);
}

void TCompFlowForm::ToggleUnitChecking() {
  if (popup_eqn_ == nullptr) return;
  FlowWindowModel::ToggleUnitChecking(*popup_eqn_);
  // The grid shows the selected equation, so the change is visible there only if the menu was
  // opened on that one.
  FillEquationGrid();
  if (MarkChanged) MarkChanged();
}

// The block that "@<n>\..." names, null when none.
static BlockRec* ModuleBlockOf(const VariableRec& v) {
  const std::size_t slash = v.Name.find('\\');
  // At least one digit must stand between the mark and the backslash, which puts the backslash at
  // index 2 or later.
  if (slash == std::string::npos || slash < 2) return nullptr;
  std::size_t n = 0;
  for (std::size_t i = 1; i < slash; ++i) {
    if (v.Name[i] < '0' || v.Name[i] > '9') return nullptr;
    // The number is a direct index into BlockList: "@12\X" gives 1, then 1 * 10 + 2 = 12. An index
    // beyond the list gives null.
    n = n * 10 + static_cast<std::size_t>(v.Name[i] - '0');
  }
  const auto& blocks = G().BlockList;
  return n < blocks.size() ? blocks[n].get() : nullptr;
}

void TCompFlowForm::GridVariableInfo() {
  FlowGroupRec* group = model_.SelGroupNode();
  if (group == nullptr) return;
  const std::vector<VariableRec*> vars = model_.GridVars();
  // Forgets the equation of an earlier tree popup, so OpenVariableInfo does not check the units of
  // an equation that has nothing to do with this grid.
  popup_eqn_ = nullptr;
  // The first variable decides for the whole grid. If it names an existing module block, that
  // block is opened without a list of variables; otherwise the grid's own variables are shown.
  if (!vars.empty() && group->Block == G().MainBlock &&
      IsModuleVariable(*vars.front())) {
    if (BlockRec* module = ModuleBlockOf(*vars.front())) {
      if (ShowVariableInfo) (void)ShowVariableInfo(*module, std::nullopt);
      FillVariableGrid();
      return;
    }
  }
  OpenVariableInfo(*group->Block, vars);
}

void TCompFlowForm::SelectOriginGroup() {
  if (grid_var_ == nullptr) return;
  FlowGroupRec* origin = model_.OriginGroup(*grid_var_);
  // Without an origin group the search returns null and the selection stays as it is.
  QTreeWidgetItem* item = ItemOfGroup(origin);
  if (item == nullptr) return;
  FlowView->setCurrentItem(item);
  item->setExpanded(true);
  // Called directly because setCurrentItem alone does not reach the model or the grids.
  TreeItemChosen(item, true);
  FlowView->setFocus();
}

// Follows a find in the model, which has already selected the group; going through TreeItemChosen
// would select it again, so only the view is brought in step.
void TCompFlowForm::ShowFound() {
  QTreeWidgetItem* item = ItemOfGroup(model_.SelGroupNode());
  if (item == nullptr) return;
  FlowView->setCurrentItem(item);
  item->setExpanded(true);
  FillVariableGrid();
  ShowGrids(true, false);
  // A negative FoundRow means there is no row to mark.
  if (model_.FoundRow >= 0) VariableGrid->selectRow(model_.FoundRow);
}

bool TCompFlowForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == FlowView && event->type() == QEvent::KeyRelease) {
    // On release the tree has already moved its current item, so this reads the new one. Returning
    // false leaves the event to the tree as well.
    TreeItemChosen(FlowView->currentItem(), false);
    return false;
  }
  return DocumentWindow::eventFilter(watched, event);
}

}  // namespace kyv
