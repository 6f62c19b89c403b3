// PropertyPlotDialogTest.cpp - the Property Plot dialog in the desktop
// program: the Plots menu's item and the tool-bar button open it on the
// remembered substance; its widgets drive the model and show it.
#include "DesktopFixture.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <functional>

#include "ModalPoll.h"
#include "app/ui/MainWindow.h"
#include "core/model/Globals.h"
#include "core/model/WindowLinksArea.h"
#include "plots/model/PlotList.h"
#include "plots/propplot/PropertyPlotModel.h"
#include "plots/ui/PropertyPlotDialog.h"
#include "plots/ui/TPlotForm.h"

namespace kyv {
namespace KYV_TEST_UID {

// Drives the property plot dialog through a scripted main window, from the opening action to the
// stored values and the finished chart. A test hands WithDialog an opener and a set of checks; the
// checks run while the dialog is modal, and a click on OK or Cancel then leaves it. What OK stores
// outlives the dialog in program state, so a test can look for it in a second opening, in
// G().PropPlot or in the plot window's list. Rows of the dialog's edits and check boxes are
// addressed by tag, counted from 1.
class PropertyPlotDialogTest : public ScriptedWindowTest {
 protected:
  void SetUp() override {
    DesktopTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(StartScripted(900, 700));
  }

  // Gives null when no action has that object name; the tests use the result unchecked, so a
  // renamed action crashes them.
  QAction* Action(const char* name) const {
    return w_->findChild<QAction*>(QString::fromLatin1(name));
  }

  // Opens the dialog by `open`, runs `act` on it and leaves it by `close`.
  static void WithDialog(const std::function<void()>& open,
                         const std::function<void(PropertyPlotDialog&)>& act,
                         bool ok) {
    // The handler is set before open() because open() returns only once the dialog is left. It
    // captures locals by reference, so it has to run within this call; `seen` tells a dialog that
    // never came from one whose checks passed.
    bool seen = false;
    WhenModalOpens<PropertyPlotDialog>([&](PropertyPlotDialog& dialog) {
      seen = true;
      act(dialog);
      // `act` must leave entries that OK accepts: a refused OK keeps the dialog open.
      QTest::mouseClick(ok ? dialog.OKBtn : dialog.CancelBtn, Qt::LeftButton);
    });
    open();
    EXPECT_TRUE(seen);
    EXPECT_FALSE(G().DialogOpen);
  }

