// SolutionFormTest.cpp - the Solution window driven through its widgets:
// clicks on the scrolled layout, the activation guard, Shift and Ctrl,
// the Key Variables pop-up menu, dragging, Delete, the arrow keys on the
// tab strip, undo, the warnings and Arrays lines, and the clipboard.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTabBar>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ProgramFixture.h"
#include "app/CalculationCommands.h"
#include "core/document/VariableTable.h"
#include "core/model/Globals.h"
#include "solution/ui/TSolutionForm.h"

namespace kyv {
namespace KYV_TEST_UID {

// Puts a TSolutionForm in a shown MDI area and checks what clicks, keys, menu actions and copies
// do to the solved document. Solve runs the equations, activates the form, moves the test clock
// past the click guard and repaints, after which Over can turn a variable's SolnRect into a point
// to click. Results are mostly read back from the global state, such as a variable's Show or the
// key variable list. The format dialog is replaced by a callback that records each request and
// answers with dialog_ok_.
class SolutionFormTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    // The main block holds unit settings of its own, so the program's are copied into it before
    // anything is solved.
    G().MainBlock->UnitInfo = G().UnitInfo;
    G().FormatInfo.ShowLocal = true;
    area_ = std::make_unique<QMdiArea>();
    area_->resize(700, 500);
    area_->show();
    form_ = new TSolutionForm(area_.get());  // owned by the area
    form_->Model().FormatDialog = [this](const FormatDialogRequest& r) {
      requests_.push_back(r);
      // Plays the user's choice in the dialog once: with three key variables listed, the picked
      // one gets number 4. Clearing pick_ keeps later requests from adding it again.
      if (pick_ > 0) {  // the picker adds its choice last
        At(pick_).KeyVarNo =
            static_cast<std::int32_t>(G().KeyVarList.size()) + 1;
        pick_ = 0;
      }
      return dialog_ok_;
    };
    // The tests need a window that is really on screen, as they send it mouse events and force
    // repaints.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(area_.get()));
  }
  void TearDown() override {
    // A test may have set this to a lambda that captures one of its locals, which is gone by now.
    // The form goes with the area on the next line.
    G().MacroMemoAdd = nullptr;
    area_.reset();
  }

  // Solves `equations`, shows the window and lets the click guard pass.
  void Solve(const std::string& equations, int width = 600,
             int height = 400) {
    SetEquations(equations);
    (void)RunSolveCommand(CalcWindowsRec{});
    ASSERT_FALSE(HasError()) << ErrorNumber();
    form_->Show();
    form_->SubWindow()->resize(width, height);
    form_->FormActivate();
    // Comes after FormActivate, which starts the guard of 100 ms; 150 ms on the test clock gets
    // past it without a real wait.
    clock().AdvanceMs(150);
    // repaint() paints at once, where update() would wait for the event loop, so the rectangles
    // are current when Solve returns.
    form_->Viewport()->repaint();
  }

  // Leaves CurrentBlock at the main block as a side effect, so the name is looked up there even
  // when a function's tab was in use.
  static std::int32_t Var(const std::string& name) {
    G().CurrentBlock = G().MainBlock;
    return GetVarNo(name);
  }
  static VariableRec& At(std::int32_t n) {
    return *VariableAt(*G().MainBlock, n);
  }
  static VariableRec& At(const std::string& name) { return At(Var(name)); }

