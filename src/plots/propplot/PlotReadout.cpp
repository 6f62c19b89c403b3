// PlotReadout.cpp - the cross-hair read-out and the data point under a
// press.
#include "plots/propplot/PlotReadout.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <memory>

#include "core/catalog/PropertyUnits.h"
#include "core/model/DocumentArea.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/model/TableRecs.h"
#include "core/text/NumberText.h"
#include "plots/model/PlotList.h"
#include "plots/model/PlotMaths.h"
#include "plots/model/XYZRecords.h"
#include "plots/render/PlotPrimitives.h"
#include "properties/framework/PropertyFactory.h"

namespace kyv {

namespace {

// Turns a pointer position over the shown plot into text, and finds the data point whose symbol
// lies under it. SetupCrossHairs derives a factor and offset for each side of the frame; CoordInfo
// takes those scales, converts pixels through SideValue and adds the Z of a banded plot or the
// state of a property chart. For the state, AppendPropertyState sets the units, creates a property
// object and lets StateReader make one call per quantity, so a failed call drops its item and not
// the text before it. PointUnderPointer goes the other way, from table values to pixels, and needs
// no scales.
constexpr DecForm kAuto4{DecStyle::Auto, 4};
// The read-out's pi, as the angle is shown.
constexpr Real kReadoutPi = 3.14159265359L;
constexpr Real kTwoPi = 2.0L * kReadoutPi;
// An angle this far below 0 is brought into 0..2 pi.
constexpr Real kAngleSlack = 0.001L;

// CurrentPlot counts from 1, so 0 or a number past the list gives null, as does a plot without
// lines. The pointer belongs to the plot and must not outlive it.
const PlotInfoRec* FirstLine(const PlotFormRec& form) {
  const MultiplePlotRec* plot =
      form.CurrentPlot >= 1 &&
              form.CurrentPlot <= static_cast<std::int32_t>(form.PlotList.size())
          ? form.PlotList[static_cast<std::size_t>(form.CurrentPlot - 1)].get()
          : nullptr;
  if (plot == nullptr || plot->PlotInfoList.empty()) return nullptr;
  return plot->PlotInfoList.front().get();
}

const MultiplePlotRec* Shown(const PlotFormRec& form) {
  if (form.CurrentPlot < 1 ||
      form.CurrentPlot > static_cast<std::int32_t>(form.PlotList.size()))
    return nullptr;
  return form.PlotList[static_cast<std::size_t>(form.CurrentPlot - 1)].get();
}

// The quantities of the property charts.
enum class Qty { T, P, h, s, v, w };

// Ties a quantity to its label in the text, the kind its unit is looked up by and the code a
// property call expects for it as an input.
struct QtyInfo {
  const char* label;
  std::int32_t kind;  // PropUnitsText's kind; 0 the humidity ratio
  std::int32_t code;  // input code
};

QtyInfo Info(Qty q) {
  switch (q) {
    case Qty::T: return {"T", 1, kInT};
    case Qty::P: return {"P", 2, kInP};
    case Qty::h: return {"h", 3, kInH};
    case Qty::s: return {"s", 5, kInS};
    case Qty::v: return {"v", 6, kInV};
    case Qty::w: return {"w", 0, kInHumRat};
  }
  return {"", 0, 0};
}

// A chart's code (minus a property line's TableNo): its axes, whether
// the read-out labels them, and whether it shows the state.
struct ChartInfo {
  int chart = 0;  // the tens digit
  Qty x = Qty::s;
  Qty y = Qty::T;
  bool labels = false;
  bool state = false;
};

// Callers pass the negated TableNo: a line with -59 gives code 59, which has w on x and T on y,
// while 51 has them the other way round. An ordinary table line has a positive TableNo, so its
// code is negative and finds no chart.
std::optional<ChartInfo> ChartOf(std::int32_t code) {
  switch (code) {
    case 11: case 13: return ChartInfo{1, Qty::s, Qty::T, true, true};
    case 21: case 23: return ChartInfo{2, Qty::v, Qty::T, true, true};
    case 31: case 33: return ChartInfo{3, Qty::v, Qty::P, true, true};
    case 41: case 43: return ChartInfo{4, Qty::h, Qty::P, true, true};
    // Labelled like the other charts of its kind, but AppendPropertyState adds no state to it.
    case 46: return ChartInfo{4, Qty::h, Qty::P, true, false};
    case 51: return ChartInfo{5, Qty::T, Qty::w, true, true};
    case 59: return ChartInfo{5, Qty::w, Qty::T, false, true};
    case 61: case 63: return ChartInfo{6, Qty::s, Qty::h, true, true};
    case 71: return ChartInfo{7, Qty::h, Qty::T, true, true};
    case 73: return ChartInfo{7, Qty::h, Qty::T, false, true};
    default: return std::nullopt;
  }
}

bool IsPropertyPlot(const PlotFormRec& form, const PlotInfoRec& first) {
  // Both conditions are needed: a substance on the plot and a first line that carries a negated
  // chart code instead of a table kind.
  return form.Shown.PlotWInfo.SubstanceNo > 0 && first.TableNo < 0;
}

std::string UnitText(Qty q) {
  const QtyInfo i = Info(q);
  // Appended, not " " + text: GCC 12 warns of a restrict overlap there.
  std::string text = " ";
  if (i.kind != 0) text += PropUnitsText(i.kind);
  return text;
}

// The unit settings the read-out computes in: the plot's where it stored
// them, else the document's.
UnitInfoRec ReadoutUnits(std::uint8_t plot_units) {
  // Starts from the document's settings, so whatever the plot's bits do not cover keeps the
  // document's value.
  UnitInfoRec u = G().UnitInfo;
  if ((plot_units & kPlotUnitsDefined) == 0) return u;
  u.Units = (plot_units & kSIPlot) != 0 ? SI : Eng;
  u.TUnits = (plot_units & kCPlot) != 0 ? CF : KR;
  u.Specific = (plot_units & kMassPlot) != 0 ? Mass : Molar;
  // The first bit set wins, in the order Pa, kPa, MPa; with none of them set the unit is baratm.
  u.PUnits = (plot_units & kPaPlot) != 0    ? Pa
             : (plot_units & kkPPlot) != 0  ? kP
             : (plot_units & kMPaPlot) != 0 ? MPa
                                            : baratm;
  return u;
}

// Clears the error as the read-out of a state starts and however it ends.
class ErrorCleared {
 public:
  ErrorCleared() { ClearError(); }
  // Runs on every way out, early returns and exceptions included, so a failed property call leaves
  // no error pending for the rest of the program.
  ~ErrorCleared() { ClearError(); }
  ErrorCleared(const ErrorCleared&) = delete;
  ErrorCleared& operator=(const ErrorCleared&) = delete;
};

using Op = Real (PropertyObject::*)(const PropInfoItems&);

// Calls of one state: the inputs are set per call, an error leaves the
// item out.
class StateReader {
 public:
  // Keeps references only: the property object and the text must both outlive the reader.
  StateReader(PropertyObject& o, std::string& text) : o_(o), text_(text) {}

