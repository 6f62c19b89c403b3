// XYZRecordWriter.h - how the X-Y-Z set-up fills the band record (colour
// bands, gradient plot) and the 3-D record (surface, points) of the line
// it builds, and presets the 3-D view of a new 3-D plot. Every entry is
// written through the checked accessor of XYZRecords.h.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "platform/Real.h"

namespace kyv {

struct PlotFormRec;

struct MultiplePlotRec;
struct PlotInfoRec;
struct XYZGrid;

// The contour variable's levels of the set-up.
struct ContourLevelSetup {
  Real First = 0.0L;     // Minimum: first band boundary, Z at 0
  Real Last = 1.0L;      // Maximum
  Real Interval = 0.1L;  // Interval
};

// Band settings of a new record.
inline constexpr Real kNewBandScheme = 1.0L;  // spectrum
inline constexpr Real kNewArrowSpacing = 5.0L;
inline constexpr Real kNewBandKept = 10.0L;
inline constexpr Real kNewArrowLength = 60.0L;
inline constexpr Real kNewArrowHead = 3.0L;
inline constexpr Real kNewLinesOverBands = 1.0L;

// Fills the band record of `line` from the grid over its MinV..MaxV: the
// grid and levels, the X, Y, Z and colour variable numbers, and arrows
// shown for a gradient plot. A new plot (`existing` null) gets the new
// band settings; an update takes them from the plot's `existing` band
// record, whose arrow setting also gets the sign `gradient` asks for.
void StoreBandedGrid(const XYZGrid& grid, PlotInfoRec& line,
                     const ContourLevelSetup& levels,
                     const std::array<std::int32_t, 4>& axis_vars,
                     bool gradient, PlotInfoRec* existing);

// The mark 999 and the set-up's table choice and X, Y and Z list items,
// written at the end of building a band plot.
void StoreBandSetupChoices(PlotInfoRec& line,
                           const std::array<std::int32_t, 4>& choices);

// The 3-D record's header values besides grid counts and ranges.
struct Plot3DSetup {
  ContourLevelSetup Levels;
  bool LabelContours = false;
  Real ColourMin = 0.0L, ColourMax = 1.0L;  // the colour range in force
  // The colour variable is the Z variable: the surface takes Z's colour.
  bool ColourIsZ = true;
};

// The camera and height field of a new 3-D record.
inline constexpr std::array<Real, 3> kNewCamera = {3.0L, 4.0L, 8.0L};
inline constexpr std::array<Real, 3> kNewFieldScale = {1.0L, 1.0L, 1.0L};

// A 3-D surface record (YScale 1) of the grid over `line`'s MinV..MaxV:
// each node's Z normalised by the levels, and its colour grid value (the
// normalised Z when the colour is Z's or there is no colour grid).
void Build3DSurface(const XYZGrid& grid, PlotInfoRec& line,
                    const Plot3DSetup& setup);

// The ranges of a 3-D point plot, Minimum and Maximum of X, Y and Z.
struct PointRanges {
  Real XMin = 0.0L, XMax = 1.0L;
  Real YMin = 0.0L, YMax = 1.0L;
  Real ZMin = 0.0L, ZMax = 1.0L;
};

// A 3-D point record (YScale 2) of the samples inside the ranges (bounds
// included), each scaled to -1..1; returns how many were kept.
std::int32_t Build3DPoints(std::span<const Real> x, std::span<const Real> y,
                           std::span<const Real> z, const PointRanges& ranges,
                           PlotInfoRec& line, const Plot3DSetup& setup);

// The 3-D view of a newly built 3-D plot: grid planes, colour and axes
// shown, axis labels and perspective off, the track bars at their start
// positions; no band legend.
void Preset3DView(MultiplePlotRec& plot);

// The client area the window of a newly built 3-D plot is given [px].
inline constexpr std::int32_t k3DClientWidth = 900;
inline constexpr std::int32_t k3DClientHeight = 750;

// Preset3DView, and the plot window asked for that client area.
void Preset3DView(MultiplePlotRec& plot, PlotFormRec& form);

}  // namespace kyv
