// LatexReportDlgTest.cpp - the LaTeX report dialog on screen: the group
// captions the document gives, clicks on a caption, the margins' unit
// panel, Landscape, Cancel taking the selections back; and the File menu
// command, which leaves the document's backup copy before the dialog.
#include "reports/ui/TMakeLatexDlg.h"

#include "DesktopFixture.h"
#include "ModalPoll.h"
#include "TempDir.h"
#include "app/DocumentCommands.h"
#include "core/model/Globals.h"
#include "core/model/SettingsArea.h"
#include "core/messages/ErrorNumbers.h"
#include "core/print/PrintSelection.h"
#include "platform/ui/QtServices.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <fstream>
#include <filesystem>
#include <string>
#include <vector>

namespace kyv {
namespace KYV_TEST_UID {

namespace fs = std::filesystem;

// Works the LaTeX report dialog by mouse and keyboard, first on a hand-built document view, then
// during a running PDF program, and last through the main window's File command. Each part in a
// view points at one Flags pair, the current choice and the held one, so the dialog's clicks write
// straight into the fixture's storage and Cancel can restore the choice from the held value.
// Activate must fill the model from the view before the dialog is built on it. The dialog's
// replaceable functions, RunSelection and Create, let a test answer or wrap a step.
struct Flags {
  bool selected = false;
  bool held = false;
};

class LatexReportDlgTest : public ::testing::Test {
 protected:
  // The folders are set after ResetGlobals and point into the temporary directory; the Escape test
  // sets them again after its own reset.
  void SetUp() override {
    ResetGlobals(std::make_unique<ScriptedServices>(), nullptr);
    SettingsState().ProgramFolder = dir_.path() / "program";
    SettingsState().ConfigFolder = dir_.path() / "config";
  }

  // Builds one part per entry of `held`, with names counted from 1. `selected` stays false even
  // where `held` is true, so a caption that shows a choice proves that Activate copied the held
  // value over.
  std::vector<LatexPart> Parts(const std::vector<bool>& held) {
    std::vector<LatexPart> parts;
    for (std::size_t i = 0; i < held.size(); ++i) {
      Flags& f = flags_.emplace_back();
      f.held = held[i];
      parts.push_back({"Table " + std::to_string(i + 1), &f.selected, &f.held});
    }
    return parts;
  }

  static std::string Title(const QGroupBox* box) {
    return box->title().toStdString();
  }

