// PlotMouseUiTest.cpp - mouse editing on the real Plot window: a selected
// text dragged on the view, a band drawn with the zoom button, a polygon
// drawn with its tool, the tool bar dragged and kept, and the object
// pop-up menu.
#include <QAction>
#include <QApplication>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QStatusBar>
#include <QTabBar>
#include <QTest>
#include <QComboBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "DesktopFixture.h"
#include "core/model/Globals.h"
#include "diagram/ui/ObjectPropertyDialogs.h"
#include "diagram/ui/TAllignDlg.h"
#include "plots/edit/PlotMouse.h"
#include "plots/model/PlotList.h"
#include "plots/ui/TPlotForm.h"

namespace kyv {
namespace KYV_TEST_UID {

// Builds one plot with known axis limits and paints it once, then sends mouse events to the view,
// the tool bar or its buttons and checks the plot records that result. Positions are computed from
// the axis pixels in PlotFormState().Shown, H0 and HMax across and VMax and V0 down, so the tests
// do not depend on the window's exact layout. Shown is the working copy of the plot in front,
// while PlotList holds the stored plots with their texts and objects. Tests that open a modal
// dialog arm a timer first, because the click does not return until the dialog closes.
class PlotMouseUiTest : public ScriptedWindowTest {
 protected:
  void SetUp() override {
    DesktopTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(StartScripted(1000, 700));
    NewPlot();
    PlotFormState().TabIndex = 0;
    PlotTabControlChange(PlotFormState());
    w_->ShowPlotWindow(1);
    form_ = dynamic_cast<TPlotForm*>(w_->WindowSlots().At(kSlotPlot));
    // Stops here when the slot is empty or holds another kind of window, since the lookups below
    // go through form_.
    ASSERT_NE(form_, nullptr);
    view_ = form_->findChild<QWidget*>(QStringLiteral("PlotView"));
    ASSERT_NE(view_, nullptr);
    (void)view_->grab();
  }

  // A plot of one line, X 0..100 and Y 0..20, with its tool bar at the
  // top left.
  static void NewPlot() {
    // Static and free of fixture members, so a test can call it again to add a second plot.
    MultiplePlotRec& r = *AppendNewPlot(PlotFormState());
    auto line = std::make_unique<PlotInfoRec>();
    line->PlotNo = 1;
    line->XScale = 1;
    line->YScale = 1;
    line->PlotType = PlotTypeInd::Lines;
    // Entry 1 is X and entry 2 is Y, as in XYData below; the zoom test relies on these limits for
    // its expected values.
    line->MinV = {0, 0, 0};
    line->MaxV = {0, 100, 20};
    line->Interval = {0, 20, 5};
    line->Style = {0, 1, 1};
    line->LineNo = 1;
    line->NPts = 2;
    line->XYData[1] = {0, 100};
    line->XYData[2] = {0, 20};
    r.PlotInfoList.push_back(std::move(line));
    r.PlotWInfo.ShowToolBar = true;
    r.PlotWInfo.ToolBar_Left = 0;
    r.PlotWInfo.ToolBar_Top = 0;
  }

