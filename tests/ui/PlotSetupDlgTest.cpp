// PlotSetupDlgTest.cpp - the Plot Setup dialog in the desktop program: the
// Plots menu's items and the tool-bar buttons open it in their modes once
// a table exists, and its widgets show and drive the model (Y clicks with
// and without Ctrl, the format menus, Log, the Symbol-font maximum,
// Cancel), and OK builds the plot and shows it.
#include "DesktopFixture.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTest>
#include <QToolButton>

#include <functional>
#include <memory>
#include <string>

#include "ModalPoll.h"
#include "app/ui/MainWindow.h"
#include "core/document/VariableTable.h"
#include "core/model/Globals.h"
#include "core/model/TableRecs.h"
#include "core/model/WindowLinksArea.h"
#include "plots/model/PlotList.h"
#include "plots/ui/TPlotForm.h"
#include "plots/ui/TPlotSetup.h"
#include "tables/TableForm.h"
#include "tables/TableTabs.h"
#include "tables/data/TableCells.h"

namespace kyv {
namespace KYV_TEST_UID {

// Drives the Plot Setup dialog in a scripted main window over a small solved Parametric table.
// MakeTable must come before the dialog can be opened, since without a table the plot actions are
// disabled. WithDialog sets up a modal hook, fires the action, runs the checks while the dialog is
// up and then cancels, so each use also tests that Cancel leaves the plot list as it was. Other
// tests build the dialog directly or answer it with OK. The plots themselves live in the shared
// PlotFormState(), which the tests read before, during and after the dialog.
class PlotSetupDlgTest : public ScriptedWindowTest {
 protected:
  void SetUp() override {
    DesktopTest::SetUp();
    // A failed ASSERT inside StartScripted returns only from that function; the macro makes SetUp
    // stop too, so no test body runs on a window that did not start.
    ASSERT_NO_FATAL_FAILURE(StartScripted(900, 700));
  }

  // Found by Qt object name, with null for an unknown one. The tests dereference the result at
  // once, so renaming an action means changing its name here too.
  QAction* Action(const char* name) const {
    return w_->findChild<QAction*>(QString::fromLatin1(name));
  }

  // A Parametric table of x = 1..runs and y = 2 x after a solve.
  void MakeTable(std::int32_t runs = 4) {
    Globals& g = G();
    w_->EquationsEditor()->setPlainText(QStringLiteral("y = 2*x\nx = 1\n"));
    // setPlainText leaves the document marked as unmodified, so the flag is set by hand to make
    // the text count as an edit before the solve.
    w_->EquationsEditor()->document()->setModified(true);
    w_->OnSolve();
    // The variable numbers are looked up after the solve, when the equations that name x and y
    // have been processed. Their order here is the column order: x is column 1, y column 2.
    g.ParametricColumnVars = {GetVarNo("x"), GetVarNo("y")};
    g.TableNR[kParametricKind] = runs;
    g.TableNC[kParametricKind] = 2;
    TableFormRec* form = CreateTableWindow(kParametricKind);
    ASSERT_NE(form, nullptr);
    // Runs and columns count from 1. Run 3, for example, puts 3 in column 1 and 6 in column 2, so
    // with four runs x spans 1 to 4 and y spans 2 to 8.
    for (std::int32_t run = 1; run <= runs; ++run) {
      SetmyCell(*form, form->MultipleTableID(), run, 0, run, 1, -1);
      SetmyCell(*form, form->MultipleTableID(), 2 * run, 0, run, 2, -1);
    }
  }

  // Runs `act` on the Plot Setup dialog that `open` shows, then cancels.
  static void WithDialog(const std::function<void()>& open,
                         const std::function<void(TPlotSetup&)>& act) {
    bool seen = false;
    // The hook has to be in place before open() is called, because open() comes back only once the
    // dialog has been answered.
    WhenModalOpens<TPlotSetup>([&](TPlotSetup& dialog) {
      seen = true;
      act(dialog);
      // Clicked here and not in `act`, so that an ASSERT failing in `act`, which returns only from
      // that function, still gets the dialog closed.
      QTest::mouseClick(dialog.CancelBtn, Qt::LeftButton);
    });
    open();
    // Without this check an action that opens nothing would pass, as none of the expectations in
    // `act` would have run.
    EXPECT_TRUE(seen);
  }

