// FormatDialogsTest.cpp - the "Specify Format and Units" dialog and the
// unit list editor through their widgets and through the Solution and
// Equations windows that open them.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QInputDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTabBar>
#include <QTest>
#include <QTextCursor>
#include <QTimer>

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ProgramFixture.h"
#include "TempDir.h"
#include "app/CalculationCommands.h"
#include "core/document/VariableTable.h"
#include "core/model/Globals.h"
#include "editor/ui/TEquationForm.h"
#include "editor/ui/TOwnerDrawMemo.h"
#include "platform/ui/QtText.h"
#include "solution/ui/FormatDialogHooks.h"
#include "solution/ui/TFormatSolnDlg.h"
#include "solution/ui/TSelUnitsDlg.h"
#include "solution/ui/TSolutionForm.h"

namespace kyv {
namespace KYV_TEST_UID {

// Answers the modal dialogs as they open, in order: each answer gets the
// dialog that is up and returns true once it has dealt with it.
class ModalAnswers {
 public:
  using Answer = std::function<bool(QWidget*)>;
  // The timer also ticks in the nested event loop of a modal dialog. That is how an answer gets to
  // run while the test is still inside the call that opened the dialog.
  explicit ModalAnswers(QObject* owner) : timer_(new QTimer(owner)) {
    QObject::connect(timer_, &QTimer::timeout, timer_, [this] {
      QWidget* w = QApplication::activeModalWidget();
      // With no modal dialog up, or no answer left, the tick does nothing. A dialog that nobody
      // answers therefore stays open and holds up the test.
      if (w == nullptr || answers_.empty()) return;
      // An answer that returns false stays at the front and is tried again at the next tick. It is
      // removed only after it has returned, so the function object is not destroyed while it runs.
      if (answers_.front()(w)) {
        answers_.pop_front();
        ++answered_;
      }
    });
    timer_->start(5);
  }
  // Must be called before the action that opens the dialog, as that action does not return until
  // the dialog is closed.
  void Add(Answer a) { answers_.push_back(std::move(a)); }
  // Tests compare this count because the expectations inside an answer are never checked if its
  // dialog does not open.
  int Answered() const { return answered_; }

