// TOwnerDrawMemo.cpp - the equation editor control.
#include "editor/ui/TOwnerDrawMemo.h"

#include "core/model/Globals.h"
#include "editor/EditorText.h"
#include "platform/ui/QtText.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSyntaxHighlighter>
#include <QTextBlock>
#include <QTextLayout>
#include <QWheelEvent>

#include <algorithm>
#include <exception>

namespace kyv {

// Width of the margin that carries the continuation marks [px].
static constexpr int kMarginWidth = 12;
// Tint of the margin while the document is protected (0x00BBGGRR).
static constexpr std::int32_t kOwnerDrawMemoReadOnlyTint = 0xD9F5FF;
// The continuation mark: the Symbol font's character 188, an ellipsis.
static constexpr char16_t kContinueMark = u'\u2026';

// The low byte is red, the reverse of Qt's usual 0xRRGGBB: 0xD9F5FF gives red 0xFF, green 0xF5 and
// blue 0xD9.
static QColor OwnerDrawMemoToQColor(std::int32_t bgr) {
  return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

// Document text of `start`..`start + length`, with "\n" between blocks.
static QString DocumentText(QTextDocument* doc, int start, int length) {
  QTextCursor c(doc);
  c.setPosition(start);
  c.setPosition(start + length, QTextCursor::KeepAnchor);
  QString text = c.selectedText();
  // Qt's selectedText marks block ends with U+2029 and soft line ends with U+2028, while the model
  // separates lines with "\n". Each replacement is one character for one, so positions stay valid.
  text.replace(QChar::ParagraphSeparator, u'\n');
  text.replace(QChar::LineSeparator, u'\n');
  return text;
}

namespace {

// Paints the model's formats, highlights and links block by block.
class EditorHighlighter : public QSyntaxHighlighter {
 public:
  EditorHighlighter(QTextDocument* doc, const EquationEditorModel& model)
      : QSyntaxHighlighter(doc), model_(model) {}

 protected:
  // The order of the three passes matters. Runs set a whole new format, then highlights and links
  // read the format already there and change only their part, so a link inside a highlight keeps
  // its background.
  void highlightBlock(const QString& text) override {
    const std::int32_t start = currentBlock().position();
    const auto length = static_cast<std::int32_t>(text.size());
    if (start + length > model_.Length()) return;  // a reload is pending
    PaintRuns(start, length);
    PaintHighlights(start, length);
    PaintLinks(start, length);
  }

 private:
  void PaintRuns(std::int32_t start, std::int32_t length) {
    const std::vector<FormatRun>& runs = model_.Runs();
    // Finds the first run that ends after the block starts, which needs the runs sorted and free
    // of overlap. With runs 0..5 and 5..9 and a block at 5, the first is skipped because Stop is
    // exclusive.
    auto it = std::upper_bound(
        runs.begin(), runs.end(), start,
        [](std::int32_t at, const FormatRun& r) { return at < r.Stop; });
    for (; it != runs.end() && it->Start < start + length; ++it) {
      QTextCharFormat f;
      f.setForeground(OwnerDrawMemoToQColor(it->Colour));
      if (it->Style & kStyleBold) f.setFontWeight(QFont::Bold);
      if (it->Style & kStyleItalic) f.setFontItalic(true);
      if (it->Style & kStyleUnderline) f.setFontUnderline(true);
      // Clips the run to this block, since a run may span several lines. A block at 10 of length 8
      // and a run 6..14 give 10..14, painted as offset 0, length 4.
      const std::int32_t from = std::max(it->Start, start);
      const std::int32_t to = std::min(it->Stop, start + length);
      setFormat(from - start, to - from, f);
    }
  }

  void PaintHighlights(std::int32_t start, std::int32_t length) {
    const std::vector<HighlightRun>& runs = model_.Highlights();
    auto it = std::upper_bound(
        runs.begin(), runs.end(), start,
        [](std::int32_t at, const HighlightRun& h) { return at < h.Stop; });
    for (; it != runs.end() && it->Start < start + length; ++it) {
      const std::int32_t from = std::max(it->Start, start);
      const std::int32_t to = std::min(it->Stop, start + length);
      // Goes character by character because setFormat replaces the whole format and the text under
      // one highlight may carry several colours or styles. Reading each format first keeps them.
      for (std::int32_t i = from; i < to; ++i) {
        QTextCharFormat f = format(i - start);
        f.setBackground(OwnerDrawMemoToQColor(it->Colour));
        setFormat(i - start, 1, f);
      }
    }
  }

  void PaintLinks(std::int32_t start, std::int32_t length) {
    // The links are searched in this line alone, so their offsets already count from the start of
    // the block, as format() and setFormat() expect.
    const std::string_view line =
        std::string_view(model_.Text()).substr(start, length);
    for (const LinkRange& link : FindLinks(line)) {
      for (std::int32_t i = link.Start; i < link.Stop; ++i) {
        QTextCharFormat f = format(i);
        f.setForeground(Qt::blue);
        f.setFontUnderline(true);
        setFormat(i, 1, f);
      }
    }
  }

  const EquationEditorModel& model_;
};

}  // namespace

// The left margin with the continuation marks.
class ContinueMarkMargin : public QWidget {
 public:
  explicit ContinueMarkMargin(TOwnerDrawMemo* memo)
      : QWidget(memo), memo_(memo) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    memo_->PaintMargin(painter);
  }

 private:
  TOwnerDrawMemo* memo_;
};

// The control is a view on a model and an undo ring it only refers to, so both must outlive it.
// Edits flow from Qt's document into the model through OnContentsChange, and the model's text
// flows back through LoadFromModel.
TOwnerDrawMemo::TOwnerDrawMemo(EquationEditorModel& model, UndoRing& ring,
                               QWidget* parent)
    : QTextEdit(parent), model_(model), ring_(ring) {
  setAcceptRichText(false);
  // Undo works on the snapshots in ring_. Qt's own undo stack would restore text without them.
  setUndoRedoEnabled(false);
  // Without tracking, Qt sends move events only while a button is held, and mouseMoveEvent would
  // not refresh the status bar in between.
  viewport()->setMouseTracking(true);
  // The model hears of a change before the highlighter paints it.
  connect(document(), &QTextDocument::contentsChange, this,
          [this](int position, int removed, int added) {
            OnContentsChange(position, removed, added);
          });
  new EditorHighlighter(document(), model_);  // owned by the document
  connect(this, &QTextEdit::selectionChanged, this,
          [this] { OnSelectionChange(); });
  connect(this, &QTextEdit::cursorPositionChanged, this, [this] {
    OnSelectionChange();
    SetStatusBar();
  });
  // Must exist before ApplyWordWrap and LoadFromModel below, as both end in ContinueMarks, which
  // asks this widget to repaint.
  margin_ = new ContinueMarkMargin(this);
  setViewportMargins(kMarginWidth, 0, 0, 0);
  connect(verticalScrollBar(), &QScrollBar::valueChanged, this,
          [this] { ContinueMarks(); });
  ApplyWordWrap();
  LoadFromModel();
}

void TOwnerDrawMemo::ApplyWordWrap() {
  setLineWrapMode(G().FormatInfo.WordWrap ? QTextEdit::WidgetWidth
                                          : QTextEdit::NoWrap);
  ContinueMarks();
}

// Makes this pane a second view of the document of `main`. Edits typed here then reach the model
// through the change connection of `main`, so each is recorded once. The read-only state is copied
// at this moment only; a later change has to be set on both panes.
void TOwnerDrawMemo::ViewDocumentOf(TOwnerDrawMemo& main) {
  owner_ = &main;
  // The own document goes, with its highlighter and change connection.
  setDocument(main.document());
  setReadOnly(main.isReadOnly());
}

void TOwnerDrawMemo::LoadFromModel() {
  // Taken first: the new text moves the caret to the top, and the model
  // hears of that move.
  const std::int32_t start = model_.SelStart;
  const std::int32_t stop = start + model_.SelLength;
  const std::int32_t first_line = model_.FirstVisibleLine;
  // A second view has no text of its own to set. The owner reloads the shared document and
  // restores its own caret, then this pane selects the same range for itself.
  if (owner_ != nullptr) {
    owner_->LoadFromModel();
    SelectRange(start, stop);
    return;
  }
  // Setting the text makes Qt report a change. The flag keeps OnContentsChange from taking the
  // model's own text for an edit by the user.
  loading_ = true;
  setPlainText(ToQString(model_.Text()));
  loading_ = false;
  std::int32_t from = 0, to = 0;
  model_.TakeDirtyRange(from, to);  // the whole text was painted anew
  SelectRange(start, stop);
  ScrollToLine(first_line);
  ContinueMarks();
}

// Paints again the blocks touched by the model's dirty range, which is half open and is cleared by
// being taken. The first block is the one that contains `from`, so a range that begins in mid-line
// repaints the whole line.
void TOwnerDrawMemo::RepaintFormats() {
  std::int32_t from = 0, to = 0;
  model_.TakeDirtyRange(from, to);
  if (from >= to) return;
  // Looked up through the document rather than kept as a member, so a second view finds the
  // highlighter that belongs to the shared document.
  auto* highlighter = document()->findChild<QSyntaxHighlighter*>();
  for (QTextBlock b = document()->findBlock(from);
       b.isValid() && b.position() < to; b = b.next())
    highlighter->rehighlightBlock(b);
}

// Qt reports a whole block for a change of its formats and may count the
// document's final separator; the true edit is what differs.
void TOwnerDrawMemo::OnContentsChange(int position, int removed, int added) {
  if (loading_) return;
  const std::int32_t old_length = model_.Length();
  // characterCount includes the final paragraph separator, which the model does not store.
  const int new_length = document()->characterCount() - 1;
  position = std::clamp(position, 0, std::min(old_length, new_length));
  added = std::clamp(added, 0, new_length - position);
  // The count Qt gives for removed text is replaced by one that fits the two lengths. If a letter
  // typed into 10 characters is reported as 12 added at 0, `added` is clamped to 11 and `removed`
  // becomes 11 - (11 - 10) = 10.
  removed = added - (new_length - old_length);
  if (removed < 0 || position + removed > old_length) {
    // Not an edit the counts can explain: take the document as it is.
    removed = old_length - position;
    added = new_length - position;
  }
  const QString inserted_text = DocumentText(document(), position, added);
  std::string inserted = FromQString(inserted_text);
  // A character outside the BMP is two QChars but one byte.
  const bool same_length =
      static_cast<qsizetype>(inserted.size()) == inserted_text.size();
  const std::string_view old_text = model_.Text();
  // Drop what the report repeats unchanged at either end.
  std::size_t head = 0;
  // Narrows the report to the real edit. For "abcd" becoming "abXcd", reported as 4 removed and 5
  // added at 0, head stops at 2 and tail at 2, which leaves "X" inserted at 2 with nothing
  // removed.
  while (head < inserted.size() && head < static_cast<std::size_t>(removed) &&
         inserted[head] == old_text[position + head])
    ++head;
  // The tail may use only what the head left over on both sides. When "aa" becomes "aaa" the head
  // takes both old letters, so the tail stays 0 and one "a" is inserted at 2.
  std::size_t tail = 0;
  while (tail < inserted.size() - head &&
         tail < static_cast<std::size_t>(removed) - head &&
         inserted[inserted.size() - 1 - tail] ==
             old_text[position + removed - 1 - tail])
    ++tail;
  if (head == inserted.size() && head == static_cast<std::size_t>(removed))
    return;  // formats only
  const auto at = static_cast<std::int32_t>(position + head);
  const auto gone = static_cast<std::int32_t>(removed - head - tail);
  inserted = inserted.substr(head, inserted.size() - head - tail);
  if (!model_.Edit(at, gone, inserted) || !same_length) {
    // Refused, or characters that are no single 1252 character: show
    // the model's text again once Qt has finished this change.
    if (!model_.Fits(gone, static_cast<std::int32_t>(inserted.size())))
      QApplication::beep();
    // Several changes may arrive before the event loop runs again; the flag lets them share one
    // reload.
    if (!resync_pending_) {
      resync_pending_ = true;
      QMetaObject::invokeMethod(
          this,
          [this] {
            resync_pending_ = false;
            // Stores the caret and scroll position that LoadFromModel restores. The caret may lie
            // beyond the end of the model's text after a refused edit, which SelectRange corrects
            // by clamping.
            SyncView();
            LoadFromModel();
          },
          Qt::QueuedConnection);
    }
    return;
  }
  // From here on the model holds the new text. Comments are coloured first and painted second,
  // because RepaintFormats shows only what the model has marked by then. The window's callbacks
  // run after the model has been brought up to date.
  const MemoChangeRec change = model_.MemoChange();
  model_.ColourComments();
  RepaintFormats();
  if (change.HideSolution && OnHideSolution) OnHideSolution();
  ContinueMarks();
  if (OnChange) OnChange();
}

// Copies the selection and the first visible line into the model, for steps that read them there.
// The direction of the selection is lost, since start is the smaller end. The line counts blocks,
// so a wrapped line counts once.
void TOwnerDrawMemo::SyncView() {
  const QTextCursor c = textCursor();
  model_.SelStart = c.selectionStart();
  model_.SelLength = c.selectionEnd() - c.selectionStart();
  model_.FirstVisibleLine = cursorForPosition(QPoint(0, 0)).blockNumber();
}

void TOwnerDrawMemo::OnSelectionChange() {
  QTextCursor c = textCursor();
  // A selection of just a line end collapses to a caret.
  if (c.selectionEnd() - c.selectionStart() == 1 &&
      c.selectedText() == QString(QChar::ParagraphSeparator)) {
    const int start = c.selectionStart();
    c.setPosition(start);
    // Changing the selection brings this handler back with a bare caret, and that inner call
    // writes it to the model. Hence the return without storing anything here.
    setTextCursor(c);
    return;
  }
  model_.SelStart = c.selectionStart();
  model_.SelLength = c.selectionEnd() - c.selectionStart();
}

// `start` becomes the anchor and `stop` the caret, so a stop before the start selects backwards.
// Both are clamped to the text: 50..60 in a text of 40 characters puts a bare caret at 40.
void TOwnerDrawMemo::SelectRange(std::int32_t start, std::int32_t stop) {
  const std::int32_t n = model_.Length();
  QTextCursor c(document());
  c.setPosition(std::clamp(start, 0, n));
  c.setPosition(std::clamp(stop, 0, n), QTextCursor::KeepAnchor);
  setTextCursor(c);
}

// `line` counts from 0; a negative one means the first, and one past the end leaves the view
// alone. The scroll bar counts pixels, so the top of the block in the document's layout is its new
// value, however many rows are wrapped above.
void TOwnerDrawMemo::ScrollToLine(std::int32_t line) {
  const QTextBlock block = document()->findBlockByNumber(std::max(line, 0));
  if (!block.isValid()) return;
  const QRectF r = document()->documentLayout()->blockBoundingRect(block);
  verticalScrollBar()->setValue(static_cast<int>(r.top()));
}

void TOwnerDrawMemo::myScrollTo(std::int32_t StartPos, std::int32_t StopPos,
                                std::int32_t LineNo) {
  // LineNo serves only as a switch: a negative one cancels the call. The line scrolled to is
  // worked out from StartPos.
  if (LineNo < 0) return;
  SelectRange(StartPos, StopPos);
  ScrollToLine(model_.LineFromChar(StartPos));
}

// Like the three methods after it, changes formats in the model first and then paints what the
// model marked dirty. Without the second step the screen would keep the old colours.
void TOwnerDrawMemo::SetComment(std::int32_t Start, std::int32_t Stop,
                                std::int32_t CommentTypeNo) {
  model_.SetComment(Start, Stop, CommentTypeNo);
  RepaintFormats();
}

void TOwnerDrawMemo::SetNormalFont(std::int32_t Start, std::int32_t Stop) {
  model_.SetNormalFont(Start, Stop);
  RepaintFormats();
}

void TOwnerDrawMemo::ApplyEditorEffects(
    const std::vector<EditorEffect>& effects) {
  model_.ApplyEditorEffects(effects);
  RepaintFormats();
}

void TOwnerDrawMemo::MarkUnmatchedParen(std::int32_t line) {
  model_.MarkUnmatchedParen(line);
  RepaintFormats();
}

void TOwnerDrawMemo::doClear() {
  model_.SetText(std::string());
  // Reset before the reload, because LoadFromModel restores caret and scroll position from these
  // fields.
  model_.SelStart = model_.SelLength = model_.FirstVisibleLine = 0;
  LoadFromModel();
}

void TOwnerDrawMemo::doBookmark(std::int32_t Tag) {
  // Tag counts lines from 1 and LineIndex from 0, so tag 3 goes to the start of LineIndex(2). Tags
  // outside the text are ignored. Passing `p` twice sets a caret without a selection.
  if (Tag < 1 || Tag > model_.LineCount()) return;
  const std::int32_t p = model_.LineIndex(Tag - 1);
  myScrollTo(p, p, Tag);
}

// Reports the position under the mouse, not the caret: R is the text position, and the model turns
// it into Char and Line.
void TOwnerDrawMemo::GetPosition(std::int32_t& Char, std::int32_t& Line,
                                 std::int32_t& R) const {
  const QPoint at = viewport()->mapFromGlobal(QCursor::pos());
  R = cursorForPosition(at).position();
  model_.GetPosition(R, Char, Line);
}

void TOwnerDrawMemo::SetLineSpacing(int lineSpacing) {
  // The spacing is given in 1/1440 inch and converted at the screen's resolution: 72 at 96 dpi
  // gives 72 / 1440 * 96 = 4.8 pixels, set above and below each selected block.
  const qreal pixels = lineSpacing / 1440.0 * logicalDpiY();
  QTextBlockFormat f;
  f.setTopMargin(pixels);
  f.setBottomMargin(pixels);
  textCursor().mergeBlockFormat(f);
}

bool TOwnerDrawMemo::CheckUnhilite() {
  // The model judges by its own record of the selection, which has to match the view first.
  SyncView();
  return model_.CheckUnhilite();
}

void TOwnerDrawMemo::SetStatusBar() {
  if (!OnStatusBar) return;
  // Line and Char follow the caret, wherever the mouse is.
  std::int32_t ch = 0, line = 0;
  model_.GetPosition(textCursor().position(), ch, line);
  OnStatusBar(EditorStatusPanels(StatusOn, line, ch, overwriteMode()));
}

// Only schedules a repaint. The marks themselves are worked out in ContinueMarkPoints when the
// margin is painted, so calling this often is cheap.
void TOwnerDrawMemo::ContinueMarks() {
  if (WindowLinks().ChangeHandlingOff) return;
  margin_->update();
}

void TOwnerDrawMemo::SaveSnapshot() {
  // Brings caret and scroll position into the model, so that the ring is handed the state the user
  // sees.
  SyncView();
  ring_.SaveUndoSnapshot(model_);
}

void TOwnerDrawMemo::Undo() {
  if (!CanMUndo()) return;
  SyncView();
  if (!ring_.RestoreUndoSnapshot(model_, /*undo=*/true)) return;
  LoadFromModel();
  // The reload is hidden from OnContentsChange, so the model has to be told of the change here.
  // The caret's line is then checked for parentheses, as after typing. Redo follows the same
  // steps.
  model_.MemoChange();
  MarkUnmatchedParen(model_.LineFromChar(model_.SelStart));
}

void TOwnerDrawMemo::Redo() {
  if (!CanMRedo()) return;
  SyncView();
  if (!ring_.RestoreUndoSnapshot(model_, /*undo=*/false)) return;
  LoadFromModel();
  model_.MemoChange();
  MarkUnmatchedParen(model_.LineFromChar(model_.SelStart));
}

void TOwnerDrawMemo::DoURLClick(const std::string& URL) {
  if (OnURLClick) OnURLClick(this, URL);
}

// The virtual-key code of a key as the editor's rules name keys (US
// layout), and whether it is a shifted sign.
static int VirtualKey(const QKeyEvent* e, bool& shifted) {
  const int k = e->key();
  shifted = (e->modifiers() & Qt::ShiftModifier) != 0;
  // Qt's codes for A to Z and 0 to 9 equal the virtual-key codes, so they pass through unchanged.
  // The function keys start at 112: F5 gives 116.
  if ((k >= Qt::Key_A && k <= Qt::Key_Z) || (k >= Qt::Key_0 && k <= Qt::Key_9))
    return k;
  if (k >= Qt::Key_F1 && k <= Qt::Key_F24) return 112 + (k - Qt::Key_F1);
  struct Entry {
    int qt;
    int vk;
    bool shifted;
  };
  static constexpr Entry kKeys[] = {
      {Qt::Key_Backspace, kKeyBackspace, false},
      {Qt::Key_Tab, 9, false},
      {Qt::Key_Clear, kKeyClear, false},
      {Qt::Key_Return, kKeyEnter, false},
      {Qt::Key_Enter, kKeyEnter, false},
      {Qt::Key_Shift, 16, false},
      {Qt::Key_Control, 17, false},
      {Qt::Key_Alt, 18, false},
      {Qt::Key_CapsLock, kKeyCapsLock, false},
      {Qt::Key_Escape, 27, false},
      {Qt::Key_Space, kKeySpace, false},
      {Qt::Key_PageUp, 33, false},
      {Qt::Key_PageDown, 34, false},
      {Qt::Key_End, 35, false},
      {Qt::Key_Home, 36, false},
      {Qt::Key_Left, 37, false},
      {Qt::Key_Up, 38, false},
      {Qt::Key_Right, 39, false},
      {Qt::Key_Down, 40, false},
      {Qt::Key_Insert, kKeyInsert, false},
      {Qt::Key_Delete, kKeyDelete, false},
      {Qt::Key_ParenLeft, kKey9, true},
      {Qt::Key_ParenRight, kKey0, true},
      {Qt::Key_Exclam, '1', true},
      {Qt::Key_At, '2', true},
      {Qt::Key_NumberSign, '3', true},
      {Qt::Key_Dollar, '4', true},
      {Qt::Key_Percent, '5', true},
      {Qt::Key_AsciiCircum, '6', true},
      {Qt::Key_Ampersand, '7', true},
      {Qt::Key_Asterisk, '8', true},
      {Qt::Key_Semicolon, 186, false},
      {Qt::Key_Colon, 186, true},
      {Qt::Key_Equal, 187, false},
      {Qt::Key_Plus, 187, true},
      {Qt::Key_Comma, 188, false},
      {Qt::Key_Less, 188, true},
      {Qt::Key_Minus, 189, false},
      {Qt::Key_Underscore, 189, true},
      {Qt::Key_Period, 190, false},
      {Qt::Key_Greater, 190, true},
      {Qt::Key_Slash, 191, false},
      {Qt::Key_Question, 191, true},
      {Qt::Key_QuoteLeft, 192, false},
      {Qt::Key_AsciiTilde, 192, true},
      {Qt::Key_BracketLeft, 219, false},
      {Qt::Key_BraceLeft, 219, true},
      {Qt::Key_Backslash, 220, false},
      {Qt::Key_Bar, 220, true},
      {Qt::Key_BracketRight, 221, false},
      {Qt::Key_BraceRight, 221, true},
      {Qt::Key_Apostrophe, 222, false},
      {Qt::Key_QuoteDbl, 222, true},
  };
  for (const Entry& entry : kKeys) {
    if (entry.qt != k) continue;
    // A sign that needs Shift on the US layout counts as shifted even where the user's layout
    // types it without: Key_ParenLeft gives kKey9 with `shifted` set. Keys missing from the table
    // give 0.
    shifted = shifted || entry.shifted;
    return entry.vk;
  }
  return 0;
}

void TOwnerDrawMemo::InsertText(const QString& text) {
  // The round trip through the model's single-byte text turns the input into what the model can
  // hold, so the view and the model receive the same characters.
  const QString shown = ToQString(FromQString(text));
  const QTextCursor c = textCursor();
  const auto selected =
      static_cast<std::int32_t>(c.selectionEnd() - c.selectionStart());
  // The selection is about to be replaced, so its length counts as room gained. Text that does not
  // fit is refused whole, before the document changes.
  if (!model_.Fits(selected, static_cast<std::int32_t>(shown.size()))) {
    QApplication::beep();
    return;
  }
  // Replaces any selection. The resulting change report is what carries the text into the model;
  // nothing is written to it directly.
  textCursor().insertText(shown);
  ensureCursorVisible();
}

// Qt sends both pasted and dropped data through here. Only the plain text is used, so foreign
// formats never enter the document.
void TOwnerDrawMemo::insertFromMimeData(const QMimeData* source) {
  if (source != nullptr && source->hasText()) InsertText(source->text());
}

// Offers the selection as plain text with "\n" between lines, for the clipboard and for dragging.
// Qt takes ownership of the returned object.
QMimeData* TOwnerDrawMemo::createMimeDataFromSelection() const {
  auto* data = new QMimeData;
  data->setText(DocumentText(document(), textCursor().selectionStart(),
                             textCursor().selectionEnd() -
                                 textCursor().selectionStart()));
  return data;
}

// Ctrl with the arrow keys, Backspace and Delete moves and deletes by the
// words of equations.
bool TOwnerDrawMemo::WordKey(QKeyEvent* e) {
  if (!(e->modifiers() & Qt::ControlModifier)) return false;
  const std::string& text = model_.Text();
  QTextCursor c = textCursor();
  const int caret = c.position();
  // With Shift the anchor stays, so the word move extends the selection; without it the caret
  // moves alone.
  const auto mode = (e->modifiers() & Qt::ShiftModifier)
                        ? QTextCursor::KeepAnchor
                        : QTextCursor::MoveAnchor;
  switch (e->key()) {
    case Qt::Key_Left:
      c.setPosition(EquationWordBreak(text, caret, kWordBreakMoveLeft, true),
                    mode);
      break;
    case Qt::Key_Right:
      c.setPosition(EquationWordBreak(text, caret, kWordBreakMoveRight, true),
                    mode);
      break;
    case Qt::Key_Backspace:
      // An existing selection is deleted by itself. Only a bare caret first selects back to the
      // word boundary.
      if (!c.hasSelection())
        c.setPosition(EquationWordBreak(text, caret, kWordBreakMoveLeft, true),
                      QTextCursor::KeepAnchor);
      c.removeSelectedText();
      break;
    case Qt::Key_Delete:
      if (!c.hasSelection())
        c.setPosition(EquationWordBreak(text, caret, kWordBreakMoveRight, true),
                      QTextCursor::KeepAnchor);
      c.removeSelectedText();
      break;
    default:
      return false;
  }
  // `c` is a copy of the editor's cursor, so the new position shows only once it is set.
  setTextCursor(c);
  return true;
}

// 1 for Ctrl+Z (Undo), 2 for Ctrl+Shift+Z and Ctrl+Y (Redo), else 0.
static int UndoKey(const QKeyEvent* e) {
  // Other flags, such as the one for the numeric keypad, are masked out so that they cannot spoil
  // the exact comparisons below.
  const Qt::KeyboardModifiers mods =
      e->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier |
                        Qt::AltModifier | Qt::MetaModifier);
  if (e->key() == Qt::Key_Z && mods == Qt::ControlModifier) return 1;
  if (e->key() == Qt::Key_Z &&
      mods == (Qt::ControlModifier | Qt::ShiftModifier))
    return 2;
  if (e->key() == Qt::Key_Y && mods == Qt::ControlModifier) return 2;
  return 0;
}