  // The quantities in `in` and the numbers in `values` pair up by position. For {T, s} with {Y,
  // X}, the first input is T with the value Y and the second is s with the value X, so changing
  // one order means changing the other.
  std::optional<Real> Of(Op op, std::initializer_list<Qty> in,
                         std::initializer_list<Real> values) {
    o_.NIndVar = static_cast<std::int32_t>(in.size());
    // Input codes of an earlier call with more inputs must not stay behind in the unused places.
    o_.VarType = {};
    PropInfoItems v{};
    std::size_t k = 0;
    for (Qty q : in) o_.VarType[k++] = Info(q).code;
    k = 0;
    for (Real x : values) v[k++] = x;
    // An error left by the previous item would otherwise make this one look failed as well.
    ClearError();
    try {
      const Real r = (o_.*op)(v);
      // A call can fail without throwing, by setting the error state or by returning an infinity
      // or NaN; both count as no value.
      if (HasError() || !std::isfinite(r)) return std::nullopt;
      return r;
    } catch (...) {
      return std::nullopt;
    }
  }

  // "   label=value unit"; false when the value failed.
  bool Show(Qty q, std::optional<Real> value) {
    if (!value) return false;
    text_ += std::string("   ") + Info(q).label + "=" +
             FormatValue(kAuto4, *value) + UnitText(q);
    return true;
  }
  void ShowQuality(std::optional<Real> x) {
    // A quality outside 0..1 is left out silently, and the items after it still follow.
    if (!x || *x < 0.0L || *x > 1.0L) return;
    text_ += "   x=" + FormatValue(kAuto4, *x);
  }

