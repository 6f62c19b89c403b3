// PlotPrint.cpp - a 2-D plot printed at the printer's scale.
#include "plots/output/PlotPrint.h"

#include <algorithm>
#include <cmath>

#include "core/model/SettingsRecs.h"
#include "core/print/PrintJob.h"
#include "plots/model/PlotList.h"
#include "plots/output/PlotPicture.h"
#include "plots/render/DisplayPlot.h"
#include "plots/render/PlotCanvas.h"
#include "plots/render/PlotOutput.h"
#include "plots/render/PlotPrimitives.h"
#include "plots/render/PolarPlot.h"

namespace kyv {

// Lines kept free around the picture and for the description.
static constexpr int kDescriptionLines = 3;
// The second line of a cut description is sought from this character on.
static constexpr std::size_t kSecondLineStart = 50;

// Without a canvas each text measures 0 and so fits any limit that is not negative. A description
// without a carriage return then stays on one line.
static int TextWidth(const PrintJobState& job, std::string_view text) {
  if (job.PrintCanvas == nullptr) return 0;
  return job.PrintCanvas->TextWidth(text, kPrintFontNormal);
}

// The carriage return is not among the breaks; CutLine deals with it separately because it is
// dropped from the line.
static bool IsBreak(char c) {
  return c == ' ' || c == '+' || c == '-' || c == '^';
}

// The length of the first line of `text`: up to a carriage return (when
// `stop_at_return`), else up to the last break point whose line fits
// `limit`, else the first break point, else the whole text.
static std::size_t CutLine(std::string_view text, std::size_t from,
                           int limit, const PrintJobState& job,
                           bool stop_at_return, bool& at_return) {
  // `fitting` is the length of the longest line found so far that ends at a break and fits; 0
  // means none yet.
  at_return = false;
  std::size_t fitting = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // The length excludes the return itself, and `at_return` tells the caller to skip it.
    if (stop_at_return && text[i] == '\r') {
      at_return = true;
      return i;
    }
    // Breaks before `from` are passed over, but widths are still measured from the start of the
    // text.
    if (i < from || !IsBreak(text[i])) continue;
    // The break character belongs to the line it ends. With room for ten equal characters, "alpha
    // beta gamma" fits up to "alpha " (6), then "alpha beta " needs 11, so 6 is returned. If the
    // very first break is already too far, the line is cut there and runs over the limit.
    if (TextWidth(job, text.substr(0, i + 1)) > limit)
      return fitting != 0 ? fitting : i + 1;
    fitting = i + 1;
  }
  // Reached when no break overran the limit: the text after the last break decides whether the
  // whole fits. Text without a usable break is returned whole, however wide.
  if (TextWidth(job, text) <= limit || fitting == 0) return text.size();
  return fitting;
}

}  // namespace kyv

// `picture_lines` must already contain kPrintPictureExtraLines, since the top is worked out on
// that basis. Text goes to the job here, so the call must come before the picture is painted.
int kyv::PlacePrintedPicture(PrintJobState& job, const PlotWInfoRec& w,
                             int picture_lines, PlotPrintResult& result) {
  const bool description = w.PrintDescription && !w.Description.empty();
  const int line_height = std::max(job.LineHeight, 1);
  const int lines = picture_lines + (description ? kDescriptionLines : 0);
  // The job moves on first and the top is counted back from where it ends up. With PrintLine at 40
  // afterwards and 23 lines taken, the top lies at (40 - 23 + 2) = 19 line heights.
  job.AdvancePrintLines(lines);
  int top = (job.PrintLine - lines + kPrintPictureExtraLines) * line_height;
  if (description) {
    result.DescriptionLines = PlotDescriptionLines(w.Description, job);
    for (const std::string& line : result.DescriptionLines) {
      job.PrintText(job.LeftMargin, top, line);
      top += line_height;
    }
    // One line is left blank between the description and the picture.
    top += line_height;
  }
  return top;
}

// Gives at most three lines, and none for an empty text. Only the first two are cut to the limit;
// whatever remains goes on the third, however long.
std::vector<std::string> kyv::PlotDescriptionLines(const std::string& text,
                                                   const PrintJobState& job) {
  std::vector<std::string> lines;
  if (text.empty()) return lines;
  // The whole page width is allowed here, while cut lines get the narrower limit below.
  if (TextWidth(job, text) < job.PageWidth &&
      text.find('\r') == std::string::npos)
    return {text};
  const int limit = job.PageWidth - 3 * job.LeftMargin;
  std::string_view rest = text;
  bool at_return = false;
  std::size_t n = CutLine(rest, 0, limit, job, true, at_return);
  lines.emplace_back(rest.substr(0, n));
  // A carriage return goes with its line feed.
  rest.remove_prefix(std::min(rest.size(), n + (at_return ? 2 : 0)));
  if (!rest.empty()) {
    // A rest of 50 characters or fewer has no break at or after `from`, so it becomes the second
    // line whole. Returns are ordinary characters from here on.
    n = CutLine(rest, std::min(kSecondLineStart, rest.size()), limit, job,
                false, at_return);
    lines.emplace_back(rest.substr(0, n));
    rest.remove_prefix(n);
  }
  while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
  if (!rest.empty()) lines.emplace_back(rest);
  return lines;
}