  static void ClickRow(QListWidget* list, int row,
                       Qt::KeyboardModifiers mods = {}) {
    // visualItemRect gives viewport coordinates, so the click is sent to the viewport and not to
    // the list. Rows count from 0, one less than the table column they show.
    const QRect rect = list->visualItemRect(list->item(row));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, mods, rect.center());
  }
};

TEST_F(PlotSetupDlgTest, PlotsMenuAndButtonsOpenTheirModes) {
  w_->Idle();
  // Idle and PreparePlotsMenu refresh the enabled states, so both are called again further down
  // once the table exists.
  w_->PreparePlotsMenu();
  EXPECT_FALSE(Action("NewPlotWindow1")->isEnabled());  // X-Y, Bar, Polar
  EXPECT_FALSE(Action("NewPlotButton1")->isEnabled());
  bool opened = false;
  // WithDialog would fail here, since it expects a dialog. This hook only notes one that should
  // not appear, and rejects it so the test could go on.
  WhenModalOpens<TPlotSetup>([&opened](TPlotSetup& dialog) {
    opened = true;
    dialog.reject();
  }, 20);
  Action("XYPlot1")->trigger();  // its shortcut: no table, no dialog
  // Events run during the wait, so a dialog that came up late would still be noticed.
  QTest::qWait(300);
  EXPECT_FALSE(opened);
  ASSERT_NO_FATAL_FAILURE(MakeTable());
  w_->Idle();
  w_->PreparePlotsMenu();
  ASSERT_TRUE(Action("NewPlotWindow1")->isEnabled());
  ASSERT_TRUE(Action("XYPlot1")->isEnabled());
  ASSERT_TRUE(Action("PolarPlot1")->isEnabled());
  WithDialog([this] { Action("XYPlot1")->trigger(); }, [](TPlotSetup& dlg) {
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("New Plot Setup"));
    EXPECT_EQ(dlg.HelpContext(), 225);
    EXPECT_EQ(dlg.XColumnList->count(), 2);
    EXPECT_EQ(dlg.XColumnList->item(1)->text(), QStringLiteral("y"));
    EXPECT_EQ(dlg.X.Group->title(), QStringLiteral("X-Axis"));
    // The new plot is already in the list while its dialog is open: one entry now, none after
    // Cancel.
    EXPECT_EQ(PlotFormState().PlotList.size(), 1u);
  });
  EXPECT_TRUE(PlotFormState().PlotList.empty());  // Cancel took it back
  WithDialog([this] { Action("PolarPlot1")->trigger(); }, [](TPlotSetup& dlg) {
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("New Polar Plot Setup"));
    // The polar mode reuses the X panel under other labels: its Linear button stands for degrees
    // and its Log button for radians.
    EXPECT_EQ(dlg.X.Group->title(), QStringLiteral("Circumferential Axis"));
    EXPECT_EQ(dlg.X.Linear->text(), QStringLiteral("deg"));
    EXPECT_FALSE(dlg.SpinSegments->isHidden());
    EXPECT_EQ(dlg.YColumnList->selectionMode(),
              QAbstractItemView::SingleSelection);
    // "Log" is radians: two pi in the Symbol font.
    QTest::mouseClick(dlg.X.Log, Qt::LeftButton);
    EXPECT_EQ(dlg.X.MaxV->text(), QString::fromUtf8("2\u03C0"));
  });
  // The overlay button works on the plot shown.
  MultiplePlotRec& plot = *AppendNewPlot(PlotFormState());
  auto line = std::make_unique<PlotInfoRec>();
  line->TableNo = kParametricKind;
  line->XScale = line->YScale = 1;
  // Slot 0 is a filler; slot 1 is the X variable and slot 2 the Y variable.
  line->AxisVar = {0, GetVarNo("x"), GetVarNo("y")};
  plot.PlotInfoList.push_back(std::move(line));
  // Called after the list was changed by hand, so that the window state takes up the new plot
  // before Idle updates the overlay button.
  PlotTabControlChange(PlotFormState());
  w_->Idle();
  ASSERT_TRUE(Action("OverlayPlotButton1")->isEnabled());
  WithDialog([this] { Action("OverlayPlotButton1")->trigger(); },
             [](TPlotSetup& dlg) {
               EXPECT_EQ(dlg.windowTitle(),
                         QStringLiteral("Setup Overlay on Plot 1"));
               EXPECT_EQ(dlg.HelpContext(), 65);
               EXPECT_FALSE(dlg.X.ScaleBox->isHidden());
             });
  EXPECT_EQ(PlotFormState().PlotList.size(), 1u);  // an overlay keeps it
  WithDialog([this] { Action("NewPlotButton1")->trigger(); },
             [](TPlotSetup& dlg) {
               EXPECT_EQ(dlg.windowTitle(), QStringLiteral("New Plot Setup"));
               // One plot is in the list, so the one being set up is named as the second. Cancel
               // then brings the count from 2 back to 1.
               EXPECT_EQ(dlg.TitleEdit->text(), QStringLiteral("Plot 2"));
             });
  EXPECT_EQ(PlotFormState().PlotList.size(), 1u);
}

