// ResidualFormTest.cpp - the Residuals window driven through its widgets:
// the status line under the mouse, the double press that jumps to the
// equation, Check Units on a line, Find, and closing and reopening.
#include <QAction>
#include <QContextMenuEvent>
#include <QApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "DesktopFixture.h"
#include "DistributableFixture.h"
#include "ProgramFixture.h"
#include "RecordingPrintFixture.h"
#include "analysis/MinMaxDlgModel.h"
#include "analysis/SolveTable.h"
#include "app/CalculationCommands.h"
#include "core/dialogs/ReplaceModel.h"
#include "core/document/VariableTable.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/BlockRec.h"
#include "core/model/EquationRec.h"
#include "core/model/EquationsText.h"
#include "core/model/Globals.h"
#include "core/model/VariableRec.h"
#include "core/print/PrintItems.h"
#include "core/text/StringTable.h"
#include "diagram/DiagramForm.h"
#include "diagram/DiagramRecs.h"
#include "entry/EngineEntry.h"
#include "platform/ScriptedServices.h"
#include "platform/Services.h"
#include "platform/ui/QtText.h"
#include "results/ui/TResidualForm.h"
#include "tables/TableForm.h"
#include "tables/TableTabs.h"
#include "tables/data/TableCells.h"
#include "varinfo/ui/TVarInfoDlg.h"

namespace kyv {
namespace KYV_TEST_UID {

// Drives a TResidualForm inside a shown QMdiArea and compares its widgets with the equations that
// were solved. A typical test calls Solve, finds the listing line with LineOf, turns it into a
// mouse position with PointOf and then reads the status line or the display. Program state travels
// through G(), while message boxes take their replies from the scripted services, so an answer has
// to be queued before the call that asks. Later tests fill the listing from Min/Max, table and
// diagram runs, and the last one reaches the window from the main window by key.
class ResidualFormTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    area_ = std::make_unique<QMdiArea>();
    area_->resize(700, 500);
    area_->show();
    form_ = new TResidualForm(area_.get());  // owned by the area
    // The tests need real geometry: cursor rectangles and mouse positions mean something once the
    // window has been exposed and laid out.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(area_.get()));
  }
  // Deleting the area deletes the form it owns, so form_ dangles from here on.
  void TearDown() override { area_.reset(); }

  // The ASSERT leaves just this helper when the solve fails; the calling test runs on with the
  // failure recorded. The fixed window size keeps wrapping and scrolling the same from test to
  // test.
  void Solve(const std::string& equations) {
    SetEquations(equations);
    (void)RunSolveCommand(CalcWindowsRec{});
    ASSERT_FALSE(HasError(ErrorState()));
    form_->Show();
    form_->SubWindow()->resize(600, 400);
  }

  ScriptedServices& Services() {
    // The cast is unchecked: it holds as long as the fixture has installed a ScriptedServices in
    // G().
    return static_cast<ScriptedServices&>(*G().services);
  }

  // The listing line of the main program's equation starting `start`.
  int LineOf(std::string start) const {
    // PEqn holds the equation without blanks, so "x - y" is looked up as "x-y". The first line
    // that starts with the text wins; a caller has to pass enough of the equation to tell it from
    // the others.
    std::erase(start, ' ');
    const auto& lines = form_->Listing().lines;
    for (std::size_t i = 0; i < lines.size(); ++i)
      if (lines[i].equation &&
          std::string_view(lines[i].equation->PEqn).starts_with(start))
        return static_cast<int>(i);
    // A fatal assertion can't be used in a function that returns a value, so a miss is recorded as
    // a non-fatal failure and -1 goes back to the caller.
    ADD_FAILURE() << "no line for " << start;
    return -1;
  }