 private:
  PropertyObject& o_;
  std::string& text_;
};

// Appends the properties that the chart's two axes do not show, each computed from the two values
// under the pointer. X and Y are the axis values in chart order, so each case has to list them in
// the order of its own `in`.
void TwoPhaseChart(const ChartInfo& c, Real X, Real Y, bool ideal,
                   StateReader& r) {
  switch (c.chart) {
    case 1:
    case 2: {
      const Qty other = c.chart == 1 ? Qty::s : Qty::v;
      const auto in = {Qty::T, other};
      r.Show(Qty::P, r.Of(&PropertyObject::Pressure, in, {Y, X}));
      // For an ideal gas the enthalpy is asked for with temperature as the only input, and no
      // quality is shown.
      if (ideal) {
        r.Show(Qty::h, r.Of(&PropertyObject::Enthalpy, {Qty::T}, {Y}));
      } else {
        r.Show(Qty::h, r.Of(&PropertyObject::Enthalpy, in, {Y, X}));
        r.ShowQuality(r.Of(&PropertyObject::Quality, in, {Y, X}));
      }
      if (c.chart == 1) {
        r.Show(Qty::v, r.Of(&PropertyObject::Volume, in, {Y, X}));
      } else {
        r.Show(Qty::s, r.Of(&PropertyObject::Entropy, in, {Y, X}));
      }
      return;
    }
    case 3: {
      const auto in = {Qty::P, Qty::v};
      r.Show(Qty::T, r.Of(&PropertyObject::Temperature, in, {Y, X}));
      r.Show(Qty::h, r.Of(&PropertyObject::Enthalpy, in, {Y, X}));
      if (!ideal) r.ShowQuality(r.Of(&PropertyObject::Quality, in, {Y, X}));
      r.Show(Qty::s, r.Of(&PropertyObject::Entropy, in, {Y, X}));
      return;
    }
    case 4: {
      const auto in = {Qty::h, Qty::P};
      // The ideal gas mirrors charts 1 and 2: temperature comes from enthalpy alone, without the
      // pressure.
      r.Show(Qty::T, ideal ? r.Of(&PropertyObject::Temperature, {Qty::h}, {X})
                           : r.Of(&PropertyObject::Temperature, in, {X, Y}));
      r.Show(Qty::v, r.Of(&PropertyObject::Volume, in, {X, Y}));
      if (!ideal) r.ShowQuality(r.Of(&PropertyObject::Quality, in, {X, Y}));
      r.Show(Qty::s, r.Of(&PropertyObject::Entropy, in, {X, Y}));
      return;
    }
    case 6: {
      const auto in = {Qty::h, Qty::s};
      const bool t = r.Show(
          Qty::T, ideal ? r.Of(&PropertyObject::Temperature, {Qty::h}, {Y})
                        : r.Of(&PropertyObject::Temperature, in, {Y, X}));
      // Without a temperature the point is taken as having no state, and nothing more is asked
      // for.
      if (!t) return;
      r.Show(Qty::P, r.Of(&PropertyObject::Pressure, in, {Y, X}));
      r.Show(Qty::v, r.Of(&PropertyObject::Volume, in, {Y, X}));
      if (!ideal) r.ShowQuality(r.Of(&PropertyObject::Quality, in, {Y, X}));
      return;
    }
    case 7: {
      const auto in = {Qty::T, Qty::h};
      // The pressure plays the same part here: if it fails, the other three items are skipped.
      if (!r.Show(Qty::P, r.Of(&PropertyObject::Pressure, in, {Y, X}))) return;
      r.Show(Qty::v, r.Of(&PropertyObject::Volume, in, {Y, X}));
      r.ShowQuality(r.Of(&PropertyObject::Quality, in, {Y, X}));
      r.Show(Qty::s, r.Of(&PropertyObject::Entropy, in, {Y, X}));
      return;
    }
    default:
      return;
  }
}

// Unlike TwoPhaseChart this replaces the text instead of extending it, and only once the humidity
// is known to be valid. On every early return the caller's coordinates stay as they were.
void PsychrometricChart(const ChartInfo& c, Real X, Real Y, Real P,
                        PropertyObject& o, std::string& text) {
  // Chart 59 has its axes swapped against 51, so T and w are picked by the x quantity and the
  // calls below need not care.
  const Real T = c.x == Qty::T ? X : Y;
  const Real w = c.x == Qty::T ? Y : X;
  if (P < 0.0L) return;
  std::string out;
  StateReader r(o, out);
  const auto in = {Qty::T, Qty::w, Qty::P};
  const std::optional<Real> rh = r.Of(&PropertyObject::RelHum, in, {T, w, P});
  // A point with a relative humidity outside 0..1 is no state of moist air, so only the plain
  // coordinates remain.
  if (!rh || *rh < 0.0L || *rh > 1.0L) return;
  // The reader holds a reference to `out`, so the Show calls below append to what is assigned
  // here.
  out = "T=" + FormatValue({DecStyle::FixedDecimal, 1}, T) + UnitText(Qty::T) +
        "   w=" + FormatValue(kAuto4, w) + " " + "   rh=" +
        FormatValue({DecStyle::FixedDecimal, 3}, *rh);
  r.Show(Qty::h, r.Of(&PropertyObject::Enthalpy, in, {T, w, P}));
  const std::optional<Real> wb = r.Of(&PropertyObject::WetBulb, in, {T, w, P});
  if (wb) out += "   WB=" + FormatValue(kAuto4, *wb) + UnitText(Qty::T);
  const std::optional<Real> dp = r.Of(&PropertyObject::DewPoint, in, {T, w, P});
  if (dp) out += "   DP=" + FormatValue(kAuto4, *dp) + UnitText(Qty::T);
  r.Show(Qty::v, r.Of(&PropertyObject::Volume, in, {T, w, P}));
  text = out;
}

Real Log10OfPositive(Real v) { return Log10Safe(v); }

}  // namespace

}  // namespace kyv

