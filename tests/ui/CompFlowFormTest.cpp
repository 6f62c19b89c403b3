// CompFlowFormTest.cpp - the Computational Flow window driven through its
// widgets: tree clicks and the grids they show, the equation menu's items,
// the unit-check toggle, header clicks, and in the desktop program the
// Windows menu item and Search > Find.
#include <QAction>
#include <QHeaderView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "DesktopFixture.h"
#include "ProgramFixture.h"
#include "app/CalculationCommands.h"
#include "app/ui/MainWindow.h"
#include "core/document/Disposal.h"
#include "core/model/BlockRec.h"
#include "core/model/EquationRec.h"
#include "core/model/Globals.h"
#include "core/ui/TFindDialog.h"
#include "editor/ui/TOwnerDrawMemo.h"
#include "platform/ui/QtText.h"
#include "results/ui/TCompFlowForm.h"

namespace kyv {
namespace KYV_TEST_UID {

// Solves small equation systems, shows TCompFlowForm on the result and compares its tree, grids
// and menus with hand-worked block numbers or with the records under G(). In this fixture the form
// sits in a bare QMdiArea; Solve has to run before a tree item is looked up, because the tree is
// built from the solved records when the form is shown. Item pointers belong to that tree and are
// worthless once the window closes. The second fixture runs the same form inside the main window,
// where solving and checking must make it drop the tree.
class CompFlowFormTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    area_ = std::make_unique<QMdiArea>();
    // The area is shown and exposed before a test starts, since the tests send mouse clicks to
    // real positions and ask isVisible, which needs visible parents.
    area_->resize(900, 500);
    area_->show();
    form_ = new TCompFlowForm(area_.get());  // owned by the area
    form_->MarkChanged = [this] { ++changed_; };
    ASSERT_TRUE(QTest::qWaitForWindowExposed(area_.get()));
  }
  // Deleting the area deletes the form too, so form_ must not be used after this.
  void TearDown() override { area_.reset(); }

  void Solve(const std::string& equations) {
    SetEquations(equations);
    (void)RunSolveCommand(CalcWindowsRec{});
    ASSERT_FALSE(HasError(ErrorState()));
    // Showing comes after solving, so the tree is built from the new records. The fixed size that
    // follows gives the clicks the same layout in all the tests.
    form_->Show();
    form_->SubWindow()->resize(800, 420);
  }

  // The first tree item whose text starts with `text`.
  QTreeWidgetItem* ItemStarting(const std::string& text) const {
    // The iterator goes through the tree from the top, parents before children. The match is
    // case-sensitive, so "b" finds the equation b=a+2 and passes over an item that begins with
    // "Block".
    QTreeWidgetItemIterator it(form_->FlowView);
    for (; *it; ++it)
      if (FromQString((*it)->text(0)).rfind(text, 0) == 0) return *it;
    // This marks the test as failed without stopping it; the null goes back to the caller.
    ADD_FAILURE() << "no tree item " << text;
    return nullptr;
  }

  void Click(QTreeWidgetItem* item) {
    // An item scrolled out of sight has a rectangle outside the viewport and the click would miss
    // it. visualItemRect gives viewport coordinates, which is why the click goes to the viewport
    // and not to the tree.
    form_->FlowView->scrollToItem(item);
    const QRect r = form_->FlowView->visualItemRect(item);
    QTest::mouseClick(form_->FlowView->viewport(), Qt::LeftButton, {},
                      r.center());
  }

  std::string GridText(const QTableWidget* grid, int row, int col) const {
    const QTableWidgetItem* item = grid->item(row, col);
    // A cell that has no item reads as an empty string, so a missing cell shows up as a failed
    // comparison.
    return item ? FromQString(item->text()) : std::string();
  }

  std::unique_ptr<QMdiArea> area_;
  TCompFlowForm* form_ = nullptr;
  int changed_ = 0;
};

