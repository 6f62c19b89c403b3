// DiagTextDlgTest.cpp - the Diagram's text item dialog in Qt: a new item's
// controls, refused fields, the markup buttons and symbol grid, the
// variable controls with the strings dialog, and the text button of the
// window from the dialog to a solved output and back from the file.
#include "DesktopFixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QTextDocument>
#include <QToolButton>

#include <fstream>
#include <memory>
#include <string>

#include "FixedWidthPlotTextMetrics.h"
#include "ModalPoll.h"
#include "TempDir.h"
#include "app/DocumentCommands.h"
#include "core/document/VariableTable.h"
#include "core/model/BlockRec.h"
#include "core/model/DocumentArea.h"
#include "core/model/Globals.h"
#include "diagram/DiagramForm.h"
#include "diagram/DiagramTextItem.h"
#include "diagram/ui/TDiagTextDlg.h"
#include "diagram/ui/TDiagramForm.h"
#include "editor/ui/TOwnerDrawMemo.h"
#include "platform/ui/QtText.h"
#include "plots/render/PlotCanvas.h"
#include "plots/ui/SymbolGridPanel.h"
#include "reports/ui/TOLEEdit.h"

namespace kyv {
namespace KYV_TEST_UID {

// Drives the diagram's text item dialog, and the strings dialog it opens, over a running main
// window with scripted services. A test either builds the dialog itself and calls its controls, or
// has the window open it and answers through WhenModalOpens. Results are read from the widgets,
// from the scripted message boxes and from the global lists in DiagramFormState(), which outlast
// the dialog. A WhenModalOpens handler has to be set before the click that opens its dialog,
// because the click returns after the dialog has closed. The tool bar decides the mode: visible
// means development mode, hidden means run mode.
class DiagTextDlgTest : public ScriptedWindowTest {
 protected:
  // The base set-up copies the data files the program starts from, so it runs first. A failed
  // ASSERT inside StartScripted leaves just that function; the wrapper passes the failure on, so
  // no test body runs with a null w_.
  void SetUp() override {
    DesktopTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(StartScripted(1000, 800));
  }
  // The cast gives nullptr when the slot holds no diagram window, so tests call ShowDiagramWindow
  // first and assert the result.
  TDiagramForm* Diagram() {
    return dynamic_cast<TDiagramForm*>(w_->WindowSlots().At(kSlotDiagram));
  }
  // Replacing the text clears the document's modified flag, so it is set again by hand to make the
  // text count as edited before the check. The main block is then made current for the dialog
  // built afterwards.
  void Compile(const char* equations) {
    w_->EquationsEditor()->setPlainText(QString::fromLatin1(equations));
    w_->EquationsEditor()->document()->setModified(true);
    w_->OnCheckFormat();
    G().CurrentBlock = G().MainBlock;
  }
  // A reference to the global list itself, not a copy: items pushed here are the ones the dialog
  // and the window work on, and the list owns them.
  std::vector<std::unique_ptr<DiagramTextRec>>& List() {
    return DiagramFormState().TextList;
  }
  // Passed to the dialogs that a test builds directly; no test fills it in.
  DiagramSelection sel_;
};

// A null item asks for a new one. It is put in the list at once but stays hidden until OK accepts
// the fields, so a refused OK must leave it hidden.
TEST_F(DiagTextDlgTest, NewItemShowsItsDefaultsAndRefusesBadFields) {
  TDiagTextDlg dialog(w_, nullptr, 0, sel_);
  dialog.show();
  EXPECT_EQ(dialog.windowTitle(), "Add Diagram Text Item");
  EXPECT_EQ(dialog.TextEdit->text(), "new text");
  EXPECT_EQ(dialog.LeftEdit->text(), "25");
  EXPECT_EQ(dialog.TopEdit->text(), "50");
  EXPECT_EQ(dialog.SizeV->text(), "12");
  EXPECT_EQ(dialog.SFontBox->currentIndex(), 0);
  EXPECT_EQ(dialog.SFontBox->count(), 8);
  EXPECT_TRUE(dialog.TextRB->isChecked());
  EXPECT_FALSE(dialog.OutputRB->isEnabled());  // no variables yet
  EXPECT_FALSE(dialog.HideB->isChecked());
  EXPECT_TRUE(dialog.Apply->isVisible());
  EXPECT_EQ(dialog.Apply->text(), "New");
  EXPECT_FALSE(dialog.DeleteBtn->isVisible());
  EXPECT_FALSE(dialog.VariableList->isVisible());
  EXPECT_TRUE(dialog.TextFormatBox->isVisible());
  // The new item is already in the list while the dialog is open; Hidden keeps it apart from the
  // finished ones.
  ASSERT_EQ(List().size(), 1U);
  EXPECT_TRUE(List()[0]->Hidden);

  // One bad field per case; edit points into the dialog above, so the table must not outlive it.
  struct Case {
    const char* what;
    QLineEdit* edit;
    const char* typed;
    const char* box;  // nullptr: a beep, no box
  };
  // The default text is refused in capitals too, so the comparison ignores case. An empty place is
  // refused just like one that is no number.
  const Case cases[] = {
      {"new text", dialog.TextEdit, "NEW TEXT", nullptr},
      {"size", dialog.SizeV, "5", "Illegal input for Size."},
      {"left", dialog.LeftEdit, "x", "Illegal input for Left."},
      {"top", dialog.TopEdit, "", "Illegal input for Top."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // All four fields are made good again before one is spoilt. Otherwise the bad value of the
    // case before could be refused first and the wrong edit would get the focus.
    dialog.TextEdit->setText(QStringLiteral("Flow"));
    dialog.SizeV->setText(QStringLiteral("12"));
    dialog.LeftEdit->setText(QStringLiteral("25"));
    dialog.TopEdit->setText(QStringLiteral("50"));
    c.edit->setText(QString::fromLatin1(c.typed));
    services_->boxes.clear();
    dialog.OKBtnClick();
    EXPECT_TRUE(dialog.isVisible());
    // Asks the dialog for its own focus widget, which works even when the window is not the active
    // one.
    EXPECT_EQ(dialog.focusWidget(), c.edit);
    if (c.box) {
      ASSERT_EQ(services_->boxes.size(), 1U);
      EXPECT_EQ(services_->boxes[0].text, c.box);
    } else {
      EXPECT_TRUE(services_->boxes.empty());
    }
    EXPECT_TRUE(List()[0]->Hidden);
  }
  dialog.TextEdit->setText(QStringLiteral("Flow"));
  dialog.SizeV->setText(QStringLiteral("12"));
  dialog.TopEdit->setText(QStringLiteral("50"));
  dialog.LeftEdit->setText(QStringLiteral("25"));
  // A name ties the item's place to variables: the Left label is underlined, and after OK
  // VarNo_Left holds a variable number above 0.
  dialog.NameEdit->setText(QStringLiteral("pump[3]"));
  EXPECT_TRUE(dialog.LeftLabel->font().underline());
  dialog.OKBtnClick();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_FALSE(List()[0]->Hidden);
  EXPECT_EQ(List()[0]->theText, "Flow");
  EXPECT_GT(List()[0]->VarNo_Left, 0);
}

TEST_F(DiagTextDlgTest, MarkupButtonsAndSymbolGrid) {
  TDiagTextDlg dialog(w_, nullptr, 0, sel_);
  dialog.show();
  QApplication::processEvents();
  // The cells grow with the dpi: 18 pixels at 96.
  const int dpi = dialog.Panel1->logicalDpiX();
  EXPECT_EQ(dialog.Panel1->CellSize(), SymbolGridCellSize(dpi));
  // Six columns by four rows, plus 2 pixels in each direction: at 96 dpi 6 * 18 + 2 = 110 wide and
  // 4 * 18 + 2 = 74 high.
  EXPECT_EQ(dialog.Panel1->width(), 6 * SymbolGridCellSize(dpi) + 2);
  EXPECT_EQ(dialog.Panel1->height(), 4 * SymbolGridCellSize(dpi) + 2);

  dialog.TextEdit->setText(QStringLiteral("H2O"));
  // Selects the "2" alone. The button puts \d before it and a closing backslash after it, so the O
  // that follows in the result is the original letter and not part of the markup.
  dialog.TextEdit->setSelection(1, 1);
  dialog.SubscriptB->click();
  EXPECT_EQ(dialog.TextEdit->text(), "H\\d2\\O");
  dialog.TextEdit->setCursorPosition(2);  // nothing selected: nothing
  dialog.SuperscriptB->click();
  EXPECT_EQ(dialog.TextEdit->text(), "H\\d2\\O");

  // Press on a symbol button, release over a cell: the cell's code at the
  // caret; released away from the grid, nothing.
  struct Case {
    QToolButton* button;
    int cell;  // 0: outside the grid
    const char* result;
    int caret;
  };
  // Insertion is at caret 3, and the caret ends behind the inserted code: "\sa\" is four
  // characters, 3 + 4 = 7; a single character gives 4; "\_" gives 5. The B0 literal is split in
  // two because d, e and f are hex digits and would be read as part of the escape.
  const Case cases[] = {
      {dialog.Symbol1B, 1, "abc\\sa\\def", 7},
      {dialog.Symbol3B, 7, "abc\xB0" "def", 4},
      {dialog.Symbol3B, 23, "abc\\_def", 5},
      {dialog.Symbol2B, 0, "abcdef", 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cell);
    dialog.TextEdit->setText(QStringLiteral("abcdef"));
    dialog.TextEdit->setCursorPosition(3);
    // The press shows the grid and the release picks from it, so the two are sent separately and
    // the grid is checked in between.
    QTest::mousePress(c.button, Qt::LeftButton);
    ASSERT_TRUE(dialog.Panel1->isVisible());
    const int size = dialog.Panel1->CellSize();
    // Cells count from 1, row by row, and the point is the middle of the cell. Cell 23 is column
    // 22 % 6 = 4 and row 22 / 6 = 3, both from 0; with 18-pixel cells that is (81, 63). Cell 0
    // stands for a point up and left of the grid.
    const QPoint in_grid =
        c.cell == 0 ? QPoint(-30, -30)
                    : QPoint(((c.cell - 1) % 6) * size + size / 2,
                             ((c.cell - 1) / 6) * size + size / 2);
    // The release goes to the button that took the press, not to the grid, so the grid point is
    // converted through screen coordinates into the button's own, where it may lie outside the
    // button.
    const QPoint at = c.button->mapFromGlobal(dialog.Panel1->mapToGlobal(in_grid));
    QTest::mouseRelease(c.button, Qt::LeftButton, {}, at);
    EXPECT_FALSE(dialog.Panel1->isVisible());
    EXPECT_EQ(FromQString(dialog.TextEdit->text()), c.result);
    EXPECT_EQ(dialog.TextEdit->cursorPosition(), c.caret);
  }
}

// The list and the controls shown depend on both the kind (input or output) and the type of the
// chosen variable, so one dialog is led through the combinations in turn.
TEST_F(DiagTextDlgTest, VariableControlsFollowTheKindAndVariable) {
  Compile("y = 2*x\nx = 1\nname$ = 'a'\n");
  TDiagTextDlg dialog(w_, nullptr, 0, sel_);
  dialog.show();
  EXPECT_TRUE(dialog.OutputRB->isEnabled());
  dialog.InputRB->click();
  EXPECT_EQ(dialog.VariableList->title(), "Select input variable");
  EXPECT_FALSE(dialog.TextEdit->isVisible());
  EXPECT_FALSE(dialog.HorizontalB->isEnabled());
  // At least the three variables of the equations and the entry for a new string variable, which
  // comes last.
  ASSERT_GE(dialog.ListBox1->count(), 4);
  EXPECT_EQ(dialog.ListBox1->item(dialog.ListBox1->count() - 1)->text(),
            "*** New String Variable ***");
  EXPECT_TRUE(dialog.TabEdit->isVisible());
  // Finds a row by its text, so the test does not depend on the list's order. It reads the list at
  // each call and so still holds after a change of kind; -1 means the name is not listed.
  const auto row_of = [&](const char* name) {
    for (int i = 0; i < dialog.ListBox1->count(); ++i)
      if (dialog.ListBox1->item(i)->text() == QString::fromLatin1(name)) return i;
    return -1;
  };
  dialog.ListBox1->setCurrentRow(row_of("x"));
  EXPECT_TRUE(dialog.SliderCB->isVisible());
  EXPECT_EQ(dialog.ShowUnitsB->text(), "Include units");
  EXPECT_FALSE(dialog.SliderBox->isVisible());
  dialog.SliderCB->click();
  EXPECT_TRUE(dialog.SliderBox->isVisible());
  EXPECT_EQ(dialog.SliderWidthSpin->value(), 100);
  EXPECT_TRUE(dialog.SliderShowValueCB->isChecked());
  // The minimum of -5 is taken, while "nothere" is neither a number nor a variable of these
  // equations. The refusal therefore names Maximum and the focus goes there.
  dialog.SliderMinEdit->setText(QStringLiteral("-5"));
  dialog.SliderMaxEdit->setText(QStringLiteral("nothere"));
  services_->boxes.clear();
  dialog.OKBtnClick();
  EXPECT_EQ(dialog.focusWidget(), dialog.SliderMaxEdit);
  ASSERT_EQ(services_->boxes.size(), 1U);
  EXPECT_EQ(services_->boxes[0].text, "Illegal input for Maximum.");

  // A string variable: "Use string list" with its Edit button, no slider.
  dialog.ListBox1->setCurrentRow(row_of("name$"));
  EXPECT_EQ(dialog.ShowUnitsB->text(), "Use string list");
  EXPECT_TRUE(dialog.EditButton->isVisible());
  EXPECT_FALSE(dialog.SliderCB->isVisible());
  // Set before the Edit button is clicked, since the click does not return until the strings
  // dialog is closed.
  WhenModalOpens<TGetDiagramStrings>([](TGetDiagramStrings& strings) {
    EXPECT_EQ(strings.windowTitle(), "Enter allowable strings for name$");
    strings.theChoices->setPlainText(QStringLiteral("'red'\n\nblue"));
    strings.OKBtn->click();
  });
  dialog.EditButton->click();
  // The strings are read from the item while the text dialog is still open: OK in the strings
  // dialog stores them without waiting for the outer OK. The quotes round 'red' are removed and
  // the blank line is dropped, which leaves two entries.
  const DiagramTextRec& t = *dialog.Model().Item();
  ASSERT_TRUE(t.DropDown.has_value());
  EXPECT_EQ(t.DropDown->Items, (std::vector<std::string>{"red", "blue"}));

  dialog.OutputRB->click();
  EXPECT_EQ(dialog.VariableList->title(), "Select output variable");
  EXPECT_FALSE(dialog.TabEdit->isVisible());
  EXPECT_FALSE(dialog.SliderCB->isVisible());
  EXPECT_EQ(row_of("*** New String Variable ***"), -1);
}

TEST_F(DiagTextDlgTest, FormattedTextShowsTheRichEdit) {
  TDiagTextDlg dialog(w_, nullptr, 0, sel_);
  // Fixes the window size the new object is placed by, so the rectangle expected below (10, 20 to
  // 480, 200) does not depend on the real window.
  dialog.ClientSize = QSize(500, 300);
  dialog.show();
  ASSERT_TRUE(dialog.FormattedTextRB->isEnabled());
  EXPECT_FALSE(dialog.aRichEdit->isVisible());
  dialog.FormattedTextRB->click();
  EXPECT_TRUE(dialog.aRichEdit->isVisible());
  EXPECT_FALSE(dialog.GroupBox3->isVisible());
  EXPECT_FALSE(dialog.TextEdit->isVisible());
  EXPECT_FALSE(dialog.Apply->isVisible());
  EXPECT_TRUE(dialog.aRichEdit->toPlainText().startsWith(
      "Enter text here or paste it from another application."));
  dialog.aRichEdit->setPlainText(QStringLiteral("Pump station"));
  dialog.OKBtnClick();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  // A formatted text becomes an object in ObjectList; the hidden text item made when the dialog
  // opened must be gone from TextList.
  EXPECT_TRUE(List().empty());
  ASSERT_EQ(DiagramFormState().ObjectList.Objects.size(), 1U);
  EXPECT_EQ(DiagramFormState().ObjectList.Objects[0]->theRect,
            (SmallRect{10, 20, 480, 200}));
  // Back to a plain text, the text controls return.
  TDiagTextDlg again(w_, nullptr, 0, sel_);
  again.show();
  again.FormattedTextRB->click();
  again.TextRB->click();
  EXPECT_FALSE(again.aRichEdit->isVisible());
  EXPECT_TRUE(again.TextEdit->isVisible());
  again.reject();
}

// In development mode a double click on a text item opens the dialog on
// it; OK keeps what was changed.
TEST_F(DiagTextDlgTest, DoubleClickEditsTheItem) {
  w_->ShowDiagramWindow(-1);
  ASSERT_NE(Diagram(), nullptr);
  // Toggled just when hidden, because a toggle of a visible tool bar would switch to run mode,
  // where this test does not apply.
  if (!DiagramFormState().Main.ToolBar.Visible) Diagram()->ToggleToolBar();
  auto t = std::make_unique<DiagramTextRec>();
  t->theText = "Pump";
  t->SizeNo = 12;
  t->theRect = SmallRect{40, 40, 80, 56};
  List().push_back(std::move(t));
  Diagram()->Canvas()->viewport()->repaint();
  QApplication::processEvents();
  QString title;
  // The title is copied out, as the dialog may no longer exist when the double click returns.
  WhenModalOpens<TDiagTextDlg>([&](TDiagTextDlg& d) {
    title = d.windowTitle();
    EXPECT_EQ(d.TextEdit->text(), "Pump");
    EXPECT_TRUE(d.DeleteBtn->isVisible());
    EXPECT_FALSE(d.Apply->isVisible());
    d.TextEdit->setText(QStringLiteral("Fan"));
    d.OKBtnClick();
  });
  QWidget* canvas = Diagram()->Canvas()->viewport();
  // The point (50, 46) lies inside the item's rectangle, 40 to 80 across and 40 to 56 down. A
  // press and release come before the double click, as with a real pointer.
  QTest::mousePress(canvas, Qt::LeftButton, {}, QPoint(50, 46));
  QTest::mouseRelease(canvas, Qt::LeftButton, {}, QPoint(50, 46));
  QTest::mouseDClick(canvas, Qt::LeftButton, {}, QPoint(50, 46));
  EXPECT_EQ(title, "Modify Diagram Text Item");
  ASSERT_EQ(List().size(), 1U);
  EXPECT_EQ(List()[0]->theText, "Fan");
  EXPECT_FALSE(List()[0]->Selected);
}

// Three items selected: only the appearance is offered; a colour chosen
// from the colour dialog goes to the three and nothing else changes.
TEST_F(DiagTextDlgTest, SeveralSelectedTakeTheChosenColour) {
  const char* texts[] = {"a", "b", "c"};
  for (int i = 0; i < 3; ++i) {
    auto t = std::make_unique<DiagramTextRec>();
    t->theText = texts[i];
    // Sizes 10, 12 and 14 differ on purpose: writing one common size back to the selection would
    // show in the checks at the end.
    t->SizeNo = 10 + 2 * i;
    t->Selected = true;
    // Tops at 10, 30 and 50 with a height of 14, so the items do not overlap. The casts are needed
    // because braces refuse to narrow an int to 16 bits.
    t->theRect = SmallRect{10, static_cast<std::int16_t>(10 + 20 * i), 30,
                           static_cast<std::int16_t>(24 + 20 * i)};
    List().push_back(std::move(t));
  }
  // Set to saved beforehand, so that the false at the end can be put down to this dialog.
  DocumentState().DocumentSaved = true;
  TDiagTextDlg dialog(w_, nullptr, 0, sel_);
  // Takes the place of the colour dialog, so the click on the colour box gets its answer without a
  // second modal window.
  dialog.ChooseColour = [](std::int32_t) { return 0x0000FF; };
  dialog.show();
  EXPECT_EQ(dialog.windowTitle(), "Change Selected Diagram Text Items");
  // The list type is spelled out because the controls are of different classes and a plain braced
  // list could not deduce a common one.
  for (QWidget* hidden : std::initializer_list<QWidget*>{
           dialog.GroupBox1, dialog.PositionBox, dialog.TextEdit,
           dialog.VariableList, dialog.DeleteBtn, dialog.Apply})
    EXPECT_FALSE(hidden->isVisible()) << hidden->objectName().toStdString();
  EXPECT_FALSE(dialog.Orientation->isEnabled());
  dialog.TextColorBox->click();
  dialog.OKBtnClick();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(List()[i]->TextColor, 0x0000FF);
    EXPECT_EQ(List()[i]->SizeNo, 10 + 2 * i);
    EXPECT_EQ(List()[i]->theText, texts[i]);
  }
  EXPECT_FALSE(DocumentState().DocumentSaved);
}

// The text button checks the equations before it opens the dialog. The unmatched parenthesis makes
// that check fail, so a message box appears and no item is added.
TEST_F(DiagTextDlgTest, CompileErrorOpensNothing) {
  w_->ShowDiagramWindow(-1);
  ASSERT_NE(Diagram(), nullptr);
  w_->EquationsEditor()->setPlainText(QStringLiteral("y = 2*x)\n"));
  w_->EquationsEditor()->document()->setModified(true);
  bool opened = false;
  // If the dialog does open, the handler records it and rejects it, so a failure shows as a failed
  // check and not as a test that hangs.
  WhenModalOpens<TDiagTextDlg>(
      [&](TDiagTextDlg& d) {
        opened = true;
        d.reject();
      },
      /*tries=*/20);
  Diagram()->findChild<QToolButton*>(QStringLiteral("TextButton"))->click();
  // Runs the event loop for about 300 ms, so a dialog opened late would still be noticed before
  // the checks.
  for (int i = 0; i < 30; ++i) QTest::qWait(10);
  EXPECT_FALSE(opened);
  EXPECT_TRUE(List().empty());
  EXPECT_FALSE(services_->boxes.empty());
}

// The window's text button to a solved output: an input of x and an
// output of y typed in the dialog, 3 typed in run mode, F2 gives
// y = 2 * 3 = 6; saved and read back, both keep name, place, font and
// colour.
TEST_F(DiagTextDlgTest, TextButtonToASolvedOutputAndBack) {
  w_->ShowDiagramWindow(-1);
  ASSERT_NE(Diagram(), nullptr);
  if (!DiagramFormState().Main.ToolBar.Visible) Diagram()->ToggleToolBar();
  ASSERT_TRUE(Diagram()->ToolBar()->isVisible());
  w_->EquationsEditor()->setPlainText(QStringLiteral("y = 2*x\n"));
  w_->EquationsEditor()->document()->setModified(true);
  struct Item {
    // A pointer to member, since the table is built before any dialog exists; it is applied to
    // whichever dialog opens.
    QRadioButton* TDiagTextDlg::*kind;
    const char* var;
    const char* left;
    const char* top;
    const char* name;
    int font;
  };
  const Item items[] = {
      {&TDiagTextDlg::InputRB, "x", "40", "40", "inlet", 2},
      {&TDiagTextDlg::OutputRB, "y", "40", "100", "outlet", 1},
  };
  for (const Item& it : items) {
    SCOPED_TRACE(it.var);
    WhenModalOpens<TDiagTextDlg>([&](TDiagTextDlg& d) {
      (d.*it.kind)->click();
      for (int i = 0; i < d.ListBox1->count(); ++i)
        if (d.ListBox1->item(i)->text() == QString::fromLatin1(it.var))
          d.ListBox1->setCurrentRow(i);
      d.LeftEdit->setText(QString::fromLatin1(it.left));
      d.TopEdit->setText(QString::fromLatin1(it.top));
      d.NameEdit->setText(QString::fromLatin1(it.name));
      d.SFontBox->setCurrentIndex(it.font);
      // The colour is put straight into the model's fields, so no colour dialog has to be
      // answered.
      d.Model().Fields().TextColor = 0x0000C0;
      d.OKBtnClick();
    });
    Diagram()->findChild<QToolButton*>(QStringLiteral("TextButton"))->click();
  }
  // Setting the plain text cleared the undo history, so an undo step here would mean that adding
  // the items had edited the equations.
  EXPECT_FALSE(w_->EquationsEditor()->document()->isUndoAvailable());
  ASSERT_EQ(List().size(), 2U);
  EXPECT_EQ(w_->FrontWindow(), Diagram());

  Diagram()->ToggleToolBar();  // run mode
  ASSERT_FALSE(DiagramFormState().Main.ToolBar.Visible);
  Diagram()->Canvas()->viewport()->repaint();
  QApplication::processEvents();
  // The value field lies right of the shown name.
  QTest::mouseClick(Diagram()->Canvas()->viewport(), Qt::LeftButton, {},
                    QPoint(44 + List()[0]->VarNameWidth, 44));
  // The click on the value field opens this editor in run mode; Return hands the typed 3 over
  // before the solve.
  QLineEdit* editor = Diagram()->InputEditor();
  ASSERT_TRUE(editor->isVisible());
  editor->selectAll();
  QTest::keyClicks(editor, "3");
  QTest::keyClick(editor, Qt::Key_Return);
  w_->OnSolve();
  // Solving may leave message windows open. Return is sent to the active one until none is left,
  // as closing one can bring up the next.
  while (QApplication::activeModalWidget() != nullptr) {
    QTest::keyClick(QApplication::activeModalWidget(), Qt::Key_Return);
  }
  // Draws the output item on a separate canvas with fixed-width metrics, so the result does not
  // depend on the fonts installed. The text may be spread over several display items and is joined
  // before the search.
  const FixedWidthPlotTextMetrics metrics;
  PlotCanvas canvas(metrics);
  DiagramTextTarget run;
  run.run_mode = true;
  ASSERT_TRUE(DrawTextItem(canvas, run, *List()[1]).drawn);
  std::string shown;
  for (const DisplayItem& d : canvas.Items()) shown += d.Text;
  EXPECT_NE(shown.find("y = 6"), std::string::npos) << shown;

  const std::string file = (docs_.path() / "items.KYV").string();
  ASSERT_TRUE(SaveCheckedDocument(file, false));
  // Emptied so that the two items checked below can have come from nowhere but the file.
  List().clear();
  ASSERT_TRUE(ReadaFile(file));
  ASSERT_EQ(List().size(), 2U);
  const BlockRec& main = *G().MainBlock;
  for (std::size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    const DiagramTextRec& t = *List()[i];
    EXPECT_EQ(t.theRect.Left, 40);
    EXPECT_EQ(t.theRect.Top, i == 0 ? 40 : 100);
    EXPECT_EQ(t.FontNo, items[i].font);
    EXPECT_EQ(t.TextColor, 0x0000C0);
    // The place variable is checked by its name, built from the item's name as in "inlet.left",
    // and not by its number. A null result stops the test before it is used.
    ASSERT_NE(VariableAt(main, t.VarNo_Left), nullptr);
    EXPECT_EQ(VariableAt(main, t.VarNo_Left)->Name,
              std::string(items[i].name) + ".left");
    EXPECT_EQ(VariableAt(main, t.VarNo)->Name, items[i].var);
  }
}

// Ticking "Read strings from file:" shows the file's lines read-only with
// Browse and the name enabled; clearing it makes the memo editable again.
TEST_F(DiagTextDlgTest, StringsDialogFileBoxSwitchesItsControls) {
  TempDir dir;
  const auto file = dir.path() / "fluids.txt";
  // Written in binary so the line ends stay as given. The memo later shows both lines with the
  // quotes kept and no empty last line.
  std::ofstream(file, std::ios::binary) << "Water\n'Air'\n";
  DiagramStringsRequest request;
  request.Caption = "Enter allowable strings for F$";
  request.Lines = {"steam"};
  request.FileName = file.string();
  TGetDiagramStrings strings(w_, request);
  strings.show();
  EXPECT_EQ(strings.windowTitle(), "Enter allowable strings for F$");
  struct Case {
    bool file;
    const char* memo;
  };
  // The third case clears the box again: the file's lines stay in the memo, now editable, and the
  // first "steam" does not return.
  for (const Case c : {Case{false, "steam"}, Case{true, "Water\n'Air'"},
                       Case{false, "Water\n'Air'"}}) {
    SCOPED_TRACE(c.file);
    // Clicked just when the state differs, because a click toggles: in the first case the box is
    // already clear.
    if (strings.CB1->isChecked() != c.file) strings.CB1->click();
    EXPECT_EQ(strings.Browse->isEnabled(), c.file);
    EXPECT_EQ(strings.FileNameEdit->isEnabled(), c.file);
    EXPECT_EQ(strings.theChoices->isReadOnly(), c.file);
    EXPECT_EQ(strings.theChoices->toPlainText(), QString::fromLatin1(c.memo));
    // A fresh request for each case, so FromFile cannot be left over from the one before.
    DiagramStringsRequest taken;
    strings.Take(taken);
    EXPECT_EQ(taken.FromFile, c.file);
  }
  strings.theChoices->setPlainText(QStringLiteral("ice"));
  DiagramStringsRequest taken;
  strings.Take(taken);
  EXPECT_EQ(taken.Lines, std::vector<std::string>{"ice"});
  // The file name is handed back even though the box is clear, so ticking it again later need not
  // lose the file.
  EXPECT_EQ(taken.FileName, file.string());
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
