// TablePrint.cpp - tables in column slices on the print job.
#include "tables/TablePrint.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <utility>

#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/model/TableRecs.h"
#include "core/print/PagePainter.h"
#include "core/print/PrintJob.h"
#include "core/settings/DefaultPreferences.h"
#include "core/style/Colours.h"
#include "tables/TableForm.h"
#include "tables/TablePresentation.h"
#include "tables/data/TableCells.h"
#include "tables/data/TableKinds.h"

namespace kyv {

// Prints one table on the current print job, cut into groups of columns that fit the page width.
// PrintTable collects the table's counts and labelling, then TablePrinter chooses rows and
// columns, measures them and prints all rows of one slice before it starts the next. Drawing is
// deferred: texts, lines and fills gather in a pending list at positions taken from the job's
// print line, and are painted just before that line moves. PrintTableSelection wraps this in a
// print job of its own.
static constexpr RGBColour kTablePrintBlack{0, 0, 0};
static constexpr int kGapChars = 4;
// Applied to names and cell texts both when measuring and when drawing; the two must agree or
// right-aligned texts would miss their column edge.
static constexpr std::size_t kMaxPrintedChars = 60;
// A description line breaks at or after this character (0-based).
static constexpr std::size_t kDescriptionBreakFrom = 49;
static constexpr int kDescriptionLines = 3;
// Print preference style numbers of cells.
static constexpr int kTablePrintPrintStyleBold = 1;
static constexpr int kTablePrintPrintStyleItalic = 2;

// The break character stays at the end of the line it closes, so a sign or operator is not lost
// between lines.
static bool IsDescriptionBreak(char c) {
  return c == ' ' || c == '+' || c == '-' || c == '^';
}

// Where the first line of `text` ends (exclusive); text.size() when it is
// not cut.
static std::size_t DescriptionCut(
    std::string_view text, const std::function<bool(std::string_view)>& fits) {
  // The search starts at index 49, so a line that is cut holds at least 50 characters.
  std::size_t cut = kDescriptionBreakFrom;
  while (cut < text.size() && !IsDescriptionBreak(text[cut])) ++cut;
  // With no break left, or one only at the very end, nothing would remain for a next line, so the
  // text stays whole.
  if (cut + 1 >= text.size()) return text.size();
  for (;;) {
    std::size_t next = cut + 1;
    while (next < text.size() && !IsDescriptionBreak(text[next])) ++next;
    // Grows the line by one break at a time while it still fits. With breaks at 52 and 60 the
    // first 61 characters are tried: if they fit the search goes on from 60, if not the line ends
    // after 53. The first piece is taken without a test.
    if (next + 1 >= text.size() || !fits(text.substr(0, next + 1)))
      return cut + 1;
    cut = next;
  }
}

// Returns a view into its argument, so a view of a temporary string must be used or copied within
// the same expression, as the callers do.
static std::string_view Cut60(std::string_view s) {
  return s.substr(0, std::min(s.size(), kMaxPrintedChars));
}

static int SlotOfPrintStyle(int style) {
  if (style == kTablePrintPrintStyleBold) return kSlotBold;
  if (style == kTablePrintPrintStyleItalic) return kSlotItalic;
  return kSlotNormal;
}

// Array rows get a mere space, so they print as a bare number, without the brackets of the screen.
// The label column's width is measured from this same prefix.
static std::string RowPrefix(std::int32_t kind) {
  if (kind == kParametricKind) return "Run ";
  if (kind == kArraysKind) return " ";
  return "Row ";
}

// Counts the digits of the magnitude, without a minus sign: 0 and 9 give 1, 10 gives 2, 10000
// gives 5.
static int DigitsOf(std::int64_t n) {
  int digits = 1;
  for (n = n < 0 ? -n : n; n > 9; n /= 10) ++digits;
  return digits;
}

namespace {

// The table being printed: its record and the counts it prints with.
struct PrintedTable {
  TableFormRec* form = nullptr;
  // Not null once a TablePrinter exists, since PrintTable returns early when it finds no table;
  // the printer uses it without a test.
  MultipleTableRec* table = nullptr;
  bool current = true;
  std::int32_t nr = 0;
  std::int32_t nc = 0;
  std::int32_t extra = 0;  // the sum row
  bool show_uncertainty = false;
  std::int32_t first_label = 1;  // the label of row 1
};

// One printed cell: its text as drawn, the font slot and the colour.
struct PrintedCell {
  std::string text;
  int slot = kSlotNormal;
  RGBColour colour;
};

// Holds references to the PrintedTable and the painter, so both must outlive it. Print appends to
// layout_ without clearing it first, so an object serves for one call.
class TablePrinter {
 public:
  TablePrinter(const PrintedTable& t, PagePainter& painter)
      : t_(t),
        job_(PrintJob()),
        metrics_(job_, job_.CharWidth),
        painter_(painter) {}

