// MainWindowMenusTest.cpp - the File, Options, Calculate, Tables and Plots
// menus driven through the real main window: opening rules applied to the
// items, shortcuts that run the opening handler first, Unit System and
// Print Setup with their recorded statements, Purge Unused Variables, the
// .PAR commands, Open Lookup Table with several files, the Overlay Plot
// submenu and the agreement before Make Distributable Program.
#include "DesktopFixture.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QTest>

#include "app/ui/MainWindow.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/model/TableRecs.h"
#include "platform/ScriptedServices.h"
#include "plots/model/PlotList.h"
#include "tables/TableForm.h"
#include "tables/TableTabs.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace kyv {
namespace KYV_TEST_UID {

namespace fs = std::filesystem;

class MainWindowMenusTest : public ScriptedWindowTest {
 protected:
  void SetUp() override {
    DesktopTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(StartScripted(900, 650));
  }
  void TearDown() override { G().MacroMemoAdd = nullptr; }

  void Record() {
    G().MacroMemoAdd = [this](const std::string& s) { recorded_.push_back(s); };
  }
  QAction* Item(const char* name) const {
    return w_->findChild<QAction*>(QString::fromLatin1(name));
  }
  void Type(const char* text) {
    w_->EquationsEditor()->setPlainText(QString::fromLatin1(text));
  }
  // Presses `keys` in the Equations editor, as a user would.
  void Press(const QKeySequence& keys) {
    w_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w_));
    w_->EquationsEditor()->setFocus();
    const QKeyCombination k = keys[0];
    QTest::keyClick(w_->EquationsEditor(), k.key(), k.keyboardModifiers());
    QApplication::processEvents();
  }
  // A Parametric table over x and y whose tab reads "Run: 1".
  void ParametricTable() {
    G().CurrentBlock = G().MainBlock;
    Type("x = 2\ny = 3*x\n");
    w_->OnCheckFormat();
    services_->boxes.clear();
    G().ParametricColumnVars = {1, 2};
    G().TableNR[kParametricKind] = 2;
    G().TableNC[kParametricKind] = 2;
    MultipleTableRec& t =
        *CurrentTableOf(*CreateTableWindow(kParametricKind));
    t.Name = "Run: 1";
    t.Links[0]->Data[0] = 1.5L;
    t.Links[0]->Data[1] = 2.5L;
  }

  std::vector<std::string> recorded_;
};

TEST_F(MainWindowMenusTest, SaveCarriesACheckMarkWhileUnchanged) {
  G().DocumentSaved = true;
  w_->PrepareFileMenu();
  EXPECT_TRUE(w_->SaveAction()->isChecked());
  Type("a = 1\n");  // typing marks the document changed
  w_->PrepareFileMenu();
  EXPECT_FALSE(w_->SaveAction()->isChecked());
  // Not even an empty box: the item is no check box while changed.
  EXPECT_FALSE(w_->SaveAction()->isCheckable());
  // The Macro window and the distributable builder are registered.
  EXPECT_TRUE(Item("MakeMacro1")->isEnabled());
  EXPECT_TRUE(Item("StandAlone1")->isEnabled());
  EXPECT_TRUE(Item("MakeMacro1")->text().startsWith(
      QStringLiteral("Open or Create Macro")));
  EXPECT_TRUE(Item("PrintSetup1")->isEnabled());
}

// A distributable program: the shortcut's menu opens first and leaves the
// item off, so the shortcut does nothing.
TEST_F(MainWindowMenusTest, ShortcutRunsTheOpeningRulesFirst) {
  int shown = 0;
  w_->RunPreferences = [&shown](int) {
    ++shown;
    return false;
  };
  Press(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_S));
  EXPECT_EQ(shown, 1);
  G().DistributableMode = true;
  Press(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_S));
  Press(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_U));
  EXPECT_EQ(shown, 1);
  EXPECT_FALSE(Item("StopCriteria1")->isEnabled());
  EXPECT_FALSE(Item("UnitSystem1")->isEnabled());
  G().DistributableMode = false;
}

