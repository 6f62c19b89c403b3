// DiagramAnimationUiTest.cpp - the main Diagram window's animation bar
// over a real calculation: y = y0 + INTEGRAL(-y, t, 0, 1, 0.1) animated
// step by step with its frames saved, Stop pressed while it integrates,
// other input held back meanwhile, a frame folder that cannot be
// written, the set-up dialog of a right press in development mode and
// dragging the bar.
#include "DesktopFixture.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QToolButton>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include "ModalPoll.h"
#include "TempDir.h"
#include "app/ui/MainWindow.h"
#include "core/document/DocumentStatus.h"
#include "core/document/VariableTable.h"
#include "core/errors/RunPolicies.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/BlockRec.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/model/VariableRec.h"
#include "diagram/DiagramForm.h"
#include "diagram/ui/DiagramAnimationBarView.h"
#include "diagram/ui/TAnimButtonDlg.h"
#include "diagram/ui/TDiagramForm.h"
#include "editor/ui/TOwnerDrawMemo.h"

namespace kyv {
namespace KYV_TEST_UID {

// The events of the desktop run, then the test's script for this moment.
class EventScript : public ScriptedServices {
 public:
  void ProcessPendingEvents() override {
    ScriptedServices::ProcessPendingEvents();
    QApplication::processEvents();
    if (on_events) on_events();
  }
  std::function<void()> on_events;
};

constexpr const char* kDecay = "y = y0 + INTEGRAL(-y, t, 0, 1, 0.1)\ny0 = 1\n";

class DiagramAnimationUiTest : public DesktopTest {
 protected:
  void SetUp() override {
    DesktopTest::SetUp();
    w_ = StartMainWindow(900, 700);
    ASSERT_NE(w_, nullptr);
    auto services = std::make_unique<EventScript>();
    events_ = services.get();
    G().services = std::move(services);
    w_->EquationsEditor()->setPlainText(QString::fromLatin1(kDecay));
    w_->EquationsEditor()->document()->setModified(true);
    DiagramFormRec& form = DiagramFormState();
    form.Main.ToolBar.Visible = false;  // run mode
    form.AnimationBar = {10, 10, 0, 0, true};
    form.Animation.Interval = 12;  // no waits, every 16th step shown
    w_->OnCheckFormat();
    G().CurrentBlock = G().MainBlock;
    auto output = std::make_unique<DiagramTextRec>();
    output->TextType = DiagTextType::outputvar;
    output->VarNo = GetVarNo("y");
    output->theRect = {40, 200, 200, 220};
    form.TextList.push_back(std::move(output));
    w_->ShowDiagramWindow(-1);
    ASSERT_NE(Diagram(), nullptr);
    QApplication::processEvents();
    ASSERT_NE(Bar(), nullptr);
    Bar()->Sync();
    ASSERT_TRUE(Bar()->isVisible());
    events_->boxes.clear();  // the compile's summary
  }

  TDiagramForm* Diagram() {
    return dynamic_cast<TDiagramForm*>(w_->WindowSlots().At(kSlotDiagram));
  }
  DiagramAnimationBarView* Bar() { return Diagram()->AnimationBar(); }

  static Real MainValue(const std::string& name) {
    for (const auto& v : G().MainBlock->Variable)
      if (v && v->Name == name) return v->Value;
    ADD_FAILURE() << "no variable " << name;
    return 0.0L;
  }

  // Save Movie into `folder`, a frame every `every` steps of `type`.
  void SaveMovie(const std::filesystem::path& folder, std::int32_t every,
                 FrameFileType type) {
    Bar()->AskSaveMovie = [=](const SaveMovieDlgModel& start) {
      SaveMovieDlgModel m = start;
      m.DirectoryName = folder.string() + "\\";
      m.NFrames = every;
      m.MovieType = type;
      return std::optional<SaveMovieDlgModel>(m);
    };
    QTest::mouseClick(Bar()->SaveMovieButton(), Qt::LeftButton);
  }

  // Development mode: the tool bar shown.
  void DevelopmentMode() {
    DiagramFormState().Main.ToolBar.Visible = true;
    Bar()->Sync();
  }

  // A left-button press on `handle` at `local`, moves by each of `steps`
  // (screen pixels, from the press) and the release at the last, through
  // the window as the pointer's events come.
  static void DragBy(QWidget* handle, QPoint local,
                     std::initializer_list<QPoint> steps) {
    const QPoint start = handle->mapToGlobal(local);
    QTest::mousePress(handle, Qt::LeftButton, {}, local);
    QPoint at = start;
    for (const QPoint& step : steps) {
      at = start + step;
      QTest::mouseMove(handle, handle->mapFromGlobal(at));
    }
    QTest::mouseRelease(handle, Qt::LeftButton, {}, handle->mapFromGlobal(at));
  }

  static std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }

