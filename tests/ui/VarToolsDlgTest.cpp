// VarToolsDlgTest.cpp - Default Info and the Array Editor through the real
// main window: their menu items, the dialogs' OK with a bad entry and a
// good one, and the block the Array Editor writes taken back by one Undo.
#include "DesktopFixture.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <functional>
#include <string>

#include "app/ui/MainWindow.h"
#include "app/ui/TArrayEditorDlg.h"
#include "app/ui/TDefVarInfoDlg.h"
#include "core/model/Globals.h"
#include "editor/ui/TEquationForm.h"
#include "editor/ui/TOwnerDrawMemo.h"
#include "platform/ScriptedServices.h"
#include "ModalPoll.h"

namespace kyv {
namespace KYV_TEST_UID {

// Runs two dialogs from their menu actions and checks what they leave in the global defaults or in
// the equation text. Each dialog test hands its steps to WithDialog, which fills cells and clicks
// OK inside the modal dialog; the checks follow once it has closed. The array tests first give the
// editor a known one-line text, so the written block can be compared exactly.
constexpr int kRowT = 'T' - 'A';

class VarToolsDlgTest : public ScriptedWindowTest {
 protected:
  void SetUp() override {
    DesktopTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(StartScripted(900, 650));
  }
  QAction* Item(const char* name) const {
    return w_->findChild<QAction*>(QString::fromLatin1(name));
  }
  void OpenMenu(const char* name) const {
    QMenu* menu = w_->findChild<QMenu*>(QString::fromLatin1(name));
    ASSERT_NE(menu, nullptr) << name;
    // Emitting the signal by hand runs whatever is connected to the menu's opening without popping
    // it up, so the items' enabled state can be read afterwards.
    emit menu->aboutToShow();
  }
  // Runs `act` on the dialog of type D once it is shown modally by
  // `trigger`; `act` returns whether it is done (else it runs again).
  template <typename D>
  void WithDialog(QAction* trigger, const std::function<bool(D&)>& act) {
    // Has to be queued before the trigger, which does not return while the modal dialog is open.
    WhenModalOpens<D>(act, 500);
    trigger->trigger();
  }
  static void SetCell(QTableWidget* grid, int row, int col, const char* text) {
    // item() returns null for a cell that has no item, so the grid must already have its rows and
    // columns when this is called.
    grid->item(row, col)->setText(QString::fromLatin1(text));
  }
};

TEST_F(VarToolsDlgTest, BothItemsAreOnOnceRegistered) {
  OpenMenu("Options1");
  EXPECT_TRUE(Item("DefaultInfo1")->isEnabled());
  OpenMenu("Edit1");
  EXPECT_TRUE(Item("InsertModifyArray1")->isEnabled());
}

TEST_F(VarToolsDlgTest, DefaultInfoRefusesABadGuessUntilCorrected) {
  G().FormatInfo.Sounds[kSoundError - 1] = 1;
  bool stayed_open = false;
  int bad_row = -1, bad_col = -1;
  WithDialog<TDefVarInfoDlg>(Item("DefaultInfo1"), [&](TDefVarInfoDlg& d) {
    // Row 19 ('T' - 'A') is also the index into DefaultVarInfo read at the end. The units typed
    // here survive the refused OK and are stored by the second one.
    SetCell(d.Grid(), kRowT, kDviColUnits, "K");
    SetCell(d.Grid(), kRowT, kDviColGuess, "abc");
    d.OkButton()->click();
    stayed_open = d.isVisible();
    bad_row = d.Grid()->currentRow();
    bad_col = d.Grid()->currentColumn();
    SetCell(d.Grid(), kRowT, kDviColGuess, "300");
    d.OkButton()->click();
    return true;
  });
  EXPECT_TRUE(stayed_open);
  EXPECT_EQ(bad_row, kRowT);
  EXPECT_EQ(bad_col, kDviColGuess);
  // One beep for two clicks on OK: the refused guess sounds, the corrected one does not.
  EXPECT_EQ(services_->beeps, 1);
  EXPECT_EQ(G().DefaultVarInfo[kRowT].Units, "K");
  EXPECT_EQ(G().DefaultVarInfo[kRowT].Guess, 300.0L);
}

TEST_F(VarToolsDlgTest, ArrayEditorWritesABlockThatOneUndoRemoves) {
  w_->EquationsEditor()->setPlainText(QStringLiteral("a=1\n"));
  QApplication::processEvents();
  std::string refused;
  WithDialog<TArrayEditorDlg>(Item("InsertModifyArray1"),
                              [&](TArrayEditorDlg& d) {
    d.OkButton()->click();  // the prompt is still chosen
    // The check keeps front() off an empty list; with no message, `refused` stays empty and the
    // comparison below fails instead.
    if (!services_->boxes.empty()) refused = services_->boxes.front().text;
    d.NameList()->setEditText(QStringLiteral("X"));
    // One column by three rows: the loop puts 1, 2 and 3 into rows 0 to 2, which come out as
    // X[1..3]=[1,2,3].
    d.ColEdit()->setValue(1);
    d.RowEdit()->setValue(3);
    for (int i = 0; i < 3; ++i)
      SetCell(d.Grid(), i, 0, std::to_string(i + 1).c_str());
    d.OkButton()->click();
    return true;
  });
  EXPECT_EQ(refused, "Please enter the array name.");
  EXPECT_EQ(w_->EquationsEditor()->toPlainText().toStdString(),
            "a=1\n{Array X}\nX[1..3]=[1,2,3]\n{Array X end}\n");
  // The document's own text is compared as well as the editor's, since the block has to reach
  // both.
  EXPECT_EQ(G().EquationsText.Text,
            "a=1\n{Array X}\nX[1..3]=[1,2,3]\n{Array X end}\n");
  w_->EquationsForm()->Undo();
  QApplication::processEvents();
  EXPECT_EQ(w_->EquationsEditor()->toPlainText().toStdString(), "a=1\n");
}

TEST_F(VarToolsDlgTest, ArrayEditorReopensWhereItWasClosedWithOk) {
  w_->EquationsEditor()->setPlainText(QStringLiteral("a=1\n"));
  QApplication::processEvents();
  WithDialog<TArrayEditorDlg>(Item("InsertModifyArray1"),
                              [&](TArrayEditorDlg& d) {
    d.resize(720, 470);
    d.NameList()->setEditText(QStringLiteral("Y"));
    d.RowEdit()->setValue(1);
    d.ColEdit()->setValue(1);
    SetCell(d.Grid(), 0, 0, "5");
    d.OkButton()->click();
    return true;
  });
  QSize reopened;
  std::string name;
  WithDialog<TArrayEditorDlg>(Item("InsertModifyArray1"),
                              [&](TArrayEditorDlg& d) {
    // Nothing is set in this second run before the reads, so the size and the name can only come
    // from the run closed with OK.
    reopened = d.size();
    name = d.NameList()->currentText().toStdString();
    d.reject();
    return true;
  });
  EXPECT_EQ(reopened, QSize(720, 470));
  EXPECT_EQ(name, "Y");
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