TEST_F(CompFlowFormTest, TreeClicksShowTheGrids) {
  // The first two equations share x and y and must be solved together (x = 2, y = 1), which makes
  // them block 1. Then c = 4 follows by itself as block 2.
  Solve("x + y = 3\nx - y^3 = 1\nc = x + 2\n");
  // Main comes up expanded, no grid shown.
  QTreeWidgetItem* main = form_->FlowView->topLevelItem(0);
  ASSERT_NE(main, nullptr);
  EXPECT_EQ(main->text(0), QStringLiteral("Main"));
  EXPECT_TRUE(main->isExpanded());
  EXPECT_FALSE(form_->VariableGrid->isVisible());
  EXPECT_FALSE(form_->EquationGrid->isVisible());

  QTreeWidgetItem* block = ItemStarting("Block 1 (");
  ASSERT_NE(block, nullptr);
  Click(block);
  EXPECT_TRUE(form_->VariableGrid->isVisible());
  EXPECT_FALSE(form_->EquationGrid->isVisible());
  ASSERT_EQ(form_->VariableGrid->rowCount(), 2);
  EXPECT_EQ(GridText(form_->VariableGrid, 0, 0), "x");
  EXPECT_EQ(GridText(form_->VariableGrid, 0, 1), "1");
  // Bold red marks a variable solved in the group on show. Further down, under c=x+2, the 2 of c
  // is bold while the 1 of x is not, because x came from block 1.
  EXPECT_TRUE(form_->VariableGrid->item(0, 1)->font().bold());
  EXPECT_EQ(form_->VariableGrid->item(0, 1)->foreground().color(),
            QColor(Qt::red));

  // c = x + 2 is solved after x, in a block of its own.
  QTreeWidgetItem* eqn = ItemStarting("c=x");
  ASSERT_NE(eqn, nullptr);
  Click(eqn);
  EXPECT_TRUE(form_->VariableGrid->isVisible());
  EXPECT_TRUE(form_->EquationGrid->isVisible());
  ASSERT_EQ(form_->VariableGrid->rowCount(), 2);
  EXPECT_EQ(GridText(form_->VariableGrid, 0, 0), "c");
  EXPECT_EQ(GridText(form_->VariableGrid, 0, 1), "2");
  EXPECT_TRUE(form_->VariableGrid->item(0, 1)->font().bold());
  EXPECT_EQ(GridText(form_->VariableGrid, 1, 0), "x");
  EXPECT_EQ(GridText(form_->VariableGrid, 1, 1), "1");
  EXPECT_FALSE(form_->VariableGrid->item(1, 1)->font().bold());
  const EquationRec* c = G().MainBlock->LastEqnHndl;
  // Makes sure the last record really is c before its numbers serve as the expected values. The
  // compiled text has no spaces, hence "c=x+2".
  ASSERT_EQ(c->PEqn, "c=x+2");
  EXPECT_EQ(GridText(form_->EquationGrid, 0, 2), std::to_string(c->CountUse));
  EXPECT_EQ(GridText(form_->EquationGrid, 0, 4), "OK ");
  // The residuals are compared through the form's own formatter, so the test does not depend on
  // the exact digits the solver ends with.
  EXPECT_EQ(GridText(form_->EquationGrid, 0, 0), FormatResidual(c->Res));
  EXPECT_EQ(GridText(form_->EquationGrid, 0, 1), FormatResidual(c->RelRes));

  Click(main);
  EXPECT_FALSE(form_->VariableGrid->isVisible());
  EXPECT_FALSE(form_->EquationGrid->isVisible());
}