  TablePrintLayout Print(bool selection);

 private:
  // Read afresh from the job each time. A y taken before Advance belongs to the old line and must
  // not be reused after it.
  int Y() const { return job_.PrintLine * job_.LineHeight; }
  int Width(std::string_view s, int slot) const {
    return metrics_.TextWidth(s, slot);
  }
  // Scales a line width to the printer and keeps it at least 1 so that thin rules do not vanish:
  // with a ratio of 4, factor 0.5 gives 2.
  int Pen(Real factor) const {
    return std::max(1, static_cast<int>(std::lround(factor * metrics_.PRatio())));
  }
  void Advance(std::int32_t n);
  void Text(int x, int y, std::string_view s, int slot, RGBColour c);
  void Line(int x1, int y1, int x2, int y2, int pen);
  void Fill(const Rect32& box, RGBColour c);

  TDataLink* LinkOf(std::int32_t col) const { return FindLink(t_.table, col); }
  PrintedCell Cell(std::int32_t row, std::int32_t col) const;
  std::string Name(const TDataLink& link) const;
  void MeasureColumns(const std::vector<std::int32_t>& rows);
  std::vector<std::int32_t> NextSlice(std::size_t first) const;
  int SliceRight() const;
  void Heading(bool repeated);
  void Description();
  void NamesRow();
  void UnitsRow();
  void Slice(const std::vector<std::int32_t>& rows);

