// TablePresentation.cpp - the table grid's cells, headers and top-left
// cell as display items.
#include "tables/TablePresentation.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>

#include "core/document/VariableTable.h"
#include "core/errors/RunPolicies.h"
#include "core/model/BlockRec.h"
#include "core/model/Globals.h"
#include "core/model/TableRecs.h"
#include "core/settings/DefaultPreferences.h"
#include "core/style/NameUnitRuns.h"
#include "tables/TableForm.h"
#include "tables/data/TableCells.h"
#include "tables/data/TableColumns.h"

namespace kyv {

// Turns the pieces of a table grid into display lists: a caller hands in a rectangle and text
// metrics and gets back a TableCellPicture to paint. Each Present function finds the column link
// or table behind the cell, composes the texts, measures them and appends items in paint order, so
// that a background fill lies under lines and text. Names and units are first laid out from the
// origin and then shifted, because centring needs their total width. Preferences and the main
// block come from G(). Measuring through the metrics passed in lets the print code share the name
// layout.
static constexpr RGBColour kBlack{0, 0, 0};
static constexpr RGBColour kGrey{128, 128, 128};
// Kept as a char so that it compares equal to a string's byte whether char is signed or unsigned;
// an int 192 would miss it where char is signed.
static constexpr char kUnaryMinusByte = '\xC0';
static constexpr int kTextRightGap = 8;  // [px] right-aligned cell texts
static constexpr int kTextTop = 2;       // [px] below a cell's top
static constexpr int kNameTop = 10;      // [px] the name line's top
static constexpr int kRowHeaderLeft = 10;
static constexpr int kBorderPen = 2;
static constexpr int kUnitsUp = 2;    // [px] exponents
static constexpr int kUnitsDown = 4;  // [px] subscripts

// Adds nothing for an empty text, so callers can pass optional parts such as the alternate-units
// text without a test of their own.
static void AddText(std::vector<DisplayItem>& items, int x, int y,
                    std::string text, int slot, RGBColour c, int font_px = 0) {
  if (text.empty()) return;
  DisplayItem item;
  // Both corners are the same point, the start of the text. Code that shifts a finished run moves
  // both, which keeps the box consistent.
  item.Box = {x, y, x, y};
  item.Text = std::move(text);
  item.Slot = slot;
  item.Colour = c;
  item.FontPx = font_px;
  items.push_back(std::move(item));
}

static void AddLine(std::vector<DisplayItem>& items, int x1, int y1, int x2,
                    int y2, RGBColour c, int pen = 1) {
  DisplayItem item;
  item.Kind = DisplayItemKind::Line;
  item.Box = {x1, y1, x2, y2};
  item.Colour = c;
  item.PenWidth = pen;
  items.push_back(std::move(item));
}

static void AddBox(std::vector<DisplayItem>& items, DisplayItemKind kind,
                   const Rect32& box, RGBColour c) {
  DisplayItem item;
  item.Kind = kind;
  item.Box = box;
  item.Colour = c;
  items.push_back(std::move(item));
}

// `open` + `text` + `close`, built by appending (GCC 12 misreads the
// concatenation of a literal and a string as an overlapping copy).
static std::string Enclosed(std::string_view open, std::string_view text,
                            std::string_view close) {
  std::string out;
  out.reserve(open.size() + text.size() + close.size());
  out.append(open);
  out.append(text);
  out.append(close);
  return out;
}

static int Width(const Rect32& r) { return r.Right - r.Left; }

// x of a text of `width` centred in `cell`, at least 1 pixel inside.
static int CentredX(const Rect32& cell, int width) {
  return std::max(cell.Left + 1, cell.Left + (Width(cell) - width) / 2);
}

static RGBColour BackgroundOf(const MultipleTableRec& table,
                              const TDataLink& link, std::int32_t row) {
  const auto at = static_cast<std::size_t>(row - 1);
  // Rows count from 1 and RowInfo from 0. Row 0 would wrap to a huge unsigned index, so the row is
  // tested before the index is used.
  if (row >= 1 && at < table.RowInfo.size()) {
    const std::int16_t c = table.RowInfo[at].ColorNo;
    if (c >= 0 && c < 8) return kRowColorTable[static_cast<std::size_t>(c)];
  }
  const std::int32_t c = link.BackColorIndex;
  return kRowColorTable[c >= 0 && c < 8 ? static_cast<std::size_t>(c) : 0];
}

static bool RowHasBorder(const MultipleTableRec& table, std::int32_t row) {
  const auto at = static_cast<std::size_t>(row - 1);
  return row >= 1 && at < table.RowInfo.size() && table.RowInfo[at].Border;
}

// The sum row lies directly after the last run: with NR 10 it is row 11, and only while the
// Parametric form reports extra rows.
static bool IsSumRow(const TableFormRec& form, const MultipleTableRec& table,
                     std::int32_t row) {
  return form.TN == kParametricKind && form.NExtraRows() > 0 &&
         row == table.NR + 1;
}

// Any other style number means normal text. The print preferences number bold and italic the other
// way round, so this mapping must not be used for them.
static int SlotOfStyle(int style) {
  if (style == kCellStyleItalic) return kSlotItalic;
  if (style == kCellStyleBold) return kSlotBold;
  return kSlotNormal;
}

}  // namespace kyv