  MainWindow* w_ = nullptr;
  EventScript* events_ = nullptr;
  TempDir frames_;
};

// Every step saved as an SVG frame even at the fastest setting: ten steps
// of 0.1, the last frame's output item showing y = 0.3676, the trapezoid
// rule's (0.95/1.05)^10 = 0.36757; RunEdit ends at t = 1.
// The vector frames go straight to their files: the clipboard and the
// current folder stay as they were.
TEST_F(DiagramAnimationUiTest, IntegrationFramesShowEachStep) {
  events_->clipboard = "kept";
  const std::filesystem::path folder = std::filesystem::current_path();
  SaveMovie(frames_.path(), 1, FrameFileType::Svg);
  EXPECT_EQ(events_->clipboard, "kept");
  EXPECT_EQ(std::filesystem::current_path(), folder);
  EXPECT_NEAR(MainValue("y"), 0.36757254238286874L, 1e-9L);
  for (int k = 1; k <= 10; ++k) {
    char name[32];
    std::snprintf(name, sizeof name, "Frame_%05d.svg", k);
    SCOPED_TRACE(name);
    EXPECT_TRUE(std::filesystem::exists(frames_.path() / name));
  }
  EXPECT_FALSE(std::filesystem::exists(frames_.path() / "Frame_00011.svg"));
  const std::string last = ReadAll(frames_.path() / "Frame_00010.svg");
  EXPECT_NE(last.find("0.3676"), std::string::npos);
  EXPECT_EQ(Bar()->RunEdit()->text(), QStringLiteral("1"));
  EXPECT_TRUE(Bar()->Model().IsDown(AnimationButton::Stop));
  EXPECT_EQ(Bar()->Model().Frames.FrameNo, -1);  // saving ended with the run
  EXPECT_FALSE(AnimationRuns());
}

// Frames every third step as JPEG pictures of the window's client size.
TEST_F(DiagramAnimationUiTest, JpegFramesEveryThirdStep) {
  SaveMovie(frames_.path(), 3, FrameFileType::Jpg);
  const QSize client = Diagram()->Canvas()->viewport()->size();
  for (const char* name :
       {"Frame_00001.jpg", "Frame_00002.jpg", "Frame_00003.jpg"}) {
    SCOPED_TRACE(name);
    const QImage frame(QString::fromStdString((frames_.path() / name).string()));
    EXPECT_EQ(frame.size(), client);
  }
  EXPECT_FALSE(std::filesystem::exists(frames_.path() / "Frame_00004.jpg"));
}

// Stop pressed at the third shown step ends the integration with 58 and
// no message; a key typed into the Equations window meanwhile is held
// back, Escape is not.
TEST_F(DiagramAnimationUiTest, StopWhileIntegrating) {
  DiagramFormState().Animation.Interval = 8;
  Bar()->Sync();
  int shown = 0;
  bool key_reached_editor = false;
  const QString before = w_->EquationsEditor()->toPlainText();
  events_->on_events = [&] {
    if (!AnimationRuns()) return;
    if (++shown != 3) return;
    QTest::keyClick(w_->EquationsEditor(), Qt::Key_X);
    key_reached_editor = w_->EquationsEditor()->toPlainText() != before;
    QTest::mouseClick(Bar()->Button(AnimationButton::Stop), Qt::LeftButton);
  };
  QTest::mouseClick(Bar()->Button(AnimationButton::Play), Qt::LeftButton);
  EXPECT_GE(shown, 3);
  EXPECT_FALSE(key_reached_editor);
  EXPECT_FALSE(ResultsCurrent());
  EXPECT_TRUE(events_->boxes.empty());
  EXPECT_TRUE(Bar()->Model().IsDown(AnimationButton::Stop));
  EXPECT_FALSE(AnimationRuns());
}

// The frame folder replaced by a plain file while the calculation runs:
// 616 naming the first frame, no more frames tried, the calculation
// solved all the same.
TEST_F(DiagramAnimationUiTest, UnwritableFrameFolder) {
  namespace fs = std::filesystem;
  const fs::path folder = frames_.path() / "frames";
  fs::create_directories(folder);
  events_->on_events = [&] {
    if (!AnimationRuns() || fs::is_regular_file(folder)) return;
    fs::remove_all(folder);
    std::ofstream(folder) << "not a folder";
  };
  SaveMovie(folder, 1, FrameFileType::Bmp);
  EXPECT_NEAR(MainValue("y"), 0.36757254238286874L, 1e-9L);
  ASSERT_EQ(events_->boxes.size(), 1U);
  EXPECT_NE(events_->boxes[0].text.find("Frame_00001.bmp"), std::string::npos);
  EXPECT_NE(events_->boxes[0].text.find("unexpected error"), std::string::npos);
  EXPECT_EQ(Bar()->Model().Frames.MovieFrameNumber, -1);
  EXPECT_EQ(ReadAll(folder), "not a folder");
}

// A right press on the bar in development mode opens "Animation Bar
// Characteristics" with the bar's place; OK moves the bar and changes the
// document, a place that is no whole number keeps the dialog open with
// 2313, Cancel changes nothing, Delete hides the bar.
TEST_F(DiagramAnimationUiTest, SetUpDialogOnARightPress) {
  DevelopmentMode();
  struct Case {
    const char* name;
    const char* left;
    const char* top;
    std::function<void(TAnimButtonDlg&)> close;
    int boxes;
    QPoint place;
    bool visible;
    bool changed;
  };
  const auto ok = [](TAnimButtonDlg& d) { d.OKBtn->click(); };
  const Case cases[] = {
      {"OK", "120", "1,040", ok, 0, {120, 1040}, true, true},
      {"no number", "abc", "40",
       [](TAnimButtonDlg& d) {
         d.OKBtn->click();  // refused: the dialog stays
         d.CancelBtn->click();
       },
       1, {10, 10}, true, false},
      {"Cancel", "300", "300", [](TAnimButtonDlg& d) { d.CancelBtn->click(); },
       0, {10, 10}, true, false},
      {"Delete", "300", "300", [](TAnimButtonDlg& d) { d.DeleteBtn->click(); },
       0, {10, 10}, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DiagramFormState().AnimationBar = {10, 10, 0, 0, true};
    Bar()->Sync();
    ASSERT_TRUE(Bar()->isVisible());
    SetDocumentChanged(false, StatusReason::DiagramEdited);
    events_->boxes.clear();
    bool opened = false;
    WhenModalOpens<TAnimButtonDlg>([&](TAnimButtonDlg& d) {
      opened = true;
      EXPECT_EQ(d.windowTitle(), QStringLiteral("Animation Bar Characteristics"));
      EXPECT_EQ(d.LeftE->text(), QStringLiteral("10"));
      EXPECT_EQ(d.TopE->text(), QStringLiteral("10"));
      EXPECT_TRUE(d.SolveButton->isChecked());
      EXPECT_FALSE(d.TableIDBox->isVisibleTo(&d));
      d.LeftE->setText(QString::fromLatin1(c.left));
      d.TopE->setText(QString::fromLatin1(c.top));
      c.close(d);
    });
    ASSERT_EQ(Bar()->childAt(1, 1), nullptr);  // the bar's own edge
    QTest::mouseClick(Bar(), Qt::RightButton, {}, QPoint(1, 1));
    EXPECT_TRUE(opened);
    ASSERT_EQ(events_->boxes.size(), static_cast<std::size_t>(c.boxes));
    if (c.boxes > 0) {
      EXPECT_EQ(events_->boxes[0].text,
                GetMessageText(kErrAnimationBarPlace));
    }
    const ControlBounds& place = DiagramFormState().AnimationBar;
    EXPECT_EQ(QPoint(place.Left, place.Top), c.place);
    EXPECT_EQ(Bar()->pos(), c.place);
    EXPECT_EQ(Bar()->isVisible(), c.visible);
    EXPECT_EQ(DocumentChanged(), c.changed);
  }
}

// In run mode a right press opens nothing.
TEST_F(DiagramAnimationUiTest, NoSetUpInRunMode) {
  bool opened = false;
  WhenModalOpens<TAnimButtonDlg>(
      [&](TAnimButtonDlg& d) {
        opened = true;
        d.CancelBtn->click();
      },
      5);
  QTest::mouseClick(Bar(), Qt::RightButton, {}, QPoint(1, 1));
  EXPECT_FALSE(opened);
}

// The bar dragged by its edge in either mode and by a speed button in
// development mode: it follows the pointer, shows " Moving Animation
// Controls" and stops at the window's top and left edges.
TEST_F(DiagramAnimationUiTest, DraggingTheBar) {
  struct Case {
    const char* name;
    bool development;
    bool by_button;
  };
  const Case cases[] = {
      {"run mode, edge", false, false},
      {"development mode, edge", true, false},
      {"development mode, Play", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DiagramFormState().Main.ToolBar.Visible = c.development;
    DiagramFormState().AnimationBar = {10, 10, 0, 0, true};
    Bar()->Sync();
    Diagram()->StatusBar()->clearMessage();
    QWidget* handle = c.by_button ? static_cast<QWidget*>(
                                        Bar()->Button(AnimationButton::Play))
                                  : Bar();
    DragBy(handle, QPoint(1, 1), {QPoint(30, 20)});
    const ControlBounds& place = DiagramFormState().AnimationBar;
    EXPECT_EQ(QPoint(place.Left, place.Top), QPoint(40, 30));
    EXPECT_EQ(Bar()->pos(), QPoint(40, 30));
    EXPECT_EQ(Diagram()->StatusBar()->currentMessage(),
              QStringLiteral(" Moving Animation Controls"));
    DragBy(handle, QPoint(1, 1), {QPoint(-5, 0), QPoint(-100, -100)});
    EXPECT_EQ(QPoint(place.Left, place.Top), QPoint(0, 0));
    EXPECT_EQ(Bar()->pos(), QPoint(0, 0));
    EXPECT_FALSE(AnimationRuns());
    EXPECT_TRUE(Bar()->Model().IsDown(AnimationButton::Stop));
  }
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
