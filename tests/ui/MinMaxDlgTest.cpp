// MinMaxDlgTest.cpp - the Min/Max dialog and the Min/Max and Min/Max
// Table commands in the desktop program: every way of giving the command,
// the captions of the Solution window, the dialog's own controls, the
// refusal while a calculation runs, and the table form with its recorded
// statement.
#include "DesktopFixture.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

#include <functional>
#include <string>
#include <vector>

#include "ModalPoll.h"
#include "analysis/ui/TMinMaxDlg.h"
#include "app/ui/DocumentWindow.h"
#include "app/ui/MainWindow.h"
#include "core/document/VariableTable.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/model/TableRecs.h"
#include "core/model/VariableRec.h"
#include "editor/EquationLinks.h"
#include "editor/ui/TEquationForm.h"
#include "editor/ui/TOwnerDrawMemo.h"
#include "tables/TableForm.h"
#include "tables/TableTabs.h"
#include "tables/data/TableCells.h"
#include "tables/ui/TTableForm.h"

namespace kyv {
namespace KYV_TEST_UID {

// f is least at x = 3.
constexpr char kOneFree[] =
    "f = (x - 3)^2 + 2\n$VARINFO x GUESS=1 LOWER=0 UPPER=10\n";
// Rows in the parametric table of the last test. Run n gets a = n there, so the runs cover a = 1
// to 4, and starting at run 2 gives the recorded "/Rows=2..4".
constexpr std::int32_t kRuns = 4;

// The dialog is modal, so a command that opens it does not return until it closes. The tests
// therefore hand WithDialog both the command and the work to do inside the dialog, and look at the
// results once the command has come back.
class MinMaxDlgTest : public ScriptedWindowTest {
 protected:
  void SetUp() override {
    DesktopTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(StartScripted(1000, 800));
  }
  // One test installs a recorder that captures a vector local to its body. That vector is gone by
  // the time this runs, so the hook is cleared before the base class tears down and could reach
  // it.
  void TearDown() override {
    G().MacroMemoAdd = nullptr;
    DesktopTest::TearDown();
  }

  // setPlainText leaves the document marked unmodified, so the flag is set by hand to make the
  // text count as typed.
  void Type(const char* text) {
    w_->EquationsEditor()->setPlainText(QString::fromLatin1(text));
    w_->EquationsEditor()->document()->setModified(true);
  }

  // Runs `command`; `act` works the Min/Max dialog it opens.
  bool WithDialog(const std::function<void()>& command,
                  const std::function<void(TMinMaxDlg&)>& act) {
    // The handler has to be armed before the command starts, because the command blocks in the
    // dialog's own event loop. The result stays false if no dialog opened, which lets callers tell
    // a refused command from a worked dialog.
    bool seen = false;
    WhenModalOpens<TMinMaxDlg>([&](TMinMaxDlg& dialog) {
      seen = true;
      act(dialog);
      // If `act` leaves the dialog open, for instance because OK was refused or an assertion ended
      // `act` early, rejecting it lets the command return instead of hanging the test.
      if (dialog.isVisible()) dialog.reject();
    });
    command();
    return seen;
  }

