// XYZRecordWriter.cpp - the band and 3-D records written for a new or
// updated X-Y-Z plot, and the 3-D view preset.
#include "plots/xyz/XYZRecordWriter.h"

#include <cassert>
#include <cmath>

#include "plots/model/PlotList.h"
#include "plots/model/PlotRecs.h"
#include "plots/model/XYZRecords.h"
#include "plots/xyz/XYZGridding.h"

namespace kyv {

// The set-up's choices follow this mark in a band record.
static constexpr Real kSetupMark = 999.0L;
// Entries count from 0, so the index of the first data entry is also the number of header entries
// before it.
static constexpr std::int64_t k3DHeaderEntries = k3DFirstData;

// Gives both arrays of `line` `n` entries of 0.
static void SizeRecord(PlotInfoRec& line, std::int64_t n) {
  // NPts is the length of each array, not of both together. The assign calls discard earlier
  // contents, so an entry that is not written afterwards reads 0.
  line.NPts = static_cast<std::int32_t>(n);
  line.XYData[1].assign(static_cast<std::size_t>(n), 0.0L);
  line.XYData[2].assign(static_cast<std::size_t>(n), 0.0L);
}

// Needs SizeRecord to have run on `line` first; an entry beyond that size has no slot to write to.
static void Put(PlotInfoRec& line, XYZArray array, std::int64_t entry,
                Real value) {
  Real* slot = XYZEntryPtr(line, array, entry);
  assert(slot != nullptr && "the record was sized for every entry written");
  *slot = value;
}

// Falls back to `otherwise` when the record does not hold the entry.
static Real Get(const PlotInfoRec& line, XYZArray array, std::int64_t entry,
                Real otherwise) {
  return XYZEntry(line, array, entry).value_or(otherwise);
}

// X and Y entries 0..2 of both records: cells, first and last x and y.
static void PutGridFrame(PlotInfoRec& line, Real cells) {
  // MinV and MaxV hold x at index 1 and y at index 2, and must be set before a record is built.
  Put(line, XYZArray::X, kBandCellsX, cells);
  Put(line, XYZArray::Y, kBandCellsY, cells);
  Put(line, XYZArray::X, kBandFirstX, line.MinV[1]);
  Put(line, XYZArray::Y, kBandFirstY, line.MinV[2]);
  Put(line, XYZArray::X, kBandLastX, line.MaxV[1]);
  Put(line, XYZArray::Y, kBandLastY, line.MaxV[2]);
}

// The magnitude is the spacing and the sign says whether arrows are shown: 5 becomes -5 without a
// gradient. Taking the absolute value first makes the result independent of the sign already
// stored.
static Real SignedArrows(Real spacing, bool gradient) {
  return gradient ? std::fabs(spacing) : -std::fabs(spacing);
}

// `existing` must not be the same record as `line`: sizing `line` zeroes it before the old
// settings are read.
void StoreBandedGrid(const XYZGrid& grid, PlotInfoRec& line,
                     const ContourLevelSetup& levels,
                     const std::array<std::int32_t, 4>& axis_vars,
                     bool gradient, PlotInfoRec* existing) {
  const std::int32_t n = grid.NX;
  // The last node's entry plus 1 turns an index into a count.
  SizeRecord(line, BandNodeEntry(n, n, n) + 1);
  PutGridFrame(line, n);
  // Both bounds are inclusive because n intervals have n + 1 nodes: n = 2 gives 9 nodes.
  for (std::int32_t i = 0; i <= n; ++i)
    for (std::int32_t j = 0; j <= n; ++j)
      Put(line, XYZArray::X, BandNodeEntry(i, j, n), grid.ZAt(i, j));
  Put(line, XYZArray::Y, kBandLowLevel, levels.First);
  Put(line, XYZArray::Y, kBandHighLevel, levels.Last);
  Put(line, XYZArray::Y, kBandLevelStep, levels.Interval);
  for (std::size_t k = 0; k < axis_vars.size(); ++k)
    Put(line, XYZArray::Y, kBandAxisVars + static_cast<std::int64_t>(k),
        axis_vars[k]);
  // The band settings: a new plot's, or those the plot's record keeps.
  struct Setting {
    std::int32_t entry;
    Real fresh;
  };
  static constexpr Setting kSettings[] = {
      {kBandColourScheme, kNewBandScheme}, {kBandArrows, kNewArrowSpacing},
      {kBandKept, kNewBandKept},           {kBandArrowLength, kNewArrowLength},
      {kBandArrowHead, kNewArrowHead},     {kBandWithArrows, kNewLinesOverBands},
  };
  for (const Setting& s : kSettings) {
    // An old record without this entry gets the new plot's value instead.
    const Real value = existing == nullptr
                           ? s.fresh
                           : Get(*existing, XYZArray::Y, s.entry, s.fresh);
    Put(line, XYZArray::Y, s.entry, value);
  }
  // Runs after the settings loop, which has just stored the spacing. A kept -5 becomes 5 when a
  // gradient plot is asked for.
  const Real arrows =
      SignedArrows(*XYZEntry(line, XYZArray::Y, kBandArrows), gradient);
  Put(line, XYZArray::Y, kBandArrows, arrows);
  if (existing == nullptr) return;
  // The plot's old record gets the same sign rule, but keeps its own spacing.
  if (Real* kept = XYZEntryPtr(*existing, XYZArray::Y, kBandArrows))
    *kept = SignedArrows(*kept, gradient);
}

// Call after StoreBandedGrid, which sizes the record; calling that again would wipe these entries.
void StoreBandSetupChoices(PlotInfoRec& line,
                           const std::array<std::int32_t, 4>& choices) {
  Put(line, XYZArray::Y, kBandSetupMark, kSetupMark);
  for (std::size_t k = 0; k < choices.size(); ++k)
    Put(line, XYZArray::Y, kBandSetupChoices + static_cast<std::int64_t>(k),
        choices[k]);
}

// The 20-entry header of a 3-D record of `cells` intervals.
static void Put3DHeader(PlotInfoRec& line, Real cells,
                        const Plot3DSetup& setup) {
  PutGridFrame(line, cells);
  Put(line, XYZArray::X, k3DLowZ, setup.Levels.First);
  Put(line, XYZArray::Y, k3DHighZ, setup.Levels.Last);
  Put(line, XYZArray::X, k3DLabelContours, setup.LabelContours ? 1.0L : 0.0L);
  Put(line, XYZArray::Y, k3DLevelStep, setup.Levels.Interval);
  for (std::int64_t k = 0; k < 3; ++k) {
    Put(line, XYZArray::X, k3DCamera + k, kNewCamera[k]);
    Put(line, XYZArray::Y, k3DFieldScale + k, kNewFieldScale[k]);
  }
  for (const XYZArray a : {XYZArray::X, XYZArray::Y}) {
    Put(line, a, k3DSampling, -1.0L);
    Put(line, a, k3DSampling + 1, 1.0L);
  }
  Put(line, XYZArray::X, k3DLowColour, setup.ColourMin);
  Put(line, XYZArray::Y, k3DHighColour, setup.ColourMax);
}

void Build3DSurface(const XYZGrid& grid, PlotInfoRec& line,
                    const Plot3DSetup& setup) {
  const std::int32_t n = grid.NX;
  SizeRecord(line, GridNodeEntry(k3DFirstData, n, n, n) + 1);
  line.YScale = 1;
  Put3DHeader(line, n, setup);
  const Real lo = setup.Levels.First;
  // First and Last must differ, since each height is divided by this span.
  const Real span = setup.Levels.Last - setup.Levels.First;
  const bool own_colour = !setup.ColourIsZ && !grid.Colour.empty();
  for (std::int32_t i = 0; i <= n; ++i)
    for (std::int32_t j = 0; j <= n; ++j) {
      const std::int64_t k = GridNodeEntry(k3DFirstData, i, j, n);
      // With levels 20 to 120, a Z of 45 gives 0.25. Nothing is clamped, so a Z outside the levels
      // falls below 0 or above 1.
      const Real height = (grid.ZAt(i, j) - lo) / span;
      Put(line, XYZArray::X, k, height);
      // An own colour is stored unscaled; the header's colour range gives its limits.
      Put(line, XYZArray::Y, k, own_colour ? grid.ColourAt(i, j) : height);
    }
}

// v scaled from lo..hi onto -1..1.
static Real Signed(Real v, Real lo, Real hi) {
  // On a range of 0 to 10, 7.5 gives 0.5.
  return 2 * (v - lo) / (hi - lo) - 1;
}

// NaN fails both comparisons, so a NaN sample is dropped. So is every sample when a range has
// equal bounds, where the division gives NaN or infinity.
static bool Inside(Real v) { return v >= -1 && v <= 1; }

// `y` and `z` must be at least as long as `x`, whose size drives the loop.
std::int32_t Build3DPoints(std::span<const Real> x, std::span<const Real> y,
                           std::span<const Real> z, const PointRanges& ranges,
                           PlotInfoRec& line, const Plot3DSetup& setup) {
  // Samples are collected first because both the record's size and the place of the z block depend
  // on how many are kept.
  std::vector<std::array<Real, 3>> kept;
  for (std::size_t p = 0; p < x.size(); ++p) {
    const Real xs = Signed(x[p], ranges.XMin, ranges.XMax);
    if (!Inside(xs)) continue;
    const Real ys = Signed(y[p], ranges.YMin, ranges.YMax);
    if (!Inside(ys)) continue;
    const Real zs = Signed(z[p], ranges.ZMin, ranges.ZMax);
    if (Inside(zs)) kept.push_back({xs, ys, zs});
  }
  const auto n = static_cast<std::int64_t>(kept.size());
  SizeRecord(line, k3DHeaderEntries + 2 * n);
  line.YScale = 2;
  // The frame comes from the line's MinV and MaxV while the points are scaled by `ranges`, so the
  // two should agree.
  Put3DHeader(line, 2, setup);
  for (std::int64_t k = 0; k < n; ++k) {
    const auto& p = kept[static_cast<std::size_t>(k)];
    Put(line, XYZArray::X, k3DFirstData + k, p[0]);
    Put(line, XYZArray::Y, k3DFirstData + k, p[1]);
    // The z values follow the x values in the X array: with n = 3, x takes offsets 0 to 2 and z
    // offsets 3 to 5. The matching second half of the Y array stays 0.
    Put(line, XYZArray::X, k3DFirstData + n + k, p[2]);
  }
  return static_cast<std::int32_t>(n);
}

void Preset3DView(MultiplePlotRec& plot) {
  PlotWInfoRec& w = plot.PlotWInfo;
  w.BandedLegend = false;
  View3DState& v = w.View3D;
  v.XGridPlane = 1;
  v.YGridPlane = 1;
  v.ZGridPlane = 1;
  v.AxisLabels = 0;
  v.Perspective = 0;
  v.ShowAxes = 1;
  v.Colour = 1;
  v.XGridPosition = -500;
  v.YGridPosition = -500;
  v.ZGridPosition = -500;
  v.FocalLength = 150;
  v.Resolution = 50;
  v.ColourBar = 500;
}

// The size is only stored as a request in the form record; no window is resized here.
void Preset3DView(MultiplePlotRec& plot, PlotFormRec& form) {
  Preset3DView(plot);
  form.ClientWidthRequest = k3DClientWidth;
  form.ClientHeightRequest = k3DClientHeight;
}

}  // namespace kyv