// Fills one side so that value = (pixel - origin) * factor + offset. An axis from 0 to 10 over 500
// pixels gets factor 0.02 and offset 0, so 250 pixels from the origin reads 5. Reversed, it gets
// -0.02 and 10, so the origin itself reads 10.
void kyv::SetDForm(const PlotFormRec& form, const PlotInfoRec& line,
                   std::size_t side, int axis, CrossHairScales& scales) {
  const PlotWorkingCopy& s = form.Shown;
  const auto a = static_cast<std::size_t>(axis);
  // The span keeps its sign; a frame whose far end has the smaller pixel number just gets a factor
  // of the opposite sign.
  const std::int32_t span = axis == 1 ? s.HMax - s.H0 : s.VMax - s.V0;
  const bool reverse = s.PlotWInfo.ReverseScale[side];
  Real lo = line.MinV[a];
  Real hi = line.MaxV[a];
  scales.IsLinear[side] = line.LogLinear[a] == 0;
  if (!scales.IsLinear[side]) {
    // On a logarithmic axis the scale runs over exponents: 1 to 1000 over 300 pixels gives factor
    // 0.01, so pixel 100 stands for exponent 1, which SideValue turns into 10.
    lo = Log10OfPositive(lo);
    hi = Log10OfPositive(hi);
    scales.DForm[side] = kAuto4;
  } else {
    scales.DForm[side] = ChooseDecForm(5, line.MaxV[a]);
  }
  // A frame without extent gets factor 0, so each pixel reads the offset instead of dividing by
  // zero.
  scales.ScaleFactor[side] = span == 0 ? 0.0L : (hi - lo) / span;
  scales.ScaleOffset[side] = lo;
  if (reverse) {
    scales.ScaleFactor[side] = -scales.ScaleFactor[side];
    scales.ScaleOffset[side] = hi;
  }
}