 private:
  QTimer* timer_;
  std::deque<Answer> answers_;
  int answered_ = 0;
};

// Dlg is named by the caller, as in On<TFormatSolnDlg>(...), since it cannot be deduced from a
// lambda.
template <class Dlg>
ModalAnswers::Answer On(std::function<void(Dlg&)> act) {
  return [act](QWidget* w) {
    auto* d = dynamic_cast<Dlg*>(w);
    // Another kind of dialog is up, so the answer is kept for later.
    if (d == nullptr) return false;
    // A failed ASSERT inside act only leaves act, so the answer still counts as given.
    act(*d);
    return true;
  };
}

// Qt emits activated() for a user's choice but not for setCurrentIndex(), so it is emitted by hand
// to reach the slots that listen for it.
static void Choose(QComboBox* box, int index) {
  box->setCurrentIndex(index);
  emit box->activated(index);
}

// Runs the program's globals with a real Solution and Equations window in an MDI area. A test
// usually calls Solve() first, which also paints the Solution window, and then either builds a
// dialog with Dialog() or queues answers and opens one through a window.
class FormatDialogsTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    G().MainBlock->UnitInfo = G().UnitInfo;
    // The unit list dialogs show these sorted without regard to case, as kg, kPa, m, and the tests
    // pick rows by that order.
    G().DefaultUnitsList = {"kPa", "m", "kg"};
    area_ = std::make_unique<QMdiArea>();
    area_->resize(800, 600);
    area_->show();
    solution_ = new TSolutionForm(area_.get());  // owned by the area
    equations_ = new TEquationForm(area_.get());
    InstallSolutionFormatDialog(*solution_);
    // The hooks have to be installed before a test opens a dialog through either window.
    InstallEquationFormatDialogs(*equations_, *solution_);
    answers_ = std::make_unique<ModalAnswers>(area_.get());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(area_.get()));
  }
  void TearDown() override {
    answers_.reset();
    // Deletes the child windows too, so solution_ and equations_ must not be used after this.
    area_.reset();
  }

  // Solves the text, then shows and paints the Solution window. The paint matters: Over() reads
  // the rectangles and Drawn() the texts that it leaves behind.
  void Solve(const std::string& equations) {
    SetEquations(equations);
    (void)RunSolveCommand(CalcWindowsRec{});
    ASSERT_FALSE(HasError()) << ErrorNumber();
    solution_->Show();
    solution_->SubWindow()->resize(600, 400);
    solution_->FormActivate();
    clock().AdvanceMs(150);
    // repaint() paints at once, where update() would only queue the paint for the event loop.
    solution_->Viewport()->repaint();
  }

  // GetVarNo is given no block, so the main block is made the current one first. That change to
  // the global stays after the call.
  static std::int32_t Var(const std::string& name) {
    G().CurrentBlock = G().MainBlock;
    return GetVarNo(name);
  }
  // Returns the live record, so a test that assigns to it changes the program itself. The name
  // must belong to an existing variable.
  static VariableRec& At(const std::string& name) {
    return *VariableAt(*G().MainBlock, Var(name));
  }

  // Gives the middle of the entry as last painted. A rectangle still equal to TRect{} means that
  // the entry was not drawn, and the expectation then names the variable.
  QPoint Over(const std::string& name) const {
    const TRect& r = At(name).SolnRect;
    EXPECT_NE(r, TRect{}) << name;
    return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
  }
  // The texts the Solution window drew last.
  std::string Drawn() const {
    std::string all;
    // The line break after each item keeps a search from matching across two neighbouring texts.
    for (const DisplayItem& i : solution_->LastDisplay().Items)
      (all += i.Text) += '\n';
    return all;
  }
  // The dialog on main-program variable `name`, not run.
  std::unique_ptr<TFormatSolnDlg> Dialog(const std::string& name) {
    G().CurrentBlock = G().MainBlock;
    return std::make_unique<TFormatSolnDlg>(
        nullptr,
        FormatDialogRequest{Var(name), 0, name, nullptr, G().MainBlock}, "Main",
        false, backup_);
  }

  std::unique_ptr<QMdiArea> area_;
  TSolutionForm* solution_ = nullptr;
  TEquationForm* equations_ = nullptr;
  std::unique_ptr<ModalAnswers> answers_;
  // Passed to the dialogs that Dialog() builds.
  std::vector<FormatUndoRec> backup_;
};

TEST_F(FormatDialogsTest, HiddenAndTimeStyleSetTheBoxes) {
  Solve("A = 1.25\nB = 2\n");
  auto dlg = Dialog("A");
  EXPECT_TRUE(dlg->StyleBox->isEnabled());
  Choose(dlg->StyleBox, 5);  // Time
  EXPECT_EQ(dlg->DigitBox->count(), 2);
  EXPECT_EQ(dlg->DigitBox->itemText(0), "Hr:Min");
  EXPECT_EQ(dlg->DigitBox->itemText(1), "Hr:Min:Sec");
  // Hiding the variable switches off the style, digit and complex boxes, but the Time style chosen
  // just before must still be stored by OK.
  Choose(dlg->HighlightBox, 4);  // "-"
  EXPECT_FALSE(dlg->StyleBox->isEnabled());
  EXPECT_FALSE(dlg->DigitBox->isEnabled());
  EXPECT_FALSE(dlg->ComplexBox->isEnabled());
  dlg->OKBtn->click();
  EXPECT_EQ(dlg->result(), QDialog::Accepted);
  // Only the last decimal digit of Show is compared; it is 0 for a hidden variable.
  EXPECT_EQ(At("A").Show % 10, 0);
  EXPECT_EQ(At("A").DisplayF.Style, DecStyle::TimeForm);
  // Either of the two Time entries is accepted, as the test did not pick one.
  EXPECT_GE(At("A").DisplayF.Digits, 1);
  EXPECT_LE(At("A").DisplayF.Digits, 2);
  // A second dialog reads the stored record back.
  EXPECT_EQ(Dialog("A")->HighlightBox->currentText(), "Hidden");
}

