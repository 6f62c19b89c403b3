// UncertaintyDlgTest.cpp - the uncertainty dialog, its grid and the two
// Uncertainty Propagation commands in the desktop program: red items and
// the move labels, OK and Set uncertainties enabling, a refused grid
// entry keeping its cell, the recorded statements, the refusal while a
// calculation runs, Cancel, the table command, and the set-up across a
// save and reopen.
#include "DesktopFixture.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "ModalPoll.h"
#include "analysis/ui/TMeasuredUncertainties.h"
#include "analysis/ui/TUncert.h"
#include "app/ui/DocumentWindow.h"
#include "app/ui/MainWindow.h"
#include "core/document/VariableTable.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/BlockRec.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/model/TableRecs.h"
#include "core/model/VariableRec.h"
#include "editor/ui/TOwnerDrawMemo.h"
#include "tables/TableForm.h"
#include "tables/TableTabs.h"
#include "tables/TableWindow.h"
#include "tables/data/TableCells.h"

namespace kyv {
namespace KYV_TEST_UID {

// Runs the two uncertainty commands through the main window and works their dialog while it is
// open. WithDialog registers an action for the dialog, gives the command, and returns when the
// dialog has ended, so results are checked after it. Selections are made in the dialog's lists,
// but uncertainties are mostly written straight into the variable records, which the dialog, the
// grid and the calculation share. Statements sent to the macro recorder collect in recorded_. The
// chain used here is linear, z = 3*(2*x + 3) + 1 = 6*x + 10, so expected results follow by hand
// from dz/dx = 6.
constexpr char kChain[] = "x = 5\ny = 2*x + 3\nz = 3*y + 1\n";
constexpr Real kTolerance = 1e-9L;

// Fixture for these tests. It keeps the recorded statements and offers short ways to the
// equations, the variables and the list items.
class UncertaintyDlgTest : public ScriptedWindowTest {
 protected:
  void SetUp() override {
    DesktopTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(StartScripted(900, 700));
    // Setting the hook makes the program act as if a macro were being recorded. It captures this
    // fixture, so it may only be called while the fixture exists.
    G().MacroMemoAdd = [this](const std::string& line) {
      recorded_.push_back(line);
    };
  }

  void TypeEquations(const char* text) {
    w_->EquationsEditor()->setPlainText(QString::fromLatin1(text));
    // Replacing the text from code is not the same as typing it, so the document is marked
    // modified by hand to make the new equations count as an edit.
    w_->EquationsEditor()->document()->setModified(true);
  }

  // Returns the program's own record, so assigning to a field changes what the next calculation
  // uses. The name must already be a variable: GetVarNo gives 0 for an unknown one, and the result
  // is dereferenced without a check.
  static VariableRec& Var(const char* name) {
    return *VariableAt(*G().MainBlock, GetVarNo(name));
  }

  // Gives null when the name is not in the list, which the tests use to show that an item has left
  // it. The whole name must match.
  static QListWidgetItem* Item(QListWidget* list, const char* name) {
    const auto found = list->findItems(QString::fromLatin1(name), Qt::MatchExactly);
    return found.isEmpty() ? nullptr : found.front();
  }

  // Runs `command`; `act` gets the uncertainty dialog when it shows.
  void WithDialog(const std::function<void()>& command,
                  const std::function<void(TUncert&)>& act) {
    // Guards against a command that returns without opening the dialog, since the checks inside
    // act would then be skipped without notice.
    bool seen = false;
    WhenModalOpens<TUncert>([&](TUncert& dialog) {
      seen = true;
      act(dialog);
    });
    // The dialog is modal, so act runs inside this call. It has to end the dialog, by OKClick or
    // reject, for the command to return.
    command();
    EXPECT_TRUE(seen);
  }

