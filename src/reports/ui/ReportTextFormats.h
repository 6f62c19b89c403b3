// ReportTextFormats.h - rich-text formats between the model and Qt's text
// documents: character and paragraph formats both ways, Symbol letters,
// and a model filled into a QTextDocument for drawing outside a control
// (the Diagram's rich texts on paper and in pictures). Qt Gui only.
#pragma once

#include <QColor>
#include <QFont>
#include <QPointF>
#include <QString>
#include <QTextFormat>

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "reports/ReportDocument.h"

class QPaintDevice;
class QTextDocument;

namespace kyv {

// Character-format properties that carry what Qt has no slot for.
enum : int {
  kPropFace = QTextFormat::UserProperty + 1,  // QString, the stored face
  kPropCharset,                                // int
  kPropProtected,                              // bool
  kPropOffset,                                 // int, half-points
  kPropHiddenText,                             // QString (1252 bytes)
  kPropPicture,                                // int, index in pictures_
  kPropObject,                                 // int, index in objects_
};

inline constexpr qreal kTwipsPerPixel = 15.0;  // at 96 pixels per inch

QString SymbolToUnicode(std::string_view bytes);
std::string UnicodeToSymbol(const QString& text);
bool IsSymbol(const ReportCharFormat& f);
QTextCharFormat ToCharFormat(const ReportCharFormat& f);
ReportCharFormat FromCharFormat(const QTextCharFormat& c);
QTextBlockFormat ToBlockFormat(const ReportParagraph& p);

// `model`'s paragraphs and visible runs into `doc` (pictures and objects
// are left out).
void FillTextDocument(QTextDocument& doc, const ReportDocument& model);

// One piece of laid-out text: its baseline's left end, its font (sized
// in pixels of the target) and colour.
struct RichTextFragment {
  QPointF Baseline;
  QString Text;
  QFont Font;
  QColor Colour;
};

// The RTF `rtf` laid out `width` target pixels wide at `scale` target
// pixels per screen pixel, measured on `device` (none: the screen), from
// (0, 0); empty when it does not read.
std::vector<RichTextFragment> LayOutRichText(std::span<const std::uint8_t> rtf,
                                             qreal width, qreal scale,
                                             QPaintDevice* device);

}  // namespace kyv
