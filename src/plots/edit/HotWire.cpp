// HotWire.cpp - table-bound plot lines brought up to date after the
// tables changed, in one pass over the plot's lines, then the axes that
// scale themselves, then the texts tied to points and integrals.
#include "plots/edit/HotWire.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

#include "core/model/BlockRec.h"
#include "core/model/DocumentArea.h"
#include "core/model/Globals.h"
#include "core/model/TableRecs.h"
#include "core/text/TextRoutines.h"
#include "platform/FixedText.h"
#include "plots/edit/PlotUndo.h"
#include "plots/model/AxisScaleRules.h"
#include "plots/model/PlotIntegral.h"
#include "plots/model/PlotList.h"
#include "plots/model/PlotMaths.h"
#include "plots/render/DisplayPlot.h"
#include "tables/TableForm.h"
#include "tables/data/TableColumns.h"
#include "units/UnitExpression.h"

namespace kyv {
namespace {

// Axis style whose values are the row numbers (string columns).
constexpr std::uint8_t kRowNumberStyle = 4;
constexpr std::uint8_t kAutoFormatStyle = 3;
// Equal data are widened by this fraction of their value, 0 to +-0.1.
constexpr Real kFlatWidening = 0.1L;
constexpr Real kFlatZeroHalfSpan = 0.1L;
// Tick positions the best-fit search tries (3 to 7 intervals).
constexpr int kFewestTickPositions = 4;
constexpr int kMostTickPositions = 8;
constexpr std::int32_t kLogTicks = 5;
// A point label sits this far right of and below its point [px].
constexpr std::int32_t kLabelOffsetX = 6;
constexpr std::int32_t kLabelOffsetY = -10;

// The running extremes of one side of the plot.
struct SideState {
  PlotInfoRec* first = nullptr;  // the first line with data on the side
  bool extended = false;
  Real min = kNoValue;  // of every point
  Real max = -kNoValue;
  Real positive_min = kNoValue;  // of the points above 0
  Real positive_max = -kNoValue;

