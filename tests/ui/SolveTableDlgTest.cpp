// SolveTableDlgTest.cpp - the Solve Table dialog and command in the
// desktop program: the table list and what it enables, the run-variable
// choice, Enter as OK, every way of giving the command (F3, the tool-bar
// button, a SOLVETABLE link), the Lookup window across the runs, and
// /SOLVETABLE at start-up.
#include "DesktopFixture.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "ModalPoll.h"
#include "analysis/SolveTableDlgModel.h"
#include "analysis/ui/TSolveTableDlg.h"
#include "app/DocumentCommands.h"
#include "app/ui/DocumentWindow.h"
#include "app/ui/MainWindow.h"
#include "core/document/VariableTable.h"
#include "core/model/Globals.h"
#include "core/model/TableRecs.h"
#include "core/ui/TAddHelpDlg.h"
#include "editor/EquationLinks.h"
#include "editor/ui/TEquationForm.h"
#include "editor/ui/TOwnerDrawMemo.h"
#include "tables/TableForm.h"
#include "tables/TableTabs.h"
#include "tables/data/TableCells.h"
#include "tables/ui/TTableForm.h"
#include "tables/ui/TableGridModel.h"

namespace kyv {
namespace KYV_TEST_UID {

namespace fs = std::filesystem;

// y = 2*x over x = 1 ... 4; N1 may give a run.
constexpr char kDoubling[] = "y = 2*x\nN1 = 3\n";
constexpr std::int32_t kRuns = 4;

class SolveTableDlgTest : public ScriptedWindowTest {
 protected:
  void SetUp() override {
    DesktopTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(StartScripted(900, 700));
    SolveTableDialogMemory() = SolveTableMemory{};
  }

  // `tables` Parametric tables over x and y of kDoubling, x entered.
  TableFormRec& MakeTables(int tables) {
    Globals& g = G();
    w_->EquationsEditor()->setPlainText(QString::fromLatin1(kDoubling));
    w_->EquationsEditor()->document()->setModified(true);
    w_->OnSolve();
    g.ParametricColumnVars = {GetVarNo("x"), GetVarNo("y")};
    g.TableNR[kParametricKind] = kRuns;
    g.TableNC[kParametricKind] = 2;
    TableFormRec* form = CreateTableWindow(kParametricKind);
    for (int t = 1; t <= tables; ++t) {
      if (t > 1) (void)MultipleTableSetup(*form);
      form->TableName() = "Table " + std::to_string(t);
      g.TableRunFirst = 1;
      g.TableRunLast = kRuns;
      MultipleTableRefresh(*form);
      for (std::int32_t run = 1; run <= kRuns; ++run)
        SetmyCell(*form, form->MultipleTableID(), run, 0, run, 1, 1);
    }
    SwitchTableTab(*form, 0);
    return *form;
  }

  // y of `run` of table `tab`, kNoValue when not solved.
  static Real Y(int tab, std::int32_t run) {
    const auto& table = G().TableLists[kParametricKind][tab];
    return table->Links[1]->Data[static_cast<std::size_t>(run - 1)];
  }

  static int SolvedRuns(int tab) {
    int n = 0;
    for (std::int32_t run = 1; run <= kRuns; ++run)
      if (Y(tab, run) == 2.0L * run) ++n;
    return n;
  }

