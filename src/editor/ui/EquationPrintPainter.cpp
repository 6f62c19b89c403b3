// EquationPrintPainter.cpp - the Equations window painted on paper.
#include "editor/ui/EquationPrintPainter.h"

#include "core/model/Globals.h"
#include "core/print/PagedTextPrint.h"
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

// Paints the equations on paper in two ways. The formatted print receives runs already assigned to
// lines and draws their pieces in a printer font, at a baseline worked out from the job's line
// height. The exact print clones the window's document, turns the highlighter's overlay into real
// character formats, cuts empty lines at the end, rescales font and tab stops to the printer, and
// hands the clone to the paging code range by range. Both depend on the shared print job state for
// measures.
static constexpr qreal kPointsPerInch = 72.0;
// The resolution a text layout takes its tab stops in.
static constexpr qreal kLayoutDpi = 96.0;

// The highlighter's formats of `shown` set as the copy's own.
static void MakeFormatsReal(const QTextDocument& shown, QTextDocument& copy) {
  // Highlighter formats live in each block's layout and not in the document, so clone() leaves
  // them behind. The clone has the same blocks in the same order, which lets both be walked in
  // step.
  QTextBlock to = copy.begin();
  for (QTextBlock from = shown.begin(); from.isValid() && to.isValid();
       from = from.next(), to = to.next()) {
    if (from.layout() == nullptr) continue;
    for (const QTextLayout::FormatRange& r : from.layout()->formats()) {
      QTextCursor c(&copy);
      // A range counts from its block's start: start 3, length 4 in a block at 100 selects 103 up
      // to 107.
      c.setPosition(to.position() + r.start);
      c.setPosition(to.position() + r.start + r.length,
                    QTextCursor::KeepAnchor);
      c.mergeCharFormat(r.format);
    }
  }
}

static void EquationPrintPainterDropTrailingEmptyLines(QTextDocument& copy) {
  while (copy.blockCount() > 1 && copy.lastBlock().length() <= 1) {
    QTextCursor c(copy.lastBlock());
    // Removing the separator before the empty last block joins it to its predecessor, so each pass
    // lowers blockCount() by one.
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
  // A font set in pixels reports a point size of -1 and takes the second branch. At 600 dpi, 10 pt
  // gives 83.3, rounded to 83 pixels; 12 pixels on a 96-ppi screen give 75.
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
  EquationPrintPainterDropTrailingEmptyLines(*copy);
  const int dpi = s.PrintDPI;
  ScaleToPrinter(shown, *copy, dpi, WindowLinks().ScreenPixelsPerInch);
  const PagedTextRect area = PagedTextArea(s);
  // QRect's corner points are inclusive, hence the - 1: Left 100 and Right 500 give a width of
  // 400.
  const QRect render(QPoint(area.Left, area.Top),
                     QPoint(area.Right - 1, area.Bottom - 1));
  RichTextPages pages(*copy, device.Printer(), render.width());
  PrintPagedText(
      s, pages.Length(),
      [&](int start, bool draw) {
        const RichTextPages::Formatted f =
            pages.FormatRange(start, render, draw ? &device.Painter() : nullptr);
        return PagedTextStep{f.Next, f.Bottom};
      },
      /*fresh_page=*/false);
}

}  // namespace kyv
