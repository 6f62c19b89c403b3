// DisplayPainter.cpp - display lists painted with QPainter, in the fonts of
// the Solution font setting or the printer's.
#include "core/ui/DisplayPainter.h"

#include "core/model/SettingsArea.h"
#include "core/style/FontNumbers.h"
#include "core/text/ui/SymbolText.h"
#include "core/ui/QtPrintDevice.h"
#include "platform/ui/QtText.h"

#include <QColor>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QPaintEngine>
#include <QPainter>
#include <QPen>
#include <QScreen>

#include <algorithm>
#include <cmath>
#include <string>

namespace kyv {

static constexpr int kDisplayPainterDefaultPixelsPerInch = 96;
static constexpr int kSlotCount = 6;
static constexpr char kTypesetFamily[] = "Liberation Sans";

// Font heights relative to the normal one [pixels]: the small fonts are 2
// smaller, the Symbol font 1 larger.
static constexpr int kSmallerBy = 2;
static constexpr int kSymbolLargerBy = 1;

static bool IsSymbolSlot(int slot) {
  return slot == kSlotSymbol || slot == kSlotSymbol + 1 ||
         slot == kSlotSmallSymbol || slot == kSlotSmallSymbol + 1 ||
         slot == kSlotBoldSymbol || slot == kSlotBoldSymbol + 1;
}

static int SlotIndex(int slot) {
  return std::clamp(SlotOfSixFonts(slot) / 2, 0, kSlotCount - 1);
}

static QColor DisplayPainterToQColor(RGBColour c) {
  return QColor(c.Red, c.Green, c.Blue);
}

// A printer selects slot s as its font s / 2 + 1.
static int PrinterFontOfSlot(int slot) { return SlotIndex(slot) + 1; }

// A family name, or the desktop's face when the name is empty, at
// `pixel_size` (the character height without internal leading).
static QFont MakeFont(const std::string& family, int pixel_size, bool bold,
                      bool italic) {
  QFont font = family.empty()
                   ? QFontDatabase::systemFont(QFontDatabase::GeneralFont)
                   : QFont(QString::fromStdString(family));
  font.setPixelSize(std::max(1, pixel_size));
  font.setBold(bold);
  font.setItalic(italic);
  return font;
}

}  // namespace kyv

int kyv::ScreenPixelsPerInch() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (screen == nullptr) return kDisplayPainterDefaultPixelsPerInch;
  const int ppi = static_cast<int>(std::lround(screen->logicalDotsPerInchY()));
  return ppi > 0 ? ppi : kDisplayPainterDefaultPixelsPerInch;
}

int kyv::PictureFontNo(int SFontNo) { return SFontNo == 0 ? 1 : SFontNo; }

kyv::QtTextMetrics::QtTextMetrics(int font_no, int size_no, int pixels_per_inch)
    : pixels_per_inch_(pixels_per_inch > 0
                           ? pixels_per_inch
                           : kDisplayPainterDefaultPixelsPerInch) {
  const std::string face = ScreenFontNoToName(font_no);
  std::string symbol_face;
  FontNoToName(kSymbolFontNo, symbol_face);
  const int h = ScreenFontCharHeight(size_no, pixels_per_inch_);
  fonts_ = {
      MakeFont(face, h, /*bold=*/false, /*italic=*/false),
      MakeFont(face, h, /*bold=*/true, /*italic=*/false),
      MakeFont(face, h, /*bold=*/false, /*italic=*/true),
      MakeFont(face, h - kSmallerBy, /*bold=*/false, /*italic=*/false),
      MakeFont(symbol_face, h + kSymbolLargerBy, false, false),
      MakeFont(symbol_face, h - kSmallerBy, false, false),
  };
  for (const QFont& f : fonts_) metrics_.emplace_back(f);
  const QFontMetrics& normal = metrics_.front();
  char_width_ = std::max(1, normal.averageCharWidth());
  // Height plus external and internal leading; the internal leading is
  // what the cell holds above the character height.
  const int cell = normal.ascent() + normal.descent();
  const int internal = std::max(0, cell - fonts_.front().pixelSize());
  line_height_ = std::max(1, cell + std::max(0, normal.leading()) + internal);
}

