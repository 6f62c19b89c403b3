// XYZRecords.cpp - the checked accessor of the band and 3-D records and
// the band record read for drawing.
#include "plots/model/XYZRecords.h"

#include <algorithm>

#include "plots/model/PlotMaths.h"
#include "plots/model/PlotRecs.h"

namespace kyv {

// Entries of `array` that may be read: those below NPts that it holds.
static std::int64_t Readable(const PlotInfoRec& line, XYZArray array) {
  const auto& values = line.XYData[static_cast<int>(array)];
  // A negative NPts counts as 0, and the shorter of count and array wins: NPts 50 with 40 values
  // gives 40.
  return std::min<std::int64_t>(std::max(line.NPts, 0),
                                static_cast<std::int64_t>(values.size()));
}

std::optional<Real> XYZEntry(const PlotInfoRec& line, XYZArray array,
                             std::int64_t entry) {
  // The range is checked while the index is still signed; cast first, a negative entry would turn
  // into a huge one.
  if (entry < 0 || entry >= Readable(line, array)) return std::nullopt;
  return line.XYData[static_cast<int>(array)][static_cast<std::size_t>(entry)];
}

// Points into the line's own array, so it must not be kept across a change of that array's size.
Real* XYZEntryPtr(PlotInfoRec& line, XYZArray array, std::int64_t entry) {
  if (entry < 0 || entry >= Readable(line, array)) return nullptr;
  return &line.XYData[static_cast<int>(array)][static_cast<std::size_t>(entry)];
}

std::optional<Real> XYZElement(const PlotInfoRec& line, XYZArray array,
                               std::int64_t element) {
  // Element 0 becomes entry -1 and so yields nothing.
  return XYZEntry(line, array, element - 1);
}

Real BandRecord::X(std::int32_t i) const {
  // The cast comes before the division, which would otherwise drop the fraction: with NX 10 from 0
  // to 5, column 4 lies at 2. NX must not be 0, which ReadBandRecord ensures.
  return XFirst + static_cast<Real>(i) / NX * (XLast - XFirst);
}

Real BandRecord::Y(std::int32_t j) const {
  return YFirst + static_cast<Real>(j) / NY * (YLast - YFirst);
}

Real BandRecord::Z(std::int32_t i, std::int32_t j) const {
  // ReadBandRecord checked that every node lies in the array.
  return Line->XYData[1][static_cast<std::size_t>(BandNodeEntry(i, j, NY))];
}

std::optional<BandRecord> ReadBandRecord(const PlotInfoRec& line) {
  // The two readers below dereference without a test, so the lengths must be checked before they
  // are used.
  if (Readable(line, XYZArray::Y) < kBandYEntries) return std::nullopt;
  const auto x = [&line](std::int64_t e) {
    return *XYZEntry(line, XYZArray::X, e);
  };
  const auto y = [&line](std::int64_t e) {
    return *XYZEntry(line, XYZArray::Y, e);
  };
  if (Readable(line, XYZArray::X) <= kBandFirstZ) return std::nullopt;
  BandRecord r;
  r.NX = PlotRound(x(kBandCellsX));
  r.NY = PlotRound(y(kBandCellsY));
  if (r.NX < 1 || r.NY < 1) return std::nullopt;
  // Counted in 64 bits, since the product of two large counts may exceed 32. NX 4 and NY 3 give 20
  // nodes, so 23 X entries are needed; the last node is entry 22.
  const std::int64_t nodes =
      (static_cast<std::int64_t>(r.NX) + 1) * (static_cast<std::int64_t>(r.NY) + 1);
  if (Readable(line, XYZArray::X) < nodes + kBandFirstZ) return std::nullopt;
  r.XFirst = x(kBandFirstX);
  r.XLast = x(kBandLastX);
  r.YFirst = y(kBandFirstY);
  r.YLast = y(kBandLastY);
  r.Zlo = y(kBandLowLevel);
  r.Zhi = y(kBandHighLevel);
  r.dZ = y(kBandLevelStep);
  r.Scheme = y(kBandColourScheme);
  r.Arrows = y(kBandArrows);
  r.ArrowLength = y(kBandArrowLength);
  r.ArrowHead = y(kBandArrowHead);
  r.WithArrows = y(kBandWithArrows);
  // Only borrowed: the line must outlive the record, and its Z values must not shrink meanwhile,
  // because Z reads them unchecked.
  r.Line = &line;
  return r;
}

}  // namespace kyv
