// StoredPlots.h - the stored plot records laid out byte by byte at the
// offsets the document format gives them, independent of the record codec
// under test, and a writer of plot sections built from them.
#pragma once

#include <cstdint>
#include <vector>

#include "StoredRecords.h"
#include "platform/BinaryIO.h"
#include "platform/Real48.h"

namespace kyv {

// PlotInfoRec, 524 bytes.
namespace line_at {
// Lays out stored plot records and whole sections by hand. The namespaces give byte offsets into
// each record; the Stored functions start from a zeroed OffsetRecord and fill in a usable minimum
// at those offsets. PlotBytes then appends counts, records and values in the order of the calls
// until Take hands over the bytes. A field past a record's size is dropped, so the same offsets
// also serve the shorter stored forms.
inline constexpr std::size_t NPts = 0, XYData = 2, PlotType = 10, MinV = 16,
                             MaxV = 36, AxisVar = 60, MajorTicks = 64,
                             AxisName = 68, ConstValue = 130,
                             DoUncertainty = 139, Uncertainty = 141,
                             TableNo = 149, YScale = 151, PlotNo = 153,
                             PlotDigits = 155, Style = 159, SymbolSize = 165,
                             SymbolShowEvery = 167, LineNo = 169,
                             SymbolNo = 171, ColorNo = 173, PlotTableID = 184,
                             doAltUnits = 193, ExtraB = 195, XScale = 208,
                             Interval = 212, ErrorBarButtonNo = 236,
                             MUncertainty = 244, AxisUnits = 378,
                             XtraString = 440;
}  // namespace line_at

// PlotTextRec, 408 bytes.
namespace text_at {
// The short text takes a length byte and 80 characters, which puts theRect at 81. The long text
// runs from 152 to the record's end at 408: a length byte and 255 characters.
inline constexpr std::size_t theText80 = 0, theRect = 81, myCopyRect = 93,
                             LegendPlotNo = 101, ColorNo = 103, SizeNo = 105,
                             FontNo = 107, StyleNo = 113, Opaque = 115,
                             Selected = 120, isAppend = 122, ShowVarName = 127,
                             ShowVarUnits = 128, VarNo = 130, IsAxisTitle = 132,
                             theText = 152;
}  // namespace text_at

// PlotObjectRec, 165 bytes.
namespace object_at {
// A rectangle is four 16-bit numbers, so theRect at 5 ends where LineColor begins, at 13.
inline constexpr std::size_t ObjectType = 0, oldColorNo = 3, theRect = 5,
                             LineColor = 13, FillColor = 17, Angle = 25,
                             DiagPlotWindowNo = 51, Curvature = 59,
                             IsZoomPlotObj = 93, Smooth = 94, AspectRatio = 95,
                             aMetaSize = 107;
}  // namespace object_at

// PlotWInfoRec, 1160 bytes.
namespace settings_at {
// The list is not in offset order, as View3DInts at 369 stands before ReverseScale at 352, so a
// field's length cannot be taken from the entry behind it.
inline constexpr std::size_t PlotClipRect = 0, SubstanceNo = 12,
                             AxisColorNo = 20, ShowToolBar = 78,
                             Description = 81, View3DBytes = 341,
                             View3DInts = 369, ReverseScale = 352,
                             Animate = 356, ScaleAxisBy = 397, Angle = 405,
                             AnimateInterval = 413, TabColor = 419,
                             MinMaxVarNo = 423, UserCaption = 447;
}  // namespace settings_at

// Fills eight bytes from the given offset, in the order left, top, right, bottom.
inline void PutRect(OffsetRecord& r, std::size_t at, std::int32_t left,
                    std::int32_t top, std::int32_t right, std::int32_t bottom) {
  r.I16(at, left).I16(at + 2, top).I16(at + 4, right).I16(at + 6, bottom);
}

// A line of `n` points from table kind `table_no` on the first axis sides.
inline OffsetRecord StoredLine(std::int32_t n, std::int32_t table_no,
                               std::size_t size = 524) {
  OffsetRecord r(size);
  r.I16(line_at::NPts, n).I16(line_at::TableNo, table_no);
  r.I16(line_at::YScale, 1).I16(line_at::XScale, 1).I16(line_at::PlotNo, 1);
  // Each axis name is a length byte and 30 characters, so the second name lies 31 bytes on, at 99.
  r.Counted(line_at::AxisName, "T").Counted(line_at::AxisName + 31, "P");
  // The limits are 10-byte extended values, hence the step of 10 to the second axis.
  r.Ext(line_at::MaxV, 100.0L).Ext(line_at::MaxV + 10, 10.0L);
  r.I16(line_at::MajorTicks, 5).I16(line_at::MajorTicks + 2, 2);
  return r;
}

// A text at (10, 20, 110, 40).
inline OffsetRecord StoredText(std::string_view text, std::size_t size) {
  OffsetRecord r(size);
  // A text of 100 characters is stored here with its first 80 and in full in theText, if the
  // record has that field.
  r.Counted(text_at::theText80, text.substr(0, 80));
  PutRect(r, text_at::theRect, 10, 20, 110, 40);
  r.I16(text_at::ColorNo, 3).I16(text_at::SizeNo, 14);
  // Records of up to 152 bytes end before the long text and carry the short one alone. The length
  // byte limits the text to 255 characters.
  if (size > text_at::theText) r.Counted(text_at::theText, text);
  return r;
}

// The rectangle is 126 - 30 = 96 wide and 88 - 40 = 48 high.
inline OffsetRecord StoredObject(std::uint8_t type, std::size_t size) {
  OffsetRecord r(size);
  r.U8(object_at::ObjectType, type);
  PutRect(r, object_at::theRect, 30, 40, 126, 88);
  return r;
}

// A section being built: counts, prefixes, records and value arrays.
class PlotBytes {
 public:
  PlotBytes& I16(std::int32_t v) {
    w_.PutI16(v);
    return *this;
  }
  PlotBytes& I32(std::int32_t v) {
    w_.PutI32(v);
    return *this;
  }
  PlotBytes& Record(const OffsetRecord& r) {
    r.AppendTo(w_);
    return *this;
  }
  // A record with its size prefix.
  PlotBytes& Prefixed(const OffsetRecord& r) {
    // The prefix counts the record without itself: a line of 524 bytes adds 528 to the section.
    return I32(static_cast<std::int32_t>(r.bytes().size())).Record(r);
  }
  PlotBytes& Values(std::initializer_list<Real> values) {
    // Values are written one after the other with no count; the caller has to put that in front.
    for (const Real v : values) w_.PutExtended(v);
    return *this;
  }
  PlotBytes& Bytes(std::initializer_list<std::uint8_t> bytes) {
    for (const std::uint8_t b : bytes) w_.PutU8(b);
    return *this;
  }
  PlotBytes& Zeros(std::size_t n) {
    w_.PutZeros(n);
    return *this;
  }
  std::vector<std::uint8_t> Take() { return w_.Take(); }

 private:
  ByteWriter w_;
};

}  // namespace kyv
