// AlterValuesDlgTest.cpp - the two Alter Values dialogs in the desktop
// program: the column dialog from a table header's menu (values by rule,
// an equation of a Lookup table, Cancel), and the dialog across Parametric
// tables from the Tables menu.
#include "DesktopFixture.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "app/ui/MainWindow.h"
#include "core/model/Globals.h"
#include "core/model/TableRecs.h"
#include "core/model/WindowLinksArea.h"
#include "editor/ui/TOwnerDrawMemo.h"
#include "tables/TableForm.h"
#include "tables/data/LookupTableFile.h"
#include "tables/ui/TAlterValuesDlg.h"
#include "tables/ui/TNewTableDlg.h"
#include "tables/ui/TTableChgDlg.h"
#include "tables/ui/TTableForm.h"
#include "tables/ui/TableSelectorWidget.h"

namespace kyv {
namespace KYV_TEST_UID {

// 1000^(1/3) stepped three times: a few units in the last place.
constexpr Real kRelTol = 1e-15L;

// Runs both Alter Values dialogs inside the scripted main window and checks the table data they
// leave behind. A test makes a table, with AddLookupTable or through Parametric, finds the menu
// item with HeaderAlter or Action, and passes it to WithDialog, which triggers it and works the
// modal dialog from a timer. Results are read from the table's Links, where column 1 is Links[0],
// from the global run range, and from the macro lines gathered in recorded_.
class AlterValuesDlgTest : public ScriptedWindowTest {
 protected:
  void SetUp() override {
    DesktopTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(StartScripted(900, 700));
    w_->EquationsEditor()->setPlainText(QStringLiteral("A = 1\nB = A + 2\n"));
    // Gathers macro lines from here on, including those from steps that merely prepare a test;
    // clear recorded_ before counting.
    G().MacroMemoAdd = [this](const std::string& s) { recorded_.push_back(s); };
  }

  // Gives null for an unknown name, which WithDialog reports as a failure.
  QAction* Action(const char* name) const {
    return w_->findChild<QAction*>(QString::fromLatin1(name));
  }

  // Triggers `item` and hands the modal dialog of type D it opens to `act`.
  template <typename D>
  void WithDialog(QAction* item, const std::function<void(D&)>& act) {
    // HeaderAlter and Action may both return null; the failure shows here, and act is not run.
    ASSERT_NE(item, nullptr);
    bool seen = false;
    // Looks every 10 ms until the active modal widget is a D, then runs act once. It captures
    // itself and seen by reference, so both must outlive the timer calls made while trigger() is
    // running.
    std::function<void()> poll = [&] {
      auto* dialog = dynamic_cast<D*>(QApplication::activeModalWidget());
      if (dialog == nullptr) {
        QTimer::singleShot(10, poll);
        return;
      }
      seen = true;
      act(*dialog);
    };
    // Queued before trigger(), because that call does not return while the modal dialog is open.
    // For the same reason act must close the dialog by its last step, with OK, Cancel or reject().
    QTimer::singleShot(0, poll);
    item->trigger();
    EXPECT_TRUE(seen);
  }

  // A Parametric table of `runs` runs over A and B, made as the user does.
  void Parametric(int runs) {
    WithDialog<TNewTableDlg>(Action("NewParametricTable1"),
                             [runs](TNewTableDlg& dlg) {
                               dlg.SpinRuns->setValue(runs);
                               // Selects A and B alike, so the table gets two variable columns.
                               for (int i = 0; i < dlg.VarList->count(); ++i)
                                 dlg.VarList->item(i)->setSelected(true);
                               QTest::mouseClick(dlg.IncludeBtn,
                                                 Qt::LeftButton);
                               QTest::mouseClick(dlg.OKBtn, Qt::LeftButton);
                             });
  }

  TTableForm* Window(std::int32_t kind) const {
    // Kinds other than kLookupKind lead to the Parametric slot. The cast gives null when the slot
    // holds no TTableForm.
    return dynamic_cast<TTableForm*>(w_->WindowSlots().At(
        kind == kLookupKind ? kSlotLookup : kSlotParametric));
  }