  // The viewport point in the middle of listing line `line`.
  QPoint PointOf(int line) const {
    // The display has one text block per listing line, which is why an index into Listing().lines
    // serves as a block number here and in LineText.
    const QTextBlock b = form_->ResDisplay->document()->findBlockByNumber(line);
    QTextCursor c(b);
    // cursorRect gives viewport coordinates at the current scroll position. A point taken before
    // scrolling or resizing no longer matches its line and must be computed again.
    const QRect r = form_->ResDisplay->cursorRect(c);
    return QPoint(r.left() + 2, r.center().y());
  }

  // Reads the line from the display, not from the listing behind it, so a check on this text also
  // proves that the widget was updated.
  std::string LineText(int line) const {
    return FromQString(
        form_->ResDisplay->document()->findBlockByNumber(line).text());
  }

  std::unique_ptr<QMdiArea> area_;
  // Not owned: area_ deletes the form.
  TResidualForm* form_ = nullptr;
};

// x stands twice in the second equation but may appear once in the status line. The equations give
// 3x = 4.5, so x and y are both 1.5.
TEST_F(ResidualFormTest, StatusLineListsEachVariableOnce) {
  Solve("x + y = 3\nx - y + x = 1.5\n");
  // Relies on x, the first variable in the text, having number 1. Its unit is set after the solve,
  // so the status line has to read it from the variable when the mouse arrives.
  VariableRec* x = VariableAt(*G().MainBlock, 1);
  x->Units = "m";
  QWidget* viewport = form_->ResDisplay->viewport();
  QTest::mouseMove(viewport, PointOf(LineOf("x - y")));
  const std::string status = FromQString(form_->StatusMemo->text());
  EXPECT_EQ(status.find(x->Name + "="), 1u) << status;
  // The first hit is at index 1, so a search from index 2 would find a second listing of x.
  EXPECT_EQ(status.find(x->Name + "=", 2), std::string::npos) << status;
  EXPECT_NE(status.find(" [m]"), std::string::npos) << status;
  // The status line's menu hides the units of the line shown.
  QAction* units = form_->StatusPopUp->actions().front();
  // Emitting the signal runs the handlers of an opening menu without putting a popup on the
  // screen. The caption names what the next trigger will do, so it turns from Hide to Show once
  // the units are gone.
  emit form_->StatusPopUp->aboutToShow();
  EXPECT_EQ(units->text(), QStringLiteral("Hide Units"));
  units->trigger();
  EXPECT_EQ(form_->StatusMemo->text().indexOf(QLatin1Char('[')), -1);
  emit form_->StatusPopUp->aboutToShow();
  EXPECT_EQ(units->text(), QStringLiteral("Show Units"));
  QTest::mouseMove(viewport, PointOf(0));
  EXPECT_TRUE(form_->StatusMemo->text().isEmpty()) << "the count line";
  QTest::mouseMove(viewport, PointOf(LineOf("x - y")));
  EXPECT_EQ(form_->StatusMemo->text().indexOf(QLatin1Char('[')), -1);
  EXPECT_FALSE(form_->StatusMemo->text().isEmpty());
}

TEST_F(ResidualFormTest, StatusLineHoldsInTheSpacingBetweenLines) {
  Solve("x + y = 3\nx - y = 1\n");
  QWidget* viewport = form_->ResDisplay->viewport();
  // Solving may list the equations in another order than they were typed, so the upper of the two
  // lines is found with min. The sweep below needs them to be neighbours.
  const int a = std::min(LineOf("x + y"), LineOf("x - y"));
  ASSERT_EQ(std::max(LineOf("x + y"), LineOf("x - y")), a + 1);
  // Steps one pixel at a time from the middle of one line to the middle of the next, so any gap
  // between the two is crossed and would show as an empty status line.
  for (int y = PointOf(a).y(); y <= PointOf(a + 1).y(); ++y) {
    QTest::mouseMove(viewport, QPoint(PointOf(a).x(), y));
    EXPECT_FALSE(form_->StatusMemo->text().isEmpty()) << "y " << y;
  }
  // The listing ends well above the bottom of the window.
  QTest::mouseMove(viewport, QPoint(2, viewport->height() - 2));
  EXPECT_TRUE(form_->StatusMemo->text().isEmpty());
}