  // A failed assertion here ends this helper but not its caller, so the caller's later checks
  // still run.
  static void Click(QListWidget* list, const char* name) {
    const auto items = list->findItems(QString::fromLatin1(name),
                                       Qt::MatchExactly);
    ASSERT_EQ(items.size(), 1) << name;
    // A row outside the viewport cannot be hit by a mouse click, so it is scrolled into view
    // before its rectangle is taken.
    list->scrollToItem(items[0]);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(items[0]).center());
  }
  // Names come back in list order, not in the order they were clicked.
  static QStringList Selected(const QListWidget* list) {
    QStringList names;
    for (int i = 0; i < list->count(); ++i)
      if (list->item(i)->isSelected()) names << list->item(i)->text();
    return names;
  }
  // Callers cast the result to double, since EXPECT_NEAR compares doubles.
  static Real Value(const char* name) {
    return VariableAt(*G().MainBlock, GetVarNo(name))->Value;
  }
  QString SolutionCaption() {
    return w_->WindowSlots().At(kSlotSolution)->SubWindow()->windowTitle();
  }
};

TEST_F(MinMaxDlgTest, EveryWayOfGivingTheCommandOptimises) {
  ASSERT_NE(w_->findChild<QAction*>(QStringLiteral("MinMax1")), nullptr);
  struct Way {
    const char* name;
    std::function<void()> run;
  };
  const Way ways[] = {
      {"F4",
       [this] {
         // The key press needs the active window for a shortcut to fire. If activation fails, the
         // assertion leaves just this lambda; no dialog opens and WithDialog then reports false.
         w_->activateWindow();
         ASSERT_TRUE(QTest::qWaitForWindowActive(w_));
         QTest::keyClick(w_->EquationsEditor(), Qt::Key_F4);
       }},
      {"tool-bar button",
       [this] {
         QAction* button =
             w_->findChild<QAction*>(QStringLiteral("MinMaxButton1"));
         ASSERT_TRUE(button->isEnabled());
         button->trigger();
       }},
      {"link",
       [this] { w_->EquationsForm()->RunCommand(LinkCommand::MinMax); }},
  };
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    Type(kOneFree);
    G().MinMaxSettings.SetIndependentCount(0);  // chosen afresh each time
    EXPECT_TRUE(WithDialog(way.run, [](TMinMaxDlg& d) {
      EXPECT_EQ(d.windowTitle(), QStringLiteral("Find Minimum or Maximum"));
      // One equation in f and x leaves one degree of freedom, so the first method is a
      // one-variable search and the third button is hidden. With three free variables, as in
      // DialogControls, that third button is the genetic method.
      EXPECT_EQ(d.Algorithm[0]->text(),
                QStringLiteral("Golden Section search"));
      EXPECT_FALSE(d.Algorithm[2]->isVisible());
      Click(d.ObjectiveListBox, "f");
      Click(d.IndependentListBox, "x");
      QTest::mouseClick(d.OKBtn, Qt::LeftButton);
    }));
    ASSERT_TRUE(G().CalcDone);
    // f is flat at its minimum: an error of 1e-3 in x moves f by just 1e-6, so x is checked
    // loosely.
    EXPECT_NEAR(static_cast<double>(Value("x")), 3.0, 1e-3);
    EXPECT_EQ(SolutionCaption(), QStringLiteral("Solution"));
  }
  // Cancelled: nothing optimised, the Solution window says so.
  Type(kOneFree);
  EXPECT_TRUE(WithDialog([this] { w_->OnMinMax(); },
                         [](TMinMaxDlg& d) { d.CancelBtn->click(); }));
  // The last pass of the loop left CalcDone true, so false here shows that the old result did not
  // survive.
  EXPECT_FALSE(G().CalcDone);
  EXPECT_FALSE(G().MinMaxMode);
  EXPECT_EQ(SolutionCaption(), QStringLiteral("Last Iteration Values"));
}

