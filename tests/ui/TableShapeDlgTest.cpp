// TableShapeDlgTest.cpp - the Insert or Delete Runs / Rows and Insert or
// Delete Lookup Table Columns dialogs in the desktop program: opened from
// the Tables menu and from the row numbers' menu, their captions by mode,
// what OK changes, and the table window's Undo.
#include "DesktopFixture.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QListWidget>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

#include <functional>
#include <string>
#include <vector>

#include "app/EditSearchMenus.h"
#include "app/ui/MainWindow.h"
#include "core/model/Globals.h"
#include "core/model/TableRecs.h"
#include "core/model/WindowLinksArea.h"
#include "editor/ui/TOwnerDrawMemo.h"
#include "tables/TableForm.h"
#include "tables/data/LookupTableFile.h"
#include "tables/ui/TInsertColsDlg.h"
#include "tables/ui/TInsertRunsDlg.h"
#include "tables/ui/TNewTableDlg.h"
#include "tables/ui/TTableForm.h"
#include "tables/ui/TableGridModel.h"
#include "tables/ui/TableSelectorWidget.h"
#include "ModalPoll.h"

namespace kyv {
namespace KYV_TEST_UID {

// Runs the dialogs that insert or delete table rows and columns the way a user does, from a menu
// item through the modal dialog to OK. Each test makes a table, triggers the item with a function
// waiting to work the dialog, and then checks the model's sizes and data together with the grid's
// row or column count. The macro hook is replaced by one that collects lines, which lets tests
// compare the command text an action records. The dialog function must be in place before the item
// is triggered, because triggering blocks until the dialog closes.
class TableShapeDlgTest : public ScriptedWindowTest {
 protected:
  void SetUp() override {
    DesktopTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(StartScripted(900, 700));
    w_->EquationsEditor()->setPlainText(QStringLiteral("A = 1\nB = A + 2\n"));
    G().MacroMemoAdd = [this](const std::string& s) { recorded_.push_back(s); };
  }

  // Gives null for an unknown name, which WithDialog turns into a failure.
  QAction* Action(const char* name) const {
    return w_->findChild<QAction*>(QString::fromLatin1(name));
  }

  // Triggers `item` and hands the modal dialog of type D it opens to `act`.
  template <typename D>
  void WithDialog(QAction* item, const std::function<void(D&)>& act) {
    // D can't be deduced from a lambda, so callers name the dialog type.
    ASSERT_NE(item, nullptr);
    bool seen = false;
    // The function refers to locals of this call. That holds because the dialog opens and closes
    // within trigger; if none of type D appears, seen stays false and the test fails.
    WhenModalOpens<D>([&](D& dialog) {
      seen = true;
      act(dialog);
    });
    item->trigger();
    EXPECT_TRUE(seen);
  }

  // A Lookup table of `rows` rows and 2 columns, row r holding r in
  // column 1.
  MultipleTableRec* Lookup(std::int32_t rows) {
    MultipleTableRec* table = AddLookupTable(rows, 2);
    if (table == nullptr) return nullptr;
    // Rows count from 1 and Data from 0, so row 3 holds 3 at index 2. A deleted row can then be
    // told by its missing number.
    for (std::int32_t r = 1; r <= rows; ++r)
      table->Links[0]->Data[static_cast<std::size_t>(r - 1)] = r;
    return table;
  }

  // Any kind other than Lookup is looked up in the Parametric slot. An empty slot gives null.
  TTableForm* Window(std::int32_t kind) const {
    return dynamic_cast<TTableForm*>(
        w_->WindowSlots().At(kind == kLookupKind ? kSlotLookup : kSlotParametric));
  }