bool TOwnerDrawMemo::event(QEvent* e) {
  // The editor's undo keys are its own, not the main window's shortcuts.
  if (e->type() == QEvent::ShortcutOverride && !isReadOnly() &&
      UndoKey(static_cast<QKeyEvent*>(e)) != 0) {
    // Accepting the override makes Qt deliver the key as an ordinary press, which keyPressEvent
    // answers with Undo or Redo. In a protected text the shortcuts stay with the main window.
    e->accept();
    return true;
  }
  return QTextEdit::event(e);
}

void TOwnerDrawMemo::keyPressEvent(QKeyEvent* e) {
  // A protected text moves the caret and copies, nothing more.
  if (isReadOnly()) return QTextEdit::keyPressEvent(e);
  bool shifted = false;
  const int key = VirtualKey(e, shifted);
  const bool ctrl = (e->modifiers() & Qt::ControlModifier) != 0;
  // The snapshot has to come before the key acts, so that Undo leads back to the text as it was
  // without it.
  if (model_.MemoKeyDown(key, ctrl, textCursor().position())) SaveSnapshot();
  switch (UndoKey(e)) {
    case 1:
      return Undo();
    case 2:
      return Redo();
    default:
      break;
  }
  // Only Insert alone switches between inserting and overwriting; combinations such as
  // Shift+Insert go on to Qt.
  if (e->key() == Qt::Key_Insert && e->modifiers() == Qt::NoModifier) {
    setOverwriteMode(!overwriteMode());
    return;
  }
  if (WordKey(e)) return;
  if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
    if (ctrl) return QTextEdit::keyPressEvent(e);
    // Shift+Enter also ends here. Qt would insert a soft line separator inside the same block,
    // while "\n" starts a new block and keeps blocks and the model's lines in step.
    return InsertText(QStringLiteral("\n"));
  }
  const QString text = e->text();
  if (!ctrl && !text.isEmpty() && text.at(0).isPrint()) {
    if (overwriteMode() && !textCursor().hasSelection() &&
        !textCursor().atBlockEnd()) {
      // Overwriting selects the next character and lets InsertText replace it. At the end of a
      // line nothing is selected, so typing there does not swallow the line break.
      QTextCursor c = textCursor();
      c.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
      setTextCursor(c);
    }
    return InsertText(text);
  }
  QTextEdit::keyPressEvent(e);
}

