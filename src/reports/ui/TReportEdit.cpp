// TReportEdit.cpp - the Report's editor over the engine's model.
#include "reports/ui/TReportEdit.h"

#include <QMouseEvent>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <QTextFrame>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/ui/QtText.h"
#include "reports/ReportModel.h"

namespace kyv {

// Keeps the Report's text control and the shared report state in step. Commit carries edits from
// view to model and Reload rebuilds the view from the model; the constructor hands both to
// ReportView() as callbacks. Methods that work on the model commit first, since caret positions
// are translated into model positions that match only when both sides hold the same text. A flag
// keeps the two directions from running into each other during a rebuild.
TReportEdit::TReportEdit(QWidget* parent) : TOLEEdit(parent) {
  ReportView().Commit = [this] { Commit(); };
  ReportView().Reload = [this] { Reload(); };
  Reload();
}

// The callbacks capture this editor, so the link is emptied before the object goes away.
TReportEdit::~TReportEdit() { ReportView() = ReportViewLink{}; }

// Does nothing during a Reload, when the view may be half built and would overwrite the model.
void TReportEdit::Commit() {
  if (do_allow_ || !document()->isModified()) return;
  ReportRec& r = ReportState();
  r.Doc = TakeDocument();
  r.Edited = true;
  document()->setModified(false);
}

// The text keeps clear of the window's sides; top and bottom keep the
// document's own margin.
static constexpr int kSideTextMargin = 6;

void TReportEdit::Reload() {
  if (do_allow_) return;
  do_allow_ = true;
  // The caret is kept as a model position because view positions also count hidden text, and it
  // must be taken before ShowDocument replaces the text.
  const std::int32_t caret = ModelPosition(textCursor().position());
  ShowDocument(ReportState().Doc);
  // Emptying the document gave it a fresh root frame; its margins are
  // layout, not an edit.
  const QSignalBlocker blocker(this);
  QTextFrameFormat frame = document()->rootFrame()->frameFormat();
  frame.setLeftMargin(kSideTextMargin);
  frame.setRightMargin(kSideTextMargin);
  document()->rootFrame()->setFrameFormat(frame);
  // The rebuild must not be undoable, nor count as an edit that the next Commit would write back.
  document()->clearUndoRedoStacks();
  document()->setModified(false);
  QTextCursor c = textCursor();
  c.setPosition(ViewPosition(caret));
  setTextCursor(c);
  do_allow_ = false;
}

bool TReportEdit::InsertVarRef(std::int32_t type, std::int32_t var_no,
                               bool add_blanks) {
  // The caret's model position is valid for the engine only once pending typing is in the model.
  Commit();
  const std::int32_t at = ModelPosition(textCursor().position());
  return kyv::InsertVarRef(at, type, var_no, add_blanks);
}

bool TReportEdit::InsertPlotLink(std::int32_t plot_no) {
  Commit();
  return kyv::InsertPlotLink(ModelPosition(textCursor().position()), plot_no);
}

void TReportEdit::UpdateReport() { kyv::UpdateReport(); }

void TReportEdit::ToggleSubscript() {
  ToggleScriptOnSelection(SubSupKind::Subscript);
}

void TReportEdit::ToggleSuperscript() {
  ToggleScriptOnSelection(SubSupKind::Superscript);
}

void TReportEdit::MarkSelectionHidden() {
  QTextCursor c = textCursor();
  if (!c.hasSelection()) return;
  Commit();
  // Through the model: the selected runs take the hidden attribute.
  const std::int32_t from = ModelPosition(c.selectionStart());
  const std::int32_t to = ModelPosition(c.selectionEnd());
  ReportRec& r = ReportState();
  std::int32_t pos = 0;
  for (ReportParagraph& p : r.Doc.Paragraphs) {
    std::vector<ReportItem> items;
    for (ReportItem& item : p.Items) {
      auto* run = std::get_if<ReportRun>(&item);
      const std::int32_t n = VisibleLength(item);
      // Pictures, objects, runs already hidden and items outside the selection pass through
      // unchanged, yet still advance the position.
      if (!run || run->Format.Hidden || pos + n <= from || pos >= to) {
        items.push_back(std::move(item));
        pos += n;
        continue;
      }
      // Cuts the run into up to three parts. For "abcdef" at position 10 and a selection from 12
      // to 15, a is 2 and b is 5: "ab" stays, "cde" becomes hidden and "f" stays.
      const auto a = static_cast<std::size_t>(std::max(from - pos, 0));
      const auto b = static_cast<std::size_t>(std::min(to - pos, n));
      ReportRun hidden{run->Text.substr(a, b - a), run->Format};
      hidden.Format.Hidden = true;
      if (a > 0) items.push_back(ReportRun{run->Text.substr(0, a), run->Format});
      items.push_back(std::move(hidden));
      if (b < run->Text.size())
        items.push_back(ReportRun{run->Text.substr(b), run->Format});
      // Hidden text counts no characters, but from and to were measured before the change, so the
      // old length n is added.
      pos += n;
    }
    p.Items = std::move(items);
    // The paragraph end counts as one position.
    ++pos;
  }
  r.Edited = true;
  Reload();
}

bool TReportEdit::ToggleHiddenText() {
  SetShowHidden(!ShowHidden());
  return ShowHidden();
}

QString TReportEdit::VarRefHint() const {
  return ToQString(kyv::VarRefHint(ModelPosition(textCursor().position())));
}

bool IsReportLinkText(const QString& word) {
  const QString upper = word.toUpper();
  for (const char* scheme : {"HTTP://", "HTTPS://", "FTP://", "MAILTO:",
                             "FILE:", "WWW."})
    if (upper.startsWith(QLatin1String(scheme))) return true;
  // A "\\" path, and the program's own links anywhere in the word.
  return upper.startsWith(QLatin1String("\\\\")) ||
         upper.contains(QLatin1String("\\\\KYV_"));
}

void TReportEdit::mousePressEvent(QMouseEvent* event) {
  TOLEEdit::mousePressEvent(event);
  if (event->button() != Qt::LeftButton) return;
  QTextCursor c = cursorForPosition(event->position().toPoint());
  // A link runs to the next blank on either side.
  const QString text = c.block().text();
  const int at = c.positionInBlock();
  int start = at;
  while (start > 0 && !text[start - 1].isSpace()) --start;
  int end = at;
  while (end < text.size() && !text[end].isSpace()) ++end;
  const QString word = text.mid(start, end - start);
  if (word.isEmpty() || !IsReportLinkText(word)) return;
  c.setPosition(c.block().position() + start);
  c.setPosition(c.block().position() + end, QTextCursor::KeepAnchor);
  setTextCursor(c);
  emit OnURLClick(word);
}

}  // namespace kyv