  // The window point over the middle of a variable's rectangle.
  QPoint Over(const std::string& name) const {
    // SolnRect is in the coordinates of the whole layout, so the scroll positions are taken off: a
    // rectangle from 300 to 340 with the view scrolled by 200 gives x = 120. An empty rectangle
    // means that the variable has no place in the layout, and a click there would prove nothing.
    const TRect& r = At(name).SolnRect;
    EXPECT_NE(r, TRect{}) << name;
    const QAbstractScrollArea* a = form_->ScrollArea();
    return {(r.Left + r.Right) / 2 - a->horizontalScrollBar()->value(),
            (r.Top + r.Bottom) / 2 - a->verticalScrollBar()->value()};
  }
  void Click(const QPoint& at, Qt::KeyboardModifiers mods = {}) {
    QTest::mouseClick(form_->Viewport(), Qt::LeftButton, mods, at);
  }
  // Sends the event directly so that a move can carry a held button. The last argument is the
  // state after the event, which is why a release passes NoButton.
  void Mouse(QEvent::Type type, const QPoint& at, Qt::MouseButtons buttons) {
    QMouseEvent e(type, at, form_->Viewport()->mapToGlobal(at),
                  Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(form_->Viewport(), &e);
  }
  void Key(int key, Qt::KeyboardModifiers mods = {}) {
    QTest::keyClick(form_->Viewport(), static_cast<Qt::Key>(key), mods);
  }
  // A caption that matches no tab leaves the current one in place. The repaint is needed because
  // SolnRect must belong to the tab now shown.
  void ShowTab(const std::string& caption) {
    for (int i = 0; i < form_->TabControl->count(); ++i)
      if (form_->TabControl->tabText(i) == QString::fromStdString(caption))
        form_->TabControl->setCurrentIndex(i);
    form_->Viewport()->repaint();
  }
  // The sign of Show carries the selection: negative means selected.
  static bool Selected(const std::string& name) { return At(name).Show < 0; }

  std::unique_ptr<QMdiArea> area_;
  TSolutionForm* form_ = nullptr;
  std::vector<FormatDialogRequest> requests_;
  bool dialog_ok_ = true;
  // Number of the variable that the replaced dialog adds next; 0 adds none.
  std::int32_t pick_ = 0;
};

// One value wider than the window, one of middle width, one short: a
// single column that scrolls sideways.
std::string WideDocument() {
  return "L$ = '" + std::string(150, 'x') + "'\nM$ = '" + std::string(40, 'y') +
         "'\nS = 1\n";
}

TEST_F(SolutionFormTest, ScrolledRightAClickHitsTheItemUnderThePointer) {
  Solve(WideDocument(), 400, 300);
  QScrollBar* h = form_->ScrollArea()->horizontalScrollBar();
  ASSERT_GE(h->maximum(), 200);
  h->setValue(200);
  form_->Viewport()->repaint();
  const TRect m = At("M$").SolnRect;
  const TRect s = At("S").SolnRect;
  // These two make sure the clicks test something: M$ reaches far enough right that m.Right - 210
  // is still inside the view, and S lies wholly to the left of it.
  ASSERT_GT(m.Right, 220);
  ASSERT_LT(s.Right, 200);
  // Near M's right end it hits M; over S's place before the scroll it
  // hits nothing, S lying left of the view.
  Click(QPoint(m.Right - 200 - 10, (m.Top + m.Bottom) / 2));
  EXPECT_TRUE(Selected("M$"));
  // A click that hits nothing also clears the selection, so M$ is expected to be unselected as
  // well.
  Click(QPoint((s.Left + s.Right) / 2, (s.Top + s.Bottom) / 2));
  EXPECT_FALSE(Selected("S"));
  EXPECT_FALSE(Selected("M$"));
}

TEST_F(SolutionFormTest, ClicksSelectAddAndClear) {
  Solve("A = 1\nB = 2\nC = 3\n");
  const QPoint a = Over("A"), b = Over("B"), c = Over("C");
  Click(a);
  EXPECT_TRUE(Selected("A"));
  Click(b, Qt::ShiftModifier);
  Click(c, Qt::ControlModifier);
  EXPECT_TRUE(Selected("A") && Selected("B") && Selected("C"));
  // Within 100 ms of an activation a click neither selects nor unselects.
  form_->FormActivate();
  // Near the bottom left corner, below the three short lines, so no variable is under the pointer.
  // The same click is made twice, with the clock moved on in between.
  Click(QPoint(5, form_->Viewport()->height() - 5));
  EXPECT_TRUE(Selected("A") && Selected("B") && Selected("C"));
  clock().AdvanceMs(150);
  Click(QPoint(5, form_->Viewport()->height() - 5));
  EXPECT_FALSE(Selected("A") || Selected("B") || Selected("C"));
}

// Starts each test on the Key Variables tab with A, B and C numbered 1 to 3 and D left out, so
// that there is a variable still to add.
class KeyVariablesFormTest : public SolutionFormTest {
 protected:
  void SetUp() override {
    SolutionFormTest::SetUp();
    // The steps of Solve are written out here because the key numbers have to be set after the
    // solve, which creates the variables, and before FormActivate, which the new tab depends on.
    SetEquations("A = 1\nB = 2\nC = 3\nD = 4\n");
    (void)RunSolveCommand(CalcWindowsRec{});
    std::int32_t k = 0;
    for (const char* name : {"A", "B", "C"}) At(name).KeyVarNo = ++k;
    form_->Show();
    form_->SubWindow()->resize(600, 400);
    form_->FormActivate();
    clock().AdvanceMs(150);
    ShowTab("Key Variables");
  }
  static std::vector<std::string> Names() {
    std::vector<std::string> out;
    // A deleted entry stays as 0 until the next activation.
    for (const std::int32_t n : G().KeyVarList)
      if (n != 0) out.push_back(At(n).Name);
    return out;
  }
  QPoint Empty() const {
    return {form_->Viewport()->width() - 5, form_->Viewport()->height() - 5};
  }
};

TEST_F(KeyVariablesFormTest, DoubleClickOnEmptySpaceThenAddKeyVariable) {
  // With no item under the pointer the menu opens all the same, but Properties1 has nothing to
  // work on and is disabled.
  QTest::mouseDClick(form_->Viewport(), Qt::LeftButton, {}, Empty());
  EXPECT_TRUE(form_->ContextMenu->isVisible());
  EXPECT_FALSE(form_->Properties1->isEnabled());
  form_->ContextMenu->hide();
  // Set before the trigger, since the dialog callback that uses it runs inside trigger().
  pick_ = Var("D");
  form_->AddKeyVariable1->trigger();
  EXPECT_EQ(Names(), (std::vector<std::string>{"A", "B", "C", "D"}));
  EXPECT_EQ(requests_.back().Caption, "Select Key Variable");
}

TEST_F(KeyVariablesFormTest, DraggingTheThirdAboveTheFirst) {
  const QPoint c = Over("C");
  // Dropped in A's top pixels, whatever height the fonts give a row, C
  // goes above A.
  const TRect& a = At("A").SolnRect;
  // Over gives the middle of A's row; going up half its height and down 2 pixels lands just inside
  // its top edge. With A from 20 to 40 that is 30 - 10 + 2 = 22.
  const QPoint drop(c.x(), Over("A").y() - (a.Bottom - a.Top) / 2 + 2);
  // B is selected first, so the press on C has to move the selection before the drag begins.
  Click(Over("B"));
  // A move of 3 pixels deselects nothing.
  Mouse(QEvent::MouseButtonPress, c, Qt::LeftButton);
  Mouse(QEvent::MouseMove, c + QPoint(0, 3), Qt::LeftButton);
  EXPECT_TRUE(Selected("C"));
  Mouse(QEvent::MouseMove, drop, Qt::LeftButton);
  Mouse(QEvent::MouseButtonRelease, drop, Qt::NoButton);
  EXPECT_EQ(Names(), (std::vector<std::string>{"C", "A", "B"}));
  // The numbers must follow the new list order without gaps: C is 1, A is 2 and B is 3.
  for (std::size_t i = 0; i < G().KeyVarList.size(); ++i)
    EXPECT_EQ(At(G().KeyVarList[i]).KeyVarNo, static_cast<int>(i + 1));
}

TEST_F(KeyVariablesFormTest, DeleteWithTwoSelectedRemovesTheLater) {
  Click(Over("A"));
  Click(Over("C"), Qt::ControlModifier);
  // One press removes one entry, the later of the two selected; A stays although it is selected
  // too.
  Key(Qt::Key_Delete);
  EXPECT_EQ(Names(), (std::vector<std::string>{"A", "B"}));
}

TEST_F(KeyVariablesFormTest, TextItemCancelledAndNamesUsedUp) {
  dialog_ok_ = false;
  Key(Qt::Key_Insert);
  form_->ContextMenu->hide();
  // The dialog is cancelled, so the entry begun for the text must be gone from the list after the
  // next activation.
  form_->Addtext1->trigger();
  form_->FormActivate();
  EXPECT_EQ(Names(), (std::vector<std::string>{"A", "B", "C"}));
  // With every "@KeyVar_" name taken nothing is added.
  for (int n = 1; n <= 500; ++n) {
    AddVariable("@KeyVar_" + std::to_string(n));
  }
  // A separator takes one of these names as well, so with none left the list stays as it was.
  form_->Addseparator1->trigger();
  form_->FormActivate();
  EXPECT_EQ(Names(), (std::vector<std::string>{"A", "B", "C"}));
}

TEST_F(SolutionFormTest, LeftAndRightOnTheTabStrip) {
  // The function and the subprogram each get a tab after Main, which makes three. Left from the
  // first goes round to index 2, and Right from there back to 0.
  Solve(
      "FUNCTION F(a)\n  z := 2\n  F := a * z\nEND\n"
      "SUBPROGRAM S(a : x)\n  x = 2 * a\nEND\n"
      "y = F(1)\nCALL S(3 : q)\n");
  ASSERT_EQ(form_->TabControl->count(), 3);
  Key(Qt::Key_Left);
  EXPECT_EQ(form_->TabControl->currentIndex(), 2);
  EXPECT_EQ(form_->Model().TabName(), "S");
  Key(Qt::Key_Right);
  EXPECT_EQ(form_->TabControl->currentIndex(), 0);

  // One tab: Left and Right scroll by a character.
  Solve(WideDocument(), 400, 300);
  ASSERT_EQ(form_->TabControl->count(), 1);
  QScrollBar* h = form_->ScrollArea()->horizontalScrollBar();
  Key(Qt::Key_Right);
  const int step = h->value();
  EXPECT_GT(step, 0);
  EXPECT_LT(step, 20);
  Key(Qt::Key_Left);
  EXPECT_EQ(h->value(), 0);
}

TEST_F(SolutionFormTest, UndoTwiceGivesTheFormatsBack) {
  Solve("A = 1.2345\n");
  VariableRec& a = At("A");
  const DecForm before = a.DisplayF;
  // Built by hand to stand for what is saved before a format change: the old Show, DisplayF and
  // Units of A.
  FormatUndoRec backup;
  backup.Block = G().MainBlock;
  backup.Number = Var("A");
  backup.Show = a.Show;
  backup.DisplayF = a.DisplayF;
  backup.Units = a.Units;
  form_->Model().BackupList = {backup};
  a.DisplayF = {DecStyle::FixedDecimal, 1};  // what the dialog changed
  a.Units = "m";
  form_->DoEditCommand(EditCommand::Undo);
  EXPECT_EQ(a.DisplayF, before);
  EXPECT_EQ(a.Units, "");
  // Undo swaps the saved formats with the current ones, so a second call brings the change back
  // and a third takes it away again.
  form_->DoEditCommand(EditCommand::Undo);
  EXPECT_EQ(a.Units, "m");
  form_->DoEditCommand(EditCommand::Undo);
  EXPECT_EQ(a.Units, "");
}

TEST_F(SolutionFormTest, ActivationRebuildsTheTabsForUncertaintyResults) {
  Solve("A = 1\nB = A * 2\n");
  At("A").Uncertainty = 0.1L;
  UncertaintyResultsRec& u = G().UncertaintyResults;
  u.Shown = true;
  u.CalculatedVars = {Var("B")};
  u.MeasuredVars = {Var("A")};
  u.UncertaintyVarNo = {0};
  u.PartialDerivatives.assign(4, 2.0L);
  // The results were filled in after Solve had already built the tabs, so it is this second
  // activation that must add the new one, and in first place.
  form_->FormActivate();
  ASSERT_GE(form_->TabControl->count(), 2);
  EXPECT_EQ(form_->TabControl->tabText(0), "Uncertainty Results");
  EXPECT_EQ(form_->TabControl->tabText(1), "Solution");
}

TEST_F(SolutionFormTest, WarningsAndArraysLinesAskTheMainWindow) {
  Solve("$ARRAYS ON\nx[1] = 1\nx[2] = 2\n");
  int warnings = 0;
  std::vector<std::string> arrays;
  form_->WarningsCommand = [&warnings] { ++warnings; };
  form_->ShowArraysTab = [&arrays](const std::string& tab) {
    arrays.push_back(tab);
  };
  G().WarningList = {"a warning"};
  // The warning was added after the last paint; without this repaint LastDisplay would have no box
  // for its line.
  form_->Viewport()->repaint();
  const SolutionDisplay& d = form_->LastDisplay();
  ASSERT_FALSE(d.WarningBox == Rect32{});
  ASSERT_FALSE(d.ArraysBox == Rect32{});
  const auto middle = [this](const Rect32& r) {
    const QAbstractScrollArea* a = form_->ScrollArea();
    return QPoint((r.Left + r.Right) / 2 - a->horizontalScrollBar()->value(),
                  (r.Top + r.Bottom) / 2 - a->verticalScrollBar()->value());
  };
  Click(middle(d.WarningBox));
  EXPECT_EQ(warnings, 1);
  // The display is fetched again, as the first click may have caused a new paint and moved the
  // boxes.
  Click(middle(form_->LastDisplay().ArraysBox));
  EXPECT_EQ(arrays, (std::vector<std::string>{"Main"}));
}

TEST_F(SolutionFormTest, CopyPutsTextAndPictureOnTheClipboard) {
  Solve("A = 1.5\nB = 2\n");
  std::vector<std::string> recorded;
  G().MacroMemoAdd = [&recorded](const std::string& s) {
    recorded.push_back(s);
  };
  form_->CopytoClip(/*text_only=*/false);
  const QMimeData* data = QApplication::clipboard()->mimeData();
  ASSERT_NE(data, nullptr);
  EXPECT_TRUE(data->text().startsWith(QStringLiteral("Variables in Main\r\n")))
      << data->text().toStdString();
  EXPECT_TRUE(data->hasFormat(QStringLiteral("image/png")));
  EXPECT_TRUE(data->hasFormat(QStringLiteral("image/svg+xml")));
  EXPECT_EQ(recorded, (std::vector<std::string>{"COPY SolutionWindow"}));

  // With Ctrl only the text; a selection copies only its lines.
  Click(Over("B"));
  // Cleared so that the picture of the first copy cannot be taken for part of the second one.
  QApplication::clipboard()->clear();
  form_->CopytoClip(/*text_only=*/true);
  // The space before the units is written even when there are none, hence "B=2 " with a trailing
  // blank. A is missing because B alone is selected.
  EXPECT_EQ(services().clipboard, "B=2 \r\n");
  data = QApplication::clipboard()->mimeData();
  EXPECT_FALSE(data != nullptr && data->hasFormat(QStringLiteral("image/png")));
  EXPECT_FALSE(Selected("B"));  // a copy ends by unselecting
}

}  // namespace
}  // namespace kyv