// Has to run again whenever the shown plot, its frame or its scales change, as the result is a
// copy of their state. Without a plot or lines the default scales come back.
kyv::CrossHairScales kyv::SetupCrossHairs(const PlotFormRec& form) {
  CrossHairScales scales;
  const MultiplePlotRec* plot = Shown(form);
  if (plot == nullptr || plot->PlotInfoList.empty()) return scales;
  const PlotInfoRec& first = *plot->PlotInfoList.front();
  // The bottom and left sides are taken from the first line, whichever scales that line names.
  SetDForm(form, first, kSideBottom, 1, scales);
  SetDForm(form, first, kSideLeft, 2, scales);
  for (std::size_t i = 1; i < plot->PlotInfoList.size(); ++i) {
    const PlotInfoRec& line = *plot->PlotInfoList[i];
    // The first later line on the second x scale defines the top side; further ones are not looked
    // at.
    if (!scales.HasDoubleX && line.XScale == 2) {
      scales.HasDoubleX = true;
      SetDForm(form, line, kSideTop, 1, scales);
    }
    if (!scales.HasDoubleY && line.YScale == 2) {
      SetDForm(form, line, kSideRight, 2, scales);
      // A right scale equal to the left one is not shown twice.
      scales.HasDoubleY =
          scales.ScaleFactor[kSideRight] != scales.ScaleFactor[kSideLeft] ||
          scales.ScaleOffset[kSideRight] != scales.ScaleOffset[kSideLeft];
      if (!scales.HasDoubleY) break;
    }
  }
  return scales;
}

kyv::Real kyv::SideValue(const PlotFormRec& form,
                         const CrossHairScales& scales, std::size_t side,
                         std::int32_t pixel) {
  const bool x_side = side == kSideTop || side == kSideBottom;
  const std::int32_t origin = x_side ? form.Shown.H0 : form.Shown.V0;
  const Real v =
      (pixel - origin) * scales.ScaleFactor[side] + scales.ScaleOffset[side];
  // On a logarithmic side v is an exponent, and the value is 10 to that power.
  return scales.IsLinear[side] ? v : PositivePower(v, 10.0L);
}

// Estimates Z from three grid nodes: the one nearest the point, its neighbour in x on the point's
// side, and that neighbour's neighbour in y. With x from 0 to 10 and NX = 5, x = 4.6 gives fi =
// 2.3, so column 2 is nearest.
std::optional<kyv::Real> kyv::BandedZ(const PlotInfoRec& band, Real x,
                                      Real y) {
  const std::optional<BandRecord> b = ReadBandRecord(band);
  // A band without extent in x or y would make the divisions below fail.
  if (!b || b->XLast == b->XFirst || b->YLast == b->YFirst) return std::nullopt;
  const Real fi = (x - b->XFirst) / (b->XLast - b->XFirst) * b->NX;
  const Real fj = (y - b->YFirst) / (b->YLast - b->YFirst) * b->NY;
  // Must come before the rounding, because llround has no defined result for an infinity or NaN.
  if (!std::isfinite(fi) || !std::isfinite(fj)) return std::nullopt;
  const std::int64_t i = std::llround(fi);
  const std::int64_t j = std::llround(fj);
  // No Z where the plane would need a node outside the grid.
  if (i < 0 || j < 0 || i > b->NX || j > b->NY) return std::nullopt;
  // The range check above makes the narrowing lossless.
  const auto ni = static_cast<std::int32_t>(i);
  const auto nj = static_cast<std::int32_t>(j);
  // The second column lies on the side of the point. A point exactly on a node takes the lower
  // neighbour, so on the very first column or row there is none and no Z is given.
  const std::int32_t i2 = x <= b->X(ni) ? ni - 1 : ni + 1;
  const std::int32_t j2 = y <= b->Y(nj) ? nj - 1 : nj + 1;
  if (i2 < 0 || i2 > b->NX || j2 < 0 || j2 > b->NY) return std::nullopt;
  // The plane z = z0 + a (x - x0) + c (y - y0) through (i, j), (i2, j)
  // and (i2, j2).
  const Real x0 = b->X(ni), y0 = b->Y(nj), z0 = b->Z(ni, nj);
  const Real x1 = b->X(i2), z1 = b->Z(i2, nj);
  const Real y2 = b->Y(j2), z2 = b->Z(i2, j2);
  const Real a = (z1 - z0) / (x1 - x0);
  // Uses z1, not z0, because the third node shares its column with the second: at (x1, y2) the
  // plane gives z0 + (z1 - z0) + (z2 - z1) = z2.
  const Real c = (z2 - z1) / (y2 - y0);
  return z0 + a * (x - x0) + c * (y - y0);
}

