// RichTextPages.cpp - a QTextDocument formatted page by page.
#include "core/ui/RichTextPages.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace kyv {

// Lays the document out once with the device's metrics and records each line's first character,
// top and bottom in document coordinates. FormatRange() then pages through that table without a
// new layout: a caller passes each returned Next as the following start until it reaches Length().
// Editing the document afterwards would leave the table out of step with what is drawn.
RichTextPages::RichTextPages(QTextDocument& doc, QPaintDevice& device,
                             int width)
    : doc_(doc), width_(width) {
  doc.documentLayout()->setPaintDevice(&device);
  doc.setDocumentMargin(0);
  doc.setTextWidth(width);
  QAbstractTextDocumentLayout* layout = doc.documentLayout();
  for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
    const QRectF box = layout->blockBoundingRect(b);
    const QTextLayout* lines = b.layout();
    for (int i = 0; i < lines->lineCount(); ++i) {
      const QTextLine line = lines->lineAt(i);
      const qreal top = box.top() + line.y();
      lines_.push_back(
          {b.position() + line.textStart(), top, top + line.height()});
    }
    // A block's length counts its separator, so the last one is left out: blocks "ab" and "cd"
    // give 3 + 3 - 1 = 5.
    length_ = b.position() + b.length() - 1;
  }
}

RichTextPages::Formatted RichTextPages::FormatRange(int start,
                                                    const QRect& rect,
                                                    QPainter* painter) {
  // A start inside a line moves on to the next line.
  auto first = std::lower_bound(
      lines_.begin(), lines_.end(), start,
      [](const LineBox& line, int at) { return line.Start < at; });
  if (first == lines_.end()) return {length_, rect.top()};
  const qreal top = first->Top;
  // The first line is taken without a height test, so a line taller than the rectangle still
  // advances the page loop.
  auto end = first + 1;
  while (end != lines_.end() && end->Bottom - top <= rect.height()) ++end;
  const qreal used = (end - 1)->Bottom - top;
  if (painter != nullptr) {
    painter->save();
    painter->translate(rect.left(), rect.top() - top);
    // The layout draws every block the clip touches, even at an edge:
    // the next page's first line would go into the page unseen.
    constexpr qreal kEdge = 0.01;
    doc_.drawContents(painter,
                      QRectF(0, top + kEdge, width_, used - 2 * kEdge));
    painter->restore();
  }
  const int next = end == lines_.end() ? length_ : end->Start;
  return {next, rect.top() + static_cast<int>(std::ceil(used))};
}

}  // namespace kyv
