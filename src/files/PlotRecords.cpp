// PlotRecords.cpp - codec of the stored plot records.
#include "files/PlotRecords.h"

#include <algorithm>
#include <cassert>

#include "files/SectionIO.h"
#include "platform/BinaryIO.h"
#include "platform/FixedText.h"

namespace kyv {

// Converts plot lines, texts, drawing objects, window settings and polyline points between their
// structs and byte images of fixed size. The images carry no field names or tags: a Put function
// and its Get twin agree only by naming the same fields in the same order and width, so one field
// moved or resized on one side shifts everything behind it. The Encode functions assert the total
// size, and the Decode functions return whether the reader stayed in order. Slots that stood for
// links are written as zeros and skipped, apart from array links, which become present or absent
// marks.
static constexpr std::size_t kPlotRecordsLinkBytes = 4;
// A present uncertainty array's link.
static constexpr std::uint32_t kPlotRecordsPresentLink = 1;
// Shared by a text's theText80 and the window's UserCaption.
static constexpr std::size_t kPlotRecordsCaptionCapacity = 80;
static constexpr std::size_t kXtraStringCapacity = 83;

// ------------------------------------------------------------ field groups

static void PutPoint(ByteWriter& out, const PlotPoint& p) {
  out.PutI32(p.X);
  out.PutI32(p.Y);
}

static PlotPoint GetPoint(ByteReader& in) {
  // Two statements, as the order of the reads is what tells X from Y.
  PlotPoint p;
  p.X = in.GetI32();
  p.Y = in.GetI32();
  return p;
}

// Entries from `first` on, 16-bit each.
template <std::size_t N>
static void PutI16s(ByteWriter& out, const std::array<std::int32_t, N>& a,
                    std::size_t first) {
  // Most callers pass 1 because their arrays are indexed from 1 and entry 0 holds nothing to
  // store: an array of three then gives two numbers, 4 bytes. The members have 32 bits, so a value
  // outside -32768 to 32767 does not survive the trip.
  for (std::size_t i = first; i < N; ++i) out.PutI16(a[i]);
}

template <std::size_t N>
static void GetI16s(ByteReader& in, std::array<std::int32_t, N>& a,
                    std::size_t first) {
  // With `first` 1, entry 0 keeps the value it had before. `first` must be the one the matching
  // PutI16s call uses, or the reader falls out of step.
  for (std::size_t i = first; i < N; ++i) a[i] = in.GetI16();
}

template <std::size_t N>
static void PutBools(ByteWriter& out, const std::array<bool, N>& a,
                     std::size_t first) {
  for (std::size_t i = first; i < N; ++i) out.PutBool(a[i]);
}

template <std::size_t N>
static void GetBools(ByteReader& in, std::array<bool, N>& a,
                     std::size_t first) {
  for (std::size_t i = first; i < N; ++i) a[i] = in.GetBool();
}

template <std::size_t N>
static void PutBytes(ByteWriter& out, const std::array<std::uint8_t, N>& a,
                     std::size_t first) {
  for (std::size_t i = first; i < N; ++i) out.PutU8(a[i]);
}

template <std::size_t N>
static void GetBytes(ByteReader& in, std::array<std::uint8_t, N>& a,
                     std::size_t first) {
  for (std::size_t i = first; i < N; ++i) a[i] = in.GetU8();
}

// Names are cut to the capacity before they are written, so a longer one comes back shortened. The
// two axes sit at index 1 and 2.
static void PutNames(ByteWriter& out, const AxisPair<std::string>& names) {
  out.PutCounted(CutText(names[1], kNameCapacity), kNameCapacity);
  out.PutCounted(CutText(names[2], kNameCapacity), kNameCapacity);
}

static void GetNames(ByteReader& in, AxisPair<std::string>& names) {
  names[1] = in.GetCounted(kNameCapacity);
  names[2] = in.GetCounted(kNameCapacity);
}

static void PutLinks(ByteWriter& out, const AxisPair<std::vector<Real>>& a) {
  // Only the fact that an array has entries is stored; the numbers themselves are not part of the
  // record, and an empty array reads back as absent.
  out.PutU32(a[1].empty() ? 0 : kPlotRecordsPresentLink);
  out.PutU32(a[2].empty() ? 0 : kPlotRecordsPresentLink);
}

static void GetLinks(ByteReader& in, AxisPair<bool>& present) {
  // Tests for nonzero instead of for the mark written above, so any other link value also counts
  // as present.
  present[1] = in.GetU32() != 0;
  present[2] = in.GetU32() != 0;
}

static void PutExtendeds(ByteWriter& out, const AxisPair<Real>& a) {
  out.PutExtended(a[1]);
  out.PutExtended(a[2]);
}

static void GetExtendeds(ByteReader& in, AxisPair<Real>& a) {
  a[1] = in.GetExtended();
  a[2] = in.GetExtended();
}

// ------------------------------------------------------------ plot lines

static void PutLineHead(ByteWriter& out, const PlotInfoRec& l) {
  out.PutI16(l.NPts);
  // Written for the layout's sake; GetLineHead skips these two marks, while those of the
  // uncertainty arrays are read back.
  PutLinks(out, l.XYData);
  out.PutU8(static_cast<std::uint8_t>(l.PlotType));
  out.PutU8(l.DoSpline);
  PutBytes(out, l.LogLinear, 1);
  PutBools(out, l.GridLines, 1);
  PutExtendeds(out, l.MinV);
  PutExtendeds(out, l.MaxV);
  out.PutI16(l.FirstRun);
  out.PutI16(l.LastRun);
  PutI16s(out, l.AxisVar, 1);
  PutI16s(out, l.MajorTicks, 1);
  PutNames(out, l.AxisName);
  out.PutReal48(l.ConstValue);
  out.PutU8(l.CanSmooth);
  PutBools(out, l.Ticksat239, 1);
  PutBools(out, l.DoUncertainty, 1);
  PutLinks(out, l.Uncertainty);
  // The order in this list is the stored order, here and in the other loops of this kind; the
  // matching pointer list in the Get function has to follow it.
  for (const std::int32_t v : {l.TableNo, l.YScale, l.PlotNo}) out.PutI16(v);
  PutI16s(out, l.PlotDigits, 1);
  PutBytes(out, l.Style, 1);
  PutI16s(out, l.MinorTicks, 1);
  for (const std::int32_t v :
       {l.SymbolSize, l.SymbolShowEvery, l.LineNo, l.SymbolNo, l.ColorNo}) {
    out.PutI16(v);
  }
  out.PutBool(l.HotWire);
  PutI16s(out, l.ZeroLine, 1);
  // The fields so far make up the short form of a line record. A field added above this point
  // breaks the assert and moves the whole tail.
  assert(out.size() == kShortPlotLineBytes && "line fields before next");
}

static void PutLineTail(ByteWriter& out, const PlotInfoRec& l) {
  out.PutZeros(kPlotRecordsLinkBytes);  // next
  out.PutI32(l.PlotTableID);
  out.PutBool(l.PlotAllRowsinTable);
  out.PutBool(l.IdenticalUpperandLowerUncertainty);
  out.PutI16(l.BarOffset);
  out.PutU8(l.BarPlotNo);
  PutBools(out, l.doAltUnits, 1);
  // Spare bytes are carried over from entry 0 on, so that what a file held in them is not lost.
  PutBytes(out, l.ExtraB, 0);
  out.PutZeros(kPlotRecordsLinkBytes);  // MTRDataPtr: the table ID says it
  out.PutI16(l.XScale);
  out.PutI16(l.ContourVarNo);
  PutExtendeds(out, l.Interval);
  out.PutI16(l.ContourColorVarNo);
  out.PutI16(l.AnimateOrder);
  PutI16s(out, l.ErrorBarButtonNo, 1);
  PutLinks(out, l.MUncertainty);
  PutI16s(out, l.ErrorBarTableNo, 1);
  PutI16s(out, l.ErrorBarColumnNo, 1);
  out.PutCounted(CutText(l.ContourVarAxisName, kNameCapacity), kNameCapacity);
  out.PutCounted(CutText(l.ContourColorVarName, kNameCapacity), kNameCapacity);
  // Four constants at index 1 to 4; entry 0 is left out of the record.
  for (std::size_t i = 1; i <= 4; ++i) out.PutExtended(l.UncertValueConst[i]);
  PutI16s(out, l.ErrorBarTableIDNo, 1);
  PutNames(out, l.AxisUnits);
  out.PutCounted(CutText(l.XtraString, kXtraStringCapacity),
                 kXtraStringCapacity);
}

// Fills the plain fields of `l` but none of its arrays. Which uncertainty arrays belong to the
// line is handed back in `links`, since an empty vector in `l` could not tell an absent array from
// one still to be read.
static void GetLineHead(ByteReader& in, PlotInfoRec& l,
                        StoredLineLinks& links) {
  l.NPts = in.GetI16();
  // Two links of 4 bytes, the 8 bytes that PutLinks wrote for XYData.
  in.Skip(2 * kPlotRecordsLinkBytes);  // XYData
  // The byte is taken over as it stands, whatever its value; a caller that depends on a known plot
  // type has to test it.
  l.PlotType = static_cast<PlotTypeInd>(in.GetU8());
  l.DoSpline = in.GetU8();
  GetBytes(in, l.LogLinear, 1);
  GetBools(in, l.GridLines, 1);
  GetExtendeds(in, l.MinV);
  GetExtendeds(in, l.MaxV);
  l.FirstRun = in.GetI16();
  l.LastRun = in.GetI16();
  GetI16s(in, l.AxisVar, 1);
  GetI16s(in, l.MajorTicks, 1);
  GetNames(in, l.AxisName);
  l.ConstValue = in.GetReal48();
  l.CanSmooth = in.GetU8();
  GetBools(in, l.Ticksat239, 1);
  GetBools(in, l.DoUncertainty, 1);
  GetLinks(in, links.Uncertainty);
  for (std::int32_t* v : {&l.TableNo, &l.YScale, &l.PlotNo}) *v = in.GetI16();
  GetI16s(in, l.PlotDigits, 1);
  GetBytes(in, l.Style, 1);
  GetI16s(in, l.MinorTicks, 1);
  // Collects addresses so that one loop can assign to the fields; a list of plain values would
  // only fill copies.
  for (std::int32_t* v : {&l.SymbolSize, &l.SymbolShowEvery, &l.LineNo,
                          &l.SymbolNo, &l.ColorNo}) {
    *v = in.GetI16();
  }
  l.HotWire = in.GetBool();
  GetI16s(in, l.ZeroLine, 1);
}

static void GetLineTail(ByteReader& in, PlotInfoRec& l,
                        StoredLineLinks& links) {
  // Line records do not chain to each other through this slot after reading; its content is passed
  // over.
  in.Skip(kPlotRecordsLinkBytes);  // next
  l.PlotTableID = in.GetI32();
  l.PlotAllRowsinTable = in.GetBool();
  l.IdenticalUpperandLowerUncertainty = in.GetBool();
  l.BarOffset = in.GetI16();
  l.BarPlotNo = in.GetU8();
  GetBools(in, l.doAltUnits, 1);
  GetBytes(in, l.ExtraB, 0);
  in.Skip(kPlotRecordsLinkBytes);  // MTRDataPtr
  l.XScale = in.GetI16();
  l.ContourVarNo = in.GetI16();
  GetExtendeds(in, l.Interval);
  l.ContourColorVarNo = in.GetI16();
  l.AnimateOrder = in.GetI16();
  GetI16s(in, l.ErrorBarButtonNo, 1);
  // The second pair of marks, kept apart from the Uncertainty pair that the head delivers.
  GetLinks(in, links.MUncertainty);
  GetI16s(in, l.ErrorBarTableNo, 1);
  GetI16s(in, l.ErrorBarColumnNo, 1);
  l.ContourVarAxisName = in.GetCounted(kNameCapacity);
  l.ContourColorVarName = in.GetCounted(kNameCapacity);
  for (std::size_t i = 1; i <= 4; ++i) l.UncertValueConst[i] = in.GetExtended();
  GetI16s(in, l.ErrorBarTableIDNo, 1);
  GetNames(in, l.AxisUnits);
  l.XtraString = in.GetCounted(kXtraStringCapacity);
}

// ------------------------------------------------------------ texts

static void PutText(ByteWriter& out, const PlotTextRec& t) {
  // A text record holds two strings, this one of at most 80 characters here and the longer theText
  // at the very end.
  out.PutCounted(CutText(t.theText80, kPlotRecordsCaptionCapacity),
                 kPlotRecordsCaptionCapacity);
  PutSmallRect(out, t.theRect);
  // Zeros keep the slot's 4 bytes, so the copy rectangle behind it stays at its place.
  out.PutZeros(kPlotRecordsLinkBytes);  // HF
  PutSmallRect(out, t.myCopyRect);
  for (const std::int32_t v : {t.LegendPlotNo, t.ColorNo, t.SizeNo, t.FontNo}) {
    out.PutI16(v);
  }
  out.PutSingle(t.MarkIt);
  out.PutI16(t.StyleNo);
  out.PutBool(t.Opaque);
  out.PutBool(t.Box);
  out.PutU8(static_cast<std::uint8_t>(t.Orientation));
  out.PutI16(t.Angle);
  for (const bool b :
       {t.Selected, t.AlignB, t.isAppend, t.isPolarLabel, t.PolarMoved}) {
    out.PutBool(b);
  }
  PutBytes(out, t.ExtraBPT, 0);
  for (const bool b : {t.ShowVarName, t.ShowVarUnits, t.AutoVarUpdate}) {
    out.PutBool(b);
  }
  for (const std::int32_t v :
       {t.VarNo, t.IsAxisTitle, t.HoldWidth, t.AnimateOrder, t.PointNo}) {
    out.PutI16(v);
  }
  for (const std::int32_t v : t.ExtraI) out.PutI32(v);
  out.PutI16(t.PointOffsetX);
  out.PutI16(t.PointOffsetY);
  // theText comes after the compatible part, so a new field before it would break that part's
  // size. Like the other asserts here, it is compiled out when NDEBUG is defined.
  assert(out.size() == kCompatibleTextRecBytes && "text fields before theText");
  // A text longer than kShortTextCapacity loses its end in the stored record.
  out.PutCounted(CutText(t.theText, kShortTextCapacity), kShortTextCapacity);
}

// Sets the fields in the order PutText wrote them, both strings included, so a record that was
// moved from can be filled again. Walk in PlotClipboard.cpp relies on this when it uses one record
// for its whole loop.
static void GetText(ByteReader& in, PlotTextRec& t) {
  t.theText80 = in.GetCounted(kPlotRecordsCaptionCapacity);
  t.theRect = GetSmallRect(in);
  in.Skip(kPlotRecordsLinkBytes);  // HF
  t.myCopyRect = GetSmallRect(in);
  for (std::int32_t* v : {&t.LegendPlotNo, &t.ColorNo, &t.SizeNo, &t.FontNo}) {
    *v = in.GetI16();
  }
  t.MarkIt = in.GetSingle();
  t.StyleNo = in.GetI16();
  t.Opaque = in.GetBool();
  t.Box = in.GetBool();
  // Cast without a range test, as with the other enum bytes of these records.
  t.Orientation = static_cast<OrientationType>(in.GetU8());
  t.Angle = in.GetI16();
  for (bool* b :
       {&t.Selected, &t.AlignB, &t.isAppend, &t.isPolarLabel, &t.PolarMoved}) {
    *b = in.GetBool();
  }
  GetBytes(in, t.ExtraBPT, 0);
  for (bool* b : {&t.ShowVarName, &t.ShowVarUnits, &t.AutoVarUpdate}) {
    *b = in.GetBool();
  }
  for (std::int32_t* v :
       {&t.VarNo, &t.IsAxisTitle, &t.HoldWidth, &t.AnimateOrder, &t.PointNo}) {
    *v = in.GetI16();
  }
  for (std::int32_t& v : t.ExtraI) v = in.GetI32();
  t.PointOffsetX = in.GetI16();
  t.PointOffsetY = in.GetI16();
  t.theText = in.GetCounted(kShortTextCapacity);
}

// ------------------------------------------------------------ objects

static void PutObject(ByteWriter& out, const PlotObjectRec& o) {
  // The kind comes first in the image. It decides what follows the record on the clipboard: a
  // point array for a polyline, a length and bytes for a picture, nothing for the rest.
  out.PutU8(static_cast<std::uint8_t>(o.ObjectType));
  out.PutI16(o.LineNo);
  out.PutI16(o.oldColorNo);
  PutSmallRect(out, o.theRect);
  out.PutI32(o.LineColor);
  out.PutI32(o.FillColor);
  for (const std::int32_t v : {o.LineColorVarNo, o.FillColorVarNo, o.Angle,
                               o.AngleVarNo, o.NPts, o.SelectedPt}) {
    out.PutI16(v);
  }
  // The points are not in the record. They travel as a separate array made by
  // EncodePolyLinePoints, and NPts above is stored as the object has it.
  out.PutZeros(kPlotRecordsLinkBytes);  // Pts
  out.PutI16(o.LineVarNo);
  out.PutI16(o.TransparentVarNo);
  out.PutBool(o.FlipHoriz);
  out.PutBool(o.FlipVert);
  PutBytes(out, o.ExtraPORSI, 0);
  out.PutI16(o.DiagPlotWindowNo);
  out.PutU8(static_cast<std::uint8_t>(o.ArrowHead));
  for (const bool b : {o.Selected, o.Locked, o.SingleArrow}) out.PutBool(b);
  for (const std::int32_t v :
       {o.WindowNo, o.Curvature, o.AlignID, o.FillStyleVarNo, o.FillStyleNo}) {
    out.PutI16(v);
  }
  PutSmallRect(out, o.myCopyRect);
  for (const bool b : {o.NormalizeH, o.NormalizeV, o.isTransparent,
                       o.AutoSizeRTF, o.AnimateSkip}) {
    out.PutBool(b);
  }
  out.PutI16(o.HideVarNo);
  out.PutBool(o.Hide);
  PutI16s(out, o.VarNo, 1);
  out.PutI16(o.AnimateOrder);
  out.PutBool(o.IsZoomPlotObj);
  out.PutBool(o.Smooth);
  out.PutSingle(o.AspectRatio);
  out.PutZeros(2 * kPlotRecordsLinkBytes);  // aRichEd, GroupList
  // The size member is stored as it stands and not worked out from aMeta; the clipboard writes a
  // length of its own in front of the picture's bytes.
  out.PutI32(o.aMetaSize);
  out.PutZeros(kPlotRecordsLinkBytes);  // aMeta
  // The compatible part ends with the aMeta slot; the copy points' slot, the rotated corners and
  // the two hold flags lie behind it.
  assert(out.size() == kCompatibleObjectRecBytes && "object fields to aMeta");
  out.PutZeros(kPlotRecordsLinkBytes);  // CopyPts
  for (const PlotPoint& p : o.RotatedRect) PutPoint(out, p);
  out.PutZeros(kPlotRecordsLinkBytes);  // InGroup
  out.PutBool(o.HoldLocked);
  out.PutBool(o.HoldHidden);
}

static void GetObject(ByteReader& in, PlotObjectRec& o) {
  // May give a number outside the enum; KnownKind in PlotClipboard.cpp refuses such an object
  // before its kind is used.
  o.ObjectType = static_cast<PlotObjecttype>(in.GetU8());
  o.LineNo = in.GetI16();
  o.oldColorNo = in.GetI16();
  o.theRect = GetSmallRect(in);
  o.LineColor = in.GetI32();
  o.FillColor = in.GetI32();
  // NPts arrives unchecked and can be negative or larger than a point array holds, so a caller has
  // to bound it before using it as a count.
  for (std::int32_t* v : {&o.LineColorVarNo, &o.FillColorVarNo, &o.Angle,
                          &o.AngleVarNo, &o.NPts, &o.SelectedPt}) {
    *v = in.GetI16();
  }
  in.Skip(kPlotRecordsLinkBytes);  // Pts
  o.LineVarNo = in.GetI16();
  o.TransparentVarNo = in.GetI16();
  o.FlipHoriz = in.GetBool();
  o.FlipVert = in.GetBool();
  GetBytes(in, o.ExtraPORSI, 0);
  o.DiagPlotWindowNo = in.GetI16();
  o.ArrowHead = static_cast<ArrowHeadType>(in.GetU8());
  for (bool* b : {&o.Selected, &o.Locked, &o.SingleArrow}) *b = in.GetBool();
  for (std::int32_t* v : {&o.WindowNo, &o.Curvature, &o.AlignID,
                          &o.FillStyleVarNo, &o.FillStyleNo}) {
    *v = in.GetI16();
  }
  o.myCopyRect = GetSmallRect(in);
  for (bool* b : {&o.NormalizeH, &o.NormalizeV, &o.isTransparent,
                  &o.AutoSizeRTF, &o.AnimateSkip}) {
    *b = in.GetBool();
  }
  o.HideVarNo = in.GetI16();
  o.Hide = in.GetBool();
  GetI16s(in, o.VarNo, 1);
  o.AnimateOrder = in.GetI16();
  o.IsZoomPlotObj = in.GetBool();
  o.Smooth = in.GetBool();
  o.AspectRatio = in.GetSingle();
  in.Skip(2 * kPlotRecordsLinkBytes);  // aRichEd, GroupList
  o.aMetaSize = in.GetI32();
  // Covers two slots at once, although PutObject writes them on either side of its size assert: 8
  // bytes in all.
  in.Skip(2 * kPlotRecordsLinkBytes);  // aMeta, CopyPts
  for (PlotPoint& p : o.RotatedRect) p = GetPoint(in);
  in.Skip(kPlotRecordsLinkBytes);  // InGroup
  o.HoldLocked = in.GetBool();
  o.HoldHidden = in.GetBool();
}

// ------------------------------------------------------------ settings

// The 3-D view's panel in the settings' ten spare bytes (its check
// boxes) and seven spare integers (its track bars), in this order.
static std::array<std::uint8_t*, 10> View3DBytes(View3DState& v) {
  // The pointers lead into `v` and hold only as long as it lives. Writer and reader go through
  // this one list, so their order cannot drift apart; reordering it would change the meaning of
  // files already saved.
  return {&v.XGridPlane,  &v.YGridPlane, &v.ZGridPlane,     &v.AxisLabels,
          &v.Perspective, &v.ShowAxes,   &v.GridLines,      &v.Colour,
          &v.SpareBytes[0], &v.SpareBytes[1]};
}

// The same arrangement for the numbers: seven pointers into `v`, with the spare one last so that
// the stored block keeps its length.
static std::array<std::int32_t*, 7> View3DInts(View3DState& v) {
  return {&v.XGridPosition, &v.YGridPosition, &v.ZGridPosition,
          &v.FocalLength,   &v.Resolution,    &v.ColourBar,
          &v.SpareInt};
}

// Takes the state by value because View3DBytes needs an object it may change, while the settings
// being written are const.
static void PutView3DBytes(ByteWriter& out, View3DState v) {
  for (const std::uint8_t* b : View3DBytes(v)) out.PutU8(*b);
}

// By value for the same reason as PutView3DBytes.
static void PutView3DInts(ByteWriter& out, View3DState v) {
  for (const std::int32_t* i : View3DInts(v)) out.PutI32(*i);
}


static void PutSettingsHead(ByteWriter& out, const PlotWInfoRec& w) {
  PutSmallRect(out, w.PlotClipRect);
  for (const std::int32_t v : {w.XDotsinInch, w.YDotsinInch, w.SubstanceNo}) {
    out.PutI16(v);
  }
  // The settings' arrays are mostly stored from entry 0, unlike those of a plot line; MinMaxVarNo
  // in the tail is the exception and starts at 1.
  PutBools(out, w.AutoAxisScaling, 0);
  out.PutI16(w.PlotWindowBackgroundColor);
  // Four arrays one after the other, each written in full before the next begins, not interleaved
  // by axis.
  for (const auto* a :
       {&w.AxisColorNo, &w.AxisStyleNo, &w.AxisFontNo, &w.AxisSizeNo}) {
    PutI16s(out, *a, 0);
  }
  out.PutI16(w.BorderColorNo);
  out.PutBool(w.BorderPenThick);
  for (const std::int32_t v :
       {w.TickWidth, w.MajorTickSize, w.MinorTickSize, w.GridLineNo,
        w.GridLineColorNo, w.ToolBar_Left, w.ToolBar_Top}) {
    out.PutI16(v);
  }
  out.PutU8(w.UnitSettings);
  for (const bool b : {w.ShowDescriptionHint, w.PrintDescription, w.UnUsed}) {
    out.PutBool(b);
  }
  // The window's plot lines are not reachable from its stored settings; this slot for the first of
  // them is left zero.
  out.PutZeros(kPlotRecordsLinkBytes);  // FirstPlotInfo
  for (const bool b :
       {w.BandedLegend, w.ShowToolBar, w.PrintSelected, w.HoldPrintSelected}) {
    out.PutBool(b);
  }
  out.PutCounted(CutText(w.Description, kShortTextCapacity),
                 kShortTextCapacity);
  out.PutI32(w.ID);
  // The 3-D panel is stored in two places: its bytes here and its integers further down, between
  // ShiftAxis and ScaleAxisBy. GetSettings must pick them up at the same two points.
  PutView3DBytes(out, w.View3D);
  out.PutBool(w.SidebySideBars);
  PutBools(out, w.ReverseScale, 0);
  out.PutU8(w.Animate);
  out.PutI16(w.PlotWindowHeight);
  out.PutI16(w.PlotWindowWidth);
  PutI16s(out, w.ShiftAxis, 0);
  PutView3DInts(out, w.View3D);
  PutI16s(out, w.ScaleAxisBy, 0);
  PutI16s(out, w.Angle, 0);
  for (const std::int32_t v :
       {w.AnimateInterval, w.AnimatePanelLeft, w.AnimatePanelTop}) {
    out.PutI16(v);
  }
  out.PutI32(w.TabColor);
  // The head ends with the tab colour and has the size of the compatible form; later additions
  // belong in the tail so that this size stays.
  assert(out.size() == kCompatibleWInfoRecBytes && "settings to TabColor");
}

static void PutSettingsTail(ByteWriter& out, const PlotWInfoRec& w) {
  PutI16s(out, w.MinMaxVarNo, 1);
  out.PutCounted(CutText(w.UserCaption, kPlotRecordsCaptionCapacity),
                 kPlotRecordsCaptionCapacity);
  for (const std::int32_t v : w.PlotWInfoXXInts) out.PutI32(v);
  // The spare flags, like the spare integers before them and the two strings behind, are written
  // back as they were read.
  PutBools(out, w.PlotWInfoXXBools, 0);
  out.PutCounted(CutText(w.PlotWInfoXXStr1, kShortTextCapacity),
                 kShortTextCapacity);
  out.PutCounted(CutText(w.PlotWInfoXXStr2, kShortTextCapacity),
                 kShortTextCapacity);
}

// Reads head and tail in a single run. The writer is split in two only so that it can assert the
// size between them; the bytes have no mark at that point.
static void GetSettings(ByteReader& in, PlotWInfoRec& w) {
  w.PlotClipRect = GetSmallRect(in);
  for (std::int32_t* v : {&w.XDotsinInch, &w.YDotsinInch, &w.SubstanceNo}) {
    *v = in.GetI16();
  }
  GetBools(in, w.AutoAxisScaling, 0);
  w.PlotWindowBackgroundColor = in.GetI16();
  for (auto* a :
       {&w.AxisColorNo, &w.AxisStyleNo, &w.AxisFontNo, &w.AxisSizeNo}) {
    GetI16s(in, *a, 0);
  }
  w.BorderColorNo = in.GetI16();
  w.BorderPenThick = in.GetBool();
  for (std::int32_t* v :
       {&w.TickWidth, &w.MajorTickSize, &w.MinorTickSize, &w.GridLineNo,
        &w.GridLineColorNo, &w.ToolBar_Left, &w.ToolBar_Top}) {
    *v = in.GetI16();
  }
  w.UnitSettings = in.GetU8();
  for (bool* b : {&w.ShowDescriptionHint, &w.PrintDescription, &w.UnUsed}) {
    *b = in.GetBool();
  }
  in.Skip(kPlotRecordsLinkBytes);  // FirstPlotInfo
  for (bool* b : {&w.BandedLegend, &w.ShowToolBar, &w.PrintSelected,
                  &w.HoldPrintSelected}) {
    *b = in.GetBool();
  }
  w.Description = in.GetCounted(kShortTextCapacity);
  w.ID = in.GetI32();
  // Assigns straight into w.View3D through the pointers, so it has to work on the member itself
  // and not on a copy.
  for (std::uint8_t* b : View3DBytes(w.View3D)) *b = in.GetU8();
  w.SidebySideBars = in.GetBool();
  GetBools(in, w.ReverseScale, 0);
  w.Animate = in.GetU8();
  w.PlotWindowHeight = in.GetI16();
  w.PlotWindowWidth = in.GetI16();
  GetI16s(in, w.ShiftAxis, 0);
  for (std::int32_t* i : View3DInts(w.View3D)) *i = in.GetI32();
  GetI16s(in, w.ScaleAxisBy, 0);
  GetI16s(in, w.Angle, 0);
  for (std::int32_t* v :
       {&w.AnimateInterval, &w.AnimatePanelLeft, &w.AnimatePanelTop}) {
    *v = in.GetI16();
  }
  w.TabColor = in.GetI32();
  // The first field behind the compatible part. From here on the order is that of PutSettingsTail.
  GetI16s(in, w.MinMaxVarNo, 1);
  w.UserCaption = in.GetCounted(kPlotRecordsCaptionCapacity);
  for (std::int32_t& v : w.PlotWInfoXXInts) v = in.GetI32();
  GetBools(in, w.PlotWInfoXXBools, 0);
  w.PlotWInfoXXStr1 = in.GetCounted(kShortTextCapacity);
  w.PlotWInfoXXStr2 = in.GetCounted(kShortTextCapacity);
}

}  // namespace kyv