TEST_F(MinMaxDlgTest, DialogControls) {
  // One equation in four variables leaves three free, hence "Select 3". The minimum lies inside
  // the bounds, at x = 3, y = -1, z = 0.
  Type("f = (x - 3)^2 + (y + 1)^2 + z^2\n"
       "$VARINFO x LOWER=0 UPPER=10\n$VARINFO y LOWER=-5 UPPER=5\n"
       "$VARINFO z LOWER=-5 UPPER=5\n");
  G().MinMaxSettings.SetIndependentCount(0);
  EXPECT_TRUE(WithDialog([this] { w_->OnMinMax(); }, [](TMinMaxDlg& d) {
    EXPECT_EQ(d.Select->text(), QStringLiteral("Select 3"));
    EXPECT_EQ(d.Algorithm[4]->text(), QStringLiteral("DIRECT algorithm"));
    Click(d.ObjectiveListBox, "f");
    for (const char* name : {"x", "y", "z"}) Click(d.IndependentListBox, name);
    EXPECT_EQ(Selected(d.IndependentListBox),
              (QStringList{QStringLiteral("x"), QStringLiteral("y"),
                           QStringLiteral("z")}));
    // The objective is not offered as an independent variable too.
    EXPECT_TRUE(
        d.IndependentListBox->findItems(QStringLiteral("f"), Qt::MatchExactly).isEmpty());
    // The log box: three states, each with its caption.
    EXPECT_EQ(d.LogFileCB->text(),
              QStringLiteral("Not logging (Click to change)"));
    EXPECT_FALSE(d.Browse->isEnabled());
    d.LogFileCB->setCheckState(Qt::Checked);
    EXPECT_EQ(d.LogFileCB->text(), QStringLiteral("Log all points"));
    EXPECT_TRUE(d.Browse->isEnabled());
    d.LogFileCB->setCheckState(Qt::PartiallyChecked);
    EXPECT_EQ(d.LogFileCB->text(), QStringLiteral("Log best points"));
    // Logging is switched off again so that the later OK clicks run without a log file.
    d.LogFileCB->setCheckState(Qt::Unchecked);
    // The genetic method swaps the call limit for its sliders; a panel
    // swaps its slider for an edit.
    d.Algorithm[2]->click();
    EXPECT_FALSE(d.MaxItV->isVisible());
    EXPECT_TRUE(d.IndividualsTB->isVisible());
    QTest::mouseClick(d.IndPanel, Qt::LeftButton);
    EXPECT_FALSE(d.IndividualsTB->isVisible());
    ASSERT_TRUE(d.IndEdit->isVisible());
    // OK refuses this value, and the dialog stays open for the steps that follow.
    d.IndEdit->setText(QStringLiteral("300"));
    QTest::mouseClick(d.OKBtn, Qt::LeftButton);
    // Refused: the dialog stays with the edit's text selected.
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(d.IndEdit->selectedText(), QStringLiteral("300"));
    // The refused entry is replaced before the method changes, so that the next refusal can come
    // from the call limit alone.
    d.IndEdit->setText(QStringLiteral("100"));
    d.Algorithm[0]->click();
    EXPECT_TRUE(d.MaxItV->isVisible());
    d.MaxItV->setText(QStringLiteral("0"));
    QTest::mouseClick(d.OKBtn, Qt::LeftButton);
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(d.MaxItV->selectedText(), QStringLiteral("0"));
    d.MaxItV->setText(QStringLiteral("500"));
    QTest::mouseClick(d.OKBtn, Qt::LeftButton);
    EXPECT_FALSE(d.isVisible());
  }));
  ASSERT_TRUE(G().CalcDone);
  EXPECT_NEAR(static_cast<double>(Value("x")), 3.0, 1e-3);
  EXPECT_NEAR(static_cast<double>(Value("y")), -1.0, 1e-3);
}

TEST_F(MinMaxDlgTest, RefusedWhileACalculationRuns) {
  Type(kOneFree);
  G().CalcBusy = true;
  bool opened = false;
  // Queued before the command, because a dialog opened by mistake would block the trigger call.
  // The timer would then close it and the test would fail rather than hang.
  QTimer::singleShot(50, [&] {
    if (auto* d = QApplication::activeModalWidget()) {
      opened = true;
      d->close();
    }
  });
  w_->findChild<QAction*>(QStringLiteral("MinMax1"))->trigger();
  // Waits past the 50 ms timer, so it has fired before `opened` is checked and goes out of scope.
  QTest::qWait(100);
  EXPECT_FALSE(opened);
  EXPECT_TRUE(IsError(G(), kErrUserStop));
  G().CalcBusy = false;
}

TEST_F(MinMaxDlgTest, TableCommandNeedsAParametricTable) {
  Type(kOneFree);
  w_->OnMinMaxTable();
  ASSERT_EQ(services_->boxes.size(), 1u);
  EXPECT_NE(services_->boxes[0].text.find("Parametric table must exist"),
            std::string::npos)
      << services_->boxes[0].text;
}