TEST_F(ResidualFormTest, SecondPressWithin200MsJumpsToTheEquation) {
  Solve("x + y = 3\nx - y = 1\n");
  QWidget* viewport = form_->ResDisplay->viewport();
  const QPoint at = PointOf(LineOf("x - y"));
  // Drops whatever the solve queued, so the counts below are effects of the mouse alone.
  G().EditorEffects.clear();
  QTest::mousePress(viewport, Qt::LeftButton, {}, at);
  QTest::mouseRelease(viewport, Qt::LeftButton, {}, at);
  // The fixture's clock is moved by hand; the test doesn't wait and doesn't depend on the speed of
  // the machine.
  clock().AdvanceMs(250);
  QTest::mousePress(viewport, Qt::LeftButton, {}, at);
  QTest::mouseRelease(viewport, Qt::LeftButton, {}, at);
  EXPECT_TRUE(G().EditorEffects.empty()) << "250 ms apart";
  // The interval runs from the latest press: the third press comes 150 ms after the second, though
  // 400 ms after the first, and that is enough to jump.
  clock().AdvanceMs(150);
  QTest::mousePress(viewport, Qt::LeftButton, {}, at);
  ASSERT_EQ(G().EditorEffects.size(), 2u);
  const EditorEffect& select = G().EditorEffects[1];
  EXPECT_EQ(select.Kind, EditorEffectKind::Select);
  // "x - y = 1" follows "x + y = 3\n".
  EXPECT_EQ(select.Start, 10);
  // The equation has nine characters, so the selection ends at 10 + 9 = 19, one past its last
  // character.
  EXPECT_EQ(select.Stop, 19);
}

TEST_F(ResidualFormTest, CheckUnitsRewritesTheUnitsFieldAndAsks) {
  G().FormatInfo.AutoCheckUnits = true;
  Solve("x + y = 3\nx - y = 1\n");
  BlockRec& main = *G().MainBlock;
  VariableAt(main, 1)->Units = "m";
  VariableAt(main, 2)->Units = "s";
  const int line = LineOf("x - y");
  // CheckUnits takes no line, so the press beforehand chooses the one it works on.
  form_->PressLine(line, 0);
  // Queued first, because the question is asked and answered inside CheckUnits. With No, the test
  // ends up back here without the variable dialog.
  Services().answers.push_back(kResultNo);
  form_->CheckUnits();
  ASSERT_FALSE(Services().boxes.empty());
  EXPECT_TRUE(
      Services().boxes.back().text.ends_with("  Show Variable Information?"))
      << Services().boxes.back().text;
  std::string text = LineText(line);
  // With x in m and y in s the difference has no common unit, and the units field between the two
  // tabs turns into a question mark.
  EXPECT_NE(text.find("\t  ? \t"), std::string::npos) << text;

  // The constants carry no units: consistent when x and y have none.
  VariableAt(main, 1)->Units.clear();
  VariableAt(main, 2)->Units.clear();
  // No new press is made: the line chosen before the first check is still the one checked now.
  form_->CheckUnits();
  EXPECT_EQ(Services().boxes.back().text, "No unit problems were detected.");
  text = LineText(line);
  EXPECT_NE(text.find("\t OK \t"), std::string::npos) << text;
  // The equation is the last field, after the last tab. It has to come through the rewriting of
  // the units field unchanged.
  EXPECT_EQ(text.substr(text.rfind('\t') + 1), "x-y=1");
}