kyv::QtTextMetrics kyv::QtTextMetrics::ForSolutionFont() {
  const FormatInfoRec& f = SettingsState().FormatInfo;
  return QtTextMetrics(f.SFontNo, f.SFontSizeNo);
}

kyv::QtTextMetrics kyv::QtTextMetrics::ForPicture() {
  const FormatInfoRec& f = SettingsState().FormatInfo;
  QtTextMetrics metrics(PictureFontNo(f.SFontNo), f.SFontSizeNo);
  metrics.SetToClip(true);
  return metrics;
}

const QFont& kyv::QtTextMetrics::Font(int slot) const {
  return fonts_[static_cast<std::size_t>(SlotIndex(slot))];
}

const QFontMetrics& kyv::QtTextMetrics::Metrics(int slot) const {
  return metrics_[static_cast<std::size_t>(SlotIndex(slot))];
}

QString kyv::QtTextMetrics::SlotText(std::string_view text, int slot) {
  if (!IsSymbolSlot(slot)) return ToQString(text);
  return SymbolFontText(text);
}

int kyv::QtTextMetrics::TextWidth(std::string_view text, int slot) const {
  if (text.empty()) return 0;
  return Metrics(slot).horizontalAdvance(SlotText(text, slot));
}

QFont kyv::TypesetFont(int pixel_size, int slot, bool underline) {
  QFont font(QString::fromLatin1(kTypesetFamily));
  font.setPixelSize(std::max(1, pixel_size));
  font.setBold(slot == kSlotBold || slot == kSlotBoldSymbol);
  font.setItalic(slot == kSlotItalic);
  font.setUnderline(underline);
  return font;
}

namespace kyv {

// Windows rectangles leave out their right and bottom edges.
static QRect BoxRect(const Rect32& b) {
  return QRect(QPoint(b.Left, b.Top), QPoint(b.Right - 1, b.Bottom - 1));
}

// A rectangle that holds everything the item draws; text is bounded by its
// font's widest character, so that nothing is measured here.
static QRect ItemBounds(const DisplayItem& item,
                        const QtTextMetrics& metrics) {
  const Rect32& b = item.Box;
  switch (item.Kind) {
    case DisplayItemKind::Text: {
      if (item.FontPx > 0) {
        // A glyph is at most about twice its pixel size wide and high.
        const long long width =
            static_cast<long long>(item.Text.size()) * 2 * item.FontPx;
        return QRect(b.Left, b.Top - item.FontPx,
                     static_cast<int>(std::min<long long>(width, 1 << 24)) + 1,
                     3 * item.FontPx + 1);
      }
      const QFontMetrics& fm = metrics.Metrics(item.Slot);
      const long long width =
          static_cast<long long>(item.Text.size()) * fm.maxWidth();
      return QRect(b.Left, b.Top,
                   static_cast<int>(std::min<long long>(width, 1 << 24)) + 1,
                   fm.height() + 1);
    }
    case DisplayItemKind::Line: {
      const int pen = std::max(1, item.PenWidth);
      return QRect(QPoint(std::min(b.Left, b.Right), std::min(b.Top, b.Bottom)),
                   QPoint(std::max(b.Left, b.Right), std::max(b.Top, b.Bottom)))
          .adjusted(-pen, -pen, pen, pen);
    }
    case DisplayItemKind::Dot:
      return QRect(b.Left - b.Right - 1, b.Top - b.Right - 1, 2 * b.Right + 3,
                   2 * b.Right + 3);
    case DisplayItemKind::Frame:
    case DisplayItemKind::Fill:
    case DisplayItemKind::Invert:
    case DisplayItemKind::LeftHalfEllipse:
    case DisplayItemKind::RightHalfEllipse:
      return BoxRect(b).normalized().adjusted(-1, -1, 1, 1);
    case DisplayItemKind::Pen:
    case DisplayItemKind::Brush:
    case DisplayItemKind::Polyline:
    case DisplayItemKind::Polygon:
    case DisplayItemKind::Ellipse:
    case DisplayItemKind::RoundRect:
    case DisplayItemKind::Bezier:
    case DisplayItemKind::TextAt:
    case DisplayItemKind::Picture:
    case DisplayItemKind::ClipRect:
    case DisplayItemKind::ClipEllipse:
    case DisplayItemKind::ClipOff:
    case DisplayItemKind::RasterOp:
    case DisplayItemKind::Turned:
    case DisplayItemKind::RichText:
      break;  // a plot's kinds: the plot painter draws them
  }
  return {};
}

// Draws text items, keeping the painter's font until the slot changes.
class ItemPainter {
 public:
  // Text in the fonts of `metrics`, or with `printer` in the printer's
  // font of each slot.
  ItemPainter(QPainter& painter, const QtTextMetrics* metrics,
              const QtPrinterFonts* printer = nullptr)
      : painter_(painter), metrics_(metrics), printer_(printer) {
    const QPaintEngine* engine = painter.paintEngine();
    can_invert_ =
        engine != nullptr && engine->hasFeature(QPaintEngine::BlendModes);
  }