  std::vector<std::string> recorded_;
};

// The menu item sits before the table item; the table item needs a
// Parametric table.
TEST_F(UncertaintyDlgTest, MenuItems) {
  auto* single = w_->findChild<QAction*>(QStringLiteral("UncertaintyPropagation1"));
  auto* table = w_->findChild<QAction*>(QStringLiteral("UncertaintyTable1"));
  ASSERT_NE(single, nullptr);
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(single->text(), QStringLiteral("Uncertainty Propagation"));
  // The item states are worked out here. No Parametric table exists in this test, so only the
  // table item is off.
  w_->PrepareCalculateMenu();
  EXPECT_TRUE(single->isEnabled());
  EXPECT_FALSE(table->isEnabled());
}

// Red items, the move labels, Include and OK as the selections change.
TEST_F(UncertaintyDlgTest, ListsAndButtons) {
  TypeEquations(kChain);
  WithDialog([this] { w_->OnUncertaintyPropagation(); }, [](TUncert& d) {
    EXPECT_EQ(d.windowTitle(),
              QStringLiteral("Determine Propagation of Uncertainty"));
    ASSERT_NE(Item(d.CalculatedListBox, "y"), nullptr);
    // In the chain y follows directly from x and z only through y. Just y is red, and it is the
    // one that Include can move.
    EXPECT_EQ(Item(d.CalculatedListBox, "y")->foreground().color(), QColor(Qt::red));
    EXPECT_NE(Item(d.CalculatedListBox, "z")->foreground().color(), QColor(Qt::red));
    EXPECT_TRUE(d.MoveLabel1->isVisibleTo(&d));
    EXPECT_FALSE(d.OK->isEnabled());
    EXPECT_FALSE(d.SetUncertB->isEnabled());
    Item(d.CalculatedListBox, "z")->setSelected(true);
    // A calculated variable alone is not enough. OK needs a selection in both lists, and the
    // measured x completes it.
    EXPECT_FALSE(d.OK->isEnabled());
    Item(d.MeasuredListBox, "x")->setSelected(true);
    EXPECT_TRUE(d.OK->isEnabled());
    EXPECT_TRUE(d.SetUncertB->isEnabled());
    // With z and x selected Include stays off. It comes on when the red y is selected as well.
    EXPECT_FALSE(d.IncludeBtn->isEnabled());
    Item(d.CalculatedListBox, "y")->setSelected(true);
    EXPECT_TRUE(d.IncludeBtn->isEnabled());
    d.IncludeBtnClick();
    // Include moves y from one list to the other and leaves it selected there, so it counts as
    // measured at once.
    EXPECT_EQ(Item(d.CalculatedListBox, "y"), nullptr);
    ASSERT_NE(Item(d.MeasuredListBox, "y"), nullptr);
    EXPECT_TRUE(Item(d.MeasuredListBox, "y")->isSelected());
    d.reject();
  });
  // Cancelling must leave neither mode on, and nothing may have been recorded.
  EXPECT_FALSE(G().UncertaintyMode);
  EXPECT_FALSE(G().UncertaintyTableMode);
  EXPECT_TRUE(recorded_.empty());
}

// OK propagates; the statement is recorded; the Solution window shows the
// results.
TEST_F(UncertaintyDlgTest, OkPropagatesAndRecords) {
  TypeEquations(kChain);
  WithDialog([this] { w_->OnUncertaintyPropagation(); }, [](TUncert& d) {
    Item(d.CalculatedListBox, "z")->setSelected(true);
    Item(d.MeasuredListBox, "x")->setSelected(true);
    // Written into the record directly, so the run does not depend on the grid dialog, which has
    // tests of its own.
    Var("x").Uncertainty = 0.2L;
    d.OKClick();
  });
  // dz/dx = 6: the model is linear.
  EXPECT_NEAR(Var("z").Uncertainty, 1.2L, kTolerance);
  EXPECT_TRUE(G().UncertaintyResults.Shown);
  ASSERT_EQ(recorded_.size(), 1u);
  // The statement gives the calculated variable first and then the measured one with its
  // uncertainty.
  EXPECT_EQ(recorded_[0], "UNCERTAINTY z, x=A0.2");
  DocumentWindow* solution = w_->WindowSlots().At(kSlotSolution);
  // The slot may be empty, so the pointer is tested before it is used.
  ASSERT_NE(solution, nullptr);
  EXPECT_TRUE(solution->IsVisible);
}

// The set-up file the dialog writes gives kyv-cli the uncertainty the
// dialog's run showed.
TEST_F(UncertaintyDlgTest, SetupFileGivesCommandLineTheSameResult) {
  TypeEquations(kChain);
  const std::filesystem::path unc = docs_.path() / "chain.unc";
  WithDialog([this] { w_->OnUncertaintyPropagation(); }, [&](TUncert& d) {
    Item(d.CalculatedListBox, "z")->setSelected(true);
    Item(d.MeasuredListBox, "x")->setSelected(true);
    Var("x").Uncertainty = 0.02L;
    // Makes 0.02 a fraction of the value instead of an amount in the units of x.
    Var("x").RelativeUC = true;
    // The file name has to be queued before the save, which asks for it. Saving comes before
    // OKClick because OK ends the dialog.
    services_->chosen_files = {unc};
    d.SaveUncInfoFileClick();
    d.OKClick();
  });
  ASSERT_TRUE(std::filesystem::exists(unc));
  // x = 5 +- 2 % is 5 +- 0.1; dz/dx = 6.
  const Real shown = Var("z").Uncertainty;
  EXPECT_NEAR(shown, 0.6L, kTolerance);
  const std::filesystem::path model = docs_.path() / "chain.txt";
  {
    // The block closes the stream, so the model is completely written before the other process
    // opens it.
    std::ofstream out(model, std::ios::binary);
    out << kChain;
  }
  // Single quotes keep paths with spaces in one argument. Error output is joined to the normal
  // output so that a failed run shows its reason in the test's message.
  const std::string command = std::string(KYV_CLI_PATH) +
                              " '--uncertainty=" + unc.string() + "' '" +
                              model.string() + "' 2>&1";
  std::string printed;
  // If the program cannot be started, printed stays empty and the search below fails with a clear
  // message.
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe)) printed += buffer;
    pclose(pipe);
  }
  const std::size_t at = printed.find("z=");
  // These two bytes are the plus-minus sign in UTF-8. The search starts at "z=" so that the sign
  // of another variable is not taken. If "z=" is missing, at is npos and this search fails too, so
  // one ASSERT covers both cases.
  const std::size_t pm = printed.find("\xc2\xb1", at);
  ASSERT_NE(pm, std::string::npos) << printed;
  // Skips the two bytes of the sign and reads the number behind it. The tolerance is wider than
  // kTolerance because the printed value is rounded.
  EXPECT_NEAR(std::strtod(printed.c_str() + pm + 2, nullptr),
              static_cast<double>(shown), 1e-3)
      << printed;
}