TEST_F(CompFlowFormTest, EquationMenuItems) {
  Solve("a = 3\nb = a + 2\nc = b*a\n");
  EquationRec* b = G().MainBlock->FirstEqnHndl->NextEqn;
  ASSERT_EQ(b->PEqn.rfind("b", 0), 0u) << b->PEqn;
  // Both flags are set on the record after solving, and the menu picks them up when it is
  // prepared: the first turns item 0 towards the Diagram window, the second makes item 3 offer to
  // enable the check.
  b->isDiagramEqn = true;
  b->DoCheckUnits = false;
  QMenu* menu = form_->PrepareTreeMenu(ItemStarting("b"));
  ASSERT_EQ(menu, form_->EquationMenu);
  // The list is kept for the second equation as well: preparing the menu again changes the texts
  // of these same four actions and does not replace them.
  const QList<QAction*> items = menu->actions();
  ASSERT_EQ(items.size(), 4);
  EXPECT_EQ(items[0]->text(), QStringLiteral("Locate in Diagram Window"));
  EXPECT_FALSE(items[0]->isEnabled());  // no Diagram window yet
  EXPECT_EQ(items[1]->text(), QStringLiteral("Variable Information"));
  EXPECT_EQ(items[3]->text(), QStringLiteral("Enable Unit Checking"));
  items[3]->trigger();
  EXPECT_TRUE(b->DoCheckUnits);
  EXPECT_EQ(changed_, 1);

  menu = form_->PrepareTreeMenu(ItemStarting("c"));
  ASSERT_EQ(menu, form_->EquationMenu);
  EXPECT_EQ(items[0]->text(), QStringLiteral("Locate in Equations Window"));
  EXPECT_TRUE(items[0]->isEnabled());
  EXPECT_EQ(items[3]->text(), QStringLiteral("Disable Unit Checking"));

  // Groups and blocks get the show and hide menu.
  QTreeWidgetItem* group = ItemStarting("Single");
  menu = form_->PrepareTreeMenu(group);
  ASSERT_EQ(menu, form_->RootMenu);
  EXPECT_EQ(menu->actions()[0]->text(), QStringLiteral("Show Equations"));
  EXPECT_FALSE(menu->actions()[0]->isEnabled());  // expanded
  EXPECT_TRUE(menu->actions()[1]->isEnabled());
  menu->actions()[1]->trigger();
  EXPECT_FALSE(group->isExpanded());
  menu = form_->PrepareTreeMenu(form_->FlowView->topLevelItem(0));
  EXPECT_EQ(menu->actions()[0]->text(), QStringLiteral("Show All Equations"));
  // On the top item the command also opens the groups below it, so the group collapsed a moment
  // ago is expanded again.
  menu->actions()[0]->trigger();
  EXPECT_TRUE(group->isExpanded());
}

// Module variables go to the Variable Info command instead (message 467).
TEST_F(CompFlowFormTest, ModuleVariableAsksForTheVariableInfoCommand) {
  Solve(
      "MODULE Twice(p : q)\n  q = 2*p\nEND\n"
      "CALL Twice(5 : w)\n");
  int opened = 0;
  form_->ShowVariableInfo = [&opened](BlockRec&,
                                          std::optional<std::vector<std::int32_t>>) {
    ++opened;
    return false;
  };
  QTreeWidgetItemIterator it(form_->FlowView);
  QTreeWidgetItem* module_eqn = nullptr;
  // Looks for an equation, at least two levels below the top, whose group belongs to the main
  // program and whose text has a backslash, the mark of a module variable. The group record is
  // stored in the item as a pointer-sized integer.
  for (; *it; ++it) {
    const FlowGroupRec* g = reinterpret_cast<FlowGroupRec*>(
        (*it)->data(0, Qt::UserRole + 1).value<quintptr>());
    if ((*it)->parent() && (*it)->parent()->parent() && g &&
        g->Block == G().MainBlock && (*it)->text(0).contains(QLatin1Char('\\')))
      module_eqn = *it;
  }
  ASSERT_NE(module_eqn, nullptr);
  // EquationVariableInfo takes no argument, so the menu has to be prepared for the equation first.
  ASSERT_EQ(form_->PrepareTreeMenu(module_eqn), form_->EquationMenu);
  auto& services = static_cast<ScriptedServices&>(*G().services);
  // Counting the message boxes beforehand shows that the command adds exactly one, whatever came
  // earlier.
  const std::size_t boxes = services.boxes.size();
  form_->EquationVariableInfo();
  EXPECT_EQ(opened, 0);
  ASSERT_EQ(services.boxes.size(), boxes + 1);
  EXPECT_EQ(services.boxes.back().text,
            "This equation involves a variable in a Module.  Please use the "
            "Variable Info command (Options menu) to change or view the "
            "variables.");
}