// Adds to `text` the state at (x, y), which must be axis values and not pixels. Anything that
// prevents a state, from an unknown chart to a failed creation, leaves the text unchanged and no
// error set.
void kyv::AppendPropertyState(const PlotFormRec& form, Real x, Real y,
                              std::string& text) {
  const MultiplePlotRec* plot = Shown(form);
  const PlotInfoRec* first = FirstLine(form);
  if (plot == nullptr || first == nullptr) return;
  const std::optional<ChartInfo> c = ChartOf(-first->TableNo);
  if (!c || !c->state) return;
  const UnitInfoRec units = ReadoutUnits(form.Shown.PlotWInfo.UnitSettings);
  // The pointer's values and the state shown are in the plot's units.
  const PropertyCallUnits in_plot_units(units, true);
  // Declared before the property object, so it is destroyed after it and also clears an error
  // raised while the object goes away.
  const ErrorCleared cleared;
  std::unique_ptr<PropertyObject> o;
  try {
    o = CreatePropertyObject(form.Shown.PlotWInfo.SubstanceNo);
  } catch (...) {
    return;
  }
  if (o == nullptr || HasError()) return;
  o->Checking = false;
  try {
    // Chart 5 needs a third input, the pressure, which its first line carries in ConstValue.
    if (c->chart == 5) {
      PsychrometricChart(*c, x, y, first->ConstValue, *o, text);
      return;
    }
    const bool ideal = o->isIdealGas() != 0.0L;
    StateReader r(*o, text);
    TwoPhaseChart(*c, x, y, ideal, r);
  } catch (...) {
    // A failure inside leaves what was shown so far.
  }
}

