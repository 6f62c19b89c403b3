// CurveFitStats.h - the Curve Fit Statistics dialog without its widgets:
// the fit's point count, rms, bias and R^2 (or the iterations of a user
// equation), the grid of coefficients a0 ... a6 with their standard
// errors, and the text a selection of the grid copies.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace kyv {

class CurveFit;
struct CurveFitSettingsRec;

inline constexpr int kStatsGridRows = 8;  // headings, a0 ... a6
inline constexpr int kStatsGridCols = 3;  // label, value, standard error
// Longest text a copy puts on the clipboard [characters].
inline constexpr std::size_t kStatsCopyCapacity = 255;

class CFStatsModel {
 public:
  CFStatsModel(const CurveFit& fit, const CurveFitSettingsRec& settings);

  std::string PointsText;  // "No. points = 10"
  std::string RmsText;     // "rms = 1.2346E-02"
  std::string BiasText;
  // "R^2 = 99.87%" or "No. iterations = 7", for a user fit that did not
  // converge "No. iterations = 101, not converged".
  std::string R2Text;
  std::array<std::array<std::string, kStatsGridCols>, kStatsGridRows> Grid;

  // The cells of the selection (grid columns and rows, inclusive): per
  // coefficient row, its value and a tab when column 1 is selected, its
  // standard error and a carriage return when column 2 is; a tab left at
  // a row's end becomes a carriage return, one at the very end goes.
  std::string CopyText(int left, int top, int right, int bottom) const;

 private:
  // Grid row of fitted index k, 0 for a coefficient past a6.
  std::array<int, 13> rows_{};
  int n_pars_ = 0;
};

}  // namespace kyv