  // The header menu's Alter Values item of column `col` of `kind`.
  QAction* HeaderAlter(std::int32_t kind, std::int32_t col) const {
    TTableForm* form = Window(kind);
    if (form == nullptr) return nullptr;
    // Stands in for the mouse, which would have set the column under the header menu. Columns
    // count from 1 here.
    form->Mouse.TableChangeColumn = col;
    for (QAction* a : form->HeaderMenu->actions())
      if (a->text() == QStringLiteral("Alter Values")) return a;
    return nullptr;
  }

  static MultipleTableRec& Current(std::int32_t kind) {
    // Needs an existing table of this kind, as both pointers are followed unchecked.
    return *CurrentTableOf(*TableForms()[kind]);
  }

  std::vector<std::string> recorded_;
};

TEST_F(AlterValuesDlgTest, HeaderMenuFillsALookupColumnByRuleAndEquation) {
  MultipleTableRec* table = AddLookupTable(4, 2);
  ASSERT_NE(table, nullptr);
  // The table was put straight into the data, so the window has to catch up before its header menu
  // is used.
  Window(kLookupKind)->Sync();
  WithDialog<TTableChgDlg>(HeaderAlter(kLookupKind, 1), [](TTableChgDlg& dlg) {
    EXPECT_TRUE(dlg.windowTitle().endsWith(QStringLiteral(":  Column 1")));
    EXPECT_TRUE(dlg.SetValues->isChecked());
    EXPECT_TRUE(dlg.ValuesGB->isVisible());
    EXPECT_FALSE(dlg.EquationGB->isVisible());
    EXPECT_TRUE(dlg.SetEquation->isVisible());
    EXPECT_FALSE(dlg.RepeatApplyBox->isEnabled());
    EXPECT_EQ(dlg.LastRunV->value(), 4);
    dlg.FirstValue->setText(QStringLiteral("1"));
    dlg.LastIncBox->setCurrentIndex(3);  // Last (log)
    // Four rows from 1 to 1000 in equal ratios: the factor is 1000^(1/3) = 10, giving 1, 10, 100,
    // 1000.
    dlg.IncorLast->setText(QStringLiteral("1000"));
    QTest::mouseClick(dlg.OKBtn, Qt::LeftButton);
  });
  const Real want[] = {1, 10, 100, 1000};
  for (std::size_t r = 0; r < 4; ++r)
    EXPECT_NEAR(table->Links[0]->Data[r], want[r], want[r] * kRelTol) << r;
  EXPECT_EQ(table->Links[0]->theIncType, IncType::LastValuelog);

  WithDialog<TTableChgDlg>(HeaderAlter(kLookupKind, 2), [](TTableChgDlg& dlg) {
    dlg.SetEquation->click();
    EXPECT_TRUE(dlg.EquationGB->isVisible());
    EXPECT_FALSE(dlg.ValuesGB->isVisible());
    EXPECT_EQ(dlg.CName->text(), QStringLiteral("#2="));
    // #1 stands for column 1 of the same row, so the column becomes 2, 20, 200, 2000.
    dlg.EquationEdit->setText(QStringLiteral("#1*2"));
    QTest::mouseClick(dlg.OKBtn, Qt::LeftButton);
  });
  for (std::size_t r = 0; r < 4; ++r)
    EXPECT_NEAR(table->Links[1]->Data[r], 2 * want[r], want[r] * kRelTol)
        << r;
  // The equation comes back next time.
  WithDialog<TTableChgDlg>(HeaderAlter(kLookupKind, 2), [](TTableChgDlg& dlg) {
    EXPECT_TRUE(dlg.SetEquation->isChecked());
    EXPECT_EQ(dlg.EquationEdit->text(), QStringLiteral("#1*2"));
    dlg.reject();
  });
}

TEST_F(AlterValuesDlgTest, RefusedFieldKeepsDialogOpenAndCancelRestores) {
  MultipleTableRec* table = AddLookupTable(3, 1);
  ASSERT_NE(table, nullptr);
  // Known values, so that the restored column can be told from the 7, 8, 9 applied below.
  for (std::size_t r = 0; r < 3; ++r) table->Links[0]->Data[r] = 5.0L;
  Window(kLookupKind)->Sync();
  WithDialog<TTableChgDlg>(HeaderAlter(kLookupKind, 1), [](TTableChgDlg& dlg) {
    dlg.FirstValue->setText(QStringLiteral("7"));
    dlg.LastIncBox->setCurrentIndex(1);  // Increment
    // Not a number: OK must leave the dialog open, with this field focused and its text selected
    // for retyping.
    dlg.IncorLast->setText(QStringLiteral("pump"));
    QTest::mouseClick(dlg.OKBtn, Qt::LeftButton);
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(dlg.focusWidget(), dlg.IncorLast);
    EXPECT_EQ(dlg.IncorLast->selectedText(), QStringLiteral("pump"));
    dlg.IncorLast->setText(QStringLiteral("1"));
    QTest::mouseClick(dlg.Apply, Qt::LeftButton);
    EXPECT_TRUE(dlg.isVisible());
    // First 7 with increment 1 gives 7, 8, 9, so the third row holds 9 while the dialog is still
    // open.
    EXPECT_EQ(CurrentTableOf(*TableForms()[kLookupKind])->Links[0]->Data[2],
              9.0L);
    // Cancel takes back even applied values: all three rows return to 5.
    QTest::mouseClick(dlg.CancelBtn, Qt::LeftButton);
  });
  for (std::size_t r = 0; r < 3; ++r) EXPECT_EQ(table->Links[0]->Data[r], 5.0L);
}

TEST_F(AlterValuesDlgTest, ParametricColumnOffersNoEquation) {
  Parametric(3);
  ASSERT_EQ(G().TableNR[kParametricKind], 3);
  // Drops what making the table recorded, so that the single line expected below is the dialog's
  // own.
  recorded_.clear();
  WithDialog<TTableChgDlg>(HeaderAlter(kParametricKind, 1),
                           [](TTableChgDlg& dlg) {
                             EXPECT_FALSE(dlg.SetEquation->isVisible());
                             dlg.FirstValue->setText(QStringLiteral("1"));
                             // Index 0 reads the second field as the last value: 1 to 3 over three
                             // runs is 1, 2, 3, exact enough for EXPECT_EQ.
                             dlg.LastIncBox->setCurrentIndex(0);
                             dlg.IncorLast->setText(QStringLiteral("3"));
                             QTest::mouseClick(dlg.OKBtn, Qt::LeftButton);
                           });
  const MultipleTableRec& t = Current(kParametricKind);
  for (std::size_t r = 0; r < 3; ++r)
    EXPECT_EQ(t.Links[0]->Data[r], static_cast<Real>(r + 1));
  ASSERT_EQ(recorded_.size(), 1u);
  // rfind with position 0 can match only at the start, which makes this a prefix test.
  EXPECT_EQ(recorded_[0].rfind("AlterValues  'Table 1'  ", 0), 0u)
      << recorded_[0];
  EXPECT_NE(recorded_[0].find("  Rows=1..3  First=1 Last=3"),
            std::string::npos)
      << recorded_[0];
}

TEST_F(AlterValuesDlgTest, TablesMenuSetsRunsOfTheChosenColumn) {
  Parametric(3);
  ASSERT_EQ(G().TableNR[kParametricKind], 3);
  // Brings the menu items' enabled state up to date, as the table has only just been made.
  w_->PrepareTablesMenu();
  ASSERT_TRUE(Action("AlterValues1")->isEnabled());
  // Kept as a copy, to show afterwards that altering the values left the column's name alone.
  const std::string second_title =
      TitleNamePart(Current(kParametricKind).Links[1]->Title);
  WithDialog<TAlterValuesDlg>(Action("AlterValues1"), [&](TAlterValuesDlg& dlg) {
    EXPECT_EQ(dlg.windowTitle(),
              QStringLiteral("Alter Parametric Table Values"));
    ASSERT_EQ(dlg.ListBox->count(), 2);
    EXPECT_FALSE(dlg.TableIDBox->isEnabled());  // one tab only
    dlg.ListBox->setCurrentRow(1);
    dlg.SpinFirst->setValue(2);
    // More than the table's three runs; the range must end at run 3, as TableRunLast shows below.
    dlg.SpinLast->setValue(50);
    dlg.FirstValue->setText(QStringLiteral("4"));
    dlg.LastIncBox->setCurrentIndex(2);  // Multiplier
    dlg.IncorLast->setText(QStringLiteral("0.5"));
    // Clearing disables the value fields and setting enables them again. The values typed before
    // must survive this round trip, since OK uses them.
    dlg.ClearValues->click();
    EXPECT_FALSE(dlg.FirstValue->isEnabled());
    dlg.SetValues->click();
    EXPECT_TRUE(dlg.FirstValue->isEnabled());
    QTest::mouseClick(dlg.OKBtn, Qt::LeftButton);
  });
  const MultipleTableRec& t = Current(kParametricKind);
  EXPECT_EQ(TitleNamePart(t.Links[1]->Title), second_title);
  // Run 1 lies outside the range 2 to 3 and stays empty. Run 2 takes the first value 4, and run 3
  // takes 4 * 0.5 = 2.
  EXPECT_EQ(t.Links[1]->Data[0], kNoValue);
  EXPECT_EQ(t.Links[1]->Data[1], 4.0L);
  EXPECT_EQ(t.Links[1]->Data[2], 2.0L);
  EXPECT_EQ(G().TableRunFirst, 2);
  EXPECT_EQ(G().TableRunLast, 3);
  EXPECT_FALSE(G().DocumentSaved);
}

// Apply, then Cancel: the dialog says first that Cancel undoes the values
// Apply entered; declined, the dialog stays with the values; accepted, the
// values and the Solve Table run range are as before the dialog.
TEST_F(AlterValuesDlgTest, CancelAfterApplyAsksAndUndoesRunRangeToo) {
  Parametric(3);
  // Copies taken before the dialog opens, since Apply changes both the data and the run range.
  const Real before = Current(kParametricKind).Links[0]->Data[2];
  const std::int32_t first = G().TableRunFirst;
  const std::int32_t last = G().TableRunLast;
  WithDialog<TAlterValuesDlg>(Action("AlterValues1"), [&](TAlterValuesDlg& dlg) {
    dlg.ListBox->setCurrentRow(0);
    // A range of one run, 3 to 3: it takes the first value 8, and the increment never comes into
    // play.
    dlg.SpinFirst->setValue(3);
    dlg.SpinLast->setValue(3);
    dlg.FirstValue->setText(QStringLiteral("8"));
    dlg.LastIncBox->setCurrentIndex(1);  // Increment
    dlg.IncorLast->setText(QStringLiteral("1"));
    QTest::mouseClick(dlg.Apply, Qt::LeftButton);
    EXPECT_EQ(G().TableRunFirst, 3);
    // Emptied so that the one box counted below is the question raised by this Cancel.
    services_->boxes.clear();
    services_->answers = {kResultCancel};
    QTest::mouseClick(dlg.CancelBtn, Qt::LeftButton);
    ASSERT_EQ(services_->boxes.size(), 1u);
    EXPECT_NE(services_->boxes[0].text.find("undoes the values entered with "
                                            "Apply"),
              std::string::npos);
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(Current(kParametricKind).Links[0]->Data[2], 8.0L);
    // The same button again, now confirmed: the dialog closes, trigger() returns, and the checks
    // below see the undone state.
    services_->answers = {kResultOk};
    QTest::mouseClick(dlg.CancelBtn, Qt::LeftButton);
  });
  EXPECT_EQ(Current(kParametricKind).Links[0]->Data[2], before);
  EXPECT_EQ(G().TableRunFirst, first);
  EXPECT_EQ(G().TableRunLast, last);
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
