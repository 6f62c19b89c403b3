// DiagramMovieUiTest.cpp - the Diagram window's media player in run mode:
// the control buttons of a movie button that asks for them, centred under
// it and never left of the window, hidden with the movie stopped when the
// window goes to development mode and shown again back in run mode.
#include "DesktopFixture.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QTest>
#include <QToolButton>

#include <filesystem>
#include <fstream>
#include <memory>

#include "TempDir.h"
#include "app/ui/MainWindow.h"
#include "core/model/Globals.h"
#include "core/settings/SearchFolders.h"
#include "diagram/DiagramForm.h"
#include "diagram/ui/TDiagramForm.h"

namespace kyv {
namespace KYV_TEST_UID {

class DiagramMovieUiTest : public ScriptedWindowTest {
 protected:
  void SetUp() override {
    DesktopTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(StartScripted(900, 700));
  }
  TDiagramForm* Diagram() {
    return dynamic_cast<TDiagramForm*>(w_->WindowSlots().At(kSlotDiagram));
  }
  TempDir dir_;
};

TEST_F(DiagramMovieUiTest, ControlButtonsFollowTheMode) {
#ifndef KYV_HAVE_QT_MULTIMEDIA_WIDGETS
  GTEST_SKIP() << "built without Qt Multimedia: no player";
#else
  const std::filesystem::path clip = dir_.path() / "ding.wav";
  std::ofstream(clip) << "not a sound";
  DiagramFormState().Main.ToolBar.Visible = false;  // run mode
  auto button = std::make_unique<TPlotButton>();
  button->ButtonType = TButtonType::MovieBButton;
  button->LinkButtonFileName = clip.string();
  button->ShowButtons = true;
  // A sound: no picture (NativeW = NativeH = 0).
  // Narrower than the control row: the row starts at 0, not at
  // 10 + (40 - row width) / 2 < 0.
  button->Bounds = {10, 40, 40, 30, true};
  DiagramFormState().ButtonList.push_back(std::move(button));
  w_->ShowDiagramWindow(-1);
  ASSERT_NE(Diagram(), nullptr);
  QApplication::processEvents();
  QWidget* canvas = Diagram()->Canvas()->viewport();
  QTest::mouseClick(canvas, Qt::LeftButton, {}, QPoint(20, 50));
  QApplication::processEvents();

  auto* row = canvas->findChild<QWidget*>(QStringLiteral("MediaPlayerButtons"));
  ASSERT_NE(row, nullptr);
  EXPECT_TRUE(row->isVisible());
  EXPECT_GT(row->width(), 40);
  EXPECT_EQ(row->x(), 0);
  EXPECT_EQ(row->y(), 40 + 30 + 2);
  for (const char* name : {"Step", "Pause", "Stop", "Play", "Back"}) {
    SCOPED_TRACE(name);
    EXPECT_NE(row->findChild<QToolButton*>(QString::fromLatin1(name)), nullptr);
  }

  Diagram()->ToggleToolBar();  // development mode
  QApplication::processEvents();
  EXPECT_FALSE(row->isVisible());
  Diagram()->ToggleToolBar();  // run mode again
  QApplication::processEvents();
  EXPECT_TRUE(row->isVisible());
#endif
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
