// WindowPlacements.cpp - the window-placement section. Reading fills the
// document's window layout whether or not the windows exist; they take
// their places from it when they do.
#include "files/WindowPlacements.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "core/errors/Messages.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/DocumentArea.h"
#include "core/model/SettingsArea.h"
#include "core/model/TableDataArea.h"
#include "core/model/WindowLinksArea.h"
#include "core/settings/SettingRanges.h"
#include "platform/CheckedInt.h"
#include "plots/model/PlotList.h"
#include "tables/TableForm.h"

namespace kyv {

namespace {

// Versions from which the section changed its form or meaning.
constexpr Real kEighteenRecordsBefore = 3.2L;
// From 3.2 up to this version the section holds nine records and stores no count; from this
// version on the count comes first in the section.
constexpr Real kNineRecordsBefore = 3.9L;
// Strictly above this version a size prefix stands between the count and the records, so a record
// may be shorter or longer than 19 bytes.
constexpr Real kPrefixedAbove = 9.37L;
constexpr Real kConditionExpAbove = 7.027L;
// Below this version, records may follow for plots beyond PlotTabCount; ApplySlotRecord drops
// them.
constexpr Real kPlotRecordsBefore = 9.078L;
constexpr Real kPlotWindowsBefore = 5.507L;
constexpr Real kRunRangeVersion = 5.155L;
constexpr Real kStopOnErrorBitVersion = 6.745L;
// Below this version a visible window gets show state 2 in place of its stored position.
constexpr Real kShownMarkBefore = 6.086L;

constexpr std::int32_t kSmallestPlacedSide = 50;  // [px] larger is used
constexpr std::int32_t kOldTableGrowth = 20;      // [px]
constexpr std::int32_t kFirstPlotRecord = 9;
constexpr std::int32_t kLastPlotRecord = 19;
constexpr std::int32_t kPlotRecordOffset = 8;  // record i is plot i - 8
constexpr std::int32_t kHighestActiveSlot = 11;
constexpr std::int32_t kDebugSlot = 11;
constexpr char kArraysMainTable[] = "Main";

// Nine 16-bit fields and one byte make the 19 bytes of kWindowSlotRecordBytes. SlotRecordOf must
// take the fields in the same order, since the reader uses this image as the base it lays the
// file's bytes over.
void PutSlotRecord(ByteWriter& w, const WindowSlotRec& r) {
  w.PutI16(r.Left), w.PutI16(r.Top), w.PutI16(r.Right), w.PutI16(r.Bottom);
  w.PutU8(static_cast<std::uint8_t>(r.IsVisible));
  w.PutI16(r.A), w.PutI16(r.B), w.PutI16(r.Position);
  w.PutI16(r.C), w.PutI16(r.D);
}

WindowSlotRec SlotRecordOf(const std::vector<std::uint8_t>& image) {
  ByteReader r(image);
  WindowSlotRec rec;
  rec.Left = r.GetI16(), rec.Top = r.GetI16();
  rec.Right = r.GetI16(), rec.Bottom = r.GetI16();
  rec.IsVisible = r.GetU8();
  rec.A = r.GetI16(), rec.B = r.GetI16(), rec.Position = r.GetI16();
  rec.C = r.GetI16(), rec.D = r.GetI16();
  return rec;
}

WindowRectRec RectOf(const WindowSlotRec& r) {
  return {r.Left, r.Top, r.Right, r.Bottom};
}

// The records and the active slot behind them must lie in the file.
bool RecordsFit(const ByteReader& in, std::int32_t count,
                std::int32_t record_bytes) {
  // The product is formed in 64 bits because a prefixed record size may be large. The 2 is the
  // active slot: nine records of 19 bytes need 173 bytes.
  if (!in.ok() || count < 0) return false;
  const auto need = static_cast<std::int64_t>(count) * record_bytes + 2;
  return need <= static_cast<std::int64_t>(in.remaining());
}

std::int32_t ParametricRuns() {
  return std::max(TableData().TableNR[kParametricKind], 0);
}

void DecodeSolveTable(Real v, const WindowSlotRec& rec, DocumentWindowsRec& w) {
  const std::int32_t runs = ParametricRuns();
  // The first run moved from D to A at 5.155, when B began to hold the last run. A first run
  // outside the table becomes 1.
  std::int32_t first = v < kRunRangeVersion ? rec.D : rec.A;
  if (first < 1 || first > runs) first = 1;
  w.FirstRun = first;
  if (v >= kRunRangeVersion) {
    std::int32_t last = rec.B;
    // A last run before the first or past the table becomes the run count. With an empty table
    // this gives FirstRun 1 and LastRun 0.
    if (last < first || last > runs) last = runs;
    w.LastRun = last;
  }
  // The bits are peeled off from the highest down, so each comparison sees just what is left. D =
  // 5 sets the diagram option, leaves 1, which is below the stop bit, and so sets the guess
  // option.
  std::int32_t bits = rec.D;
  w.UseDiagramW = bits >= kUseDiagramBit;
  if (w.UseDiagramW) bits -= kUseDiagramBit;
  // Documents before 6.745 had no bit for this, so the option reads as on for them.
  w.StoponErrorBox = bits >= kStopOnErrorBit || v < kStopOnErrorBitVersion;
  if (bits >= kStopOnErrorBit) bits -= kStopOnErrorBit;
  w.UpdateGuessBox = bits > 0;
}

// One record carries the sizes of three tabs: the rectangle gives tab 1, C and D tab 2, A and B
// tab 3. LiveSlotRecord writes them in the same places.
void DecodeSolutionSizes(const WindowSlotRec& rec, DocumentWindowsRec& w) {
  w.WWidth.fill(0);
  w.WHeight.fill(0);
  w.WWidth[1] = rec.Right - rec.Left;
  w.WHeight[1] = rec.Bottom - rec.Top;
  w.WWidth[2] = rec.C;
  w.WHeight[2] = rec.D;
  w.WWidth[3] = rec.A;
  w.WHeight[3] = rec.B;
  const std::int32_t screen = WindowLinks().ScreenPixelsPerInch;
  const std::int32_t document = DocumentState().DocumentPixelsPerInch;
  if (screen == document) return;
  for (int n = 1; n <= 3; ++n) {
    w.WWidth[n] = ScaleToScreen(w.WWidth[n], screen, document);
    w.WHeight[n] = ScaleToScreen(w.WHeight[n], screen, document);
  }
}

void DecodeArraysAutoResize(const WindowSlotRec& rec, DocumentWindowsRec& w) {
  w.ArraysAutoResize = rec.D == 1;
  // The table form may not exist yet; the layout then keeps the setting by itself.
  if (TableFormRec* form = TableForms()[kArraysKind].get()) {
    form->AutoResize = w.ArraysAutoResize;
  }
}

PlacedWindowRec PlacementOf(const DocumentReadContext& c, std::int32_t slot,
                            const WindowSlotRec& rec) {
  WindowRectRec r = RectOf(rec);
  if ((slot == kSlotParametric || slot == kSlotLookup) &&
      c.V < kPlotWindowsBefore) {
    // Older table windows stored their client rectangle.
    r.Right += kOldTableGrowth;
    r.Bottom += kOldTableGrowth;
    // PlaceWindow decides the position, but the size is then set from the grown rectangle even if
    // the default place was chosen. A stored width of 300 grows to 320 and ends as 321. This
    // branch returns before the pixel scaling below.
    PlacedWindowRec p = PlaceWindow(r, c.NewHeader);
    p.Width = r.Right - r.Left + 1;
    p.Height = r.Bottom - r.Top + 1;
    return p;
  }
  const std::int32_t screen = WindowLinks().ScreenPixelsPerInch;
  const std::int32_t document = DocumentState().DocumentPixelsPerInch;
  if (screen != document) {
    // The edges are scaled, not the size, so the position moves with the screen's density and
    // PlaceWindow tests the width and height in screen pixels.
    for (std::int32_t* side : {&r.Left, &r.Top, &r.Right, &r.Bottom}) {
      *side = ScaleToScreen(*side, screen, document);
    }
  }
  return PlaceWindow(r, c.NewHeader);
}

// An old document's own window of plot `n` gives that plot its size.
void SizePlotFromOldWindow(std::int32_t n, const WindowRectRec& r) {
  constexpr std::int32_t kLeastHeight = 50;  // [px] lower: no real window
  constexpr std::int32_t kClipWidthMargin = 200;
  constexpr std::int32_t kClipHeightMargin = 150;
  constexpr std::int32_t kBelowTabs = 10;
  PlotFormRec& form = PlotFormState();
  // Plot numbers start at 1; one with no entry in PlotList is ignored.
  if (n < 1 || n > static_cast<std::int32_t>(form.PlotList.size())) return;
  PlotWInfoRec& w = form.PlotList[static_cast<std::size_t>(n - 1)]->PlotWInfo;
  w.PlotWindowWidth = r.Right - r.Left;
  w.PlotWindowHeight = r.Bottom - r.Top;
  // A real window's height gains the tab row and 10 pixels. One below 50 pixels falls through, and
  // both sizes come from the plot's clip rectangle plus margins.
  if (w.PlotWindowHeight >= kLeastHeight) {
    w.PlotWindowHeight += form.TabRowHeight + kBelowTabs;
    return;
  }
  const Rect32 clip = SmallRectToRect(w.PlotClipRect);
  w.PlotWindowWidth = clip.Right - clip.Left + kClipWidthMargin;
  w.PlotWindowHeight = clip.Bottom - clip.Top + kClipHeightMargin;
}

void ApplySlotRecord(DocumentReadContext& c, std::int32_t i,
                     const WindowSlotRec& rec) {
  DocumentWindowsRec& w = WindowLinks().DocumentWindows;
  // Records past the last slot all land in that slot, so a later one replaces an earlier one
  // there.
  const std::int32_t s = std::min(i, kPlacementSlots);
  // The solver's condition limit rides in field D of the first record, where it has nothing to do
  // with the window itself.
  if (i == 1 && c.V > kConditionExpAbove) {
    SettingsState().FormatInfo.ConditionNumberMaxExp =
        CheckConditionExp(rec.D, kFallbackConditionExp, c.Notes);
  }
  // For the first eight records this is zero or negative, so the plot tests below leave them
  // alone. PlotTabCount must already hold the document's number of plots.
  const std::int32_t plot = i - kPlotRecordOffset;
  // Records of plot windows the document no longer has.
  if (c.V < kPlotRecordsBefore && w.PlotTabCount < plot) return;
  if (c.V < kPlotWindowsBefore && i >= kFirstPlotRecord &&
      i <= kLastPlotRecord && plot <= w.PlotTabCount) {
    // Records arrive in rising order, so the list grows as they come; plot 1 is stored at index 0.
    if (w.OldPlotWindows.size() < static_cast<std::size_t>(plot)) {
      w.OldPlotWindows.resize(static_cast<std::size_t>(plot));
    }
    w.OldPlotWindows[static_cast<std::size_t>(plot - 1)] = RectOf(rec);
    SizePlotFromOldWindow(plot, RectOf(rec));
  }
  // The record is stored as read, before it is decoded. WriteWindowPlacements writes this copy
  // back for a slot whose window does not exist.
  w.Slots[s] = rec;
  c.ShowState[s] = rec.Position;
  if (s == kSlotArrays) DecodeArraysAutoResize(rec, w);
  if (s == kSlotParametric) DecodeSolveTable(c.V, rec, w);
  // Older documents take the selected plot from the active slot in ReadActiveSlot instead. A
  // number outside the document's plots selects the first.
  if (s == kSlotPlot && c.V > kPlotWindowsBefore) {
    w.SelectedPlot = rec.D < 1 || rec.D > w.PlotTabCount ? 1 : rec.D;
  }
  if (s == kSlotDiagram) {
    w.DiagramOffsetX = rec.A;
    w.DiagramOffsetY = rec.B;
  }
  if (s == kSlotSolution) DecodeSolutionSizes(rec, w);
  // The debug slot keeps its record and show state but is given no place from the document.
  if (s != kDebugSlot) w.Place[s] = PlacementOf(c, s, rec);
  // This must follow the assignment from Position above, which it overrides.
  if (rec.IsVisible != 0 && c.V < kShownMarkBefore) c.ShowState[s] = 2;
}

void ReadActiveSlot(DocumentReadContext& c) {
  DocumentWindowsRec& w = WindowLinks().DocumentWindows;
  std::int32_t active = c.In.GetI16();
  if (c.V < kPlotWindowsBefore) {
    // Older documents named a plot's own window.
    const bool plot_window =
        active >= kFirstPlotRecord && active <= kLastPlotRecord;
    // Record numbers 9 to 19 stand for plots 1 to 11: an active 12 selects plot 4 and makes the
    // plot slot active.
    w.SelectedPlot = plot_window ? active - kPlotRecordOffset : 1;
    if (plot_window) active = kSlotPlot;
  }
  // Kept with its sign and before the range check, because the writer puts this value back when no
  // live windows were captured.
  w.LastActiveSlot = active;
  if (std::abs(active) > kHighestActiveSlot) active = 1;
  // A negative number marks a maximised window: -3 makes slot 3 active, maximised, with show state
  // 1.
  if (active < 0) {
    c.Maximised = true;
    active = -active;
    c.ShowState[active] = 1;
  }
  if (active == kSlotFormatted) active = 1;
  c.ActiveSlot = active;
}

WindowSlotRec LiveSlotRecord(const DocumentWindowsRec& w,
                             const LiveWindowsRec& live, std::int32_t s) {
  const LiveWindowRec& l = live.Slots[s];
  WindowSlotRec rec;
  rec.Left = l.Rect.Left, rec.Top = l.Rect.Top;
  rec.Right = l.Rect.Right, rec.Bottom = l.Rect.Bottom;
  if (s == kSlotSolution && live.SolutionTab > 0) {
    // The size of the first tab, which the record keeps.
    rec.Right = rec.Left + w.WWidth[1];
    rec.Bottom = rec.Top + w.WHeight[1];
  }
  const std::int32_t screen = live.ScreenWidth;
  // A window lying wholly to the right of the screen is moved back by one screen width. On a
  // 1920-pixel screen, edges 2000 and 2600 are stored as 80 and 680.
  if (screen < rec.Left) {
    rec.Left -= screen;
    if (screen < rec.Right) rec.Right -= screen;
  }
  // These windows are stored as not visible even while open, the residuals window just when no
  // solution is shown.
  const bool hidden_mark = s == kSlotSolution || s == kSlotFormatted ||
                           (s == kSlotResiduals && !w.SolutionShown);
  rec.IsVisible = !hidden_mark && l.IsVisible ? 1 : 0;
  const bool no_order =
      s == kSlotResiduals || (s == kSlotSolution && !w.SolutionShown);
  // Position 0 means no place in the window order; the reader turns Position into the show state.
  rec.Position = !no_order && l.IsVisible ? l.ZOrder : 0;
  switch (s) {
    case kSlotSolution:
      rec.A = w.WWidth[3], rec.B = w.WHeight[3];
      rec.C = w.WWidth[2], rec.D = w.WHeight[2];
      break;
    case kSlotParametric:
      rec.A = w.FirstRun, rec.B = w.LastRun;
      // The sum of the bits is what DecodeSolveTable takes apart; all three options give 7.
      rec.D = (w.UpdateGuessBox ? kUpdateGuessBit : 0) +
              (w.StoponErrorBox ? kStopOnErrorBit : 0) +
              (w.UseDiagramW ? kUseDiagramBit : 0);
      break;
    case kSlotDiagram:
      rec.A = w.DiagramOffsetX, rec.B = w.DiagramOffsetY;
      break;
    case kSlotArrays: {
      const TableFormRec* form = TableForms()[kArraysKind].get();
      // Auto-resize is recorded just while the table named "Main" is the current one.
      if (form && form->TableName() == kArraysMainTable && form->AutoResize) {
        rec.D = 1;
      }
      break;
    }
    case kSlotPlot:
      rec.D = w.SelectedPlot;
      break;
    default:
      break;
  }
  return rec;
}

// The counterpart of ReadActiveSlot: no active window, a plot slot without plots or a slot out of
// range becomes 1, and a maximised window gets a minus sign.
std::int32_t LiveActiveSlot(const DocumentWindowsRec& w,
                            const LiveWindowsRec& live) {
  std::int32_t active = live.ActiveSlot == 0 ? 1 : live.ActiveSlot;
  if (active == kSlotPlot && w.PlotTabCount == 0) active = 1;
  if (active < 1 || active > kPlacementSlots) active = 1;
  return live.ActiveMaximised ? -active : active;
}

}  // namespace

std::int32_t ScaleToScreen(std::int32_t value, std::int32_t screen_ppi,
                           std::int32_t document_ppi) {
  // Without a known document density there is nothing to scale by, and the division would fail.
  if (document_ppi <= 0) return value;
  // The product is formed as a real, so it cannot overflow an integer: 200 from a 96 ppi document
  // becomes 300 on a 144 ppi screen. A result outside 32 bits gives the value back unscaled.
  const Real scaled = static_cast<Real>(value) * screen_ppi / document_ppi;
  return RoundToInt32(scaled).value_or(value);
}

PlacedWindowRec PlaceWindow(const WindowRectRec& rect, bool use_rect) {
  const std::int32_t width = rect.Right - rect.Left;
  const std::int32_t height = rect.Bottom - rect.Top;
  // Both sides must be larger than 50; exactly 50 already gets the default place.
  if (!use_rect || width <= kSmallestPlacedSide ||
      height <= kSmallestPlacedSide) {
    return PlacedWindowRec{};
  }
  return {rect.Left, rect.Top, width, height, /*FromDocument=*/true};
}

void ReadWindowPlacements(DocumentReadContext& c) {
  DocumentWindowsRec& w = WindowLinks().DocumentWindows;
  w.UseDiagramW = true;
  // Slots are numbered from 1, so entry 0 is left untouched.
  std::fill(c.ShowState.begin() + 1, c.ShowState.end(), 0);
  std::int32_t count = 0;
  if (c.V < kEighteenRecordsBefore) {
    count = 18;
  } else if (c.V < kNineRecordsBefore) {
    count = 9;
  } else {
    count = c.In.GetI16();
  }
  std::int32_t to_read = kWindowSlotRecordBytes;
  std::int32_t excess = 0;
  if (c.V > kPrefixedAbove &&
      !ReadSizePrefix(c.In, kWindowSlotRecordBytes, kWindowSlotRecordBytes,
                      to_read, excess)) {
    return;
  }
  // Checked before the loop, so a wrong count or record size changes no slot.
  if (!RecordsFit(c.In, count, to_read + excess)) {
    SetError(kErrUnexpectedFileRead);
    return;
  }
  for (std::int32_t i = 1; i <= count; ++i) {
    const std::int32_t s = std::min(i, kPlacementSlots);
    ByteWriter image;
    // The slot's present values are the base and the file's bytes overwrite its start. A 17-byte
    // record thus leaves D as it was. The image holds 19 bytes, so to_read must not exceed that.
    PutSlotRecord(image, w.Slots[s]);
    std::vector<std::uint8_t> bytes = image.Take();
    for (std::int32_t k = 0; k < to_read; ++k) bytes[k] = c.In.GetU8();
    SkipBytes(c.In, excess);
    ApplySlotRecord(c, i, SlotRecordOf(bytes));
  }
  // Must follow the records, since it may overwrite the show state they gave the active slot.
  ReadActiveSlot(c);
  // A Solution window keeps its order only when it showed a solution as
  // the document was saved; it opens again with the values kept.
  for (const std::int32_t s : {kSlotFormatted, kSlotResiduals})
    c.ShowState[s] = 0;
  if (c.V < kShownMarkBefore) c.ShowState[kSlotEquations] = 1;
  w.SolutionShown = false;
  w.ResidualsShown = false;
  // The results gathered in the context are handed to the layout last; an early return above
  // leaves the layout's own show states unchanged.
  w.ShowState = c.ShowState;
  w.ActiveSlot = c.ActiveSlot;
  w.Maximised = c.Maximised;
}

void WriteWindowPlacements(DocumentWriteContext& c) {
  WindowLinksArea& links = WindowLinks();
  const DocumentWindowsRec& w = links.DocumentWindows;
  LiveWindowsRec live;
  const bool captured = static_cast<bool>(links.CaptureDocumentWindows);
  if (captured) links.CaptureDocumentWindows(live);
  std::size_t before = c.Out.size();
  c.Out.PutI16(kPlacementSlots);
  if (!c.Compatible) c.Out.PutI32(kWindowSlotRecordBytes);
  // The count takes 2 bytes and the record size 4 more, which the compatible form leaves out.
  if (!CheckWrite(c, c.Compatible ? 2 : 6, c.Out.size() - before)) return;
  for (std::int32_t s = 1; s <= kPlacementSlots; ++s) {
    WindowSlotRec rec =
        live.Slots[s].Exists ? LiveSlotRecord(w, live, s) : w.Slots[s];
    // The solver's setting travels in the Equations record.
    if (s == kSlotEquations) {
      // Set after the record is built, so the current setting replaces whatever D held, from a
      // live window or from the document.
      rec.D = SettingsState().FormatInfo.ConditionNumberMaxExp;
    }
    before = c.Out.size();
    PutSlotRecord(c.Out, rec);
    if (!CheckWrite(c, kWindowSlotRecordBytes, c.Out.size() - before)) return;
  }
  before = c.Out.size();
  // Both sources carry the minus sign of a maximised window.
  c.Out.PutI16(captured ? LiveActiveSlot(w, live) : w.LastActiveSlot);
  (void)CheckWrite(c, 2, c.Out.size() - before);
}

}  // namespace kyv