  const PrintedTable& t_;
  // Declared before metrics_, which is built from it; members are initialised in order of
  // declaration.
  PrintJobState& job_;
  PrintJobTextMetrics metrics_;
  PagePainter& painter_;
  // Items placed but not yet painted. They belong to the current page, so they must be painted
  // before the print line moves.
  std::vector<DisplayItem> pending_;
  TablePrintLayout layout_;
  // The slice being printed: indexes into layout_.Columns.
  std::size_t slice_first_ = 0;
  // Exclusive end. Print sets both indexes before a slice is printed, as the headings and
  // SliceRight depend on them.
  std::size_t slice_end_ = 0;
};

// Paints first, because moving the line can start a new page and the waiting items would then land
// on the wrong one.
void TablePrinter::Advance(std::int32_t n) {
  painter_.Paint(pending_);
  pending_.clear();
  AdvancePrintLines(n);
}

// Copies the characters, since the item waits in the list after the caller's string may be gone.
void TablePrinter::Text(int x, int y, std::string_view s, int slot,
                        RGBColour c) {
  if (s.empty()) return;
  DisplayItem item;
  item.Box = {x, y, x, y};
  item.Text = std::string(s);
  item.Slot = slot;
  item.Colour = c;
  pending_.push_back(std::move(item));
}

void TablePrinter::Line(int x1, int y1, int x2, int y2, int pen) {
  DisplayItem item;
  item.Kind = DisplayItemKind::Line;
  item.Box = {x1, y1, x2, y2};
  item.Colour = kTablePrintBlack;
  item.PenWidth = pen;
  pending_.push_back(std::move(item));
}

void TablePrinter::Fill(const Rect32& box, RGBColour c) {
  DisplayItem item;
  item.Kind = DisplayItemKind::Fill;
  item.Box = box;
  item.Colour = c;
  pending_.push_back(std::move(item));
}

PrintedCell TablePrinter::Cell(std::int32_t row, std::int32_t col) const {
  PrintedCell cell;
  cell.colour = kTablePrintBlack;
  const TDataLink* link = LinkOf(col);
  if (!link) return cell;
  bool is_input = false;
  cell.text = PrintCellText(*t_.form, *link, row, t_.nr, t_.show_uncertainty,
                            is_input);
  // Only Parametric tables use the highlight preferences; the other kinds print in normal black.
  if (t_.form->TN != kParametricKind) return cell;
  // Rows past the run count are the sum row, bold and black whatever the preferences say.
  if (row > t_.nr) {
    cell.slot = kSlotBold;
    return cell;
  }
  const FormatInfoRec& prefs = G().FormatInfo;
  const std::size_t kind = is_input ? 0 : 1;
  // 16-bit entries: entered, calculated.
  cell.slot = SlotOfPrintStyle(Int16GroupAt(prefs.PrintHiliteTable, kind));
  if (prefs.PrintColor)
    cell.colour = ColorNoToRGB(Int16GroupAt(prefs.HiliteTableColorNo, kind));
  return cell;
}

std::string TablePrinter::Name(const TDataLink& link) const {
  return ColumnHeaderName(*t_.form, link);
}

// A column becomes as wide as its widest name, units line or cell among the rows to be printed, so
// a selection can come out narrower than the whole table. A column without a link keeps width 0.
void TablePrinter::MeasureColumns(const std::vector<std::int32_t>& rows) {
  const bool subscripts = G().FormatInfo.ShowSubscripts;
  for (std::size_t i = 0; i < layout_.Columns.size(); ++i) {
    const TDataLink* link = LinkOf(layout_.Columns[i]);
    if (!link) continue;
    const std::string name = Name(*link);
    std::vector<DisplayItem> unused;
    int w = subscripts ? AppendTableName(unused, metrics_, name, t_.form->TN, {},
                                     /*draw=*/false)
                   : Width(Cut60(name), kSlotBold);
    bool auto_units = false;
    // Units set automatically count here as well, unlike in the screen header's reported width.
    w = std::max(w, Width(ColumnUnitsLine(*t_.form, *link, auto_units),
                          kSlotNormal));
    for (const std::int32_t r : rows) {
      const PrintedCell c = Cell(r, layout_.Columns[i]);
      // The added space and the cut must match those in Slice, where the same text is placed
      // against the column's right edge.
      w = std::max(w, Width(Cut60(c.text + " "), c.slot));
    }
    layout_.Widths[i] = w;
  }
}

std::vector<std::int32_t> TablePrinter::NextSlice(std::size_t first) const {
  std::vector<std::int32_t> slice;
  int used = 0;
  for (std::size_t i = first; i < layout_.Columns.size(); ++i) {
    used += layout_.Widths[i] + layout_.Gap;
    // The first column is taken even if it is too wide, otherwise Print would get an empty slice
    // and loop forever. With 100 available, a gap of 10 and widths 30, 40 and 20, the sums are 40,
    // 90 and 120, so the slice holds two columns.
    if (!slice.empty() && used > layout_.Available) break;
    slice.push_back(layout_.Columns[i]);
  }
  return slice;
}

// Where the rules and row borders end; this includes the gap after the last column of the slice.
int TablePrinter::SliceRight() const {
  int x = job_.LeftMargin + layout_.LabelWidth;
  for (std::size_t i = slice_first_; i < slice_end_; ++i)
    x += layout_.Widths[i] + layout_.Gap;
  return x;
}

void TablePrinter::Description() {
  const std::string& text = t_.table->Description;
  if (t_.form->TN == kArraysKind || !t_.table->PrintDescription ||
      text.empty())
    return;
  const int room = job_.PageWidth - 3 * job_.LeftMargin;
  // Measures in the normal font, the one the lines are drawn in below.
  const auto fits = [&](std::string_view s) {
    return Width(s, kSlotNormal) < room;
  };
  for (const std::string& line : DescriptionLines(text, fits)) {
    Text(job_.LeftMargin, Y(), line, kSlotNormal, kTablePrintBlack);
    Advance(1);
  }
}

// Queues the names on the current line without moving on; UnitsRow starts with the Advance that
// paints them.
void TablePrinter::NamesRow() {
  const bool subscripts = G().FormatInfo.ShowSubscripts;
  int left = job_.LeftMargin + layout_.LabelWidth;
  for (std::size_t i = slice_first_; i < slice_end_; ++i) {
    const int width = layout_.Widths[i];
    const TDataLink* link = LinkOf(layout_.Columns[i]);
    if (link && subscripts) {
      std::vector<DisplayItem> runs;
      (void)AppendTableName(runs, metrics_, Name(*link), t_.form->TN,
                            {left, 0, left + width, job_.LineHeight});
      // Moves all runs by one common distance so that raised and lowered parts keep their offsets.
      // A first run at 10 and a line at 300 give 290, which takes a subscript at 14 to 304.
      const int dy = runs.empty() ? 0 : Y() - runs.front().Box.Top;
      for (DisplayItem& item : runs) {
        item.Box.Top += dy;
        if (item.Kind != DisplayItemKind::Dot) item.Box.Bottom += dy;
        // Only the normal font is changed to bold. Greek letters sit in the symbol slot, and
        // changing that would print other characters.
        if (item.Kind == DisplayItemKind::Text && item.Slot == kSlotNormal)
          item.Slot = kSlotBold;
        pending_.push_back(std::move(item));
      }
    } else if (link) {
      const std::string name(Cut60(Name(*link)));
      const int w = Width(name, kSlotBold);
      Text(left + std::max(0, (width - w) / 2), Y(), name, kSlotBold,
           kTablePrintBlack);
    }
    left += width + layout_.Gap;
  }
}

void TablePrinter::UnitsRow() {
  Advance(1);
  bool any = false;
  int left = job_.LeftMargin + layout_.LabelWidth;
  for (std::size_t i = slice_first_; i < slice_end_; ++i) {
    const int width = layout_.Widths[i];
    if (const TDataLink* link = LinkOf(layout_.Columns[i])) {
      bool auto_units = false;
      const std::string units = ColumnUnitsLine(*t_.form, *link, auto_units);
      const RGBColour colour = auto_units && t_.form->TN == kArraysKind
                                   ? kAutoUnitsPurple
                                   : kTableUnitsBlue;
      const int w = Width(units, kSlotNormal);
      Text(left + std::max(0, (width - w) / 2), Y(), units, kSlotNormal,
           colour);
      // Remembers whether a column had units. If none had, the line stays unused and the rule
      // below the headings takes its place.
      any = any || !units.empty();
    }
    left += width + layout_.Gap;
  }
  if (any) Advance(1);
}

// A repeated heading opens a new page in the middle of a slice, so it drops the blank line before
// the title and the description.
void TablePrinter::Heading(bool repeated) {
  if (!repeated) Advance(1);
  std::string title = TableKindName(t_.form->TN);
  if (t_.form->MultipleTableID() != 0) {
    title += ": ";
    title += t_.table->Name;
  }
  const int y = Y();
  Text(job_.LeftMargin, y, title, kSlotBold, kTablePrintBlack);
  const int under = y + std::max(1, job_.FontHeight);
  Line(job_.LeftMargin, under, job_.LeftMargin + Width(title, kSlotBold),
       under, Pen(1.0L));
  Advance(1);
  if (!repeated) Description();
  NamesRow();
  UnitsRow();
  const int rule_y = Y() + job_.LineHeight / 2;
  Line(job_.LeftMargin, rule_y, SliceRight(), rule_y, Pen(1.0L));
  // LabelWidth ends with two gaps, so the bar stands one gap after the label's room and one gap
  // before the first column.
  const int bar = job_.LeftMargin + layout_.LabelWidth - layout_.Gap;
  Line(bar, Y(), bar, Y() + job_.LineHeight, Pen(1.0L));
  // The row that caused the page change has already made its own Advance, so the heading has to
  // move on to a free line for it.
  if (repeated) Advance(1);
}

void TablePrinter::Slice(const std::vector<std::int32_t>& rows) {
  Heading(/*repeated=*/false);
  const int bar = job_.LeftMargin + layout_.LabelWidth - layout_.Gap;
  const std::string prefix = RowPrefix(t_.form->TN);
  for (const std::int32_t r : rows) {
    const bool sum = r > t_.nr;
    const std::string label =
        sum ? "Sum" : prefix + std::to_string(t_.first_label + r - 1);
    const std::int32_t line_before = job_.PrintLine;
    Advance(1);
    // A print line lower than before the Advance shows that a new page began. The heading is
    // repeated only while PageInRange is set.
    if (job_.PrintLine < line_before && job_.PageInRange)
      Heading(/*repeated=*/true);
    // Taken after the possible heading, which moves the print line.
    const int y = Y();
    const int right = SliceRight();
    const auto at = static_cast<std::size_t>(r - 1);
    if (at < t_.table->RowInfo.size() && t_.table->RowInfo[at].Border) {
      // With a line height of 20 and y at 300 the border lies at 318 and the colour band reaches
      // from 298 to it. The band is queued before the label and cells so that they print over it.
      const int border_y = y + (9 * job_.LineHeight) / 10;
      const std::int16_t c = t_.table->RowInfo[at].ColorNo;
      if (c >= 0 && c < static_cast<std::int16_t>(kRowColorTable.size()))
        Fill({job_.LeftMargin, border_y - job_.LineHeight, right, border_y},
             kRowColorTable[static_cast<std::size_t>(c)]);
      Line(job_.LeftMargin, border_y, right, border_y, Pen(0.5L));
    }
    Text(job_.LeftMargin, y, label, sum ? kSlotBold : kSlotNormal,
         kTablePrintBlack);
    int left = job_.LeftMargin + layout_.LabelWidth;
    for (std::size_t i = slice_first_; i < slice_end_; ++i) {
      const PrintedCell c = Cell(r, layout_.Columns[i]);
      const std::string text(Cut60(c.text + " "));
      // Right-aligned by measured width; the space added to the text keeps the value off the
      // column's edge.
      const int x = left + layout_.Widths[i] - Width(text, c.slot);
      Text(x, y, text, c.slot, c.colour);
      left += layout_.Widths[i] + layout_.Gap;
    }
    // One piece per row, a full line high, so the pieces join into an unbroken bar.
    Line(bar, y, bar, y + job_.LineHeight, Pen(1.0L));
  }
  // No Advance follows the last row, so what is waiting must be painted here. Print then moves the
  // line directly and relies on the list being empty.
  painter_.Paint(pending_);
  pending_.clear();
}

TablePrintLayout TablePrinter::Print(bool selection) {
  const TRect& sel = t_.form->Selection;
  const std::int32_t last_row = t_.nr + t_.extra;
  // A selection is clipped to the table, with the sum row counted in. One that lies outside the
  // columns leaves none, and the slice loop then prints nothing.
  const std::int32_t first_col = selection ? std::max(1, sel.Left) : 1;
  const std::int32_t last_col =
      selection ? std::min(sel.Right, t_.nc) : t_.nc;
  const std::int32_t top = selection ? std::max(1, sel.Top) : 1;
  const std::int32_t bottom =
      selection ? std::min(sel.Bottom, last_row) : last_row;
  std::vector<std::int32_t> rows;
  for (std::int32_t r = top; r <= bottom; ++r) rows.push_back(r);
  for (std::int32_t c = first_col; c <= last_col; ++c)
    layout_.Columns.push_back(c);
  layout_.Widths.assign(layout_.Columns.size(), 0);

  layout_.Gap = kGapChars * metrics_.CharWidth();
  // Needs the column list and the zeroed widths set up above, and must come before NextSlice,
  // which adds these widths.
  MeasureColumns(rows);
  // The largest label printed sets the digits (from 10,000 rows on, four
  // would run into the first column).
  const std::int64_t largest =
      static_cast<std::int64_t>(t_.first_label) + std::max(t_.nr, 1) - 1;
  layout_.LabelWidth = Width(RowPrefix(t_.form->TN), kSlotNormal) +
                       Width("9", kSlotNormal) * DigitsOf(largest) +
                       2 * layout_.Gap;
  layout_.Available = job_.PageWidth - job_.LeftMargin - job_.RightMargin -
                      layout_.LabelWidth;

  std::size_t first = 0;
  while (first < layout_.Columns.size()) {
    const std::vector<std::int32_t> slice = NextSlice(first);
    slice_first_ = first;
    slice_end_ = first + slice.size();
    layout_.Slices.push_back(slice);
    Slice(rows);
    first = slice_end_;
    AdvancePrintLines(1);
    // Checked after each slice, so the layout returned lists only the slices that were started.
    if (job_.Aborted || ErrorState().UserStop) break;
  }
  return layout_;
}

}  // namespace

}  // namespace kyv

