// UnitsDialogsTest.cpp - Options > Unit Conversion Info and Options >
// Constants in the main window: the items are on, the dialogs show the
// shipped units and constants, a factor, Copy, Paste, Add and Done.
#include "DesktopFixture.h"

#include <QAction>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include "ModalPoll.h"
#include "app/ui/MainWindow.h"
#include "core/model/Globals.h"
#include "editor/ui/TOwnerDrawMemo.h"
#include "units/ConvertInfoModel.h"
#include "units/ui/TConstantDlg.h"
#include "units/ui/TConvertInfoDlg.h"
#include "units/ui/TNewConstDlg.h"

#include <string>

namespace kyv {
namespace KYV_TEST_UID {

// Opens the unit conversion and constants dialogs from their menu items and works them with mouse
// clicks while they are modal. Each handler is registered before the item is triggered, because
// trigger() does not return until the dialog has ended. What a dialog hands back is read
// afterwards from the scripted clipboard, the editor or the global list of constants. The set-up
// resets the chosen dimension, which would otherwise carry over between openings.
class UnitsDialogsTest : public ScriptedWindowTest {
 protected:
  void SetUp() override {
    DesktopTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(StartScripted(900, 700));
    w_->OnShowEquations();
    ResetConvertInfoDimension();
  }

  QAction* Item(const char* name) const {
    return w_->findChild<QAction*>(QString::fromLatin1(name));
  }

