// DiagramButtonPlacingUiTest.cpp - the Diagram window's speed buttons that
// place calculate, print and movie buttons: "Select Type" on the main
// window, the buttons' places, and the movie dialog's Cancel and OK.
#include "DesktopFixture.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "ModalPoll.h"
#include "diagram/DiagramForm.h"
#include "diagram/ui/TCalcStartBtnDlg.h"
#include "diagram/ui/TDiagAVIDlg.h"
#include "diagram/ui/TDiagramForm.h"

namespace kyv {
namespace KYV_TEST_UID {

// Opens a scripted main window with the Diagram toolbar shown, then clicks its speed buttons and
// checks the shared form state that the clicks change. Dialog steps are registered before the
// click that opens the dialog, since the click returns after the dialog has closed. The button
// list and the animation bar flag carry over from one click to the next within a test, so the
// expected counts are running totals.
class DiagramButtonPlacingUiTest : public ScriptedWindowTest {
 protected:
  void SetUp() override {
    DesktopTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(StartScripted(1000, 800));
    DiagramFormState().Main.ToolBar.Visible = true;  // development mode
    w_->ShowDiagramWindow(-1);
    QApplication::processEvents();
  }
  // Null when the slot holds no window or one of another type, so the tests assert on it before
  // they go on.
  TDiagramForm* Diagram() {
    return dynamic_cast<TDiagramForm*>(w_->WindowSlots().At(kSlotDiagram));
  }
  QToolButton* Speed(const char* name) {
    return Diagram()->ToolBar()->findChild<QToolButton*>(QString::fromLatin1(name));
  }
  static auto& Buttons() { return DiagramFormState().ButtonList; }
};

TEST_F(DiagramButtonPlacingUiTest, SelectTypeDialogDecidesWhatTheCalculateButtonAdds) {
  ASSERT_NE(Diagram(), nullptr);
  QToolButton* calc = Speed("MakeCalcButton");
  ASSERT_NE(calc, nullptr);
  struct Case {
    const char* button;
    std::size_t buttons;
    bool bar;
  };
  // The rows run in order on one window: Cancel leaves 0 buttons, the calculation choice makes it
  // 1, and the animation choice shows the bar while the count stays 1. Reordering them changes the
  // expected totals.
  const Case cases[] = {
      {"CancelBtn", 0, false},
      {"CalcButton", 1, false},
      {"AnimationButton", 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    // Without this flag, a dialog that failed to open would skip the checks inside the callback
    // unnoticed.
    bool opened = false;
    WhenModalOpens<TCalcStartBtnDlg>([&](TCalcStartBtnDlg& d) {
      opened = true;
      EXPECT_EQ(d.windowTitle(), QStringLiteral("Select Type"));
      EXPECT_EQ(d.CalcButton->text(), QStringLiteral("Calculation Button"));
      EXPECT_EQ(d.AnimationButton->text(), QStringLiteral("Animation Control Bar"));
      d.findChild<QPushButton*>(QString::fromLatin1(c.button))->click();
    });
    calc->click();
    EXPECT_TRUE(opened);
    EXPECT_EQ(Buttons().size(), c.buttons);
    EXPECT_EQ(DiagramFormState().AnimationBar.Visible, c.bar);
  }
  // With the bar shown, the calculate speed button asks nothing.
  Diagram()->AskSelectType = [] {
    ADD_FAILURE() << "asked Select Type";
    return SelectTypeAnswer::Cancel;
  };
  calc->click();
  ASSERT_EQ(Buttons().size(), 2U);
  // The first button sits at 10 (see the print test), so the second is 25 pixels further on.
  EXPECT_EQ(Buttons()[1]->Bounds.Left, 35);
  EXPECT_EQ(Buttons()[1]->Bounds.Top, 35);
  EXPECT_EQ(Buttons()[1]->ButtonType, TButtonType::CalcBButton);
}

TEST_F(DiagramButtonPlacingUiTest, PrintAndMovieSpeedButtons) {
  ASSERT_NE(Diagram(), nullptr);
  Speed("MakePrintButton")->click();
  ASSERT_EQ(Buttons().size(), 1U);
  EXPECT_EQ(Buttons()[0]->ButtonType, TButtonType::PrintBButton);
  EXPECT_EQ(Buttons()[0]->Caption, "Print");
  EXPECT_EQ(Buttons()[0]->Bounds.Left, 10);

  QToolButton* movie = Speed("MovieButton");
  ASSERT_NE(movie, nullptr);
  WhenModalOpens<TDiagAVIDlg>([](TDiagAVIDlg& d) {
    EXPECT_FALSE(d.DeleteBtn->isVisible());
    d.CancelBtn->click();
  });
  movie->click();
  EXPECT_EQ(Buttons().size(), 1U) << "Cancel adds no movie button";
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