  void Draw(const DisplayItem& item) {
    switch (item.Kind) {
      case DisplayItemKind::Text:
        Text(item);
        return;
      case DisplayItemKind::Line:
        painter_.setPen(QPen(DisplayPainterToQColor(item.Colour),
                             std::max(1, item.PenWidth), Qt::SolidLine,
                             Qt::FlatCap, Qt::MiterJoin));
        painter_.drawLine(item.Box.Left, item.Box.Top, item.Box.Right,
                          item.Box.Bottom);
        return;
      case DisplayItemKind::Frame:
        Frame(item);
        return;
      case DisplayItemKind::Fill:
        painter_.fillRect(BoxRect(item.Box),
                          DisplayPainterToQColor(item.Colour));
        return;
      case DisplayItemKind::Dot:
        Dot(item);
        return;
      case DisplayItemKind::Invert:
        Invert(item);
        return;
      case DisplayItemKind::LeftHalfEllipse:
      case DisplayItemKind::RightHalfEllipse:
        HalfEllipse(item);
        return;
      case DisplayItemKind::Pen:
      case DisplayItemKind::Brush:
      case DisplayItemKind::Polyline:
      case DisplayItemKind::Polygon:
      case DisplayItemKind::Ellipse:
      case DisplayItemKind::RoundRect:
      case DisplayItemKind::Bezier:
      case DisplayItemKind::TextAt:
      case DisplayItemKind::Picture:
      case DisplayItemKind::ClipRect:
      case DisplayItemKind::ClipEllipse:
      case DisplayItemKind::ClipOff:
      case DisplayItemKind::RasterOp:
      case DisplayItemKind::Turned:
      case DisplayItemKind::RichText:
        return;  // a plot's kinds: the plot painter draws them
    }
  }

 private:
  void Text(const DisplayItem& item) {
    if (item.FontPx > 0) {
      TypesetText(item);
      return;
    }
    if (printer_ != nullptr) {
      printer_->Draw(painter_, item.Box.Left, item.Box.Top, item.Text,
                     PrinterFontOfSlot(item.Slot),
                     DisplayPainterToQColor(item.Colour));
      return;
    }
    const int slot = SlotIndex(item.Slot);
    if (slot != slot_) {
      painter_.setFont(metrics_->Font(item.Slot));
      slot_ = slot;
    }
    painter_.setPen(DisplayPainterToQColor(item.Colour));
    // The item's y is the top of the text; QPainter draws at the baseline.
    const int baseline = item.Box.Top + metrics_->Metrics(item.Slot).ascent();
    painter_.drawText(QPoint(item.Box.Left, baseline),
                      QtTextMetrics::SlotText(item.Text, item.Slot));
  }

