// XYZRecords.h - the layout of the two plot lines whose X and Y arrays
// hold a header of settings and a grid instead of points: the band record
// (colour bands and gradient arrows) and the 3-D record (surface or
// points). Entries are named by their index counted from 0; the X-Y-Z
// set-up counts the same entries from 1 (element = entry + 1). Every
// reader and writer of these records goes through the checked accessor
// below, never indexing the arrays by hand.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/Real.h"

namespace kyv {

struct PlotInfoRec;

// The two arrays of a line (XYData[1], XYData[2]).
enum class XYZArray : int { X = 1, Y = 2 };

// Band record, X array: grid cells along x, x of the first and last grid
// column, then Z(i, j) from kBandFirstZ (see BandNodeEntry).
inline constexpr std::int32_t kBandCellsX = 0;
inline constexpr std::int32_t kBandFirstX = 1;
inline constexpr std::int32_t kBandLastX = 2;
inline constexpr std::int32_t kBandFirstZ = 3;
// Band record, Y array.
inline constexpr std::int32_t kBandCellsY = 0;
inline constexpr std::int32_t kBandFirstY = 1;
inline constexpr std::int32_t kBandLastY = 2;
inline constexpr std::int32_t kBandLowLevel = 3;   // Zlo
inline constexpr std::int32_t kBandHighLevel = 4;  // Zhi
inline constexpr std::int32_t kBandLevelStep = 5;  // dZ
// Above 0.1 rainbow, below -0.1 grey, else blue to red.
inline constexpr std::int32_t kBandColourScheme = 6;
// The X, Y, Z and colour variables of the set-up: 7..10.
inline constexpr std::int32_t kBandAxisVars = 7;
// Above 0: arrows shown; the rounded magnitude is their cell spacing.
inline constexpr std::int32_t kBandArrows = 11;
inline constexpr std::int32_t kBandKept = 12;         // kept, not drawn
inline constexpr std::int32_t kBandArrowLength = 13;  // [screen pixels]
inline constexpr std::int32_t kBandArrowHead = 14;    // [screen pixels]
// With arrows shown: above 0 the bands are drawn under them.
inline constexpr std::int32_t kBandWithArrows = 15;
// 999 when entries 21..24 hold the set-up's list choices.
inline constexpr std::int32_t kBandSetupMark = 20;
inline constexpr std::int32_t kBandSetupChoices = 21;
// The Y entries every band record holds.
inline constexpr std::int32_t kBandYEntries = 16;

// 3-D record: a 20-entry header in both arrays, data from entry 20.
inline constexpr std::int32_t k3DCellsX = 0;          // X (2 for points)
inline constexpr std::int32_t k3DCellsY = 0;          // Y (2 for points)
inline constexpr std::int32_t k3DMinX = 1;            // X
inline constexpr std::int32_t k3DMinY = 1;            // Y
inline constexpr std::int32_t k3DMaxX = 2;            // X
inline constexpr std::int32_t k3DMaxY = 2;            // Y
inline constexpr std::int32_t k3DLowZ = 3;            // X
inline constexpr std::int32_t k3DHighZ = 3;           // Y
inline constexpr std::int32_t k3DLabelContours = 4;   // X: 1 or 0
inline constexpr std::int32_t k3DLevelStep = 4;       // Y
inline constexpr std::int32_t k3DCamera = 5;          // X: x, y, z at 5..7
inline constexpr std::int32_t k3DFieldScale = 5;      // Y: x, y, z at 5..7
inline constexpr std::int32_t k3DSampling = 8;        // X and Y: lo, hi
inline constexpr std::int32_t k3DLowColour = 10;      // X
inline constexpr std::int32_t k3DHighColour = 10;     // Y
inline constexpr std::int32_t k3DFirstData = 20;

// Entry of node (i, j) of a grid of `cells_y` cells along y whose first
// node is at entry `first`: first + i (cells_y + 1) + j.
constexpr std::int64_t GridNodeEntry(std::int32_t first, std::int64_t i,
                                     std::int64_t j, std::int64_t cells_y) {
  return first + i * (cells_y + 1) + j;
}
constexpr std::int64_t BandNodeEntry(std::int64_t i, std::int64_t j,
                                     std::int64_t cells_y) {
  return GridNodeEntry(kBandFirstZ, i, j, cells_y);
}

// Entry `entry` (from 0) of `array` of `line`; nothing when it lies at or
// beyond NPts or beyond the values the array holds.
std::optional<Real> XYZEntry(const PlotInfoRec& line, XYZArray array,
                             std::int64_t entry);
// The same entry, null when it is out of range: how a writer sets it.
Real* XYZEntryPtr(PlotInfoRec& line, XYZArray array, std::int64_t entry);
// Element `element` counted from 1, as the set-up numbers them.
std::optional<Real> XYZElement(const PlotInfoRec& line, XYZArray array,
                               std::int64_t element);

// A band record as drawn, after its counts were checked.
struct BandRecord {
  std::int32_t NX = 0;  // grid cells along x
  std::int32_t NY = 0;
  Real XFirst = 0.0L, XLast = 0.0L;
  Real YFirst = 0.0L, YLast = 0.0L;
  Real Zlo = 0.0L, Zhi = 0.0L, dZ = 0.0L;
  Real Scheme = 0.0L;  // kBandColourScheme
  Real Arrows = 0.0L;  // kBandArrows
  Real ArrowLength = 0.0L;
  Real ArrowHead = 0.0L;
  Real WithArrows = 0.0L;
  const PlotInfoRec* Line = nullptr;

  // Column i and row j of the grid.
  Real X(std::int32_t i) const;
  Real Y(std::int32_t j) const;
  // Z at node (i, j), 0 <= i <= NX, 0 <= j <= NY.
  Real Z(std::int32_t i, std::int32_t j) const;
};

// The band record of `line`; nothing unless NX, NY >= 1, the X array
// holds (NX + 1)(NY + 1) + 3 entries and the Y array kBandYEntries
// (entries counted up to NPts).
std::optional<BandRecord> ReadBandRecord(const PlotInfoRec& line);

}  // namespace kyv