  // `at` in the view's pixels, delivered to `target` (the view when
  // null) in its own.
  void Send(QEvent::Type type, QPoint at, Qt::MouseButton button,
            Qt::MouseButtons buttons, QWidget* target = nullptr) {
    if (target == nullptr) target = view_;
    // Mapped anew for each event, because a dragged tool bar moves under the mouse. With the bar
    // at (0, 0) the view point (11, 1) is (11, 1) in the bar; once the bar is at (10, 0) it is (1,
    // 1).
    const QPoint local = target->mapFrom(view_, at);
    QMouseEvent e(type, QPointF(local), target->mapToGlobal(QPointF(local)),
                  button, buttons, Qt::NoModifier);
    QApplication::sendEvent(target, &e);
  }
  void Click(QPoint at) {
    // A real mouse passes over a point before it is pressed there, so a move without buttons comes
    // first. Tools that follow the pointer between clicks get their position this way.
    Send(QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton);
    Send(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
    Send(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
  }
  // A left-button drag in four steps.
  void Drag(QPoint from, QPoint to) {
    Send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    // The last step is exactly `to`, so rounding in the earlier ones does not add up: a distance
    // of 37 gives 9.25 at step 1 but 37 at step 4.
    for (int step = 1; step <= 4; ++step)
      Send(QEvent::MouseMove, from + (to - from) * step / 4, Qt::NoButton,
           Qt::LeftButton);
    Send(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
  }

  TPlotForm* form_ = nullptr;
  QWidget* view_ = nullptr;
};

TEST_F(PlotMouseUiTest, DraggingASelectedTextMovesItByTheMouseDelta) {
  const PlotWorkingCopy& s = PlotFormState().Shown;
  MultiplePlotRec& plot = *PlotFormState().PlotList[0];
  auto t = std::make_unique<PlotTextRec>();
  t->theText = "label";
  t->SizeNo = 10;
  // Measured from the axes so that the text lies inside the plot area. The casts are needed
  // because brace initialisation of the 16-bit fields refuses a narrowing from int.
  const std::int16_t left = static_cast<std::int16_t>(s.H0 + 60);
  const std::int16_t top = static_cast<std::int16_t>(s.VMax + 40);
  t->theRect = {left, top, static_cast<std::int16_t>(left + 60),
                static_cast<std::int16_t>(top + 15)};
  // Selected beforehand, so the press starts a move straight away without a click to select.
  t->Selected = true;
  plot.PlotTextList.push_back(std::move(t));
  const SmallRect before = plot.PlotTextList[0]->theRect;
  // Both points are offsets from the text's corner: 57 - 20 = 37 across and 30 - 7 = 23 down. The
  // press lies inside the 60 x 15 rectangle.
  Drag(QPoint(left + 20, top + 7), QPoint(left + 57, top + 30));
  const SmallRect& after = plot.PlotTextList[0]->theRect;
  EXPECT_EQ(after.Left - before.Left, 37);
  EXPECT_EQ(after.Top - before.Top, 23);
  EXPECT_EQ(after.Right - after.Left, 60);
  EXPECT_FALSE(form_->Mouse().Modal());
}

TEST_F(PlotMouseUiTest, ZoomButtonBandMakesAZoomTabWithTheBandsLimits) {
  // A copy, not a reference: the zoom brings a new tab to the front, and Shown then no longer
  // describes the plot the band was drawn on.
  const PlotWorkingCopy s = PlotFormState().Shown;
  const int w = s.HMax - s.H0;
  const int h = s.V0 - s.VMax;
  // Guards the division by the spans below and keeps the band, a quarter of each span, at least 25
  // pixels wide and high.
  ASSERT_GT(w, 100);
  ASSERT_GT(h, 100);
  QToolButton* zoom = form_->ZoomButton();
  ASSERT_NE(zoom, nullptr);
  QTest::mouseClick(zoom, Qt::LeftButton);
  EXPECT_TRUE(zoom->isChecked());
  const QPoint a(s.H0 + w / 4, s.VMax + h / 4);
  const QPoint b(s.H0 + w / 2, s.VMax + h / 2);
  Drag(a, b);
  QTabBar* tabs = form_->TabBar();
  ASSERT_EQ(tabs->count(), 2);
  EXPECT_TRUE(tabs->tabText(1).endsWith(QStringLiteral("(zoom)")));
  EXPECT_EQ(tabs->currentIndex(), 1);
  // One band uses the zoom mode up, so the button is released again.
  EXPECT_FALSE(zoom->isChecked());
  const PlotInfoRec& z = *PlotFormState().PlotList[1]->PlotInfoList[0];
  // value = min + (pixel - origin) (max - min) / span.
  const auto x_at = [&](int px) { return 100.0L * (px - s.H0) / w; };
  // Pixel rows grow downwards while Y grows upwards, so the band's upper edge `a` gives the
  // maximum and `b` the minimum. With h = 200, a is 50 below the top: 20 * 150 / 200 = 15, and b
  // is 100 below it: 10.
  const auto y_at = [&](int py) { return 20.0L * (s.V0 - py) / h; };
  EXPECT_NEAR(z.MinV[1], x_at(a.x()), 1e-12L);
  EXPECT_NEAR(z.MaxV[1], x_at(b.x()), 1e-12L);
  EXPECT_NEAR(z.MinV[2], y_at(b.y()), 1e-12L);
  EXPECT_NEAR(z.MaxV[2], y_at(a.y()), 1e-12L);
  // The plot zoomed from keeps its limits.
  EXPECT_EQ(PlotFormState().PlotList[0]->PlotInfoList[0]->MaxV[1], 100.0L);
}

TEST_F(PlotMouseUiTest, CrossHairsGrowTheWindowByTwiceTheStatusBar) {
  auto* cross = form_->findChild<QToolButton*>(QStringLiteral("CrossHairsButton"));
  auto* bar = form_->findChild<QStatusBar*>(QStringLiteral("StatusBar"));
  ASSERT_NE(cross, nullptr);
  ASSERT_NE(bar, nullptr);
  QMdiSubWindow* frame = form_->SubWindow();
  ASSERT_NE(frame, nullptr);
  // Put into the normal state with a fixed size first, because the growth checked below applies to
  // a window that is not maximised.
  frame->showNormal();
  frame->resize(600, 400);
  ASSERT_FALSE(bar->isVisible());
  const int height = frame->height();
  QTest::mouseClick(cross, Qt::LeftButton);
  ASSERT_TRUE(bar->isVisible());
  // With a status bar hint of 22, for example, a frame 400 high becomes 444; the second click must
  // give back exactly the first height.
  EXPECT_EQ(frame->height(), height + 2 * bar->sizeHint().height());
  QTest::mouseClick(cross, Qt::LeftButton);
  EXPECT_FALSE(bar->isVisible());
  EXPECT_EQ(frame->height(), height);

  // A maximised window keeps its size.
  frame->showMaximized();
  // Taken after maximising, so it is the size the click must leave alone.
  const QSize maximised = frame->size();
  QTest::mouseClick(cross, Qt::LeftButton);
  EXPECT_TRUE(bar->isVisible());
  EXPECT_EQ(frame->size(), maximised);
  QTest::mouseClick(cross, Qt::LeftButton);
}

TEST_F(PlotMouseUiTest, PolygonButtonAndFourClicksMakeAClosedLimePolygon) {
  const PlotWorkingCopy& s = PlotFormState().Shown;
  auto* polygon = form_->ToolBar()->findChild<QToolButton*>(
      QStringLiteral("polygonButton"));
  ASSERT_NE(polygon, nullptr);
  EXPECT_EQ(polygon->toolTip(),
            QStringLiteral("Add polygon.  Terminate by clicking on the first point"));
  QTest::mouseClick(polygon, Qt::LeftButton);
  EXPECT_EQ(view_->cursor().shape(), Qt::CrossCursor);
  const QPoint a(s.H0 + 60, s.VMax + 40);
  const QPoint b(s.H0 + 160, s.VMax + 40);
  const QPoint c(s.H0 + 160, s.VMax + 110);
  // The fourth click is 2 right of and 1 above the first corner: landing near it is enough to
  // close the figure.
  for (QPoint p : {a, b, c, a + QPoint(2, -1)}) Click(p);
  EXPECT_FALSE(form_->Mouse().Modal());
  const auto& objects = PlotFormState().PlotList[0]->PlotObjectList;
  ASSERT_EQ(objects.size(), 1u);
  const PlotObjectRec& o = *objects[0];
  EXPECT_EQ(o.ObjectType, PlotObjecttype::PPolyLine);
  EXPECT_FALSE(o.SingleArrow);
  EXPECT_EQ(o.FillColor, 0x00FF00);  // red 0, green 255, blue 0
  // Three corners plus the first repeated to close the outline. The repeated point is exactly `a`,
  // not the slightly different place that was clicked.
  ASSERT_EQ(o.NPts, 4);
  const PlotPoint expected[4] = {{a.x(), a.y()}, {b.x(), b.y()},
                                 {c.x(), c.y()}, {a.x(), a.y()}};
  for (int k = 0; k < 4; ++k) EXPECT_EQ(o.Pts[k], expected[k]) << k;
  // The bounding box runs from a to c, because b shares its row with a and its column with c.
  EXPECT_EQ(o.theRect, (SmallRect{static_cast<std::int16_t>(a.x()),
                                  static_cast<std::int16_t>(a.y()),
                                  static_cast<std::int16_t>(c.x()),
                                  static_cast<std::int16_t>(c.y())}));
  // One undo takes the figure away again.
  form_->DoEditCommand(EditCommand::Undo);
  EXPECT_TRUE(PlotFormState().PlotList[0]->PlotObjectList.empty());
}

TEST_F(PlotMouseUiTest, ToolBarHasItsTenToolsWithTheirHints) {
  // Object names and hints are compared character by character, so the mixed capitals and the
  // space at the end of "Add rectangle " matter.
  const char* const hints[][2] = {
      {"TextButton", "Add text"},
      {"lineButton", "Add line"},
      {"BoxButton", "Add rectangle "},
      {"CircleButton", "Add ellipse"},
      {"PolylineButton", "Add polyline.  Terminate with a double-click"},
      {"polygonButton", "Add polygon.  Terminate by clicking on the first point"},
      {"AlignButton", "Align"},
      {"CrossHairsButton", "Crosshairs"},
      {"MovePlotButton", "Move Plot"},
      {"ZoomBtn", "Zoom Selection"},
  };
  for (const auto& h : hints) {
    SCOPED_TRACE(h[0]);
    auto* b = form_->ToolBar()->findChild<QToolButton*>(QString::fromLatin1(h[0]));
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->toolTip(), QString::fromLatin1(h[1]));
  }
}

TEST_F(PlotMouseUiTest, ToolBarDraggedKeepsItsPlaceAfterTabSwitchAndReopen) {
  // The second plot supplies a tab to switch to, and Refresh makes the form take it in. Its own
  // tool bar is stored at (0, 0).
  NewPlot();
  form_->Refresh();
  QFrame* bar = form_->ToolBar();
  ASSERT_TRUE(bar->isVisible());
  const QPoint start = bar->pos();
  // Pressed on the bar's frame, beside its buttons.
  const QPoint grip = start + QPoint(1, 1);
  Send(QEvent::MouseButtonPress, grip, Qt::LeftButton, Qt::LeftButton, bar);
  // Three moves of 10 pixels to the right. The press was 1 pixel inside the frame and that grip is
  // kept, so the bar moves by 30 and not to the pointer.
  for (int step = 1; step <= 3; ++step)
    Send(QEvent::MouseMove, grip + QPoint(10 * step, 0), Qt::NoButton,
         Qt::LeftButton, bar);
  Send(QEvent::MouseButtonRelease, grip + QPoint(30, 0), Qt::LeftButton,
       Qt::NoButton, bar);
  const QPoint moved = start + QPoint(30, 0);
  EXPECT_EQ(bar->pos(), moved);
  // Leaving the tab and coming back makes the form place the bar from the plot's stored position,
  // so the drag must have been written there.
  form_->ShowTab(1);
  form_->ShowTab(0);
  EXPECT_EQ(bar->pos(), moved);
  EXPECT_EQ(PlotFormState().PlotList[0]->PlotWInfo.ToolBar_Left, moved.x());

  const std::filesystem::path file = docs_.path() / "toolbar.KYV";
  // The scripted services answer the file dialog, so the answers have to be in place before
  // OnSaveAs, and again before OnOpen.
  services_->chosen_files = {file};
  services_->chosen_filters = {1};
  w_->OnSaveAs();
  ASSERT_TRUE(std::filesystem::exists(file));
  // Emptying the document first makes sure that the positions read below come from the saved file.
  w_->OnNew();
  EXPECT_TRUE(PlotFormState().PlotList.empty());
  services_->chosen_files = {file};
  w_->OnOpen();
  ASSERT_EQ(PlotFormState().PlotList.size(), 2u);
  const PlotWInfoRec& w = PlotFormState().PlotList[0]->PlotWInfo;
  EXPECT_EQ(w.ToolBar_Left, moved.x());
  EXPECT_EQ(w.ToolBar_Top, moved.y());
  w_->ShowPlotWindow(1);
  // Looked up again from its slot instead of using form_, which dates from before New and Open.
  auto* form = dynamic_cast<TPlotForm*>(w_->WindowSlots().At(kSlotPlot));
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->ToolBar()->pos(), moved);
}

TEST_F(PlotMouseUiTest, ObjectMenuRestacksAndAddsPoints) {
  MultiplePlotRec& plot = *PlotFormState().PlotList[0];
  const PlotWorkingCopy& s = PlotFormState().Shown;
  for (int k = 0; k < 2; ++k) {
    auto o = std::make_unique<PlotObjectRec>();
    o->ObjectType = PlotObjecttype::PBox;
    // The line numbers 1 and 2 serve as tags that tell the two boxes apart once their order
    // changes.
    o->LineNo = k + 1;
    o->theRect = {static_cast<std::int16_t>(s.H0 + 60 + 100 * k),
                  static_cast<std::int16_t>(s.VMax + 40),
                  static_cast<std::int16_t>(s.H0 + 120 + 100 * k),
                  static_cast<std::int16_t>(s.VMax + 90)};
    plot.PlotObjectList.push_back(std::move(o));
  }
  // The middle of the second box: it spans H0 + 160 to H0 + 220 and VMax + 40 to VMax + 90.
  const QPoint second(s.H0 + 190, s.VMax + 65);
  Send(QEvent::MouseButtonPress, second, Qt::RightButton, Qt::RightButton);
  QMenu* menu = form_->ObjectMenu();
  // The menu is up when the press returns, so it does not block and its actions can be triggered
  // from here.
  ASSERT_TRUE(menu->isVisible());
  auto* back = menu->findChild<QAction*>(QStringLiteral("MovetoBack1"));
  auto* add = menu->findChild<QAction*>(QStringLiteral("AddPoint1"));
  ASSERT_NE(back, nullptr);
  ASSERT_NE(add, nullptr);
  EXPECT_FALSE(add->isEnabled());  // not a polyline
  back->trigger();
  // Triggering an action from code does not close the menu, so it is hidden by hand.
  menu->hide();
  // List order is stacking order, with index 0 at the back.
  EXPECT_EQ(plot.PlotObjectList[0]->LineNo, 2);
  EXPECT_EQ(plot.PlotObjectList[1]->LineNo, 1);
}

// The line tool on a selected line of a time-sequence plot opens the line
// dialog with its frame group; its OK is one undo step.
TEST_F(PlotMouseUiTest, LineToolOnASelectedLineOpensItsDialog) {
  MultiplePlotRec& plot = *PlotFormState().PlotList[0];
  // Set in the working copy of the plot in front; the dialog's frame group checked below depends
  // on it.
  PlotFormState().Shown.PlotWInfo.Animate = 1;
  const PlotWorkingCopy& s = PlotFormState().Shown;
  auto line = std::make_unique<PlotObjectRec>();
  line->ObjectType = PlotObjecttype::PLine;
  line->LineNo = 1;
  line->theRect = {static_cast<std::int16_t>(s.H0 + 60),
                   static_cast<std::int16_t>(s.VMax + 40),
                   static_cast<std::int16_t>(s.H0 + 200),
                   static_cast<std::int16_t>(s.VMax + 40)};
  plot.PlotObjectList.push_back(std::move(line));
  // On the horizontal line itself, between its ends at H0 + 60 and H0 + 200. The selection is what
  // makes the tool button open the dialog instead of starting a new line.
  Click(QPoint(s.H0 + 120, s.VMax + 40));
  ASSERT_TRUE(plot.PlotObjectList[0]->Selected);
  QMenu* menu = form_->ObjectMenu();
  auto* properties = menu->findChild<QAction*>(QStringLiteral("Properties1"));
  ASSERT_NE(properties, nullptr);
  EXPECT_TRUE(properties->isEnabled());

  bool seen = false;
  // Runs inside the dialog's own event loop and tries again every 10 ms until the active modal
  // widget is the line dialog. It captures by reference, so `poll` and `seen` have to outlive the
  // click below.
  std::function<void()> poll = [&] {
    auto* d = dynamic_cast<TPlotLineDlg*>(QApplication::activeModalWidget());
    if (d == nullptr) {
      QTimer::singleShot(10, poll);
      return;
    }
    seen = true;
    EXPECT_TRUE(d->c.AnimationGroup->isVisible());
    EXPECT_EQ(d->c.AnimationGroup->title(),
              QStringLiteral("Time Sequence Display"));
    EXPECT_FALSE(d->c.ObjectNameGroup->isVisible());
    // List indexes start at 0 and line numbers at 1, so index 2 is stored as LineNo 3.
    d->LineBox->setCurrentIndex(2);  // "Dotted"
    d->c.OKBtn->click();
  };
  // Armed before the click, because mouseClick returns only after the dialog has been closed.
  QTimer::singleShot(0, poll);
  auto* tool = form_->ToolBar()->findChild<QToolButton*>(
      QStringLiteral("lineButton"));
  ASSERT_NE(tool, nullptr);
  QTest::mouseClick(tool, Qt::LeftButton);
  // Without this, a dialog that did not open would leave the checks inside `poll` silently unrun.
  EXPECT_TRUE(seen);
  EXPECT_EQ(plot.PlotObjectList[0]->LineNo, 3);
  form_->DoEditCommand(EditCommand::Undo);
  // Fetched through the state again, so the check reads what the undo left there.
  EXPECT_EQ(PlotFormState().PlotList[0]->PlotObjectList[0]->LineNo, 1);
}

// The align tool opens the Alignment dialog; Left sides moves the second
// box onto the reference box's left edge.
TEST_F(PlotMouseUiTest, AlignToolAlignsThroughTheDialog) {
  MultiplePlotRec& plot = *PlotFormState().PlotList[0];
  PlotWorkingCopy& s = PlotFormState().Shown;
  // The boxes are offset both ways: the first is at 60..120 across and 40..90 down, the second at
  // 160..220 and 50..100.
  for (int k = 0; k < 2; ++k) {
    auto o = std::make_unique<PlotObjectRec>();
    o->ObjectType = PlotObjecttype::PBox;
    o->theRect = {static_cast<std::int16_t>(s.H0 + 60 + 100 * k),
                  static_cast<std::int16_t>(s.VMax + 40 + 10 * k),
                  static_cast<std::int16_t>(s.H0 + 120 + 100 * k),
                  static_cast<std::int16_t>(s.VMax + 90 + 10 * k)};
    o->Selected = true;
    plot.PlotObjectList.push_back(std::move(o));
  }
  // Selecting the boxes directly in their records names no reference, so the first object is
  // entered here as the one the others are aligned to.
  s.FirstSelectedType = PSelectType::PObject;
  s.FirstSelected = 0;
  auto* align = form_->findChild<QToolButton*>(QStringLiteral("AlignButton"));
  ASSERT_NE(align, nullptr);
  bool seen = false;
  std::function<void()> poll = [&] {
    auto* d = dynamic_cast<TAllignDlg*>(QApplication::activeModalWidget());
    if (d == nullptr) {
      QTimer::singleShot(10, poll);
      return;
    }
    seen = true;
    EXPECT_FALSE(d->Horz[4]->isEnabled());  // two items: no equal spacing
    EXPECT_FALSE(d->Horz[5]->isHidden());   // the plot's centring stays
    d->Horz[1]->setChecked(true);
    QTest::mouseClick(d->OKBtn, Qt::LeftButton);
  };
  QTimer::singleShot(0, poll);
  QTest::mouseClick(align, Qt::LeftButton);
  ASSERT_TRUE(seen);
  // The second box moves 100 pixels left and keeps its width of 60; its top stays at VMax + 50,
  // since a horizontal alignment leaves rows alone. It is also no longer selected afterwards.
  EXPECT_EQ(plot.PlotObjectList[1]->theRect.Left, s.H0 + 60);
  EXPECT_EQ(plot.PlotObjectList[1]->theRect.Right, s.H0 + 120);
  EXPECT_EQ(plot.PlotObjectList[1]->theRect.Top, s.VMax + 50);
  EXPECT_FALSE(plot.PlotObjectList[1]->Selected);
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
