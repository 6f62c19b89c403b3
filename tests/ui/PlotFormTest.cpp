// PlotFormTest.cpp - the Plot window in the main window, driven through its
// widgets: tab clicks and drags, activation, the Windows menu and the
// Plots menu's commands on the plot in front.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFrame>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollArea>
#include <QTabBar>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "DesktopFixture.h"
#include "app/CommandSnapshot.h"
#include "core/model/Globals.h"
#include "core/model/WindowLinksArea.h"
#include "plots/model/PlotList.h"
#include "plots/ui/TPlotForm.h"

namespace kyv {
namespace KYV_TEST_UID {

// Puts two plots in the shared state with the first in front, then acts on the window through
// simulated clicks, sent mouse events, menu actions and direct form calls. The tests compare what
// PlotFormState() holds with what the form's tab bar, panels and last painted display list report.
// CurrentPlot and ShowPlotWindow count plots from 1 while tab and list indexes start at 0, so tab
// 1 is plot 2. Painting and menu states are brought up to date by a grab or a Prepare call before
// they are read.
class PlotFormTest : public ScriptedWindowTest {
 protected:
  void SetUp() override {
    DesktopTest::SetUp();
    // A fatal failure inside StartScripted leaves just that helper, so the macro is what stops
    // SetUp before it goes on to use w_.
    ASSERT_NO_FATAL_FAILURE(StartScripted(1000, 700));
    // Plot 1 spans 0..10 across, plot 2 0..500: their labels tell them
    // apart.
    AddPlot(10);
    AddPlot(500);
    // PlotTabControlChange gets no tab as an argument, so the index has to be in the state before
    // the call.
    PlotFormState().TabIndex = 0;
    PlotTabControlChange(PlotFormState());
    w_->ShowPlotWindow(1);
    form_ = dynamic_cast<TPlotForm*>(w_->WindowSlots().At(kSlotPlot));
    ASSERT_NE(form_, nullptr);
    ASSERT_TRUE(form_->IsVisible);
  }

  static void AddPlot(int x_max) {
    MultiplePlotRec& r = *AppendNewPlot(PlotFormState());
    auto line = std::make_unique<PlotInfoRec>();
    line->PlotNo = 1;
    line->XScale = 1;
    line->YScale = 1;
    line->PlotType = PlotTypeInd::Lines;
    // Entries 1 and 2 are X and Y; entry 0 stays zero. With x_max 10 the X interval is 2, giving
    // 0, 2, 4, 6, 8, 10; with 500 it is 100. So "8" belongs to plot 1 and "500" to plot 2.
    line->MinV = {0, 0, 0};
    line->MaxV = {0, static_cast<Real>(x_max), 20};
    line->Interval = {0, static_cast<Real>(x_max) / 5, 5};
    line->Style = {0, 1, 1};
    line->LineNo = 1;
    // NPts has to agree with the values in both XYData rows: here the two points (0, 0) and
    // (x_max, 20).
    line->NPts = 2;
    line->XYData[1] = {0, static_cast<Real>(x_max)};
    line->XYData[2] = {0, 20};
    r.PlotInfoList.push_back(std::move(line));
    r.PlotWInfo.ShowToolBar = false;
  }

  // Paints the plot view now and says whether its labels held `label`.
  bool PaintedLabel(const std::string& label) {
    QWidget* view = form_->findChild<QWidget*>(QStringLiteral("PlotView"));
    (void)view->grab();
    // The whole text must match, so looking for "8" is not satisfied by a label such as "18".
    const auto& items = form_->LastPainted();
    return std::any_of(items.begin(), items.end(), [&](const DisplayItem& i) {
      return i.Kind == DisplayItemKind::TextAt && i.Text == label;
    });
  }

