// FormattedFormTest.cpp - the Formatted Equations window in the desktop
// program: the Windows menu item and tool-bar button from start-up, the
// page with every routine's header, the popup's settings, keys and wheel,
// a bookmark of the Search menu, the unit-check view, a layout error that
// closes the window, the jump into the Equations window; clicks, drags,
// the popup's set-up, Select All and the copy onto the clipboard.
#include <QAbstractScrollArea>
#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QFile>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QMdiSubWindow>
#include <QMenu>
#include <QScrollBar>
#include <QTest>
#include <QTextCursor>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "DesktopFixture.h"
#include "DistributableFixture.h"
#include "TempDir.h"
#include "app/ui/MainWindow.h"
#include "core/model/BlockRec.h"
#include "core/model/EquationRec.h"
#include "core/model/Globals.h"
#include "core/model/Tokens.h"
#include "core/print/PrintJob.h"
#include "core/ui/PaperPrintDevice.h"
#include "editor/ui/TOwnerDrawMemo.h"
#include "platform/Clock.h"
#include "platform/ui/QtText.h"
#include "typeset/ui/FormattedEquationsWindow.h"

namespace kyv {
namespace KYV_TEST_UID {

class FormattedFormTest : public ScriptedWindowTest {
 protected:
  void SetUp() override {
    DesktopTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(StartScripted(1000, 700));
  }
  QAction* Item(const char* name) const {
    return w_->findChild<QAction*>(QString::fromLatin1(name));
  }
  void Type(const char* text) {
    w_->EquationsEditor()->setPlainText(QString::fromLatin1(text));
    w_->EquationsEditor()->document()->setModified(true);
  }
  // Opens the window through the Windows menu and paints it once.
  FormattedEquationsWindow* Open() {
    w_->PrepareWindowsMenu();
    EXPECT_TRUE(Item("FormattedEquations1")->isEnabled());
    Item("FormattedEquations1")->trigger();
    auto* form = dynamic_cast<FormattedEquationsWindow*>(w_->WindowSlots().At(5));
    if (form == nullptr) return nullptr;
    Paint(form);
    return form;
  }
  // One paint of the shown window, as the event loop gives it.
  static void Paint(FormattedEquationsWindow* form) {
    QTest::qWait(30);
    form->Viewport()->repaint();
    QTest::qWait(30);
  }
  // The main program's equation whose text starts with `start`.
  static EquationRec* Eqn(const char* start) {
    for (EquationRec* e = G().MainBlock->FirstEqnHndl; e; e = e->NextEqn)
      if (e->PEqn.starts_with(start)) return e;
    return nullptr;
  }
  bool HasText(const FormattedEquationsWindow* form, const std::string& text) {
    for (const DisplayItem& d : const_cast<FormattedEquationsWindow*>(form)->Page().Items())
      if (d.Kind == DisplayItemKind::Text && d.Text.find(text) != std::string::npos)
        return true;
    return false;
  }
};

TEST_F(FormattedFormTest, WindowsMenuShowsEveryRoutineHeader) {
  // Enabled from start-up: the window's maker is registered.
  w_->PrepareWindowsMenu();
  EXPECT_TRUE(Item("FormattedEquations1")->isEnabled());
  w_->Idle();
  EXPECT_TRUE(Item("FmtEqnsWindowButton1")->isEnabled());

  Type("FUNCTION f(a)\n  f := 2*a\nEND\n"
       "PROCEDURE p(a : b)\n  b := a + 1\nEND\n"
       "MODULE m(u : v)\n  v = 3*u\nEND\n"
       "x = f(2) \"the double\"\nCALL p(x : y)\nCALL m(y : z)\n");
  w_->OnSolve();
  FormattedEquationsWindow* form = Open();
  ASSERT_NE(form, nullptr);
  EXPECT_TRUE(form->IsVisible);
  EXPECT_EQ(form->windowTitle(), QStringLiteral("Formatted Equations"));
  EXPECT_FALSE(form->Page().LayoutFailed());
  for (const char* text : {"Function", "Procedure", "MODULE", "the double"})
    EXPECT_TRUE(HasText(form, text)) << text;
  int headers = 0;
  for (const FormattedPageBox& b : form->Page().Boxes())
    if (!b.Rec.theEqn && (b.Rec.FuncNo > 0 || b.Rec.BlockNo > 0)) ++headers;
  EXPECT_EQ(headers, 3);
  // The copies wait for the selection on the page.
  EXPECT_FALSE(form->CopyPictureItem->isEnabled());
  EXPECT_FALSE(form->CopyLatexItem->isEnabled());
  EXPECT_FALSE(form->CopyMathTypeItem->isEnabled());

  // The popup's settings lay the page out anew.
  EXPECT_TRUE(form->ShowCommentsItem->isChecked());
  form->ShowCommentsItem->trigger();
  Paint(form);
  EXPECT_FALSE(HasText(form, "the double"));
  form->ShowCommentsItem->trigger();
  Paint(form);
  EXPECT_TRUE(HasText(form, "the double"));
}

TEST_F(FormattedFormTest, KeysWheelAndBookmarksScroll) {
  std::string text;
  for (int i = 0; i < 120; ++i) {
    if (i == 90) text += "$BOOKMARK Far down\n";
    text += "x" + std::to_string(i) + " = " + std::to_string(i) + "\n";
  }
  Type(text.c_str());
  w_->OnSolve();
  FormattedEquationsWindow* form = Open();
  ASSERT_NE(form, nullptr);
  form->SubWindow()->resize(600, 300);
  QTest::qWait(200);
  Paint(form);
  QScrollBar* v = form->ScrollArea()->verticalScrollBar();
  ASSERT_GT(v->maximum(), 0);
  v->setValue(0);
  QTest::keyClick(form->ScrollArea(), Qt::Key_PageDown);
  const int page = v->value();
  EXPECT_GT(page, 0);
  QTest::keyClick(form->ScrollArea(), Qt::Key_End);
  EXPECT_EQ(v->value(), v->maximum());
  QTest::keyClick(form->ScrollArea(), Qt::Key_Home);
  EXPECT_EQ(v->value(), 0);
  form->Wheel(-120);
  EXPECT_EQ(v->value(), 120);

  // The Search menu's bookmark of this window.
  form->BringToFront();
  QTest::qWait(50);
  w_->PrepareSearchMenu();
  QAction* mark = nullptr;
  for (QAction* a : w_->findChildren<QAction*>())
    if (a->text() == QStringLiteral("FAR DOWN")) mark = a;
  ASSERT_NE(mark, nullptr);
  v->setValue(0);
  mark->trigger();
  const auto at = form->Page().BookmarkPosition(91);
  ASSERT_TRUE(at.has_value());
  EXPECT_EQ(v->value(), std::min(*at, v->maximum()));
  EXPECT_GT(v->value(), page);
}

TEST_F(FormattedFormTest, UnitCheckViewRestoresOnClose) {
  Type("\"a note\" x = 1\ny = 2*x");
  w_->OnSolve();
  FormattedEquationsWindow* form = Open();
  ASSERT_NE(form, nullptr);
  const QRect place = form->SubWindow()->geometry();
  form->ScrollArea()->verticalScrollBar()->setValue(0);
  EquationRec* y = Eqn("y");
  ASSERT_NE(y, nullptr);
  form->OpenUnitCheckView(y, 0, G().MainBlock, QRect(20, 20, 300, 150));
  Paint(form);
  EXPECT_EQ(form->Page().Boxes().size(), 1u);
  EXPECT_FALSE(HasText(form, "a note"));
  EXPECT_FALSE(form->ShowCommentsItem->isChecked());
  EXPECT_TRUE(form->ShowVariableUnitsItem->isChecked());
  form->SubWindow()->close();
  EXPECT_FALSE(form->IsVisible);
  EXPECT_FALSE(form->Page().UnitCheckActive());
  EXPECT_TRUE(form->ShowCommentsItem->isChecked());
  EXPECT_FALSE(form->ShowVariableUnitsItem->isChecked());
  EXPECT_EQ(form->SubWindow()->geometry(), place);
}

TEST_F(FormattedFormTest, LayoutErrorClosesAndSelectsTheStatement) {
  Type("x = 1\ny = 2\n");
  w_->OnSolve();
  FormattedEquationsWindow* form = Open();
  ASSERT_NE(form, nullptr);
  EquationRec* y = Eqn("y");
  ASSERT_NE(y, nullptr);
  std::erase(y->PolArray, kTokEquals);
  const int start = y->SelBeg;
  form->Invalidate();
  Paint(form);
  QTest::qWait(50);
  EXPECT_FALSE(form->IsVisible);
  const QTextCursor c = w_->EquationsEditor()->textCursor();
  EXPECT_EQ(c.selectionStart(), start);
  EXPECT_TRUE(c.hasSelection());
}

TEST_F(FormattedFormTest, JumpsBetweenTheWindows) {
  Type("x = 1\ny = 2\nz = 3\n");
  w_->OnSolve();
  FormattedEquationsWindow* form = Open();
  ASSERT_NE(form, nullptr);
  // Item 0 selects the statement under the pointer in the Equations text.
  EquationRec* z = Eqn("z");
  ASSERT_NE(z, nullptr);
  Rect32 box;
  for (const FormattedPageBox& b : form->Page().Boxes())
    if (b.Rec.theEqn == z) box = b.Rec.theBox;
  form->doJumptoEquation(QPoint((box.Left + box.Right) / 2,
                                (box.Top + box.Bottom) / 2));
  const QTextCursor c = w_->EquationsEditor()->textCursor();
  EXPECT_EQ(c.selectionStart(), z->SelBeg);
  EXPECT_TRUE(c.hasSelection());
}

// On paper (a PDF file) an equation wider than the page goes on in pieces
// on the lines below; nothing is cut off.
TEST_F(FormattedFormTest, PrintsWideEquationsInPieces) {
  std::string text;
  std::string sum = "s = pa";
  for (char c = 'a'; c <= 'z'; ++c) {
    text += std::string("p") + c + " = 1\n";
    if (c != 'a') sum += std::string(" + p") + c;
  }
  for (char c = 'a'; c <= 'z'; ++c) sum += std::string(" + q") + c;
  for (char c = 'a'; c <= 'z'; ++c) text += std::string("q") + c + " = 2\n";
  Type((text + sum + "\n").c_str());
  w_->OnSolve();
  FormattedEquationsWindow* form = Open();
  ASSERT_NE(form, nullptr);
  services_->boxes.clear();
  TempDir dir;
  const QString file =
      QString::fromStdString((dir.path() / "formatted.pdf").string());
  {
    QPdfWriter writer(file);
    writer.setResolution(300);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A5),
                                     QPageLayout::Portrait,
                                     QMarginsF(0, 0, 0, 0)));
    PaperPrintDevice device(writer);
    PrintJob().PrintCanvas = &device;
    PrintJob().PrintPreview = false;
    ASSERT_TRUE(RunPrintJob("formatted.kyv", 1, [&] { form->Print(); }));
    EXPECT_GE(PrintJob().PageNumber, 2);
    PrintJob().PrintCanvas = nullptr;
  }
  QProcess pdf;
  pdf.start("pdftotext", {"-layout", file, "-"});
  ASSERT_TRUE(pdf.waitForFinished(60000));
  const QStringList lines =
      QString::fromUtf8(pdf.readAllStandardOutput()).split(QLatin1Char('\n'));
  int first = -1;
  int last = -1;
  for (int i = 0; i < lines.size(); ++i) {
    if (lines[i].contains(QStringLiteral("s =")) ||
        lines[i].contains(QStringLiteral("s  =")))
      first = i;
    if (lines[i].contains(QStringLiteral("qz"))) last = i;
  }
  ASSERT_GE(first, 0);
  ASSERT_GE(last, 0);
  EXPECT_GT(last, first);
  // Continuation lines start further in than the equation's first line.
  const qsizetype indent = lines[last].indexOf(QRegularExpression("\\S"));
  EXPECT_GT(indent, lines[first].indexOf(QRegularExpression("\\S")));
}

