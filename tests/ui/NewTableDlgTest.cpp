// NewTableDlgTest.cpp - the New Parametric Table, Insert/Delete Variables
// and Delete Tables dialogs in the desktop program: the Tables menu's items
// and the tool-bar button, a table made by mouse and keyboard, the refused
// name, the selector, and deleting Parametric and Lookup tables.
#include "DesktopFixture.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/ui/MainWindow.h"
#include "core/model/Globals.h"
#include "core/model/TableRecs.h"
#include "editor/ui/TOwnerDrawMemo.h"
#include "tables/NewTable.h"
#include "tables/TableForm.h"
#include "tables/TableSelector.h"
#include "tables/data/LookupTableFile.h"
#include "tables/ui/TDeleteTableDlg.h"
#include "tables/ui/TNewTableDlg.h"
#include "tables/ui/TTableForm.h"
#include "tables/ui/TableGridModel.h"
#include "tables/ui/TableSelectorWidget.h"
#include "ModalPoll.h"

namespace kyv {
namespace KYV_TEST_UID {

// Drives the table dialogs through the main window's actions and simulated mouse clicks, then
// checks the global table lists, the table window and the recorded commands. A dialog runs its own
// event loop inside trigger(), so WithDialog registers a callback first and runs it while the
// dialog is up; the callback has to end the dialog with OK, Delete or reject(). NewTableByMenu
// makes the starting tables for most tests, from the variables A, B and C that these equations
// define. Two tests build the dialog themselves and work on it without a modal loop.
constexpr char kEquations[] = "A = 1\nB = A + 2\nC = B*A\n";

class NewTableDlgTest : public ScriptedWindowTest {
 protected:
  void SetUp() override {
    DesktopTest::SetUp();
    // A fatal failure inside a helper returns only from that helper, so this wrapper is what stops
    // SetUp before w_ is used.
    ASSERT_NO_FATAL_FAILURE(StartScripted(900, 700));
    w_->EquationsEditor()->setPlainText(QString::fromLatin1(kEquations));
    // Setting the text from code leaves the modified flag clear, so it is raised by hand, as
    // typing would do.
    w_->EquationsEditor()->document()->setModified(true);
    // Keeps each recorded command as exact text, in order. The lambda holds this, so the hook must
    // not run once the fixture is gone.
    G().MacroMemoAdd = [this](const std::string& s) { recorded_.push_back(s); };
  }

  // Looks the action up by object name among all descendants of the window; an unknown name gives
  // null, which WithDialog reports as a failure.
  QAction* Action(const char* name) const {
    return w_->findChild<QAction*>(QString::fromLatin1(name));
  }

  // Triggers `item` and hands the modal dialog of type D it opens to `act`.
  template <typename D>
  void WithDialog(QAction* item, const std::function<void(D&)>& act) {
    ASSERT_NE(item, nullptr);
    bool seen = false;
    // Has to come before trigger(), which does not return until the dialog closes. The lambda
    // returns nothing, so the poller runs it once and then stops.
    WhenModalOpens<D>([&](D& dialog) {
      seen = true;
      act(dialog);
    });
    // A disabled action ignores trigger(); no dialog opens then, and seen stays false.
    item->trigger();
    // Without this check a dialog that never opened would let the test pass with none of the
    // checks in act having run.
    EXPECT_TRUE(seen);
  }

  // Clicks the item of `list` whose text is `text`.
  static void ClickRow(QListWidget* list, const char* text) {
    const auto found = list->findItems(QString::fromLatin1(text),
                                       Qt::MatchExactly);
    // The match must be unique, so a missing or doubled name fails here instead of clicking some
    // other row.
    ASSERT_EQ(found.size(), 1) << text;
    const QRect rect = list->visualItemRect(found.front());
    // visualItemRect is in viewport coordinates, so the click goes to the viewport and not to the
    // list. The row must be scrolled into view for its centre to be hit.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
  }

  // Gives the texts in display order, so a comparison checks the column order as well as the
  // contents.
  static std::vector<std::string> Rows(const QListWidget* list) {
    std::vector<std::string> rows;
    for (int i = 0; i < list->count(); ++i)
      rows.push_back(list->item(i)->text().toStdString());
    return rows;
  }

  // A Parametric table of `name` made through the menu with columns A, B.
  void NewTableByMenu(const char* name, int runs) {
    WithDialog<TNewTableDlg>(
        Action("NewParametricTable1"), [&](TNewTableDlg& dlg) {
          dlg.TableNameEdit->setText(QString::fromLatin1(name));
          dlg.SpinRuns->setValue(runs);
          ClickRow(dlg.VarList, "A");
          // This click has no modifier key, yet it adds B to the selection and keeps A, so one
          // press of Include takes both.
          ClickRow(dlg.VarList, "B");
          QTest::mouseClick(dlg.IncludeBtn, Qt::LeftButton);
          QTest::mouseClick(dlg.OKBtn, Qt::LeftButton);
        });
  }