TEST_F(ResidualFormTest, YesShowsTheEquationsVariablesInUnitsMode) {
  G().FormatInfo.AutoCheckUnits = true;
  Solve("x + y = 3\nx - y = 1\nz = 2 * x\n");
  BlockRec& main = *G().MainBlock;
  // Looks variables up by name, so the test doesn't depend on their numbering, which starts at 1.
  // An unknown name records a failure and yields variable 1, which keeps the callers' pointer
  // valid.
  auto var = [&main](std::string_view name) {
    for (std::int32_t n = 1; n <= main.NVars; ++n)
      if (VariableAt(main, n)->Name == name) return VariableAt(main, n);
    ADD_FAILURE() << name;
    return VariableAt(main, 1);
  };
  var("x")->Units = "m";
  var("y")->Units = "s";
  // The dialog is to list just x and y, while z stays in the block. The block's own variable list
  // and the current block are noted here and must be the same once the dialog has closed.
  const std::int32_t listed = main.NAlphaVar;
  const std::vector<std::int32_t> alpha = main.AlphaVar;
  BlockRec* const current = G().CurrentBlock;
  const int line = LineOf("x - y");
  form_->PressLine(line, 0);
  Services().answers.push_back(kResultYes);
  std::vector<std::string> shown;
  bool units_mode = false;
  // CheckUnits doesn't return while the modal dialog is open, so the user's part is played by a
  // timer that fires inside the dialog's event loop.
  QTimer answer;
  QObject::connect(&answer, &QTimer::timeout, [&] {
    // The cast gives null while no dialog is active or another kind of window is; the timer then
    // tries again 5 ms later.
    auto* dlg = dynamic_cast<TVarInfoDlg*>(QApplication::activeModalWidget());
    if (dlg == nullptr) return;
    // Stopped before the click, so that a later tick can't enter this code a second time.
    answer.stop();
    units_mode = dlg->Model().UnitsMode();
    for (std::int32_t r = 0; r < dlg->Model().Entries(); ++r)
      shown.push_back(dlg->Model().RowVariable(r)->Name);
    // As if the user cleared the units in the dialog: the constant 1 has
    // none.
    var("x")->Units.clear();
    var("y")->Units.clear();
    dlg->OKBtn->click();
  });
  answer.start(5);
  form_->CheckUnits();
  EXPECT_TRUE(units_mode);
  EXPECT_EQ(shown, (std::vector<std::string>{"x", "y"})) << "z is not in it";
  EXPECT_EQ(G().CurrentBlock, current);
  EXPECT_EQ(main.NAlphaVar, listed);
  EXPECT_EQ(main.AlphaVar, alpha);
  // OK checks the units again: the line shows the corrected units.
  const std::string text = LineText(LineOf("x - y"));
  EXPECT_NE(text.find("\t OK \t"), std::string::npos) << text;
}

TEST_F(ResidualFormTest, StatusBarAutoSizeGrowsUpToFiveLines) {
  std::string text;
  std::string sum = "s";
  // Builds v1 = 1.25 to v40 = 40.25 and one equation s = v1 + v2 + ... + v40. That last equation
  // has 41 values to show, far more than five lines hold at the narrow width set below.
  for (int i = 1; i <= 40; ++i) {
    text += "v" + std::to_string(i) + " = " + std::to_string(i) + ".25\n";
    sum += (i == 1 ? " = v" : " + v") + std::to_string(i);
  }
  Solve(text + sum + "\n");
  form_->SubWindow()->resize(300, 400);
  // Lets the resize reach the child widgets before heights are measured.
  QCoreApplication::processEvents();
  ASSERT_TRUE(TResidualForm::StatusAutoSize) << "on at program start";
  const int line = LineOf("s=");
  form_->ShowStatusFor(line);
  // One line is 20 pixels high, so the limit of five lines gives 5 * 20 = 100.
  EXPECT_EQ(form_->StatusMemo->height(), 100) << "forty values: five lines";
  // The equals sign matters: "v1" alone would also match v10 to v19.
  form_->ShowStatusFor(LineOf("v1="));
  EXPECT_EQ(form_->StatusMemo->height(), 20);
  form_->AutosizeM->trigger();
  EXPECT_FALSE(TResidualForm::StatusAutoSize);
  EXPECT_FALSE(form_->AutosizeM->isChecked());
  form_->ShowStatusFor(line);
  EXPECT_EQ(form_->StatusMemo->height(), 20);
  EXPECT_FALSE(form_->StatusMemo->wordWrap());
  // StatusAutoSize is static and outlives this form. It is switched back on so that later tests in
  // the same process start with the value asserted above.
  form_->AutosizeM->trigger();
  EXPECT_TRUE(TResidualForm::StatusAutoSize);
}

