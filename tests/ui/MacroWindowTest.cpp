// MacroWindowTest.cpp - the Macro window in the main window: File > Open or
// Create Macro File, recording a calculation, saving, reopening and
// playing it, a failing line selected, Pause and Stop during a run, the
// text size preference, $INCLUDE of a macro file and the message box.
#include "DesktopFixture.h"

#include <QAction>
#include <QPushButton>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>

#include "app/ui/MainWindow.h"
#include "compiler/VariableNames.h"
#include "core/document/VariableTable.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/BlockRec.h"
#include "core/model/DocumentArea.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/ui/TMacroMessage.h"
#include "macros/ui/TMacroWindow.h"

namespace kyv {
namespace KYV_TEST_UID {

namespace fs = std::filesystem;

class MacroWindowTest : public ScriptedWindowTest {
 protected:
  void SetUp() override {
    DesktopTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(StartScripted(1000, 700));
  }
  void TearDown() override {
    if (TMacroWindow* m = Macro()) m->Model().StopRecording();
  }

  TMacroWindow* Macro() const {
    return dynamic_cast<TMacroWindow*>(w_->WindowOfKind(kWinMacro));
  }
  // File > Open or Create Macro File (or Close Macro) choosing `file`.
  void MacroMenu(const fs::path& file = {}) {
    if (!file.empty()) services_->chosen_files = {file};
    w_->PrepareFileMenu();
    QAction* item = w_->findChild<QAction*>("MakeMacro1");
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(item->isEnabled());
    item->trigger();
  }
  static Real Value(const char* name) {
    const BlockRec& main = *G().MainBlock;
    const VariableRec* v = VariableAt(main, GetVarNo(main, name));
    ClearError();
    return v != nullptr ? v->Value : kNotSet;
  }
  std::string Text() const {
    return Macro()->Editor()->toPlainText().toStdString();
  }
};

TEST_F(MacroWindowTest, RecordsSolveSavesReopensAndPlays) {
  const fs::path file = docs_.path() / "rec";
  ASSERT_NO_FATAL_FAILURE(MacroMenu(file));
  TMacroWindow* m = Macro();
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->windowTitle().toStdString(),
            "Macro Command List in " + (docs_.path() / "rec.emf").string());
  EXPECT_TRUE(Text().empty());
  EXPECT_TRUE(m->Model().Recording());
  EXPECT_TRUE(m->IsVisible);