using namespace kyv;

// A strip of 24 by 9 pixels in the top right corner. Its bottom is also the upper limit for the
// Paste Special box, which keeps the two hot areas apart.
Rect32 kyv::ResizeRectOf(const Rect32& cell) {
  return {cell.Right - 24, cell.Top, cell.Right, cell.Top + 9};
}

// Left edge of an 8 pixel wide square centred in the cell, 36 for a cell from 0 to 80. The drawn
// triangle and its hot rectangle both use it, so they stay aligned.
static int GoSquareX(const Rect32& cell) { return cell.Left + (Width(cell) - 8) / 2; }

// The triangle covers x to x + 7 and top + 10 to top + 24, so the right and bottom edges here lie
// one pixel past it.
Rect32 kyv::GoSquareOf(const Rect32& cell) {
  const int x = GoSquareX(cell);
  return {x, cell.Top + 10, x + 8, cell.Top + 25};
}

Rect32 kyv::PasteSpecialRectOf(const Rect32& cell, int line_height) {
  // The box is 18 pixels shorter than the cell and sits 5 pixels below the middle: a cell from 0
  // to 50 gives 14 to 46.
  Rect32 box{cell.Left + 10, cell.Top + 9 + 5, cell.Right - 10,
             cell.Bottom - 9 + 5};
  // Two lines with a pixel above and below; a font taller than the one
  // the box was cut for grows it, below the resize switch.
  const int need = 2 * line_height + 2;
  const int short_by = need - (box.Bottom - box.Top);
  if (short_by <= 0) return box;
  // Half of the shortage, rounded up, goes above and the rest below. In a cell from 0 to 50 a line
  // height of 18 needs 38 pixels, 6 more than the box has, so it becomes 11 to 49. The top stops
  // at the resize strip and the bottom at the cell's edge.
  box.Top = std::max(ResizeRectOf(cell).Bottom, box.Top - (short_by + 1) / 2);
  box.Bottom = std::min(cell.Bottom, box.Top + need);
  return box;
}

// The loop goes on after the first bad index, so one call corrects all columns and a second call
// straight after it returns false.
bool kyv::ResetBadColumnColours(MultipleTableRec& table) {
  bool reset = false;
  for (auto& link : table.Links) {
    if (link->BackColorIndex >= 0 && link->BackColorIndex < 8) continue;
    link->BackColorIndex = 0;
    reset = true;
  }
  return reset;
}