void TOwnerDrawMemo::keyReleaseEvent(QKeyEvent* e) {
  bool shifted = false;
  const int key = VirtualKey(e, shifted);
  QTextEdit::keyReleaseEvent(e);
  // While a key is held Qt sends repeated releases; the status bar and the parentheses are looked
  // at only on the real one.
  if (e->isAutoRepeat()) return;
  const KeyUpRec r = model_.MemoKeyUp(key, shifted);
  if (r.SetStatusBar) SetStatusBar();
  if (r.MarkUnmatchedParen)
    MarkUnmatchedParen(model_.LineFromChar(textCursor().position()));
}

void TOwnerDrawMemo::CheckLink(const QPoint& pos) {
  const std::int32_t at = cursorForPosition(pos).position();
  const std::int32_t line = model_.LineFromChar(at);
  const std::int32_t start = model_.LineIndex(line);
  const std::int32_t next = model_.LineIndex(line + 1);
  // LineIndex is negative past the last line, so the last line ends where the text ends.
  const std::int32_t stop = next < 0 ? model_.Length() : next;
  const std::string_view text =
      std::string_view(model_.Text()).substr(start, stop - start);
  for (const LinkRange& link : FindLinks(text)) {
    // The link's offsets count from the line and its stop is exclusive: in a line starting at 100,
    // a link 5..20 answers to positions 105 to 119.
    if (at < start + link.Start || at >= start + link.Stop) continue;
    SelectRange(start + link.Start, start + link.Stop);
    // Copied out of the model's text before the handler runs, since `text` is only a view and
    // would not survive a change of the document.
    std::string url(text.substr(link.Start, link.Stop - link.Start));
    if (url.size() > kMaxLinkText) url.resize(kMaxLinkText);
    // A failing handler costs the click, not the editor.
    try {
      DoURLClick(url);
    } catch (const std::exception&) {
    }
    return;
  }
}