  // Runs `command`, pressing Enter in the Solve Table dialog it shows.
  void WithDialogOk(const std::function<void()>& command) {
    bool seen = false;
    WhenModalOpens<TSolveTableDlg>([&](TSolveTableDlg& dialog) {
      seen = true;
      QTest::keyClick(&dialog, Qt::Key_Return);
    });
    command();
    EXPECT_TRUE(seen);
  }
};

// The closed list sums up the choice; no table disables OK; "All" turns
// the spin edits off; one table turns the list off.
TEST_F(SolveTableDlgTest, TableListAndWhatItEnables) {
  (void)MakeTables(3);
  TSolveTableDlg dialog(w_);
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Solve Table"));
  EXPECT_TRUE(dialog.TableIDBox->isEnabled());
  EXPECT_EQ(dialog.Choices().Summary(), "Table 1");
  dialog.TableIDBox->ClickItem(3, /*shift=*/true);
  EXPECT_EQ(dialog.Choices().Summary(), "2 (of 3) tables selected");
  EXPECT_EQ(dialog.TableIDBox->itemData(3, Qt::CheckStateRole).toInt(),
            Qt::Checked);
  dialog.TableIDBox->ClickItem(1, /*shift=*/true);
  dialog.TableIDBox->ClickItem(3, /*shift=*/true);
  EXPECT_EQ(dialog.Choices().Summary(), "none of the tables is selected");
  dialog.TableIDBox->ClickItem(0, /*shift=*/false);  // closes the list
  EXPECT_EQ(dialog.Choices().Summary(), "All (3) tables selected");
  EXPECT_TRUE(dialog.OKBtn->isEnabled());
  EXPECT_FALSE(dialog.SpinFirst->isEnabled());
  EXPECT_FALSE(dialog.SpinLast->isEnabled());
  dialog.TableIDBox->ClickItem(2, /*shift=*/false);
  EXPECT_TRUE(dialog.SpinFirst->isEnabled());
  EXPECT_EQ(dialog.Choices().Summary(), "Table 2");
}

TEST_F(SolveTableDlgTest, NoTableChosenDisablesOk) {
  (void)MakeTables(2);
  TSolveTableDlg dialog(w_);
  dialog.TableIDBox->ClickItem(1, /*shift=*/true);
  dialog.TableIDBox->ClickItem(0, /*shift=*/false);
  dialog.TableIDBox->ClickItem(1, /*shift=*/true);
  dialog.TableIDBox->ClickItem(2, /*shift=*/true);
  EXPECT_FALSE(dialog.OKBtn->isEnabled());
  QTest::keyClick(&dialog, Qt::Key_Return);  // nothing to solve
  EXPECT_EQ(dialog.result(), 0);
}

TEST_F(SolveTableDlgTest, SingleTableDisablesTheList) {
  (void)MakeTables(1);
  TSolveTableDlg dialog(w_);
  EXPECT_FALSE(dialog.TableIDBox->isEnabled());
  EXPECT_EQ(dialog.Choices().Summary(), "Table 1");
  EXPECT_EQ(dialog.SpinFirst->value(), 1);
  EXPECT_EQ(dialog.SpinLast->value(), kRuns);
  EXPECT_EQ(dialog.SpinLast->maximum(), kRuns);
}

// "First Run Variable" shows the variable list in place of the spin edit.
TEST_F(SolveTableDlgTest, RunVariableChoiceSwapsTheSpinEdit) {
  (void)MakeTables(1);
  TSolveTableDlg dialog(w_);
  EXPECT_TRUE(dialog.SpinFirst->isVisibleTo(&dialog));
  EXPECT_FALSE(dialog.FirstVarList->isVisibleTo(&dialog));
  EXPECT_FALSE(dialog.FirstRunLabel->isVisibleTo(&dialog));
  dialog.FirstRunVar->setCurrentIndex(1);
  emit dialog.FirstRunVar->activated(1);
  EXPECT_FALSE(dialog.SpinFirst->isVisibleTo(&dialog));
  EXPECT_TRUE(dialog.FirstVarList->isVisibleTo(&dialog));
  EXPECT_EQ(dialog.FirstVarList->currentIndex(), 0);
  EXPECT_NE(dialog.FirstVarList->findText(QStringLiteral("N1")), -1);
  EXPECT_EQ(dialog.FirstVarList->findText(QStringLiteral("y")), -1);
  dialog.FirstRunVar->setCurrentIndex(0);
  emit dialog.FirstRunVar->activated(0);
  EXPECT_TRUE(dialog.SpinFirst->isVisibleTo(&dialog));
}

// A table whose last run came from a run variable opens with that
// variable chosen.
TEST_F(SolveTableDlgTest, OpensOnTheTablesRunVariable) {
  TableFormRec& form = MakeTables(1);
  form.LastVarNo = GetVarNo("N1");
  TSolveTableDlg dialog(w_);
  EXPECT_EQ(dialog.LastRunVar->currentIndex(), 1);
  EXPECT_FALSE(dialog.SpinLast->isVisibleTo(&dialog));
  EXPECT_TRUE(dialog.LastVarList->isVisibleTo(&dialog));
  EXPECT_EQ(dialog.LastVarList->currentText(), QStringLiteral("N1"));
  EXPECT_TRUE(dialog.SpinFirst->isVisibleTo(&dialog));
}

// Releasing Shift opens the closed list and closes the open one.
TEST_F(SolveTableDlgTest, ShiftReleaseTogglesTheList) {
  (void)MakeTables(2);
  TSolveTableDlg dialog(w_);
  dialog.show();
  QTest::keyRelease(dialog.TableIDBox, Qt::Key_Shift);
  EXPECT_TRUE(dialog.TableIDBox->view()->isVisible());
  QTest::keyRelease(dialog.TableIDBox, Qt::Key_Shift);
  EXPECT_FALSE(dialog.TableIDBox->view()->isVisible());
}

// Enter acts as OK: the range of the spin edits is solved.
TEST_F(SolveTableDlgTest, EnterActsAsOk) {
  (void)MakeTables(1);
  TSolveTableDlg dialog(w_);
  dialog.SpinFirst->setValue(2);
  dialog.SpinLast->setValue(3);
  QTest::keyClick(dialog.SpinLast, Qt::Key_Return);
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(Y(0, 1), kNoValue);
  EXPECT_EQ(Y(0, 2), 4.0L);
  EXPECT_EQ(Y(0, 3), 6.0L);
  EXPECT_EQ(Y(0, 4), kNoValue);
}

// F3, the tool-bar button and a SOLVETABLE link of the Equations window
// all give the command.
TEST_F(SolveTableDlgTest, EveryWayOfGivingTheCommandSolves) {
  (void)MakeTables(1);
  struct Way {
    const char* name;
    std::function<void()> run;
  };
  const Way ways[] = {
      {"F3",
       [this] {
         w_->activateWindow();
         ASSERT_TRUE(QTest::qWaitForWindowActive(w_));
         QTest::keyClick(w_->EquationsEditor(), Qt::Key_F3);
       }},
      {"tool-bar button",
       [this] {
         w_->findChild<QAction*>(QStringLiteral("SolveTableButton1"))
             ->trigger();
       }},
      {"link",
       [this] { w_->EquationsForm()->RunCommand(LinkCommand::SolveTable); }},
  };
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    TableFormRec& form = *TableForms()[kParametricKind];
    for (std::int32_t run = 1; run <= kRuns; ++run) ClearTableRun(form, run);
    ASSERT_EQ(SolvedRuns(0), 0);
    auto* table =
        dynamic_cast<DocumentWindow*>(w_->WindowSlots().At(kSlotParametric));
    ASSERT_NE(table, nullptr);
    table->Hide();
    WithDialogOk(way.run);
    EXPECT_EQ(SolvedRuns(0), kRuns);
    EXPECT_FALSE(G().DocumentSaved);
    // The filled table is shown, though it was hidden before the runs.
    EXPECT_TRUE(table->IsVisible);
  }
}

// OK closes the Lookup window while the tables run ($COPYTOLOOKUP may
// write it) and opens it again on the tab it showed.
TEST_F(SolveTableDlgTest, LookupWindowClosedAcrossTheRuns) {
  (void)MakeTables(1);
  Globals& g = G();
  g.TableNR[kLookupKind] = 3;
  g.TableNC[kLookupKind] = 2;
  TableFormRec* lookup_form = CreateTableWindow(kLookupKind);
  ASSERT_NE(lookup_form, nullptr);
  lookup_form->TableName() = "Second";
  (void)MultipleTableSetup(*lookup_form);
  auto* lookup =
      dynamic_cast<DocumentWindow*>(w_->WindowSlots().At(kSlotLookup));
  ASSERT_NE(lookup, nullptr);
  lookup->SelectTab(1);
  lookup->Show();
  std::vector<bool> shown_during_runs;
  g.MacroMemoAdd = [&](const std::string&) {
    shown_during_runs.push_back(lookup->IsVisible);
  };
  WithDialogOk([this] { w_->OnSolveTable(); });
  g.MacroMemoAdd = nullptr;
  EXPECT_EQ(shown_during_runs, std::vector<bool>{false});
  EXPECT_EQ(SolvedRuns(0), kRuns);
  EXPECT_TRUE(lookup->IsVisible);
  EXPECT_EQ(lookup->Tabs->currentIndex(), 1);
  EXPECT_EQ(lookup_form->MultipleTableID(), 2);
}

// The rows the window shows after the runs are those kyv-cli prints for
// the saved document.
TEST_F(SolveTableDlgTest, RowsEqualThoseOfTheCommandLineProgram) {
  (void)MakeTables(1);
  const fs::path doc = docs_.path() / "doubling.KYV";
  ASSERT_TRUE(SaveCheckedDocument(doc.string(), false));
  WithDialogOk([this] { w_->OnSolveTable(); });
  auto* window =
      dynamic_cast<TTableForm*>(w_->WindowSlots().At(kSlotParametric));
  ASSERT_NE(window, nullptr);
  const TableGridModel& grid = *window->GridModel;
  std::string shown;
  for (int r = 0; r < kRuns; ++r) {
    for (int c = 0; c < grid.columnCount(); ++c) {
      if (c > 0) shown += '\t';
      shown +=
          grid.data(grid.index(r, c), Qt::DisplayRole).toString().toStdString();
    }
    shown += '\n';
  }
  const std::string command = std::string(KYV_CLI_PATH) + " /SOLVETABLE '" +
                              doc.string() + "' 2>/dev/null";
  std::string printed;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe)) printed += buffer;
    pclose(pipe);
  }
  const std::size_t titles = printed.find('\n');
  ASSERT_NE(titles, std::string::npos) << printed;
  EXPECT_EQ(shown, printed.substr(titles + 1));
  EXPECT_EQ(shown, "1\t2\n2\t4\n3\t6\n4\t8\n");
}