// A refused entry shows its message and keeps its cell; OK with an
// unspecified uncertainty keeps the grid.
TEST_F(UncertaintyDlgTest, GridRefusesAndKeepsTheCell) {
  TypeEquations(kChain);
  WithDialog([this] { w_->OnUncertaintyPropagation(); }, [this](TUncert& d) {
    Item(d.MeasuredListBox, "x")->setSelected(true);
    // Takes the selected measured variables into the set-up, which has to hold x before the grid
    // is built to have a row for it.
    d.Model().StoreMeasuredSetup();
    // kNoValue marks an uncertainty that has not been given, and the grid shows it as
    // "unspecified".
    Var("x").Uncertainty = kNoValue;
    TMeasuredUncertainties grid(&d, false);
    // Column 3 holds the uncertainty and column 2 the units. With x as the only measured variable,
    // its row is 0.
    const QModelIndex cell = grid.Grid->model()->index(0, 3);
    EXPECT_EQ(grid.Grid->currentIndex(), cell);
    EXPECT_EQ(cell.data().toString(), QStringLiteral("unspecified"));
    grid.OKClick();
    // The grid is never executed, so result() stays 0 until an OK is accepted.
    EXPECT_EQ(grid.result(), 0) << "an unspecified uncertainty keeps it";
    // The message box takes its answer from this queue, so one is needed before the refused entry
    // brings it up.
    services_->answers.push_back(kResultOk);
    grid.Grid->model()->setData(cell, QStringLiteral("-1"), Qt::EditRole);
    // Leaving the cell is what has the entry tested. Storing "-1" alone shows no message.
    grid.Grid->setCurrentIndex(grid.Grid->model()->index(0, 2));
    QTest::qWait(20);  // the message follows the selection change
    ASSERT_FALSE(services_->boxes.empty());
    EXPECT_EQ(services_->boxes.back().text,
              "The uncertainty must be greater than zero.");
    // The selection is put back on the refused cell with the bad text still in it, so the user can
    // correct it.
    EXPECT_EQ(grid.Grid->currentIndex(), cell);
    EXPECT_EQ(cell.data().toString(), QStringLiteral("-1"));
    grid.Grid->model()->setData(cell, QStringLiteral("0.5"), Qt::EditRole);
    grid.OKClick();
    EXPECT_EQ(grid.result(), QDialog::Accepted);
    // 0.5 has an exact binary form, so plain equality is enough here.
    EXPECT_EQ(Var("x").Uncertainty, 0.5L);
    d.reject();
  });
}