void TOwnerDrawMemo::mousePressEvent(QMouseEvent* e) {
  if (e->button() == Qt::RightButton) {
    // The menu is brought up to date before it opens. Qt's own handling of the press is skipped,
    // so the selection the commands act on stays as it is.
    PrepareMenu();
    if (PopupMenu != nullptr) PopupMenu->popup(e->globalPosition().toPoint());
    e->accept();
    return;
  }
  QTextEdit::mousePressEvent(e);
  // Comes after Qt has placed the caret, as CheckLink may then select the whole link instead.
  if (e->button() == Qt::LeftButton) CheckLink(e->position().toPoint());
}

void TOwnerDrawMemo::contextMenuEvent(QContextMenuEvent* e) {
  // The right-button press has shown the window's menu already.
  e->accept();
}

void TOwnerDrawMemo::mouseDoubleClickEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) return QTextEdit::mouseDoubleClickEvent(e);
  const int at = cursorForPosition(e->position().toPoint()).position();
  const std::string& text = model_.Text();
  // Selects by the word rules for equations instead of Qt's, so the base class is not called for
  // the left button.
  SelectRange(EquationWordBreak(text, at, kWordBreakLeft, false),
              EquationWordBreak(text, at, kWordBreakRight, false));
  e->accept();
}

void TOwnerDrawMemo::mouseMoveEvent(QMouseEvent* e) {
  QTextEdit::mouseMoveEvent(e);
  SetStatusBar();
}

