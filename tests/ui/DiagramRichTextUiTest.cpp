// DiagramRichTextUiTest.cpp - rich-text objects of the Diagram window on
// the offscreen platform: the control placed inside its object, editable
// with a scroll bar in development mode and read-only in run mode, a
// solved variable shown in it, the pop-up menu's items on the selection,
// and the Insert Variable dialog of both windows.
#include "DesktopFixture.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QListWidget>
#include <QMdiArea>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextCursor>
#include <QTimer>

#include <functional>
#include <memory>
#include <string>

#include "app/ui/MainWindow.h"
#include "core/document/VariableTable.h"
#include "core/model/BlockRec.h"
#include "core/model/Globals.h"
#include "core/model/SettingsRecs.h"
#include "core/model/VariableRec.h"
#include "diagram/DiagramForm.h"
#include "diagram/DiagramRichTexts.h"
#include "diagram/ui/TDiagramForm.h"
#include "diagram/ui/TmyRichEdit.h"
#include "platform/ScriptedServices.h"
#include "reports/ui/TReportDialogs.h"
#include "reports/ui/TReportEdit.h"
#include "reports/ui/TReportForm.h"

namespace kyv {
namespace KYV_TEST_UID {

// Drives rich-text objects through the real controls: a test puts a record straight into the
// global diagram state, has the window build an editor over it, then types, clicks or calls the
// pop-up menu's actions and compares the editor's text with the record. The tool bar's Visible
// flag picks the mode, shown for development and hidden for run, and the tests set it before the
// window is shown. Dialogs are modal, so their steps are queued before the call that opens them.
// The last test leaves the diagram aside and checks the same dialog from a Report window.
class DiagramRichTextUiTest : public ScriptedWindowTest {
 protected:
  void SetUp() override {
    DesktopTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(StartScripted(900, 700));
    // Sound numbers start at 1 and the array at 0, hence the - 1.
    G().FormatInfo.Sounds[kSoundUnexpected - 1] = 1;  // a beep
  }
  // The cast gives null when the slot's window is no TDiagramForm, so callers check the result
  // before using it.
  TDiagramForm* Diagram() {
    return dynamic_cast<TDiagramForm*>(w_->WindowSlots().At(kSlotDiagram));
  }
  // setPlainText leaves the document marked unmodified, so the flag is set by hand to make the
  // text count as a user's edit. Nothing is compiled or solved here.
  void Type(const char* text) {
    w_->EquationsEditor()->setPlainText(QString::fromLatin1(text));
    w_->EquationsEditor()->document()->setModified(true);
  }
  // The returned reference stays good when more objects are added, because the list holds each
  // record by pointer. `text` goes into the RTF as it is, so a brace or backslash in it would be
  // read as RTF. \fs24 counts half points: the text is 12 pt.
  static DiagramObjectRec& AddRichText(const std::string& text) {
    const std::string rtf =
        "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs24 " + text + "}";
    auto o = std::make_unique<DiagramObjectRec>();
    o->ObjectType = PlotObjecttype::PRTF;
    o->theRect = SmallRect{20, 30, 320, 130};
    o->RichText.assign(rtf.begin(), rtf.end());
    (void)o->Rich.Load(o->RichText);
    DiagramFormState().ObjectList.Objects.push_back(std::move(o));
    return *DiagramFormState().ObjectList.Objects.back();
  }
  // The shown window's control of `o`.
  TmyRichEdit* Control(const DiagramObjectRec& o) {
    w_->ShowDiagramWindow(-1);
    // Lets the pending show and paint events run before the control is looked up.
    QApplication::processEvents();
    TDiagramForm* d = Diagram();
    // The lookup goes by the record's address, so `o` must be the record in the list and not a
    // copy.
    return d ? d->RichTexts()->ControlOf(&o) : nullptr;
  }
  // The first setPosition moves both ends of the cursor, the second only the free end, so the
  // characters from `from` up to but not including `to` are selected; equal values select nothing.
  // textCursor() returns a copy, which takes effect only through setTextCursor.
  static void Select(TmyRichEdit& e, int from, int to) {
    QTextCursor c = e.textCursor();
    c.setPosition(from);
    c.setPosition(to, QTextCursor::KeepAnchor);
    e.setTextCursor(c);
  }
  // A cursor reports the format of the character before it, hence pos + 1: position 2 of "hello"
  // reads the first "l". The cursor is a separate one, so the control's selection stays as it was.
  static QTextCharFormat FormatAt(TmyRichEdit& e, int pos) {
    QTextCursor c(e.document());
    c.setPosition(pos + 1);
    return c.charFormat();
  }
  // A running total; take the difference of two readings to count the beeps of one action.
  int Beeps() {
    return services_->beeps;
  }
  // Runs `open`, handing the Insert Variable dialog it shows to `act`.
  static void WithInsertDialog(const std::function<void()>& open,
                               const std::function<void(TInsertVarintoRTFDlg&)>& act) {
    bool seen = false;
    std::function<void()> poll = [&] {
      // Until the dialog is the active modal window, the poll queues itself again every 10 ms.
      auto* d = dynamic_cast<TInsertVarintoRTFDlg*>(QApplication::activeModalWidget());
      if (!d) {
        QTimer::singleShot(10, poll);
        return;
      }
      seen = true;
      // `act` has to end by closing the dialog, or open() does not return.
      act(*d);
    };
    // Queued before open(), which blocks in the dialog's own event loop; that loop is what runs
    // the timer.
    QTimer::singleShot(0, poll);
    open();
    EXPECT_TRUE(seen);
  }
};

// Solved with T = 300 [K], the marker "#2T " shows "300 [K]" in run mode.
TEST_F(DiagramRichTextUiTest, SolvedVariableShowsInRunMode) {
  Type("T = 300 [K]\n");
  DiagramObjectRec& o = AddRichText("T is #2T ");
  DiagramFormState().Main.ToolBar.Visible = false;
  TmyRichEdit* e = Control(o);
  ASSERT_NE(e, nullptr);
  // The object spans 20..320 by 30..130, that is 300 x 100; the control sits 5 pixels inside each
  // edge, giving 290 x 90 at (25, 35).
  EXPECT_EQ(e->geometry(), QRect(25, 35, 290, 90));
  // Solved after the control is on screen, so the value has to reach a control that already
  // exists.
  w_->OnSolve();
  QApplication::processEvents();
  EXPECT_EQ(e->toPlainText(), QStringLiteral("T is 300 [K] "));
  EXPECT_TRUE(e->isReadOnly());
  EXPECT_EQ(e->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
  // A new solution's value shows after the repaint.
  Type("T = 310 [K]\n");
  w_->OnSolve();
  QApplication::processEvents();
  EXPECT_EQ(e->toPlainText(), QStringLiteral("T is 310 [K] "));
}

// Development mode: the source, editable, with a scroll bar; an edit is
// the object's new source.
TEST_F(DiagramRichTextUiTest, DevelopmentModeEditsTheSource) {
  DiagramObjectRec& o = AddRichText("T is #2T ");
  DiagramFormState().Main.ToolBar.Visible = true;
  TmyRichEdit* e = Control(o);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->toPlainText(), QStringLiteral("T is #2T "));
  EXPECT_FALSE(e->isReadOnly());
  EXPECT_EQ(e->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
  // A copy, since the typing below changes the record's own bytes.
  const std::vector<std::uint8_t> before = o.RichText;
  e->moveCursor(QTextCursor::End);
  QTest::keyClicks(e, "x");
  EXPECT_NE(o.RichText, before);
  EXPECT_NE(std::string(o.RichText.begin(), o.RichText.end()).find("#2T x"),
            std::string::npos);
  // A click into the text selects the object as well.
  o.Selected = false;
  QTest::mouseClick(e->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_TRUE(o.Selected);
}

TEST_F(DiagramRichTextUiTest, MenuWorksOnTheSelection) {
  DiagramObjectRec& o = AddRichText("hello world");
  DiagramFormState().Main.ToolBar.Visible = true;
  TmyRichEdit* e = Control(o);
  ASSERT_NE(e, nullptr);
  RichTextControls& m = *Diagram()->RichTexts();
  Select(*e, 0, 0);
  // The items' enabled state is worked out at this call, so it is repeated after each change of
  // selection or mode.
  m.PreparePopup(*e);
  EXPECT_EQ(m.SelectedRTF, &o);
  EXPECT_FALSE(m.CopyRTF->isEnabled());
  EXPECT_FALSE(m.CutRTF->isEnabled());
  EXPECT_FALSE(m.UndoRTF->isEnabled());
  Select(*e, 0, 5);
  m.PreparePopup(*e);
  EXPECT_TRUE(m.CopyRTF->isEnabled());
  EXPECT_TRUE(m.CutRTF->isEnabled());
  struct Case {
    const char* what;
    std::function<void()> act;
    std::function<bool(const QTextCharFormat&)> holds;
  };
  // The order matters, as each step builds on the one before: the second toggle undoes the first,
  // and "larger" goes from the 14 just set to 15.
  const Case cases[] = {
      {"bold on", [&] { m.ToggleStyle(1); },
       [](const QTextCharFormat& f) { return f.fontWeight() >= QFont::Bold; }},
      {"bold off", [&] { m.ToggleStyle(1); },
       [](const QTextCharFormat& f) { return f.fontWeight() < QFont::Bold; }},
      {"size 14", [&] { m.SetSize(14); },
       [](const QTextCharFormat& f) { return f.fontPointSize() == 14; }},
      {"larger", [&] { m.StepSize(1); },
       [](const QTextCharFormat& f) { return f.fontPointSize() == 15; }},
      {"red", [&] { m.SetColour(QColor(255, 0, 0)); },
       [](const QTextCharFormat& f) {
         return f.foreground().color() == QColor(255, 0, 0);
       }},
      {"Times", [&] { m.SetFace(QStringLiteral("Times New Roman")); },
       [](const QTextCharFormat& f) {
         return f.property(kPropFace).toString() == QStringLiteral("Times New Roman");
       }},
      {"Default", [&] { m.SetFace(QStringLiteral("Default")); },
       [e](const QTextCharFormat& f) {
         // "Default" stands for the document's default family and is not stored as a face name.
         return f.property(kPropFace).toString() == e->document()->defaultFont().family();
       }},
  };
  // All steps act on the selection 0 to 5 made above; position 2 lies inside it, position 7, the
  // "o" of "world", outside.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.act();
    EXPECT_TRUE(c.holds(FormatAt(*e, 2)));
    // " world" is not selected and keeps its format.
    EXPECT_LT(FormatAt(*e, 7).fontWeight(), QFont::Bold);
    EXPECT_NE(FormatAt(*e, 7).foreground().color(), QColor(255, 0, 0));
  }
  // Subscript twice: down to 8 pt and back at 12 pt on the line.
  Select(*e, 6, 11);
  m.SetSize(12);
  e->ToggleScriptOnSelection(SubSupKind::Subscript);
  EXPECT_EQ(FormatAt(*e, 7).fontPointSize(), 8);
  EXPECT_LT(FormatAt(*e, 7).property(kPropOffset).toInt(), 0);
  e->ToggleScriptOnSelection(SubSupKind::Subscript);
  EXPECT_EQ(FormatAt(*e, 7).fontPointSize(), 12);
  EXPECT_EQ(FormatAt(*e, 7).property(kPropOffset).toInt(), 0);
  // The control can undo now.
  m.PreparePopup(*e);
  EXPECT_TRUE(m.UndoRTF->isEnabled());
  // Run mode: read-only, so nothing to cut or undo.
  Diagram()->ToggleToolBar();
  QApplication::processEvents();
  EXPECT_TRUE(e->isReadOnly());
  Select(*e, 0, 5);
  m.PreparePopup(*e);
  EXPECT_TRUE(m.CopyRTF->isEnabled());
  EXPECT_FALSE(m.CutRTF->isEnabled());
  EXPECT_FALSE(m.UndoRTF->isEnabled());
  EXPECT_FALSE(m.StyleRTF->menuAction()->isEnabled());
}

// Insert Variable: the boxes, the refused combination with its sound, and
// the marker replacing the selection.
TEST_F(DiagramRichTextUiTest, InsertVariableReplacesTheSelection) {
  AddVariable(*G().MainBlock, "T");
  BlockRec& main = *G().MainBlock;
  // No equations are compiled in this test, so the alphabetical list is filled by hand. Its entry
  // 0 is a filler: NAlphaVar = 1 counts T alone, at index 1.
  main.AlphaVar = {0, main.NVars};
  main.NAlphaVar = 1;
  VariableAt(main, main.NVars)->InUse = 1;
  DiagramObjectRec& o = AddRichText("a XX b");
  DiagramFormState().Main.ToolBar.Visible = true;
  TmyRichEdit* e = Control(o);
  ASSERT_NE(e, nullptr);
  RichTextControls& m = *Diagram()->RichTexts();
  Select(*e, 2, 4);
  m.PreparePopup(*e);
  WithInsertDialog([&] { m.InsertVariableRTF->trigger(); },
                   [&](TInsertVarintoRTFDlg& d) {
                     EXPECT_EQ(d.VarList->count(), 1);
                     EXPECT_EQ(d.VarList->item(0)->text(), QStringLiteral("T"));
                     d.ValueBox->setChecked(false);
                     // With the value box clear, OK is refused: one beep, and the dialog stays
                     // open for a second try.
                     const int beeps = Beeps();
                     QTest::mouseClick(d.OKBtn, Qt::LeftButton);
                     EXPECT_TRUE(d.isVisible());
                     EXPECT_EQ(Beeps() - beeps, 1);
                     d.ValueBox->setChecked(true);
                     QTest::mouseClick(d.OKBtn, Qt::LeftButton);
                     EXPECT_EQ(d.InsertType, 3);
                   });
  // "XX" gives way to "#3T ", whose 3 is the dialog's InsertType. The marker brings its own space,
  // so two spaces stand before the "b".
  EXPECT_EQ(e->toPlainText(), QStringLiteral("a #3T  b"));
}

// The Report window inserts through the same dialog: a value-only
// reference of T.
TEST_F(DiagramRichTextUiTest, ReportInsertsThroughTheDialog) {
  AddVariable(*G().MainBlock, "T");
  BlockRec& main = *G().MainBlock;
  VariableRec& t = *VariableAt(main, main.NVars);
  t.InUse = 1;
  // Nothing is solved here; the 300 looked for at the end comes from this value.
  t.Value = 300.0L;
  t.DisplayF = DecForm{DecStyle::Auto, 3};
  main.AlphaVar = {0, main.NVars};
  main.NAlphaVar = 1;
  QMdiArea area;
  area.resize(700, 500);
  area.show();
  auto* form = new TReportForm(&area);
  form->Show();
  WithInsertDialog([&] { form->InsertKYVVarBtnClick(); },
                   [&](TInsertVarintoRTFDlg& d) {
                     // Name and units off leave the value alone to be inserted.
                     d.NameBox->setChecked(false);
                     d.UnitsBox->setChecked(false);
                     QTest::mouseClick(d.OKBtn, Qt::LeftButton);
                   });
  EXPECT_NE(form->Editor->toPlainText().indexOf(QStringLiteral("300")), -1);
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
