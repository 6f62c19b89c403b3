// AlignRects.h - the alignment arithmetic both the Plot and the Diagram
// window use: items seen through their rectangles, aligned on a reference
// item or a centre, or spaced equally.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "core/style/DrawingGeometry.h"
#include "plots/model/PlotRecs.h"

namespace kyv {

// Alignment choices, one per direction, as the alignment dialog returns
// them: horizontally left sides, right sides, centres; vertically tops,
// bottoms, centres.
inline constexpr int kAlignNoChange = 0;
inline constexpr int kAlignLow = 1;      // left sides / tops
inline constexpr int kAlignHigh = 2;     // right sides / bottoms
inline constexpr int kAlignCentre = 3;
inline constexpr int kAlignSpaceEqually = 4;
inline constexpr int kAlignPlotCentre = 5;  // centre of the plot area

// One item to arrange. A polyline's points move with its rectangle.
struct AlignTarget {
  SmallRect* rect = nullptr;
  PlotObjectRec* object = nullptr;  // null for a text item
  bool locked = false;              // not aligned, still spaced
  bool placed = false;              // set when equal spacing placed it
};

// Moves `items` by the horizontal and vertical choices (above). Choices 1 to 3 need `ref`, an index
// into `items`; choice 5 needs `centre`. Equal spacing takes the items in
// the order of their low edges, ties in the order of `items`.
void AlignRects(std::vector<AlignTarget>& items, std::optional<std::size_t> ref,
                int align_h, int align_v,
                std::optional<Point32> centre = std::nullopt);

}  // namespace kyv
