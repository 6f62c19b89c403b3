// VarInfoRenameDlgTest.cpp - renaming in the Variable Information dialog of
// the desktop: OK carries the new names into the Equations window as one
// step of its undo ring; a refused name shows its message and keeps the
// dialog open.
#include "DesktopFixture.h"

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>
#include <string>

#include "app/ui/MainWindow.h"
#include "core/model/Globals.h"
#include "editor/ui/TEquationForm.h"
#include "editor/ui/TOwnerDrawMemo.h"
#include "varinfo/VarInfoModel.h"
#include "varinfo/ui/TVarInfoDlg.h"

namespace kyv {
namespace KYV_TEST_UID {

// Drives renaming from an edited name cell through OK to the equation text. The fixture loads and
// checks three equations before each test, so x, y and z exist as variables when the dialog opens.
// Triggering the menu action returns only after the modal dialog has closed, so a test queues its
// steps with WhenShown first and then calls OpenVariableInfo. What the steps see comes back
// through captured locals.
constexpr int kDialogPolls = 300;
// The braces mention x as well, so the text also shows whether a rename leaves a comment alone.
constexpr char kText[] = "x = 2 {x}\ny = x + 1\nz = y*x\n";

class VarInfoRenameDlgTest : public ScriptedWindowTest {
 protected:
  void SetUp() override {
    DesktopTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(StartScripted(900, 650));
    w_->EquationsEditor()->setPlainText(QString::fromLatin1(kText));
    w_->OnCheckFormat();
    services_->boxes.clear();
  }
  // Runs `act` on the dialog once it is shown modally; `act` closes it.
  void WhenShown(std::function<void(TVarInfoDlg&)> act,
                 int polls = kDialogPolls) {
    // With polls_ as the timer's context, a poll still pending when the fixture is destroyed is
    // dropped instead of calling `act` with references to dead locals.
    QTimer::singleShot(10, polls_.get(), [this, act, polls] {
      auto* dialog =
          dynamic_cast<TVarInfoDlg*>(QApplication::activeModalWidget());
      if (dialog == nullptr) {
        if (polls > 0) WhenShown(act, polls - 1);
        return;
      }
      act(*dialog);
    });
  }
  static void TypeName(TVarInfoDlg& d, const std::string& row,
                       const char* name) {
    VarInfoModel& m = d.Model();
    // Rows are matched by the name they show now, so a row already retyped is found only under its
    // new name; an unknown name changes nothing.
    for (std::int32_t r = 0; r < m.Entries(); ++r)
      if (m.Cell(r, kVarInfoName, false).Text == row)
        d.Grid->model()->setData(d.Grid->model()->index(r, kVarInfoName),
                                 QString::fromLatin1(name), Qt::EditRole);
  }
  void OpenVariableInfo() {
    w_->PrepareOptionsMenu();
    w_->findChild<QAction*>(QStringLiteral("VariableInformation1"))->trigger();
  }
  std::string EditorText() const {
    return w_->EquationsEditor()->toPlainText().toStdString();
  }
  std::unique_ptr<QObject> polls_ = std::make_unique<QObject>();
};

TEST_F(VarInfoRenameDlgTest, OkRenamesAndOneUndoTakesItBack) {
  bool closed = false;
  WhenShown([&](TVarInfoDlg& d) {
    TypeName(d, "x", "p");
    TypeName(d, "y", "q");
    d.OKBtn->click();
    closed = !d.isVisible();
  });
  OpenVariableInfo();
  EXPECT_TRUE(closed);
  ASSERT_EQ(services_->boxes.size(), 2u);
  EXPECT_EQ(services_->boxes[0].text,
            "Change every occurrence of variable x to p?");
  EXPECT_EQ(services_->boxes[1].text,
            "Change every occurrence of variable y to q?");
  services_->boxes.clear();
  // Both uses of x and both of y change, y*x becoming q*p, while {x} keeps its old name.
  EXPECT_EQ(EditorText(), "p = 2 {x}\nq = p + 1\nz = q*p\n");
  EXPECT_TRUE(G().EquationsText.Modified);
  w_->EquationsForm()->Undo();
  EXPECT_EQ(EditorText(), kText);
}

TEST_F(VarInfoRenameDlgTest, ARefusedNameShowsItsMessageAndStays) {
  bool open_after_ok = false;
  std::string cell;
  WhenShown([&](TVarInfoDlg& d) {
    // The second row already holds y, so this name collides.
    TypeName(d, "x", "y");
    d.OKBtn->click();
    open_after_ok = d.isVisible();
    cell =
        d.Grid->model()->index(0, kVarInfoName).data().toString().toStdString();
    // The refused OK left the dialog open, so it has to be closed here for the trigger to return.
    d.reject();
  });
  OpenVariableInfo();
  EXPECT_TRUE(open_after_ok);
  EXPECT_EQ(cell, "y");
  ASSERT_EQ(services_->boxes.size(), 1u);
  EXPECT_EQ(services_->boxes[0].text,
            "Variable x cannot be changed to y because variable y is already "
            "defined.");
  EXPECT_EQ(EditorText(), kText);
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