std::vector<std::string> kyv::DescriptionLines(
    std::string_view text, const std::function<bool(std::string_view)>& fits) {
  if (fits(text)) return {std::string(text)};
  std::vector<std::string> lines;
  // At most two cuts are made, and the third line takes whatever is left, even if it is too long.
  // When DescriptionCut finds no place to cut, it consumes the whole text and the loop ends.
  for (int n = 1; n < kDescriptionLines && !text.empty(); ++n) {
    const std::size_t cut = DescriptionCut(text, fits);
    lines.emplace_back(text.substr(0, cut));
    text.remove_prefix(cut);
  }
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  if (!text.empty()) lines.emplace_back(text);
  return lines;
}

kyv::TablePrintLayout kyv::PrintTable(TableFormRec& form,
                                      std::int32_t table_id, bool selection,
                                      PagePainter& painter) {
  Globals& g = G();
  PrintedTable t;
  t.form = &form;
  // Id 0 and the form's own id both mean the table now shown. That one takes its row and column
  // counts from the globals, any other from its own record.
  const bool other = table_id != 0 && table_id != form.MultipleTableID();
  t.table = other ? TableOfKind(form.TN, table_id) : CurrentTableOf(form);
  // An unknown table returns an empty layout before the print job is touched.
  if (t.table == nullptr) return {};
  t.current = !other;
  if (t.current) {
    t.nr = g.TableNR[form.TN];
    t.nc = g.TableNC[form.TN];
    t.show_uncertainty = form.ShowUncertainty;
    t.first_label = form.TN == kArraysKind ? form.ArraysFirstIndex : 1;
  } else {
    t.nr = t.table->NR;
    t.nc = t.table->NC;
    t.show_uncertainty = t.table->ShowMTRUncertainty;
    t.first_label = form.TN == kArraysKind ? t.table->MinArrayNumber : 1;
  }
  // Adds one row after the last run for the sums, in Parametric tables only and only if the
  // preference asks for it.
  t.extra = form.TN == kParametricKind && g.FormatInfo.ShowSum ? 1 : 0;
  TablePrinter printer(t, painter);
  return printer.Print(selection);
}

bool kyv::PrintTableSelection(TableFormRec& form,
                              std::string_view document_name,
                              PagePainter& painter) {
  PrintJobState& s = PrintJob();
  // The preview fields and the Printing flag are set before the job begins, so that it starts as a
  // real print and not with the settings of an earlier preview.
  s.PreviewState = kPreviewWaiting;
  s.PreviewTargetPage = 0;
  s.PrintPreview = false;
  s.Printing = true;
  const std::string_view title =
      document_name.empty() ? "(Untitled)" : document_name;
  // A job that cannot begin is still closed, as aborted, and the Printing flag is cleared. This is
  // the only way to a false result.
  if (!BeginPrintJob(title, 1)) {
    s.Printing = false;
    EndPrintJob(/*aborted=*/true);
    return false;
  }
  AdvancePrintLines(1);
  (void)PrintTable(form, 0, /*selection=*/true, painter);
  EndPrintJob(/*aborted=*/false);
  s.Printing = false;
  return true;
}
