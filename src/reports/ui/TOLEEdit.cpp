// TOLEEdit.cpp - the Report's rich-text control over QTextDocument.
#include "reports/ui/TOLEEdit.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QDropEvent>
#include <QFontMetricsF>
#include <QImage>
#include <QMimeData>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextList>
#include <QUrl>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <variant>

#include "core/text/NameDisplay.h"
#include "platform/ui/QtText.h"
#include "plots/render/PlotPictures.h"
#include "reports/ReportMarkers.h"
#include "reports/ReportRtf.h"
#include "reports/ui/ReportTextFormats.h"

namespace kyv {

// Marks the single character that stands for a stretch of hidden text. The constructor registers
// the drawing handler under this type, InsertRun sets it, and TakeFragment and ModelPosition
// recognise hidden text by it alone.
static constexpr int kHiddenObjectType = QTextFormat::UserObject + 1;
static constexpr int kObjectBoxSide = 32;      // [px] an object's box
static constexpr char kRtfMime[] = "text/rtf";
static constexpr char kRtfMimeOther[] = "application/rtf";


// With hidden text switched off the width is zero but the font height stays, so the line still has
// a height to lay out. The character keeps its place in the document either way, so positions do
// not depend on the switch.
QSizeF HiddenTextObject::intrinsicSize(QTextDocument*, int,
                                       const QTextFormat& format) {
  const QFontMetricsF fm(Font(format));
  if (!show_) return QSizeF(0, fm.height());
  return QSizeF(fm.horizontalAdvance(Text(format)), fm.height());
}

// The rectangle comes from the size given by intrinsicSize, so both must use the same Font and
// Text or the string would be cut or leave a gap.
void HiddenTextObject::drawObject(QPainter* painter, const QRectF& rect,
                                  QTextDocument*, int,
                                  const QTextFormat& format) {
  if (!show_) return;
  painter->save();
  painter->setFont(Font(format));
  painter->drawText(rect, Qt::AlignLeft | Qt::AlignBottom, Text(format));
  painter->restore();
}

// The strike-out goes on a copy of the font, for drawing only. The format in the document is
// untouched, so it never reaches the runs that TakeFragment reads back.
QFont HiddenTextObject::Font(const QTextFormat& format) {
  QFont font = format.toCharFormat().font();
  font.setStrikeOut(true);
  return font;
}

QString HiddenTextObject::Text(const QTextFormat& format) {
  return format.property(kPropHiddenText).toString();
}

// Moves by default and copies with Ctrl, as far as the source allows it. With Ctrl held and only a
// move allowed the result is a move; with only a link allowed it is IgnoreAction.
Qt::DropAction ReportDropAction(Qt::KeyboardModifiers modifiers,
                                Qt::DropActions allowed) {
  const bool ctrl = modifiers & Qt::ControlModifier;
  Qt::DropAction want = Qt::MoveAction;
  if (ctrl) want = Qt::CopyAction;  // a link (Ctrl+Shift) copies too
  if (allowed & want) return want;
  // The wanted action is not allowed here, so at most the other of the two can match.
  for (const Qt::DropAction a : {Qt::CopyAction, Qt::MoveAction})
    if (allowed & a) return a;
  return Qt::IgnoreAction;
}

TOLEEdit::TOLEEdit(QWidget* parent) : QTextEdit(parent) {
  setAcceptRichText(true);
  hidden_handler_ = new HiddenTextObject(show_hidden_, this);
  // The handler belongs to the layout of the current document, so another document or layout would
  // need it registered again. The handler object itself is a child of this widget and is deleted
  // with it.
  document()->documentLayout()->registerHandler(kHiddenObjectType,
                                                hidden_handler_);
  connect(this, &QTextEdit::cursorPositionChanged, this,
          &TOLEEdit::CleanTypingFormat);
}

// Text typed after a picture or hidden text must not take the object's
// format, nor the protection of a reference.
static QTextCharFormat TypingFormat(QTextCharFormat f) {
  // Font, colour and the remaining attributes are kept, so new text continues the look of what
  // stands before it.
  f.setObjectType(QTextFormat::NoObject);
  for (const int p : {int{QTextFormat::ImageName}, int{QTextFormat::ImageWidth},
                      int{QTextFormat::ImageHeight}, int{kPropHiddenText},
                      int{kPropPicture}, int{kPropObject}, int{kPropProtected}})
    f.clearProperty(p);
  return f;
}

void TOLEEdit::CleanTypingFormat() {
  const QTextCharFormat now = currentCharFormat();
  // Ordinary text returns here, so a cursor move through it leaves the format as it is.
  if (now.objectType() == QTextFormat::NoObject &&
      !now.hasProperty(kPropProtected))
    return;
  setCurrentCharFormat(TypingFormat(now));
}

TOLEEdit::~TOLEEdit() = default;

// The formats in the text hold indices into pictures_ and objects_, so the text and both lists
// must be emptied together. The next insertion starts again at index 0.
void TOLEEdit::Clear() {
  clear();
  pictures_.clear();
  objects_.clear();
}

void TOLEEdit::SetShowHidden(bool show) {
  show_hidden_ = show;
  // The width of each hidden character changes with the switch, so the whole text has to be laid
  // out again; a repaint alone would keep the old widths.
  document()->markContentsDirty(0, document()->characterCount());
  viewport()->update();
}

// A hidden run becomes one replacement character whatever its length, with its text carried in the
// format: twelve hidden bytes take one position in the view. Other runs are inserted as their own
// characters.
void TOLEEdit::InsertRun(QTextCursor& cursor, const ReportRun& run) {
  QTextCharFormat c = ToCharFormat(run.Format);
  if (run.Format.Hidden) {
    c.setObjectType(kHiddenObjectType);
    c.setProperty(kPropHiddenText, ToQString(run.Text));
    cursor.insertText(QString(QChar::ObjectReplacementCharacter), c);
    return;
  }
  QString text = IsSymbol(run.Format) ? SymbolToUnicode(run.Text)
                                      : ToQString(run.Text);
  // A vertical tab is a line break inside a paragraph. The line separator keeps it within the same
  // block, and TakeFragment turns it back.
  text.replace(QChar('\v'), QChar::LineSeparator);
  cursor.insertText(text, c);
}

static QImage PlaceholderImage(int w, int h, bool labelled) {
  QImage image(std::max(w, 8), std::max(h, 8), QImage::Format_RGB32);
  image.fill(QColor(kPicturePlaceholderFill.Red, kPicturePlaceholderFill.Green,
                    kPicturePlaceholderFill.Blue));
  QPainter p(&image);
  p.setPen(QColor(kPicturePlaceholderFrame.Red, kPicturePlaceholderFrame.Green,
                  kPicturePlaceholderFrame.Blue));
  // With a one pixel pen the outline reaches one pixel beyond the given width and height, hence
  // the minus one to keep it inside the image.
  p.drawRect(0, 0, image.width() - 1, image.height() - 1);
  if (labelled) {
    p.setPen(Qt::black);
    const QFontMetrics fm(p.font());
    // The y given to drawText is the baseline, so the ascent is added to put the top of the label
    // at the inset.
    p.drawText(kPicturePlaceholderInset, kPicturePlaceholderInset + fm.ascent(),
               ToQString(kPicturePlaceholderLabel));
  }
  return image;
}

// Shown size in pixels: the goal size when stored, else the extent.
static QSize ShownSize(const ReportPicture& pict, const QImage& decoded) {
  int w = pict.GoalWidth ? static_cast<int>(std::lround(pict.GoalWidth /
                                                        kTwipsPerPixel))
                         : decoded.width();
  int h = pict.GoalHeight ? static_cast<int>(std::lround(pict.GoalHeight /
                                                         kTwipsPerPixel))
                          : decoded.height();
  // Scales are whole percents and the division truncates: 101 pixels at 50 percent give 50.
  w = w * pict.ScaleX / 100;
  h = h * pict.ScaleY / 100;
  // Zero arises when there is no goal size and nothing was decoded, or when scaling rounds down to
  // nothing, as 1 pixel at 50 percent does. Then the stored extent is used unscaled, or a fixed
  // size if that is missing too. Width and height fall back separately.
  if (w <= 0) w = pict.Width > 0 ? pict.Width : 64;
  if (h <= 0) h = pict.Height > 0 ? pict.Height : 48;
  return {w, h};
}

// The original picture is kept in pictures_ and the view gets only a decoded image, with the index
// in its format as the link between them. TakeFragment returns the stored picture, so its bytes
// are not encoded again. Deleting the text leaves the entry in place, so an undo still finds it.
void TOLEEdit::InsertPicture(QTextCursor& cursor, const ReportPicture& pict) {
  const int index = static_cast<int>(pictures_.size());
  pictures_.push_back(pict);
  QImage image;
  // Only these two kinds are decoded. Others leave the image null and are shown as a labelled
  // placeholder, while their data stays in pictures_.
  const bool drawn = pict.Kind == ReportPictureKind::Png ||
                     pict.Kind == ReportPictureKind::Jpeg;
  if (drawn)
    image.loadFromData(pict.Bytes.data(), static_cast<int>(pict.Bytes.size()));
  // This must come before the placeholder replaces a null image, since ShownSize takes a decoded
  // size of zero as the sign to fall back on the extent.
  const QSize size = ShownSize(pict, image);
  if (image.isNull()) image = PlaceholderImage(size.width(), size.height(), true);
  const QString name = QStringLiteral("kyv-picture:%1").arg(index);
  document()->addResource(QTextDocument::ImageResource, QUrl(name), image);
  QTextImageFormat f;
  f.setName(name);
  f.setWidth(size.width());
  f.setHeight(size.height());
  f.setProperty(kPropPicture, index);
  cursor.insertImage(f);
}

// Works like InsertPicture, with objects_ as the store. The format gives no size, so the box
// appears at the size of its image.
void TOLEEdit::InsertObject(QTextCursor& cursor, const ReportObject& obj) {
  const int index = static_cast<int>(objects_.size());
  objects_.push_back(obj);
  const QString name = QStringLiteral("kyv-object:%1").arg(index);
  document()->addResource(QTextDocument::ImageResource, QUrl(name),
                          PlaceholderImage(kObjectBoxSide, kObjectBoxSide,
                                           /*labelled=*/false));
  QTextImageFormat f;
  f.setName(name);
  f.setProperty(kPropObject, index);
  cursor.insertImage(f);
}

void TOLEEdit::InsertItem(QTextCursor& cursor, const ReportItem& item) {
  if (const auto* run = std::get_if<ReportRun>(&item)) {
    InsertRun(cursor, *run);
  } else if (const auto* pict = std::get_if<ReportPicture>(&item)) {
    InsertPicture(cursor, *pict);
  } else if (const auto* obj = std::get_if<ReportObject>(&item)) {
    InsertObject(cursor, *obj);
  } else if (const auto* ref = std::get_if<ReportVarRef>(&item)) {
    // A reference is flattened into a hidden header, its visible runs and a hidden end mark.
    // TakeFragment gives these back as separate runs, so the order here is what RecogniseMarkers
    // later has to work on.
    ReportCharFormat marker = ref->Format;
    marker.Hidden = true;
    InsertRun(cursor, {VarRefHeader(ref->Type, ref->VarNo), marker});
    for (const ReportRun& r : ref->Visible) InsertRun(cursor, r);
    InsertRun(cursor, {kVarRefEnd, marker});
  } else if (const auto* link = std::get_if<ReportPlotLink>(&item)) {
    ReportCharFormat marker = link->Format;
    marker.Hidden = true;
    // The whole link text goes into one hidden run, so it takes one position; the picture, if
    // there is one, follows as an item of its own.
    InsertRun(cursor, {std::string(kPlotLinkStart) + link->Caption + '_' +
                           kPlotLinkEnd,
                       marker});
    if (link->Picture) InsertPicture(cursor, *link->Picture);
  }
}


void TOLEEdit::InsertParagraphs(QTextCursor& cursor,
                                const std::vector<ReportParagraph>& paragraphs) {
  for (std::size_t k = 0; k < paragraphs.size(); ++k) {
    const ReportParagraph& p = paragraphs[k];
    // The first paragraph goes into the block where the cursor stands, so three paragraphs add two
    // blocks and pasting a single one does not split the line. That block does take over the
    // paragraph's format.
    if (k > 0) cursor.insertBlock();
    cursor.setBlockFormat(ToBlockFormat(p));
    // A new block stays in the list of the block before it, so successive bullet paragraphs share
    // one list and only the first creates it.
    if (p.Bullet && !cursor.currentList()) {
      QTextListFormat list;
      list.setStyle(QTextListFormat::ListDisc);
      cursor.createList(list);
    } else if (!p.Bullet && cursor.currentList()) {
      // Taking a block out of a list adds the list's indent to the block, so the paragraph's own
      // format is set once more afterwards.
      cursor.currentList()->remove(cursor.block());
      cursor.setBlockFormat(ToBlockFormat(p));
    }
    for (const ReportItem& item : p.Items) InsertItem(cursor, item);
  }
}

void TOLEEdit::ShowDocument(const ReportDocument& doc) {
  // Blocks this widget's signals while loading, so CleanTypingFormat does not run on the cursor
  // moves.
  const QSignalBlocker blocker(this);
  Clear();
  QTextCursor cursor(document());
  cursor.beginEditBlock();
  InsertParagraphs(cursor, doc.Paragraphs);
  cursor.endEditBlock();
  // Done after the edit block has ended, so that loading cannot be undone by the user and does not
  // count as a change.
  document()->clearUndoRedoStacks();
  document()->setModified(false);
}

// Turns one stretch of equally formatted text back into model items, the reverse of InsertRun,
// InsertPicture and InsertObject.
void TOLEEdit::TakeFragment(const QTextFragment& fragment,
                            ReportParagraph& p) const {
  const QTextCharFormat c = fragment.charFormat();
  const QString text = fragment.text();
  if (c.objectType() == kHiddenObjectType) {
    ReportCharFormat f = FromCharFormat(c);
    f.Hidden = true;
    const std::string hidden = FromQString(c.property(kPropHiddenText).toString());
    // Qt joins neighbouring characters of equal format into one fragment, so two identical hidden
    // runs in a row arrive as a text of length 2 and must give two items.
    for (int k = 0; k < text.size(); ++k) p.Items.emplace_back(ReportRun{hidden, f});
    return;
  }
  if (c.isImageFormat()) {
    // A missing property would read as 0, which is a valid index, so -1 stands for absent. An
    // image with no usable index of either kind adds no item.
    const int pict = c.property(kPropPicture).isValid() ? c.property(kPropPicture).toInt() : -1;
    const int obj = c.property(kPropObject).isValid() ? c.property(kPropObject).toInt() : -1;
    for (int k = 0; k < text.size(); ++k) {
      if (pict >= 0 && pict < static_cast<int>(pictures_.size()))
        p.Items.emplace_back(pictures_[static_cast<std::size_t>(pict)]);
      else if (obj >= 0 && obj < static_cast<int>(objects_.size()))
        p.Items.emplace_back(objects_[static_cast<std::size_t>(obj)]);
    }
    return;
  }
  const ReportCharFormat f = FromCharFormat(c);
  QString plain = text;
  plain.replace(QChar::LineSeparator, QChar('\v'));
  std::string bytes = IsSymbol(f) ? UnicodeToSymbol(plain) : FromQString(plain);
  // Fragments can differ in view attributes yet have the same model format; such text is appended
  // to the run before it instead of starting a new one.
  if (!p.Items.empty()) {
    if (auto* run = std::get_if<ReportRun>(&p.Items.back());
        run && run->Format == f) {
      run->Text += bytes;
      return;
    }
  }
  p.Items.emplace_back(ReportRun{std::move(bytes), f});
}

ReportParagraph TOLEEdit::TakeParagraph(const QTextBlock& block) const {
  ReportParagraph p;
  const QTextBlockFormat b = block.blockFormat();
  // The mask drops the vertical bits, which would otherwise defeat the comparisons; whatever
  // matches none of them counts as left.
  const Qt::Alignment a = b.alignment() & Qt::AlignHorizontal_Mask;
  p.Align = a == Qt::AlignHCenter   ? ReportAlign::Center
            : a == Qt::AlignRight   ? ReportAlign::Right
            : a == Qt::AlignJustify ? ReportAlign::Justify
                                    : ReportAlign::Left;
  const auto twips = [](qreal px) {
    return static_cast<std::int32_t>(std::lround(px * kTwipsPerPixel));
  };
  p.LeftIndent = twips(b.leftMargin());
  p.RightIndent = twips(b.rightMargin());
  p.FirstIndent = twips(b.textIndent());
  for (const QTextOption::Tab& t : b.tabPositions()) p.Tabs.push_back(twips(t.position));
  p.Bullet = block.textList() != nullptr;
  for (auto it = block.begin(); !it.atEnd(); ++it)
    if (it.fragment().isValid()) TakeFragment(it.fragment(), p);
  // Needs the complete item list, since the marks of one reference are spread over several items.
  RecogniseMarkers(p);
  return p;
}

ReportDocument TOLEEdit::TakeDocument() const {
  ReportDocument doc;
  doc.Paragraphs.clear();
  for (QTextBlock block = document()->begin(); block.isValid();
       block = block.next())
    doc.Paragraphs.push_back(TakeParagraph(block));
  // The result has at least one paragraph, even if the loop found no block.
  if (doc.Paragraphs.empty()) doc.Paragraphs.emplace_back();
  return doc;
}

bool TOLEEdit::Objectselected() const {
  const QTextCursor c = textCursor();
  if (c.selectionEnd() - c.selectionStart() != 1) return false;
  QTextCursor probe(document());
  // charFormat describes the character before the cursor, so the probe stands at the end of the
  // selection to read the one selected character. Hidden text has its own object type and
  // therefore gives false.
  probe.setPosition(c.selectionEnd());
  const QTextCharFormat f = probe.charFormat();
  return f.isImageFormat();
}

// Counts the hidden characters before pos and takes them off. With "ab", one hidden character and
// "cd", view position 4 gives 3. Pictures, objects and paragraph breaks count as one each.
std::int32_t TOLEEdit::ModelPosition(int pos) const {
  std::int32_t hidden = 0;
  for (QTextBlock block = document()->begin();
       block.isValid() && block.position() < pos; block = block.next()) {
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextFragment f = it.fragment();
      if (f.position() >= pos) break;
      if (f.charFormat().objectType() != kHiddenObjectType) continue;
      // Only the part of the fragment before pos counts: three hidden characters starting at 2,
      // seen from position 4, give 2.
      hidden += std::min(f.length(), pos - f.position());
    }
  }
  return pos - hidden;
}

