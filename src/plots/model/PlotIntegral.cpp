// PlotIntegral.cpp - composite Newton-Cotes integration of a plot line.
// On a run of equal steps h, pieces of two intervals are taken by
// Simpson's 1/3 rule, 2h (y0 + 4 y1 + y2) / 6, as the run goes; the run is
// closed by the trapezoid h (y0 + y1) / 2, a 1/3 piece or the 3/8 rule
// 3h (y0 + 3 y1 + 3 y2 + y3) / 8 (Abramowitz and Stegun 25.4.2, 25.4.5,
// 25.4.13). A step that changes by 1e-6 of itself ends the run.
#include "plots/model/PlotIntegral.h"

#include <cmath>
#include <span>

#include "core/model/VariableRec.h"
#include "core/text/NumberText.h"
#include "platform/FpGuard.h"
#include "plots/model/PlotRecs.h"

namespace kyv {

static constexpr Real kSameStep = 1e-6L;  // relative change of a step
static constexpr int kIntegralDigits = 4;

// The m intervals that end at point i (0-based) closed by the rule of
// their count.
static Real ClosedPiece(std::span<const Real> y, std::size_t i, int m,
                        Real h) {
  switch (m) {
    case 1: return h * (y[i - 1] + y[i]) / 2.0L;
    case 2: return 2.0L * h * (y[i - 2] + 4.0L * y[i - 1] + y[i]) / 6.0L;
    default:
      return 3.0L * h *
             (y[i - 3] + 3.0L * y[i - 2] + 3.0L * y[i - 1] + y[i]) / 8.0L;
  }
}

static bool AllHaveValues(std::span<const Real> v) {
  for (const Real r : v)
    if (r == kNoValue || !std::isfinite(r)) return false;
  return true;
}

std::string Integral(const PlotInfoRec& line) {
  const std::size_t n = static_cast<std::size_t>(std::max(0, line.NPts));
  const DecForm form{DecStyle::Auto, kIntegralDigits};
  if (n < 2) return FormatValue(form, 0.0L);
  if (line.XYData[1].size() < n || line.XYData[2].size() < n) return "?";
  const std::span<const Real> x(line.XYData[1].data(), n);
  const std::span<const Real> y(line.XYData[2].data(), n);
  if (!AllHaveValues(x) || !AllHaveValues(y)) return "?";
  FpGuard guard;
  Real sum = 0.0L;
  int m = 1;
  Real h = x[1] - x[0];
  for (std::size_t i = 1; i < n; ++i) {
    const Real next = i + 1 < n ? x[i + 1] - x[i] : 0.0L;
    const bool same = h != 0.0L && std::fabs(next - h) < kSameStep * std::fabs(h);
    if (same) {
      if (m == 3) {
        sum += 2.0L * h * (y[i - 3] + 4.0L * y[i - 2] + y[i - 1]) / 6.0L;
        m = 2;
      } else {
        ++m;
      }
    } else {
      sum += ClosedPiece(y, i, m, h);
      m = 1;
    }
    h = next;
  }
  std::string text = FormatValue(form, sum);
  if (guard.Faulted() || !std::isfinite(sum)) return "?";
  return text;
}

}  // namespace kyv
