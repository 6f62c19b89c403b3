// PlotReadout.h - the cross-hair read-out of the shown plot: the pixel to
// value mapping of each side with its display format, the coordinates
// under the pointer (both scales, polar angle and radius, the Z of a
// banded plot, the substance's state on a property chart), and the data
// point under a press.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/model/SettingsRecs.h"
#include "core/style/DrawingGeometry.h"
#include "platform/Real.h"
#include "plots/model/PlotRecs.h"

namespace kyv {

struct MultipleTableRec;
struct PlotFormRec;
struct TDataLink;

// Per side (0 top X2, 1 bottom X1, 2 left Y1, 3 right Y2): value =
// (pixel - origin) * ScaleFactor + ScaleOffset, origin H0 for X sides and
// V0 for Y sides; on a side that is not linear the value is 10 to that.
struct CrossHairScales {
  SideArray<Real> ScaleFactor{};
  SideArray<Real> ScaleOffset{};
  SideArray<bool> IsLinear{};
  SideArray<DecForm> DForm{};
  bool HasDoubleX = false;  // a later line uses the upper X scale
  bool HasDoubleY = false;  // a later line uses a right Y scale of its own
};

// Side `side` from axis `axis` (1 X, 2 Y) of `line`.
void SetDForm(const PlotFormRec& form, const PlotInfoRec& line,
              std::size_t side, int axis, CrossHairScales& scales);

// The scales of the shown plot's sides.
CrossHairScales SetupCrossHairs(const PlotFormRec& form);

// The value of side `side` at pixel `pixel`.
Real SideValue(const PlotFormRec& form, const CrossHairScales& scales,
               std::size_t side, std::int32_t pixel);

// The status panel's text for the point `p`: a blank and the read-out,
// empty outside a polar plot's circle or where a banded plot has no Z.
std::string CoordInfo(const PlotFormRec& form, const CrossHairScales& scales,
                      Point32 p);

// The Z of a banded plot's grid at (x, y): the plane through the nearest
// node, its neighbour in x and that one's neighbour in y. None when a node
// would lie outside the grid.
std::optional<Real> BandedZ(const PlotInfoRec& band, Real x, Real y);

// The property chart's state at (x, y) appended to a read-out (each item
// "   label=value unit"); a psychrometric chart's whole read-out replaces
// `text`. The unit system, the conversion flag and the error number are
// as before afterwards.
void AppendPropertyState(const PlotFormRec& form, Real x, Real y,
                         std::string& text);

// The column of `table` that axis `axis` (1 X, 2 Y) of `line` plots:
// Parametric and Integral lines name it by its variable, the others by
// its number. Null when none.
const TDataLink* AxisColumnOf(const MultipleTableRec& table,
                              const PlotInfoRec& line, int axis);

// The status panel's text for the data point under a press at `p`: the
// first symbol of a table line within half its size, as " X=x  Y=y:  "
// and "Parametric Table 1: Row 3"; empty when none.
std::string PointUnderPointer(const PlotFormRec& form, Point32 p);

}  // namespace kyv
