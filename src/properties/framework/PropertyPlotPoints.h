// PropertyPlotPoints.h - what the Plots operations of the real-fluid
// engines share: the chart axes of a line code, the table that gives each
// line code its value and size, and the points of the line being built,
// handed to the caller in arrays.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <vector>

#include "platform/Real.h"
#include "properties/framework/PropertyObject.h"

namespace kyv {

// The state slots of a chart's X and Y.
struct PlotAxes {
  std::int32_t x_slot;
  std::int32_t y_slot;
};

// The chart of a line code is its tens: T-s (1x, 89), T-v (2x, 90, 99),
// P-v (3x), P-h (4x), h-s (6x) and T-h (7x).
PlotAxes PlotAxesOf(std::int32_t code);

// One line code: the kind of its value Info[NCode] (0: the line has none)
// and the most points it has.
struct PlotLineCode {
  std::int32_t code;
  std::int32_t value_kind;
  std::size_t room;
};

// The entry of `code` in `lines`; nullptr when it is not there.
const PlotLineCode* FindPlotLine(std::span<const PlotLineCode> lines,
                                 std::int32_t code);

bool IsPlotCodeOf(std::initializer_list<std::int32_t> codes,
                  std::int32_t code);

// exp(ln a + (ln b - ln a) f).
Real LogBetween(Real a, Real b, Real f);

class PlotPoints {
 public:
  // Clears the last point's error and polls for the user's stop: false
  // from the stop on, its error 58 left pending.
  bool NextPoint();
  bool Stopped() const { return stopped_; }

  void Point(Real x, Real y) {
    xs_.push_back(x);
    ys_.push_back(y);
  }
  std::size_t Count() const { return xs_.size(); }
  Real LastX() const { return xs_.back(); }
  // N and two new arrays of at least `room` entries, the points first.
  void Deliver(std::size_t room, std::int32_t& N, XYArrayPtr& theXData,
               XYArrayPtr& theYData);

 private:
  std::vector<Real> xs_;
  std::vector<Real> ys_;
  bool stopped_ = false;
};

}  // namespace kyv
