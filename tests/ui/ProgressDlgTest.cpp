// ProgressDlgTest.cpp - the calculation progress dialog and the error box
// with Traceback, driven through the desktop program's Qt services: Abort
// in a running calculation, the ends of the summary's wait, the quiet
// modes, and the alert's lines, result and warnings note.
#include "DesktopFixture.h"
#include "SolutionShown.h"

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>
#include <QTextBlock>
#include <QTimer>

#include "CoreFixture.h"
#include "app/ui/MainWindow.h"
#include "core/document/VariableTable.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/AnalysisResults.h"
#include "core/model/BlockRec.h"
#include "core/model/Globals.h"
#include "core/ui/TProgressDlg.h"
#include "core/ui/TRoutineErrorBox.h"
#include "platform/ui/QtServices.h"

#include <functional>
#include <string>
#include <vector>

namespace kyv {
namespace KYV_TEST_UID {

// The Qt services with the message boxes recorded instead of shown.
class RecordingQtServices : public QtServices {
 public:
  using QtServices::QtServices;
  int ShowMessageBox(const MessageBoxRequest& request) override {
    boxes.push_back(request);
    return kResultOk;
  }
  // The error number as each calculation's display ends.
  void EndProgress(bool completed) override {
    ended_with.push_back(G().ErrorNo);
    QtServices::EndProgress(completed);
  }
  std::vector<MessageBoxRequest> boxes;
  std::vector<std::int32_t> ended_with;
};

// x = 2, y = 1, solved as one block of two.
constexpr char kPair[] = "x + y = 3\nx - y = 1\n";

// x[i]^2 + x[i+1]^2 = -1 around a ring of 101: no real solution, so the
// solver iterates until it gives up, long after any Abort.
std::string RingWithoutSolution() {
  constexpr int kRing = 101;
  std::string text;
  for (int i = 1; i <= kRing; ++i) {
    const int next = i == kRing ? 1 : i + 1;
    text.append("x[").append(std::to_string(i)).append("]^2 + x[");
    text.append(std::to_string(next)).append("]^2 = -1\n");
  }
  return text;
}

class ProgressDlgTest : public DesktopTest {
 protected:
  void SetUp() override {
    DesktopTest::SetUp();
    DesktopProgram* p = Start({"/mult"});
    ASSERT_NE(p, nullptr);
    w_ = p->window.get();
    w_->showNormal();
    auto services = std::make_unique<RecordingQtServices>(w_);
    services_ = services.get();
    G().services = std::move(services);
    // Each dialog made: its deadline is the test's to fire.
    services_->OnProgressCreated = [this](TProgressDlg& dlg) {
      ++dialogs_made_;
      dialog_ = &dlg;
      dlg.StartDeadline = [this](int ms, std::function<void()> expire) {
        deadline_ms_ = ms;
        expire_ = std::move(expire);
      };
    };
  }

  void Type(const std::string& text) {
    w_->EquationsEditor()->setPlainText(QString::fromStdString(text));
    w_->EquationsEditor()->document()->setModified(true);
  }

  // Runs `act` on the dialog as soon as the summary waits.
  void WhenWaiting(std::function<void(TProgressDlg&)> act) {
    QTimer::singleShot(0, w_, [this, act] {
      if (dialog_ == nullptr || !dialog_->Waiting()) {
        WhenWaiting(act);
        return;
      }
      hit_continue_ = false;
      act(*dialog_);
      hit_continue_ = dialog_->State.HitContinue;
    });
  }