  static void Send(QWidget* to, QEvent::Type type, QPoint at,
                   Qt::MouseButtons buttons) {
    // `buttons` is the set still held after the event, which is why a release passes NoButton.
    // sendEvent returns after the handlers have run, so the event can live on the stack.
    QMouseEvent e(type, QPointF(at), to->mapToGlobal(QPointF(at)),
                  Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(to, &e);
  }

  // Gives null for an unknown object name, and the tests dereference the result directly.
  QAction* Item(const char* name) const {
    return w_->findChild<QAction*>(QString::fromLatin1(name));
  }

  TPlotForm* form_ = nullptr;
};

TEST_F(PlotFormTest, ClickingTheSecondTabPaintsTheSecondPlot) {
  // "8" labels plot 1's X scale alone (Y runs 0 to 20 by 5 on both).
  EXPECT_TRUE(PaintedLabel("8"));
  // Read after PaintedLabel, whose grab does the painting that this number reports.
  EXPECT_EQ(form_->LastPaintedPlot(), 1);
  QTabBar* tabs = form_->TabBar();
  ASSERT_EQ(tabs->count(), 2);
  QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
  EXPECT_EQ(tabs->currentIndex(), 1);
  EXPECT_EQ(PlotFormState().CurrentPlot, 2);
  EXPECT_TRUE(PaintedLabel("500"));
  EXPECT_FALSE(PaintedLabel("8"));
  EXPECT_EQ(form_->LastPaintedPlot(), 2);
}

TEST_F(PlotFormTest, DraggingTheSecondTabFirstReordersThePlots) {
  MultiplePlotRec* second = PlotFormState().PlotList[1].get();
  QTabBar* tabs = form_->TabBar();
  // Both ends are taken before the press, because the tabs shift while one is dragged.
  const QPoint from = tabs->tabRect(1).center();
  const QPoint to = tabs->tabRect(0).topLeft() + QPoint(2, 5);
  Send(tabs, QEvent::MouseButtonPress, from, Qt::LeftButton);
  // Eight small moves make a drag rather than a jump; step 8 lands exactly on `to`.
  for (int step = 1; step <= 8; ++step)
    Send(tabs, QEvent::MouseMove, from + (to - from) * step / 8,
         Qt::LeftButton);
  Send(tabs, QEvent::MouseButtonRelease, to, Qt::NoButton);
  QTest::qWait(300);  // the row's drop animation
  // Comparing record addresses shows that the plot itself moved, not just its caption. The window
  // numbers below follow the new order while the tab names travel with their plots.
  ASSERT_EQ(PlotFormState().PlotList[0].get(), second);
  EXPECT_EQ(PlotFormState().PlotTabs,
            (std::vector<std::string>{"Plot 2", "Plot 1"}));
  EXPECT_EQ(second->PlotWindowNo, 1);
  EXPECT_EQ(PlotFormState().PlotList[1]->PlotWindowNo, 2);
  EXPECT_EQ(tabs->tabText(0), QStringLiteral("Plot 2"));
}

TEST_F(PlotFormTest, ActivationBringsItForwardWithThePanelInside) {
  MultiplePlotRec& r = *PlotFormState().PlotList[1];
  // The stored panel position lies outside the window both ways, 5000 to the right and 40 above,
  // so it has to be pulled back inside when the plot is shown. It is set before SelectTab brings
  // this record up.
  r.PlotWInfo.Animate = 1;
  r.PlotWInfo.AnimatePanelLeft = 5000;
  r.PlotWInfo.AnimatePanelTop = -40;
  form_->SelectTab(1);
  form_->BringToFront();
  QApplication::processEvents();
  EXPECT_EQ(w_->FrontWindow(), form_);
  QFrame* panel = form_->AnimatePanel();
  ASSERT_FALSE(panel->isHidden());
  const QWidget* client =
      form_->findChild<QScrollArea*>(QStringLiteral("PlotScroll"))->viewport();
  EXPECT_GE(panel->x(), 0);
  EXPECT_EQ(panel->y(), 0);
  EXPECT_LE(panel->x() + panel->width(), client->width());
}

TEST_F(PlotFormTest, WindowsMenuAndShowWindowSelectTheSecondTab) {
  w_->ShowPlotWindow(2);
  EXPECT_EQ(form_->TabBar()->currentIndex(), 1);
  EXPECT_EQ(PlotFormState().CurrentPlot, 2);
  // Going back to the first tab makes sure that the second one is chosen by the $SHOWWINDOW line
  // and not left over from the call above.
  form_->SelectTab(0);
  ASSERT_EQ(PlotFormState().CurrentPlot, 1);

  w_->EquationsEditor()->setPlainText(
      QStringLiteral("$SHOWWINDOW PLOT 'Plot 2'\nx = 1"));
  w_->OnSolve();
  EXPECT_EQ(form_->TabBar()->currentIndex(), 1);
  EXPECT_EQ(PlotFormState().CurrentPlot, 2);
}

TEST_F(PlotFormTest, PlotsMenuRunsItsDialogsOnThePlotInFront) {
  std::vector<int> axes;
  w_->RegisterMenuDialog(MenuDialog::ModifyAxes,
                         [&] { axes.push_back(PlotFormState().ModifyAxisNo); });
  // A hidden form and a leftover axis number 3 show that the command brings the window back and
  // starts from axis 1.
  form_->Hide();
  PlotFormState().ModifyAxisNo = 3;
  w_->PreparePlotsMenu();
  ASSERT_TRUE(Item("ModifyAxes1")->isEnabled());
  Item("ModifyAxes1")->trigger();
  EXPECT_EQ(axes, std::vector<int>{1});
  EXPECT_TRUE(form_->IsVisible);
  EXPECT_EQ(w_->FrontWindow(), form_);

  // A double click on the left scale opens it on axis 2.
  const PlotWorkingCopy& s = PlotFormState().Shown;
  // 20 pixels left of the vertical axis and halfway up it, since VMax and V0 are the pixel rows of
  // its two ends.
  form_->DoubleClickAt(QPoint(s.H0 - 20, (s.VMax + s.V0) / 2));
  EXPECT_EQ(axes, (std::vector<int>{1, 2}));

  // Show/Hide Tool Bar on the tool bar toggles the plot's tool bar.
  EXPECT_TRUE(form_->ToolBar()->isHidden());
  QApplication::processEvents();
  ASSERT_TRUE(Item("AddPlotTextButton1")->isEnabled());
  Item("AddPlotTextButton1")->trigger();
  EXPECT_FALSE(form_->ToolBar()->isHidden());
  EXPECT_TRUE(PlotFormState().Shown.PlotWInfo.ShowToolBar);

  // With no plot left the commands do nothing.
  DisposeAllPlots(PlotFormState());
  // The form has to take in the emptied list before the command is tried; CurrentPlot 0 then
  // stands for no plot.
  form_->Refresh();
  Item("ModifyAxes1")->trigger();
  EXPECT_EQ(axes.size(), 2u);
  EXPECT_EQ(PlotFormState().CurrentPlot, 0);
}

TEST_F(PlotFormTest, TextCopiedToThe2ndPlotLandsInPlaceAndUndoRemovesIt) {
  auto text = std::make_unique<PlotTextRec>();
  text->theText = "Copied";
  text->theRect = {140, 90, 200, 106};
  text->SizeNo = 12;
  PlotFormState().PlotList[0]->PlotTextList.push_back(std::move(text));
  form_->ToggleToolBar();
  form_->BringToFront();
  QApplication::processEvents();
  QWidget* view = form_->findChild<QWidget*>(QStringLiteral("PlotView"));
  (void)view->grab();
  // Copied after the paint instead of reusing the numbers set above, so the click and the later
  // comparison follow whatever the record holds by then.
  const SmallRect at = PlotFormState().PlotList[0]->PlotTextList[0]->theRect;
  QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(at.Left + 3, at.Top + 3));
  ASSERT_TRUE(PlotFormState().PlotList[0]->PlotTextList[0]->Selected);