TEST_F(FormatDialogsTest, InconsistentAlternateUnitsKeepTheDialogOpen) {
  Solve("A = 1.25\n");
  At("A").Units = "m";
  auto dlg = Dialog("A");
  // Shown because the visibility and the focus are checked below, which a dialog that was never
  // shown could not answer.
  dlg->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(dlg.get()));
  dlg->AltUnitsEdit->setText(QStringLiteral("s"));
  // Read just before the click, so that only a beep from this OK is counted.
  const int beeps = services().beeps;
  dlg->OKBtn->click();
  EXPECT_TRUE(dlg->isVisible());
  EXPECT_EQ(dlg->focusWidget(), dlg->AltUnitsEdit);
  EXPECT_EQ(services().beeps, beeps + 1);
  // A refused OK writes nothing to the variable. Feet, tried next, measure length like the metres
  // in Units and are accepted.
  EXPECT_EQ(At("A").AltUnits, "");
  dlg->AltUnitsEdit->setText(QStringLiteral("ft"));
  dlg->OKBtn->click();
  EXPECT_FALSE(dlg->isVisible());
  EXPECT_EQ(At("A").AltUnits, "ft");
}

TEST_F(FormatDialogsTest, DoubleClickChangeDigitsRepaintsTheEntry) {
  Solve("A = 1.23456789\nB = 2\n");
  // The rounded text must be absent before the change, or finding it at the end would prove
  // nothing.
  ASSERT_EQ(Drawn().find("1.23457"), std::string::npos) << Drawn();
  answers_->Add(On<TFormatSolnDlg>([](TFormatSolnDlg& d) {
    EXPECT_EQ(d.windowTitle(), "Specify Format and Units for A");
    Choose(d.StyleBox, 2);  // Fixed Decimal
    // In the Fixed Decimal style the index equals the number of digits, so 5 turns 1.23456789 into
    // 1.23457.
    Choose(d.DigitBox, 5);
    d.OKBtn->click();
  }));
  // Over() relies on the paint made in Solve(). The call returns only after the queued answer has
  // closed the dialog.
  QTest::mouseDClick(solution_->Viewport(), Qt::LeftButton, {}, Over("A"));
  EXPECT_EQ(answers_->Answered(), 1);
  EXPECT_EQ(At("A").DisplayF, (DecForm{DecStyle::FixedDecimal, 5}));
  // Drawn() reports the last paint, so the window is painted again before looking.
  solution_->Viewport()->repaint();
  EXPECT_NE(Drawn().find("1.23457"), std::string::npos) << Drawn();
}

TEST_F(FormatDialogsTest, EnterAndPropertiesOpenTheDialog) {
  Solve("A = 1\nB = 2\n");
  At("B").KeyVarNo = 1;
  solution_->FormActivate();
  answers_->Add(On<TFormatSolnDlg>([](TFormatSolnDlg& d) { d.reject(); }));
  At("A").Show = -1;  // selected
  QTest::keyClick(solution_->Viewport(), Qt::Key_Return);
  EXPECT_EQ(answers_->Answered(), 1);

  // On the Key Variables tab the pop-up's Properties opens it.
  for (int i = 0; i < solution_->TabControl->count(); ++i)
    if (solution_->TabControl->tabText(i) == "Key Variables")
      solution_->TabControl->setCurrentIndex(i);
  solution_->Viewport()->repaint();
  // The selection is set in the model directly instead of by a click on the row.
  solution_->Model().SelectedVarNo = Var("B");
  solution_->Model().SelectedKeyVarNo = 1;
  answers_->Add(On<TFormatSolnDlg>([](TFormatSolnDlg& d) {
    EXPECT_TRUE(d.KeyVarBox->isChecked());
    d.reject();
  }));
  // The pop-up menu is not opened here, so its action is enabled and triggered by hand.
  solution_->Properties1->setEnabled(true);
  solution_->Properties1->trigger();
  EXPECT_EQ(answers_->Answered(), 2);
}

TEST_F(FormatDialogsTest, AddKeyVariableAppendsThePick) {
  Solve("Alpha = 1\nBeta = 2\nGamma = 3\n");
  At("Alpha").KeyVarNo = 1;
  solution_->FormActivate();
  answers_->Add(On<TFormatSolnDlg>([](TFormatSolnDlg& d) {
    // Alpha is a key variable already, which leaves Beta and Gamma to pick from, and row 1 is
    // Gamma.
    ASSERT_EQ(d.PickList->count(), 2);
    d.PickList->setCurrentRow(1);
    EXPECT_EQ(d.CommentMemo->toPlainText(),
              "Enter key variable comment for Gamma");
    d.CommentMemo->setPlainText(QStringLiteral("third"));
    d.OKBtn->click();
  }));
  solution_->Model().SelectedKeyVarNo = 2;
  solution_->AddKeyVariable1->setEnabled(true);
  solution_->AddKeyVariable1->trigger();
  EXPECT_EQ(answers_->Answered(), 1);
  ASSERT_FALSE(G().KeyVarList.empty());
  EXPECT_EQ(G().KeyVarList.back(), Var("Gamma"));
  // The comments are indexed by variable number, not by place in KeyVarList.
  EXPECT_EQ(G().KeyVarComments[static_cast<std::size_t>(Var("Gamma"))],
            "third");
}