// Hidden characters only add to a view position, so the search can start at model_pos itself. In
// "ab", hidden, "cd", model position 2 gives 2, before the hidden character, and 3 gives 4. A
// position past the end gives the last one.
int TOLEEdit::ViewPosition(std::int32_t model_pos) const {
  // The count includes the final paragraph separator, so the last cursor position is one less.
  const int last = document()->characterCount() - 1;
  for (int pos = model_pos; pos <= last; ++pos)
    if (ModelPosition(pos) >= model_pos) return pos;
  return last;
}

bool TOLEEdit::canInsertFromMimeData(const QMimeData* source) const {
  return source->hasFormat(kRtfMime) || source->hasFormat(kRtfMimeOther) ||
         source->hasImage() || source->hasText();
}

void TOLEEdit::insertFromMimeData(const QMimeData* source) {
  QTextCursor cursor = textCursor();
  // Removing the selection and inserting the new content form one undo step.
  cursor.beginEditBlock();
  if (cursor.hasSelection()) cursor.removeSelectedText();
  const char* rtf_mime = source->hasFormat(kRtfMime) ? kRtfMime : kRtfMimeOther;
  ReportDocument pasted;
  // Tries RTF, then an image, then plain text. RTF that cannot be read falls through to the next
  // form instead of ending the paste.
  if (source->hasFormat(rtf_mime) &&
      ReadReportRtf(source->data(rtf_mime).toStdString(), pasted)) {
    InsertParagraphs(cursor, pasted.Paragraphs);
  } else if (source->hasImage()) {
    const QImage image = qvariant_cast<QImage>(source->imageData());
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    ReportPicture pict;
    pict.Width = image.width();
    pict.Height = image.height();
    pict.Bytes.assign(png.begin(), png.end());
    InsertPicture(cursor, pict);
  } else if (source->hasText()) {
    // The format at the cursor may be that of a picture or a reference, so it is stripped before
    // the text takes it on.
    cursor.insertText(source->text(), TypingFormat(cursor.charFormat()));
  }
  cursor.endEditBlock();
  setTextCursor(cursor);
}