// The head has to be written before the tail: its assert compares the bytes written from the start
// of the image.
std::vector<std::uint8_t> kyv::EncodePlotInfoRec(const PlotInfoRec& line) {
  ByteWriter out;
  PutLineHead(out, line);
  PutLineTail(out, line);
  assert(out.size() == kPlotInfoRecBytes && "stored line size");
  return out.Take();
}

// The image must hold at least kPlotInfoRecBytes; bytes beyond that are ignored. Members that the
// image does not carry, such as the data arrays and entry 0 of the arrays indexed from 1, keep
// what `line` had before. On false, `line` may be partly filled.
bool kyv::DecodePlotInfoRec(std::span<const std::uint8_t> image,
                            PlotInfoRec& line, StoredLineLinks& links) {
  assert(image.size() >= kPlotInfoRecBytes && "a whole line image");
  ByteReader in(image);
  GetLineHead(in, line, links);
  GetLineTail(in, line, links);
  return in.ok();
}

// Gives the same number of bytes for a short caption as for a long one, which is what lets Walk
// divide the bytes left by the record size.
std::vector<std::uint8_t> kyv::EncodePlotTextRec(const PlotTextRec& text) {
  ByteWriter out;
  PutText(out, text);
  assert(out.size() == kPlotTextRecBytes && "stored text size");
  return out.Take();
}

