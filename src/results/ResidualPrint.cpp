// ResidualPrint.cpp - the Residuals listing drawn on the print job.
#include "results/ResidualPrint.h"

#include <iterator>
#include <string>
#include <string_view>

#include "core/print/PrintJob.h"

namespace kyv {

// Draws a residual listing on the shared print job, one print line per listing line.
// PrintResiduals builds the listing for paper and hands it to PrintResidualListing, which walks
// the lines until the job is aborted. Each line is cut at its tabs, each field starts at a fixed
// column, and a field is drawn in pieces wherever a span changes its font or colour.
static constexpr RGBColour kResidualRed{255, 0, 0};

// Past the table the columns go on in equal steps from the last entry: field 7 is at 72, field 8
// at 72 + 12 = 84, field 9 at 96.
static int FieldColumn(std::size_t field) {
  constexpr std::size_t listed = std::size(kResidualPrintColumns);
  if (field < listed) return kResidualPrintColumns[field];
  return kResidualPrintColumns[listed - 1] +
         static_cast<int>(field - listed + 1) * kResidualPrintFieldStep;
}

// The span holding character `at` of the line, or null.
static const ListingSpan* SpanAt(const ResidualListingLine& line,
                                 std::int32_t at) {
  // Spans are half open, so a character at `stop` is already outside; where spans overlap the
  // first one in the list wins.
  for (const ListingSpan& s : line.spans)
    if (at >= s.start && at < s.stop) return &s;
  return nullptr;
}

// Characters [begin, end) of the line's text from pixel `x`, piece by
// piece where the spans change the font.
static void DrawField(PrintJobState& job, const ResidualListingLine& line,
                      std::int32_t begin, std::int32_t end, int x, int y) {
  std::int32_t at = begin;
  while (at < end) {
    const ListingSpan* span = SpanAt(line, at);
    std::int32_t stop = end;
    // The piece ends at the first character under another span, or under none. With a span [2, 5)
    // in a field of 8 characters the pieces are [0, 2), [2, 5) and [5, 8).
    for (std::int32_t i = at + 1; i < end; ++i) {
      if (SpanAt(line, i) == span) continue;
      stop = i;
      break;
    }
    const std::string_view piece =
        std::string_view(line.text).substr(static_cast<std::size_t>(at),
                                           static_cast<std::size_t>(stop - at));
    const bool bold = span != nullptr && !span->red;
    const int font = bold ? kPrintFontBold : kPrintFontNormal;
    const RGBColour colour =
        span != nullptr && span->red ? kResidualRed : RGBColour{};
    job.PrintColouredText(x, y, piece, font, colour);
    // The next piece starts where this one ended, measured in the same font because bold text has
    // its own width.
    if (job.PrintCanvas != nullptr) x += job.PrintCanvas->TextWidth(piece, font);
    at = stop;
  }
}

static void PrintListingLine(PrintJobState& job,
                             const ResidualListingLine& line,
                             bool first_field_only) {
  // The advance comes before y is taken, so the text lands on the new line, and a line without
  // text still uses up its space.
  job.AdvancePrintLines(1);
  const int y = job.PrintLine * job.LineHeight;
  const auto size = static_cast<std::int32_t>(line.text.size());
  std::int32_t begin = 0;
  // `<=` lets an empty field after a trailing tab take its turn; it draws nothing, and the missing
  // next tab then ends the loop.
  for (std::size_t field = 0; begin <= size; ++field) {
    const std::size_t tab = line.text.find('\t', static_cast<std::size_t>(begin));
    const std::int32_t end =
        tab == std::string::npos ? size : static_cast<std::int32_t>(tab);
    const int x = job.LeftMargin + FieldColumn(field) * job.CharWidth;
    DrawField(job, line, begin, end, x, y);
    if (first_field_only || tab == std::string::npos) return;
    begin = end + 1;
  }
}

}  // namespace kyv

void kyv::PrintResidualListing(const ResidualListing& listing,
                               bool first_field_only) {
  PrintJobState& job = PrintJob();
  for (const ResidualListingLine& line : listing.lines) {
    if (job.Aborted) return;
    PrintListingLine(job, line, first_field_only);
  }
}

void kyv::PrintResiduals(const SubscriptEvaluator& evaluate,
                         bool first_field_only) {
  ResidualListingOptions options;
  options.for_print = true;
  options.evaluate_subscript = evaluate;
  // Building writes to the shared records: the ResPVPos of the listed equations afterwards holds
  // line indexes of this print listing.
  PrintResidualListing(BuildResidualListing(options), first_field_only);
}