// Typing into an unspecified cell replaces the placeholder; an entry is
// tested when the cell is left, once, and a refused one keeps its cell.
TEST_F(UncertaintyDlgTest, TypingReplacesPlaceholderAndTestsOnLeaving) {
  TypeEquations(kChain);
  WithDialog([this] { w_->OnUncertaintyPropagation(); }, [this](TUncert& d) {
    Item(d.MeasuredListBox, "x")->setSelected(true);
    d.Model().StoreMeasuredSetup();
    Var("x").Uncertainty = kNoValue;
    TMeasuredUncertainties grid(&d, false);
    // Keys need a shown window with an editor that has the focus, unlike the test above, which
    // writes to the model directly.
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    const QModelIndex cell = grid.Grid->model()->index(0, 3);
    const QModelIndex units = grid.Grid->model()->index(0, 2);
    // The cell's editor opens as a click or the first key opens it.
    const auto type_into = [&](const char* text, bool placeholder) {
      grid.Grid->setCurrentIndex(cell);
      // Opening the editor is asynchronous as far as focus goes, so events are run briefly before
      // the focus widget is taken as the cell's editor.
      grid.Grid->edit(cell);
      QTest::qWait(10);
      auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
      ASSERT_NE(editor, nullptr);
      if (placeholder) {
        EXPECT_EQ(editor->text(), QString()) << "the placeholder is no text";
      }
      // Selecting everything makes the typed text replace the old entry, so typing "0" over 0.2
      // gives "0" and not "0.20".
      editor->selectAll();
      QTest::keyClicks(editor, QString::fromLatin1(text));
      QTest::qWait(10);
    };
    // More answers are queued than are needed. The test counts the boxes shown, so an extra one
    // fails the count instead of running out of answers.
    services_->answers.assign(8, kResultOk);
    // A lone "0" would be refused, as the uncertainty must be greater than zero. It is also how
    // "0.2" begins, so testing on each key would interrupt a valid entry.
    type_into("0", /*placeholder=*/true);
    EXPECT_TRUE(services_->boxes.empty()) << "no test while typing";
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral(".2"));
    // Tab ends the editor and leaves the cell, and only now is the finished "0.2" tested and
    // stored.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTest::qWait(20);
    EXPECT_TRUE(services_->boxes.empty());
    EXPECT_EQ(Var("x").Uncertainty, 0.2L) << "not \"unspecifie0.2d\"";
    type_into("0", /*placeholder=*/false);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTest::qWait(50);
    // Tab both commits the editor and moves the current cell. Together they count as one leave, so
    // one message is right.
    ASSERT_EQ(services_->boxes.size(), 1u) << "one box for one leave";
    EXPECT_EQ(services_->boxes.back().text,
              "The uncertainty must be greater than zero.");
    EXPECT_EQ(grid.Grid->currentIndex(), cell) << "the refused cell selected";
    // Moving on with the refused entry unchanged brings no second message.
    grid.Grid->setCurrentIndex(units);
    QTest::qWait(50);
    EXPECT_EQ(services_->boxes.size(), 1u) << "not reported again";
    // OK does not rely on the earlier report. It tests the entry again, shows the message a second
    // time and leaves the grid open.
    grid.OKClick();
    QTest::qWait(20);
    EXPECT_EQ(services_->boxes.size(), 2u) << "OK tests it once more";
    EXPECT_EQ(grid.result(), 0);
    d.reject();
  });
}