  std::vector<std::string> recorded_;
};

TEST_F(TableShapeDlgTest, TablesMenuInsertsRunsAndUndoTakesThemBack) {
  WithDialog<TNewTableDlg>(Action("NewParametricTable1"),
                           [](TNewTableDlg& dlg) {
                             dlg.SpinRuns->setValue(10);
                             // Mouse events of an item view go to its viewport, so the click is
                             // aimed there, at the middle of the first variable. Include then
                             // takes the selected variable into the table.
                             QTest::mouseClick(
                                 dlg.VarList->viewport(), Qt::LeftButton, {},
                                 dlg.VarList
                                     ->visualItemRect(dlg.VarList->item(0))
                                     .center());
                             QTest::mouseClick(dlg.IncludeBtn, Qt::LeftButton);
                             QTest::mouseClick(dlg.OKBtn, Qt::LeftButton);
                           });
  ASSERT_EQ(G().TableNR[kParametricKind], 10);
  // Drops whatever was recorded while the table was made, so that the count of 1 below covers the
  // insertion alone.
  recorded_.clear();
  // Brings the items' enabled state up to date, since the menu itself is never opened here. A
  // disabled action ignores trigger, and no dialog would appear.
  w_->PrepareTablesMenu();
  ASSERT_TRUE(Action("InsertDeleteRuns1")->isEnabled());
  WithDialog<TInsertRunsDlg>(
      Action("InsertDeleteRuns1"), [](TInsertRunsDlg& dlg) {
        EXPECT_EQ(dlg.windowTitle(),
                  QStringLiteral("Insert or Delete Parametric Table Runs"));
        EXPECT_EQ(dlg.InsertButton->text(), QStringLiteral("Insert Runs"));
        EXPECT_EQ(dlg.AfterRow->text(), QStringLiteral("After run"));
        EXPECT_EQ(dlg.Number->text(), QStringLiteral("No. of runs"));
        EXPECT_EQ(dlg.Attop->text(), QStringLiteral("At top"));
        EXPECT_FALSE(dlg.AllAfterRB->isVisible());
        // Switching to Delete and back checks that captions and the extra choice follow the mode.
        // The values are entered only after the return to Insert.
        dlg.DeleteButton->click();
        EXPECT_EQ(dlg.Attop->text(), QStringLiteral("From the top"));
        EXPECT_EQ(dlg.Atbottom->text(), QStringLiteral("From the bottom"));
        EXPECT_TRUE(dlg.AllAfterRB->isVisible());
        dlg.InsertButton->click();
        dlg.AfterRow->click();
        EXPECT_TRUE(dlg.AfterRowEdit->isEnabled());
        // Three runs after run 4 turn 10 runs into 13, recorded as "4 3": the position first, then
        // the number.
        dlg.AfterRowEdit->setValue(4);
        dlg.RowsEdit->setValue(3);
        QTest::mouseClick(dlg.OKBtn, Qt::LeftButton);
      });
  EXPECT_EQ(G().TableNR[kParametricKind], 13);
  ASSERT_EQ(recorded_.size(), 1u);
  EXPECT_EQ(recorded_[0], "InsertParametricRuns 'Table 1' 4 3");
  TTableForm* form = Window(kParametricKind);
  ASSERT_NE(form, nullptr);
  form->DoEditCommand(EditCommand::Undo);
  EXPECT_EQ(G().TableNR[kParametricKind], 10);
  // The grid also shows extra rows, such as a sum row, that TableNR doesn't count.
  EXPECT_EQ(form->GridModel->rowCount(), 10 + TableForms()[kParametricKind]->NExtraRows());
}

TEST_F(TableShapeDlgTest, RowMenuDeletesTheSelectedRows) {
  ASSERT_NE(Lookup(10), nullptr);
  TTableForm* form = Window(kLookupKind);
  ASSERT_NE(form, nullptr);
  TableFormRec* rec = form->Form();
  // Top is 3 and bottom is 4, so rows 3 and 4 are selected. The dialog should open with "after" 3
  // - 1 = 2 and a count of 4 - 3 + 1 = 2.
  rec->Selection = TRect{0, 3, 2, 4};
  QAction* item =
      form->RowMenu->findChild<QAction*>(QStringLiteral("DeleteRows1"));
  WithDialog<TInsertRunsDlg>(item, [](TInsertRunsDlg& dlg) {
    EXPECT_EQ(dlg.windowTitle(),
              QStringLiteral("Insert or Delete Lookup Table Rows"));
    EXPECT_TRUE(dlg.DeleteButton->isChecked());
    EXPECT_TRUE(dlg.AfterRow->isChecked());
    EXPECT_EQ(dlg.AfterRowEdit->value(), 2);
    EXPECT_EQ(dlg.RowsEdit->value(), 2);
    // Opened from a window's own row menu, the dialog is tied to that window's table, so the
    // choice of table is locked.
    EXPECT_FALSE(dlg.TableIDBox->isEnabled());
    QTest::mouseClick(dlg.OKBtn, Qt::LeftButton);
  });
  const MultipleTableRec& table = *G().TableLists[kLookupKind][0];
  ASSERT_EQ(G().TableNR[kLookupKind], 8);
  // Values equal the old row numbers, so 3 and 4 are missing and 5 has moved up to row 3.
  const Real want[] = {1, 2, 5, 6, 7, 8, 9, 10};
  for (std::size_t r = 0; r < 8; ++r)
    EXPECT_EQ(table.Links[0]->Data[r], want[r]) << r;
  EXPECT_EQ(form->GridModel->rowCount(), 8);
}

TEST_F(TableShapeDlgTest, LookupColumnsDialogInsertsAndNamesTheColumn) {
  ASSERT_NE(Lookup(5), nullptr);
  w_->PrepareTablesMenu();
  ASSERT_TRUE(Action("InsertDeleteLookupCols1")->isEnabled());
  WithDialog<TInsertColsDlg>(
      Action("InsertDeleteLookupCols1"), [](TInsertColsDlg& dlg) {
        EXPECT_EQ(dlg.windowTitle(),
                  QStringLiteral("Insert or Delete Lookup Table Columns"));
        EXPECT_EQ(dlg.Attop->text(), QStringLiteral("At left"));
        EXPECT_EQ(dlg.Atbottom->text(), QStringLiteral("At right"));
        // "At right" is picked first so that the switch to Delete has a choice to move to "From
        // left".
        dlg.Atbottom->click();
        dlg.DeleteButton->click();
        EXPECT_EQ(dlg.Attop->text(), QStringLiteral("From left"));
        EXPECT_TRUE(dlg.Attop->isChecked());  // moved from the right
        dlg.InsertButton->click();
        dlg.AfterRow->click();
        dlg.AfterColEdit->setValue(1);
        QTest::mouseClick(dlg.OKBtn, Qt::LeftButton);
      });
  const MultipleTableRec& table = *G().TableLists[kLookupKind][0];
  ASSERT_EQ(table.Links.size(), 3u);
  // Inserted after column 1, the new column is column 2, at index 1, and the former second column
  // moves to index 2.
  EXPECT_EQ(table.Links[1]->Title, "New 2");
  ASSERT_EQ(recorded_.size(), 1u);
  EXPECT_EQ(recorded_[0], "InsertLookupColumn '" + table.Name + "' 1 'New 2'");
  TTableForm* form = Window(kLookupKind);
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->GridModel->columnCount(), 3);
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
