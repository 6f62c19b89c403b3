// TableEditingUiTest.cpp - the table window's grid driven as a user does:
// typing into cells, presses on the headers, header drops, the pop-up
// menus and their captions, the main window's Edit menu following the
// grid, and a rejected entry that brings the window back.
#include "DesktopFixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <memory>
#include <string>
#include <vector>

#include "app/ui/MainWindow.h"
#include "core/model/Globals.h"
#include "core/model/TableRecs.h"
#include "platform/Clock.h"
#include "tables/TableForm.h"
#include "tables/TableShapeDialogs.h"
#include "tables/TableTabs.h"
#include "tables/ui/TInsertRunsDlg.h"
#include "tables/ui/TTableForm.h"
#include "tables/ui/TableGridModel.h"

namespace kyv {
namespace KYV_TEST_UID {

class TableEditingUiTest : public ScriptedWindowTest {
 protected:
  void SetUp() override {
    DesktopTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(StartScripted(1000, 700));
    auto clock = std::make_unique<ManualClock>();
    clock_ = clock.get();
    G().clock = std::move(clock);
  }

  // A Lookup table of `rows` x 3 on screen, its columns titled A, B, C.
  TTableForm* Lookup(std::int32_t rows = 4) {
    Globals& g = G();
    g.TableNR[kLookupKind] = rows;
    g.TableNC[kLookupKind] = 3;
    TableFormRec* form = CreateTableWindow(kLookupKind);
    const char* titles[] = {"A", "B", "C"};
    for (std::size_t i = 0; i < 3; ++i)
      CurrentTableOf(*form)->Links[i]->Title = titles[i];
    return Shown(kLookupKind);
  }
  TTableForm* Shown(std::int32_t kind) {
    auto* window = w_->findChild<TTableForm*>(
        QStringLiteral("TableForm%1").arg(kind));
    if (window == nullptr) return nullptr;
    window->Sync();
    window->Show();
    window->BringToFront();
    QApplication::processEvents();
    clock_->AdvanceMs(500);  // past the click guard
    return window;
  }
  static QPoint SectionCentre(QHeaderView* header, int section) {
    const int mid = header->sectionViewportPosition(section) +
                    header->sectionSize(section) / 2;
    return header->orientation() == Qt::Horizontal
               ? QPoint(mid, header->height() / 2)
               : QPoint(header->width() / 2, mid);
  }
  static void Click(QHeaderView* header, int section,
                    Qt::KeyboardModifiers mods = {},
                    Qt::MouseButton button = Qt::LeftButton) {
    QTest::mouseClick(header->viewport(), button, mods,
                      SectionCentre(header, section));
  }
  static std::vector<std::string> Titles() {
    std::vector<std::string> out;
    for (const auto& l : G().TableLists[kLookupKind][0]->Links)
      out.push_back(l->Title);
    return out;
  }
  static QStringList Captions(QMenu* menu) {
    QStringList out;
    for (QAction* a : menu->actions())
      if (!a->isSeparator()) out << a->text() + (a->isEnabled() ? "" : "-");
    return out;
  }
  QAction* Item(const char* name) const {
    return w_->findChild<QAction*>(QString::fromLatin1(name));
  }