TEST_F(FormatDialogsTest, PickerWithNothingToPickHasOKDisabled) {
  Solve("Alpha = 1\n");
  At("Alpha").KeyVarNo = 1;
  solution_->FormActivate();
  answers_->Add(On<TFormatSolnDlg>([](TFormatSolnDlg& d) {
    EXPECT_EQ(d.PickList->count(), 0);
    EXPECT_FALSE(d.OKBtn->isEnabled());
    d.OKBtn->click();  // disabled: nothing happens
    EXPECT_TRUE(d.isVisible());
    // AddKeyVariable() below waits for the dialog, so the answer has to close it.
    d.CancelBtn->click();
  }));
  EXPECT_FALSE(solution_->Model().AddKeyVariable());
  EXPECT_EQ(answers_->Answered(), 1);
  EXPECT_EQ(G().KeyVarList, (std::vector<std::int32_t>{Var("Alpha")}));
}

TEST_F(FormatDialogsTest, EquationsVariableInfoAndEnterUnits) {
  Solve("xval = 2\ny = xval + 1\n");
  equations_->Show();
  // The text is put into the document and then loaded, so that the memo has the characters the
  // offsets below refer to.
  G().EquationsText.Text = "xval = 2\ny = xval + 1\n";
  equations_->LoadDocumentText();
  TOwnerDrawMemo* memo = equations_->theEditor();
  QTextCursor c = memo->textCursor();
  // Offsets 0 to 4 select "xval", the variable the dialog is to open for.
  c.setPosition(0);
  c.setPosition(4, QTextCursor::KeepAnchor);
  memo->setTextCursor(c);
  answers_->Add(On<TFormatSolnDlg>([](TFormatSolnDlg& d) {
    EXPECT_EQ(d.windowTitle(), "Specify Format and Units for xval");
    // The brackets are typed on purpose: the stored unit is checked to be kJ without them.
    d.UnitsEdit->setText(QStringLiteral("[kJ]"));
    d.OKBtn->click();
  }));
  equations_->OpenVariableInfo();
  EXPECT_EQ(answers_->Answered(), 1);
  EXPECT_EQ(At("xval").Units, "kJ");

  // "xval = 2" has eight characters. Without KeepAnchor the earlier selection is dropped, leaving
  // a bare cursor at the end of the value.
  c.setPosition(8);  // after "xval = 2"
  memo->setTextCursor(c);
  answers_->Add(On<TSelUnitsDlg>([](TSelUnitsDlg& d) {
    const auto found = d.UnitsList->findItems("kPa", Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1);
    d.UnitsList->setCurrentItem(found[0]);
    d.PasteBtn->click();
  }));
  equations_->EnterUnitsAtCursor();
  EXPECT_EQ(answers_->Answered(), 2);
  EXPECT_NE(G().EquationsText.Text.find("xval = 2[kPa]"), std::string::npos)
      << G().EquationsText.Text;
}