// Takes the job from PrintJob() and not from PrintPlot's argument, so the two must be the same
// job.
void kyv::JobPlotPainter::Paint(std::span<const DisplayItem> items) {
  PrintJobState& job = PrintJob();
  for (const DisplayItem& item : items) {
    if (item.Kind == DisplayItemKind::Text ||
        item.Kind == DisplayItemKind::TextAt) {
      // Only the box's top left corner is used; the text always comes out in the normal print
      // font.
      job.PrintColouredText(item.Box.Left, item.Box.Top, item.Text,
                            kPrintFontNormal, item.Colour);
      continue;
    }
    if (item.Kind != DisplayItemKind::Polyline) continue;
    // Each pair of neighbouring points gives one rule, so three points draw two and a single point
    // draws nothing.
    for (std::size_t i = 1; i < item.Points.size(); ++i)
      job.PrintRule(item.Points[i - 1].X, item.Points[i - 1].Y,
                    item.Points[i].X, item.Points[i].Y);
  }
}

namespace kyv {

// A right edge on the screen's width still counts, a bottom edge on its height does not. Left and
// top are not tested.
static bool Within(const SmallRect& r, int screen_width, int screen_height) {
  return r.Right <= screen_width && r.Bottom < screen_height;
}

// The frame, widened by the texts and objects that lie on the screen.
static Rect32 PrintedPart(const MultiplePlotRec& plot, int screen_width,
                          int screen_height) {
  // No margin is added here, unlike in PlotPictureExtent: only texts and objects widen the frame.
  Rect32 r{plot.H0, plot.VMax, plot.HMax, plot.V0};
  if (IsPolarPlot(plot)) r.Bottom = plot.VMax + 2 * ((plot.HMax - plot.H0) / 2);
  const auto widen = [&r](const SmallRect& s) {
    r.Left = std::min<std::int32_t>(r.Left, s.Left);
    r.Top = std::min<std::int32_t>(r.Top, s.Top);
    r.Right = std::max<std::int32_t>(r.Right, s.Right);
    r.Bottom = std::max<std::int32_t>(r.Bottom, s.Bottom);
  };
  for (const auto& t : plot.PlotTextList)
    if (Within(t->theRect, screen_width, screen_height)) widen(t->theRect);
  for (const auto& o : plot.PlotObjectList)
    if (Within(o->theRect, screen_width, screen_height)) widen(o->theRect);
  return r;
}

}  // namespace kyv

kyv::PlotPrintResult kyv::PrintPlot(MultiplePlotRec& plot,
                                    const PlotFormRec& form,
                                    PrintJobState& job,
                                    const PlotTextMetrics& metrics,
                                    PlotPagePainter& painter,
                                    const FormatInfoRec& format,
                                    int screen_width, int screen_height) {
  PlotPrintResult result;
  // Taken before PlacePlotFrame changes the frame, and released on return, when the painter is
  // done.
  const PlotRecordsGuard guard(plot);
  PlacePlotFrame(plot);
  PlotDrawWindow window;
  PlotOutputContext out = ScreenPlotOutput(format);
  out.IsPrinting = true;
  out.PrintCanvasMode = job.PrintPreview;
  {
    // Texts not drawn yet learn their size at screen scale.
    PlotCanvas measure(metrics);
    // Measuring uses plain screen settings, since `out` is already marked as printing.
    PlotOutputContext screen = ScreenPlotOutput(format);
    (void)DisplayPlot(plot, measure, screen, window);
  }
  // Depends on the measuring pass above, because a text counts only through its rectangle.
  const Rect32 part = PrintedPart(plot, screen_width, screen_height);
  const Real width = static_cast<Real>(std::max(part.Right - part.Left, 1));
  const Real height = static_cast<Real>(std::max(part.Bottom - part.Top, 1));
  // A page of 4800 pixels with margins of 300 left and 200 right leaves 4800 - 600 - 200 = 4000; a
  // part 500 wide would then be scaled by 8.
  Real scale = static_cast<Real>(job.PageWidth - 2 * job.LeftMargin -
                                 job.RightMargin) / width;
  // With a PFudge of 1, a 600 dpi printer and 96 dots per inch in the window, the ceiling is 6.25,
  // which replaces the 8 above.
  const Real most = static_cast<Real>(job.PrintDPI) * form.PFudge /
                    static_cast<Real>(std::max(form.XDotsInInch, 1));
  // Margins wider than the page would make the scale zero or negative, so the part stays at least
  // one pixel wide.
  scale = std::max(std::min(scale, most), 1.0L / width);
  const int line_height = std::max(job.LineHeight, 1);
  // Must run before the records are mapped, since its result is their vertical offset. At scale
  // 6.25 a part 400 high on 100-pixel lines takes 25 lines, 27 with the extra ones.
  const int top = PlacePrintedPicture(
      job, plot.PlotWInfo,
      PlotRound(scale * height / line_height + kPrintPictureExtraLines), result);
  // Centred across the page, never left of the margin.
  const std::int32_t total = PlotRound(width * scale);
  // On the 4800-pixel page a picture 3125 wide starts at 837 - 50 = 787; a quarter of the right
  // margin is taken off the centred position.
  const std::int32_t left = std::max<std::int32_t>(
      (job.PageWidth - total) / 2 - job.RightMargin / 4, job.LeftMargin);
  MapPlotRecords(plot, {part.Left, part.Top}, scale, {left, top});
  out.PlotScale = scale;
  out.SmoothCurvePoints = kSmoothCurvePointsPrinted;
  // A fresh canvas keeps the items of the measuring pass off the page.
  PlotCanvas canvas(metrics);
  (void)DisplayPlot(plot, canvas, out, window);
  painter.Paint(canvas.Items());
  result.PlotMinMax = part;
  result.Scale = scale;
  result.Top = top;
  return result;
}
