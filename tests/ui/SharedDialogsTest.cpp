// SharedDialogsTest.cpp - the small dialogs every part uses, driven with
// QTest: help key and button, password, yes/no with check box, print
// preview and progress, replace; and the help pages of the Qt services.
#include "core/ui/TDlgForm.h"
#include "core/ui/TPassWordDlg.h"
#include "core/ui/TPreviewDlg.h"
#include "core/ui/TPrintProgressDlg.h"
#include "core/ui/TReplaceDialog.h"
#include "core/ui/TYesNoChkDlg.h"

#include "CoreFixture.h"
#include "core/model/Globals.h"
#include "platform/ui/QtServices.h"
#include "platform/SourceData.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QImage>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace kyv {
namespace KYV_TEST_UID {

// Drives the shared dialogs with simulated keys and clicks and checks what they leave behind:
// results, models, message boxes and the global DialogOpen flag. The scripted services record
// boxes and help pages, so nothing leaves the test. The blocking preview wait is answered by
// WaitWith, which plays the user from inside the wait. FakePrintJob and FakeEditor stand in for
// the print job and the editor that the preview and replace dialogs act on.
class SharedDialogsTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    G().ProgramFolder = SourceDataFolder();
  }
};

// The dialog is given help number 38, and both the F1 key and the button must lead from it to the
// same page and anchor.
TEST_F(SharedDialogsTest, HelpKeyAndButtonOpenTheDialogsPage) {
  TDlgForm dlg(nullptr, 38);
  auto* buttons = new QDialogButtonBox(&dlg);
  QPushButton* help = dlg.AddHelpButton(buttons);
  dlg.show();
  QTest::keyClick(&dlg, Qt::Key_F1);
  QTest::mouseClick(help, Qt::LeftButton);
  ASSERT_EQ(services().help_pages.size(), 2u);
  for (const auto& shown : services().help_pages) {
    EXPECT_EQ(shown.page.filename(), "preferences.html");
    EXPECT_EQ(shown.anchor, "stop-criteria");
  }
}

TEST_F(SharedDialogsTest, QtServicesOpenTheHelpPageAtItsPlace) {
  QtServices qt;
  QUrl opened;
  // The hook takes the URL in place of the desktop, so no browser is started.
  qt.OpenUrl = [&opened](const QUrl& url) {
    opened = url;
    return true;
  };
  ASSERT_TRUE(qt.OpenHelpPage("/opt/kyv/help/preferences.html", "plots"));
  EXPECT_TRUE(opened.isLocalFile());
  EXPECT_EQ(opened.toLocalFile(), QStringLiteral("/opt/kyv/help/preferences.html"));
  // The anchor has to travel as the URL's fragment. Joined to the path it would name a file that
  // doesn't exist.
  EXPECT_EQ(opened.fragment(), QStringLiteral("plots"));
}

TEST_F(SharedDialogsTest, PasswordRefusesABlankAndAsksAgain) {
  TPassWordDlg dlg;
  dlg.show();
  EXPECT_EQ(dlg.PasswordEdit()->echoMode(), QLineEdit::Password);
  QTest::keyClicks(dlg.PasswordEdit(), QStringLiteral("my pass"));
  QTest::mouseClick(dlg.OKBtn(), Qt::LeftButton);
  // A refused password leaves the dialog open with an empty field and the first title, ready for
  // another try.
  EXPECT_TRUE(dlg.isVisible());
  ASSERT_EQ(services().boxes.size(), 1u);
  EXPECT_EQ(services().boxes[0].text,
            "The password can not contain a space or the } character.");
  EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Enter Password (case-sensitive)"));
  EXPECT_TRUE(dlg.PasswordEdit()->text().isEmpty());
}