TEST_F(CompFlowFormTest, BlockHeaderClicksSortTheGrid) {
  // zz a constant, c solved alone, a and b together in block 1.
  Solve("zz = 2\nc = zz*3\na + b = c + zz\na - b^3 = 1\n");
  Click(ItemStarting("Block 1 ("));
  ASSERT_TRUE(form_->VariableGrid->isVisible());
  const auto column = [this](int c) {
    std::vector<std::string> out;
    for (int r = 0; r < form_->VariableGrid->rowCount(); ++r)
      out.push_back(GridText(form_->VariableGrid, r, c));
    return out;
  };
  using Texts = std::vector<std::string>;
  // The block's equations also use c and zz, so the grid lists four variables although the block
  // solves just a and b. They start in name order.
  EXPECT_EQ(column(0), (Texts{"a", "b", "c", "zz"}));
  QHeaderView* header = form_->VariableGrid->horizontalHeader();
  const QPoint block(header->sectionViewportPosition(1) + 5,
                     header->height() / 2);
  QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, block);
  // The first click sorts by order of solution, not by text, which would put "1" before "Const".
  // The second click reverses this and the third returns to name order.
  EXPECT_EQ(column(1), (Texts{"Const", "Single", "1", "1"}));
  QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, block);
  EXPECT_EQ(column(1), (Texts{"1", "1", "Single", "Const"}));
  QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, block);
  EXPECT_EQ(column(0), (Texts{"a", "b", "c", "zz"}));
}

// The grid menu's "Select" item names the group that solves the variable
// and makes it current; closing drops the tree, the next showing builds it
// from the records as they are then.
TEST_F(CompFlowFormTest, SelectOriginGroupAndReopen) {
  Solve("zz = 2\nc = zz*3\na + b = c + zz\na - b^3 = 1\n");
  Click(ItemStarting("Block 1 ("));
  ASSERT_EQ(form_->VariableGrid->rowCount(), 4);
  ASSERT_EQ(GridText(form_->VariableGrid, 2, 0), "c");
  QMenu* menu = form_->PrepareGridMenu(2);
  ASSERT_EQ(menu, form_->GridMenu);
  QAction* select = menu->actions()[1];
  EXPECT_EQ(select->text(), QStringLiteral("Select Single Unknown Equations"));
  EXPECT_TRUE(select->isEnabled());
  EXPECT_FALSE(menu->actions()[3]->isEnabled());  // no table run
  EXPECT_FALSE(menu->actions()[4]->isEnabled());  // not a Diagram input
  form_->PrepareGridMenu(0);  // a: solved in the current group
  EXPECT_EQ(select->text(), QStringLiteral("Select Block 1"));
  EXPECT_FALSE(select->isEnabled());
  // The menu was last prepared for a, whose Select item is off. It has to be prepared for row 2
  // again, or the trigger would not reach c.
  form_->PrepareGridMenu(2);
  select->trigger();
  ASSERT_NE(form_->Model().SelGroupNode(), nullptr);
  EXPECT_EQ(form_->Model().SelGroupNode()->ID, kSingleGroupID);
  EXPECT_EQ(form_->FlowView->currentItem()->text(0),
            QStringLiteral("Single Unknown Equations"));
  EXPECT_EQ(GridText(form_->VariableGrid, 0, 0), "c");

  form_->SubWindow()->close();  // hides
  EXPECT_EQ(form_->FlowView->topLevelItemCount(), 0);
  EXPECT_TRUE(form_->Model().Tree().Empty());
  // Solve shows the same form again. Both new equations fall into block 1 (p = 2, q = 1), so Main
  // has one group with two equations and nothing is left of the old tree.
  Solve("p + q = 3\np - q^3 = 1\n");
  EXPECT_EQ(ItemStarting("Block 1 (")->childCount(), 2);
  EXPECT_EQ(form_->FlowView->topLevelItem(0)->childCount(), 1);
}