  void Take(Real v) {
    extended = true;
    if (v < min) min = v;
    if (v > max) max = v;
    if (v <= 0.0L) return;
    if (v < positive_min) positive_min = v;
    if (v > positive_max) positive_max = v;
  }
};

using SideStates = std::array<SideState, 4>;

std::size_t XSide(const PlotInfoRec& l) {
  return l.XScale == 2 ? kSideTop : kSideBottom;
}
std::size_t YSide(const PlotInfoRec& l) {
  return l.YScale > 1 ? kSideRight : kSideLeft;
}
int AxisOfSide(std::size_t side) {
  return side == kSideTop || side == kSideBottom ? 1 : 2;
}

// The line's two columns in its table, found along the way.
struct LineColumns {
  MultipleTableRec* table = nullptr;
  std::array<const TDataLink*, 3> link{};  // 1 X, 2 Y
};

// Binds the line to its table: a kind with one table takes it, a table
// that went is found again by name; false with the binding cleared when
// there is none.
MultipleTableRec* BindTable(PlotInfoRec& line) {
  auto& list = G().TableLists[static_cast<std::size_t>(line.TableNo)];
  const auto count = static_cast<std::int32_t>(list.size());
  PlotTableRef& ref = line.MTRDataPtr;
  const bool single_kind =
      line.TableNo == kArraysKind || line.TableNo == kIntegralKind;
  if (ref.ID < 1 && ref.Name.empty() && single_kind && count == 1)
    ref = PlotTableRef{line.TableNo, 1, std::string()};
  if (ref.ID >= 1 && ref.ID <= count) {
    MultipleTableRec* t = list[static_cast<std::size_t>(ref.ID - 1)].get();
    ref.Kind = line.TableNo;
    ref.Name = t->Name;
    line.PlotTableID = ref.ID;
    return t;
  }
  line.PlotTableID = 0;
  if (!ref.Name.empty()) {
    const std::string wanted = UpperAscii(ref.Name);
    for (std::int32_t i = 0; i < count; ++i) {
      MultipleTableRec* t = list[static_cast<std::size_t>(i)].get();
      if (UpperAscii(t->Name) != wanted) continue;
      ref = PlotTableRef{line.TableNo, i + 1, t->Name};
      line.PlotTableID = i + 1;
      return t;
    }
  }
  ref = PlotTableRef{};
  return nullptr;
}

const TDataLink* FindColumn(const MultipleTableRec& table,
                            const PlotInfoRec& line, int axis) {
  for (const auto& link : table.Links) {
    if (!link) continue;
    if (line.TableNo == kArraysKind) {
      if (TitleNamePart(link->Title) == line.AxisName[axis]) return link.get();
      continue;
    }
    // Lookup columns are known by their number, which follows moves.
    const std::int32_t key =
        line.TableNo == kLookupKind ? link->Column : link->VarNo;
    if (key == line.AxisVar[axis]) return link.get();
  }
  return nullptr;
}

// The line's table and columns, or none when the line is passed over.
bool FindLineColumns(PlotInfoRec& line, LineColumns& c) {
  const bool is_table_kind =
      line.TableNo >= kParametricKind && line.TableNo <= kIntegralKind;
  if (!is_table_kind) return false;
  c.table = BindTable(line);
  if (!c.table) return false;
  if (!TableForms()[static_cast<std::size_t>(line.TableNo)]) return false;
  c.link[1] = FindColumn(*c.table, line, 1);
  c.link[2] = FindColumn(*c.table, line, 2);
  return c.link[1] && c.link[2];
}

Real RawCell(const TDataLink& link, std::int32_t row) {
  const auto i = static_cast<std::size_t>(row - 1);
  return i < link.Data.size() ? link.Data[i] : kNoValue;
}

// The value axis `axis` of the line takes from row `row`.
Real RowValue(const PlotInfoRec& line, const LineColumns& c, int axis,
              std::int32_t row) {
  if (line.Style[axis] == kRowNumberStyle) return static_cast<Real>(row);
  const TDataLink& link = *c.link[axis];
  const Real v = RawCell(link, row);
  if (v == kNoValue || !line.doAltUnits[axis]) return v;
  return ConvertToAltUnits(line.TableNo, link, v);
}

// Whether the table window of the line's kind offers the column's
// uncertainties.
bool ShowsTableUncertainty(const PlotInfoRec& line, const TDataLink& link) {
  const TableFormRec* form =
      TableForms()[static_cast<std::size_t>(line.TableNo)].get();
  if (!form || !form->ShowUncertainty) return false;
  if (line.TableNo != kParametricKind) return link.UncertaintyPos >= 0;
  const BlockRec* main = G().MainBlock;
  const VariableRec* v = main ? VariableAt(*main, link.VarNo) : nullptr;
  return v && v->UncertaintyPos >= 0 && v->Uncertainty != kNoValue;
}

Real TableUncertainty(const PlotInfoRec& line, const TDataLink& link,
                      std::int32_t row) {
  if (!ShowsTableUncertainty(line, link)) return 0.0L;
  const auto i = static_cast<std::size_t>(row - 1);
  if (i >= link.UncertData.size() || link.UncertData[i] == kNoValue)
    return 0.0L;
  return link.UncertData[i];
}

std::int32_t FilledRows(const LineColumns& c, std::int32_t rows) {
  std::int32_t n = 0;
  for (std::int32_t r = 1; r <= rows; ++r)
    if (RawCell(*c.link[1], r) != kNoValue && RawCell(*c.link[2], r) != kNoValue)
      ++n;
  return n;
}

// Uncertainties shorter than the rebuilt points grow with them: from the
// table where the line shows its uncertainties, else 0.
void ResizeUncertainties(PlotInfoRec& line, const LineColumns& c,
                         const std::vector<std::int32_t>& rows) {
  for (int axis = 1; axis <= 2; ++axis) {
    const bool from_table =
        line.DoUncertainty[axis] && line.ErrorBarButtonNo[axis] == 0;
    for (auto* values : {&line.Uncertainty[axis], &line.MUncertainty[axis]}) {
      if (values->empty() || values->size() >= rows.size()) continue;
      const std::size_t old = values->size();
      values->resize(rows.size(), 0.0L);
      if (!from_table) continue;
      for (std::size_t n = old; n < rows.size(); ++n)
        (*values)[n] = TableUncertainty(line, *c.link[axis], rows[n]);
    }
  }
}

// Rebuilds the line from every row that gives a point; false (the line
// as it was) with fewer than two.
bool RebuildLine(PlotInfoRec& line, const LineColumns& c) {
  std::array<std::vector<Real>, 3> xy;
  std::vector<std::int32_t> rows;
  for (std::int32_t r = 1; r <= c.table->NR; ++r) {
    const Real x = RowValue(line, c, 1, r);
    const Real y = RowValue(line, c, 2, r);
    if (x == kNoValue || y == kNoValue) continue;
    xy[1].push_back(x);
    xy[2].push_back(y);
    rows.push_back(r);
  }
  if (rows.size() < 2) return false;
  line.NPts = static_cast<std::int32_t>(rows.size());
  line.LastRun = line.NPts;
  line.XYData[1] = std::move(xy[1]);
  line.XYData[2] = std::move(xy[2]);
  ResizeUncertainties(line, c, rows);
  return true;
}

// Stores `v` as point `i` of `data` where the line is hot-wired (true when
// it differs) and widens the side by the point.
bool TakePoint(std::vector<Real>& data, std::size_t i, Real v, bool hot,
               SideState& side) {
  if (i >= data.size()) return false;
  const bool differs = hot && data[i] != v;
  if (differs) data[i] = v;
  side.Take(data[i]);
  return differs;
}

// Whether a hot-wired line's uncertainties on `axis` follow the table.
bool RefreshesUncertainty(const PlotInfoRec& line, int axis) {
  return line.HotWire && line.DoUncertainty[axis] &&
         !line.Uncertainty[axis].empty() && line.ErrorBarButtonNo[axis] == 0;
}

// Walks rows FirstRun..LastRun: a hot-wired line takes the values, and
// every point widens its sides' extremes.
// Reads one axis's values by row; a plain column straight from its cells.
class AxisReader {
 public:
  AxisReader(const PlotInfoRec& line, const LineColumns& c, int axis)
      : line_(line), c_(c), axis_(axis) {
    const TDataLink& link = *c.link[axis];
    plain_ = line.Style[axis] != kRowNumberStyle && !line.doAltUnits[axis];
    cells_ = link.Data.data();
    cell_count_ = link.Data.size();
  }
  Real operator()(std::int32_t row) const {
    if (!plain_) return RowValue(line_, c_, axis_, row);
    const auto i = static_cast<std::size_t>(row - 1);
    return i < cell_count_ ? cells_[i] : kNoValue;
  }