// Returns an empty text when there is nothing to read out: no lines, a pointer outside the polar
// circle or a banded plot without a Z there. Other texts start with a space.
std::string kyv::CoordInfo(const PlotFormRec& form,
                           const CrossHairScales& scales, Point32 p) {
  const PlotInfoRec* first = FirstLine(form);
  if (first == nullptr) return {};
  const PlotWorkingCopy& s = form.Shown;
  if (first->PlotType == PlotTypeInd::PolarPlot) {
    // The circle's radius is half the frame's width, and its centre lies one radius in from H0 and
    // one radius down from VMax.
    const std::int32_t r = (s.HMax - s.H0) / 2;
    const Real dx = p.X - (s.H0 + r);
    // Pixels count downwards while angles count upwards, hence the reversed difference.
    const Real dy = (s.VMax + r) - p.Y;
    const Real d = std::sqrt(dx * dx + dy * dy);
    // Also keeps a zero radius away from the division d / r below.
    if (r <= 0 || d > r) return {};
    Real angle = std::atan2(dy, dx);
    // The case sets where zero lies and which way angles grow: by default from the right,
    // counterclockwise; 1 from the top, counterclockwise; 2 from the right, clockwise; 3 from the
    // top, clockwise. Straight up is pi / 2 from atan2 and becomes 0 in cases 1 and 3, and -pi /
    // 2, then 270 degrees, in case 2.
    switch (first->ZeroLine[1]) {
      case 1: angle -= kReadoutPi / 2.0L; break;
      case 2: angle = -angle; break;
      case 3: angle = -angle + kReadoutPi / 2.0L; break;
      default: break;
    }
    // The slack keeps a rounding error just below 0 from jumping to a full turn.
    if (angle < -kAngleSlack) angle += kTwoPi;
    if (angle > kTwoPi) angle -= kTwoPi;
    // The centre reads 0 and the rim MaxV[2]: 50 pixels out of a radius of 200 with a maximum of 8
    // reads 2.
    const Real radius = d / r * first->MaxV[2];
    std::string text;
    if (first->LogLinear[1] == 0) {
      text = "Angle=" +
             FormatValue({DecStyle::FixedDecimal, 0},
                         angle * 180.0L / kReadoutPi) +
             "\xB0";
    } else {
      text = "Angle=" + FormatValue(kAuto4, angle / kReadoutPi) + "*pi";
    }
    const DecForm rf =
        first->LogLinear[1] == 0 ? scales.DForm[kSideLeft] : kAuto4;
    return " " + text + "   R=" + FormatValue(rf, radius);
  }
  const Real X = SideValue(form, scales, kSideBottom, p.X);
  const Real Y = SideValue(form, scales, kSideLeft, p.Y);
  // The numbered labels appear only when a second scale is shown; a property chart's own quantity
  // names replace them below.
  std::string x_label = scales.HasDoubleX ? "X1=" : "X=";
  std::string y_label = scales.HasDoubleY ? "Y1=" : "Y=";
  std::string x_units, y_units;
  const bool property = IsPropertyPlot(form, *first);
  if (property) {
    const std::optional<ChartInfo> c = ChartOf(-first->TableNo);
    if (c && c->labels) {
      x_label = std::string(Info(c->x).label) + "=";
      y_label = std::string(Info(c->y).label) + "=";
      x_units = UnitText(c->x);
      y_units = UnitText(c->y);
    }
  }
  std::string text =
      x_label + FormatValue(scales.DForm[kSideBottom], X) + x_units;
  if (scales.HasDoubleX) {
    text += "   X2=" +
            FormatValue(scales.DForm[kSideTop],
                        SideValue(form, scales, kSideTop, p.X)) +
            "    ";
  } else {
    text += "   ";
  }
  text += y_label + FormatValue(scales.DForm[kSideLeft], Y) + y_units;
  if (scales.HasDoubleY) {
    text += "   Y2=" +
            FormatValue(scales.DForm[kSideRight],
                        SideValue(form, scales, kSideRight, p.Y)) +
            y_units;
  }
  if (first->PlotType == PlotTypeInd::BandedPlot) {
    const std::optional<Real> z = BandedZ(*first, X, Y);
    // Off the grid the whole read-out goes blank, not just its Z.
    if (!z) return {};
    text += "   Z=" + FormatValue(kAuto4, *z);
  }
  // Comes last because a psychrometric state overwrites the text built so far.
  if (property) AppendPropertyState(form, X, Y, text);
  return " " + text;
}

namespace kyv {

namespace {

// The pixel of `v` on axis `axis` of `line` over the shown frame, the
// side's reversal and logarithm included.
Real LinePixel(const PlotFormRec& form, const PlotInfoRec& line, int axis,
               Real v) {
  // The inverse of SideValue, but from the line's own limits, so a line on the top or right scale
  // is placed by that scale.
  const PlotWorkingCopy& s = form.Shown;
  const auto a = static_cast<std::size_t>(axis);
  const std::size_t side =
      axis == 1 ? (line.XScale == 2 ? kSideTop : kSideBottom)
                : (line.YScale == 2 ? kSideRight : kSideLeft);
  const std::int32_t origin = axis == 1 ? s.H0 : s.V0;
  const std::int32_t span = axis == 1 ? s.HMax - s.H0 : s.VMax - s.V0;
  Real lo = line.MinV[a], hi = line.MaxV[a];
  if (line.LogLinear[a] != 0) {
    lo = Log10Safe(lo);
    hi = Log10Safe(hi);
    v = Log10Safe(v);
  }
  // An axis whose limits are equal has no direction, so everything lands on its origin.
  if (hi == lo) return origin;
  Real f = (v - lo) / (hi - lo);
  if (s.PlotWInfo.ReverseScale[side]) f = 1.0L - f;
  // Not clamped: a value beyond the limits gives a pixel outside the frame. Rounding is left to
  // the caller.
  return origin + span * f;
}

const MultipleTableRec* TableOf(const PlotInfoRec& line) {
  const std::int32_t kind = line.TableNo;
  // This range also protects PointUnderPointer, which indexes kKindWords with TableNo - 1 once a
  // table was found.
  if (kind < 1 || kind > 4) return nullptr;
  const auto& list = TableData().TableLists[static_cast<std::size_t>(kind)];
  std::int32_t id = line.MTRDataPtr.ID;
  // A line of the only Arrays or Integral table may name none.
  if (id == 0 && (kind == kArraysKind || kind == kIntegralKind) &&
      list.size() == 1)
    id = 1;
  // Table numbers count from 1; a number that no longer fits the list gives null, and the line is
  // skipped.
  if (id < 1 || id > static_cast<std::int32_t>(list.size())) return nullptr;
  return list[static_cast<std::size_t>(id - 1)].get();
}

// In the order of the table kinds 1 to 4; each word ends in a space because the table's name
// follows directly.
const char* const kKindWords[] = {"Parametric ", "Lookup ", "Arrays ",
                                  "Integral "};

}  // namespace

}  // namespace kyv

