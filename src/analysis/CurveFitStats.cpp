// CurveFitStats.cpp - the statistics texts and grid of a curve fit.
#include "analysis/CurveFitStats.h"

#include <string>

#include "analysis/CurveFit.h"
#include "core/model/SettingsRecs.h"
#include "core/text/NumberText.h"

namespace kyv {

// Exponent form with `significant` digits and two exponent digits; the
// kernel's "no value" (too few points) shows as stars.
static std::string ExponentText(Real v, int significant) {
  if (v == kNoValue) return "*****";
  // One digit stands before the decimal point, so 5 significant digits ask for 4 decimals, as in
  // 1.2346E-02.
  return FormatValue({DecStyle::FloatDecimal, significant - 1}, v);
}

CFStatsModel::CFStatsModel(const CurveFit& fit,
                           const CurveFitSettingsRec& settings) {
  PointsText = "No. points = " + std::to_string(fit.N);
  RmsText = "rms = " + ExponentText(fit.RMS, 5);
  BiasText = "bias = " + ExponentText(fit.Bias, 5);
  // The sign of R2 picks the text: a user fit leaves it at -1 and so shows its iteration count
  // instead.
  R2Text = fit.R2 > 0.0L
               ? "R^2 = " + FormatValue({DecStyle::FixedDecimal, 2}, fit.R2) + "%"
               : "No. iterations = " + std::to_string(settings.IterationsUsed) +
                     (fit.HasCoefficients() && !fit.Converged()
                          ? ", not converged"
                          : "");
  Grid[0] = {"", "         Value", "     Std. Error"};
  for (int r = 1; r < kStatsGridRows; ++r)
    Grid[static_cast<std::size_t>(r)][0] = "    a" + std::to_string(r - 1);
  const bool user = settings.FitKind == kFitUserEquation;
  n_pars_ = fit.NPars;
  for (int k = 0; k < fit.NPars; ++k) {
    // A user equation's fitted values stand in the order of ROrderA: with ROrderA[0] = 2, A[0]
    // goes to grid row 3, labelled a2. In the other fits index k is the coefficient itself.
    const int c = user ? fit.ROrderA[static_cast<std::size_t>(k)] : k;
    // rows_[k] stays 0 for these, which CopyText takes as "not in the grid".
    if (c < 0 || c + 1 >= kStatsGridRows) continue;  // a7 ... a9
    rows_[static_cast<std::size_t>(k)] = c + 1;
    auto& row = Grid[static_cast<std::size_t>(c + 1)];
    row[1] = "  " + ExponentText(fit.A[static_cast<std::size_t>(k)], 7);
    row[2] = "  " + ExponentText(fit.StdError[static_cast<std::size_t>(k)], 7);
  }
}

std::string CFStatsModel::CopyText(int left, int top, int right,
                                   int bottom) const {
  std::string text;
  // The loop runs over fitted indices, so copied rows follow the fit's order, which for a user
  // equation can differ from the order on screen.
  for (int k = 0; k < n_pars_; ++k) {
    const int r = rows_[static_cast<std::size_t>(k)];
    if (r == 0 || r < top || r > bottom) continue;
    // With column 1 alone selected, each row ends in a tab; two rows thus come out as "v1", a
    // carriage return and "v2".
    if (!text.empty() && text.back() == '\t') text.back() = '\r';
    const auto& row = Grid[static_cast<std::size_t>(r)];
    if (left <= 1 && right >= 1) text += row[1] + '\t';
    if (right >= 2) text += row[2] + '\r';
  }
  if (!text.empty() && text.back() == '\t') text.pop_back();
  if (text.size() > kStatsCopyCapacity) text.resize(kStatsCopyCapacity);
  return text;
}

}  // namespace kyv
