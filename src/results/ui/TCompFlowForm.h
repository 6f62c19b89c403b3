// TCompFlowForm.h - the Computational Flow window: the tree of blocks,
// groups and equations of the last calculation, the grid of the variables
// of the selected group or equation, and the grid of the selected
// equation's residuals, calls, time and unit check; their pop-up menus.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "app/ui/DocumentWindow.h"
#include "results/FlowTree.h"

class QAction;
class QMenu;
class QTableWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace kyv {

class TCompFlowForm : public DocumentWindow {
 public:
  explicit TCompFlowForm(QMdiArea* area);

  // Asked of the main window: apply G().EditorEffects; count the document
  // as changed; open the Variable Information dialog in units mode on a
  // block, listing only the given variables when there are (true when it
  // closed with OK).
  std::function<void()> ApplyEffects;
  std::function<void()> MarkChanged;
  std::function<bool(BlockRec&,
                     std::optional<std::vector<std::int32_t>> rows)>
      ShowVariableInfo;
  // Filled by the Diagram and Parametric table windows; the items that
  // use them are off while they are empty.
  std::function<void(const std::string& name)> LocateInDiagram;
  std::function<void(std::int32_t var_no)> LocateInParametricTable;

  FlowWindowModel& Model() { return model_; }

  // Builds the tree when it is empty (as the window comes up).
  void FormActivate();
  // Empties the tree and hides the grids.
  void DropTree();

  // A click (or key release) on a tree item.
  void TreeItemChosen(QTreeWidgetItem* item, bool click);
  // The pop-up menu of a tree item or of a data row of the variable grid,
  // set up for it but not shown.
  QMenu* PrepareTreeMenu(QTreeWidgetItem* item);
  QMenu* PrepareGridMenu(int row);

  // The equation menu's commands on the equation of the last tree menu.
  void LocateEquation();
  void EquationVariableInfo();
  void ToggleUnitChecking();
  // The variable grid menu's commands on the row of the last grid menu.
  void GridVariableInfo();
  void SelectOriginGroup();

  // DocumentWindow
  ReplaceTarget* SearchTarget() override { return &model_; }

  QTreeWidget* FlowView = nullptr;
  QTableWidget* VariableGrid = nullptr;
  QTableWidget* EquationGrid = nullptr;
  QMenu* EquationMenu = nullptr;
  QMenu* RootMenu = nullptr;
  QMenu* GridMenu = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void FillTree();
  QTreeWidgetItem* ItemOfGroup(const FlowGroupRec* group) const;
  void ShowGrids(bool variables, bool equation);
  void FillVariableGrid();
  void FillEquationGrid();
  void ShowFound();
  void OpenVariableInfo(BlockRec& block,
                        const std::vector<VariableRec*>& vars);

  FlowWindowModel model_;
  QWidget* panel_ = nullptr;  // holds both grids
  bool filling_ = false;      // the tree is being built
  EquationRec* popup_eqn_ = nullptr;
  FlowGroupRec* popup_group_ = nullptr;
  QTreeWidgetItem* popup_item_ = nullptr;
  VariableRec* grid_var_ = nullptr;
  QAction* locate_ = nullptr;
  QAction* unit_checking_ = nullptr;
  QAction* show_ = nullptr;
  QAction* hide_ = nullptr;
  QAction* select_ = nullptr;
  QAction* locate_table_ = nullptr;
  QAction* locate_diagram_ = nullptr;
};

}  // namespace kyv