  void TypesetText(const DisplayItem& item) {
    const TypesetKey key{item.FontPx, item.Slot, item.Underline};
    if (slot_ != kTypesetSlot || key != typeset_key_) {
      const QFont font = TypesetFont(item.FontPx, item.Slot, item.Underline);
      painter_.setFont(font);
      typeset_ascent_ = QFontMetrics(font).ascent();
      typeset_key_ = key;
      slot_ = kTypesetSlot;
    }
    painter_.setPen(DisplayPainterToQColor(item.Colour));
    const int baseline = item.Box.Top + typeset_ascent_;
    painter_.drawText(QPoint(item.Box.Left, baseline),
                      QtTextMetrics::SlotText(item.Text, item.Slot));
  }

  // A drawn parenthesis: the left or right half of the ellipse in the box.
  void HalfEllipse(const DisplayItem& item) {
    const QRect r = BoxRect(item.Box).normalized();
    if (r.width() <= 0 || r.height() <= 0) return;
    painter_.setPen(
        QPen(DisplayPainterToQColor(item.Colour), std::max(1, item.PenWidth)));
    painter_.setBrush(Qt::NoBrush);
    constexpr int kQuarter = 90 * 16;  // Qt angles are 1/16 degree
    const int start =
        item.Kind == DisplayItemKind::LeftHalfEllipse ? kQuarter : -kQuarter;
    painter_.drawArc(r, start, 2 * kQuarter);
  }

  void Frame(const DisplayItem& item) {
    const QRect r = BoxRect(item.Box);
    if (r.width() <= 0 || r.height() <= 0) return;
    painter_.setPen(QPen(DisplayPainterToQColor(item.Colour),
                         std::max(1, item.PenWidth), Qt::SolidLine,
                         Qt::SquareCap, Qt::MiterJoin));
    painter_.setBrush(Qt::NoBrush);
    // An outline pen of width 1 covers right and bottom one pixel further.
    painter_.drawRect(r.adjusted(0, 0, -1, -1));
  }

  void Dot(const DisplayItem& item) {
    const QColor c = DisplayPainterToQColor(item.Colour);
    painter_.setPen(c);
    painter_.setBrush(c);
    painter_.drawEllipse(QPoint(item.Box.Left, item.Box.Top), item.Box.Right,
                         item.Box.Right);
    painter_.setBrush(Qt::NoBrush);
  }

  // White minus the ground: white becomes black and black text white.
  void Invert(const DisplayItem& item) {
    if (!can_invert_) return;
    const QPainter::CompositionMode mode = painter_.compositionMode();
    painter_.setCompositionMode(QPainter::CompositionMode_Difference);
    painter_.fillRect(BoxRect(item.Box), Qt::white);
    painter_.setCompositionMode(mode);
  }

  // The typeset font in the painter, kept while items of one size and
  // style follow each other.
  struct TypesetKey {
    int px = 0;
    int slot = 0;
    bool underline = false;
    bool operator==(const TypesetKey&) const = default;
  };
  static constexpr int kTypesetSlot = -2;

  QPainter& painter_;
  const QtTextMetrics* metrics_;
  const QtPrinterFonts* printer_;
  bool can_invert_ = false;
  int slot_ = -1;
  TypesetKey typeset_key_;
  int typeset_ascent_ = 0;
};

}  // namespace kyv

void kyv::PaintDisplayItems(QPainter& painter,
                            std::span<const DisplayItem> items,
                            const QtTextMetrics& metrics, const QRect& clip) {
  painter.save();
  painter.setBackgroundMode(Qt::TransparentMode);
  ItemPainter draw(painter, &metrics);
  for (const DisplayItem& item : items) {
    if (!clip.isNull() && !ItemBounds(item, metrics).intersects(clip)) continue;
    draw.Draw(item);
  }
  painter.restore();
}

kyv::QtPaperPainter::QtPaperPainter(QtPrintDevice& device)
    : device_(device) {}

void kyv::QtPaperPainter::Paint(std::span<const DisplayItem> items) {
  QPainter& painter = device_.Painter();
  painter.save();
  painter.setBackgroundMode(Qt::TransparentMode);
  ItemPainter draw(painter, nullptr, &device_.Fonts());
  for (const DisplayItem& item : items) draw.Draw(item);
  painter.restore();
}