TEST_F(PlotSetupDlgTest, WidgetsDriveTheModel) {
  ASSERT_NO_FATAL_FAILURE(MakeTable());
  // Built directly and opened with show(), which does not block, so the steps can follow in a
  // straight line without a modal hook.
  TPlotSetup dlg(w_, PlotSetupMode::XY, PlotFormState());
  ASSERT_TRUE(dlg.Opened());
  dlg.show();
  EXPECT_FALSE(dlg.OKBtn->isEnabled());
  ClickRow(dlg.YColumnList, 0);
  // ChosenY holds table columns counted from 1, so list row 0 gives 1.
  EXPECT_EQ(dlg.Model().ChosenY, std::vector<std::int32_t>{1});
  EXPECT_TRUE(dlg.OKBtn->isEnabled() == (dlg.OkAction != nullptr));
  EXPECT_EQ(dlg.ColorBox->currentText(), QStringLiteral("Auto"));
  const QString x_max = dlg.Y.MaxV->text();
  // Guards the comparison after the Ctrl click, which two empty texts would also satisfy.
  EXPECT_FALSE(x_max.isEmpty());
  // Ctrl held: y joins without a new proposal.
  ClickRow(dlg.YColumnList, 1, Qt::ControlModifier);
  EXPECT_EQ(dlg.Model().NSelected, 2);
  EXPECT_EQ(dlg.Y.MaxV->text(), x_max);
  EXPECT_EQ(dlg.SymbolBox->currentText(), QStringLiteral("Auto"));
  // A plain click toggles its row and leaves the others alone. It takes x out here, so y is the
  // one left and the maximum is proposed afresh for values up to 8 where x went up to 4.
  ClickRow(dlg.YColumnList, 0);
  EXPECT_EQ(dlg.Model().NSelected, 1);
  EXPECT_EQ(dlg.SymbolBox->count(), 16);
  EXPECT_NE(dlg.Y.MaxV->text(), x_max);

  // The digit menu checks what its panel shows; Automatic greys it.
  dlg.X.StylePopUp->actions()[1]->trigger();  // Fixed decimal
  EXPECT_TRUE(dlg.X.DigitBox->isEnabled());
  // The menu's entries are indexed by their digit count, so entry 4 sets 4 digits.
  dlg.X.DigitPopUp->actions()[4]->trigger();
  EXPECT_EQ(dlg.X.DigitBox->text(), QStringLiteral("4"));
  // The check marks are brought up to date as the menu is about to show. The test never opens it,
  // so it emits the signal itself.
  emit dlg.X.DigitPopUp->aboutToShow();
  EXPECT_TRUE(dlg.X.DigitPopUp->actions()[4]->isChecked());
  EXPECT_FALSE(dlg.X.DigitPopUp->actions()[3]->isChecked());
  dlg.X.StylePopUp->actions()[0]->trigger();  // Automatic
  EXPECT_FALSE(dlg.X.DigitBox->isEnabled());
  EXPECT_EQ(dlg.X.StyleBox->text(), QStringLiteral("A"));

  // Log hides the interval.
  QTest::mouseClick(dlg.X.Log, Qt::LeftButton);
  EXPECT_TRUE(dlg.X.IntervalV->isHidden());
  EXPECT_EQ(dlg.X.DigitBox->text(), QStringLiteral("3"));
  QTest::mouseClick(dlg.X.Linear, Qt::LeftButton);
  EXPECT_FALSE(dlg.X.IntervalV->isHidden());
  dlg.reject();
  EXPECT_TRUE(PlotFormState().PlotList.empty());
}