// Fetches the value's text, blanks the placeholders, picks style and colour, and only then
// measures, because the width depends on the font slot. Without a table or column link the picture
// comes back empty.
TableCellPicture kyv::PresentDataCell(TableFormRec& form, std::int32_t row,
                                      std::int32_t col, const Rect32& cell,
                                      const TextMetrics& metrics,
                                      bool in_selection) {
  TableCellPicture p;
  const MultipleTableRec* table = CurrentTableOf(form);
  const TDataLink* link = theDataLink(form, col);
  if (!table || !link) return p;
  const bool strings = StrVarType(form, col);
  // Filled in by GetMyCell together with the text; it later decides between the preferences for
  // entered and calculated values.
  bool is_input = false;
  (void)GetMyCell(form, 0, row, col, p.Text, is_input,
                  strings ? CellMode::String : CellMode::Number);
  // An empty string cell would read as the table's first string.
  const auto at = static_cast<std::size_t>(row - 1);
  // A row past the end of the column's data counts as empty too, and the size test must come first
  // so that Data is not read out of range.
  const bool empty_string =
      strings && (at >= link->Data.size() || link->Data[at] == kNoValue);
  if (empty_string || (strings && p.Text == "??") || p.Text == "not defined")
    p.Text.clear();
  // ColumnUnitsLine makes the same test, so that values in alternate units and their units in the
  // header appear together. Change both or neither.
  if (link->ShowAltUnits && link->UncertaintyPos < 0) {
    std::string alt;
    bool alt_input = false;
    (void)GetMyCell(form, 0, row, col, alt, alt_input, CellMode::AltUnits);
    // The two leading spaces set the second value apart and count in the measured width: 12
    // becomes "  {12}".
    if (!alt.empty()) p.AltText = Enclosed("  {", alt, "}");
  }
  const FormatInfoRec& prefs = G().FormatInfo;
  const std::size_t index = is_input ? 0 : 1;
  // The settings keep the two kinds as 16-bit entries: entered, calculated.
  p.Style = Int16GroupAt(prefs.HiliteTableStyleNo, index);
  p.TextColour = kBlack;
  // Inside a selection the text stays black, and the sum row is set back to black afterwards, so
  // this order of assignments matters.
  if (!in_selection) p.TextColour = ColorNoToRGB(Int16GroupAt(prefs.HiliteTableColorNo, index));
  if (IsSumRow(form, *table, row)) p.TextColour = kBlack;
  const int slot = SlotOfStyle(p.Style);
  // Kept apart from the total because the alternate text has its own font slot and starts where
  // the value ends.
  const int text_width = metrics.TextWidth(p.Text, slot);
  p.TextWidth = text_width + metrics.TextWidth(p.AltText, kSlotNormal);
  if (!in_selection) {
    p.Filled = true;
    p.Background = BackgroundOf(*table, *link, row);
    AddBox(p.Items, DisplayItemKind::Fill, cell, p.Background);
  }
  if (RowHasBorder(*table, row)) {
    p.Border = true;
    AddLine(p.Items, cell.Left, cell.Bottom - 1, cell.Right, cell.Bottom - 1,
            kBlack, kBorderPen);
  }
  // Right-aligned with the gap kept free: a text of 40 pixels in a cell from 0 to 100 starts at
  // 52. One of 120 pixels would start at -28, so it is held at 1 and runs over the right edge
  // instead of losing its beginning.
  const int x =
      std::max(cell.Left + 1, cell.Right - p.TextWidth - kTextRightGap);
  const int y = cell.Top + kTextTop;
  AddText(p.Items, x, y, p.Text, slot, p.TextColour);
  AddText(p.Items, x + text_width, y, p.AltText, kSlotNormal, kAltUnitsBrown);
  return p;
}

// A Parametric column looks up its variable by number in the main block, so the header follows the
// variable's present name. With no main block or no such variable the name is empty.
std::string kyv::ColumnHeaderName(const TableFormRec& form,
                                  const TDataLink& link) {
  std::string name;
  if (form.TN == kParametricKind) {
    const BlockRec* main = G().MainBlock;
    if (const VariableRec* v = main ? VariableAt(*main, link.VarNo) : nullptr)
      name = v->Name;
  } else {
    name = ColumnTitleName(&link);
  }
  std::replace(name.begin(), name.end(), kUnaryMinusByte, '-');
  return name;
}

static const VariableRec* TablePresentationMainVariable(std::int32_t var_no) {
  const BlockRec* main = G().MainBlock;
  return main ? VariableAt(*main, var_no) : nullptr;
}

// A lone "-" is kept as it stands and shows as "[-]". Other units go through StringVarText, so the
// result may differ from the stored string.
static std::string ResolvedUnits(const std::string& units) {
  if (units == "-") return units;
  return StringVarText(units, 0, /*strip=*/false);
}

static std::string TimeLine(const DecForm& form) {
  return form.Digits == 1 ? "hr:min" : "hr:min:sec";
}