// Offers the selection as RTF and as plain text. Qt takes ownership of the returned object.
QMimeData* TOLEEdit::createMimeDataFromSelection() const {
  auto* mime = new QMimeData;
  const QTextCursor sel = textCursor();
  ReportDocument part;
  part.Paragraphs.clear();
  const int from = sel.selectionStart();
  const int to = sel.selectionEnd();
  // A block that starts exactly at the selection's end is included and gives an empty paragraph.
  // So copying "ab" with its paragraph break makes two paragraphs, and InsertParagraphs restores
  // the break on pasting.
  for (QTextBlock block = document()->findBlock(from);
       block.isValid() && block.position() <= to; block = block.next()) {
    ReportParagraph p;
    // Only the paragraph attributes are used from this; its items cover the whole block, so they
    // are gathered again below within the selection.
    const ReportParagraph whole = TakeParagraph(block);
    p.Align = whole.Align;
    p.LeftIndent = whole.LeftIndent;
    p.RightIndent = whole.RightIndent;
    p.FirstIndent = whole.FirstIndent;
    p.Tabs = whole.Tabs;
    p.Bullet = whole.Bullet;
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextFragment f = it.fragment();
      // Cuts the fragment to the selection: one from 5 to 10 in a selection from 7 to 20 gives 7
      // to 10. If nothing is left, a is not below b and the fragment is skipped.
      const int a = std::max(from, f.position());
      const int b = std::min(to, f.position() + f.length());
      if (a >= b) continue;
      QTextCursor c(document());
      c.setPosition(a);
      c.setPosition(b, QTextCursor::KeepAnchor);
      ReportParagraph piece;
      // A whole fragment keeps its objects; a part of one is text.
      if (a == f.position() && b == f.position() + f.length()) {
        TakeFragment(f, piece);
      } else {
        piece.Items.emplace_back(ReportRun{FromQString(c.selectedText()),
                                           FromCharFormat(f.charFormat())});
      }
      for (ReportItem& item : piece.Items) p.Items.push_back(std::move(item));
    }
    RecogniseMarkers(p);
    part.Paragraphs.push_back(std::move(p));
  }
  if (part.Paragraphs.empty()) part.Paragraphs.emplace_back();
  const std::string rtf = WriteReportRtf(part);
  mime->setData(kRtfMime, QByteArray(rtf.data(), static_cast<int>(rtf.size())));
  QString text = sel.selectedText();
  // Pictures, objects and hidden text stand in the text as replacement characters, which mean
  // nothing in plain text.
  text.remove(QChar::ObjectReplacementCharacter);
  text.replace(QChar::ParagraphSeparator, QChar('\n'));
  mime->setText(text);
  return mime;
}

