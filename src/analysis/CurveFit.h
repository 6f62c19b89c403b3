// CurveFit.h - the curve-fit dialog's engine: fits points by a named form
// (normal equations) or by a user equation Y = f(X) whose coefficients
// a0 ... a9 become the variables a0! ... a9!; the equation is compiled as a
// stand-alone statement and evaluated at every point, the coefficients
// found by the Levenberg-Marquardt iteration of CurveFitUser.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/CurveFitUser.h"
#include "core/math/CurveFitKernel.h"
#include "platform/Real.h"

namespace kyv {

struct EquationRec;
struct VariableRec;

// The curve-fit settings the program keeps while a document is open (its
// owner resets them with the document; they are not stored with it).
struct CurveFitSettingsRec {
  // 1 polynomial, 2 exponential, 3 power, 4 logarithmic, 5 user equation.
  std::int32_t FitKind = 1;
  std::int32_t PolyOrder = 1;  // 0 to 6
  bool PlaceOnPlot = true;     // "Place equation on plot"
  bool CopyToClipboard = false;
  std::string UserEqnText;  // the user equation as typed
  std::int32_t MaxIterations = 100;
  std::int32_t IterationsUsed = 0;  // by the last user-equation fit
  Real StopTolerance = 1e-4L;       // relative change of chi-square
  // The compiled user equation, owned: disposed at the next compile of a
  // user equation and with the record.
  EquationRec* FitEquation = nullptr;

  CurveFitSettingsRec() = default;
  ~CurveFitSettingsRec();
  CurveFitSettingsRec(const CurveFitSettingsRec&) = delete;
  CurveFitSettingsRec& operator=(const CurveFitSettingsRec&) = delete;
};

// The document's curve-fit settings, made on first use in the shared area.
CurveFitSettingsRec& CurveFitSettings();

// A document reset puts the curve-fit settings back to their defaults and
// frees the compiled user equation.
void RegisterCurveFitResetHook();

// True when text[pos, pos + len) stands alone between operators: the text's
// ends or one of  * / + - = ^ ( )  and the blank on either side.
bool IsWholeToken(std::string_view text, std::size_t pos, std::size_t len);

// "a0" ... "a9" as whole tokens of `text` become "a0!" ... "a9!" (also a
// letter a before the decimal separator); the text is trimmed first.
std::string MarkCoefficientNames(std::string_view text);

// The fit state of one curve-fit dialog over the document's settings.
class CurveFit {
 public:
  explicit CurveFit(CurveFitSettingsRec& settings) : settings_(settings) {}

  // Points taken into the fit (the dialog copies them from a plot line).
  std::int32_t N = 0;
  std::vector<Real> X, Y;
  FitMatrix MX{};  // the normal matrix's inverse after a fit
  FitVector A{};   // coefficients in fitted order
  FitVector StdError{};
  Real Bias = 0.0L, RMS = 0.0L, RMSln = 0.0L;
  Real R2 = -1.0L;  // percent; -1 not computed
  std::int32_t NPars = 0;
  // Coefficient c's main-block variable number (0 unused), and for fitted
  // index k the coefficient number (-1 unused).
  std::array<std::int32_t, 10> aVarNo{};
  std::array<std::int32_t, 10> ROrderA{};
  std::int32_t XVarNo = 0, YVarNo = 0;
  std::string XAxisName, YAxisName;

  void SetPoints(std::span<const Real> x, std::span<const Real> y);

  // Fits the points with the present settings. False when nothing was
  // fitted or a user fit ended on an error (its coefficients are those
  // reached); the error has been shown. A user fit that ends without
  // converging keeps the coefficients reached and shows why: message 415
  // at the iteration limit, 723 after failed steps. A user equation is
  // compiled by CheckUserEqn first.
  bool doCurveFit();

  // The fitted curve at x. For a user equation the X and Y variables keep
  // their values: the equation is evaluated with X = x and Y = 0.
  Real YPredicted(Real x);

  // Compiles `text` (kept as UserEqnText) and finds its X, Y and
  // coefficient variables; false after a problem has been shown (591 to
  // 594, or the compiler's error).
  bool CheckUserEqn(std::string_view text);

  // The main-block variable of coefficient c (0 to 9), null when the
  // equation does not use it.
  VariableRec* Coefficient(int c) const;

  // How the last user-equation fit ended, and whether it converged
  // (CurveFitUser.h); a named form's fit that succeeded has converged.
  UserFitEnd FitEnd() const { return fit_end_; }
  bool Converged() const { return converged_; }
  // The last fit gave coefficients: a named form's fit that succeeded, or
  // a user fit however it ended (then the coefficients reached).
  bool HasCoefficients() const { return has_coefficients_; }

 private:
  bool FitNamedKind();
  bool FitUserEquation();
  bool IdentifyFitVariables();

  CurveFitSettingsRec& settings_;
  UserFitEnd fit_end_ = UserFitEnd::Error;
  bool converged_ = false;
  bool has_coefficients_ = false;
};

}  // namespace kyv
