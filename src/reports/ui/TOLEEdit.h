// TOLEEdit.h - the rich-text control with embedded objects, a QTextEdit
// view of a ReportDocument: runs as formatted text, hidden text as inline
// objects that take no room unless hidden text is shown (then struck
// through), pictures as images (old metafiles as the placeholder), other
// embedded objects as framed boxes whose source is kept.
#pragma once

#include <QTextEdit>
#include <QTextFormat>
#include <QTextBlock>
#include <QTextObjectInterface>

#include <cstdint>
#include <vector>

#include "reports/ReportDocument.h"
#include "reports/ReportReferences.h"
#include "reports/ui/ReportTextFormats.h"

namespace kyv {


// What a drop does: Ctrl and Shift link (a link copies here), Ctrl alone
// copies, anything else moves; an effect the source does not allow falls
// back to the first one it does.
Qt::DropAction ReportDropAction(Qt::KeyboardModifiers modifiers,
                                Qt::DropActions allowed);

// Hidden text: an inline object of no width, or the text struck through
// while hidden text is shown.
class HiddenTextObject : public QObject, public QTextObjectInterface {
  Q_OBJECT
  Q_INTERFACES(QTextObjectInterface)

 public:
  HiddenTextObject(const bool& show, QObject* parent)
      : QObject(parent), show_(show) {}
  QSizeF intrinsicSize(QTextDocument* doc, int pos,
                       const QTextFormat& format) override;
  void drawObject(QPainter* painter, const QRectF& rect, QTextDocument* doc,
                  int pos, const QTextFormat& format) override;

 private:
  static QFont Font(const QTextFormat& format);
  static QString Text(const QTextFormat& format);
  const bool& show_;  // the control's setting
};

class TOLEEdit : public QTextEdit {
  Q_OBJECT

 public:
  explicit TOLEEdit(QWidget* parent = nullptr);
  ~TOLEEdit() override;

  // Shows `doc`, replacing the text; the view counts as unmodified.
  void ShowDocument(const ReportDocument& doc);
  // The text as a model: markers recognised again, kept bytes unchanged.
  ReportDocument TakeDocument() const;

  // True when the selection is one embedded picture or object.
  bool Objectselected() const;
  // Empties the text and every embedded object.
  void Clear();

  // The selection (or the typing format) lowered or raised, or back on
  // the line when it already is; only height and offset change.
  void ToggleScriptOnSelection(SubSupKind kind);

  // Hidden text shown struck through (true) or taking no room.
  void SetShowHidden(bool show);
  bool ShowHidden() const { return show_hidden_; }

  // Inserts the items of `paragraphs` at `cursor` (the first joins the
  // cursor's paragraph).
  void InsertParagraphs(QTextCursor& cursor,
                        const std::vector<ReportParagraph>& paragraphs);

  // Position in the model (hidden text counts no characters) of view
  // position `pos`, and back.
  std::int32_t ModelPosition(int pos) const;
  int ViewPosition(std::int32_t model_pos) const;

  // Paste and drop: the Report's RTF, pictures (kept as PNG) and text.
  bool canInsertFromMimeData(const QMimeData* source) const override;
  void insertFromMimeData(const QMimeData* source) override;
  QMimeData* createMimeDataFromSelection() const override;

 protected:
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void InsertItem(QTextCursor& cursor, const ReportItem& item);
  void InsertRun(QTextCursor& cursor, const ReportRun& run);
  void InsertPicture(QTextCursor& cursor, const ReportPicture& pict);
  void InsertObject(QTextCursor& cursor, const ReportObject& obj);
  void CleanTypingFormat();
  ReportParagraph TakeParagraph(const QTextBlock& block) const;
  void TakeFragment(const QTextFragment& fragment, ReportParagraph& p) const;

  std::vector<ReportPicture> pictures_;  // by the images' index property
  std::vector<ReportObject> objects_;
  bool show_hidden_ = false;
  QObject* hidden_handler_ = nullptr;
};

}  // namespace kyv