  MainWindow* w_ = nullptr;
  RecordingQtServices* services_ = nullptr;
  QPointer<TProgressDlg> dialog_;
  int dialogs_made_ = 0;
  int deadline_ms_ = 0;
  std::function<void()> expire_;
  bool hit_continue_ = false;
};

TEST_F(ProgressDlgTest, AbortStopsTheCalculationWithoutAMessage) {
  Type(RingWithoutSolution());
  services_->OnProgressCreated = [this](TProgressDlg& dlg) {
    ++dialogs_made_;
    QPointer<TProgressDlg> shown(&dlg);
    // The first time the solver lets events through.
    QTimer::singleShot(0, w_, [shown] {
      ASSERT_TRUE(shown && shown->isVisible());
      EXPECT_EQ(shown->windowTitle(), QStringLiteral("Calculation Progress"));
      EXPECT_TRUE(shown->Abort->isVisible());
      EXPECT_FALSE(shown->Continue->isVisible());
      QTest::mouseClick(shown->Abort, Qt::LeftButton);
      EXPECT_FALSE(shown->isVisible());
    });
  };
  w_->OnSolve();
  EXPECT_EQ(dialogs_made_, 1);
  EXPECT_TRUE(G().UserStop);
  EXPECT_EQ(services_->ended_with, std::vector<std::int32_t>{kErrUserStop});
  EXPECT_FALSE(G().CalcDone);
  EXPECT_TRUE(services_->boxes.empty());
}

TEST_F(ProgressDlgTest, SummaryWaitEnds) {
  struct Case {
    const char* name;
    std::function<void(TProgressDlg&)> act;
    bool hit_continue;
  };
  const Case cases[] = {
      {"Enter",
       [](TProgressDlg& d) { QTest::keyClick(&d, Qt::Key_Return); }, true},
      {"Continue",
       [](TProgressDlg& d) { QTest::mouseClick(d.Continue, Qt::LeftButton); },
       true},
      {"Escape",
       [](TProgressDlg& d) { QTest::keyClick(&d, Qt::Key_Escape); }, false},
      {"10 seconds", [this](TProgressDlg&) { expire_(); }, false},
  };
  Type(kPair);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    deadline_ms_ = 0;
    QString summary;
    QString caption;
    WhenWaiting([&](TProgressDlg& d) {
      summary = d.Summary->text();
      caption = d.windowTitle();
      EXPECT_TRUE(d.Continue->isVisible());
      EXPECT_FALSE(d.Abort->isVisible());
      c.act(d);
    });
    w_->OnSolve();
    EXPECT_EQ(deadline_ms_, kSummaryWaitMs);
    EXPECT_EQ(hit_continue_, c.hit_continue);
    EXPECT_EQ(summary, QStringLiteral("2 equations in 1 block "));
    EXPECT_EQ(caption, QStringLiteral("Calculations Completed"));
    ASSERT_TRUE(G().CalcDone);
    EXPECT_TRUE(
        ShownSolution(*w_->SolutionForm()).contains(QStringLiteral("x = 2")));
    EXPECT_TRUE(services_->boxes.empty());
    // A stop request that ended the summary is used up with it.
    EXPECT_FALSE(G().UserStop);
    EXPECT_FALSE(services_->StopRequested());
  }
  // After Escape on a summary the next calculation still runs to its end.
  Type("x + y = 5\nx - y = 1\n");
  WhenWaiting([](TProgressDlg& d) { QTest::keyClick(&d, Qt::Key_Escape); });
  w_->OnSolve();
  Type(kPair);
  WhenWaiting([this](TProgressDlg&) { expire_(); });
  w_->OnSolve();
  ASSERT_TRUE(G().CalcDone);
  EXPECT_EQ(G().ErrorNo, 0);
  EXPECT_TRUE(
      ShownSolution(*w_->SolutionForm()).contains(QStringLiteral("y = 1")));
}

// As the summary waits, a shown Diagram window already shows the results.
TEST_F(ProgressDlgTest, SummaryRepaintsAShownDiagramWindow) {
  const std::function<void()> repaint = DiagramRepaintHook();
  ASSERT_TRUE(repaint);  // the main window's
  int repaints = 0;
  DiagramRepaintHook() = [&repaints, repaint] {
    ++repaints;
    repaint();
  };
  Type(kPair);
  for (const bool shown : {false, true}) {
    SCOPED_TRACE(shown);
    if (shown) w_->ShowDiagramWindow(-1);
    ASSERT_EQ(G().DiagramWindowShown, shown);
    repaints = 0;
    int at_wait = -1;
    WhenWaiting([&at_wait, &repaints](TProgressDlg& d) {
      at_wait = repaints;
      QTest::mouseClick(d.Continue, Qt::LeftButton);
    });
    w_->OnSolve();
    EXPECT_EQ(at_wait, shown ? 1 : 0);
  }
  DiagramRepaintHook() = repaint;
}

// The summary opens wholly on the screen, title bar included, wherever the
// box stood before (a position kept from an earlier placement or one off
// the screen's edge).
TEST_F(ProgressDlgTest, SummaryLiesOnTheScreen) {
  const QRect room = w_->screen()->availableGeometry();
  struct Case {
    const char* name;
    QPoint at;
  };
  const Case cases[] = {
      {"above and left of the screen", {-40, -60}},
      {"past the right and bottom edges",
       room.bottomRight() - QPoint(20, 10)},
      {"far outside", {-5000, 4000}},
  };
  Type(kPair);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    services_->OnProgressCreated = [this, &c](TProgressDlg& dlg) {
      dialog_ = &dlg;
      dlg.move(c.at);
    };
    QRect frame;
    WhenWaiting([&](TProgressDlg& d) {
      frame = d.frameGeometry();
      QTest::keyClick(&d, Qt::Key_Return);
    });
    w_->OnSolve();
    EXPECT_FALSE(frame.isEmpty());
    EXPECT_TRUE(room.contains(frame))
        << frame.x() << "," << frame.y() << " " << frame.width() << "x"
        << frame.height();
  }
}