// Warnings of the runs are shown once the runs are done.
TEST_F(SolveTableDlgTest, WarningsOfTheRunsAreShownAfterThem) {
  (void)MakeTables(1);
  w_->EquationsEditor()->setPlainText(QStringLiteral(
      "FUNCTION big(c)\n  IF (c > 2) THEN CALL WARNING('big c')\n"
      "  big := c\nEND\ny = 2*big(x)\n"));
  w_->EquationsEditor()->document()->setModified(true);
  std::vector<std::string> shown;
  WithDialogOk([&] {
    WhenModalOpens<TAddHelpDlg>([&](TAddHelpDlg& dialog) {
      shown = G().WarningList;
      dialog.reject();
    });
    w_->OnSolveTable();
  });
  EXPECT_EQ(SolvedRuns(0), kRuns);
  EXPECT_EQ(shown, (std::vector<std::string>{"Table 1, Run 3: big c",
                                             "Table 1, Run 4: big c"}));
}

// Runs whose equations have a unit problem: the desktop shows one unit
// summary once the runs are done, not a box per run.
TEST_F(SolveTableDlgTest, OneUnitSummaryAfterTheRuns) {
  (void)MakeTables(1);
  w_->EquationsEditor()->setPlainText(QStringLiteral(
      "y = 2*x\n$VARINFO x UNITS='m'\n$VARINFO y UNITS='s'\n"));
  w_->EquationsEditor()->document()->setModified(true);
  G().FormatInfo.AutoCheckUnits = true;
  services_->boxes.clear();
  WithDialogOk([this] { w_->OnSolveTable(); });
  EXPECT_EQ(SolvedRuns(0), kRuns);
  int summaries = 0;
  for (const auto& box : services_->boxes)
    if (box.text.find("unit problems") != std::string::npos) ++summaries;
  EXPECT_EQ(summaries, 1);
}

// /SOLVETABLE solves the document's table, takes it as saved (no save
// question) and ends the program.
TEST_F(SolveTableDlgTest, SolveTableAtStartUp) {
  (void)MakeTables(1);
  const fs::path doc = docs_.path() / "doubling.KYV";
  ASSERT_TRUE(SaveCheckedDocument(doc.string(), false));
  // One program a process: the first one's windows would paint from the
  // shared area that the second start replaces.
  programs_.clear();
  w_ = nullptr;
  services_ = nullptr;
  DesktopProgram* p = Start({"/mult", "/SOLVETABLE", doc.string()});
  ASSERT_NE(p, nullptr);
  EXPECT_TRUE(p->batch_done);
  EXPECT_TRUE(p->window->DidMenuExit());
  EXPECT_TRUE(G().DocumentSaved);
  EXPECT_EQ(SolvedRuns(0), kRuns);
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
