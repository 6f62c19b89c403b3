// DiagramClipboardView.cpp - the Edit commands' widgets and dialog.
#include "diagram/ui/DiagramClipboardView.h"

#include <QGuiApplication>
#include <QLineEdit>
#include <QMimeData>
#include <QPointer>
#include <QTextCursor>
#include <QTextDocument>

#include <memory>

#include "core/model/Globals.h"
#include "diagram/ui/TmyRichEdit.h"
#include "platform/Services.h"
#include "platform/ui/QtText.h"
#include "reports/ReportRtf.h"
#include "reports/ui/TReportDialogs.h"

namespace kyv {

namespace {

// Connects the edit commands to the real widgets. DiagramEditViewOf fills a DiagramEditView with
// callbacks that find the rich-text control of an object, insert into the input editor, ask for a
// paste format and measure a document. Copy and Cut in a control end in CopyRichTextSelection,
// Paste in PasteInto, and both work on the services' clipboard.
constexpr char kDiagramClipboardViewMimeRtf[] = "text/rtf";

}  // namespace

bool CopyRichTextSelection(TmyRichEdit& e, bool cut) {
  // This must be read before selectAll, after which there would be a selection in any text that is
  // not empty.
  const bool whole = !e.textCursor().hasSelection();
  if (whole) e.selectAll();
  // The caller owns the object this returns.
  const std::unique_ptr<QMimeData> data(e.createMimeDataFromSelection());
  std::vector<ClipboardFormat> formats;
  const QByteArray rtf =
      data->data(QString::fromLatin1(kDiagramClipboardViewMimeRtf));
  if (!rtf.isEmpty())
    formats.push_back({kDiagramClipboardViewMimeRtf, rtf.toStdString()});
  QString text = e.textCursor().selectedText();
  // Qt separates selected paragraphs with U+2029 rather than a newline; paragraphs "a" and "b" go
  // out as two lines.
  text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
  formats.push_back({kMimePlainText, FromQString(text)});
  G().services->SetClipboardFormats(formats);
  // A Cut without a selection removes nothing here; the true result leaves the whole object to the
  // caller.
  if (cut && !whole && !e.isReadOnly()) e.textCursor().removeSelectedText();
  return whole;
}

namespace {

// The clipboard's rich text, else its text, at the control's caret.
bool PasteInto(TmyRichEdit& e) {
  if (e.isReadOnly()) return false;
  Services& services = *G().services;
  QTextCursor c = e.textCursor();
  ReportDocument doc;
  // Rich text that is absent or does not read falls through to the plain text.
  if (const auto rtf =
          services.ClipboardFormatBytes(kDiagramClipboardViewMimeRtf);
      rtf && ReadReportRtf(*rtf, doc)) {
    e.InsertParagraphs(c, doc.Paragraphs);
  } else if (const auto text = services.ClipboardFormatBytes(kMimePlainText)) {
    c.insertText(ToQString(*text));
  } else {
    return false;
  }
  // textCursor gave a copy, so the control's caret moves behind the inserted text only when the
  // cursor is set back.
  e.setTextCursor(c);
  return true;
}

}  // namespace

bool RichTextHasSelection(RichTextControls* rich, const DiagramObjectRec& o) {
  const TmyRichEdit* e = rich ? rich->ControlOf(&o) : nullptr;
  return e != nullptr && e->textCursor().hasSelection();
}

DiagramEditView DiagramEditViewOf(QWidget* window, QLineEdit* input,
                                  RichTextControls* rich) {
  DiagramEditView view;
  // The key is sampled once, here, so the view should be built when the command is given and not
  // kept for later.
  view.ctrl = (QGuiApplication::queryKeyboardModifiers() & Qt::ControlModifier) != 0;
  if (input != nullptr && input->isVisible() && input->hasFocus()) {
    QPointer<QLineEdit> edit(input);
    view.PasteIntoInput = [edit](const std::string& text) {
      if (edit) edit->insert(ToQString(text));
    };
  }
  // The controls are captured as a plain pointer and must outlive the view.
  view.RichText = [rich](DiagramObjectRec& o, DiagramEdit command) {
    TmyRichEdit* e = rich ? rich->ControlOf(&o) : nullptr;
    if (e == nullptr) return false;
    if (command == DiagramEdit::Paste) return PasteInto(*e);
    return CopyRichTextSelection(*e, command == DiagramEdit::Cut);
  };
  QPointer<QWidget> parent(window);
  view.ChooseFormat = [parent](const std::vector<std::string>& mimes)
      -> std::optional<std::string> {
    QMimeData offered;
    // The dialog is offered the format names with a single blank as data; the real bytes are read
    // by the caller after the choice.
    for (const std::string& m : mimes)
      offered.setData(QString::fromStdString(m), QByteArray(1, ' '));
    TPasteSpecialDlg dialog(parent, offered);
    if (dialog.exec() != QDialog::Accepted || dialog.FormatNo < 0) return std::nullopt;
    return dialog.Format;
  };
  view.RichTextScrolls = [](const ReportDocument& doc, std::int32_t width,
                            std::int32_t height) {
    TOLEEdit measure;
    measure.ShowDocument(doc);
    // The width must be set first, since the height follows from the line breaks it causes. The
    // editor is never shown and serves only to measure.
    measure.document()->setTextWidth(width);
    return measure.document()->size().height() > height;
  };
  return view;
}

}  // namespace kyv