  ManualClock* clock_ = nullptr;
};

// Typed entries go through the cell editor: a number is stored; bad text
// is refused and the editor opens again showing it.
TEST_F(TableEditingUiTest, TypedEntriesAreCommittedOrReopened) {
  TTableForm* t = Lookup();
  ASSERT_NE(t, nullptr);
  const QModelIndex cell = t->GridModel->index(1, 0);
  EXPECT_TRUE(t->GridModel->flags(cell).testFlag(Qt::ItemIsEditable));
  t->Grid->setCurrentIndex(cell);
  t->Grid->edit(cell);
  auto* editor = t->OpenEditor();
  ASSERT_NE(editor, nullptr);
  editor->setText(QStringLiteral("1 250"));
  QTest::keyClick(editor, Qt::Key_Return);
  EXPECT_EQ(G().TableLists[kLookupKind][0]->Links[0]->Data[1], 1250.0L);
  EXPECT_EQ(t->GridModel->data(cell, Qt::DisplayRole).toString().remove(' ')
                .remove(','),
            QStringLiteral("1250"));

  t->Grid->edit(cell);
  editor = t->OpenEditor();
  ASSERT_NE(editor, nullptr);
  editor->setText(QStringLiteral("abc"));
  QTest::keyClick(editor, Qt::Key_Return);
  for (int i = 0; i < 50 && (editor = t->OpenEditor()) == nullptr; ++i)
    QTest::qWait(10);
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->text(), QStringLiteral("abc"));
  EXPECT_EQ(G().TableLists[kLookupKind][0]->Links[0]->Data[1], 1250.0L);
}

// A key typed into the grid opens the editor only while the selection
// covers a single row.
TEST_F(TableEditingUiTest, TypingEditsOnlyASingleRowSelection) {
  TTableForm* t = Lookup();
  ASSERT_NE(t, nullptr);
  const QModelIndex cell = t->GridModel->index(1, 1);
  const QModelIndex below = t->GridModel->index(3, 1);
  t->Grid->setCurrentIndex(cell);
  t->Grid->selectionModel()->select(
      QItemSelection(cell, below), QItemSelectionModel::ClearAndSelect);
  QTest::keyClick(t->Grid, Qt::Key_7);
  EXPECT_EQ(t->OpenEditor(), nullptr);

  t->Grid->selectionModel()->select(
      QItemSelection(cell, t->GridModel->index(1, 2)),
      QItemSelectionModel::ClearAndSelect);
  QTest::keyClick(t->Grid, Qt::Key_7);
  auto* editor = t->OpenEditor();
  ASSERT_NE(editor, nullptr);
  QTest::keyClick(editor, Qt::Key_Return);
  EXPECT_EQ(G().TableLists[kLookupKind][0]->Links[1]->Data[1], 7.0L);
}

// Leaving the window with a bad entry brings it back with the text in
// its cell.
TEST_F(TableEditingUiTest, LeavingWithABadEntryBringsTheWindowBack) {
  TTableForm* t = Lookup();
  ASSERT_NE(t, nullptr);
  const QModelIndex cell = t->GridModel->index(2, 1);
  t->Grid->setCurrentIndex(cell);
  t->Grid->edit(cell);
  auto* editor = t->OpenEditor();
  ASSERT_NE(editor, nullptr);
  editor->setText(QStringLiteral("12x"));
  w_->OnShowEquations();
  QTest::qWait(20);
  EXPECT_EQ(t->SubWindow()->mdiArea()->activeSubWindow(), t->SubWindow());
  editor = t->OpenEditor();
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->text(), QStringLiteral("12x"));
  EXPECT_EQ(t->Grid->currentIndex(), cell);
}

// Presses on the headers select rows and columns; Shift extends; presses
// right after the window came to the front do nothing.
TEST_F(TableEditingUiTest, HeaderPressesSelect) {
  TTableForm* t = Lookup();
  ASSERT_NE(t, nullptr);
  TableFormRec& form = *TableForms()[kLookupKind];
  QHeaderView* top = t->Grid->horizontalHeader();
  QHeaderView* side = t->Grid->verticalHeader();
  Click(side, 1);
  EXPECT_EQ(form.Selection, (TRect{1, 2, 3, 2}));
  Click(side, 2, Qt::ShiftModifier);
  EXPECT_EQ(form.Selection, (TRect{1, 2, 3, 3}));
  EXPECT_EQ(t->Grid->selectionModel()->selectedIndexes().size(), 6);
  Click(top, 0);
  EXPECT_EQ(form.Selection, (TRect{1, 1, 1, 4}));
  Click(top, 2, Qt::ShiftModifier);
  EXPECT_EQ(form.Selection, (TRect{1, 1, 3, 4}));

  t->Mouse.ActivatedAt = clock_->TickCount();
  clock_->AdvanceMs(50);
  Click(side, 3);
  EXPECT_EQ(form.Selection, (TRect{1, 1, 3, 4}));
}