void TOwnerDrawMemo::wheelEvent(QWheelEvent* e) {
  const bool extend =
      (e->modifiers() & Qt::ShiftModifier) || (e->buttons() & Qt::LeftButton);
  // Some systems report the wheel as horizontal while a modifier key is held, so the x value
  // stands in when y is 0.
  const int delta =
      e->angleDelta().y() != 0 ? e->angleDelta().y() : e->angleDelta().x();
  std::int32_t index = -1;
  if (extend) {
    // Looked up before scrolling, offset by the wheel's step: with the pointer at y 200 and a
    // delta of -120 the text at y 320 is taken, so the selection grows in the direction of
    // scrolling.
    const QPoint at = e->position().toPoint() - QPoint(0, delta);
    index = cursorForPosition(at).position();
  }
  // Without the keys the wheel scrolls vertically, also with Shift held.
  QWheelEvent plain(e->position(), e->globalPosition(), e->pixelDelta(),
                    QPoint(0, delta), Qt::NoButton, Qt::NoModifier, e->phase(),
                    e->inverted());
  QTextEdit::wheelEvent(&plain);
  e->setAccepted(plain.isAccepted());
  if (!extend) return;
  const int start = textCursor().selectionStart();
  // The start of the selection stays fixed; a position before it leaves the selection unchanged.
  if (index >= start) SelectRange(start, index);
}