 private:
  const PlotInfoRec& line_;
  const LineColumns& c_;
  int axis_;
  bool plain_ = false;
  const Real* cells_ = nullptr;
  std::size_t cell_count_ = 0;
};

bool RefreshInPlace(PlotInfoRec& line, const LineColumns& c,
                    SideStates& sides) {
  bool changed = false;
  const AxisReader x_at(line, c, 1);
  const AxisReader y_at(line, c, 2);
  std::int32_t n = 0;
  SideState& x_side = sides[XSide(line)];
  SideState& y_side = sides[YSide(line)];
  std::vector<Real>& xs = line.XYData[1];
  std::vector<Real>& ys = line.XYData[2];
  const std::array<bool, 3> uncertain{false, RefreshesUncertainty(line, 1),
                                      RefreshesUncertainty(line, 2)};
  // A hot line fills its arrays: a table being solved again shows few
  // points at first and must get them all back as its runs are filled.
  const std::int32_t room =
      line.HotWire ? static_cast<std::int32_t>(std::min(xs.size(), ys.size()))
                   : line.NPts;
  for (std::int32_t r = std::max(line.FirstRun, 1); r <= line.LastRun; ++r) {
    const Real x = x_at(r);
    if (x == kNoValue) continue;
    const Real y = y_at(r);
    if (y == kNoValue) continue;
    if (n >= room) break;
    const auto i = static_cast<std::size_t>(n);
    ++n;
    changed = TakePoint(xs, i, x, line.HotWire, x_side) || changed;
    changed = TakePoint(ys, i, y, line.HotWire, y_side) || changed;
    for (int axis = 1; axis <= 2; ++axis) {
      std::vector<Real>& u = line.Uncertainty[axis];
      if (uncertain[axis] && i < u.size())
        u[i] = TableUncertainty(line, *c.link[axis], r);
    }
  }
  if (n >= 2) line.NPts = n;
  return changed;
}

// One line's part of the pass; true when its points changed.
bool UpdateLine(PlotInfoRec& line, SideStates& sides) {
  if (line.XYData[1].empty()) return false;
  for (std::size_t s : {XSide(line), YSide(line)})
    if (!sides[s].first) sides[s].first = &line;
  if (line.TableNo < 1) return false;
  LineColumns c;
  if (!FindLineColumns(line, c)) return false;
  const std::int32_t rows = c.table->NR;
  if (line.HotWire && line.PlotAllRowsinTable && rows >= 1 &&
      line.LastRun != FilledRows(c, rows))
    return RebuildLine(line, c);
  if (line.LastRun > rows) return false;
  return RefreshInPlace(line, c, sides);
}

// Equal extremes widened about their value, 0 to -0.1 .. 0.1.
void WidenFlat(Real& min, Real& max) {
  if (min != max) return;
  if (min == 0.0L) {
    min = -kFlatZeroHalfSpan;
    max = kFlatZeroHalfSpan;
    return;
  }
  const Real half = std::fabs(min) * kFlatWidening;
  max = min + half;
  min -= half;
}

// The five fields a side's lines share, copied from `from`.
void ShareAxis(const PlotInfoRec& from, PlotInfoRec& to, int a) {
  to.MinV[a] = from.MinV[a];
  to.MaxV[a] = from.MaxV[a];
  to.LogLinear[a] = from.LogLinear[a];
  to.ZeroLine[a] = from.ZeroLine[a];
  to.MajorTicks[a] = from.MajorTicks[a];
}

bool OnSide(const PlotInfoRec& l, std::size_t side) {
  return AxisOfSide(side) == 1 ? XSide(l) == side : YSide(l) == side;
}

// Fits a side's axis to its points; false when it cannot (a logarithmic
// axis with no point above 0 keeps its limits).
bool ScaleSide(MultiplePlotRec& plot, const SideState& s, std::size_t side) {
  PlotInfoRec& f = *s.first;
  const int a = AxisOfSide(side);
  const bool log = f.LogLinear[a] == 1;
  Real min = log ? s.positive_min : s.min;
  Real max = log ? s.positive_max : s.max;
  if (min > max) return false;
  WidenFlat(min, max);
  HotWireAxisLimits(min, max, f.MajorTicks[a], log);
  f.MinV[a] = min;
  f.MaxV[a] = max;
  if (log) {
    f.Style[a] = 0;
    f.PlotDigits[a] = 0;
  } else {
    // Row numbers stay row numbers.
    if (f.Style[a] != kRowNumberStyle) f.Style[a] = kAutoFormatStyle;
    if (f.MajorTicks[a] > 0) f.Interval[a] = (max - min) / f.MajorTicks[a];
  }
  for (const auto& l : plot.PlotInfoList)
    if (l.get() != &f && OnSide(*l, side)) ShareAxis(f, *l, a);
  return true;
}

PlotInfoRec* LineNumbered(MultiplePlotRec& plot, std::int32_t plot_no) {
  for (const auto& l : plot.PlotInfoList)
    if (l->PlotNo == plot_no) return l.get();
  return nullptr;
}

// Moves a point label to its point; true when it moved.
bool PlacePointLabel(MultiplePlotRec& plot, PlotTextRec& t) {
  const PlotInfoRec* line = LineNumbered(plot, -t.LegendPlotNo);
  if (!line || line->NPts < t.PointNo) return false;
  const auto i = static_cast<std::size_t>(t.PointNo - 1);
  if (i >= line->XYData[1].size() || i >= line->XYData[2].size()) return false;
  const std::int32_t x = AxisToPixel(plot, *line, 1, line->XYData[1][i]) +
                         kLabelOffsetX + t.PointOffsetX;
  const std::int32_t y = AxisToPixel(plot, *line, 2, line->XYData[2][i]) +
                         kLabelOffsetY + t.PointOffsetY;
  const auto left = static_cast<std::int16_t>(std::clamp(x, -32768, 32767));
  const auto top = static_cast<std::int16_t>(std::clamp(y, -32768, 32767));
  if (t.theRect.Left == left && t.theRect.Top == top) return false;
  t.theRect = SmallRect{left, top, kUnmeasuredExtent, kUnmeasuredExtent};
  return true;
}

// "name= " + value + " [units]" from the old text's pieces.
void RewriteIntegralText(MultiplePlotRec& plot, PlotTextRec& t) {
  const PlotInfoRec* line = LineNumbered(plot, -t.VarNo);
  if (!line) return;
  const std::string& old = t.theText;
  const std::size_t eq = old.find('=');
  const std::string head = eq == std::string::npos ? "" : old.substr(0, eq + 1) + " ";
  const std::size_t units = old.find(" [");
  const std::string tail = units == std::string::npos ? "" : old.substr(units);
  t.theText = CutText(head + Integral(*line) + tail, kShortTextCapacity);
  t.theText80 = CutText(t.theText, 80);
}

bool UpdateTexts(MultiplePlotRec& plot) {
  bool changed = false;
  for (const auto& t : plot.PlotTextList) {
    if (t->PointNo >= 1 && t->LegendPlotNo < 0)
      changed = PlacePointLabel(plot, *t) || changed;
    if (t->VarNo < 0) RewriteIntegralText(plot, *t);
  }
  return changed;
}

bool HasWork(const MultiplePlotRec& plot, const PlotWInfoRec& w) {
  for (bool on : w.AutoAxisScaling)
    if (on) return true;
  for (const auto& l : plot.PlotInfoList)
    if (l->HotWire) return true;
  return false;
}

// Empty end intervals dropped: the top ones, then the bottom ones while
// more than four remain.
void TrimEndIntervals(Real data_min, Real data_max, Real& min, Real& max,
                      std::int32_t& ticks) {
  while (ticks >= 2 && (max - min) / ticks < max - data_max) {
    max -= (max - min) / ticks;
    --ticks;
  }
  while (ticks > 4 && (max - min) / ticks < std::fabs(min - data_min)) {
    min += (max - min) / ticks;
    --ticks;
  }
}

void LinearLimits(Real& min, Real& max, std::int32_t& ticks) {
  const Real data_min = min;
  const Real data_max = max;
  if (IsUnboundedSpan(max - min)) return;
  std::int32_t exponent = 0;
  const Real step = DecimalStep(max - min, exponent);
  RoundOutward(step, data_min, data_max, min, max);
  ticks = TickCountByDivisors(min, max, step);
  bool found = false;
  Real best_ratio = 0.0L, best_min = 0.0L, best_max = 0.0L, best_step = 0.0L;
  for (int n = kFewestTickPositions; n <= kMostTickPositions; ++n) {
    Real lo = 0.0L, st = 0.0L, hi = 0.0L;
    bool trivial = false;
    NiceAxisScale(n, data_min, data_max, lo, st, hi, trivial);
    if (trivial || lo > data_min || hi < data_max || hi <= lo) continue;
    const Real ratio = std::fabs((data_max - data_min) / (hi - lo));
    if (found && !(ratio > best_ratio)) continue;
    found = true;
    best_ratio = ratio;
    best_min = lo;
    best_max = hi;
    best_step = st;
  }
  if (found) {
    min = best_min;
    max = best_max;
    ticks = static_cast<std::int32_t>(
        std::lround(static_cast<float>((max - min) / best_step)));
    return;
  }
  TrimEndIntervals(data_min, data_max, min, max, ticks);
  if (ticks >= 4) return;
  ticks *= 2;
  TrimEndIntervals(data_min, data_max, min, max, ticks);
}

}  // namespace

Real ConvertToAltUnits(std::int32_t kind, const TDataLink& link, Real value) {
  std::string from;
  std::string to;
  if (kind == kParametricKind) {
    const BlockRec* main = G().MainBlock;
    const VariableRec* var = main ? VariableAt(*main, link.VarNo) : nullptr;
    if (!var) return value;
    from = var->Units;
    to = var->AltUnits;
  } else if (kind >= kLookupKind && kind <= kIntegralKind) {
    from = ColumnTitleUnits(&link);
    to = std::string(TrimBlanksAndControls(link.AltUnits));
  }
  if (from.empty() || to.empty()) return value;
  return ConvertUnitValue(from, to, value);
}

void HotWireAxisLimits(Real& min, Real& max, std::int32_t& ticks,
                       bool logarithmic) {
  if (!logarithmic) {
    LinearLimits(min, max, ticks);
    return;
  }
  ticks = kLogTicks;
  const Real data_min = min;
  const Real data_max = max;
  DecadeLimits(data_min, data_max, min, max);
}

HotWireResult CheckHotWire(MultiplePlotRec& plot, const HotWireCall& call) {
  HotWireResult result;
  if (DocumentState().ReadingDocument) return result;
  const PlotWInfoRec& w = call.Settings ? *call.Settings : plot.PlotWInfo;
  bool changed = false;
  if (!call.IsPrinting && HasWork(plot, w)) {
    if (plot.PlotInfoList.empty()) return result;
    SideStates sides;
    for (const auto& line : plot.PlotInfoList)
      changed = UpdateLine(*line, sides) || changed;
    for (std::size_t side = 0; side < sides.size(); ++side) {
      const SideState& s = sides[side];
      if (!w.AutoAxisScaling[side] || !s.extended || !s.first) continue;
      if (ScaleSide(plot, s, side)) result.Rescaled = true;
    }
    changed = changed || result.Rescaled;
  }
  if (!call.IsPrinting && !plot.PlotInfoList.empty())
    changed = UpdateTexts(plot) || changed;
  result.Repaint = changed || call.ForceRedraw;
  return result;
}

HotWireResult CheckShownPlotHotWire(bool force_redraw, bool is_printing) {
  PlotFormRec& form = PlotFormState();
  const auto count = static_cast<std::int32_t>(form.PlotList.size());
  if (form.CurrentPlot < 1 || form.CurrentPlot > count) return {};
  MultiplePlotRec* plot =
      form.PlotList[static_cast<std::size_t>(form.CurrentPlot - 1)].get();
  if (!plot) return {};
  HotWireCall call;
  call.ForceRedraw = force_redraw;
  call.IsPrinting = is_printing;
  call.Settings = &form.Shown.PlotWInfo;
  const HotWireResult r = CheckHotWire(*plot, call);
  if (!r.Repaint) return r;
  ClearUndo(form);
  StoreShownPlot(form, form.CurrentPlot);
  return r;
}

}  // namespace kyv