// A caller cutting records out of a longer block must hand over a whole one; the assert states
// that rule but does not enforce it in a build with NDEBUG.
bool kyv::DecodePlotTextRec(std::span<const std::uint8_t> image,
                            PlotTextRec& text) {
  assert(image.size() >= kPlotTextRecBytes && "a whole text image");
  ByteReader in(image);
  GetText(in, text);
  return in.ok();
}

// Gives the bare record. A polyline's points and a picture's bytes have to be added by the caller,
// as WritePlotClipboard does.
std::vector<std::uint8_t> kyv::EncodePlotObjectRec(
    const PlotObjectRec& object) {
  ByteWriter out;
  PutObject(out, object);
  assert(out.size() == kPlotObjectRecBytes && "stored object size");
  return out.Take();
}

// Tells whether the bytes could be read, not whether their values make sense: kind and point count
// are left for the caller to judge, and `object` gets neither points nor picture bytes.
bool kyv::DecodePlotObjectRec(std::span<const std::uint8_t> image,
                              PlotObjectRec& object) {
  assert(image.size() >= kPlotObjectRecBytes && "a whole object image");
  ByteReader in(image);
  GetObject(in, object);
  return in.ok();
}

// PutSettingsTail has no size check of its own, so a slip there shows up in the assert on the
// total below.
std::vector<std::uint8_t> kyv::EncodePlotWInfoRec(
    const PlotWInfoRec& settings) {
  ByteWriter out;
  PutSettingsHead(out, settings);
  PutSettingsTail(out, settings);
  assert(out.size() == kPlotWInfoRecBytes && "stored settings size");
  return out.Take();
}