void TOwnerDrawMemo::paintEvent(QPaintEvent* e) {
  const WindowLinksArea& w = WindowLinks();
  // While a document is being read or updates are suspended nothing is drawn, so a half-finished
  // text does not appear.
  if (w.DocumentReading || w.EditorUpdatesSuspended) return;
  QTextEdit::paintEvent(e);
}

void TOwnerDrawMemo::resizeEvent(QResizeEvent* e) {
  QTextEdit::resizeEvent(e);
  const QRect r = contentsRect();
  // Covers the strip that setViewportMargins keeps free. The margin is no part of the viewport, so
  // it has to be placed again at each change of size.
  margin_->setGeometry(r.left(), r.top(), kMarginWidth, r.height());
}

void TOwnerDrawMemo::PrepareMenu() {
  if (PopupMenu == nullptr) return;
  // The selection is cut from the model's text below, so the model must know the current one.
  SyncView();
  QList<QAction*> actions = PopupMenu->actions();
  // Entries from kEditorMenuItems on were added at an earlier opening: the separator and the
  // bookmarks. They are removed and deleted, or they would pile up.
  for (qsizetype i = actions.size() - 1; i >= kEditorMenuItems; --i) {
    PopupMenu->removeAction(actions[i]);
    delete actions[i];
  }
  actions = PopupMenu->actions();
  const std::string selection =
      model_.Text().substr(model_.SelStart, model_.SelLength);
  const QMimeData* clip = QGuiApplication::clipboard()->mimeData();
  const EditorMenuRec m =
      PrepareEditorMenu(selection, clip != nullptr && clip->hasText(),
                        model_.CheckUnhilite(), model_.Record().isReadOnly);
  for (qsizetype i = 0; i < actions.size(); ++i) {
    // An empty entry in the record means that the item keeps its present state or caption.
    if (m.Enabled[i]) actions[i]->setEnabled(*m.Enabled[i]);
    if (m.Captions[i]) actions[i]->setText(ToQString(*m.Captions[i]));
  }
  if (actions.size() > kMenuProtected) {
    actions[kMenuProtected]->setCheckable(true);
    actions[kMenuProtected]->setChecked(m.ProtectedChecked);
  }
  if (m.Bookmarks.empty()) return;
  PopupMenu->addSeparator();
  for (const BookmarkItem& b : m.Bookmarks) {
    QAction* item = PopupMenu->addAction(ToQString(b.Caption));
    item->setData(b.Tag);
    const std::int32_t tag = b.Tag;
    // The jump is made in the pane that filled the menu, as the item is connected to this object.
    connect(item, &QAction::triggered, this, [this, tag] { doBookmark(tag); });
  }
}

