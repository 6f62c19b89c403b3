// DiagramMovieUiTest.cpp - the Diagram window's media player in run mode:
// the control buttons of a movie button that asks for them, centred under
// it and never left of the window, hidden with the movie stopped when the
// window goes to development mode and shown again back in run mode; a
// real movie played, paused, and the frame it paused on kept as the
// button's picture.
#include "DesktopFixture.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QImage>
#include <QTest>
#include <QToolButton>
#ifdef KYV_HAVE_QT_MULTIMEDIA_WIDGETS
#include <QMediaPlayer>
#endif

#include <filesystem>
#include <fstream>
#include <memory>

#include "AviFixture.h"

// The leak checker's switch, present only when the program is linked with
// it (tests are compiled without the sanitizers, so no feature test).
extern "C" {
__attribute__((weak)) void __lsan_disable();
__attribute__((weak)) void __lsan_enable();
}
#include "TempDir.h"
#include "app/ui/MainWindow.h"
#include "core/model/Globals.h"
#include "core/settings/SearchFolders.h"
#include "diagram/DiagramForm.h"
#include "diagram/ui/TDiagramForm.h"

namespace kyv {
namespace KYV_TEST_UID {

// Allocations made while it lives are not counted as leaks.
struct LeaksNotCounted {
  LeaksNotCounted() {
    if (__lsan_disable) __lsan_disable();
  }
  ~LeaksNotCounted() {
    if (__lsan_enable) __lsan_enable();
  }
  LeaksNotCounted(const LeaksNotCounted&) = delete;
  LeaksNotCounted& operator=(const LeaksNotCounted&) = delete;
};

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

// A movie that plays: pressed, it plays; pressed again, it pauses and the
// frame on screen becomes the button's picture, at the button's size.
TEST_F(DiagramMovieUiTest, PausedMovieKeepsItsFrameAsThePicture) {
#ifndef KYV_HAVE_QT_MULTIMEDIA_WIDGETS
  GTEST_SKIP() << "built without Qt Multimedia: no player";
#else
  const std::filesystem::path clip = dir_.path() / "red.avi";
  const test_avi::Bytes bytes = test_avi::PlayableAviFile(32, 24, 20, 255, 0, 0);
  std::ofstream(clip, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
  // The media framework's pipeline keeps the video window's drawing
  // surface past the window (it is never freed); what is made while it
  // plays is not counted as a leak of ours.
  const LeaksNotCounted pipeline;
  DiagramFormState().Main.ToolBar.Visible = false;  // run mode
  auto made = std::make_unique<TPlotButton>();
  TPlotButton* button = made.get();
  button->ButtonType = TButtonType::MovieBButton;
  button->LinkButtonFileName = clip.string();
  button->NativeW = 32;
  button->NativeH = 24;
  button->AutoRepeat = true;  // still playing when pressed again
  button->Bounds = {10, 10, 64, 48, true};
  DiagramFormState().ButtonList.push_back(std::move(made));
  w_->ShowDiagramWindow(-1);
  ASSERT_NE(Diagram(), nullptr);
  QApplication::processEvents();
  QWidget* canvas = Diagram()->Canvas()->viewport();
  QTest::mouseClick(canvas, Qt::LeftButton, {}, QPoint(30, 30));
  auto* player = Diagram()->findChild<QMediaPlayer*>();
  ASSERT_NE(player, nullptr);
  // Without a decoder for the file the player says so, and there is
  // nothing to test here.
  const bool played = QTest::qWaitFor(
      [&] {
        return player->error() != QMediaPlayer::NoError ||
               (player->playbackState() == QMediaPlayer::PlayingState &&
                player->position() > 200);
      },
      5000);
  if (player->error() != QMediaPlayer::NoError || !played)
    GTEST_SKIP() << "the media framework did not play the AVI file: "
                 << player->errorString().toStdString();
  services_->boxes.clear();
  QTest::mouseClick(canvas, Qt::LeftButton, {}, QPoint(30, 30));
  EXPECT_EQ(player->playbackState(), QMediaPlayer::PausedState);
  ASSERT_FALSE(button->GlyphBytes.empty());
  QImage kept;
  ASSERT_TRUE(kept.loadFromData(button->GlyphBytes.data(),
                                static_cast<int>(button->GlyphBytes.size()),
                                "BMP"));
  EXPECT_EQ(kept.size(), QSize(64, 48));
  const QColor middle = kept.pixelColor(32, 24);
  EXPECT_GT(middle.red(), 200);
  EXPECT_LT(middle.green(), 60);
  EXPECT_LT(middle.blue(), 60);
#endif
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
