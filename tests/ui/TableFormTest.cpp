// TableFormTest.cpp - the table windows in the desktop program: a table
// made by a directive appears as a tab of its window, Solve stores and
// reopens the Lookup window and frees the Integral window, the Windows
// menu selects a tab by caption, the tab dialog acts on its table, closing
// hides and a freed kind drops its window, Preferences refresh the grid.
#include "DesktopFixture.h"

#include <QHeaderView>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include "app/ui/DocumentWindow.h"
#include "app/ui/MainWindow.h"
#include "core/model/Globals.h"
#include "core/model/TableRecs.h"
#include "core/model/WindowLinksArea.h"
#include "editor/ui/TOwnerDrawMemo.h"
#include "tables/TableForm.h"
#include "tables/TableTabs.h"
#include "tables/TableWindow.h"
#include "plots/ui/TTabInfoDlg.h"
#include "tables/ui/TTableForm.h"
#include "tables/ui/TableGridModel.h"

#include <cmath>
#include <string>
#include <vector>

namespace kyv {
namespace KYV_TEST_UID {

class TableFormTest : public ScriptedWindowTest {
 protected:
  void SetUp() override {
    DesktopTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(StartScripted(900, 700));
  }

  void Solve(const std::string& text) {
    w_->EquationsEditor()->setPlainText(QString::fromStdString(text));
    w_->EquationsEditor()->document()->setModified(true);
    w_->OnSolve();
  }

  // Two Lookup tables of 3 rows made by the model, as directives do.
  static TableFormRec& TwoLookups() {
    Globals& g = G();
    g.TableNR[kLookupKind] = 3;
    g.TableNC[kLookupKind] = 2;
    TableFormRec* form = CreateTableWindow(kLookupKind);
    form->TableName() = "First";
    CurrentTableOf(*form)->Name = "First";
    form->TableName() = "Second";
    (void)MultipleTableSetup(*form);
    SwitchTableTab(*form, 0);
    return *form;
  }

  TTableForm* Window(std::int32_t kind) const {
    return dynamic_cast<TTableForm*>(w_->findChild<TTableForm*>(
        QStringLiteral("TableForm%1").arg(kind)));
  }