// Takes the units from the variable in a Parametric table and from the column's title otherwise.
// Units "kJ" with alternate "Btu" give "[kJ]   {[Btu]}". An unknown Parametric variable gives an
// empty line.
std::string kyv::ColumnUnitsLine(const TableFormRec& form,
                                 const TDataLink& link, bool& auto_units) {
  auto_units = false;
  const bool alt = link.ShowAltUnits && link.UncertaintyPos < 0;
  std::string line;
  if (form.TN == kParametricKind) {
    const VariableRec* v = TablePresentationMainVariable(link.VarNo);
    if (!v) return line;
    const std::string units = ResolvedUnits(v->Units);
    if (!units.empty()) line = Enclosed("[", units, "] ");
    if (alt) line += Enclosed("  {[", v->AltUnits, "]}");
    // A time format replaces the whole line, alternate units included. Here it stands without
    // brackets, while the column route below adds them.
    if (v->DisplayF.Style == DecStyle::TimeForm) line = TimeLine(v->DisplayF);
    auto_units = v->AutoSetUnits;
    return line;
  }
  if (form.TN == kArraysKind) {
    const VariableRec* v = TablePresentationMainVariable(link.VarNoCopy);
    // An Arrays column whose variable has automatic units returns early, so its line skips
    // StringVarText, alternate units and the time format.
    if (v && v->AutoSetUnits) {
      auto_units = true;
      return Enclosed("[", v->Units, "]");
    }
  }
  const std::string units = ResolvedUnits(ColumnTitleUnits(&link));
  if (!units.empty()) line = Enclosed("[", units, "] ");
  if (alt && !link.AltUnits.empty()) line += Enclosed("  {[", link.AltUnits, "]}");
  if (link.LForm.Style == DecStyle::TimeForm)
    line = Enclosed("[", TimeLine(link.LForm), "]");
  return line;
}

// Name preparation of the table: a complex main program's "x_r" shows as
// "x" in the Parametric table.
static std::string TableDisplayName(std::string name, std::int32_t kind) {
  const BlockRec* main = G().MainBlock;
  if (kind != kParametricKind || !main || !main->doComplex) return name;
  // At least one character must be left before the suffix, so a name that is just "_r" stays as it
  // is.
  if (name.size() < 3 ||
      (!name.ends_with("_r") && !name.ends_with("_R")))
    return name;
  const std::string base = name.substr(0, name.size() - 2);
  // The suffix goes only when the imaginary partner exists: "x_r" becomes "x" if "x_i" or "x_I" is
  // a known variable. Without one the "_r" is an ordinary part of the name.
  if (GetVarNo(Enclosed("", base, "_i")) > 0 ||
      GetVarNo(Enclosed("", base, "_I")) > 0)
    return base;
  return name;
}

// Builds the runs in a local list from the origin, then centres and appends them, so `items` is
// left alone until the full width is known.
int kyv::AppendTableName(std::vector<DisplayItem>& items,
                         const TextMetrics& metrics, std::string name,
                         std::int32_t kind, const Rect32& cell, bool draw) {
  const DisplayName shown =
      SplitDisplayName(TableDisplayName(std::move(name), kind),
                       /*subscripts=*/true);
  std::vector<DisplayItem> runs;
  const int base_slot = shown.Greek ? kSlotSymbol : kSlotNormal;
  AddText(runs, 0, 0, shown.Base, base_slot, kBlack);
  int w = metrics.TextWidth(shown.Base, base_slot);
  if (shown.Pieces) {
    NameRunGeometry geometry;
    geometry.LineHeight = metrics.LineHeight();
    geometry.TildeRise = metrics.LineHeight() / 2;
    // Calling front() on an empty string is undefined, so a space stands in when the name has no
    // base part.
    AppendNamePieces(runs, metrics, geometry, shown.Rest, 0, 0, w,
                     shown.Base.empty() ? ' ' : shown.Base.front(), kBlack);
  }
  // Measuring ends before the cell is used, so a caller that only wants the width may pass an
  // empty rectangle.
  if (!draw) return w;
  const int dx = CentredX(cell, w);
  const int dy = cell.Top + kNameTop;
  for (DisplayItem& item : runs) {
    item.Box.Left += dx;
    item.Box.Top += dy;
    if (item.Kind == DisplayItemKind::Dot) continue;  // Right is a radius
    item.Box.Right += dx;
    item.Box.Bottom += dy;
  }
  items.insert(items.end(), runs.begin(), runs.end());
  return w;
}