  w_->PrepareEditMenu();
  ASSERT_TRUE(Item("Copy1")->isEnabled());
  Item("Copy1")->trigger();
  const QMimeData* data = QApplication::clipboard()->mimeData();
  ASSERT_NE(data, nullptr);
  // With just a text selected, the clipboard gets the text format and no objects format.
  EXPECT_TRUE(data->hasFormat(QString::fromLatin1(kMimeTextItems)));
  EXPECT_FALSE(data->hasFormat(QString::fromLatin1(kMimeObjects)));

  QTabBar* tabs = form_->TabBar();
  QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
  ASSERT_EQ(PlotFormState().CurrentPlot, 2);
  w_->PrepareEditMenu();
  ASSERT_TRUE(Item("Paste1")->isEnabled());
  Item("Paste1")->trigger();
  const auto& pasted = PlotFormState().PlotList[1]->PlotTextList;
  ASSERT_EQ(pasted.size(), 1u);
  EXPECT_EQ(pasted[0]->theText, "Copied");
  // The corner is unchanged: pasting into another plot adds no offset.
  EXPECT_EQ(pasted[0]->theRect.Left, at.Left);
  EXPECT_EQ(pasted[0]->theRect.Top, at.Top);

  w_->PrepareEditMenu();
  ASSERT_TRUE(Item("Undo1")->isEnabled());
  Item("Undo1")->trigger();
  // Looked up anew from the state after the undo. The original in plot 1 must survive, as the undo
  // concerns the paste alone.
  EXPECT_TRUE(PlotFormState().PlotList[1]->PlotTextList.empty());
  EXPECT_EQ(PlotFormState().PlotList[0]->PlotTextList.size(), 1u);
}

TEST_F(PlotFormTest, PasteIsOfferedWhileTheClipboardHoldsPlotItems) {
  form_->BringToFront();
  QApplication::processEvents();
  struct ClipCase {
    const char* name;
    const char* format;  // null: plain text
    bool offered;
  };
  const ClipCase cases[] = {
      {"plain text", nullptr, false},
      {"text items", kMimeTextItems, true},
      {"objects", kMimeObjects, true},
      {"diagram items", kMimeDiagramItems, false},
  };
  for (const ClipCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto* data = new QMimeData;
    if (c.format == nullptr) {
      data->setText(QStringLiteral("x = 1"));
    } else {
      // The same eight bytes serve each of the custom formats, so the format name alone decides
      // whether Paste is offered.
      data->setData(QString::fromLatin1(c.format), QByteArray(8, '\0'));
    }
    // The clipboard takes ownership of the QMimeData, so the test must not delete it.
    QApplication::clipboard()->setMimeData(data);
    w_->PrepareEditMenu();
    EXPECT_EQ(Item("Paste1")->isEnabled(), c.offered);
  }
  // A block of no items, and random bytes, paste nothing.
  const QByteArray blocks[] = {QByteArray(8, '\0'), QByteArray("\x05\x01x")};
  for (const QByteArray& block : blocks) {
    auto* data = new QMimeData;
    data->setData(QString::fromLatin1(kMimeObjects), block);
    QApplication::clipboard()->setMimeData(data);
    w_->PrepareEditMenu();
    Item("Paste1")->trigger();
  }
  EXPECT_TRUE(PlotFormState().PlotList[0]->PlotTextList.empty());
  EXPECT_TRUE(PlotFormState().PlotList[0]->PlotObjectList.empty());
}

}  // namespace
}  // namespace kyv