TEST_F(PlotSetupDlgTest, OkBuildsTheLinesAndShowsThePlot) {
  Globals& g = G();
  w_->EquationsEditor()->setPlainText(
      QStringLiteral("P = 2*T\nQ = 3*T + 1\nT = 1\n"));
  w_->EquationsEditor()->document()->setModified(true);
  w_->OnSolve();
  g.ParametricColumnVars = {GetVarNo("T"), GetVarNo("P"), GetVarNo("Q")};
  g.TableNR[kParametricKind] = 5;
  g.TableNC[kParametricKind] = 3;
  TableFormRec* form = CreateTableWindow(kParametricKind);
  ASSERT_NE(form, nullptr);
  for (std::int32_t run = 1; run <= 5; ++run) {
    // Run 2, for example, holds T = 2, P = 4 and Q = 7, in the column order set above.
    SetmyCell(*form, form->MultipleTableID(), run, 0, run, 1, -1);
    SetmyCell(*form, form->MultipleTableID(), 2 * run, 0, run, 2, -1);
    SetmyCell(*form, form->MultipleTableID(), 3 * run + 1, 0, run, 3, -1);
  }
  std::vector<std::string> recorded;
  // The hook holds a reference to a local vector, so it must be removed before the test returns.
  // That is done right after the dialog closes, ahead of the ASSERTs that could leave early.
  WindowLinks().MacroMemoAdd = [&recorded](const std::string& line) {
    recorded.push_back(line);
  };
  w_->Idle();
  w_->PreparePlotsMenu();
  bool seen = false;
  WhenModalOpens<TPlotSetup>([&seen](TPlotSetup& dlg) {
    seen = true;
    EXPECT_FALSE(dlg.OKBtn->isEnabled());  // nothing chosen yet
    ClickRow(dlg.XColumnList, 0);
    ClickRow(dlg.YColumnList, 1);
    // No Ctrl is needed to add Q: the click toggles only its own row, so P stays chosen and OK has
    // two lines to build.
    ClickRow(dlg.YColumnList, 2);
    ASSERT_TRUE(dlg.OKBtn->isEnabled());
    QTest::mouseClick(dlg.OKBtn, Qt::LeftButton);
    // A refused OK leaves the dialog open; rejecting it lets trigger() return, and the checks
    // below then report the failure.
    if (dlg.isVisible()) dlg.reject();
  });
  Action("XYPlot1")->trigger();
  WindowLinks().MacroMemoAdd = nullptr;
  ASSERT_TRUE(seen);
  ASSERT_EQ(PlotFormState().PlotList.size(), 1u);
  const MultiplePlotRec& plot = *PlotFormState().PlotList[0];
  ASSERT_EQ(plot.PlotInfoList.size(), 2u);
  // One point for each of the five runs.
  EXPECT_EQ(plot.PlotInfoList[0]->NPts, 5);
  EXPECT_EQ(plot.PlotInfoList[1]->AxisName[2], "Q");
  auto* plot_form =
      dynamic_cast<TPlotForm*>(w_->WindowSlots().At(kSlotPlot));
  ASSERT_NE(plot_form, nullptr);
  EXPECT_TRUE(plot_form->IsVisible);
  EXPECT_EQ(plot_form->TabBar()->count(), 1);
  // One macro line per Y column: the first makes the plot, the next one overlays it.
  ASSERT_EQ(recorded.size(), 2u);
  // rfind with position 0 matches only at the start of the text, so this is a prefix test that
  // leaves the rest of the line open.
  EXPECT_EQ(recorded[0].rfind("NewPlot Name='Plot 1' Table=", 0), 0u)
      << recorded[0];
  EXPECT_NE(recorded[0].find("  X=T  Y=P  Rows=1..5"), std::string::npos);
  EXPECT_EQ(recorded[1].rfind("OverlayPlot Name='Plot 1' Table=", 0), 0u)
      << recorded[1];
  EXPECT_NE(recorded[1].find("  Y=Q  "), std::string::npos);
}

// Runs are typed as numbers: "20" typed into Last Run while First Run is 11
// is 20 once the field is left, not First Run at the "2"; a refused OK
// says which field and why.
TEST_F(PlotSetupDlgTest, RunsAreCheckedWhenTheFieldIsLeft) {
  ASSERT_NO_FATAL_FAILURE(MakeTable(30));
  w_->Idle();
  w_->PreparePlotsMenu();
  WithDialog([this] { Action("XYPlot1")->trigger(); }, [this](TPlotSetup& dlg) {
    // The table has 30 runs so that both 11 and 20 are valid. The first digit typed, 2, lies below
    // First Run, which is the moment an early check would replace it.
    dlg.SpinFirst->setValue(11);
    dlg.SpinLast->setFocus();
    dlg.SpinLast->selectAll();
    QTest::keyClicks(dlg.SpinLast, QStringLiteral("20"));
    EXPECT_EQ(dlg.SpinLast->text(), QStringLiteral("20"));
    // The field is left (an offscreen window gets no focus change of its
    // own).
    QFocusEvent leave(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(dlg.SpinLast, &leave);
    EXPECT_EQ(dlg.SpinLast->value(), 20);
    EXPECT_EQ(dlg.Model().SpinLast, 20);
    ClickRow(dlg.YColumnList, 1);
    dlg.Y.MaxV->setFocus();
    dlg.Y.MaxV->selectAll();
    // The maximum is typed equal to the minimum. It has to be greater, so equality is the closest
    // value that is refused.
    QTest::keyClicks(dlg.Y.MaxV, dlg.Y.MinV->text());
    // Cleared so that the count below covers only what the OK click shows.
    services_->boxes.clear();
    QTest::mouseClick(dlg.OKBtn, Qt::LeftButton);
    EXPECT_TRUE(dlg.isVisible());
    ASSERT_EQ(services_->boxes.size(), 1u);
    EXPECT_EQ(services_->boxes[0].text.rfind("The Y-axis maximum must be "
                                             "greater than the minimum",
                                             0),
              0u)
        << services_->boxes[0].text;
    // focusWidget() names the child that would have the focus even when the window is not active,
    // which hasFocus() would not do.
    EXPECT_EQ(dlg.focusWidget(), dlg.Y.MaxV);
  });
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
