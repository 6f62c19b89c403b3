// ObjectDialogsUiTest.cpp - the object dialogs in the desktop: a line
// drawn with the Diagram window's tool, named in its dialog and moved by
// its variable in run mode; the one colour dialog, whose custom colours
// are the document's wherever it opens.
#include "DesktopFixture.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QColorDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <filesystem>
#include <functional>
#include <memory>

#include "app/ui/MainWindow.h"
#include "core/document/CustomColors.h"
#include "core/model/Globals.h"
#include "diagram/DiagramForm.h"
#include "diagram/ui/ObjectPropertyDialogs.h"
#include "diagram/ui/TDiagramForm.h"
#include "editor/ui/TEquationForm.h"
#include "platform/Clock.h"
#include "platform/ScriptedServices.h"

namespace kyv {
namespace KYV_TEST_UID {

namespace fs = std::filesystem;

// Drives the program through its real windows with simulated mouse clicks and keys, then checks
// both the stored objects and the drawn pixels. SetUp starts the main window with scripted
// services, swaps in a manual clock and opens the Diagram window in development mode, which the
// drawing tools need. Dialogs here are modal and block the call that opens them, so WithDialog
// queues the code that will act on a dialog before it opens one. One test follows a line from
// drawing to a solved run-mode position; the other follows one custom colour through three colour
// choosers and a saved file.
class ObjectDialogsUiTest : public ScriptedWindowTest {
 protected:
  void SetUp() override {
    DesktopTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(StartScripted(900, 700));
    auto clock = std::make_unique<ManualClock>();
    // The raw pointer has to be taken before the move: after it G() owns the clock, and clock_
    // merely borrows it to advance the time.
    clock_ = clock.get();
    G().clock = std::move(clock);
    DiagramFormState().Main.ToolBar.Visible = true;  // development mode
    w_->ShowDiagramWindow(-1);
    ASSERT_NE(Diagram(), nullptr);
    QApplication::processEvents();
  }
  TDiagramForm* Diagram() {
    return dynamic_cast<TDiagramForm*>(w_->WindowSlots().At(kSlotDiagram));
  }
  // A scroll area gets its mouse events on the viewport, so clicks and grabs go there and their
  // coordinates are the visible drawing's own.
  QWidget* Canvas() { return Diagram()->Canvas()->viewport(); }

  // Runs `open` and hands the modal dialog of type D it shows to `act`.
  template <typename D>
  static bool WithDialog(const std::function<void()>& open,
                         const std::function<void(D&)>& act) {
    bool seen = false;
    // Looks for the active modal widget and, while it is not a D, queues itself again 10 ms later.
    // The dynamic_cast lets a nested call wait for a colour dialog while the line dialog that
    // opened it is still up.
    std::function<void()> poll = [&] {
      auto* d = dynamic_cast<D*>(QApplication::activeModalWidget());
      if (d == nullptr) {
        QTimer::singleShot(10, poll);
        return;
      }
      seen = true;
      act(*d);
    };
    // Queued before `open`, because a modal dialog does not return until it closes; the timer then
    // fires inside the dialog's own event loop. `act` must close the dialog, or `open` never comes
    // back.
    QTimer::singleShot(0, poll);
    open();
    return seen;
  }