// Expects the full record, tail included; an image that ends after the compatible part does not
// meet the size asserted here.
bool kyv::DecodePlotWInfoRec(std::span<const std::uint8_t> image,
                             PlotWInfoRec& settings) {
  assert(image.size() >= kPlotWInfoRecBytes && "a whole settings image");
  ByteReader in(image);
  GetSettings(in, settings);
  return in.ok();
}

// The array has one fixed size. Points past kPolyLinePoints are dropped and missing ones are
// filled up with zeros.
std::vector<std::uint8_t> kyv::EncodePolyLinePoints(
    const std::vector<PlotPoint>& points) {
  ByteWriter out;
  out.Reserve(kPolyLineBytes);
  const std::size_t n =
      std::min(points.size(), static_cast<std::size_t>(kPolyLinePoints));
  for (std::size_t i = 0; i < n; ++i) PutPoint(out, points[i]);
  // A point takes 8 bytes, so three points leave kPolyLineBytes less 24 to fill. The limit on n
  // keeps this unsigned difference from wrapping.
  out.PutZeros(kPolyLineBytes - out.size());
  return out.Take();
}

// Returns kPolyLinePoints points whatever was in use when they were stored, the zero filling
// included. How many of them count has to come from elsewhere, such as the object's NPts.
std::vector<kyv::PlotPoint> kyv::DecodePolyLinePoints(
    std::span<const std::uint8_t> bytes) {
  assert(bytes.size() >= kPolyLineBytes && "a whole point array");
  ByteReader in(bytes);
  std::vector<PlotPoint> points(kPolyLinePoints);
  for (PlotPoint& p : points) p = GetPoint(in);
  return points;
}