TEST_F(MainWindowMenusTest, OpeningHandlersRefuseDuringACalculation) {
  for (const auto& open :
       {&MainWindow::PrepareFileMenu, &MainWindow::PrepareOptionsMenu,
        &MainWindow::PrepareCalculateMenu, &MainWindow::PrepareTablesMenu,
        &MainWindow::PreparePlotsMenu}) {
    ClearError();
    G().CalcBusy = true;
    (w_->*open)();
    G().CalcBusy = false;
    EXPECT_EQ(ErrorNumber(), kErrUserStop);
  }
  ClearError();
}

// OK with kelvin and bar chosen: a check compile, the values kept, the
// UNITS line recorded and the document changed. Cancel changes nothing.
TEST_F(MainWindowMenusTest, UnitSystemOkRecompilesAndRecords) {
  Type("x = 2.5\ny = 4*x\n");
  w_->OnSolve();
  ASSERT_TRUE(G().CalcDone);
  Record();
  G().DocumentSaved = true;
  w_->RunPreferences = [](int page) {
    EXPECT_EQ(page, 0);
    return false;
  };
  w_->OnUnitSystem();
  EXPECT_TRUE(recorded_.empty());
  EXPECT_TRUE(G().DocumentSaved);

  const UnitInfoRec before = G().UnitInfo;
  w_->RunPreferences = [](int) {
    G().UnitInfo.TUnits = KR;
    G().UnitInfo.PUnits = baratm;
    G().UnitInfo.EUnits = Joule;
    G().MainBlock->UnitInfo = G().UnitInfo;
    return true;
  };
  w_->OnUnitSystem();
  EXPECT_EQ(recorded_,
            std::vector<std::string>{"UNITS K bar MASS DEG J "});
  EXPECT_FALSE(G().DocumentSaved);
  EXPECT_TRUE(G().CompiledOK);
  G().CurrentBlock = G().MainBlock;
  EXPECT_EQ(G().MainBlock->Variable[1]->Value, 10.0L);
  G().UnitInfo = before;
  G().MainBlock->UnitInfo = before;
}

TEST_F(MainWindowMenusTest, PrintSetupRecordsPrinterOrientationCopies) {
  Record();
  w_->RunPrintSetup = [](QPrinter& printer) {
    printer.setPageOrientation(QPageLayout::Landscape);
    printer.setCopyCount(0);
    return true;
  };
  w_->OnPrintSetup();
  if (!w_->Printer().isValid()) GTEST_SKIP() << "no printer on this system";
  ASSERT_EQ(recorded_.size(), 1u);
  EXPECT_NE(recorded_[0].find("  ORIENTATION=LANDSCAPE  COPIES=1"),
            std::string::npos)
      << recorded_[0];
}

TEST_F(MainWindowMenusTest, PurgeFromTheOptionsMenu) {
  Type("a = 1\nb = 2\nc = 3\n");
  w_->OnCheckFormat();
  Type("a = 1\n");
  services_->boxes.clear();
  services_->answers = {kResultYes};
  G().DocumentSaved = true;
  w_->PrepareOptionsMenu();
  ASSERT_TRUE(Item("PurgeUnused")->isEnabled());
  Item("PurgeUnused")->trigger();
  ASSERT_FALSE(services_->boxes.empty());
  EXPECT_NE(services_->boxes[0].text.find("There are 2 unused variables."),
            std::string::npos)
      << services_->boxes[0].text;
  EXPECT_EQ(G().MainBlock->NVars, 1);
  EXPECT_FALSE(G().DocumentSaved);
}

