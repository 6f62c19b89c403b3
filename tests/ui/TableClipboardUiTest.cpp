// TableClipboardUiTest.cpp - the table window's clipboard commands through
// the main window and the real clipboard: the Edit menu following the
// selection and the clipboard's formats, Ctrl+C and Ctrl+V reaching the
// grid, and a copied block pasted into the Equations window as text.
#include "DesktopFixture.h"

#include <QAbstractButton>
#include <QAction>
#include <QButtonGroup>
#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <cmath>
#include <memory>
#include <string>

#include "app/ui/MainWindow.h"
#include "core/model/Globals.h"
#include "core/model/TableRecs.h"
#include "editor/ui/TOwnerDrawMemo.h"
#include "tables/TableClipboard.h"
#include "tables/TableForm.h"
#include "tables/TableTabs.h"
#include "tables/ui/TLookupTablePaste.h"
#include "tables/ui/TTableForm.h"
#include "tables/ui/TableGridModel.h"

namespace kyv {
namespace KYV_TEST_UID {

// A value pasted back from the tables' own format keeps 14 significant
// digits; the shown text has 3.
constexpr Real kFourteenDigits = 1e-13L;

class TableClipboardUiTest : public DesktopTest {
 protected:
  void SetUp() override {
    DesktopTest::SetUp();
    w_ = StartMainWindow(1000, 700);
    ASSERT_NE(w_, nullptr);
    QApplication::clipboard()->clear();
  }
  // Later tests expect an empty clipboard.
  void TearDown() override { QApplication::clipboard()->clear(); }

  // A Lookup table of 4 rows x 3 on screen, titled "A [m]", "B", "C",
  // three decimals: A1 = 1/3, B1 = 2.
  TTableForm* Lookup() {
    Globals& g = G();
    g.TableNR[kLookupKind] = 4;
    g.TableNC[kLookupKind] = 3;
    TableFormRec* form = CreateTableWindow(kLookupKind);
    auto& links = CurrentTableOf(*form)->Links;
    links[0]->Title = "A\r[m]";
    links[1]->Title = "B";
    for (const auto& link : links) link->LForm = {DecStyle::FixedDecimal, 3};
    links[0]->Data[0] = 1.0L / 3.0L;
    links[1]->Data[0] = 2.0L;
    auto* window = w_->findChild<TTableForm*>(
        QStringLiteral("TableForm%1").arg(kLookupKind));
    if (window == nullptr) return nullptr;
    window->Sync();
    window->Show();
    window->BringToFront();
    w_->activateWindow();
    if (!QTest::qWaitForWindowActive(w_)) return nullptr;
    window->Grid->setFocus();
    QApplication::processEvents();
    return window;
  }
  static TableFormRec& Form() { return *TableForms()[kLookupKind]; }
  static Real Cell(std::int32_t row, std::int32_t col) {
    return G().TableLists[kLookupKind][0]->Links[col - 1]->Data[row - 1];
  }
  QAction* Item(const char* name) const {
    return w_->findChild<QAction*>(QString::fromLatin1(name));
  }
  void Select(TTableForm* t, TRect sel) {
    Form().Selection = sel;
    t->ShowSelection();
    t->Grid->setFocus();
  }

  MainWindow* w_ = nullptr;
};

TEST_F(TableClipboardUiTest, EditMenuFollowsSelectionAndClipboardFormats) {
  TTableForm* t = Lookup();
  ASSERT_NE(t, nullptr);
  Select(t, TRect{1, 1, 2, 2});
  w_->PrepareEditMenu();
  for (const char* name : {"Cut1", "Copy1", "CopyWHeaders"})
    EXPECT_TRUE(Item(name)->isEnabled()) << name;
  EXPECT_FALSE(Item("Paste1")->isEnabled()) << "empty clipboard";

  auto* data = new QMimeData;  // the clipboard takes it
  data->setData(QString::fromLatin1(kMimeTableData), QByteArray("5"));
  QApplication::clipboard()->setMimeData(data);
  w_->PrepareEditMenu();
  EXPECT_TRUE(Item("Paste1")->isEnabled()) << "the tables' own format alone";
}

TEST_F(TableClipboardUiTest, CtrlCAndCtrlVReachTheGrid) {
  TTableForm* t = Lookup();
  ASSERT_NE(t, nullptr);
  Select(t, TRect{1, 1, 2, 1});
  QTest::keyClick(t->Grid, Qt::Key_C, Qt::ControlModifier);
  const QMimeData* data = QApplication::clipboard()->mimeData();
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data->text(), QStringLiteral("0.333\t2.000"));
  EXPECT_TRUE(data->hasFormat(QString::fromLatin1(kMimeTableData)));

