// EquationPrintPainter.cpp - the Equations window painted on paper.
#include "editor/ui/EquationPrintPainter.h"

#include "core/model/Globals.h"
#include "core/print/PrintJob.h"
#include "core/ui/QtPrintDevice.h"
#include "core/ui/RichTextPages.h"
#include "platform/ui/QtText.h"

#include <QColor>
#include <QFontMetrics>
#include <QList>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>
#include <cmath>
#include <memory>

namespace kyv {

static constexpr int kTwipsPerInch = 1440;
static constexpr qreal kPointsPerInch = 72.0;
// The resolution a text layout takes its tab stops in.
static constexpr qreal kLayoutDpi = 96.0;
// Margins of the render rectangle inside the page [twips].
static constexpr int kRenderLeft = 720;
static constexpr int kRenderTop = 1260;
static constexpr int kRenderRightBottom = 360;
static constexpr int kMinPrintLine = 5;

static int TwipsToPixels(int twips, int dpi) {
  return static_cast<int>(
      std::lround(static_cast<qreal>(twips) * dpi / kTwipsPerInch));
}

// The highlighter's formats of `shown` set as the copy's own.
static void MakeFormatsReal(const QTextDocument& shown, QTextDocument& copy) {
  QTextBlock to = copy.begin();
  for (QTextBlock from = shown.begin(); from.isValid() && to.isValid();
       from = from.next(), to = to.next()) {
    if (from.layout() == nullptr) continue;
    for (const QTextLayout::FormatRange& r : from.layout()->formats()) {
      QTextCursor c(&copy);
      c.setPosition(to.position() + r.start);
      c.setPosition(to.position() + r.start + r.length,
                    QTextCursor::KeepAnchor);
      c.mergeCharFormat(r.format);
    }
  }
}

static void DropTrailingEmptyLines(QTextDocument& copy) {
  while (copy.blockCount() > 1 && copy.lastBlock().length() <= 1) {
    QTextCursor c(copy.lastBlock());
    c.movePosition(QTextCursor::PreviousCharacter, QTextCursor::KeepAnchor);
    c.removeSelectedText();
  }
}

// The screen's font at the printer's resolution, in pixels so that the
// preview's scaled painter draws it as the printer would. Tab stops stay in
// pixels of a 96-dpi screen, which the layout scales to its device itself.
static void ScaleToPrinter(const QTextDocument& shown, QTextDocument& copy,
                           int dpi, int screen_ppi) {
  const qreal screen = screen_ppi > 0 ? screen_ppi : kLayoutDpi;
  QFont font = shown.defaultFont();
  const qreal pixels = font.pointSizeF() > 0
                           ? font.pointSizeF() * dpi / kPointsPerInch
                           : font.pixelSize() * dpi / screen;
  font.setPixelSize(std::max(1, static_cast<int>(std::lround(pixels))));
  copy.setDefaultFont(font);
  const qreal to_layout = kLayoutDpi / screen;
  QTextOption option = shown.defaultTextOption();
  QList<QTextOption::Tab> tabs = option.tabs();
  for (QTextOption::Tab& tab : tabs) tab.position *= to_layout;
  option.setTabs(tabs);
  option.setTabStopDistance(option.tabStopDistance() * to_layout);
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  copy.setDefaultTextOption(option);
}

void QtEquationPrintTarget::Print(const PrintedRun& run,
                                  std::span<const TabbedPiece> pieces) {
  const PrintJobState& s = PrintJob();
  if (!s.DrawingOn()) return;
  QFont font = device_.Fonts().Font(PrinterFontOfStyle(run.StyleCode));
  font.setUnderline(run.StyleCode == kPrintStyleUnderline);
  QPainter& painter = device_.Painter();
  painter.setFont(font);
  painter.setPen(QColor(run.Colour & 0xFF, (run.Colour >> 8) & 0xFF,
                        (run.Colour >> 16) & 0xFF));
  painter.setBackgroundMode(Qt::TransparentMode);
  const int baseline =
      run.Line * s.LineHeight + QFontMetrics(font, &device_.Printer()).ascent();
  for (const TabbedPiece& piece : pieces)
    painter.drawText(QPoint(piece.X, baseline), ToQString(piece.Text));
}

void PrintAsShown(const QTextDocument& shown, QtPrintDevice& device) {
  PrintJobState& s = PrintJob();
  std::unique_ptr<QTextDocument> copy(shown.clone());
  MakeFormatsReal(shown, *copy);
  DropTrailingEmptyLines(*copy);
  const int dpi = s.PrintDPI;
  ScaleToPrinter(shown, *copy, dpi, WindowLinks().ScreenPixelsPerInch);
  const QRect render = QRect(0, 0, s.PageWidth, s.PageHeight)
                           .adjusted(TwipsToPixels(kRenderLeft, dpi),
                                     TwipsToPixels(kRenderTop, dpi),
                                     -TwipsToPixels(kRenderRightBottom, dpi),
                                     -TwipsToPixels(kRenderRightBottom, dpi));
  RichTextPages pages(*copy, device.Printer(), render.width());
  int start = 0;
  for (;;) {
    const RichTextPages::Formatted f = pages.FormatRange(
        start, render, s.DrawingOn() ? &device.Painter() : nullptr);
    if (f.Next < pages.Length() && f.Next > start) {
      NewPrintPage();
      if (s.Aborted) return;
      start = f.Next;
      continue;
    }
    const qreal page_bottom =
        s.PageHeight - TwipsToPixels(kRenderRightBottom, dpi);
    const auto line = static_cast<std::int32_t>(
        std::lround(f.Bottom / page_bottom * s.LinesPerPage));
    s.PrintLine = std::max(kMinPrintLine, line);
    return;
  }
}

}  // namespace kyv