TEST_F(FormatDialogsTest, UnitsListOfTheFormatDialogFillsTheFocusedEdit) {
  Solve("A = 1\n");
  At("A").Units = "m";
  auto dlg = Dialog("A");
  dlg->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(dlg.get()));
  // Leaves room above the dialog for the list, which is expected 36 pixels higher.
  dlg->move(120, 200);
  QTest::qWait(20);
  // Beside the dialog: right of the group, 36 pixels above the dialog.
  const QPoint beside(dlg->x() + dlg->FormatGroup->width() + 5, dlg->y() - 36);
  const QRect screen = dlg->screen()->availableGeometry();
  // The answer captures screen and beside by reference, which works because it runs inside
  // UnitsListClick(), while both still exist.
  answers_->Add(On<TSelUnitsDlg>([&](TSelUnitsDlg& d) {
    EXPECT_TRUE(screen.contains(d.geometry())) << d.x() << "," << d.y();
    // Where the list would not fit beside the dialog, only its being on the screen is checked.
    if (screen.contains(QRect(beside, d.size()))) {
      EXPECT_EQ(d.pos(), beside);
    }
    d.UnitsList->setCurrentRow(0);  // "kg"
    d.PasteBtn->click();
  }));
  dlg->UnitsListClick();
  EXPECT_EQ(dlg->UnitsEdit->text(), "kg");

  // A double click on the alternate units puts the choice there.
  answers_->Add(On<TSelUnitsDlg>([](TSelUnitsDlg& d) {
    d.UnitsList->setCurrentRow(2);  // "m"
    d.PasteBtn->click();
  }));
  QTest::mouseDClick(dlg->AltUnitsEdit, Qt::LeftButton);
  EXPECT_EQ(dlg->AltUnitsEdit->text(), "m");
  // The second choice went to the alternate units alone.
  EXPECT_EQ(dlg->UnitsEdit->text(), "kg");
  EXPECT_EQ(answers_->Answered(), 2);
}

TEST_F(FormatDialogsTest, UnitListEditor) {
  {  // Paste with nothing selected
    TSelUnitsDlg d;
    EXPECT_FALSE(d.ExitBtn->isEnabled());
    // The dialog was never run; the click sets the result directly, and with no row selected Units
    // stays empty.
    d.PasteBtn->click();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(d.Units, "");
  }
  {  // an entry listed in another case
    TSelUnitsDlg d;
    answers_->Add(On<QInputDialog>([](QInputDialog& in) {
      EXPECT_EQ(in.windowTitle(), "New Unit String");
      in.setTextValue(QStringLiteral("KPA"));
      in.accept();
    }));
    d.AddNewBtn->click();
    // "KPA" differs from the listed "kPa" only in case, so it is not added and the count stays at
    // 3. Exit becomes available all the same.
    EXPECT_EQ(d.UnitsList->count(), 3);
    EXPECT_TRUE(d.ExitBtn->isEnabled());
  }
  // Save closes with Retry and names the file; Load reads it back.
  TempDir dir;
  const std::filesystem::path file = dir.path() / "my.unt";
  {
    TSelUnitsDlg d;
    d.ClearAllBtn->click();
    // The file dialogs take their answer from this list, so the path is queued before the click.
    services().chosen_files.push_back(file);
    d.SaveBtn->click();
    EXPECT_EQ(d.result(), TSelUnitsDlg::kRetry);
    EXPECT_EQ(services().save_dialogs.back().title, "Save Units List File as");
    // The list was cleared before Save, and Save carries that empty list over to the program's
    // default.
    EXPECT_TRUE(G().DefaultUnitsList.empty());
  }
  {  // a failed save is reported and keeps the editor open
    // plain.txt is an ordinary file, so a path that treats it as a folder cannot be created,
    // whatever the user's rights are.
    std::ofstream(dir.path() / "plain.txt") << "x";
    TSelUnitsDlg d;
    d.show();
    const std::size_t boxes = services().boxes.size();
    services().chosen_files.push_back(dir.path() / "plain.txt" / "a.unt");
    d.SaveBtn->click();
    EXPECT_TRUE(d.isVisible());
    ASSERT_EQ(services().boxes.size(), boxes + 1);
    EXPECT_NE(services().boxes.back().text.find("a.unt"), std::string::npos)
        << services().boxes.back().text;
    // The failure is told in a message box and does not stay behind as a program error.
    EXPECT_FALSE(HasErrorOrWarning());
    d.CancelBtn->click();
  }
  // Written out of order, so that Btu in row 0 shows that the loaded list is sorted.
  std::ofstream(dir.path() / "other.unt") << "psia\nBtu\n";
  TSelUnitsDlg d;
  services().chosen_files.push_back(dir.path() / "other.unt");
  d.LoadBtn->click();
  EXPECT_EQ(d.UnitsList->count(), 2);
  EXPECT_EQ(d.UnitsList->item(0)->text(), "Btu");
  EXPECT_EQ(d.windowTitle().toStdString(), (dir.path() / "other.unt").string());
  d.CancelBtn->click();
  // Cancel discards the loaded units: the default is still the empty list that Save left.
  EXPECT_TRUE(G().DefaultUnitsList.empty());
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
