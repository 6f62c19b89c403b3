// PropertyPlotPoints.cpp - the chart axes and line-code table lookup and
// the point arrays of the real-fluid engines' Plots operations.
#include "properties/framework/PropertyPlotPoints.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

#include "core/errors/StopPoll.h"
#include "core/model/ErrorState.h"

namespace kyv {

PlotAxes PlotAxesOf(std::int32_t code) {
  // Integer division picks the chart: 89 / 10 is 8, which shares T-s with 1x.
  switch (code / 10) {
    case 1:
    case 8:
      return {kInS, kInT};
    case 2:
    case 9:
      return {kInV, kInT};
    case 3:
      return {kInV, kInP};
    case 4:
      return {kInH, kInP};
    case 6:
      return {kInS, kInH};
    // 7x lands here, as does any code without a case, such as 5x.
    default:
      return {kInH, kInT};
  }
}

const PlotLineCode* FindPlotLine(std::span<const PlotLineCode> lines,
                                 std::int32_t code) {
  for (const PlotLineCode& l : lines)
    if (l.code == code) return &l;
  return nullptr;
}

bool IsPlotCodeOf(std::initializer_list<std::int32_t> codes,
                  std::int32_t code) {
  return std::find(codes.begin(), codes.end(), code) != codes.end();
}

Real LogBetween(Real a, Real b, Real f) {
  // Needs a and b positive; a = 1, b = 100, f = 0.5 gives 10.
  return std::exp(std::log(a) + (std::log(b) - std::log(a)) * f);
}

bool PlotPoints::NextPoint() {
  // Returning before ClearError keeps the stop's error pending on later calls.
  if (stopped_) return false;
  // Without this, HasError below would take the last point's error for a stop.
  ClearError();
  CheckUserAbort();
  stopped_ = HasError();
  return !stopped_;
}

void PlotPoints::Deliver(std::size_t room, std::int32_t& N,
                         XYArrayPtr& theXData, XYArrayPtr& theYData) {
  // Counted before the resize, so the zero padding is not in N.
  N = static_cast<std::int32_t>(xs_.size());
  room = std::max(room, xs_.size());
  xs_.resize(room, 0.0L);
  ys_.resize(room, 0.0L);
  theXData = std::make_unique<XYArray>(std::move(xs_));
  theYData = std::make_unique<XYArray>(std::move(ys_));
  // Moved-from vectors have unspecified contents; clearing lets a new line start at Count() 0.
  xs_.clear();
  ys_.clear();
}

}  // namespace kyv