  w_->SetEquationsText("x = 2\n");
  w_->OnSolve();
  EXPECT_EQ(Text(), "Solve");
  EXPECT_EQ(m->Editor()->document()->blockCount(), 1);
  m->SubWindow()->setGeometry(30, 40, 600, 200);  // moved by the user
  services_->chosen_files = {docs_.path() / "rec.emf"};
  m->Save();
  const std::string saved = [&] {
    std::ifstream in(docs_.path() / "rec.emf", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }();
  EXPECT_TRUE(saved.starts_with("//WINDOWSIZE ")) << saved;
  EXPECT_TRUE(saved.ends_with("\r\nSolve\r\n")) << saved;

  // Close Macro stops recording.
  ASSERT_NO_FATAL_FAILURE(MacroMenu());
  EXPECT_FALSE(m->Model().Recording());
  EXPECT_FALSE(static_cast<bool>(G().MacroMemoAdd));

  w_->OnNew();
  w_->SetEquationsText("y = 7\n");
  const QRect place = m->SubWindow()->geometry();
  const QSize client = m->size();
  ASSERT_NO_FATAL_FAILURE(MacroMenu(docs_.path() / "rec.emf"));
  EXPECT_EQ(Text(), "Solve");
  // The saved place and client size come back.
  EXPECT_EQ(m->SubWindow()->pos(), place.topLeft());
  EXPECT_EQ(m->size(), client);
  const MacroOutcome outcome = m->Play();
  EXPECT_EQ(outcome.error, 0) << outcome.error_text;
  EXPECT_EQ(Value("y"), 7);
  EXPECT_TRUE(DocumentState().CalcDone);
  DocumentWindow* solution = w_->WindowSlots().At(kSlotSolution);
  ASSERT_NE(solution, nullptr);
  EXPECT_TRUE(solution->IsVisible);
  // The log beside the macro file names the run.
  std::ifstream log(docs_.path() / "KYVMacro.log");
  const std::string logged(std::istreambuf_iterator<char>(log), {});
  EXPECT_NE(logged.find("Starting execution of MACROWINDOW"),
            std::string::npos)
      << logged;
  EXPECT_TRUE(m->Model().Recording());  // again after the run
  EXPECT_EQ(Text(), "Solve");           // the run recorded nothing
}

// Recorded lines reach the editor once per turn of the event loop; keys
// typed before that turn, and edits through the window, keep every line in
// its place.
TEST_F(MacroWindowTest, RecordedLinesSurviveTypingBeforeTheyShow) {
  ASSERT_NO_FATAL_FAILURE(MacroMenu(docs_.path() / "typed"));
  TMacroWindow* m = Macro();
  ASSERT_NE(m, nullptr);
  G().MacroMemoAdd("A = 1");
  G().MacroMemoAdd("B = 2");
  // The key goes to the editor itself, not through Editor().
  QPlainTextEdit* editor = m->findChild<QPlainTextEdit*>("MacroMemo");
  ASSERT_NE(editor, nullptr);
  QTest::keyClick(editor, Qt::Key_End, Qt::ControlModifier);
  QTest::keyClicks(editor, "  // typed");
  EXPECT_EQ(m->Model().Text(), "A = 1\nB = 2  // typed");
  G().MacroMemoAdd("C = 3");
  QCoreApplication::processEvents();
  EXPECT_EQ(editor->toPlainText().toStdString(),
            "A = 1\nB = 2  // typed\nC = 3");
  EXPECT_EQ(m->Model().Lines().size(), 3u);
  // An edit command of the window shows what was recorded first.
  G().MacroMemoAdd("D = 4");
  m->DoEditCommand(EditCommand::SelectAll);
  EXPECT_EQ(editor->textCursor().selectedText().count(QChar(0x2029)), 3);
}

TEST_F(MacroWindowTest, AFailingLineIsSelected) {
  ASSERT_NO_FATAL_FAILURE(MacroMenu(docs_.path() / "bad.emf"));
  TMacroWindow* m = Macro();
  m->Editor()->setPlainText("A = 1\nNO SUCH STATEMENT\nB = 2");
  const MacroOutcome outcome = m->Play();
  EXPECT_EQ(outcome.error, kErrUnrecognizedCommand);
  EXPECT_EQ(m->Editor()->textCursor().selectedText().toStdString(),
            "NO SUCH STATEMENT");
  EXPECT_EQ(Value("B"), kNotSet);
}

TEST_F(MacroWindowTest, PauseHoldsTheRunAndStopEndsItSilently) {
  ASSERT_NO_FATAL_FAILURE(MacroMenu(docs_.path() / "p.emf"));
  TMacroWindow* m = Macro();
  m->Editor()->setPlainText("A = 1\nB = 2");
  // Pause is down as the run starts: it holds before the first statement
  // until Pause is pressed again.
  m->PauseButton()->click();
  ASSERT_TRUE(m->PauseButton()->isChecked());
  Real held = 0;
  QTimer::singleShot(0, m, [&] {
    held = Value("A");
    EXPECT_FALSE(m->PlayButton()->isEnabled());
    m->PauseButton()->click();
  });
  EXPECT_EQ(m->Play().error, 0);
  EXPECT_EQ(held, kNotSet);
  EXPECT_EQ(Value("B"), 2);

  services_->boxes.clear();
  m->Editor()->setPlainText("C = 1\nD = 2");
  m->PauseButton()->click();
  QTimer::singleShot(0, m, [&] { m->StopButton()->click(); });
  EXPECT_EQ(m->Play().error, kErrUserStop);
  EXPECT_EQ(Value("C"), kNotSet);
  EXPECT_TRUE(services_->boxes.empty());
  EXPECT_FALSE(m->StopButton()->isChecked());
  EXPECT_TRUE(m->PlayButton()->isEnabled());
}

TEST_F(MacroWindowTest, TextSizeFollowsThePreference) {
  G().FormatInfo.SFontSizeNo = 4;
  ASSERT_NO_FATAL_FAILURE(MacroMenu(docs_.path() / "f.emf"));
  EXPECT_EQ(Macro()->Editor()->font().pointSize(), 14);
}

TEST_F(MacroWindowTest, IncludeOfAMacroFileOpensItRecording) {
  const fs::path file = docs_.path() / "m.emf";
  std::ofstream(file, std::ios::binary) << "x = 5\r\n";
  w_->SetEquationsText("$INCLUDE '" + file.string() + "'\ny = 1\n");
  w_->OnSolve();
  TMacroWindow* m = Macro();
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->MacroFile(), file.string());
  EXPECT_EQ(Text(), "x = 5");
  EXPECT_TRUE(m->Model().Recording());
  EXPECT_EQ(Value("x"), kNotSet);  // nothing ran
  EXPECT_EQ(Value("y"), 1);
}

TEST_F(MacroWindowTest, FindAndReplaceFromTheCaret) {
  ASSERT_NO_FATAL_FAILURE(MacroMenu(docs_.path() / "find.emf"));
  TMacroWindow* m = Macro();
  ASSERT_EQ(w_->FrontWindow(), m);
  ASSERT_EQ(m->SearchTarget(), m);
  m->Editor()->setPlainText("Solve\nSOLVETABLE t\nsolve");
  m->SetSelStart(1);
  ASSERT_TRUE(m->Find("solve", stWholeWord));
  EXPECT_EQ(m->SelStart(), 19);
  EXPECT_EQ(m->SelLength(), 5);
  m->SetSelStart(20);
  EXPECT_FALSE(m->Find("solve", stWholeWord));
  m->SetSelStart(0);
  ReplaceModel replace;
  replace.FindText = "solve";
  replace.ReplaceText = "Calc";
  replace.doAll = true;
  m->Replace(replace);
  EXPECT_EQ(Text(), "Calc\nCalcTABLE t\nCalc");
}

TEST_F(MacroWindowTest, MessageBoxButtonsInTheirPlaces) {
  struct Case {
    MacroMessageRequest request;
    bool left, right, middle;
  } cases[] = {
      {{"Continue?", "Yes", "No", ""}, true, true, false},
      {{"Done", "", "", "Close"}, false, false, true},
      {{"Pick", "A", "B", "C"}, true, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.request.text);
    TMacroMessage box(c.request, w_);
    EXPECT_EQ(box.windowTitle(), "Message from Macro");
    EXPECT_EQ(box.Message()->toPlainText().toStdString(), c.request.text);
    EXPECT_EQ(!box.Button(1)->isHidden(), c.left);
    EXPECT_EQ(!box.Button(2)->isHidden(), c.right);
    EXPECT_EQ(!box.Button(3)->isHidden(), c.middle);
    EXPECT_EQ(box.Button(1)->x(), 34);
    EXPECT_EQ(box.Button(2)->x(), 510);
    EXPECT_EQ(box.Button(3)->x(), 282);
  }
  TMacroMessage box({"No", "Yes", "No", ""}, w_);
  QTimer::singleShot(0, &box, [&] { box.Button(2)->click(); });
  EXPECT_EQ(box.exec(), 2);
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