std::vector<QPoint> TOwnerDrawMemo::ContinueMarkPoints() const {
  std::vector<QPoint> points;
  const FormatInfoRec& f = G().FormatInfo;
  if (!f.WordWrap || !f.ShowLineBreaks) return points;
  const int scroll = verticalScrollBar()->value();
  const int height = viewport()->height();
  QAbstractTextDocumentLayout* layout = document()->documentLayout();
  // Starts at the block at the top of the view and stops below its bottom, so the cost depends on
  // what is visible and not on the length of the text.
  for (QTextBlock b = cursorForPosition(QPoint(0, 0)).block(); b.isValid();
       b = b.next()) {
    const QRectF box = layout->blockBoundingRect(b);
    if (box.top() - scroll > height) break;
    const QTextLayout* rows = b.layout();
    // Row 0 is the start of the line itself; only the wrapped rows after it can be continuations.
    for (int i = 1; i < rows->lineCount(); ++i) {
      const QTextLine row = rows->lineAt(i);
      // A block's length includes its separator, so a line of 30 characters has length 31 and 30
      // is passed.
      if (!NeedsContinueMark(row.textStart(), b.length() - 1)) continue;
      // Turns layout coordinates into those of the view: a block at 300 with a row at 18 and a
      // scroll value of 250 gives 68.
      const int y = static_cast<int>(box.top() + row.y()) - scroll;
      // The top row of the view never carries a mark.
      if (y < 1 || y > height) continue;
      points.emplace_back(2, y);
    }
  }
  return points;
}

void TOwnerDrawMemo::PaintMargin(QPainter& painter) const {
  const bool protect = model_.Record().isReadOnly;
  // The background is painted in every case, so the tint of a protected document shows even when
  // the marks are switched off below.
  painter.fillRect(margin_->rect(),
                   protect ? OwnerDrawMemoToQColor(kOwnerDrawMemoReadOnlyTint)
                           : QColor(Qt::white));
  if (G().TableRunColouringOff) return;
  painter.setPen(Qt::gray);
  painter.setFont(font());
  // The points give the top of a row while drawText expects the baseline, hence the added ascent.
  const int ascent = painter.fontMetrics().ascent();
  for (const QPoint& p : ContinueMarkPoints())
    painter.drawText(p.x(), p.y() + ascent, QString(QChar(kContinueMark)));
}

}  // namespace kyv