  // Not cleared within a test, so a comparison covers every command recorded since SetUp.
  std::vector<std::string> recorded_;
};

TEST_F(NewTableDlgTest, MenuItemsAndButtonFollowTheRegisteredDialogs) {
  w_->Idle();
  w_->PrepareTablesMenu();
  EXPECT_TRUE(Action("NewParametricTable1")->isEnabled());
  // With no tables yet, the items that work on an existing table are off while those that make one
  // are on.
  EXPECT_FALSE(Action("InsertDeleteVars1")->isEnabled());
  EXPECT_FALSE(Action("DeleteParametricTable1")->isEnabled());
  EXPECT_FALSE(Action("DeleteLookupTable1")->isEnabled());
  EXPECT_TRUE(Action("NewTableButton1")->isEnabled());
  NewTableByMenu("T", 10);
  (void)AddLookupTable(2, 2);
  // Brings the item states up to date again, now that there is one table of each kind.
  w_->PrepareTablesMenu();
  EXPECT_TRUE(Action("InsertDeleteVars1")->isEnabled());
  EXPECT_TRUE(Action("DeleteParametricTable1")->isEnabled());
  EXPECT_TRUE(Action("DeleteLookupTable1")->isEnabled());
}

TEST_F(NewTableDlgTest, NewTableByMouseShowsTheTableAndRecordsIt) {
  NewTableByMenu("T", 10);
  const auto& list = G().TableLists[kParametricKind];
  ASSERT_EQ(list.size(), 1U);
  EXPECT_EQ(list[0]->Name, "T");
  EXPECT_EQ(list[0]->NR, 10);
  ASSERT_EQ(list[0]->Links.size(), 2U);
  EXPECT_EQ(list[0]->Links[0]->Title, "A");
  EXPECT_EQ(list[0]->Links[1]->Title, "B");
  auto* form =
      dynamic_cast<TTableForm*>(w_->WindowSlots().At(kSlotParametric));
  ASSERT_NE(form, nullptr);
  EXPECT_TRUE(form->IsVisible);
  // Each column name is followed by a blank, so the trailing one belongs to the expected text.
  EXPECT_EQ(recorded_, std::vector<std::string>{"NewTable 'T'  Runs=10 A B "});
  // The tool-bar button opens the same dialog, proposing the next name.
  WithDialog<TNewTableDlg>(Action("NewTableButton1"), [](TNewTableDlg& dlg) {
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("New Parametric Table"));
    // The one existing table is called T, and still the proposal is "Table 2", not "Table 1".
    EXPECT_EQ(dlg.TableNameEdit->text(), QStringLiteral("Table 2"));
    // The name box is already filled, so a name alone does not enable OK while no variable has
    // been included.
    EXPECT_FALSE(dlg.OKBtn->isEnabled());
    EXPECT_FALSE(dlg.Apply->isVisible());
    dlg.reject();
  });
}

TEST_F(NewTableDlgTest, EmptyNameKeepsTheDialogOpenWithFocusOnIt) {
  WithDialog<TNewTableDlg>(
      Action("NewParametricTable1"), [](TNewTableDlg& dlg) {
        ClickRow(dlg.VarList, "C");
        // C is only selected and Include is not pressed; the double click on the first row brings
        // both across, giving 2 rows.
        QTest::mouseDClick(
            dlg.VarList->viewport(), Qt::LeftButton, {},
            dlg.VarList->visualItemRect(dlg.VarList->item(0)).center());
        EXPECT_EQ(Rows(dlg.TableList).size(), 2U);
        // Two variables are in the list, so the blank name is the only thing left for OK to
        // refuse.
        dlg.TableNameEdit->setText(QStringLiteral("   "));
        QTest::mouseClick(dlg.OKBtn, Qt::LeftButton);
        EXPECT_TRUE(dlg.isVisible());
        EXPECT_EQ(dlg.focusWidget(), dlg.TableNameEdit);
        // The refused OK left the dialog running, and trigger() would not return without this.
        dlg.reject();
      });
  EXPECT_TRUE(G().TableLists[kParametricKind].empty());
}

TEST_F(NewTableDlgTest, InsertDeleteVarsChangesTheChosenTables) {
  NewTableByMenu("T1", 4);
  // T2 is made last and is current when the dialog opens, hence the table number 2 expected at the
  // end.
  NewTableByMenu("T2", 5);
  WithDialog<TNewTableDlg>(Action("InsertDeleteVars1"), [](TNewTableDlg& dlg) {
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Insert/Delete Variables"));
    EXPECT_TRUE(dlg.Apply->isVisible());
    EXPECT_TRUE(dlg.TableIDBox->isEnabled());
    EXPECT_FALSE(dlg.TableNameEdit->isVisible());
    EXPECT_EQ(Rows(dlg.TableList), (std::vector<std::string>{"A", "B"}));
    // Entry 0 stands for all tables, so the edits below reach T1 as well as the current T2.
    dlg.TableIDBox->ClickItem(0, /*shift=*/false);
    EXPECT_EQ(dlg.Model().Selector().Summary(), "All (2) tables selected");
    ClickRow(dlg.VarList, "C");
    QTest::mouseClick(dlg.IncludeBtn, Qt::LeftButton);
    // The list goes from A, B to A, B, C with the Include above, and to B, C once A is excluded.
    ClickRow(dlg.TableList, "A");
    QTest::mouseClick(dlg.ExcludeBtn, Qt::LeftButton);
    QTest::mouseClick(dlg.OKBtn, Qt::LeftButton);
  });
  for (const auto& table : G().TableLists[kParametricKind]) {
    ASSERT_EQ(table->Links.size(), 2U) << table->Name;
    EXPECT_EQ(table->Links[0]->Title, "B");
    EXPECT_EQ(table->Links[1]->Title, "C");
  }
  // The table current at opening stays current.
  EXPECT_EQ(TableForms()[kParametricKind]->MultipleTableID(), 2);
}

TEST_F(NewTableDlgTest, SelectorWithoutATableDisablesOkAndApply) {
  NewTableByMenu("T1", 4);
  NewTableByMenu("T2", 4);
  TNewTableDlg dlg(w_, /*insert_vars=*/true);
  TableSelectorWidget* box = dlg.TableIDBox;
  // Two tables give three entries: the one for all tables at index 0, then T1 and T2.
  ASSERT_EQ(box->count(), 3);
  EXPECT_EQ(box->itemData(0, Qt::UserRole).toInt(),
            static_cast<int>(SelectorState::AllTables));
  EXPECT_EQ(box->itemData(2, Qt::UserRole).toInt(),
            static_cast<int>(SelectorState::Selected));
  // A shift click on a selected entry takes it out of the selection. T2 was the only table chosen,
  // so none is left.
  box->ClickItem(2, /*shift=*/true);
  EXPECT_EQ(box->itemData(2, Qt::UserRole).toInt(),
            static_cast<int>(SelectorState::Unselected));
  EXPECT_EQ(dlg.Model().Selector().Summary(), "none of the tables is selected");
  EXPECT_FALSE(dlg.OKBtn->isEnabled());
  EXPECT_FALSE(dlg.Apply->isEnabled());
  dlg.reject();
}

TEST_F(NewTableDlgTest, InsertColumnCommandTurnsTheSelectorOff) {
  NewTableByMenu("T1", 4);
  NewTableByMenu("T2", 4);
  TNewTableDlg dlg(w_, /*insert_vars=*/true, /*name_box_enabled=*/false,
                   /*add_after_column=*/1);
  EXPECT_FALSE(dlg.TableIDBox->isEnabled());
  ClickRow(dlg.VarList, "C");
  QTest::mouseClick(dlg.IncludeBtn, Qt::LeftButton);
  // Column 1 is A, so C goes in right behind it, where the plain Insert/Delete dialog would put it
  // after B.
  EXPECT_EQ(Rows(dlg.TableList), (std::vector<std::string>{"A", "C", "B"}));
  dlg.reject();
}

// The table window's Insert Column items open Insert/Delete Variables with
// the selector off and new columns going in beside the header's column.
TEST_F(NewTableDlgTest, TableInsertColumnItemsOpenTheDialogAtTheColumn) {
  NewTableByMenu("T1", 4);
  auto* form =
      dynamic_cast<TTableForm*>(w_->WindowSlots().At(kSlotParametric));
  ASSERT_NE(form, nullptr);
  struct Case {
    const char* item;
    std::int32_t column;
    std::vector<std::string> table_list;
  };
  // Right of column 1 and left of column 2 are the same gap, so both expect A, C, B; the other two
  // cases cover the outer ends.
  const Case cases[] = {
      {"Insert Column to the Left", 1, {"C", "A", "B"}},
      {"Insert Column to the Right", 1, {"A", "C", "B"}},
      {"Insert Column to the Left", 2, {"A", "C", "B"}},
      {"Insert Column to the Right", 2, {"A", "B", "C"}},
  };
  // Opens the header menu for the column and picks the item by caption. It is called anew for each
  // case because the same captions serve every column; a missing menu or item gives null, which
  // WithDialog reports.
  const auto item_of = [&](std::int32_t column, const char* caption) {
    QMenu* menu = form->PopupAt(column, 0, QPoint(100, 100));
    QAction* found = nullptr;
    if (menu != nullptr) {
      for (QAction* a : menu->actions())
        if (a->text() == QString::fromLatin1(caption)) found = a;
      // Closed before the caller triggers the action, so that no popup is up when the dialog
      // opens.
      menu->close();
    }
    return found;
  };
  for (const Case& c : cases) {
    WithDialog<TNewTableDlg>(item_of(c.column, c.item), [&](TNewTableDlg& dlg) {
      EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Insert/Delete Variables"));
      EXPECT_FALSE(dlg.TableIDBox->isEnabled());
      ClickRow(dlg.VarList, "C");
      QTest::mouseClick(dlg.IncludeBtn, Qt::LeftButton);
      EXPECT_EQ(Rows(dlg.TableList), c.table_list)
          << c.item << " of column " << c.column;
      // Drops the change, so each case starts again from columns A and B.
      dlg.reject();
    });
  }
  // OK puts the column in and the grid shows it.
  WithDialog<TNewTableDlg>(item_of(1, "Insert Column to the Right"),
                           [&](TNewTableDlg& dlg) {
                             ClickRow(dlg.VarList, "C");
                             QTest::mouseClick(dlg.IncludeBtn, Qt::LeftButton);
                             QTest::mouseClick(dlg.OKBtn, Qt::LeftButton);
                           });
  const auto& links = G().TableLists[kParametricKind][0]->Links;
  ASSERT_EQ(links.size(), 3U);
  EXPECT_EQ(links[1]->Title, "C");
  // The window fetched at the start must show the third column itself, without being opened again.
  EXPECT_EQ(form->GridModel->columnCount(), 3);
}

TEST_F(NewTableDlgTest, DeleteTablesDeletesTheChosenOnes) {
  NewTableByMenu("T1", 3);
  NewTableByMenu("T2", 3);
  NewTableByMenu("T3", 3);
  WithDialog<TDeleteTableDlg>(
      Action("DeleteParametricTable1"), [](TDeleteTableDlg& dlg) {
        // One table is already selected on opening, the last made, T3. Selecting row 0 adds T1,
        // which makes the count 2 and leaves only T2 after Delete.
        EXPECT_EQ(dlg.windowTitle(),
                  QStringLiteral("Delete 1 Parametric table"));
        EXPECT_EQ(dlg.HelpContext(), kDeleteTablesHelpContext);
        dlg.TableListBox->item(0)->setSelected(true);
        EXPECT_EQ(dlg.windowTitle(),
                  QStringLiteral("Delete 2 Parametric tables"));
        QTest::mouseClick(dlg.Delete, Qt::LeftButton);
      });
  const auto& list = G().TableLists[kParametricKind];
  ASSERT_EQ(list.size(), 1U);
  EXPECT_EQ(list[0]->Name, "T2");
}

TEST_F(NewTableDlgTest, DeleteLookupTableItemOpensTheLookupKind) {
  (void)AddLookupTable(2, 2);
  (void)AddLookupTable(2, 2);
  WithDialog<TDeleteTableDlg>(
      Action("DeleteLookupTable1"), [](TDeleteTableDlg& dlg) {
        EXPECT_EQ(dlg.HelpContext(), kDeleteLookupHelpContext);
        dlg.TableListBox->item(0)->setSelected(true);
        // Lookup tables are closed rather than deleted in the caption. The count is again the
        // preselected table plus row 0.
        EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Close 2 Lookup tables"));
        QTest::mouseClick(dlg.Delete, Qt::LeftButton);
      });
  // Both tables are gone, so the form for this kind goes too and the row count falls back to its
  // no-table value.
  EXPECT_EQ(TableForms()[kLookupKind], nullptr);
  EXPECT_EQ(G().TableNR[kLookupKind], kNoTableRows);
  // One command per table, the later table first. Adding the tables directly recorded nothing, so
  // these are the only entries.
  EXPECT_EQ(recorded_, (std::vector<std::string>{"DELETELOOKUP 'Lookup 2'",
                                                 "DELETELOOKUP 'Lookup 1'"}));
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
