// CliCurveFit.h - kyv-cli --curvefit: a user equation fitted to two columns
// of a Lookup table, its coefficients printed with their standard errors,
// the rms error and the iterations made.
#pragma once

#include <iosfwd>
#include <string>

namespace kyv {

// `fit_text` is "'TABLE': Y=f(X)" with coefficients a0 ... a9: Y and X name
// columns of TABLE (a Lookup table of the document or a lookup file).
// `guesses` ("a0=500,a1=1e-4", may be empty) gives the coefficients'
// starting values. Prints "a0=value ± standard error" lines, then "rms="
// and "iterations=" to `out`; problems go to `err`. False when nothing
// was fitted.
bool FitAndPrintCurve(const std::string& fit_text, const std::string& guesses,
                      std::ostream& out, std::ostream& err);

}  // namespace kyv