void TOLEEdit::dragMoveEvent(QDragMoveEvent* event) {
  QTextEdit::dragMoveEvent(event);
  // Set after the base class, which accepts the proposed action and would overwrite this choice.
  event->setDropAction(
      ReportDropAction(event->modifiers(), event->possibleActions()));
}

void TOLEEdit::dropEvent(QDropEvent* event) {
  // Set before the base class, which reads the action to decide whether text dragged within this
  // editor is removed from its old place.
  event->setDropAction(
      ReportDropAction(event->modifiers(), event->possibleActions()));
  QTextEdit::dropEvent(event);
}

// Reads the height and offset of one character, toggles them and applies the result to the whole
// selection, so a mixed selection ends up uniform.
void TOLEEdit::ToggleScriptOnSelection(SubSupKind kind) {
  QTextCursor c = textCursor();
  QTextCursor probe = c;
  if (c.hasSelection()) {
    // One character past the start, because charFormat looks at the character before the cursor;
    // this reads the first selected one.
    probe.setPosition(c.selectionStart());
    probe.movePosition(QTextCursor::NextCharacter);
  }
  // Only the height and the offset change; the other attributes stay.
  ReportCharFormat f;
  const QTextCharFormat now = probe.charFormat();
  // Heights are in half points, rounded to the nearest: 12 points give 24 and 10.5 give 21.
  // Without an explicit size the default of ReportCharFormat stays.
  if (now.hasProperty(QTextFormat::FontPointSize))
    f.HalfPoints = static_cast<std::int32_t>(now.fontPointSize() * 2 + 0.5);
  f.Offset = now.property(kPropOffset).toInt();
  ToggleScript(f, kind);
  QTextCharFormat change;
  change.setFontPointSize(f.HalfPoints / 2.0);
  change.setProperty(kPropOffset, f.Offset);
  // Qt wants a percentage: offset 6 at height 24 gives 25. The lower bound of 1 avoids dividing by
  // zero. The exact offset is kept in kPropOffset, from which the next toggle reads it.
  change.setBaselineOffset(100.0 * f.Offset / std::max(f.HalfPoints, 1));
  // Merging touches only the properties set above. Without a selection the change applies to the
  // text typed next.
  if (c.hasSelection()) c.mergeCharFormat(change);
  else mergeCurrentCharFormat(change);
}

}  // namespace kyv