// A command given while a calculation runs stops it instead (58).
TEST_F(UncertaintyDlgTest, RefusedWhileCalculating) {
  TypeEquations(kChain);
  // Setting the flag is enough to stand for a running calculation, so the command must take the
  // stopping path.
  G().CalcBusy = true;
  w_->OnUncertaintyPropagation();
  EXPECT_EQ(ErrorNumber(G()), kErrUserStop);
  // Clears the stop raised by the first command, so the table command starts without a pending
  // error.
  ClearError(G());
  w_->OnUncertaintyPropagationTable();
  G().CalcBusy = false;
  EXPECT_TRUE(recorded_.empty());
  // Neither command may have left a dialog open.
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// The table command: the dialog over the current Parametric table, the
// UNCERTAINTYTABLE statement with the source's name, and the runs'
// uncertainties in the columns.
TEST_F(UncertaintyDlgTest, TableCommand) {
  TypeEquations("y = x^2\n");
  w_->OnSolve();
  Globals& g = G();
  const std::vector<std::string> names = {"x", "u", "y"};
  // GetVarNo gives 0 for a name that is not yet a variable. The equation does not mention u, so it
  // has to be added here to have a column.
  for (const std::string& name : names)
    if (GetVarNo(name) == 0) AddVariable(name);
  // This order fixes the columns used below: x is 1, u is 2 and y is 3.
  g.ParametricColumnVars = {GetVarNo("x"), GetVarNo("u"), GetVarNo("y")};
  g.TableNR[kParametricKind] = 5;
  g.TableNC[kParametricKind] = 3;
  TableFormRec& form = *CreateTableWindow(kParametricKind);
  form.TableName() = "Table 1";
  // Runs 1 to 5 are to be calculated, which the recorded statement shows as Rows=1..5.
  g.TableRunFirst = 1;
  g.TableRunLast = 5;
  MultipleTableRefresh(form);
  for (std::int32_t run = 1; run <= 5; ++run) {
    // Fills x with the run number and u with 0.1, so every run has the same uncertainty at a
    // different x.
    SetmyCell(form, form.MultipleTableID(), run, 0, run, 1, 1);
    SetmyCell(form, form.MultipleTableID(), 0.1L, 0, run, 2, 1);
  }
  SwitchTableTab(form, 0);
  // Drops anything recorded while the table was being set up, so that only the table command is
  // counted.
  recorded_.clear();
  WithDialog([this] { w_->OnUncertaintyPropagationTable(); },
             [](TUncert& d) {
               // Over a table the move labels are hidden and the choice of runs is shown, the
               // reverse of the plain command for the labels.
               EXPECT_FALSE(d.MoveLabel1->isVisibleTo(&d));
               EXPECT_TRUE(d.SpinFirst->isVisibleTo(&d));
               ASSERT_NE(Item(d.CalculatedListBox, "y"), nullptr);
               ASSERT_NE(Item(d.MeasuredListBox, "x"), nullptr);
               Item(d.CalculatedListBox, "y")->setSelected(true);
               Item(d.MeasuredListBox, "x")->setSelected(true);
               // Names u as the source of x's uncertainty. The statement then ends in "x=Au", with
               // the name of the variable in place of a number.
               Var("x").UncertaintyUVarNo = GetVarNo("u");
               Var("x").Uncertainty = 0.1L;
               d.OKClick();
             });
  ASSERT_EQ(recorded_.size(), 1u) << recorded_.back();
  EXPECT_EQ(recorded_[0], "UNCERTAINTYTABLE 'Table 1'  Rows=1..5 y, x=Au");
  // Links counts from 0, so index 2 is the third column, y.
  const TDataLink& y = *CurrentTableOf(form)->Links[2];
  ASSERT_EQ(y.UncertData.size() >= 5, true);
  // For y = x^2 the uncertainty is 2*x times 0.1, so run 1 gives 0.2, run 3 gives 0.6 and run 5
  // gives 1.0. Results differ from run to run, which shows that each used its own x.
  for (std::int32_t run = 1; run <= 5; ++run)
    EXPECT_NEAR(y.UncertData[static_cast<std::size_t>(run - 1)],
                2.0L * run * 0.1L, 1e-6L);
}

// The set-up chosen is kept by a save and reopen of the document.
TEST_F(UncertaintyDlgTest, SetupSurvivesSaveAndReopen) {
  TypeEquations(kChain);
  WithDialog([this] { w_->OnUncertaintyPropagation(); }, [](TUncert& d) {
    Item(d.CalculatedListBox, "z")->setSelected(true);
    Item(d.MeasuredListBox, "x")->setSelected(true);
    Var("x").Uncertainty = 0.2L;
    d.OKClick();
  });
  const std::filesystem::path file = docs_.path() / "kept.KYV";
  // Answers for the save dialog: the path and the file type. Both are needed before OnSaveAs asks.
  services_->chosen_files = {file};
  services_->chosen_filters = {1};
  w_->OnSaveAs();
  ASSERT_TRUE(std::filesystem::exists(file));
  w_->OnNew();
  // Shows that New really emptied the set-up, so what the dialog has after the reopen must come
  // from the file.
  EXPECT_EQ(G().UncertaintySetup.NMeasured, 0);
  services_->chosen_files = {file};
  w_->OnOpen();
  // Nothing is selected by the test this time. The selections and the uncertainty must be there
  // when the dialog opens.
  WithDialog([this] { w_->OnUncertaintyPropagation(); }, [](TUncert& d) {
    ASSERT_NE(Item(d.CalculatedListBox, "z"), nullptr);
    EXPECT_TRUE(Item(d.CalculatedListBox, "z")->isSelected());
    EXPECT_TRUE(Item(d.MeasuredListBox, "x")->isSelected());
    // Compared exactly, so the file has to keep the full value and not a rounded one.
    EXPECT_EQ(Var("x").Uncertainty, 0.2L);
    d.reject();
  });
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