// Each run's optimum for its own a; the recorded statement names the
// table, the runs and the options.
TEST_F(MinMaxDlgTest, TableOptimisesEveryRun) {
  Globals& g = G();
  // With a fixed by its row, the maximum is at x = a and y = 1, where f = 10.
  Type("f = 10 - (x - a)^2 - (y - 1)^2\n"
       "$VARINFO x LOWER=-10 UPPER=10\n$VARINFO y LOWER=-10 UPPER=10\n");
  // Compiling first creates the variables that GetVarNo looks up below.
  w_->OnCheckFormat();
  // A compile that does not calculate leaves $VARINFO to the runs: the
  // dialog sees the bounds as the Variable Information dialog leaves them.
  for (const char* name : {"x", "y"}) {
    VariableRec& v = *VariableAt(*g.MainBlock, GetVarNo(name));
    v.Lower = -10;
    v.Upper = 10;
  }
  // This order fixes the columns: a is 0, x is 1, y is 2 and f is 3, matching the Links indices
  // read at the end.
  g.ParametricColumnVars = {GetVarNo("a"), GetVarNo("x"), GetVarNo("y"),
                            GetVarNo("f")};
  g.TableNR[kParametricKind] = kRuns;
  g.TableNC[kParametricKind] = 4;
  TableFormRec* form = CreateTableWindow(kParametricKind);
  form->TableName() = "Table 1";
  g.TableRunFirst = 1;
  g.TableRunLast = kRuns;
  MultipleTableRefresh(*form);
  for (std::int32_t run = 1; run <= kRuns; ++run)
    SetmyCell(*form, form->MultipleTableID(), run, 0, run, 1, 1);
  // Switched on so that the check at the end can show the command turned it off.
  form->ShowUncertainty = true;
  std::vector<std::string> recorded;
  // Installed after the table is built, so the one line expected below comes from the command
  // itself.
  g.MacroMemoAdd = [&](const std::string& line) { recorded.push_back(line); };
  EXPECT_TRUE(WithDialog([this] { w_->OnMinMaxTable(); },
                         [](TMinMaxDlg& d) {
    EXPECT_TRUE(d.windowTitle().startsWith(
        QStringLiteral("Minimize or Maximize Table ")));
    EXPECT_FALSE(d.SensitivityGroupBox->isVisible());
    // a is entered in the first run: not offered.
    EXPECT_TRUE(d.IndependentListBox->findItems(QStringLiteral("a"),
                                      Qt::MatchExactly).isEmpty());
    d.MaximizeB->click();
    Click(d.ObjectiveListBox, "f");
    Click(d.IndependentListBox, "x");
    Click(d.IndependentListBox, "y");
    d.Algorithm[3]->click();
    d.Update->setChecked(true);
    d.StoponErrorCB->setChecked(true);
    // The last run stays at 4, as set in TableRunLast, so run 1 is left out of the optimisation.
    d.SpinFirst->setValue(2);
    QTest::mouseClick(d.OKBtn, Qt::LeftButton);
  }));
  ASSERT_EQ(recorded.size(), 1u);
  // Each choice in the dialog shows up here: Algorithm[3] as NelderMead, Update as /U,
  // StoponErrorCB as /S, then the objective followed by the independent variables.
  EXPECT_EQ(recorded[0],
            "MAXIMIZETABLE  /Method=NelderMead /U /S /Table='Table 1'  "
            "/Rows=2..4  f x y");
  const MultipleTableRec& table = *g.TableLists[kParametricKind][0];
  // Runs count from 1 and Data from 0, so run 2 is read at index 1 and should hold x = 2, y = 1, f
  // = 10. Errors of 1e-2 in both x and y lower f by 2e-4, which is why f can have the tighter
  // tolerance.
  for (std::int32_t run = 2; run <= kRuns; ++run) {
    SCOPED_TRACE(run);
    const auto at = static_cast<std::size_t>(run - 1);
    EXPECT_NEAR(static_cast<double>(table.Links[1]->Data[at]), run, 1e-2);
    EXPECT_NEAR(static_cast<double>(table.Links[2]->Data[at]), 1.0, 1e-2);
    EXPECT_NEAR(static_cast<double>(table.Links[3]->Data[at]), 10.0, 1e-3);
  }
  EXPECT_FALSE(form->ShowUncertainty);
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