TEST_F(ResidualFormTest, ModuleVariableAsksForTheVariableInfoCommand) {
  G().FormatInfo.AutoCheckUnits = true;
  Solve(
      "MODULE Half(c : d)\n  d = c / 2\nEND\n"
      "CALL Half(8 : q)\n");
  BlockRec& main = *G().MainBlock;
  for (std::int32_t n = 1; n <= main.NVars; ++n) {
    // Module variables carry the module's prefix in their names, so c and d are recognised by the
    // part from the dot on. Metres against seconds makes d = c / 2 fail the units check.
    VariableRec* v = VariableAt(main, n);
    if (v->Name.find(".c") != std::string::npos) v->Units = "m";
    if (v->Name.find(".d") != std::string::npos) v->Units = "s";
  }
  int line = -1;
  const auto& lines = form_->Listing().lines;
  // Searches the listing text, as the equation comes from the module and not from the main program
  // that LineOf is meant for.
  for (std::size_t i = 0; i < lines.size(); ++i)
    if (lines[i].equation && lines[i].text.find("d=c/2") != std::string::npos)
      line = static_cast<int>(i);
  ASSERT_GE(line, 0);
  form_->PressLine(line, 0);
  // Yes accepts the offer to show the variables. A second box then refuses it for a module
  // variable, and that is why the last box is the one compared.
  Services().answers.push_back(kResultYes);
  form_->CheckUnits();
  ASSERT_FALSE(Services().boxes.empty());
  EXPECT_EQ(Services().boxes.back().text,
            "This equation involves a variable in a Module.  Please use the "
            "Variable Info command (Options menu) to change or view the "
            "variables.");
}

TEST_F(ResidualFormTest, FindSelectsTheNextHitOrSounds) {
  Solve("alpha + beta = 3\nalpha - beta = 1\n");
  // The sound constants count from 1 and the array from 0.
  G().FormatInfo.Sounds[kSoundCompleted - 1] = 1;  // a beep
  ReplaceModel find;
  find.FindWhat = "beta";
  // The form itself is the target searched. Each click has to start beyond the current selection,
  // or the second one would stay on the first "beta".
  find.FindNextClick(*form_);
  QTextCursor c = form_->ResDisplay->textCursor();
  EXPECT_EQ(c.selectedText(), QStringLiteral("beta"));
  const int first = c.selectionStart();
  find.FindNextClick(*form_);
  c = form_->ResDisplay->textCursor();
  EXPECT_EQ(c.selectedText(), QStringLiteral("beta"));
  EXPECT_GT(c.selectionStart(), first);
  // Counted relative to the beeps so far, so that sounds made by the solve don't matter.
  const int beeps = Services().beeps;
  find.FindWhat = "gamma";
  find.FindNextClick(*form_);
  EXPECT_EQ(Services().beeps, beeps + 1);
}

