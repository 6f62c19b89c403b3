// DebugFormTest.cpp - the Debug window in the desktop program: opened by
// Yes to the Debug offer, to the constrained question and by the error
// box's Traceback, freed by the next Solve, raised by every error report,
// and deaf to clicks just after it was activated.
#include "DesktopFixture.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>
#include <QTableView>
#include <QTimer>

#include "ModalPoll.h"
#include "app/ui/DocumentWindow.h"
#include "app/ui/MainWindow.h"
#include "core/model/Globals.h"
#include "core/model/VariableRec.h"
#include "core/ui/TRoutineErrorBox.h"
#include "editor/ui/TOwnerDrawMemo.h"
#include "platform/Clock.h"
#include "platform/ScriptedServices.h"
#include "platform/ui/QtServices.h"
#include "results/ui/TDebugForm.h"
#include "typeset/FormattedPage.h"
#include "typeset/ui/FormattedEquationsWindow.h"
#include "varinfo/ui/TVarInfoDlg.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kyv {
namespace KYV_TEST_UID {

class DebugFormTest : public ScriptedWindowTest {
 protected:
  void SetUp() override {
    DesktopTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(StartScripted(900, 700));
    auto clock = std::make_unique<ManualClock>();
    clock_ = clock.get();
    clock_->SetTicks(10000);
    G().clock = std::move(clock);
  }

  void Type(const char* text) {
    w_->EquationsEditor()->setPlainText(QString::fromLatin1(text));
    w_->EquationsEditor()->document()->setModified(true);
  }

  // The middle of window line `line`, a few columns in.
  static QPoint OnLine(const TDebugForm& form, std::int32_t line) {
    return {form.CharWidth() * 3,
            form.LineHeight() * line + form.LineHeight() / 2};
  }

  std::string Selected() const {
    return w_->EquationsEditor()->textCursor().selectedText().toStdString();
  }