// The middle of an item where it is drawn, in viewport coordinates.
static QPoint DrawnMiddle(FormattedEquationsWindow* form, const Rect32& box, int ox,
                          int oy) {
  const QPoint scroll(form->ScrollArea()->horizontalScrollBar()->value(),
                      form->ScrollArea()->verticalScrollBar()->value());
  return QPoint((box.Left + box.Right) / 2 + ox, (box.Top + box.Bottom) / 2 + oy) -
         scroll;
}

static const FormattedPageBox* BoxOf(FormattedEquationsWindow* form,
                                     const EquationRec* e) {
  for (const FormattedPageBox& b : form->Page().Boxes())
    if (b.Rec.theEqn == e) return &b;
  return nullptr;
}

TEST_F(FormattedFormTest, MouseSelectsDragsAndSetsThePopupUp) {
  auto clock = std::make_unique<ManualClock>();
  ManualClock* ticks = clock.get();
  G().clock = std::move(clock);
  Type("$BOOKMARK Zeta\nx = 2\n$BOOKMARK Alpha\ny = 3*x \"the note\"\n");
  w_->OnSolve();
  FormattedEquationsWindow* form = Open();
  ASSERT_NE(form, nullptr);
  form->ScrollArea()->verticalScrollBar()->setValue(0);
  EquationRec* y = Eqn("y");
  ASSERT_NE(y, nullptr);
  const FormattedPageBox* box = BoxOf(form, y);
  ASSERT_NE(box, nullptr);
  const Rect32 at = box->Rec.theBox;
  QWidget* view = form->Viewport();
  const QPoint middle = DrawnMiddle(form, at, 0, 0);

  // The click that activates the window selects nothing.
  QTest::mouseClick(view, Qt::LeftButton, {}, middle);
  EXPECT_FALSE(y->FormatEqnSelected);
  ticks->AdvanceMs(100);
  QTest::mouseClick(view, Qt::LeftButton, {}, middle);
  EXPECT_TRUE(y->FormatEqnSelected);
  w_->PrepareEditMenu();
  EXPECT_TRUE(Item("Copy1")->isEnabled());

  // A drag moves it and keeps it selected.
  QTest::mousePress(view, Qt::LeftButton, {}, middle);
  QTest::mouseMove(view, middle + QPoint(20, 10));
  QTest::mouseMove(view, middle + QPoint(40, 25));
  QTest::mouseRelease(view, Qt::LeftButton, {}, middle + QPoint(40, 25));
  EXPECT_EQ(y->OffsetX, 40);
  EXPECT_EQ(y->OffsetY, 25);
  EXPECT_TRUE(y->FormatEqnSelected);
  Paint(form);

  // Right button at its new place: item 0 carries it; nothing where it was.
  form->PreparePopup(middle + QPoint(40, 25));
  EXPECT_TRUE(form->JumpToEquationsItem->isEnabled());
  form->PreparePopup(middle);
  EXPECT_FALSE(form->JumpToEquationsItem->isEnabled());
  for (QAction* a : {form->CopyPictureItem, form->CopyLatexItem, form->CopyMathTypeItem})
    EXPECT_TRUE(a->isEnabled());
  EXPECT_TRUE(form->ShowCommentsItem->isChecked());
  EXPECT_TRUE(form->ShowConstantUnitsItem->isChecked());
  EXPECT_FALSE(form->ShowVariableUnitsItem->isChecked());
  QStringList marks;
  for (QAction* a : form->PopupMenu->actions())
    if (a->property("Bookmark").isValid() && !a->isSeparator())
      marks << a->text();
  EXPECT_EQ(marks, (QStringList{QStringLiteral("ALPHA"), QStringLiteral("ZETA")}));

  // A click on the empty page clears the selection, the comment's too.
  for (CommentInfoRec& c : G().CommentChain) c.FormatSelected = c.ShowinFormat;
  QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(view->width() - 3, 2));
  EXPECT_FALSE(y->FormatEqnSelected);
  EXPECT_FALSE(form->Page().IsSelected(/*onlyEqns=*/false));
  form->PreparePopup(middle + QPoint(40, 25));
  EXPECT_FALSE(form->CopyPictureItem->isEnabled());
}