// A distributable program that hides its equations prints each line's
// block field alone and opens no line menu; otherwise both are whole.
TEST_F(ResidualFormTest, WithheldEquationsAreNeitherPrintedNorReachable) {
  Solve("x = y + 1\ny = 2\n");
  const int line = LineOf("x");
  // One program is shown in three modes. The field whole says whether the equation text may be
  // printed and the line menu opened; both follow the same rule.
  const struct {
    const char* name;
    bool distributable;
    bool equations_visible;
    bool whole;
  } cases[] = {
      {"ordinary program", false, false, true},
      {"entry showing the equations", true, true, true},
      {"entry hiding the equations", true, false, false},
  };
  RecordingPrintDevice device;
  PrintJob().PrintCanvas = &device;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each round starts from the ordinary mode, or the setting of the previous case would carry
    // over.
    G().DistributableMode = false;
    if (c.distributable) RunAsDistributable(c.equations_visible);

    device.Pages.clear();
    ASSERT_TRUE(BeginPrintJob("residuals", 1));
    // Beginning the job has already drawn the page header. Texts up to this index are skipped
    // below, so a header can't pass for a listing field.
    const std::size_t header = device.Pages.back().Texts.size();
    const PrintItem* item = PrintItems().Find(kPrintResiduals);
    ASSERT_NE(item, nullptr);
    item->Print(PrintJob(), PrintRequest{});
    // The column is turned into the device's units: the left margin plus 60 character widths.
    EndPrintJob(false);
    // The equation field starts at character column 60.
    const int text_x = kRecordedMargin + 60 * kRecordedCharWidth;
    bool block_field = false;
    bool equation_field = false;
    const auto& texts = device.Pages.front().Texts;
    for (std::size_t i = header; i < texts.size(); ++i) {
      if (texts[i].Text.empty()) continue;
      // Fields are told apart by position alone: text exactly at the margin is the block field,
      // text at column 60 or beyond is the equation field.
      block_field = block_field || texts[i].X == kRecordedMargin;
      equation_field = equation_field || texts[i].X >= text_x;
    }
    EXPECT_TRUE(block_field);
    EXPECT_EQ(equation_field, c.whole);

    const QPoint at = PointOf(line);
    QWidget* viewport = form_->ResDisplay->viewport();
    // Sent straight to the viewport with both local and global positions, as a right click would
    // arrive.
    QContextMenuEvent press(QContextMenuEvent::Mouse, at,
                            viewport->mapToGlobal(at));
    QApplication::sendEvent(viewport, &press);
    EXPECT_EQ(form_->LineMenu->isVisible(), c.whole);
    // Closed after each round; a menu left open by one case would count as opened in the next.
    form_->LineMenu->close();
  }
  // The device is local to this test, so the global print job must let go of it before it is
  // destroyed.
  PrintJob().PrintCanvas = nullptr;
}

// The fields of the first listing line that starts with `label` and a tab.
static std::vector<std::string> LabelledLine(const ResidualListing& l,
                                             const std::string& label) {
  for (const ResidualListingLine& line : l.lines) {
    // The tab is part of the match, so the label has to be the whole first field, trailing blanks
    // included.
    if (!line.text.starts_with(label + "\t")) continue;
    std::vector<std::string> fields;
    std::string field;
    // Splits at tabs and drops the control characters 1 and 2: "M\ta\tb" becomes M, a, b.
    for (const char c : line.text) {
      if (c == '\t') {
        fields.push_back(field);
        field.clear();
      } else if (c != '\x01' && c != '\x02') {
        field += c;
      }
    }
    // The last field has no tab after it and is added here.
    fields.push_back(field);
    return fields;
  }
  // Empty means no such line. Callers check the size before they count fields from the end.
  return {};
}