TEST_F(SharedDialogsTest, PasswordConfirmationThatDiffersStartsOver) {
  TPassWordDlg dlg;
  dlg.Model.ConfirmIt = true;
  dlg.show();
  QTest::keyClicks(dlg.PasswordEdit(), QStringLiteral("Secret"));
  QTest::mouseClick(dlg.OKBtn(), Qt::LeftButton);
  EXPECT_EQ(dlg.windowTitle(),
            QStringLiteral("Re-enter Password for confirmation"));
  // Nothing clears the field here, so the dialog must have done so after the first OK; keyClicks
  // adds to the text already there.
  QTest::keyClicks(dlg.PasswordEdit(), QStringLiteral("Secrets"));
  QTest::mouseClick(dlg.OKBtn(), Qt::LeftButton);
  ASSERT_EQ(services().boxes.size(), 1u);
  EXPECT_EQ(services().boxes[0].text,
            "The first and second passwords differ.  Please reenter.");
  EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Enter Password (case-sensitive)"));
  // A mismatch throws both entries away, so the password is needed twice more before the dialog
  // accepts it.
  QTest::keyClicks(dlg.PasswordEdit(), QStringLiteral("Secret"));
  QTest::mouseClick(dlg.OKBtn(), Qt::LeftButton);
  QTest::keyClicks(dlg.PasswordEdit(), QStringLiteral("Secret"));
  QTest::mouseClick(dlg.OKBtn(), Qt::LeftButton);
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  EXPECT_EQ(dlg.Entry(), "Secret");
}

TEST_F(SharedDialogsTest, YesNoChkTakesItsTextsByNumberAndGivesItsBox) {
  {
    TYesNoChkDlg dlg;
    // The flag is set as soon as the dialog is constructed, before it is shown, and cleared by its
    // destruction. The inner block exists to end the dialog's life before the last check.
    EXPECT_TRUE(G().DialogOpen);
    // The numbers and Chked are set before show, which turns them into texts and the state of the
    // box. Two of the numbers are the same, so the memo and the check box draw on one text.
    dlg.MessageNo = 734;
    dlg.CaptionNo = 731;
    dlg.CBNo = 734;
    dlg.Chked = false;
    dlg.show();
    EXPECT_EQ(dlg.Memo()->toPlainText(),
              QStringLiteral("The first and second passwords differ.  "
                             "Please reenter."));
    EXPECT_EQ(dlg.windowTitle(),
              QStringLiteral("The password can not contain a space or the } "
                             "character."));
    EXPECT_FALSE(dlg.CheckBox()->isChecked());
    QTest::mouseClick(dlg.CheckBox(), Qt::LeftButton);
    QTest::mouseClick(dlg.YesBtn(), Qt::LeftButton);
    // The result is the service's Yes code, not QDialog::Accepted, and Chked carries the state of
    // the box back out.
    EXPECT_EQ(dlg.result(), kResultYes);
    EXPECT_TRUE(dlg.Chked);
  }
  EXPECT_FALSE(G().DialogOpen);
}

// A print job of `pages` pages that shows each in the preview.
class FakePrintJob : public PrintJobLink {
 public:
  void ClearPage() override { page.fill(Qt::white); }
  void RedrawPage() override { ++redraws; }
  void AdvancePrintLines(std::int32_t lines) override { PrintLine += lines; }
  // The preview is constructed with this image, so the job is declared before the dialog and
  // outlives it.
  QImage page{200, 300, QImage::Format_RGB32};
  int redraws = 0;
};

// Runs `user` once the preview waits, then the wait itself.
static void WaitWith(TPreviewDlg& dlg, const std::function<void()>& user) {
  // WaitEvent blocks, so the action is queued first and runs once the wait handles events. With
  // dlg as context it is dropped if the dialog is gone.
  QTimer::singleShot(0, &dlg, user);
  dlg.WaitEvent();
}

TEST_F(SharedDialogsTest, PreviewOfTwoPagesThenEscape) {
  FakePrintJob job;
  TPreviewDlg dlg(job, job.page);
  // Starts as the opposite of what is expected, so the test fails if the action never runs.
  // back_on_second below does the same.
  bool back_on_first = true;
  job.PageNumber = 1;
  WaitWith(dlg, [&] {
    // Read during the wait, when the buttons are set for the current page: there is no way back
    // from page 1, but there is from page 2.
    back_on_first = dlg.BackBtn()->isEnabled();
    QTest::mouseClick(dlg.NextBtn(), Qt::LeftButton);
  });
  EXPECT_FALSE(back_on_first);
  EXPECT_EQ(job.PreviewState, kPreviewNext);
  // Next ends the wait but not the preview: the dialog counts as open until the job is cancelled.
  EXPECT_TRUE(G().DialogOpen);
  bool back_on_second = false;
  job.PageNumber = 2;
  WaitWith(dlg, [&] {
    back_on_second = dlg.BackBtn()->isEnabled();
    QTest::keyClick(&dlg, Qt::Key_Escape);
  });
  EXPECT_TRUE(back_on_second);
  EXPECT_EQ(job.PreviewState, kPreviewCancelled);
  EXPECT_TRUE(job.Aborted);
  EXPECT_FALSE(dlg.isVisible());
  EXPECT_FALSE(G().DialogOpen);
}

