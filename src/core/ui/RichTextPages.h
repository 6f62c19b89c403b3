// RichTextPages.h - rich text on paper: a QTextDocument laid out for the
// printer in a column as wide as the render rectangle, then formatted page
// by page into it from a given character, drawn or only measured. The
// Equations window's exact print and the Report window share it.
#pragma once

#include <QRect>

#include <vector>

class QPaintDevice;
class QPainter;
class QTextDocument;

namespace kyv {

class RichTextPages {
 public:
  // Lays `doc` out for `device` at `width` device pixels; `doc` must
  // outlive this and stay unchanged.
  RichTextPages(QTextDocument& doc, QPaintDevice& device, int width);

  // Characters in the document.
  int Length() const { return length_; }

  struct Formatted {
    int Next = 0;    // first character that did not fit; Length() when all did
    int Bottom = 0;  // bottom of the area used [device pixels]
  };
  // Formats the text from character `start` (the start of a line) into
  // `rect`, whole lines as many as fit and at least one; draws them when
  // `painter` is given, else only measures.
  Formatted FormatRange(int start, const QRect& rect, QPainter* painter);

 private:
  struct LineBox {
    int Start = 0;  // first character
    qreal Top = 0;
    qreal Bottom = 0;
  };

  QTextDocument& doc_;
  std::vector<LineBox> lines_;
  int length_ = 0;
  int width_ = 0;
};

}  // namespace kyv