// The lines of a Min/Max's independent variable and of a stopped table
// run's inputs, left by real runs.
TEST_F(ResidualFormTest, MinMaxAndTableRunLinesFromRealRuns) {
  // f = (x-3)^2 + 2 is least at x = 3.
  SetEquations("f = (x-3)^2 + 2\n$VARINFO x LOWER=0 UPPER=10\n");
  // Takes the place of the Min/Max dialog: it fills in the settings and returns true, and the
  // command goes on to the real optimisation.
  MinMaxDialogRunner() = [] {
    MinMaxSettingsRec& m = G().MinMaxSettings;
    // The block is made current before GetVarNo, which is given names without a block here.
    G().CurrentBlock = G().MainBlock;
    m.SetVariableNo(GetVarNo("f"));
    m.SetIndependentCount(1);
    m.SetIndependent(1, GetVarNo("x"));
    m.SetMethod(kMinMaxGoldenOrConjugate);
    return true;
  };
  (void)RunMinMaxCommand(CalcWindowsRec{});
  // The runner is global, so it is taken out again before it can act in another test.
  MinMaxDialogRunner() = nullptr;
  ASSERT_GT(G().MinMaxState.Evaluations, 0);
  form_->Show();
  std::vector<std::string> m = LabelledLine(form_->Listing(), "M");
  ASSERT_GE(m.size(), 5u) << "no M line";
  EXPECT_EQ(m[m.size() - 3], std::to_string(G().MinMaxState.Evaluations));
  EXPECT_EQ(m.back(), "x=3");
  // Hiding lets the next Show build a fresh listing from the table run.
  form_->Hide();

  // z^2 + z = c has no real root for c = -1 (discriminant 1 - 4 < 0): the
  // table stops at run 2 of 3, its input listed with the run count.
  Globals& g = G();
  g.MinMaxMode = false;  // as the next command leaves it
  SetEquations("z^2 + w = c\nw = z\n");
  (void)Compile(CalcRequest{});
  g.CurrentBlock = g.MainBlock;
  g.ParametricColumnVars = {GetVarNo("c"), GetVarNo("z")};
  g.TableNR[kParametricKind] = 3;
  g.TableNC[kParametricKind] = 2;
  TableFormRec& table = *CreateTableWindow(kParametricKind);
  MultipleTableRefresh(table);
  // c = 2 gives z = 1 or -2 and c = 6 gives z = 2 or -3, so runs 1 and 3 could be solved; the
  // middle one can't.
  const Real inputs[] = {2.0L, -1.0L, 6.0L};
  for (std::int32_t run = 1; run <= 3; ++run)
    SetmyCell(table, table.MultipleTableID(), inputs[run - 1], 0, run, 1, 1);
  g.TableRunFirst = 1;
  g.TableRunLast = 3;
  g.TableRunBackwards = false;
  Services().answers = {kResultOk};
  SolveTableRequest request;
  request.stop_on_error = true;
  // Cleared so that the one effect expected below is the table run's own.
  g.EditorEffects.clear();
  const SolveTableOutcome outcome = DoSolveTable(request);
  EXPECT_EQ(outcome.error, kErrUserStop);
  // The run is over when the window opens: the offer names the run, which
  // the main window hands the window.
  EXPECT_EQ(g.TableRunNo, 0);
  ASSERT_EQ(g.EditorEffects.size(), 1u);
  EXPECT_EQ(g.EditorEffects[0].Kind, EditorEffectKind::ShowResiduals);
  EXPECT_EQ(g.EditorEffects[0].Value, 2);
  form_->StoppedTableRun = g.EditorEffects[0].Value;
  form_->Show();
  const std::vector<std::string> t = LabelledLine(form_->Listing(), "T");
  ASSERT_GE(t.size(), 5u) << "no T line";
  EXPECT_EQ(t[t.size() - 3], "0");
  // The run count is the 3 of the table as set up, not the 2 at which it stopped.
  EXPECT_EQ(t[t.size() - 2], "3");
  EXPECT_EQ(t.back(), "c=-1");
  // Closed, the window forgets the run.
  form_->Hide();
  form_->Show();
  EXPECT_TRUE(LabelledLine(form_->Listing(), "T").empty());
}