  // Clicks the row of `list` whose text is `text`, as a user would.
  static bool ClickRow(QListWidget* list, const QString& text) {
    const auto found = list->findItems(text, Qt::MatchExactly);
    if (found.isEmpty()) return false;
    // The row must be in view first, since its rectangle is given in viewport coordinates and a
    // click outside the viewport would miss it. The viewport is also the widget that takes an item
    // view's mouse events.
    list->scrollToItem(found[0]);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(found[0]).center());
    return true;
  }
};

TEST_F(UnitsDialogsTest, ConversionInfoShowsTheFactorAndCopiesAUnit) {
  ASSERT_NE(Item("UnitConversionInfo1"), nullptr);
  // Sends the signal that comes before the menu is shown, so the item states are up to date
  // without a popup being opened.
  emit w_->findChild<QMenu*>(QStringLiteral("Options1"))->aboutToShow();
  EXPECT_TRUE(Item("UnitConversionInfo1")->isEnabled());
  bool seen = false;
  WhenModalOpens<TConvertInfoDlg>([&seen](TConvertInfoDlg& d) {
    seen = true;
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Unit Conversion Information"));
    EXPECT_EQ(d.DimensionBox()->currentItem()->text(),
              QStringLiteral("Length"));
    EXPECT_EQ(d.DLabel()->text(), QStringLiteral("(L)"));
    // Nothing is selected yet, so there is no unit to copy.
    EXPECT_FALSE(d.CopyBtn()->isEnabled());
    // The order of the clicks matters: the first unit goes on the left of the upper line, and the
    // lower line gives the inverse.
    ASSERT_TRUE(ClickRow(d.UnitsBox(), QStringLiteral("m")));
    ASSERT_TRUE(ClickRow(d.UnitsBox(), QStringLiteral("ft")));
    // 1 / 0.3048 (international foot, exact) = 3.2808399.
    EXPECT_EQ(d.ConvValue()->text(), QStringLiteral("1 m = 3.2808399 ft"));
    EXPECT_EQ(d.ConInvValue()->text(), QStringLiteral("1 ft = 0.3048 m"));
    // A second click on a selected row releases it. Only ft is left, and with a single unit Copy
    // comes on.
    ASSERT_TRUE(ClickRow(d.UnitsBox(), QStringLiteral("m")));  // let go
    EXPECT_TRUE(d.CopyBtn()->isEnabled());
    // Area lists the Length units squared after its own.
    ASSERT_TRUE(ClickRow(d.DimensionBox(), QStringLiteral("Area")));
    EXPECT_FALSE(d.UnitsBox()->findItems(QStringLiteral("ft^2"),
                                         Qt::MatchExactly).isEmpty());
    // Choosing Area has replaced the list of units, so the unit to copy is selected anew.
    ASSERT_TRUE(ClickRow(d.UnitsBox(), QStringLiteral("ft^2")));
    QTest::mouseClick(d.CopyBtn(), Qt::LeftButton);
  });
  Item("UnitConversionInfo1")->trigger();
  EXPECT_TRUE(seen);
  EXPECT_EQ(services_->clipboard, "ft^2");
}

TEST_F(UnitsDialogsTest, ConstantsPasteANameAndDoneUndoesAnAdd) {
  ASSERT_NE(Item("Constants1"), nullptr);
  emit w_->findChild<QMenu*>(QStringLiteral("Options1"))->aboutToShow();
  EXPECT_TRUE(Item("Constants1")->isEnabled());
  // The number of constants is read from the program and not written into the test, so constants
  // can be added to the list without changing it.
  const std::size_t shipped = G().ConstantList.size();
  ASSERT_GT(shipped, 1u);

  // Add a constant, then Cancel: the list is as it was.
  bool seen = false;
  WhenModalOpens<TConstantDlg>([&](TConstantDlg& d) {
    seen = true;
    EXPECT_EQ(d.Grid()->rowCount(), static_cast<int>(shipped));
    EXPECT_TRUE(d.Grid()->horizontalHeader()->font().bold());
    EXPECT_TRUE(d.PasteBtn()->isVisible());
    EXPECT_FALSE(d.StoreBtn()->isVisible());
    // Takes the place of showing the entry dialog. It fills in the fields, calls OK directly and
    // returns the result, so no second modal dialog has to be handled.
    d.ShowNewConst = [](TNewConstDlg& n) {
      n.NameE()->setText(QStringLiteral("len#"));
      n.SIValueE()->setText(QStringLiteral("1"));
      n.SIUnitsE()->setText(QStringLiteral("m"));
      n.EngUnitsE()->setText(QStringLiteral("ft"));
      EXPECT_TRUE(n.ConvertBtn()->isEnabled());
      n.OKBtnClick();
      return n.result();
    };
    QTest::mouseClick(d.AddBtn(), Qt::LeftButton);
    EXPECT_EQ(d.Grid()->rowCount(), static_cast<int>(shipped + 1));
    // The added constant becomes the current row, wherever it lies in the grid.
    EXPECT_EQ(d.Grid()->item(d.Grid()->currentRow(), 0)->text(),
              QStringLiteral("len#"));
    // After an addition Paste gives way to Store and Done turns into Cancel, so the changed list
    // must be either kept or dropped.
    EXPECT_FALSE(d.PasteBtn()->isVisible());
    EXPECT_TRUE(d.StoreBtn()->isVisible());
    EXPECT_EQ(d.DoneBtn()->text(), QStringLiteral("Cancel"));
    // The same button as Done, but now it cancels. The count after the dialog must be the one from
    // before the addition.
    QTest::mouseClick(d.DoneBtn(), Qt::LeftButton);
  });
  Item("Constants1")->trigger();
  EXPECT_TRUE(seen);
  EXPECT_EQ(G().ConstantList.size(), shipped);

  // Sort by name and paste the first: the name lands at the caret.
  w_->SetEquationsText("x = ");
  QTextCursor c = w_->EquationsEditor()->textCursor();
  // The caret goes to the end so that the pasted name follows "x = " and does not land in front of
  // it.
  c.movePosition(QTextCursor::End);
  w_->EquationsEditor()->setTextCursor(c);
  std::string first;
  WhenModalOpens<TConstantDlg>([&first](TConstantDlg& d) {
    // Sorting comes first, because it decides which constant is in row 0 when the name is read.
    d.GridHeaderClick(0);
    first = d.Grid()->item(0, 0)->text().toStdString();
    d.Grid()->setCurrentCell(0, 0);
    QTest::mouseClick(d.PasteBtn(), Qt::LeftButton);
  });
  Item("Constants1")->trigger();
  // An empty name would make the comparison below pass without anything having been pasted.
  ASSERT_FALSE(first.empty());
  EXPECT_EQ(w_->EquationsEditor()->toPlainText().toStdString(),
            "x = " + first);
  // Paste puts the name on the clipboard as well as into the editor.
  EXPECT_EQ(services_->clipboard, first);
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