  ManualClock* clock_ = nullptr;
};

// Yes to "Show Debug information?" after Solve opens the Debug mode; a
// click just after activating does nothing, one later selects the
// variable; the next Solve frees the window.
TEST_F(DebugFormTest, DebugModeOpensWaitsAndIsFreedBySolve) {
  Type("x + y = 10\n");
  services_->answers = {kResultYes};
  w_->OnSolve();
  TDebugForm* debug = w_->DebugWindow();
  ASSERT_NE(debug, nullptr);
  EXPECT_EQ(debug->Mode(), DebugMode::Debug);
  EXPECT_TRUE(debug->IsVisible);
  ASSERT_FALSE(debug->Page().clicks.empty());
  const std::int32_t first = debug->Page().clicks.front().line;

  w_->EquationsEditor()->moveCursor(QTextCursor::End);
  clock_->SetTicks(10050);
  QTest::mouseClick(debug->Canvas(), Qt::LeftButton, {}, OnLine(*debug, first));
  EXPECT_EQ(Selected(), "");
  clock_->SetTicks(10200);
  QTest::mouseClick(debug->Canvas(), Qt::LeftButton, {}, OnLine(*debug, first));
  EXPECT_EQ(Selected(), "x");

  services_->answers = {kResultNo};
  w_->OnSolve();
  EXPECT_EQ(w_->DebugWindow(), nullptr);
}

// The Solve button of an under-specified main program solves the blocks
// before the one that lacks an equation; the window stays in front.
TEST_F(DebugFormTest, SolveButtonSolvesUpToTheBadBlock) {
  // a^2 + a - 6 = (a - 2)(a + 3): from the guesses 1, a = b = 2.
  Type("a^2 + b = 6\na - b = 0\nc + d = a\n");
  services_->answers = {kResultYes};
  w_->OnSolve();
  TDebugForm* debug = w_->DebugWindow();
  ASSERT_NE(debug, nullptr);
  ASSERT_TRUE(debug->Page().solve.shown);
  QPushButton* solve = debug->SolveButton();
  ASSERT_TRUE(solve->isVisible());
  const std::int32_t bad_block = debug->Page().bad_block;
  const std::int32_t blocks = G().MainBlock->Blocks;
  services_->boxes.clear();
  QTest::mouseClick(solve, Qt::LeftButton);
  EXPECT_TRUE(services_->boxes.empty());
  EXPECT_TRUE(G().CalcDone);
  EXPECT_EQ(G().FirstUnsolvedBlock, bad_block);
  EXPECT_EQ(G().MainBlock->Blocks, blocks);
  for (const auto& v : G().MainBlock->Variable)
    if (v && (v->Name == "a" || v->Name == "b")) {
      // Newton stops once the residuals are below the tolerance 1e-6.
      EXPECT_NEAR(v->Value, 2.0L, 1e-6L) << v->Name;
    }
  ASSERT_EQ(w_->DebugWindow(), debug);
  EXPECT_EQ(debug->SubWindow()->mdiArea()->activeSubWindow(),
            debug->SubWindow());
}

// A Debug window made anew takes the place and size the last one had.
TEST_F(DebugFormTest, ANewWindowTakesTheLastOnesPlace) {
  Type("x + y = 10\n");
  services_->answers = {kResultYes};
  w_->OnSolve();
  ASSERT_NE(w_->DebugWindow(), nullptr);
  const QRect place(40, 50, 500, 300);
  w_->DebugWindow()->SubWindow()->setGeometry(place);
  services_->answers = {kResultYes};
  services_->boxes.clear();
  w_->OnSolve();  // frees that window, then opens a new one
  TDebugForm* debug = w_->DebugWindow();
  ASSERT_NE(debug, nullptr) << services_->boxes.size() << " "
                            << (services_->boxes.empty() ? "" : services_->boxes[0].text);
  EXPECT_EQ(debug->SubWindow()->geometry(), place);
}

// Yes to "Would you like more information?" after a solution held at a
// limit (x + y = 1, x - y = -3 want x = -1 below its limit 0) opens the
// constrained page, which lists x.
TEST_F(DebugFormTest, YesToTheConstrainedQuestionOpensTheConstrainedPage) {
  Type("x + y = 1\nx - y = -3\n$VARINFO x LOWER=0\n");
  services_->answers = {kResultYes};
  w_->OnSolve();
  TDebugForm* debug = w_->DebugWindow();
  ASSERT_NE(debug, nullptr);
  EXPECT_TRUE(debug->IsVisible);
  EXPECT_EQ(debug->Mode(), DebugMode::Constrained);
  std::vector<std::string> variables;
  for (const DebugClick& c : debug->Page().clicks)
    if (c.kind == DebugClickKind::VariableInfo) variables.push_back(c.name);
  EXPECT_EQ(variables, std::vector<std::string>{"x"});
}

// Closing the unit-check page brings the Solution window back to the
// front.
TEST_F(DebugFormTest, ClosingTheUnitCheckPageFrontsTheSolution) {
  Type("L1 = 2 [m]\nt = 4 [s]\nv = L1 + t\n");
  w_->OnSolve();
  DocumentWindow* solution = w_->WindowSlots().At(kSlotSolution);
  ASSERT_NE(solution, nullptr);
  ASSERT_TRUE(solution->IsVisible);
  w_->OnShowEquations();
  w_->CheckUnitsClick();
  TDebugForm* debug = w_->DebugWindow();
  ASSERT_NE(debug, nullptr);
  ASSERT_EQ(debug->Mode(), DebugMode::ChkUnits);
  debug->SubWindow()->close();
  EXPECT_FALSE(debug->IsVisible);
  EXPECT_EQ(w_->MdiArea()->activeSubWindow(), solution->SubWindow());
}

// "Show Formatted Eqn" of a unit problem shows that one equation in the
// Formatted Equations window, small, just below the clicked line; once the
// equations change the window leaves that view instead of drawing an
// equation that is gone.
TEST_F(DebugFormTest, ShowFormattedEqnOpensTheUnitCheckView) {
  Type("L1 = 2 [m]\nt = 4 [s]\nv = L1 + t\n");
  w_->OnSolve();
  w_->OnShowEquations();
  w_->CheckUnitsClick();
  TDebugForm* debug = w_->DebugWindow();
  ASSERT_NE(debug, nullptr);
  ASSERT_EQ(debug->Mode(), DebugMode::ChkUnits);
  std::int32_t line = -1;
  for (const DebugClick& c : debug->Page().clicks)
    if (c.kind == DebugClickKind::EquationMenu) line = c.line;
  ASSERT_GE(line, 0);
  clock_->SetTicks(10200);
  const QPoint at = OnLine(*debug, line);
  QTest::mouseClick(debug->Canvas(), Qt::LeftButton, {}, at);
  ASSERT_NE(debug->Clicked().equation, nullptr);
  QAction* show = debug->UnitCheckPopUp->findChild<QAction*>(
      QStringLiteral("ShowFormattedEquation"));
  if (show == nullptr)
    for (QAction* a : debug->UnitCheckPopUp->actions())
      if (a->objectName() == QLatin1String("ShowFormattedEquation")) show = a;
  ASSERT_NE(show, nullptr);
  EXPECT_TRUE(show->isEnabled());
  debug->UnitCheckPopUp->hide();
  show->trigger();

  auto* form = dynamic_cast<FormattedEquationsWindow*>(w_->WindowSlots().At(5));
  ASSERT_NE(form, nullptr);
  EXPECT_TRUE(form->IsVisible);
  ASSERT_TRUE(form->Page().UnitCheckActive());
  QTest::qWait(30);
  form->Viewport()->repaint();
  ASSERT_EQ(form->Page().Boxes().size(), 1u);
  EXPECT_EQ(form->Page().Boxes()[0].Rec.theEqn, debug->Clicked().equation);
  const QRect own = debug->SubWindow()->geometry();
  const QRect place = form->SubWindow()->geometry();
  EXPECT_EQ(place.left(), own.left() + 5);
  EXPECT_EQ(place.top(), own.top() + at.y() + 55);
  EXPECT_EQ(place.width(), own.width() + 20);
  EXPECT_EQ(place.height(), 100);

  Type("a = 1\nb = 2*a\n");
  w_->OnSolve();
  form->Show();
  QTest::qWait(30);
  form->Viewport()->repaint();
  EXPECT_FALSE(form->Page().UnitCheckActive());
  EXPECT_EQ(form->Page().Boxes().size(), 2u);
}

// A click on a variable of the constrained page opens Variable
// Information on that variable's row, in the column of the limit it sits
// on.
TEST_F(DebugFormTest, ConstrainedVariableOpensVariableInformationOnItsLimit) {
  Type("x + y = 1\nx - y = -3\n$VARINFO x LOWER=0\n");
  services_->answers = {kResultYes};
  w_->OnSolve();
  TDebugForm* debug = w_->DebugWindow();
  ASSERT_NE(debug, nullptr);
  ASSERT_EQ(debug->Mode(), DebugMode::Constrained);
  std::int32_t line = -1;
  for (const DebugClick& c : debug->Page().clicks)
    if (c.kind == DebugClickKind::VariableInfo) line = c.line;
  ASSERT_GE(line, 0);
  std::string row_name;
  int column = -1;
  WhenModalOpens<TVarInfoDlg>([&](TVarInfoDlg& dialog) {
    const QModelIndex at = dialog.Grid->currentIndex();
    if (const VariableRec* v = dialog.Model().RowVariable(at.row()))
      row_name = v->Name;
    column = at.column();
    dialog.reject();
  });
  clock_->SetTicks(10200);
  QTest::mouseClick(debug->Canvas(), Qt::LeftButton, {}, OnLine(*debug, line));
  EXPECT_EQ(row_name, "x");
  EXPECT_EQ(column, kVarInfoLower);
}

// The constrained question's Yes reaches the window through its hook.
TEST_F(DebugFormTest, ConstrainedHookOpensTheConstrainedMode) {
  Type("x = 3\n");
  w_->OnSolve();
  ASSERT_TRUE(G().ShowConstrainedDebug);
  G().ShowConstrainedDebug(*G().MainBlock);
  w_->ApplyEditorEffects();
  TDebugForm* debug = w_->DebugWindow();
  ASSERT_NE(debug, nullptr);
  EXPECT_EQ(debug->Mode(), DebugMode::Constrained);
  EXPECT_EQ(debug->Page().caption, "Constrained Variable Information");
}

// ln of a negative number, two routine calls below the main program.
constexpr char kTwoCallsDeep[] =
    "FUNCTION g(a)\n"
    "  g = ln(a)\n"
    "END\n"
    "FUNCTION f(b)\n"
    "  f = g(b - 5)\n"
    "END\n"
    "x = f(2)\n";

// The desktop's own error box, without the progress display.
class AlertServices : public QtServices {
 public:
  using QtServices::QtServices;
  void BeginProgress(const std::string&) override {}
  void UpdateProgress(double, const std::string&) override {}
  void EndProgress(bool) override {}
};

// A click on the error box's Traceback button opens the traceback page.
TEST_F(DebugFormTest, AlertTracebackButtonOpensTheTraceback) {
  Type(kTwoCallsDeep);
  G().services = std::make_unique<AlertServices>(w_);
  services_ = nullptr;
  bool clicked = false;
  WhenModalOpens<TRoutineErrorBox>([&](TRoutineErrorBox& alert) {
    clicked = true;
    QTest::mouseClick(alert.TracebackBtn, Qt::LeftButton);
  });
  w_->OnSolve();
  EXPECT_TRUE(clicked);
  TDebugForm* debug = w_->DebugWindow();
  ASSERT_NE(debug, nullptr);
  EXPECT_TRUE(debug->IsVisible);
  EXPECT_EQ(debug->Mode(), DebugMode::TraceBack);
  EXPECT_EQ(debug->Page().clicks.size(), 3u);  // g, f and the main program
}

// The Traceback of the error box lists the calls; every later error report
// brings the open window back to the front.
TEST_F(DebugFormTest, TracebackOpensAndReportsRaiseTheWindow) {
  Type(kTwoCallsDeep);
  services_->answers = {kResultYes};  // Traceback
  w_->OnSolve();
  TDebugForm* debug = w_->DebugWindow();
  ASSERT_NE(debug, nullptr);
  EXPECT_EQ(debug->Mode(), DebugMode::TraceBack);
  EXPECT_EQ(debug->Page().caption, "Traceback Information");
  EXPECT_GE(debug->Page().clicks.size(), 2u);

  // A syntax error found by Check/Format selects its line in the
  // Equations window; the Debug window stays above it.
  services_->boxes.clear();
  Type("y = (2\n");
  w_->OnCheckFormat();
  ASSERT_FALSE(services_->boxes.empty());
  debug = w_->DebugWindow();
  ASSERT_NE(debug, nullptr);
  EXPECT_EQ(debug->SubWindow()->mdiArea()->activeSubWindow(),
            debug->SubWindow());
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