  static std::vector<std::string> Captions(const TTableForm& window) {
    std::vector<std::string> captions;
    for (int i = 0; i < window.Tabs->count(); ++i)
      captions.push_back(window.Tabs->tabText(i).toStdString());
    return captions;
  }
};

// A table made by $OPENLOOKUP appears as a tab of the Lookup window, its
// grid on the tab page with the file's rows.
TEST_F(TableFormTest, DirectiveTableAppearsAsATab) {
  Write(docs_.path(), "flow.csv", "1,10\n2,20\n3,30\n");
  G().WorkingFolder = docs_.path();
  Solve("$OPENLOOKUP '" + (docs_.path() / "flow.csv").string() +
        "'\nx = 2.5\n");
  for (const auto& box : services_->boxes) ADD_FAILURE() << box.text;
  QTest::qWait(0);
  TTableForm* lookup = Window(kLookupKind);
  ASSERT_NE(lookup, nullptr);
  EXPECT_EQ(Captions(*lookup), std::vector<std::string>{"flow"});
  EXPECT_EQ(lookup->Grid->parentWidget(), lookup->Tabs->currentWidget());
  EXPECT_EQ(lookup->GridModel->rowCount(), 3);
  EXPECT_EQ(lookup->GridModel->columnCount(), 2);
}

// Solve hides the Lookup window and reopens it on the tab that was
// current; the Integral window is freed.
TEST_F(TableFormTest, SolveStoresAndReopensTheLookupWindow) {
  TableFormRec& form = TwoLookups();
  TTableForm* lookup = Window(kLookupKind);
  ASSERT_NE(lookup, nullptr);
  lookup->SelectTab(1);
  lookup->Show();
  G().TableNR[kIntegralKind] = 2;
  G().TableNC[kIntegralKind] = 1;
  ASSERT_NE(CreateTableWindow(kIntegralKind), nullptr);
  ASSERT_NE(Window(kIntegralKind), nullptr);
  Solve("x = 2.5\n");
  EXPECT_EQ(form.MultipleTableID(), 2);
  EXPECT_EQ(lookup->Tabs->currentIndex(), 1);
  EXPECT_TRUE(lookup->IsVisible);
  EXPECT_EQ(TableForms()[kIntegralKind], nullptr);
  QTest::qWait(0);  // the freed window goes with the next event pass
  EXPECT_EQ(Window(kIntegralKind), nullptr);
}

// A solve that makes an Integral table shows its window beside the
// Solution, the main program's tab captioned "Main"; a second solve
// replaces that tab instead of adding one.
TEST_F(TableFormTest, SolveShowsTheIntegralTableOnTheMainTab) {
  const std::string text =
      "v = 0 + INTEGRAL(-2*x, t, 0, 1, 0.01)\n"
      "x = 1 + INTEGRAL(v, t, 0, 1, 0.01)\n"
      "$INTEGRALTABLE t:0.1, x, v\n";
  for (int pass = 1; pass <= 2; ++pass) {
    SCOPED_TRACE(pass);
    Solve(text);
    for (const auto& box : services_->boxes) ADD_FAILURE() << box.text;
    QTest::qWait(0);
    TTableForm* integral = Window(kIntegralKind);
    ASSERT_NE(integral, nullptr);
    EXPECT_TRUE(integral->IsVisible);
    EXPECT_EQ(Captions(*integral), std::vector<std::string>{"Main"});
    // x'' = -2 x, x(0) = 1: x(t) = cos(sqrt(2) t); row 11 is t = 1.
    const MultipleTableRec* table = CurrentTableOf(*TableForms()[kIntegralKind]);
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->NR, 11);
    EXPECT_NEAR(static_cast<double>(table->Links[1]->Data[10]),
                std::cos(std::sqrt(2.0)), 1e-3);
  }
}

// The Windows menu's tab items select by caption; moving a tab in the
// model moves it on screen.
TEST_F(TableFormTest, TabsFollowTheModel) {
  TableFormRec& form = TwoLookups();
  TTableForm* lookup = Window(kLookupKind);
  ASSERT_NE(lookup, nullptr);
  EXPECT_EQ(Captions(*lookup), (std::vector<std::string>{"First", "Second"}));
  w_->ShowTableWindow(kLookupKind, 2);
  EXPECT_EQ(form.MultipleTableID(), 2);
  EXPECT_EQ(lookup->Tabs->currentIndex(), 1);
  EXPECT_TRUE(lookup->IsVisible);
  ASSERT_TRUE(MoveCurrentTable(form, 0, /*recompile=*/true));
  EXPECT_EQ(Captions(*lookup), (std::vector<std::string>{"Second", "First"}));
  EXPECT_EQ(lookup->Tabs->currentIndex(), 0);
}

// A click on a tab changes the table; an invalid entry keeps the old tab.
TEST_F(TableFormTest, InvalidEntryKeepsTheTab) {
  TableFormRec& form = TwoLookups();
  TTableForm* lookup = Window(kLookupKind);
  ASSERT_NE(lookup, nullptr);
  lookup->Show();
  form.EditRow = 1;
  form.EditCol = 1;
  form.EditS = "abc";
  lookup->Tabs->setCurrentIndex(1);
  EXPECT_EQ(form.MultipleTableID(), 1);
  EXPECT_EQ(lookup->Tabs->currentIndex(), 0);
}

// The dialog opens with its caption; Delete of the last table frees the
// window and empties its slot.
TEST_F(TableFormTest, TabDialogDeleteOfTheLastTable) {
  Globals& g = G();
  g.TableNR[kLookupKind] = 2;
  g.TableNC[kLookupKind] = 1;
  ASSERT_NE(CreateTableWindow(kLookupKind), nullptr);
  TTableForm* lookup = Window(kLookupKind);
  ASSERT_NE(lookup, nullptr);
  QString caption;
  QTimer::singleShot(0, [&caption] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    caption = dialog->windowTitle();
    static_cast<TTabInfoDlg*>(dialog)->Delete->click();
  });
  lookup->TabInfo(0);
  EXPECT_EQ(caption.toStdString(), "Information for Lookup Table 1");
  EXPECT_EQ(TableForms()[kLookupKind], nullptr);
  EXPECT_EQ(g.TableNR[kLookupKind], kNoTableRows);
  QTest::qWait(0);
  EXPECT_EQ(Window(kLookupKind), nullptr);
}

// Closing hides the window; its tables stay and showing it again finds
// them.
TEST_F(TableFormTest, CloseHidesAndKeepsTables) {
  TableFormRec& form = TwoLookups();
  TTableForm* lookup = Window(kLookupKind);
  ASSERT_NE(lookup, nullptr);
  lookup->Show();
  lookup->SubWindow()->close();
  EXPECT_FALSE(lookup->IsVisible);
  EXPECT_EQ(G().TableLists[kLookupKind].size(), 2u);
  w_->ShowTableWindow(kLookupKind, 1);
  EXPECT_TRUE(lookup->IsVisible);
  EXPECT_EQ(&form, TableForms()[kLookupKind].get());
}

// After Preferences the Parametric sum row follows ShowSum and the grid
// takes the table font's sizes.
TEST_F(TableFormTest, PreferencesRefreshTheGrid) {
  Globals& g = G();
  g.FormatInfo.ShowSum = false;
  w_->EquationsEditor()->setPlainText(QStringLiteral("x = 1\ny = 2\n"));
  w_->OnSolve();
  g.ParametricColumnVars = {1};
  g.TableNR[kParametricKind] = 4;
  g.TableNC[kParametricKind] = 1;
  ASSERT_NE(CreateTableWindow(kParametricKind), nullptr);
  TTableForm* parametric = Window(kParametricKind);
  ASSERT_NE(parametric, nullptr);
  EXPECT_EQ(parametric->GridModel->rowCount(), 4);
  g.FormatInfo.ShowSum = true;
  w_->RunPreferences = [](int) { return true; };
  w_->OnPreferences();
  EXPECT_EQ(parametric->GridModel->rowCount(), 5);
  EXPECT_EQ(parametric->GridModel->headerData(4, Qt::Vertical, Qt::DisplayRole)
                .toString(),
            QStringLiteral("Sum"));
  const TableFormRec& form = *TableForms()[kParametricKind];
  EXPECT_GE(parametric->Grid->verticalHeader()->defaultSectionSize(), 19);
  EXPECT_EQ(parametric->Grid->horizontalHeader()->height(),
            form.HeaderRowHeight);
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