TEST_F(SharedDialogsTest, PreviewEnterIsNextWhileNextIsEnabled) {
  FakePrintJob job;
  TPreviewDlg dlg(job, job.page);
  WaitWith(dlg, [&] { QTest::keyClick(&dlg, Qt::Key_Return); });
  EXPECT_EQ(job.PreviewState, kPreviewNext);
  EXPECT_FALSE(job.Aborted);
  // With Next disabled the same key cancels the job, so Return has two meanings depending on that
  // button.
  dlg.NextBtn()->setEnabled(false);
  WaitWith(dlg, [&] { QTest::keyClick(&dlg, Qt::Key_Return); });
  EXPECT_EQ(job.PreviewState, kPreviewCancelled);
  EXPECT_TRUE(job.Aborted);
}

TEST_F(SharedDialogsTest, ProgressIsAbortedByTheButtonOrAKey) {
  TPrintProgressDlg dlg;
  dlg.show();
  EXPECT_FALSE(dlg.Aborted());
  QTest::mouseClick(dlg.OKBtn(), Qt::LeftButton);
  EXPECT_TRUE(dlg.Aborted());
  // Asking clears the request: the second call gives false, and the key press below has to raise a
  // new one.
  EXPECT_FALSE(dlg.Aborted());
  QTest::keyClick(&dlg, Qt::Key_A);
  EXPECT_TRUE(dlg.Aborted());
}

// A minimal editor over a string: sel is the caret, and no selection has a length.
class FakeEditor : public ReplaceTarget {
 public:
  std::int32_t SelStart() const override { return sel; }
  std::int32_t SelLength() const override { return 0; }
  void SetSelStart(std::int32_t pos) override { sel = pos; }
  bool Find(const std::string& what, std::uint32_t) override {
    // Searches from the caret and leaves it on the start of the hit, or where it was if there is
    // none. The search flags are ignored.
    const auto at = text.find(what, static_cast<std::size_t>(sel));
    if (at == std::string::npos) return false;
    sel = static_cast<std::int32_t>(at);
    return true;
  }
  void Replace(const ReplaceModel& d) override {
    // Goes on after the inserted text, so a replacement that contains the search text isn't
    // replaced again. For "x = 1; y = x" the hits are at 0 and 11.
    for (auto at = text.find(d.FindText, sel); at != std::string::npos;
         at = text.find(d.FindText, at + d.ReplaceText.size()))
      text.replace(at, d.FindText.size(), d.ReplaceText);
  }
  void Repaint() override {}
  std::string text = "x = 1; y = x";
  std::int32_t sel = 0;
};

TEST_F(SharedDialogsTest, ReplaceAllSaysDoneAndKeepsTheDialogOpen) {
  ReplaceModel model;
  FakeEditor editor;
  TReplaceDialog dlg(model, editor);
  dlg.show();
  EXPECT_EQ(dlg.Cancel()->text(), QStringLiteral("Cancel"));
  QTest::keyClicks(dlg.FindWhat(), QStringLiteral("x"));
  QTest::keyClicks(dlg.ReplaceWith(), QStringLiteral("z"));
  QTest::mouseClick(dlg.ReplaceAll(), Qt::LeftButton);
  EXPECT_EQ(editor.text, "z = 1; y = z");
  // The button changes its caption once something was replaced, while the dialog stays open until
  // it is clicked.
  EXPECT_EQ(dlg.Cancel()->text(), QStringLiteral("Done"));
  EXPECT_TRUE(dlg.isVisible());
  QTest::mouseClick(dlg.Cancel(), Qt::LeftButton);
  EXPECT_FALSE(dlg.isVisible());
  // The search text typed into the dialog ends up in the caller's model and is still there after
  // closing.
  EXPECT_EQ(model.FindText, "x");
}

}  // namespace
}  // namespace kyv