  static int Row(const PropertyPlotDialog& d, const char* name) {
    // Gives -1 for a name not in the list, and setCurrentRow(-1) then leaves no substance chosen.
    const auto found = d.Substances->findItems(QString::fromLatin1(name),
                                             Qt::MatchExactly);
    return found.isEmpty() ? -1 : d.Substances->row(found.front());
  }
};

TEST_F(PropertyPlotDialogTest, MenuAndButtonOpenItOnTheRememberedSubstance) {
  w_->Idle();
  ASSERT_TRUE(Action("PropertyPlot1")->isEnabled());
  ASSERT_TRUE(Action("PropertyPlotButton1")->isEnabled());
  WithDialog([this] { Action("PropertyPlot1")->trigger(); },
             [](PropertyPlotDialog& d) {
               EXPECT_EQ(d.windowTitle(),
                         QStringLiteral("Property Plot Information"));
               EXPECT_EQ(d.HelpContext(), 71);
               EXPECT_TRUE(G().DialogOpen);
               EXPECT_EQ(d.Substances->currentRow(), 0);
               // Choosing Steam and T-s proposes four pressures.
               d.Substances->setCurrentRow(Row(d, "Steam"));
               d.ChartButton[1]->click();
               int shown = 0;
               for (int tag = 1; tag <= 6; ++tag) {
                 // Empty rows are skipped, so the four proposals may stand in any of the six rows.
                 if (d.EditBox[tag]->text().isEmpty()) continue;
                 ++shown;
                 EXPECT_TRUE(d.CheckBox[tag]->isChecked());
                 EXPECT_EQ(d.CheckBox[tag]->text(), QStringLiteral("P ="));
               }
               EXPECT_EQ(shown, 4);
               EXPECT_TRUE(d.FirstLinesGroup->title().startsWith("[X]"));
               // isVisibleTo asks whether the box itself is hidden, whatever the state of the
               // windows around it.
               EXPECT_FALSE(d.ReferenceBox->isVisibleTo(&d));
               // This last choice, made just before OK, is what the second opening must find
               // again.
               d.ChartButton[3]->click();  // P-v
               EXPECT_TRUE(d.SecondLinesGroup->title().startsWith("[ ]"));
             },
             /*ok=*/true);
  WithDialog([this] { Action("PropertyPlotButton1")->trigger(); },
             [](PropertyPlotDialog& d) {
               // In a lambda ASSERT leaves only the lambda, so Cancel is still clicked. It also
               // keeps currentItem() below from being null.
               ASSERT_GE(d.Substances->currentRow(), 0);
               EXPECT_EQ(d.Substances->currentItem()->text(),
                         QStringLiteral("Steam"));
               EXPECT_TRUE(d.ChartButton[3]->isChecked());
               // P-v offers temperatures as its first lines where T-s offered pressures, so the
               // caption shows that the chart type was restored along with the button.
               EXPECT_EQ(d.CheckBox[1]->text(), QStringLiteral("T ="));
             },
             /*ok=*/false);
}

TEST_F(PropertyPlotDialogTest, PressesOnCaptionsAndEditsReachTheModel) {
  WithDialog([this] { Action("PropertyPlotButton1")->trigger(); },
             [](PropertyPlotDialog& d) {
               d.Substances->setCurrentRow(Row(d, "Air"));
               ASSERT_TRUE(d.CheckBox[1]->isChecked());
               // Below the caption line nothing toggles; on it, the group.
               QTest::mouseClick(d.FirstLinesGroup, Qt::LeftButton, {},
                                 QPoint(40, 30));
               EXPECT_TRUE(d.CheckBox[1]->isChecked());
               // The same x as before, but y = 4 lies on the title text instead of under it.
               QTest::mouseClick(d.FirstLinesGroup, Qt::LeftButton, {},
                                 QPoint(40, 4));
               EXPECT_FALSE(d.CheckBox[1]->isChecked());
               EXPECT_TRUE(d.FirstLinesGroup->title().startsWith("[ ]"));
               // A press in an edit ticks its row.
               QTest::mouseClick(d.EditBox[2], Qt::LeftButton);
               EXPECT_TRUE(d.CheckBox[2]->isChecked());
               // A typed entry that is no number keeps the dialog open on it.
               d.EditBox[2]->selectAll();
               // The edit's text is selected first, so the typed characters replace it and the
               // entry is exactly "1x".
               QTest::keyClicks(d.EditBox[2], "1x");
               QTest::mouseClick(d.OKBtn, Qt::LeftButton);
               EXPECT_TRUE(d.isVisible());
               EXPECT_EQ(d.Model().RejectedTag, 2);
               // The refused entry is left selected, so that typing replaces it.
               EXPECT_EQ(d.EditBox[2]->selectedText(), QStringLiteral("1x"));
               // setText does not emit textEdited as typing does. The model's copy is set by hand
               // as well, so the closing OK meets a number in both places.
               d.EditBox[2]->setText(QStringLiteral("300"));
               d.Model().EditBox[2] = "300";
             },
             /*ok=*/true);
  // The stored list uses the same index as the dialog's tag: row 2 goes to element 2.
  EXPECT_EQ(G().PropPlot.PropPlotValues1[2], "300");
}

TEST_F(PropertyPlotDialogTest, OkShowsTheChartInThePlotWindow) {
  WithDialog([this] { Action("PropertyPlot1")->trigger(); },
             [](PropertyPlotDialog& d) {
               d.Substances->setCurrentRow(Row(d, "Water"));
               d.ChartButton[1]->click();  // T-s
             },
             /*ok=*/true);
  // A fatal check, because PlotList[0] is read at the end of the test.
  ASSERT_EQ(PlotFormState().PlotList.size(), 1u);
  // The cast gives null both for an empty slot and for a window of another type.
  auto* form = dynamic_cast<TPlotForm*>(w_->WindowSlots().At(kSlotPlot));
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(w_->MdiArea()->activeSubWindow(), form->SubWindow());
  EXPECT_TRUE(form->windowTitle().contains(QStringLiteral("T-s: Water")))
      << form->windowTitle().toStdString();
  // The dome and every other line are painted.
  QWidget* view = form->findChild<QWidget*>(QStringLiteral("PlotView"));
  ASSERT_NE(view, nullptr);
  (void)view->grab();
  // LastPainted is read after grab(), which makes the view paint at once. Only lines of more than
  // two points count, so plain straight segments cannot make up the number.
  std::size_t polylines = 0;
  for (const DisplayItem& i : form->LastPainted())
    if (i.Kind == DisplayItemKind::Polyline && i.Points.size() > 2) ++polylines;
  EXPECT_GE(polylines, PlotFormState().PlotList[0]->PlotInfoList.size());
  EXPECT_TRUE(w_->isWindowModified() || !DocumentState().DocumentSaved);
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