  // A deque, because emplace_back leaves references to its existing elements valid; the parts keep
  // pointers to them, which a growing vector would break.
  std::deque<Flags> flags_;
  TempDir dir_;
};

TEST_F(LatexReportDlgTest, CaptionsClicksPanelsAndCancel) {
  LatexDocumentView view;
  // With a length of 1 the Report group is still expected unselected and disabled.
  view.ReportTextLength = 1;
  // Index 1 feeds the Parametric group and 3 the Arrays group. Two of three tables held gives
  // "[2]", while the single array table gives "[X]".
  view.Tables[1] = Parts({true, true, false});
  view.Tables[3] = Parts({true});
  MakeLatexDlgModel model;
  model.Activate(view);
  TMakeLatexDlg dialog(model);
  // Replaces the selection window and returns true for OK. It writes to the third part, so it may
  // run only for the Parametric group; Arrays has one part.
  dialog.RunSelection = [](const PrintItemView& item) {
    *item.Parts[2].PrintSelected = true;  // a third table chosen
    return true;
  };
  dialog.show();

  struct CaptionCase {
    LatexGroup group;
    const char* caption;
    bool enabled;
  };
  const CaptionCase cases[] = {
      {LatexGroup::Solution, "[ ] Solution ", false},
      {LatexGroup::Parametric, "[2] Parametric Tables", true},
      {LatexGroup::Arrays, "[X] Arrays Table", true},
      {LatexGroup::Lookup, "[ ] Lookup Table", false},
      {LatexGroup::Report, "[ ] Report", false},
      {LatexGroup::Equations, "[X] Equations", true},
  };
  for (const CaptionCase& c : cases) {
    SCOPED_TRACE(c.caption);
    EXPECT_EQ(Title(dialog.GroupBox(c.group)), c.caption);
    EXPECT_EQ(dialog.GroupBox(c.group)->isEnabled(), c.enabled);
  }

  // In the group box's own coordinates, near its top left corner, where the caption is drawn.
  const QPoint caption_spot(12, 6);
  QTest::mouseClick(dialog.GroupBox(LatexGroup::Arrays), Qt::LeftButton, {},
                    caption_spot);
  EXPECT_EQ(Title(dialog.GroupBox(LatexGroup::Arrays)), "[ ] Arrays Table");
  // With several tables the click asks RunSelection instead of toggling; the third table joins the
  // two held ones, hence "[3]". The single array table above is simply switched off.
  QTest::mouseClick(dialog.GroupBox(LatexGroup::Parametric), Qt::LeftButton,
                    {}, caption_spot);
  EXPECT_EQ(Title(dialog.GroupBox(LatexGroup::Parametric)),
            "[3] Parametric Tables");
  QTest::mouseClick(dialog.GroupBox(LatexGroup::Equations), Qt::LeftButton,
                    {}, caption_spot);
  EXPECT_EQ(Title(dialog.GroupBox(LatexGroup::Equations)), "[ ] Equations");

  // Text that is no number must pass through both unit changes untouched.
  dialog.TopMarginE->setText(QStringLiteral("top"));
  QTest::mouseClick(dialog.incmP, Qt::LeftButton);
  EXPECT_EQ(dialog.incmP->text(), QStringLiteral("cm"));
  // Inches times 2.54: 6.5 gives 16.51, 9 gives 22.86 and a margin of 1 gives 2.54.
  EXPECT_EQ(dialog.TextWidthE->text(), QStringLiteral("16.51"));
  EXPECT_EQ(dialog.TextHeightE->text(), QStringLiteral("22.86"));
  EXPECT_EQ(dialog.LeftMarginE->text(), QStringLiteral("2.54"));
  EXPECT_EQ(dialog.TopMarginE->text(), QStringLiteral("top"));
  QTest::mouseClick(dialog.incmP, Qt::LeftButton);
  EXPECT_EQ(dialog.incmP->text(), QStringLiteral("in"));
  // Compared as numbers, so the way the text is written does not matter, but the values must
  // return exactly, without rounding drift.
  EXPECT_EQ(dialog.TextWidthE->text().toDouble(), 6.5);
  EXPECT_EQ(dialog.TextHeightE->text().toDouble(), 9.0);
  EXPECT_EQ(dialog.TopMarginE->text(), QStringLiteral("top"));

  // Landscape is expected to clear this box, which would prove nothing if it were clear already.
  ASSERT_TRUE(dialog.PageNoCB->isChecked());
  const QString width = dialog.TextWidthE->text();
  const QString height = dialog.TextHeightE->text();
  QTest::mouseClick(dialog.LandScapeCB, Qt::LeftButton);
  EXPECT_FALSE(dialog.PageNoCB->isChecked());
  EXPECT_EQ(dialog.TextWidthE->text(), height);
  EXPECT_EQ(dialog.TextHeightE->text(), width);
  QTest::mouseClick(dialog.LandScapeCB, Qt::LeftButton);
  EXPECT_EQ(dialog.TextWidthE->text(), width);
  EXPECT_EQ(dialog.TextHeightE->text(), height);

  QTest::mouseClick(dialog.doPDFCB, Qt::LeftButton);
  EXPECT_FALSE(dialog.ShowPDFCB->isEnabled());

  // By now the array table has been clicked off and the third parametric table chosen; Cancel must
  // undo both through the view's pointers.
  QTest::mouseClick(dialog.CancelBtn, Qt::LeftButton);
  EXPECT_EQ(dialog.result(), QDialog::Rejected);
  EXPECT_TRUE(*view.Tables[3][0].PrintSelected);   // held: chosen
  EXPECT_FALSE(*view.Tables[1][2].PrintSelected);  // held: not chosen
}

// Escape while pdflatex runs stops it: the dialog stays open with what
// the user chose, and the run ends long before the program would.
TEST_F(LatexReportDlgTest, EscapeDuringThePdfRunStopsItAndKeepsTheDialog) {
  auto owned = std::make_unique<QtServices>();
  // The reference is taken before ownership moves to the globals, which keep the object alive for
  // the rest of the test.
  QtServices& services = *owned;
  ResetGlobals(std::move(owned), nullptr);
  SettingsState().ProgramFolder = dir_.path() / "program";
  SettingsState().ConfigFolder = dir_.path() / "config";
  const fs::path fake = dir_.path() / "slow-pdflatex";
  // The temporary stream closes at the end of the statement, so the script is complete before it
  // is run. `exec` replaces the shell with sleep, so stopping the process leaves no child behind.
  std::ofstream(fake) << "#!/bin/sh\nexec sleep 60\n";
  fs::permissions(fake, fs::perms::owner_all);
  MakeLatexDlgModel model;
  model.Activate({});
  model.Values.FileName = (dir_.path() / "r.tex").string();
  model.Values.pdfLatexEXE = fake.string();
  TMakeLatexDlg dialog(model);
  LatexCreateOutcome outcome;
  // A copy of the original function, taken before Create is replaced; the wrapper calls it to do
  // the real work.
  const auto create = dialog.Create;
  dialog.Create = [&](const LatexReportRequest& request) {
    // The key goes where the user's would: the widget with the focus.
    // On X11 input held back by the busy wait is not delivered by a later
    // full pass (offscreen it would be), so the wait itself must take it.
    QTimer::singleShot(300, &dialog, [&dialog, &services] {
      EXPECT_TRUE(services.InputWhileBusy());
      // No widget has the focus when no window is active, so the dialog itself is the fallback.
      QWidget* focus = QApplication::focusWidget();
      QTest::keyClick(focus != nullptr ? focus : &dialog, Qt::Key_Escape);
    });
    // Blocks until the run ends, so the timer above can fire only from within the busy wait.
    outcome = create(request);
    return outcome;
  };
  dialog.show();
  const auto start = std::chrono::steady_clock::now();
  QTest::mouseClick(dialog.CreateB, Qt::LeftButton);
  // The limit lies between the key at 0.3 seconds and the 60 seconds the script would sleep.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
  EXPECT_EQ(outcome.Error, kErrUserStop);
  EXPECT_FALSE(services.InputWhileBusy());  // calculations keep it held
  EXPECT_TRUE(dialog.isVisible());
  // The LaTeX file stays on disk although the PDF run was stopped.
  EXPECT_TRUE(fs::exists(dir_.path() / "r.tex"));
}

class LatexReportCommandTest : public ScriptedWindowTest {
 protected:
  void SetUp() override {
    DesktopTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(StartScripted(800, 600));
  }
  TempDir docs_;
};

TEST_F(LatexReportCommandTest, MenuCommandLeavesTheBackupBeforeTheDialog) {
  const fs::path file = docs_.path() / "pump.txt";
  std::ofstream(file) << "a = 4\nb = a^2 + 1\n";
  // The scripted answer to the file dialog that OnOpen asks for.
  services_->chosen_files = {file};
  w_->OnOpen();
  ASSERT_EQ(G().DocumentFileName, file.string());
  // Solving first gives the report a solution: the caption becomes "[X] Solution", where the
  // unsolved view above had it empty and disabled.
  w_->OnSolve();
  std::string title, caption;
  WhenModalOpens<TMakeLatexDlg>([&](TMakeLatexDlg& dialog) {
    // Copied out while the dialog exists and compared after the command has returned.
    title = dialog.TitleE->text().toStdString();
    caption = dialog.GroupBox(LatexGroup::Solution)->title().toStdString();
    dialog.reject();
  });
  w_->RunDialogItem(MenuDialog::LatexReport, "CreateLaTEXreport1");
  // The title comes from the file name, pump.txt, without its extension and in capitals.
  EXPECT_EQ(title, "PUMP");
  EXPECT_EQ(caption, "[X] Solution");
  // The dialog was rejected, so the backup can only come from the command itself.
  EXPECT_TRUE(fs::exists(AutoSaveFileNameOf(file.string())));
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