// The right button's menu copies as LaTeX and MathType: a distributable
// program whose entry hides the equations does not open it.
TEST_F(FormattedFormTest, PopupOpensOnlyWhereTheEquationsAreShown) {
  auto clock = std::make_unique<ManualClock>();
  ManualClock* ticks = clock.get();
  G().clock = std::move(clock);
  Type("x = 2\n");
  w_->OnSolve();
  FormattedEquationsWindow* form = Open();
  ASSERT_NE(form, nullptr);
  ticks->AdvanceMs(1000);  // past the click that activates the window
  const struct {
    const char* name;
    bool distributable;
    bool equations_visible;
    bool opens;
  } cases[] = {
      {"ordinary program", false, false, true},
      {"entry showing the equations", true, true, true},
      {"entry hiding the equations", true, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    G().DistributableMode = false;
    if (c.distributable) RunAsDistributable(c.equations_visible);
    bool opened = false;
    QTimer::singleShot(0, form, [&opened, form] {
      opened = form->PopupMenu->isVisible();
      form->PopupMenu->close();
    });
    form->ContextMenu(QPoint(5, 5));
    QApplication::processEvents();  // the check runs here when none opened
    EXPECT_EQ(opened, c.opens);
  }
  G().DistributableMode = false;
}

TEST_F(FormattedFormTest, CopiesPicturesAndHeadersOntoTheClipboard) {
  auto clock = std::make_unique<ManualClock>();
  ManualClock* ticks = clock.get();
  G().clock = std::move(clock);
  Type("FUNCTION f(a) {doubles}\n  f := 2*a\nEND\n"
       "x = f(2)\ny = 3*x \"the note\"\n");
  w_->OnSolve();
  FormattedEquationsWindow* form = Open();
  ASSERT_NE(form, nullptr);
  ticks->AdvanceMs(100);
  form->ScrollArea()->verticalScrollBar()->setValue(0);
  QTextCursor before = w_->EquationsEditor()->textCursor();
  before.setPosition(2);
  before.setPosition(7, QTextCursor::KeepAnchor);
  w_->EquationsEditor()->setTextCursor(before);

  // One equation: its picture, 1 bit at 96 dpi, the box's layout with 20
  // and 10 pixels to spare.
  EquationRec* y = Eqn("y");
  ASSERT_NE(y, nullptr);
  const Rect32 box = BoxOf(form, y)->Rec.theBox;
  QTest::mouseClick(form->Viewport(), Qt::LeftButton, {},
                    DrawnMiddle(form, box, 0, 0));
  ASSERT_TRUE(y->FormatEqnSelected);
  w_->PrepareEditMenu();
  ASSERT_TRUE(Item("Copy1")->isEnabled());
  Item("Copy1")->trigger();
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  ASSERT_NE(data, nullptr);
  ASSERT_TRUE(data->hasFormat(QStringLiteral("image/png")));
  const QImage picture = QImage::fromData(data->data(QStringLiteral("image/png")));
  // The page's box is the layout's widened by 3 on the left, 6 on the
  // right and 1 above and below.
  EXPECT_EQ(picture.width(), box.Right - box.Left - 9 + 20);
  EXPECT_EQ(picture.height(), box.Bottom - box.Top - 2 + 10);
  EXPECT_EQ(picture.depth(), 1);
  EXPECT_EQ(picture.dotsPerMeterX(), 3780);
  EXPECT_EQ(data->html().count(QStringLiteral("data:image/png;base64,")), 1);
  // The equation is drawn in black on white.
  const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
  int black = 0;
  for (int j = 0; j < rgb.height(); ++j)
    for (int i = 0; i < rgb.width(); ++i)
      if (qGray(rgb.pixel(i, j)) < 128) ++black;
  EXPECT_GT(black, 10);
  EXPECT_LT(black, rgb.width() * rgb.height() / 2);
  EXPECT_FALSE(form->Page().IsSelected(/*onlyEqns=*/false));
  const QTextCursor after = w_->EquationsEditor()->textCursor();
  EXPECT_EQ(after.selectionStart(), 2);
  EXPECT_EQ(after.selectionEnd(), 7);

  // The routine's header and footer go as text, the header's comment
  // left behind; with no picture there is no image.
  std::vector<QPoint> heads;
  for (const FormattedPageBox& b : form->Page().Boxes())
    if (!b.Rec.theEqn && b.Rec.FuncNo != 0)
      heads.push_back(DrawnMiddle(form, b.Rec.theBox, 0, 0));
  ASSERT_EQ(heads.size(), 2u);
  for (const QPoint& at : heads)
    QTest::mouseClick(form->Viewport(), Qt::LeftButton, {}, at);
  ASSERT_TRUE(form->Page().IsSelected(/*onlyEqns=*/true));
  // The popup's item, as a right press sets it up.
  form->PreparePopup(QPoint(2, 2));
  ASSERT_TRUE(form->CopyPictureItem->isEnabled());
  form->CopyPictureItem->trigger();
  data = QGuiApplication::clipboard()->mimeData();
  ASSERT_NE(data, nullptr);
  EXPECT_FALSE(data->hasFormat(QStringLiteral("image/png")));
  const QString html = data->html();
  EXPECT_TRUE(html.contains(QStringLiteral("FUNCTION f(a)"))) << html.toStdString();
  EXPECT_FALSE(html.contains(QStringLiteral("doubles")));
  EXPECT_LT(html.indexOf(QStringLiteral("FUNCTION")), html.indexOf(QStringLiteral("End f")));

  // Select All: every box's item, the comment not; Copy is on.
  w_->PrepareEditMenu();
  Item("SelectAll1")->trigger();
  for (const FormattedPageBox& b : form->Page().Boxes())
    if (b.Rec.theEqn) { EXPECT_TRUE(b.Rec.theEqn->FormatEqnSelected); }
  for (const CommentInfoRec& c : G().CommentChain) EXPECT_FALSE(c.FormatSelected);
  w_->PrepareEditMenu();
  EXPECT_TRUE(Item("Copy1")->isEnabled());
  Item("Copy1")->trigger();
  data = QGuiApplication::clipboard()->mimeData();
  ASSERT_NE(data, nullptr);
  // Two equations of the main program and one of the routine.
  EXPECT_EQ(data->html().count(QStringLiteral("data:image/png;base64,")), 3);
  EXPECT_FALSE(data->hasFormat(QStringLiteral("image/png")));
}

// Copy as LaTeX leaves the report translator's text of the selection;
// Copy as MathType, from the popup or the Edit menu, finds no editor on
// this system, says so once and clears the selection.
TEST_F(FormattedFormTest, CopiesAsLatexAndAsMathType) {
  Type("x_1 = 2*y\ny = 3\n");
  w_->OnSolve();
  FormattedEquationsWindow* form = Open();
  ASSERT_NE(form, nullptr);
  QTextCursor before = w_->EquationsEditor()->textCursor();
  before.setPosition(1);
  before.setPosition(4, QTextCursor::KeepAnchor);
  w_->EquationsEditor()->setTextCursor(before);
  EquationRec* x = Eqn("x_1");
  ASSERT_NE(x, nullptr);
  x->FormatEqnSelected = true;
  form->PreparePopup(QPoint(2, 2));
  ASSERT_TRUE(form->CopyLatexItem->isEnabled());
  form->CopyLatexItem->trigger();
  const QString latex = QGuiApplication::clipboard()->text();
  EXPECT_TRUE(latex.startsWith(QStringLiteral("\\begin{displaymath} x_{1}=2\\cdot y\r\n")))
      << latex.toStdString();
  EXPECT_FALSE(latex.contains(QStringLiteral("\\I ")));
  EXPECT_FALSE(form->Page().IsSelected(/*onlyEqns=*/false));
  const QTextCursor after = w_->EquationsEditor()->textCursor();
  EXPECT_EQ(after.selectionStart(), 1);
  EXPECT_EQ(after.selectionEnd(), 4);

  for (const bool from_menu : {false, true}) {
    SCOPED_TRACE(from_menu ? "Edit menu" : "popup");
    services_->boxes.clear();
    x->FormatEqnSelected = true;
    Eqn("y")->FormatEqnSelected = true;
    if (from_menu) {
      w_->PrepareEditMenu();
      QAction* item = Item("CopyWHeaders");
      ASSERT_TRUE(item->isEnabled());
      EXPECT_TRUE(item->text().startsWith(QStringLiteral("Copy as MathType")));
      item->trigger();
    } else {
      form->PreparePopup(QPoint(2, 2));
      ASSERT_TRUE(form->CopyMathTypeItem->isEnabled());
      form->CopyMathTypeItem->trigger();
    }
    ASSERT_EQ(services_->boxes.size(), 1u);
    EXPECT_EQ(services_->boxes[0].text, "Mathtype was not located");
    EXPECT_FALSE(form->Page().IsSelected(/*onlyEqns=*/false));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), latex);
  }
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
