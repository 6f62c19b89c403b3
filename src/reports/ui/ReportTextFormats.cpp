// ReportTextFormats.cpp - rich-text formats between the model and Qt's
// text documents, and a model laid out for drawing.
#include "reports/ui/ReportTextFormats.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QImage>
#include <QTextBlock>
#include <QTextLayout>
#include <QStringList>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>

#include <cmath>
#include <optional>
#include <string>
#include <variant>

#include "core/text/NameDisplay.h"
#include "platform/ui/QtText.h"
#include "reports/ReportRtf.h"

namespace kyv {

// Converts character and paragraph formats between the report model and Qt, and lays a model out
// as positioned pieces of text. LayOutRichText reads the RTF into a ReportDocument, has
// FillTextDocument build a QTextDocument from it, and then cuts that layout into one piece per
// format and line. What Qt's formats cannot hold travels in the kProp properties, which
// ToCharFormat writes and FromCharFormat reads back, so the two must change together.
QString SymbolToUnicode(std::string_view bytes) {
  QString out;
  for (const char c : bytes) {
    const char32_t u = SymbolCharToUnicode(static_cast<unsigned char>(c));
    // A result of 0 means the code has no Symbol letter; the byte is then converted as ordinary
    // text.
    out += u ? QString::fromUcs4(&u, 1) : ToQString(std::string(1, c));
  }
  return out;
}

// Searches backwards through SymbolCharToUnicode: each letter is compared with codes 32 to 255 and
// the lowest match wins.
std::string UnicodeToSymbol(const QString& text) {
  std::string out;
  for (const char32_t u : text.toUcs4()) {
    char byte = '?';
    for (int b = 32; b < 256; ++b) {
      if (SymbolCharToUnicode(static_cast<unsigned char>(b)) != u) continue;
      byte = static_cast<char>(b);
      break;
    }
    // A "?" still standing means no code matched, so the letter takes the first byte of its
    // ordinary conversion.
    if (byte == '?') byte = FromQString(QString::fromUcs4(&u, 1)).front();
    out += byte;
  }
  return out;
}

bool IsSymbol(const ReportCharFormat& f) {
  return f.Charset == kSymbolCharset;
}

QTextCharFormat ToCharFormat(const ReportCharFormat& f) {
  QTextCharFormat c;
  // FillTextDocument turns Symbol text into Unicode letters, so no Symbol family is requested;
  // kPropFace keeps the face for the way back.
  if (!IsSymbol(f)) c.setFontFamilies(QStringList{ToQString(f.Face)});
  c.setProperty(kPropFace, ToQString(f.Face));
  c.setProperty(kPropCharset, f.Charset);
  c.setFontPointSize(f.HalfPoints / 2.0);
  c.setFontWeight(f.Bold ? QFont::Bold : QFont::Normal);
  c.setFontItalic(f.Italic);
  c.setFontUnderline(f.Underline);
  c.setFontStrikeOut(f.Strike);
  if (f.Protected) c.setProperty(kPropProtected, true);
  if (f.Offset != 0) {
    c.setProperty(kPropOffset, f.Offset);
    // Qt wants a percentage: an offset of 6 half-points on 24 half-point text gives 25.
    c.setBaselineOffset(100.0 * f.Offset / f.HalfPoints);
  }
  if (f.Colour)
    c.setForeground(QColor(f.Colour->Red, f.Colour->Green, f.Colour->Blue));
  if (f.Background)
    c.setBackground(
        QColor(f.Background->Red, f.Background->Green, f.Background->Blue));
  return c;
}

ReportCharFormat FromCharFormat(const QTextCharFormat& c) {
  ReportCharFormat f;
  // A format that did not come from ToCharFormat has no kPropFace; its first font family serves
  // instead and the charset keeps its default.
  if (c.hasProperty(kPropFace)) {
    f.Face = FromQString(c.property(kPropFace).toString());
    f.Charset = c.property(kPropCharset).toInt();
  } else if (const QStringList families = c.fontFamilies().toStringList();
             !families.isEmpty()) {
    f.Face = FromQString(families.front());
  }
  // 10.5 points gives 21 half-points; without a stored size the model's default stays.
  if (c.hasProperty(QTextFormat::FontPointSize))
    f.HalfPoints = static_cast<std::int32_t>(std::lround(c.fontPointSize() * 2));
  f.Bold = c.fontWeight() >= QFont::Bold;
  f.Italic = c.fontItalic();
  f.Underline = c.fontUnderline();
  f.Strike = c.fontStrikeOut();
  f.Protected = c.property(kPropProtected).toBool();
  f.Offset = c.property(kPropOffset).toInt();
  const auto colour = [](const QBrush& b) -> std::optional<RGBColour> {
    // No brush means no colour of its own, which differs from an explicit black.
    if (b.style() == Qt::NoBrush) return std::nullopt;
    const QColor q = b.color();
    return RGBColour{static_cast<std::uint8_t>(q.red()),
                     static_cast<std::uint8_t>(q.green()),
                     static_cast<std::uint8_t>(q.blue())};
  };
  if (c.hasProperty(QTextFormat::ForegroundBrush))
    f.Colour = colour(c.foreground());
  if (c.hasProperty(QTextFormat::BackgroundBrush))
    f.Background = colour(c.background());
  return f;
}

QTextBlockFormat ToBlockFormat(const ReportParagraph& p) {
  QTextBlockFormat b;
  // Indexed by the value of p.Align, so the order here must match that enumeration.
  static constexpr Qt::Alignment kAlign[] = {Qt::AlignLeft, Qt::AlignHCenter,
                                             Qt::AlignRight, Qt::AlignJustify};
  b.setAlignment(kAlign[static_cast<int>(p.Align)]);
  // Twips become pixels at 15 to one: an indent of 720 gives 48.
  b.setLeftMargin(p.LeftIndent / kTwipsPerPixel);
  b.setRightMargin(p.RightIndent / kTwipsPerPixel);
  b.setTextIndent(p.FirstIndent / kTwipsPerPixel);
  QList<QTextOption::Tab> tabs;
  for (const std::int32_t t : p.Tabs) tabs.append(QTextOption::Tab(t / kTwipsPerPixel, QTextOption::LeftTab));
  b.setTabPositions(tabs);
  return b;
}

void FillTextDocument(QTextDocument& doc, const ReportDocument& model) {
  doc.clear();
  QTextCursor cursor(&doc);
  for (std::size_t k = 0; k < model.Paragraphs.size(); ++k) {
    const ReportParagraph& p = model.Paragraphs[k];
    // A cleared document already holds one empty block, which the first paragraph uses; a block
    // inserted there would leave a blank line on top.
    if (k > 0) cursor.insertBlock();
    cursor.setBlockFormat(ToBlockFormat(p));
    for (const ReportItem& item : p.Items) {
      const auto* run = std::get_if<ReportRun>(&item);
      if (!run || run->Format.Hidden) continue;
      QString text = IsSymbol(run->Format) ? SymbolToUnicode(run->Text)
                                           : ToQString(run->Text);
      // A line separator breaks the line but stays in the same block, so the paragraph is not
      // split.
      text.replace(QChar('\v'), QChar::LineSeparator);
      cursor.insertText(text, ToCharFormat(run->Format));
    }
  }
}

std::vector<RichTextFragment> LayOutRichText(std::span<const std::uint8_t> rtf,
                                             qreal width, qreal scale,
                                             QPaintDevice* device) {
  std::vector<RichTextFragment> out;
  ReportDocument model;
  if (!ReadReportRtf({reinterpret_cast<const char*>(rtf.data()), rtf.size()},
                     model))
    return out;
  if (scale <= 0) scale = 1;
  QTextDocument doc;
  // Set before the text goes in, so that line breaks follow this device's metrics.
  if (device) doc.documentLayout()->setPaintDevice(device);
  doc.setDocumentMargin(0);
  FillTextDocument(doc, model);
  // Layout happens in screen pixels and only the results are scaled: 1200 target pixels at scale 4
  // wrap at 300.
  doc.setTextWidth(width / scale);
  QAbstractTextDocumentLayout* layout = doc.documentLayout();
  for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
    const QTextLayout* lines = block.layout();
    if (!lines) continue;
    const QPointF origin = layout->blockBoundingRect(block).topLeft();
    for (int i = 0; i < lines->lineCount(); ++i) {
      const QTextLine line = lines->lineAt(i);
      // Line starts count from the block, fragment positions from the document; adding the block's
      // position makes them comparable.
      const int line_start = block.position() + line.textStart();
      const int line_end = line_start + line.textLength();
      for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment f = it.fragment();
        // The overlap of fragment and line: a fragment at 10 to 30 on a line at 20 to 40 yields 20
        // to 30, and the rest belongs to another line.
        const int from = std::max(f.position(), line_start);
        const int to = std::min(f.position() + f.length(), line_end);
        if (from >= to) continue;
        const QTextCharFormat c = f.charFormat();
        QFont font = c.font();
        const qreal px = QFontInfo(font).pixelSize();
        const QFontMetricsF fm(font, device);
        qreal rise = 0;
        if (c.hasProperty(QTextFormat::TextBaselineOffset))
          rise = c.baselineOffset() / 100.0 * fm.height();
        // Qt refuses pixel sizes below 1, so tiny scales stop there; 12 pixels at scale 4 give 48.
        font.setPixelSize(std::max(1, static_cast<int>(std::lround(px * scale))));
        RichTextFragment piece;
        piece.Text = f.text().mid(from - f.position(), to - from);
        piece.Text.replace(QChar::LineSeparator, QChar(' '));
        const qreal x = origin.x() + line.cursorToX(from - block.position());
        // y grows downwards, so a raised piece has its rise subtracted.
        const qreal y = origin.y() + line.y() + line.ascent() - rise;
        piece.Baseline = QPointF(x * scale, y * scale);
        piece.Font = font;
        piece.Colour = c.hasProperty(QTextFormat::ForegroundBrush)
                           ? c.foreground().color()
                           : QColor(0, 0, 0);
        out.push_back(std::move(piece));
      }
    }
  }
  return out;
}

}  // namespace kyv