  Select(t, TRect{1, 3, 1, 3});
  QTest::keyClick(t->Grid, Qt::Key_V, Qt::ControlModifier);
  const Real third = 1.0L / 3.0L;
  EXPECT_LT(std::fabs(Cell(3, 1) - third) / third, kFourteenDigits)
      << static_cast<double>(Cell(3, 1));
  EXPECT_EQ(Cell(3, 2), 2.0L);
  // What the grid shows follows the model.
  EXPECT_EQ(t->GridModel->data(t->GridModel->index(2, 1), Qt::DisplayRole)
                .toString(),
            QStringLiteral("2.000"));
}

TEST_F(TableClipboardUiTest, CopiedCellsPasteIntoTheEquationsAsText) {
  TTableForm* t = Lookup();
  ASSERT_NE(t, nullptr);
  Select(t, TRect{1, 1, 2, 1});
  w_->PrepareEditMenu();
  Item("CopyWHeaders")->trigger();
  w_->OnShowEquations();
  TOwnerDrawMemo* editor = w_->EquationsEditor();
  ASSERT_NE(editor, nullptr);
  editor->setFocus();
  editor->paste();
  const QString text = editor->toPlainText();
  EXPECT_TRUE(text.startsWith(QStringLiteral("A\tB"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("[m]\t"))) << text.toStdString();
  EXPECT_TRUE(text.endsWith(QStringLiteral("0.333\t2.000")))
      << text.toStdString();
}

// The Lookup top-left cell's Paste Special: the dialog's second choice
// takes names from the first line and units from the second, starting in
// the column it names.
TEST_F(TableClipboardUiTest, PasteSpecialFromTheTopLeftCell) {
  TTableForm* t = Lookup();
  ASSERT_NE(t, nullptr);
  QApplication::clipboard()->setText(
      QStringLiteral("Depth\tFlow\r\nft\t[gpm]\r\n4\t5"));
  QAbstractButton* corner = nullptr;
  for (auto* b : t->Grid->findChildren<QAbstractButton*>())
    if (b->objectName() != QStringLiteral("SortButton")) corner = b;
  ASSERT_NE(corner, nullptr);
  QTest::qWait(150);  // past the click guard after activation
  bool answered = false;
  QTimer::singleShot(0, [&answered] {
    auto* dialog =
        dynamic_cast<TLookupTablePaste*>(QApplication::activeModalWidget());
    if (dialog == nullptr) return;
    dialog->OptionsRG->button(TLookupTablePaste::kNamesUnitsAndData)->click();
    dialog->RowEdit->setValue(2);
    dialog->OKBtn->click();
    answered = true;
  });
  const QRect r = corner->rect();
  QTest::mouseClick(corner, Qt::LeftButton, {},
                    QPoint(r.center().x(), r.center().y() + 5));
  ASSERT_TRUE(answered) << "no Paste Special dialog";
  const auto& links = G().TableLists[kLookupKind][0]->Links;
  EXPECT_EQ(links[1]->Title, "Depth\r[ft]");
  EXPECT_EQ(links[2]->Title, "Flow\r[gpm]");
  EXPECT_EQ(Cell(1, 2), 4.0L);
  EXPECT_EQ(Cell(1, 3), 5.0L);
  EXPECT_EQ(Cell(1, 1), 1.0L / 3.0L) << "the first column is left alone";
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