int kyv::AppendTableUnits(std::vector<DisplayItem>& items,
                          const TextMetrics& metrics,
                          const std::string& line, const Rect32& cell,
                          RGBColour colour) {
  if (line.empty()) return 0;
  // Multiplying before dividing keeps the fraction: a line height of 15 gives 75 / 4 = 18 pixels.
  // With a height of 16 and the cell's bottom at 60 the line starts at 40.
  const int y = cell.Bottom - (5 * metrics.LineHeight()) / 4;
  // With subscripts switched off the line is a single run in one colour, so alternate units are
  // not picked out in brown.
  if (!G().FormatInfo.ShowSubscripts) {
    const int w = metrics.TextWidth(line, kSlotNormal);
    AddText(items, CentredX(cell, w), y, line, kSlotNormal, colour);
    return w;
  }
  const std::string text = UnitsRunText(line);
  std::vector<DisplayItem> runs;
  const int w = AppendUnitsRuns(runs, metrics, text, 0, 0, colour, kUnitsUp,
                                kUnitsDown, kAltUnitsBrown);
  const int dx = CentredX(cell, w);
  for (DisplayItem& item : runs) {
    item.Box.Left += dx;
    item.Box.Right += dx;
    item.Box.Top += y;
    item.Box.Bottom += y;
  }
  items.insert(items.end(), runs.begin(), runs.end());
  return w;
}

// A pencil over a ruled line, standing for the column's Alter Values.
static void AddAlterIcon(std::vector<DisplayItem>& items, const Rect32& cell) {
  // For a cell whose right edge is 100 the frame runs from 86 to 98, starting 1 pixel below the
  // cell's top.
  const int x = cell.Right - 14;
  const int y = cell.Top - 1;
  AddBox(items, DisplayItemKind::Frame, {x, y + 2, x + 12, y + 12}, kGrey);
  AddLine(items, x + 3, y + 10, x + 10, y + 3, kBlack, 2);
}

TableCellPicture kyv::PresentColumnHeader(TableFormRec& form, std::int32_t col,
                                          const Rect32& cell,
                                          const TextMetrics& metrics) {
  TableCellPicture p;
  const TDataLink* link = theDataLink(form, col);
  if (!link) return p;
  const std::string name = ColumnHeaderName(form, *link);
  if (form.TN != kIntegralKind) {
    p.AlterIcon = true;
    AddAlterIcon(p.Items, cell);
  }
  AddText(p.Items, cell.Left + 2, cell.Top + 2, std::to_string(col),
          kSlotNormal, kColumnNumberGreen, kColumnNumberPx);
  if (G().FormatInfo.ShowSubscripts) {
    p.TextWidth = AppendTableName(p.Items, metrics, name, form.TN, cell);
  } else {
    // Without subscripts the name starts a quarter of the way down the cell instead of at the
    // fixed offset: 15 pixels in a cell 60 high.
    p.TextWidth = metrics.TextWidth(name, kSlotNormal);
    AddText(p.Items, CentredX(cell, p.TextWidth),
            cell.Top + (cell.Bottom - cell.Top) / 4, name, kSlotNormal,
            kBlack);
  }
  // Must run before the units are drawn, because it also sets AutoUnits, which picks their colour
  // and decides whether they count in the width.
  p.UnitsLine = ColumnUnitsLine(form, *link, p.AutoUnits);
  const int units_width =
      AppendTableUnits(p.Items, metrics, p.UnitsLine, cell,
                       p.AutoUnits ? kAutoUnitsPurple : kTableUnitsBlue);
  // Units set automatically do not widen the column; only the name's width is reported for them.
  if (!p.AutoUnits) p.TextWidth = std::max(p.TextWidth, units_width);
  return p;
}

TableCellPicture kyv::PresentRowHeader(const TableFormRec& form,
                                       std::int32_t row, const Rect32& cell,
                                       const TextMetrics& metrics) {
  TableCellPicture p;
  const MultipleTableRec* table = CurrentTableOf(form);
  switch (form.TN) {
    case kParametricKind:
      if (table && IsSumRow(form, *table, row)) {
        p.Text = "Sum";
      } else {
        p.Text = Enclosed("Run ", std::to_string(row), "");
        p.Bold = TableRowNumber() == row;
      }
      break;
    case kArraysKind:
      // ArraysFirstIndex is the label of grid row 1: with 0, row 1 shows "[0]" and row 5 shows
      // "[4]".
      p.Text =
          Enclosed("[", std::to_string(row + form.ArraysFirstIndex - 1), "]");
      break;
    default:
      p.Text = Enclosed("Row ", std::to_string(row), "");
      break;
  }
  // Only ever adds bold, so the current run stays bold outside the selection. It must come before
  // the slot is chosen, or the width would be measured in the wrong font.
  if (row >= form.Selection.Top && row <= form.Selection.Bottom) p.Bold = true;
  const int slot = p.Bold ? kSlotBold : kSlotNormal;
  p.TextWidth = metrics.TextWidth(p.Text, slot);
  AddText(p.Items, cell.Left + kRowHeaderLeft, cell.Top + kTextTop, p.Text,
          slot, kBlack);
  return p;
}