// Equations freed by a change that needs a new compile: the window closes
// first, letting the tree go.
TEST_F(CompFlowFormTest, FreedEquationsCloseTheWindow) {
  Solve("x + y = 3\nx - y^3 = 1\n");
  ASSERT_GT(form_->FlowView->topLevelItemCount(), 0);
  Click(ItemStarting("x+y"));
  // An equation must be selected beforehand, otherwise finding no selection after the disposal
  // would prove nothing.
  ASSERT_NE(form_->Model().SelEquation(), nullptr);
  DisposeCompiledEquations(1);
  EXPECT_FALSE(form_->IsVisible);
  EXPECT_EQ(form_->FlowView->topLevelItemCount(), 0);
  EXPECT_EQ(form_->Model().SelEquation(), nullptr);
  EXPECT_TRUE(form_->Model().Tree().Empty());
}

class CompFlowWindowTest : public ScriptedWindowTest {
 protected:
  void SetUp() override {
    DesktopTest::SetUp();
    // A fatal failure inside StartScripted would leave just that helper; the wrapper makes SetUp
    // stop as well, and the test body is then skipped.
    ASSERT_NO_FATAL_FAILURE(StartScripted(900, 650));
  }
  QAction* Item(const char* name) const {
    return w_->findChild<QAction*>(QString::fromLatin1(name));
  }
};

// The Windows menu shows the window; Search > Find opens the Find dialog
// on it, and the dialog's Find Next goes through its groups.
TEST_F(CompFlowWindowTest, WindowsMenuAndFind) {
  w_->EquationsEditor()->setPlainText(
      QStringLiteral("a + b = 3\na - b^3 = 1\nc = a + 1\n"));
  // setPlainText leaves the document marked as unmodified, so the flag is set by hand to make the
  // text count as typed.
  w_->EquationsEditor()->document()->setModified(true);
  w_->OnSolve();
  w_->PrepareWindowsMenu();
  ASSERT_TRUE(Item("ComputationalFlow1")->isEnabled());
  Item("ComputationalFlow1")->trigger();
  auto* form = dynamic_cast<TCompFlowForm*>(w_->WindowSlots().At(14));
  ASSERT_NE(form, nullptr);
  EXPECT_TRUE(form->IsVisible);
  EXPECT_GT(form->FlowView->topLevelItemCount(), 0);

  w_->PrepareSearchMenu();
  ASSERT_TRUE(Item("Find1")->isEnabled());
  // With this window in front and nothing searched for yet, Find is on but Next is off.
  EXPECT_FALSE(Item("Next1")->isEnabled());
  Item("Find1")->trigger();
  TFindDialog* find = w_->FindDialog();
  ASSERT_NE(find, nullptr);
  EXPECT_TRUE(find->isVisible());
  EXPECT_FALSE(find->WholeWord()->isVisible());
  find->FindWhat()->setText(QStringLiteral("a"));
  find->FindNextClick();
  ASSERT_NE(form->Model().SelGroupNode(), nullptr);
  EXPECT_EQ(form->Model().SelGroupNode()->ID, 1);
  EXPECT_TRUE(form->VariableGrid->isVisible());
  EXPECT_FALSE(form->EquationGrid->isVisible());
  ASSERT_GE(form->VariableGrid->currentRow(), 0);
  EXPECT_EQ(
      form->VariableGrid->item(form->VariableGrid->currentRow(), 0)->text(),
      QStringLiteral("a"));
  // The second search goes on from the group found before. Block 1 solves a, and the next group
  // uses it in c = a + 1.
  find->FindNextClick();
  EXPECT_EQ(form->Model().SelGroupNode()->ID, 2);  // c = a + 1
  find->close();

  // Solve and Check close it before they compile.
  w_->OnSolve();
  EXPECT_FALSE(form->IsVisible);
  EXPECT_TRUE(form->Model().Tree().Empty());
  // Opened again so that Check, like Solve before it, meets a filled tree. The form pointer still
  // holds, because closing hides the window and does not delete it.
  Item("ComputationalFlow1")->trigger();
  ASSERT_FALSE(form->Model().Tree().Empty());
  w_->OnCheckFormat();
  EXPECT_FALSE(form->IsVisible);
  EXPECT_TRUE(form->Model().Tree().Empty());
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