// Store proposes the tab's caption with its colon a blank; Retrieve brings
// the table back in place of the current one.
TEST_F(MainWindowMenusTest, StoreAndRetrieveParametricTable) {
  w_->PrepareTablesMenu();
  EXPECT_FALSE(Item("StoreParametricTable1")->isEnabled());
  ParametricTable();
  w_->PrepareTablesMenu();
  ASSERT_TRUE(Item("StoreParametricTable1")->isEnabled());
  const fs::path file = docs_.path() / "Run  1.par";
  services_->chosen_files = {file};
  Item("StoreParametricTable1")->trigger();
  ASSERT_EQ(services_->save_dialogs.size(), 1u);
  EXPECT_EQ(services_->save_dialogs[0].file_name, "Run  1.par");
  EXPECT_EQ(services_->save_dialogs[0].title, "Store Parametric Table in File");
  ASSERT_TRUE(fs::exists(file));

  CurrentTableOf(*TableForms()[kParametricKind])->Links[0]->Data[0] = 9.0L;
  services_->chosen_files = {file};
  Item("RetrieveParametricTable1")->trigger();
  EXPECT_TRUE(services_->boxes.empty());
  ASSERT_EQ(G().TableLists[kParametricKind].size(), 1u);
  const MultipleTableRec& t = *CurrentTableOf(*TableForms()[kParametricKind]);
  EXPECT_EQ(t.Name, "Run  1");
  EXPECT_EQ(t.Links[0]->Data[0], 1.5L);
  EXPECT_EQ(t.Links[0]->Data[1], 2.5L);
}

TEST_F(MainWindowMenusTest, OpenLookupThreeFilesSecondFails) {
  Record();
  const fs::path first = Write(docs_.path(), "first.txt", "1\t2\n3\t4\n");
  const fs::path third = Write(docs_.path(), "third.txt", "5\t6\n");
  const fs::path second = docs_.path() / "missing.lkt";
  services_->chosen_file_lists = {{first, second, third}};
  w_->PrepareTablesMenu();
  Item("OpenLookupTable1")->trigger();
  ASSERT_EQ(services_->file_dialogs.size(), 1u);
  EXPECT_EQ(services_->file_dialogs[0].title, "Open Lookup Table");
  EXPECT_EQ(G().TableLists[kLookupKind].size(), 1u);
  EXPECT_EQ(recorded_,
            std::vector<std::string>{"OpenLookup " + first.string()});
  ASSERT_EQ(services_->boxes.size(), 1u);
  EXPECT_NE(services_->boxes[0].text.find("missing.lkt"), std::string::npos);
}

TEST_F(MainWindowMenusTest, OverlayPlotTurnsIntoASubmenuForContours) {
  ParametricTable();
  w_->RegisterMenuDialog(MenuDialog::PlotSetup, [] {});
  w_->RegisterMenuDialog(MenuDialog::ContourSetup, [] {});
  MultiplePlotRec* plot = AppendNewPlot(PlotFormState());
  ASSERT_NE(plot, nullptr);
  plot->PlotInfoList.push_back(std::make_unique<PlotInfoRec>());
  plot->PlotInfoList[0]->PlotType = PlotTypeInd::BandedPlot;
  PlotTabControlChange(PlotFormState());
  w_->PreparePlotsMenu();
  QAction* overlay = Item("OverlayPlot1");
  EXPECT_TRUE(overlay->isEnabled());
  ASSERT_NE(overlay->menu(), nullptr);
  QStringList captions;
  for (QAction* a : overlay->menu()->actions()) captions << a->text();
  EXPECT_EQ(captions, (QStringList{QStringLiteral("Overlay X-Y plot"),
                                   QStringLiteral("Overlay contour")}));
  plot->PlotInfoList[0]->PlotType = PlotTypeInd::Lines;
  w_->PreparePlotsMenu();
  EXPECT_EQ(overlay->menu(), nullptr);
  // No plot window in front: the tool-bar item is off and says Show.
  EXPECT_FALSE(Item("ShowToolBar1")->isEnabled());
  EXPECT_TRUE(Item("ShowToolBar1")->text().startsWith(
      QStringLiteral("Show &Tool Bar")));
}

TEST_F(MainWindowMenusTest, AgreementOnlyBeforeTheFirstBuild) {
  int agreements = 0;
  int builds = 0;
  w_->RunAgreement = [&agreements] {
    ++agreements;
    return true;
  };
  w_->RegisterMenuDialog(MenuDialog::MakeDistributable,
                         [&builds] { ++builds; });
  w_->PrepareFileMenu();
  ASSERT_TRUE(Item("StandAlone1")->isEnabled());
  Item("StandAlone1")->trigger();
  Item("StandAlone1")->trigger();
  EXPECT_EQ(agreements, 1);
  EXPECT_EQ(builds, 2);
}

}  // namespace
}  // namespace kyv