const kyv::TDataLink* kyv::AxisColumnOf(const MultipleTableRec& table,
                                        const PlotInfoRec& line, int axis) {
  // Parametric and Integral lines name their axis by variable number, the other kinds by column
  // number, so AxisVar has to be compared with a different field.
  const bool by_variable =
      line.TableNo == kParametricKind || line.TableNo == kIntegralKind;
  const std::int32_t wanted = line.AxisVar[static_cast<std::size_t>(axis)];
  for (const auto& link : table.Links) {
    if (link && (by_variable ? link->VarNo : link->Column) == wanted)
      return link.get();
  }
  return nullptr;
}

// Returns the text for the first hit, going through the lines in list order and each line's rows
// upwards; where symbols overlap, the earlier line and then the lower row wins. Empty when no
// symbol is under `p`.
std::string kyv::PointUnderPointer(const PlotFormRec& form, Point32 p) {
  const MultiplePlotRec* plot = Shown(form);
  if (plot == nullptr || plot->PlotInfoList.empty() ||
      DocumentState().ReadingDocument)
    return {};
  const PlotTypeInd type = plot->PlotInfoList.front()->PlotType;
  if (type == PlotTypeInd::Plot3D || type == PlotTypeInd::PolarPlot) return {};
  for (const auto& line : plot->PlotInfoList) {
    // Only drawn symbols can be hit, and property lines with their negative TableNo have no table
    // row to name.
    if (line->SymbolNo == 0 || line->NPts <= 0 || line->TableNo <= 0) continue;
    const MultipleTableRec* table = TableOf(*line);
    if (table == nullptr) continue;
    const TDataLink* xs = AxisColumnOf(*table, *line, 1);
    const TDataLink* ys = AxisColumnOf(*table, *line, 2);
    if (xs == nullptr || ys == nullptr) continue;
    // Whole pixels: a symbol of size 7 gets radius 3.
    const std::int64_t radius = line->SymbolSize / 2;
    // The line's rows may reach past the table's present end, so they are cut to its row count,
    // and below to start at 1.
    const std::int32_t last = std::min(line->LastRun, table->NR);
    for (std::int32_t row = std::max(line->FirstRun, 1); row <= last; ++row) {
      const auto k = static_cast<std::size_t>(row - 1);
      // Rows only grow, so once one column has run out no later row can have both values.
      if (k >= xs->Data.size() || k >= ys->Data.size()) break;
      const Real x = xs->Data[k], y = ys->Data[k];
      if (x == kNoValue || y == kNoValue) continue;
      // Held in 64 bits so that the squares below cannot overflow for points far outside the
      // frame.
      const std::int64_t dx = PlotRound(LinePixel(form, *line, 1, x)) - p.X;
      const std::int64_t dy = PlotRound(LinePixel(form, *line, 2, y)) - p.Y;
      // The rim counts as a hit: with radius 5, an offset of (3, 4) gives 25 <= 25.
      if (dx * dx + dy * dy > radius * radius) continue;
      return " " + line->AxisName[1] + "=" + FormatValue(kAuto4, x) + "  " +
             line->AxisName[2] + "=" + FormatValue(kAuto4, y) + ":  " +
             kKindWords[line->TableNo - 1] + table->Name + ": Row " +
             std::to_string(row);
    }
  }
  return {};
}