void kyv::ShownRunRange(const TableFormRec& form, bool shift_down,
                        std::int32_t& first, std::int32_t& last) {
  if (shift_down) {
    first = form.Selection.Top;
    last = form.Selection.Bottom;
    return;
  }
  const MultipleTableRec* table = CurrentTableOf(form);
  first = table ? table->FirstR : 1;
  // Without a table the range comes out as 1..0, which is empty.
  last = table ? table->LastR : 0;
  // A last run below 1 stands for the end of the table: FirstR 1, LastR 0 and NR 10 show as 1..10.
  if (table && last < 1) last = table->NR;
}

// Two arrows apart: green while widths follow the texts, grey otherwise.
static void AddResizeGlyph(std::vector<DisplayItem>& items, const Rect32& r,
                           bool on) {
  const RGBColour c = on ? kColumnNumberGreen : kGrey;
  // In the 9 pixel high strip the shaft lies 4 pixels below the top, which leaves room for arrow
  // heads reaching 3 pixels up and down.
  const int y = (r.Top + r.Bottom) / 2;
  AddLine(items, r.Left + 2, y, r.Right - 2, y, c);
  AddLine(items, r.Left + 2, y, r.Left + 5, y - 3, c);
  AddLine(items, r.Left + 2, y, r.Left + 5, y + 3, c);
  AddLine(items, r.Right - 2, y, r.Right - 5, y - 3, c);
  AddLine(items, r.Right - 2, y, r.Right - 5, y + 3, c);
}

// A lime triangle pointing right, outlined in black.
static void AddSolveTriangle(std::vector<DisplayItem>& items, int x, int top) {
  // Each vertical line is one pixel shorter at both ends than the one before, from top + 10..top +
  // 24 at the left down to the single point top + 17 at the tip. The outline follows so that the
  // fill does not cover it.
  for (int i = 0; i <= 7; ++i)
    AddLine(items, x + i, top + 10 + i, x + i, top + 24 - i,
            kSolveTriangleLime);
  AddLine(items, x, top + 10, x, top + 24, kBlack);
  AddLine(items, x, top + 10, x + 7, top + 17, kBlack);
  AddLine(items, x, top + 24, x + 7, top + 17, kBlack);
}

TableCellPicture kyv::PresentTopLeft(const TableFormRec& form,
                                     const Rect32& cell,
                                     const TextMetrics& metrics,
                                     bool shift_down, bool clipboard_text) {
  TableCellPicture p;
  AddResizeGlyph(p.Items, ResizeRectOf(cell), form.AutoResize);
  if (form.TN == kParametricKind) {
    AddSolveTriangle(p.Items, GoSquareX(cell), cell.Top);
    std::int32_t first = 0;
    std::int32_t last = 0;
    ShownRunRange(form, shift_down, first, last);
    p.Text = Enclosed(std::to_string(first), "..", std::to_string(last));
    const int w = metrics.TextWidth(p.Text, kSlotNormal);
    // One pixel below the triangle's last row and level with the bottom of GoSquareOf, so the run
    // range stays outside the hot rectangle.
    AddText(p.Items, CentredX(cell, w), cell.Top + 25, p.Text, kSlotNormal,
            kBlack);
  } else if (form.TN == kLookupKind && clipboard_text) {
    const int line = metrics.LineHeight();
    const Rect32 box = PasteSpecialRectOf(cell, line);
    AddBox(p.Items, DisplayItemKind::Frame, box, kColumnNumberGreen);
    // Centres the two lines together: a box 38 high with lines of 18 leaves 1 pixel above and 1
    // below.
    int top = box.Top + (box.Bottom - box.Top - 2 * line) / 2;
    for (const std::string text : {"Paste", "Special"}) {
      const int w = metrics.TextWidth(text, kSlotNormal);
      AddText(p.Items, CentredX(cell, w), top, text, kSlotNormal, kBlack);
      top += line;
    }
    p.Text = "Paste Special";
  }
  return p;
}