// Once shown, a box moved with its title bar above the screen or wholly off
// it (a late placement) comes back; one moved partly past a side edge
// stays where it was put.
TEST_F(ProgressDlgTest, SummaryMovedOffTheScreen) {
  const QRect room = w_->screen()->availableGeometry();
  struct Case {
    const char* name;
    QPoint to;
    bool kept;  // stays at `to`
  };
  const Case cases[] = {
      {"title bar above the screen", {room.left() + 100, room.top() - 50}, false},
      {"wholly off the screen", {-5000, 4000}, false},
      {"partly past the right edge", {room.right() - 50, room.top() + 100}, true},
  };
  Type(kPair);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QRect frame;
    WhenWaiting([&](TProgressDlg& d) {
      d.move(c.to);
      QApplication::processEvents();
      frame = d.frameGeometry();
      QTest::keyClick(&d, Qt::Key_Return);
    });
    w_->OnSolve();
    EXPECT_EQ(frame.topLeft() == c.to, c.kept)
        << frame.x() << "," << frame.y();
    if (!c.kept) {
      EXPECT_TRUE(room.contains(frame));
    }
  }
}

// Escape closing something else while nothing runs leaves the stop flag
// alone, so the next calculation is not stopped at once.
TEST_F(ProgressDlgTest, EscapeWithNothingRunningStopsNothing) {
  QTest::keyClick(w_, Qt::Key_Escape);
  EXPECT_FALSE(services_->StopRequested());
  Type(kPair);
  WhenWaiting([this](TProgressDlg&) { expire_(); });
  w_->OnSolve();
  ASSERT_TRUE(G().CalcDone);
  EXPECT_EQ(G().ErrorNo, 0);
}

// The summary's wait is not calculation time.
TEST_F(ProgressDlgTest, WaitIsNotCalculationTime) {
  Type(kPair);
  WhenWaiting([this](TProgressDlg&) {
    QTest::qWait(1000);
    expire_();
  });
  w_->OnSolve();
  ASSERT_TRUE(G().CalcDone);
  EXPECT_LT(G().CalcEndTicks - G().CalcStartTicks, 1000u);
}

TEST_F(ProgressDlgTest, QuietModes) {
  struct Case {
    const char* name;
    std::function<void()> setup;
    int dialogs;    // progress dialogs made
    bool summary;   // the summary waited
  };
  const Case cases[] = {
      {"hidden", [] { G().ProgramHidden = true; }, 0, false},
      {"batch", [] { G().BatchMode = kBatchSolve; }, 0, false},
      {"local-socket command", [] { G().RemoteCommandRunning = true; }, 0,
       false},
      {"macro file", [] { G().MacroRunning = MacroRunKind::FromFile; }, 0,
       false},
      {"macro window", [] { G().MacroRunning = MacroRunKind::InWindow; }, 1,
       false},
      {"macro file with SHOW PROGRESS",
       [] {
         G().MacroRunning = MacroRunKind::FromFile;
         G().ShowProgressInMacro = true;
       },
       1, false},
  };
  Type(kPair);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    G().ProgramHidden = false;
    G().BatchMode = kBatchNone;
    G().RemoteCommandRunning = false;
    G().MacroRunning = MacroRunKind::None;
    G().ShowProgressInMacro = false;
    c.setup();
    dialogs_made_ = 0;
    deadline_ms_ = 0;
    w_->OnSolve();
    EXPECT_EQ(dialogs_made_, c.dialogs);
    EXPECT_EQ(deadline_ms_ != 0, c.summary);
    EXPECT_TRUE(G().CalcDone);
  }
}

class ProgressGridTest : public CoreTest {};