// A header dragged onto another column moves the column there.
TEST_F(TableEditingUiTest, HeaderDropMovesTheColumn) {
  TTableForm* t = Lookup();
  ASSERT_NE(t, nullptr);
  QHeaderView* top = t->Grid->horizontalHeader();
  QTest::mousePress(top->viewport(), Qt::LeftButton, {}, SectionCentre(top, 0));
  QMouseEvent move(QEvent::MouseMove, SectionCentre(top, 2),
                   top->viewport()->mapToGlobal(SectionCentre(top, 2)),
                   Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(top->viewport(), &move);
  QTest::mouseRelease(top->viewport(), Qt::LeftButton, {},
                      SectionCentre(top, 2));
  EXPECT_EQ(Titles(), (std::vector<std::string>{"B", "C", "A"}));
  EXPECT_EQ(TableForms()[kLookupKind]->Selection, (TRect{3, 1, 3, 4}));
  // Dropped on itself: nothing moves.
  Click(top, 1);
  EXPECT_EQ(Titles(), (std::vector<std::string>{"B", "C", "A"}));
}

// The row-number menu by kind, its border and sum captions; the header
// menu of Parametric and Lookup tables.
TEST_F(TableEditingUiTest, PopupMenusAndTheirCaptions) {
  TTableForm* t = Lookup();
  ASSERT_NE(t, nullptr);
  QMenu* menu = t->PopupAt(0, 2, QPoint(100, 100));
  ASSERT_EQ(menu, t->RowMenu);
  EXPECT_EQ(Captions(menu),
            (QStringList{"Add Border", "Background Color", "Insert Rows",
                         "Delete Rows", "Clear Rows", "Show Sum-"}));
  menu->actions()[0]->trigger();
  menu->close();
  menu = t->PopupAt(0, 2, QPoint(100, 100));
  EXPECT_EQ(menu->actions()[0]->text(), QStringLiteral("Remove Border"));
  menu->close();
  QMenu* colours = menu->actions()[1]->menu();
  ASSERT_NE(colours, nullptr);
  EXPECT_EQ(colours->actions().size(), 9);
  EXPECT_EQ(colours->actions()[0]->toolTip(), QStringLiteral("None"));
  colours->actions()[6]->trigger();  // an unnamed item
  EXPECT_EQ(CurrentTableOf(*TableForms()[kLookupKind])->RowInfo[1].ColorNo,
            5);

  menu = t->PopupAt(2, 0, QPoint(100, 100));
  ASSERT_EQ(menu, t->HeaderMenu);
  EXPECT_EQ(Captions(menu),
            (QStringList{"Alter Values", "Properties", "Sort",
                         "Insert Column to the Left",
                         "Insert Column to the Right", "Delete column"}));
  menu->close();
  EXPECT_EQ(t->PopupAt(0, 0, QPoint(100, 100)), nullptr);

  // The Parametric table: runs, and "Hide Sum" while the sum shows.
  Globals& g = G();
  w_->SetEquationsText("x = 2\ny = 3*x\n");
  w_->OnSolve();
  services_->boxes.clear();
  g.FormatInfo.ShowSum = true;
  g.ParametricColumnVars = {1, 2};
  g.TableNR[kParametricKind] = 3;
  g.TableNC[kParametricKind] = 2;
  TableFormRec* parametric_form = CreateTableWindow(kParametricKind);
  ASSERT_NE(parametric_form, nullptr);
  parametric_form->NExtraRows() = 1;
  TTableForm* p = Shown(kParametricKind);
  ASSERT_NE(p, nullptr);
  menu = p->PopupAt(0, 1, QPoint(100, 100));
  ASSERT_EQ(menu, p->RowMenu);
  EXPECT_EQ(Captions(menu),
            (QStringList{"Add Border", "Background Color", "Insert Runs",
                         "Delete Runs", "Clear Runs", "Hide Sum"}));
  menu->actions()[5]->trigger();
  EXPECT_FALSE(g.FormatInfo.ShowSum);
  EXPECT_EQ(p->GridModel->rowCount(), 3);
  menu = p->PopupAt(0, 1, QPoint(100, 100));
  EXPECT_EQ(menu->actions()[5]->text(), QStringLiteral("Show Sum"));
  menu->close();

  // The Arrays table: the row items are off and no header menu opens.
  g.TableNR[kArraysKind] = 3;
  g.TableNC[kArraysKind] = 1;
  ASSERT_NE(CreateTableWindow(kArraysKind), nullptr);
  TTableForm* a = Shown(kArraysKind);
  ASSERT_NE(a, nullptr);
  menu = a->PopupAt(0, 1, QPoint(100, 100));
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(Captions(menu),
            (QStringList{"Add Border", "Background Color", "Insert Row(s)-",
                         "Delete Row(s)-", "Clear Row(s)-", "Show Sum-"}));
  menu->close();
  EXPECT_EQ(a->PopupAt(1, 0, QPoint(100, 100)), nullptr);
}

// The Arrays window's Sort button sits in the grid's top-left cell and
// orders the columns by name, then index; other kinds have none.
TEST_F(TableEditingUiTest, ArraysSortButton) {
  TTableForm* lookup = Lookup();
  ASSERT_NE(lookup, nullptr);
  EXPECT_FALSE(lookup->SortButton->isVisible());
  Globals& g = G();
  g.TableNR[kArraysKind] = 2;
  g.TableNC[kArraysKind] = 3;
  TableFormRec* form = CreateTableWindow(kArraysKind);
  ASSERT_NE(form, nullptr);
  const char* titles[] = {"X[10]", "X[2]", "A[1]"};
  for (std::size_t i = 0; i < 3; ++i)
    CurrentTableOf(*form)->Links[i]->Title = titles[i];
  TTableForm* a = Shown(kArraysKind);
  ASSERT_NE(a, nullptr);
  QPushButton* sort = a->SortButton;
  ASSERT_TRUE(sort->isVisible());
  EXPECT_EQ(sort->text(), QStringLiteral("Sort"));
  const QRect corner(a->Grid->frameWidth(), a->Grid->frameWidth(),
                     a->Grid->verticalHeader()->width(),
                     a->Grid->horizontalHeader()->height());
  EXPECT_TRUE(corner.contains(sort->geometry()))
      << sort->geometry().x() << "," << sort->geometry().y() << " "
      << sort->width() << "x" << sort->height();
  QTest::mouseClick(sort, Qt::LeftButton);
  std::vector<std::string> after;
  for (const auto& l : CurrentTableOf(*form)->Links)
    after.push_back(l->Title + "@" + std::to_string(l->Column));
  EXPECT_EQ(after, (std::vector<std::string>{"A[1]@1", "X[2]@2", "X[10]@3"}));
  EXPECT_TRUE(a->GridModel->headerData(0, Qt::Horizontal, Qt::DisplayRole)
                  .toString()
                  .contains(QStringLiteral("A[1]")));
}

// The cells menu enables Alter Values for one numeric column only.
TEST_F(TableEditingUiTest, CellMenuAlterValues) {
  TTableForm* t = Lookup();
  ASSERT_NE(t, nullptr);
  TableFormRec& form = *TableForms()[kLookupKind];
  form.Selection = {2, 1, 2, 3};
  t->ShowSelection();
  QMenu* menu = t->PopupAt(2, 2, QPoint(100, 100));
  ASSERT_EQ(menu, t->CellMenu);
  EXPECT_EQ(Captions(menu),
            (QStringList{"Cut", "Copy", "Copy (E-format)", "Copy with Headers",
                         "Paste-", "Alter Values", "Print Selection"}));
  menu->close();
  form.Selection = {1, 1, 2, 3};
  t->ShowSelection();
  menu = t->PopupAt(2, 2, QPoint(100, 100));
  EXPECT_FALSE(menu->actions()[5]->isEnabled());
  menu->close();
}

// The main window's Edit menu follows the grid: a selection of several
// cells enables Cut, Copy and Delete; Delete of whole rows deletes them;
// Select All selects every cell.
TEST_F(TableEditingUiTest, EditMenuFollowsTheGrid) {
  TTableForm* t = Lookup();
  ASSERT_NE(t, nullptr);
  TableFormRec& form = *TableForms()[kLookupKind];
  auto& links = G().TableLists[kLookupKind][0]->Links;
  for (std::size_t r = 0; r < 4; ++r) links[0]->Data[r] = 1.0L + r;
  form.Selection = {-1, -1, -1, -1};
  t->ShowSelection();
  t->Grid->setFocus();
  w_->PrepareEditMenu();
  EXPECT_FALSE(Item("Cut1")->isEnabled());
  EXPECT_FALSE(Item("Copy1")->isEnabled());
  Click(t->Grid->verticalHeader(), 1);
  Click(t->Grid->verticalHeader(), 2, Qt::ShiftModifier);
  w_->PrepareEditMenu();
  EXPECT_TRUE(Item("Cut1")->isEnabled());
  EXPECT_TRUE(Item("Copy1")->isEnabled());
  EXPECT_TRUE(Item("Clear1")->isEnabled());
  Item("Clear1")->trigger();
  ASSERT_EQ(G().TableNR[kLookupKind], 2);
  EXPECT_EQ(links[0]->Data[0], 1.0L);
  EXPECT_EQ(links[0]->Data[1], 4.0L);
  Item("SelectAll1")->trigger();
  EXPECT_EQ(form.Selection, (TRect{1, 1, 3, 2}));
  EXPECT_EQ(t->Grid->selectionModel()->selectedIndexes().size(), 6);
}

// A right press on a row number of a fresh table, then Delete Rows: the
// dialog opens on the row pressed ("After row" the one above it), not at
// the bottom; on the last row it opens "From the bottom".
TEST_F(TableEditingUiTest, DeleteRowsOpensOnTheRowPressed) {
  TTableForm* t = Lookup(10);
  ASSERT_NE(t, nullptr);
  QHeaderView* side = t->Grid->verticalHeader();
  struct Case {
    int row;  // 1-based
    ShapeWhere where;
    std::int32_t after;
  };
  const Case cases[] = {{4, ShapeWhere::After, 3},
                        {10, ShapeWhere::AtBottom, 9}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    const QPoint at = SectionCentre(side, c.row - 1);
    QTest::mousePress(side->viewport(), Qt::RightButton, {}, at);
    QContextMenuEvent menu_event(QContextMenuEvent::Mouse, at,
                                 side->viewport()->mapToGlobal(at));
    QApplication::sendEvent(side->viewport(), &menu_event);
    QTest::mouseRelease(side->viewport(), Qt::RightButton, {}, at);
    ASSERT_TRUE(t->RowMenu->isVisible());
    ShapeWhere where = ShapeWhere::AtTop;
    std::int32_t after = -1;
    bool seen = false;
    QTimer::singleShot(0, t, [&] {
      auto* d = dynamic_cast<TInsertRunsDlg*>(QApplication::activeModalWidget());
      if (d == nullptr) return;
      seen = true;
      where = d->Model().Where;
      after = d->Model().Row;
      d->reject();
    });
    t->RowMenu->findChild<QAction*>(QStringLiteral("DeleteRows1"))->trigger();
    t->RowMenu->close();
    EXPECT_TRUE(seen);
    EXPECT_EQ(static_cast<int>(where), static_cast<int>(c.where));
    EXPECT_EQ(after, c.after);
    EXPECT_EQ(G().TableNR[kLookupKind], 10);
  }
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