  ManualClock* clock_ = nullptr;
};

TEST_F(ObjectDialogsUiTest, DrawnLineNamedArrowFollowsArrowX2InRunMode) {
  auto* tool = Diagram()->ToolBar()->findChild<QToolButton*>(
      QStringLiteral("lineButton"));
  ASSERT_NE(tool, nullptr);
  QTest::mouseClick(tool, Qt::LeftButton);
  EXPECT_TRUE(Diagram()->ToolActive());
  QTest::mousePress(Canvas(), Qt::LeftButton, {}, QPoint(50, 60));
  QTest::mouseMove(Canvas(), QPoint(150, 60));
  QTest::mouseRelease(Canvas(), Qt::LeftButton, {}, QPoint(150, 60));
  EXPECT_FALSE(Diagram()->ToolActive());
  // The finished drag leaves one object, whose corners are the press and release points.
  auto& objects = DiagramFormState().ObjectList.Objects;
  ASSERT_EQ(objects.size(), 1u);
  DiagramObjectRec& line = *objects[0];
  EXPECT_EQ(line.theRect, (SmallRect{50, 60, 150, 60}));
  // The low byte is red in this colour order, so 0x0000FF is painted as QColor(255, 0, 0).
  line.LineColor = 0x0000FF;  // red, for the probe

  clock_->AdvanceMs(1000);
  // The double-click at x = 100 lands midway along the line drawn from 50 to 150, so it opens that
  // line's dialog.
  EXPECT_TRUE(WithDialog<TPlotLineDlg>(
      [&] { QTest::mouseDClick(Canvas(), Qt::LeftButton, {}, QPoint(100, 60)); },
      [](TPlotLineDlg& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Diagram Line Characteristics"));
        QTest::keyClicks(d.c.NameEdit, "Arrow");
        d.c.OKBtn->click();
      }));
  ASSERT_GT(line.VarNo[3], 0);

  // Setting the text from code leaves the document marked as unmodified, so the flag is raised by
  // hand to make this count as an edit.
  w_->EquationsEditor()->setPlainText(QStringLiteral("Arrow.X2 = 200"));
  w_->EquationsEditor()->document()->setModified(true);
  w_->OnSolve();
  DiagramFormState().Main.ToolBar.Visible = false;  // run mode
  Diagram()->InvalidateAllWindows();
  QApplication::processEvents();
  const QImage shown = Canvas()->grab().toImage();
  // Three probes on the row y = 60 bracket the new end at 200: 190 lies beyond the drawn end of
  // 150 and must be red, 60 is on the old part, and 210 is past the end and stays background.
  EXPECT_EQ(shown.pixelColor(190, 60), QColor(255, 0, 0)) << "the end moved";
  EXPECT_EQ(shown.pixelColor(60, 60), QColor(255, 0, 0));
  EXPECT_EQ(shown.pixelColor(210, 60), QColor(255, 255, 255));
  // The stored end stays where it was drawn.
  EXPECT_EQ(line.theRect.Right, 150);
}

TEST_F(ObjectDialogsUiTest, CustomColourIsOfferedEverywhereAndSaved) {
  const QColor mine(12, 34, 56);
  // The document packs blue, green and red from the high byte down: 56, 34, 12 give 0x38220C.
  const std::int32_t mine_bgr = 56 << 16 | 34 << 8 | 12;
  auto line = std::make_unique<DiagramObjectRec>();
  line->ObjectType = PlotObjecttype::PLine;
  line->LineNo = 1;
  line->theRect = {50, 60, 150, 60};
  line->Selected = true;
  // The reference is taken before the move and stays good after it, since moving the unique_ptr
  // hands over ownership without moving the object.
  DiagramObjectRec& o = *line;
  DiagramFormState().ObjectList.Objects.push_back(std::move(line));

  // Set as a custom colour in the line dialog's colour panel and chosen.
  EXPECT_TRUE(WithDialog<TPlotLineDlg>(
      [&] { Diagram()->OpenObjectDialog(o); },
      [&](TPlotLineDlg& d) {
        EXPECT_TRUE(WithDialog<QColorDialog>(
            [&] { d.LineColorBox->click(); },
            [&](QColorDialog& c) {
              QColorDialog::setCustomColor(0, mine);
              c.setCurrentColor(mine);
              c.accept();
            }));
        // Reached after the inner WithDialog has returned, so the colour dialog is closed and its
        // choice made before the line dialog is accepted.
        d.c.OKBtn->click();
      }));
  EXPECT_EQ(o.LineColor, mine_bgr);
  EXPECT_EQ(CustomColour(0), mine_bgr);

  // Offered by the highlight button's chooser and the Equations window's.
  const auto offered = [&](const std::function<void()>& open) {
    // Qt keeps one custom palette for the whole application. Overwriting slot 0 with white first
    // means that finding `mine` again proves the opener loaded it from the document.
    QColorDialog::setCustomColor(0, Qt::white);
    QColor first;
    EXPECT_TRUE(WithDialog<QColorDialog>(open, [&](QColorDialog& c) {
      first = QColorDialog::customColor(0);
      c.reject();
    }));
    return first;
  };
  EXPECT_EQ(offered([&] { (void)w_->ChooseColour(0); }), mine);
  TEquationForm* equations = w_->EquationsForm();
  ASSERT_NE(equations, nullptr);
  EXPECT_EQ(offered([&] { (void)equations->ChooseColour(0); }), mine);

  // Saved with the document and read back.
  w_->EquationsEditor()->setPlainText(QStringLiteral("x = 1"));
  const fs::path file = docs_.path() / "colours.KYV";
  services_->chosen_files = {file};
  services_->chosen_filters = {1};
  w_->OnSaveAs();
  w_->OnNew();
  // New must drop the colour; otherwise the check after opening could pass without the file having
  // been read.
  EXPECT_NE(CustomColour(0), mine_bgr);
  services_->chosen_files = {file};
  w_->OnOpen();
  EXPECT_EQ(CustomColour(0), mine_bgr);
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
