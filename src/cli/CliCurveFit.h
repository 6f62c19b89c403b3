// CliCurveFit.h - kyv-cli --curvefit: a user equation fitted to two columns
// of a Lookup table or lookup file, its coefficients printed with their
// standard errors, the rms error and the iterations made.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>

#include "platform/Real.h"

namespace kyv {

// What --curvefit, --guesses, --fit-tolerance and --fit-iterations ask.
struct CurveFitRequest {
  // "'TABLE': Y=f(X)" with coefficients a0 ... a9: Y and X are columns of
  // TABLE (a Lookup table of the document or a lookup file), by name or as
  // "#n", the column's number.
  std::string fit;
  // "a0=500,a1=1e-4" (may be empty): the coefficients' starting values.
  std::string guesses;
  std::optional<Real> tolerance;           // the fit's stopping tolerance
  std::optional<std::int32_t> iterations;  // its iteration limit
};

// Fits as `request` asks; rows with an empty cell in either column stay
// out. Prints "a0=value ± standard error" lines, then "rms=" and
// "iterations=" to `out`, in 10 significant digits; a fit that did not
// converge (iteration limit, failed steps, an error in a step) prints the
// coefficients reached under the line "not converged: coefficients
// reached", its message on `err`. Problems go to `err`. True only for a
// fit that converged.
bool FitAndPrintCurve(const CurveFitRequest& request, std::ostream& out,
                      std::ostream& err);

}  // namespace kyv