// The grid is made for integration variables only, and shows their rows.
TEST_F(ProgressGridTest, IntegrationVariables) {
  {
    TProgressDlg plain;
    EXPECT_EQ(plain.Grid, nullptr);
  }
  AddVariable("t");
  BlockRec& main = *G().MainBlock;
  main.NEqnIntegralVars = 1;
  main.IntegralInfo[1].VarNo = 1;
  main.IntegralInfo[1].Current = 0.25L;
  TProgressDlg dlg;
  dlg.FormActivate();
  dlg.Draw();
  ASSERT_NE(dlg.Grid, nullptr);
  ASSERT_EQ(dlg.Grid->rowCount(), 1);
  EXPECT_EQ(dlg.NameTitle->text(), QStringLiteral("Integration Variable"));
  EXPECT_EQ(dlg.Grid->item(0, 0)->text(), QStringLiteral("t"));
  EXPECT_EQ(dlg.Grid->item(0, 1)->text(), QStringLiteral("0.25"));
}

// The genetic method's bar runs over the generations to be made, and the
// grid's last row shows the generation and the one of the best point.
TEST_F(ProgressGridTest, GeneticGenerations) {
  AddVariable("x");
  AddVariable("y");
  AddVariable("f");
  MinMaxStateRec& mm = G().MinMaxState;
  mm.Running = true;
  mm.Method = kMinMaxGenetic;
  mm.ObjectiveVarNo = 3;
  mm.IndependentVarNos = {1, 2};
  mm.Generations = 5;
  mm.BestGeneration = 3;
  G().MinMaxSettings.SetGenerations(-64);  // typed
  TProgressDlg dlg;
  dlg.FormActivate();
  dlg.Draw();
  EXPECT_FALSE(dlg.GenerationBar->isHidden());
  EXPECT_EQ(dlg.GenerationBar->maximum(), 64);
  EXPECT_EQ(dlg.GenerationBar->value(), 5);
  ASSERT_NE(dlg.Grid, nullptr);
  ASSERT_EQ(dlg.Grid->rowCount(), 3);
  EXPECT_EQ(dlg.Grid->item(2, 1)->text(), QStringLiteral("5"));
  EXPECT_EQ(dlg.Grid->item(2, 2)->text(), QStringLiteral("3"));
  mm = MinMaxStateRec{};
}

class AlertTest : public ::testing::Test {};

TEST_F(AlertTest, LinesOfAMessage) {
  TRoutineErrorBox alert;
  alert.SetMessage("a||b||c");
  alert.show();
  const QTextDocument* text = alert.AlertMemo->document();
  ASSERT_EQ(text->blockCount(), 3);
  EXPECT_EQ(text->findBlockByNumber(0).text(), QStringLiteral("a"));
  EXPECT_EQ(text->findBlockByNumber(2).text(), QStringLiteral("c"));
  EXPECT_EQ(alert.AlertMemo->verticalScrollBar()->value(), 0);
  EXPECT_FALSE(alert.HelpBtn->isVisible());

  TRoutineErrorBox single;
  single.SetHelpContext(494);
  single.SetMessage("one line");
  single.show();
  EXPECT_EQ(single.AlertMemo->document()->blockCount(), 1);
  EXPECT_TRUE(single.HelpBtn->isVisible());
}

TEST_F(AlertTest, WarningsNote) {
  struct Case {
    bool has_warnings;
    bool show_warnings;
    bool note;
  };
  const Case cases[] = {
      {false, false, false},
      {false, true, false},
      {true, false, true},  // warnings that will not pop up by themselves
      {true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "warnings " << c.has_warnings
                                    << ", shown " << c.show_warnings);
    TRoutineErrorBox alert;
    alert.SetMessage("error");
    alert.HasWarnings = c.has_warnings;
    alert.doShowWarnings = c.show_warnings;
    alert.show();
    EXPECT_EQ(alert.Warnings->isVisible(), c.note);
  }
}

// The message box of an error inside a routine is the alert; its Traceback
// answers 6.
TEST_F(AlertTest, TracebackAnswersSix) {
  QtServices services;
  MessageBoxRequest request;
  request.text = "Error in routine||called from MAIN";
  request.offer_traceback = true;
  QString shown;
  QTimer::singleShot(0, [&shown] {
    auto* alert =
        dynamic_cast<TRoutineErrorBox*>(QApplication::activeModalWidget());
    ASSERT_NE(alert, nullptr);
    shown = alert->windowTitle();
    QTest::mouseClick(alert->TracebackBtn, Qt::LeftButton);
  });
  EXPECT_EQ(services.ShowMessageBox(request), 6);
  EXPECT_EQ(shown, QStringLiteral("Error"));
}

}  // namespace
}  // namespace kyv
