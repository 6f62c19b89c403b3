// TTextForms.cpp - the plain-text Equations and Solution windows.
#include "app/ui/TTextForms.h"

#include "core/model/Globals.h"
#include "platform/ui/QtText.h"
#include "windows/FormatRuns.h"
#include "windows/SolutionText.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextDocument>
#include <QVBoxLayout>

namespace kyv {

// Highlight colours are stored as 0x00BBGGRR.
static QColor FromBgr(std::int32_t colour) {
  return QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
}

static QPlainTextEdit* AddTextView(TGForm* form) {
  auto* text = new QPlainTextEdit(form);
  text->setLineWrapMode(QPlainTextEdit::NoWrap);
  auto* layout = new QVBoxLayout(form);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(text);
  return text;
}

TEquationsTextForm::TEquationsTextForm(QMdiArea* area)
    : TGForm(area, kWinEquations, QStringLiteral("Equations Window")) {
  editor_ = AddTextView(this);
}

void TEquationsTextForm::PaintHighlights() {
  QList<QTextEdit::ExtraSelection> marks;
  const std::int32_t length = editor_->document()->characterCount() - 1;
  for (const HighlightRun& h : G().EquationsText.Highlights) {
    if (h.Start >= length) break;
    QTextEdit::ExtraSelection mark;
    mark.cursor = QTextCursor(editor_->document());
    mark.cursor.setPosition(h.Start);
    mark.cursor.setPosition(std::min(h.Stop, length), QTextCursor::KeepAnchor);
    mark.format.setBackground(FromBgr(h.Colour));
    marks.push_back(mark);
  }
  editor_->setExtraSelections(marks);
}

bool TEquationsTextForm::SelectionHighlighted() const {
  const std::int32_t start = editor_->textCursor().selectionStart();
  for (const HighlightRun& h : G().EquationsText.Highlights) {
    if (h.Start > start) break;
    if (h.Stop > start) return h.Colour != 0 && h.Colour != 0xFFFFFF;
  }
  return false;
}

void TEquationsTextForm::FillSnapshot(CommandSnapshot& s, bool front) const {
  if (!front) return;
  const QTextCursor cursor = editor_->textCursor();
  s.SelLength = cursor.selectionEnd() - cursor.selectionStart();
  s.CanUndo = editor_->document()->isUndoAvailable();
  s.CanRedo = editor_->document()->isRedoAvailable();
  s.SelectionHighlighted = SelectionHighlighted();
}

void TEquationsTextForm::DoEditCommand(EditCommand command) {
  switch (command) {
    case EditCommand::Cut:
      editor_->cut();
      break;
    case EditCommand::Copy:
      editor_->copy();
      break;
    case EditCommand::CopyWithHeaders:
      break;
    case EditCommand::Paste: {
      const QMimeData* data = QApplication::clipboard()->mimeData();
      if (data != nullptr && data->hasText()) editor_->paste();
      break;
    }
    case EditCommand::Delete: {
      QTextCursor cursor = editor_->textCursor();
      cursor.removeSelectedText();
      editor_->setTextCursor(cursor);
      break;
    }
    case EditCommand::SelectAll:
      editor_->selectAll();
      break;
    case EditCommand::Undo:
      editor_->undo();
      break;
    case EditCommand::Redo:
      editor_->redo();
      break;
  }
}

void TEquationsTextForm::GoToBookmark(std::int32_t line) {
  const QTextBlock block =
      editor_->document()->findBlockByLineNumber(std::max(line - 1, 0));
  if (!block.isValid()) return;
  editor_->setTextCursor(QTextCursor(block));
  editor_->centerCursor();
  editor_->setFocus();
}

void TEquationsTextForm::doHilite(std::int32_t colour) {
  QTextCursor cursor = editor_->textCursor();
  ApplyHighlight(G().EquationsText.Highlights, cursor.selectionStart(),
                 cursor.selectionEnd(), colour);
  G().DocumentSaved = false;
  cursor.clearSelection();
  editor_->setTextCursor(cursor);
  PaintHighlights();
}

std::int32_t TEquationsTextForm::SelStart() const {
  return editor_->textCursor().selectionStart();
}

void TEquationsTextForm::SetSelStart(std::int32_t pos) {
  QTextCursor cursor = editor_->textCursor();
  const int end = editor_->document()->characterCount() - 1;
  cursor.setPosition(std::clamp(pos, 0, std::max(end, 0)));
  editor_->setTextCursor(cursor);
}

static QTextDocument::FindFlags FindFlags(std::uint32_t options) {
  QTextDocument::FindFlags flags;
  if ((options & stWholeWord) != 0) flags |= QTextDocument::FindWholeWords;
  if ((options & stMatchCase) != 0)
    flags |= QTextDocument::FindCaseSensitively;
  return flags;
}

bool TEquationsTextForm::Find(const std::string& text, std::uint32_t options) {
  if (text.empty()) return false;
  const QTextCursor found = editor_->document()->find(
      ToQString(text), SelStart(), FindFlags(options));
  if (found.isNull()) return false;
  editor_->setTextCursor(found);
  return true;
}

// Whether the selection is an occurrence of the dialog's text.
static bool SelectionMatches(const QTextCursor& cursor,
                             const ReplaceModel& dialog) {
  const Qt::CaseSensitivity cs = (dialog.RTOptions & stMatchCase) != 0
                                     ? Qt::CaseSensitive
                                     : Qt::CaseInsensitive;
  return cursor.hasSelection() &&
         cursor.selectedText().compare(ToQString(dialog.FindText), cs) == 0;
}

void TEquationsTextForm::Replace(const ReplaceModel& dialog) {
  const QString with = ToQString(dialog.ReplaceText);
  if (!dialog.doAll) {
    QTextCursor cursor = editor_->textCursor();
    if (!SelectionMatches(cursor, dialog)) return;
    cursor.insertText(with);
    editor_->setTextCursor(cursor);
    return;
  }
  QTextDocument* doc = editor_->document();
  const QString what = ToQString(dialog.FindText);
  if (what.isEmpty()) return;
  QTextCursor edit(doc);
  edit.beginEditBlock();
  QTextCursor found = doc->find(what, SelStart(), FindFlags(dialog.RTOptions));
  while (!found.isNull()) {
    found.insertText(with);
    found = doc->find(what, found.position(), FindFlags(dialog.RTOptions));
  }
  edit.endEditBlock();
}

void TEquationsTextForm::Repaint() { editor_->viewport()->update(); }

TSolutionTextForm::TSolutionTextForm(QMdiArea* area)
    : TGForm(area, kWinSolution, QStringLiteral("Solution")) {
  text_ = AddTextView(this);
  text_->setReadOnly(true);
}

void TSolutionTextForm::FillSnapshot(CommandSnapshot& s, bool) const {
  s.SolutionExists = true;
}

void TSolutionTextForm::DoEditCommand(EditCommand command) {
  switch (command) {
    case EditCommand::Copy:
      CopytoClip();
      break;
    case EditCommand::SelectAll:
      text_->selectAll();
      break;
    case EditCommand::Cut:
    case EditCommand::CopyWithHeaders:
    case EditCommand::Paste:
    case EditCommand::Delete:
    case EditCommand::Undo:
    case EditCommand::Redo:
      break;
  }
}

}  // namespace kyv
