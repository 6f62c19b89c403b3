// TCalculator.cpp - the calculator window's editor and its Enter key.
#include "app/ui/TCalculator.h"

#include <QEvent>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextEdit>
#include <QVBoxLayout>

#include "app/CommandSnapshot.h"
#include "app/EditSearchMenus.h"
#include "core/dialogs/HelpTopics.h"
#include "core/model/Globals.h"
#include "platform/ui/QtText.h"

namespace kyv {

// Turns a text editor into a calculator that works one line at a time. eventFilter takes Enter
// before the editor sees it and calls EnterLine, which hands the caret's line to engine_ and acts
// on the outcome: clear, close, show a value, run SolveCommand or simply start a new line. open_
// marks a session of the engine: the first showEvent after a close calls Activate, and both ways
// of closing call Close and lower the flag.
extern const char* const kCalculatorHelpText =
    "{This window evaluates simple one-line expressions.  The expressions "
    "can contain constants \n"
    "and/or KYV variables that have been defined in the Equations window.  "
    "All  built-in functions \n"
    "can be accessed.  Each line must be less than 255 characters.   New "
    "variables can be defined\n"
    "using an equal sign e.g.,     NewVar=x+y\n"
    "To evaluate an expression, enter ? as the first character,  e.g.,      "
    "?(X+Y)/2 \n"
    "Press the ENTER key after entering each line.\n"
    "}";

inline constexpr int kCalculatorHelpContext = 419;
// Results are bold blue (0x00BBGGRR 16711680).
inline constexpr QRgb kResultColour = qRgb(0, 0, 255);

TCalculator::TCalculator(QMdiArea* area, bool first_in_run)
    : DocumentWindow(area, kWinCalculator, QStringLiteral("Calculator")) {
  setObjectName(QStringLiteral("Calculator"));
  Editor = new QTextEdit(this);
  // Pasted text arrives without its own formatting, so it cannot mix with the black input and blue
  // results.
  Editor->setAcceptRichText(false);
  Editor->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Editor->setLineWrapMode(QTextEdit::WidgetWidth);
  Editor->installEventFilter(this);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(Editor);
  if (QMdiSubWindow* sub = SubWindow()) {
    sub->setWindowFlags(sub->windowFlags() | Qt::WindowStaysOnTopHint);
    sub->resize(640, 280);
  }
  // The help text ends in a line holding only "}", so a new block is added to put the caret on an
  // empty line; otherwise the first Enter would evaluate that brace.
  if (first_in_run) {
    Editor->setPlainText(QString::fromLatin1(kCalculatorHelpText));
    Editor->moveCursor(QTextCursor::End);
    Editor->textCursor().insertBlock();
    Editor->moveCursor(QTextCursor::End);
  }
  TypeInBlack();
  // Keeps Undo from taking the help text away again, and FillSnapshot reports nothing to undo at
  // the start.
  Editor->document()->clearUndoRedoStacks();
}

// An empty font name or a size of 0 or less leaves that part of the current font as it is. Called
// at every show, so a changed preference is seen the next time the window appears.
void TCalculator::ApplyFont() {
  const FormatInfoRec& f = G().FormatInfo;
  QFont font = Editor->font();
  const std::string_view name = CalculatorFontName(f.SFontNo);
  if (!name.empty()) font.setFamily(ToQString(name));
  if (const std::int32_t size = CalculatorFontSize(f.SFontSizeNo); size > 0)
    font.setPointSize(size);
  Editor->setFont(font);
  Editor->document()->setDefaultFont(font);
}

// Sets the format of what is typed next; after a bold blue result, typing would otherwise carry on
// in that format.
void TCalculator::TypeInBlack() {
  QTextCharFormat plain;
  plain.setForeground(QColor(Qt::black));
  plain.setFontWeight(QFont::Normal);
  Editor->setCurrentCharFormat(plain);
}

void TCalculator::showEvent(QShowEvent* event) {
  DocumentWindow::showEvent(event);
  if (!open_) engine_.Activate();
  open_ = true;
  ApplyFont();
  TypeInBlack();
  Editor->setFocus();
}

// Lowering open_ makes the next showEvent activate the engine again.
void TCalculator::CloseCalculator() {
  Hide();
  engine_.Close();
  open_ = false;
}

// The whole block is evaluated wherever the caret stands in it, and a long line wrapped on screen
// still counts as one. Block numbers start at 0.
void TCalculator::EnterLine() {
  QTextCursor c = Editor->textCursor();
  const CalculatorOutcome out = engine_.Evaluate(
      FromQString(c.block().text()), c.blockNumber());
  switch (out.Action) {
    // Returns early because a cleared editor already has one empty line to type on.
    case CalculatorAction::Clear:
      Editor->clear();
      TypeInBlack();
      Editor->ensureCursorVisible();
      return;
    case CalculatorAction::Exit:
      CloseCalculator();
      return;
    // Moving to the end of the block first keeps a caret in mid-line from splitting the
    // expression. For a line in block 4, the value goes into block 5 and the caret ends in the
    // empty block 6; any lines below move down by two.
    case CalculatorAction::Show: {
      // The value on the line below, then an empty line for the next one.
      c.movePosition(QTextCursor::EndOfBlock);
      QTextCharFormat result;
      result.setForeground(QColor::fromRgb(kResultColour));
      result.setFontWeight(QFont::Bold);
      c.insertBlock();
      c.insertText(ToQString(out.Result), result);
      QTextCharFormat plain;
      plain.setForeground(QColor(Qt::black));
      plain.setFontWeight(QFont::Normal);
      c.insertBlock(QTextBlockFormat(), plain);
      Editor->setTextCursor(c);
      TypeInBlack();
      Editor->ensureCursorVisible();
      return;
    }
    case CalculatorAction::Solve:
      if (SolveCommand) SolveCommand();
      Editor->setFocus();
      break;
    case CalculatorAction::None:
      break;
  }
  // Solve and None end here. Unlike Show, this puts the break at the caret, so Enter in mid-line
  // splits the line after it was evaluated whole.
  c = Editor->textCursor();
  c.insertBlock();
  Editor->setTextCursor(c);
  TypeInBlack();
  Editor->ensureCursorVisible();
}

// Returning true for F1 and Enter keeps the editor from acting on the key as well. Enter with
// Shift or another modifier passes through as ordinary typing. On a close, the base class acts
// first and its answer is returned after the engine is closed.
bool TCalculator::eventFilter(QObject* watched, QEvent* event) {
  if (watched == SubWindow() && event->type() == QEvent::Close) {
    const bool handled = DocumentWindow::eventFilter(watched, event);
    engine_.Close();
    open_ = false;
    return handled;
  }
  if (watched == Editor && event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_F1) {
      ShowHelpTopic(kCalculatorHelpContext);
      return true;
    }
    if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
        key->modifiers() == Qt::NoModifier) {
      EnterLine();
      return true;
    }
  }
  return DocumentWindow::eventFilter(watched, event);
}

void TCalculator::FillSnapshot(CommandSnapshot& s, bool) const {
  s.CalculatorCanUndo = Editor->document()->isUndoAvailable();
}

// There are no headers here, so CopyWithHeaders is a plain copy. Delete removes only a selection,
// not the character after the caret, and Redo does nothing.
void TCalculator::DoEditCommand(EditCommand command) {
  switch (command) {
    case EditCommand::Cut:
      Editor->cut();
      return;
    case EditCommand::Copy:
    case EditCommand::CopyWithHeaders:
      Editor->copy();
      return;
    case EditCommand::Paste:
      Editor->paste();
      return;
    case EditCommand::Delete:
      Editor->textCursor().removeSelectedText();
      return;
    case EditCommand::SelectAll:
      Editor->selectAll();
      Editor->setFocus();
      return;
    case EditCommand::Undo:
      Editor->undo();
      Editor->setFocus();
      return;
    case EditCommand::Redo:
      return;
  }
}

}  // namespace kyv
