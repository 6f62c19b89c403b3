// TTextForms.cpp - the plain-text Solution window.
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

// Fills a form with one read-only plain text view that shows the solution, and answers the menus'
// snapshot requests and edit commands, acting on Copy and Select All and ignoring the others.
static QPlainTextEdit* AddTextView(TGForm* form) {
  auto* text = new QPlainTextEdit(form);
  text->setLineWrapMode(QPlainTextEdit::NoWrap);
  // Giving the form to the layout's constructor installs the layout on it, so the text view
  // follows the window's size.
  auto* layout = new QVBoxLayout(form);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(text);
  return text;
}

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
    // These are listed without a default, so a compiler that checks switches can point here when
    // EditCommand gains a value.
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