// A Diagram run's string input is listed as it was given.
TEST_F(ResidualFormTest, DiagramStringInputLineFromARealRun) {
  SetEquations("word$ = name$\n");
  (void)Compile(CalcRequest{});
  // The variable gets its number from the compile, so the input record can't be filled in before.
  const std::int32_t var = GetVarNo(*G().MainBlock, "name$");
  ASSERT_GT(var, 0);
  auto input = std::make_unique<DiagramTextRec>();
  input->TextType = DiagTextType::inputvar;
  input->VarNo = var;
  input->theText = "steel";
  // Ownership passes to the diagram's list; input is null afterwards.
  DiagramFormState().TextList.push_back(std::move(input));
  G().DiagramWindowShown = true;
  CalcRequest request;
  request.use_diagram_inputs = true;
  // Qualified because the fixture's own Solve, which takes text, hides the function of the
  // namespace.
  const CalcOutcome outcome = kyv::Solve(request);
  ASSERT_TRUE(outcome.solved) << outcome.error;
  const VariableRec& word =
      *VariableAt(*G().MainBlock, GetVarNo(*G().MainBlock, "word$"));
  // A string variable's Value is the number of its text in the string table, not the text itself.
  EXPECT_EQ(StringTableText(static_cast<std::int32_t>(word.Value)), "steel");
  form_->Show();
  // This label ends in a blank that belongs to the field, unlike M and T.
  const std::vector<std::string> d = LabelledLine(form_->Listing(), "D ");
  ASSERT_GE(d.size(), 4u) << "no D line";
  EXPECT_EQ(d[d.size() - 3], "1");
  EXPECT_EQ(d[d.size() - 2], "0");
  EXPECT_EQ(d.back(), "name$='steel'");
}

TEST_F(ResidualFormTest, ClosingAndReopeningRebuildsAndShowsTheTop) {
  std::string text;
  // Sixty lines don't fit into the window, so there is something to scroll away from the top.
  for (int i = 1; i <= 60; ++i)
    text += "x" + std::to_string(i) + " = " + std::to_string(i) + "\n";
  Solve(text);
  QScrollBar* bar = form_->ResDisplay->verticalScrollBar();
  bar->setValue(bar->maximum());
  ASSERT_GT(bar->value(), 0);
  form_->SubWindow()->close();
  // Closing empties the listing but keeps the form and its scroll bar, which are used again below.
  EXPECT_TRUE(form_->Listing().lines.empty());
  // The helper Solve isn't used, because it would show the window itself; here the reopening is
  // the step under test.
  SetEquations("a = 1\nb = 2\n");
  (void)RunSolveCommand(CalcWindowsRec{});
  form_->Show();
  EXPECT_EQ(bar->value(), 0);
  EXPECT_EQ(LineText(0), "There are a total of 2 equations.");
}

// Runs the main window w_ from the scripted fixture in place of a form set up by hand.
class ResidualWindowKeyTest : public ScriptedWindowTest {};

TEST_F(ResidualWindowKeyTest, F11ShowsTheWindowAfterASolve) {
  StartScripted(900, 700);
  w_->EquationsEditor()->setPlainText(QStringLiteral("x + y = 3\nx - y = 1\n"));
  // setPlainText leaves the document marked as unmodified; the flag is set to make the text count
  // as edited, as typing would.
  w_->EquationsEditor()->document()->setModified(true);
  w_->OnSolve();
  ASSERT_TRUE(G().CalcDone);
  w_->activateWindow();
  // A window that isn't active may not get the key press, so the test waits for it before it sets
  // the focus.
  ASSERT_TRUE(QTest::qWaitForWindowActive(w_));
  w_->EquationsEditor()->setFocus();
  QTest::keyClick(w_->EquationsEditor(), Qt::Key_F11);
  // The form is found by its object name among the main window's children, so a null result means
  // F11 created no window.
  auto* form = w_->findChild<TResidualForm*>(QStringLiteral("ResidualForm"));
  ASSERT_NE(form, nullptr);
  EXPECT_TRUE(form->IsVisible);
  ASSERT_FALSE(form->Listing().lines.empty());
  EXPECT_EQ(form->Listing().lines[0].text, "There are a total of 2 equations.");
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
