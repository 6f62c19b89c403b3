// CurveFit.cpp - the curve-fit dialog's engine: named forms through the
// kernel, user equations compiled as stand-alone statements and fitted by
// Levenberg-Marquardt.
#include "analysis/CurveFit.h"

#include "analysis/CurveFitUser.h"
#include "compiler/CompileDriver.h"
#include "core/document/Disposal.h"
#include "core/errors/Messages.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/BlockRec.h"
#include "core/model/DocumentHooks.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/report/ErrorReporter.h"
#include "core/text/NumberText.h"
#include "platform/FixedText.h"
#include "plots/model/PlotList.h"
#include "solver/Evaluator.h"
#include "solver/TokenWalk.h"

#include <algorithm>
#include <array>
#include <memory>
#include <string>

namespace kyv {

// Message box kinds: plain, iteration limit, bound.
static constexpr int kPlainBox = 0;
static constexpr int kLimitBox = 1;
static constexpr int kBoundBox = 4;

// Numbers of the curve fit's messages.
static constexpr int kMsgMaxIterations = 415;
static constexpr int kMsgFitNotConverged = 723;
static constexpr int kErrTooFewPoints = 418;
static constexpr int kMsgFitNoIndependent = 591;
static constexpr int kMsgFitNoDependent = 592;
static constexpr int kMsgFitNoCoefficients = 593;
static constexpr int kMsgFitUnknownVariable = 594;

// Frees the equation only for a record destroyed directly; the deleter in CurveFitSettings clears
// the pointer first, so nothing is freed through it.
CurveFitSettingsRec::~CurveFitSettingsRec() { DisposeEquationRec(FitEquation); }

// Makes the record on first use and keeps it in the plot form's state, so later calls share the
// same settings and compiled equation.
CurveFitSettingsRec& CurveFitSettings() {
  PlotFormRec& d = PlotFormState();
  if (!d.CurveFitSettings) {
    // The shared area goes with its equation store, which frees the
    // compiled equation: the record must not reach for either then.
    d.CurveFitSettings = std::shared_ptr<CurveFitSettingsRec>(
        new CurveFitSettingsRec, [](CurveFitSettingsRec* s) {
          s->FitEquation = nullptr;
          delete s;
        });
  }
  return *d.CurveFitSettings;
}

void RegisterCurveFitResetHook() {
  RegisterDocumentHook(DocumentHook::OtherDocumentState, [] {
    PlotFormRec& d = PlotFormState();
    if (!d.CurveFitSettings) return;
    // The equation has to be disposed of here, because the record's deleter drops the pointer
    // without freeing it.
    DisposeEquationRec(d.CurveFitSettings->FitEquation);
    d.CurveFitSettings.reset();
  });
}

// A position past the end counts as an edge, so a name that closes the text is still whole.
static bool IsTokenEdge(std::string_view text, std::size_t i) {
  static constexpr std::string_view kEdges = " */+-=^()";
  return i >= text.size() || kEdges.find(text[i]) != std::string_view::npos;
}

// For the two characters of a1, the text a1*x passes because the start and the star are edges,
// while a12 fails because a digit follows.
bool IsWholeToken(std::string_view text, std::size_t pos,
                         std::size_t len) {
  const bool starts = pos == 0 || IsTokenEdge(text, pos - 1);
  return starts && IsTokenEdge(text, pos + len);
}

// Trims the text and puts an exclamation mark after each coefficient name, so a0+a1*x becomes
// a0!+a1!*x. IdentifyFitVariables later knows coefficients by this mark. A name already marked is
// left alone, because the mark is not a token edge.
std::string MarkCoefficientNames(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t\r\n");
  std::string s(text.substr(first, last - first + 1));
  const char decimal = G().DecimalSeparator;
  for (std::size_t i = 0; i + 1 < s.size(); ++i) {
    if (s[i] != 'a' && s[i] != 'A') continue;
    const char c = s[i + 1];
    if (!((c >= '0' && c <= '9') || c == decimal)) continue;
    if (!IsWholeToken(s, i, 2)) continue;
    s.insert(i + 2, 1, '!');
    // Moves to the inserted mark, and the loop's own step then goes on to the character after it.
    i += 2;
  }
  return s;
}

// Shows message `number` at once, with its arguments; the error is left
// clear.
static void ShowFitMessage(int number, int kind, std::string_view arg1 = {},
                           std::string_view arg2 = {}) {
  // The number and its arguments are set as the current error only while the text is built. This
  // overwrites an error already pending, so a caller that needs one must save it first.
  SetError(number, arg1, arg2);
  const std::string text = GetMessageText(number);
  ClearError();
  ShowMessageDlg(text, kind, /*sound=*/true);
}

static void ReportPending() {
  std::int32_t error = ErrorNumber();
  ReportError(error, -1, -1, -1);
  ClearError();
}

// Keeps only complete pairs: five x values with four y values leave N at 4 and both vectors cut to
// that length.
void CurveFit::SetPoints(std::span<const Real> x, std::span<const Real> y) {
  X.assign(x.begin(), x.end());
  Y.assign(y.begin(), y.end());
  N = static_cast<std::int32_t>(std::min(X.size(), Y.size()));
  X.resize(static_cast<std::size_t>(N));
  Y.resize(static_cast<std::size_t>(N));
}

// Takes the digit in the coefficient's name, not its place among the fitted parameters; ROrderA
// turns the latter into the former. A variable number of 0 means the equation does not use that
// coefficient.
VariableRec* CurveFit::Coefficient(int c) const {
  if (c < 0 || c >= kUserFitMaxCoefs || aVarNo[c] == 0) return nullptr;
  return VariableAt(*G().MainBlock, aVarNo[c]);
}

// Translates the marked text as a stand-alone statement of the main block
// and takes its record over; null after an error.
static EquationRec* TranslateFitEquation(std::string text) {
  Globals& g = G();
  EquationRec* held = g.StandAloneEqn;
  const bool held_single = g.SingleStatementMode;
  // Cleared so that a record found here afterwards can only come from this translation; the
  // earlier one is put back below.
  g.StandAloneEqn = nullptr;
  // Names met for the first time become variables that are not in use.
  g.SingleStatementMode = true;
  TranslateStandAloneStatement(text);
  g.SingleStatementMode = held_single;
  EquationRec* eqn = g.StandAloneEqn;
  // The translated record may instead be the last of MacroEquations. It is taken off that list,
  // since the caller becomes its owner.
  if (eqn == nullptr && !g.MacroEquations.empty() &&
      g.MacroEquations.back() == g.CurrentEqn) {
    eqn = g.MacroEquations.back();
    g.MacroEquations.pop_back();
  }
  g.StandAloneEqn = held;
  // CurrentEqn must not go on pointing to a record that the caller may dispose of at any time.
  if (g.CurrentEqn == eqn) g.CurrentEqn = nullptr;
  if (HasError()) {
    DisposeEquationRec(eqn);
    return nullptr;
  }
  return eqn;
}

// Compiles the user's equation and finds its variables, which has to succeed before doCurveFit can
// fit it. The settings keep the text as typed, while the marked form goes only to the translator.
// The previous equation is disposed of first, so a failure does not leave the old one in use.
bool CurveFit::CheckUserEqn(std::string_view text) {
  Globals& g = G();
  CurveFitSettingsRec& s = settings_;
  g.CurrentBlock = g.MainBlock;
  s.UserEqnText = std::string(text);
  ClearError();
  DisposeEquationRec(s.FitEquation);
  s.FitEquation = TranslateFitEquation(MarkCoefficientNames(text));
  if (s.FitEquation == nullptr) {
    ReportPending();
    return false;
  }
  if (IdentifyFitVariables()) return true;
  // Nothing is left to fit with variables the fit cannot place.
  DisposeEquationRec(s.FitEquation);
  return false;
}

bool CurveFit::IdentifyFitVariables() {
  const BlockRec& main = *G().MainBlock;
  aVarNo.fill(0);
  ROrderA.fill(-1);
  XVarNo = YVarNo = 0;
  const std::string x_name = UpperAscii(XAxisName);
  const std::string y_name = UpperAscii(YAxisName);
  std::string unknown;
  ForEachVariableOperand(*settings_.FitEquation, [&](std::int32_t n) {
    const VariableRec* v = VariableAt(main, n);
    // Only the first unknown name is kept for the message; after it the walk goes on without
    // effect.
    if (v == nullptr || !unknown.empty()) return;
    const std::string name = UpperAscii(v->Name);
    // The x name is tested first, so if both axes have the same name, YVarNo stays 0 and the
    // dependent variable is reported as missing.
    if (name == x_name) {
      XVarNo = n;
    } else if (name == y_name) {
      YVarNo = n;
    } else if (name.size() == 3 && name[0] == 'A' && name[2] == '!' &&
               name[1] >= '0' && name[1] <= '9') {
      // The digit is the index, so A3! is stored at 3.
      aVarNo[name[1] - '0'] = n;
    } else {
      unknown = v->Name;
    }
  });
  if (!unknown.empty()) {
    ShowFitMessage(kMsgFitUnknownVariable, kPlainBox, unknown);
    return false;
  }
  bool ok = true;
  if (XVarNo == 0) {
    ShowFitMessage(kMsgFitNoIndependent, kPlainBox, XAxisName);
    ok = false;
  }
  if (ok && YVarNo == 0) {
    ShowFitMessage(kMsgFitNoDependent, kPlainBox, YAxisName, XAxisName);
    ok = false;
  }
  // Packs the coefficients in use to the front: an equation with a0 and a2 gives NPars 2 and
  // ROrderA 0, 2, then -1.
  NPars = 0;
  for (int c = 0; c < kUserFitMaxCoefs; ++c)
    if (aVarNo[c] != 0) ROrderA[NPars++] = c;
  if (ok && NPars == 0) {
    ShowFitMessage(kMsgFitNoCoefficients, kPlainBox);
    ok = false;
  }
  return ok;
}

// Puts the X and Y variables' values back when it goes.
class HeldValues {
 public:
  HeldValues(VariableRec& xv, VariableRec& yv)
      : xv_(xv), yv_(yv), x_(xv.Value), y_(yv.Value) {}
  ~HeldValues() {
    xv_.Value = x_;
    yv_.Value = y_;
  }
  // A copy would write the held values back a second time, possibly over newer ones.
  HeldValues(const HeldValues&) = delete;
  HeldValues& operator=(const HeldValues&) = delete;

 private:
  VariableRec& xv_;
  VariableRec& yv_;
  Real x_, y_;
};

// The user equation at x: minus its residual with X = x and Y = 0; X and Y
// are put back. An error met before stays pending rather than being
// cleared here.
static Real EvaluateUserEquation(EquationRec& eqn, VariableRec& xv,
                                 VariableRec& yv, Real x) {
  if (HasError()) return 0.0L;
  const HeldValues held(xv, yv);
  xv.Value = x;
  yv.Value = 0.0L;
  // With Y at 0, an equation of the form y = f(x) leaves 0 - f(x), so the minus sign gives f(x).
  return -EvaluateEquation(eqn, 0);
}

// A named fit is computed from A, but a user equation reads its coefficients from the variables
// themselves. Changing those variables after a fit therefore changes the prediction. Without an
// equation or one of its axis variables the result is 0.
Real CurveFit::YPredicted(Real x) {
  const CurveFitSettingsRec& s = settings_;
  if (s.FitKind != kFitUserEquation)
    return PredictNamedFit(s.FitKind, s.PolyOrder, A, x);
  const BlockRec& main = *G().MainBlock;
  VariableRec* xv = VariableAt(main, XVarNo);
  VariableRec* yv = VariableAt(main, YVarNo);
  if (s.FitEquation == nullptr || xv == nullptr || yv == nullptr)
    return 0.0L;
  // A residual scaled by a last divisor would turn Y = f/g into -f.
  const PlainEvaluation plain;
  return EvaluateUserEquation(*s.FitEquation, *xv, *yv, x);
}

bool CurveFit::FitNamedKind() {
  const CurveFitSettingsRec& s = settings_;
  const auto fit = FitNamedCurve(s.FitKind, s.PolyOrder, X, Y);
  converged_ = has_coefficients_ = fit.has_value();
  if (!fit) {
    // Tested before ReportPending, which clears the error number.
    if (IsError(kErrSingularity))
      PlaySoundNo(G().FormatInfo.Sounds[kSoundUnexpected - 1]);
    ReportPending();
    return false;
  }
  NPars = fit->NPars;
  A = fit->A;
  MX = fit->Inverse;
  Bias = fit->Stats.Bias;
  RMS = fit->Stats.RMS;
  RMSln = fit->Stats.RMSln;
  R2 = fit->Stats.R2;
  StdError = fit->Stats.StdError;
  return true;
}

// Relies on the checks in doCurveFit and on the numbers set by IdentifyFitVariables, and so uses
// the equation and variables without testing for null. Each coefficient starts from its Guess and
// is given its Lower and Upper as bounds. Parameter k of the fit is the coefficient whose digit is
// in ROrderA at k.
bool CurveFit::FitUserEquation() {
  CurveFitSettingsRec& s = settings_;
  UserFitModel model;
  model.NPars = NPars;
  std::vector<Real> start(static_cast<std::size_t>(NPars));
  for (int k = 0; k < NPars; ++k) {
    const VariableRec* v = Coefficient(ROrderA[k]);
    start[static_cast<std::size_t>(k)] = v->Guess;
    model.Lower[k] = v->Lower;
    model.Upper[k] = v->Upper;
  }
  // Looked up once: the evaluations are the fit's whole cost.
  std::array<VariableRec*, kUserFitMaxCoefs> coefs{};
  for (int k = 0; k < NPars; ++k) coefs[k] = Coefficient(ROrderA[k]);
  const BlockRec& main = *G().MainBlock;
  VariableRec& xv = *VariableAt(main, XVarNo);
  VariableRec& yv = *VariableAt(main, YVarNo);
  EquationRec& eqn = *s.FitEquation;
  const PlainEvaluation plain;
  UserFitResult r;
  {
    // X and Y are put back once, after the fit, not around each of its
    // N (2 NPars + 1) evaluations a pass.
    const HeldValues held(xv, yv);
    // Once is enough, since Predict changes only the coefficients and X.
    yv.Value = 0.0L;
    model.Predict = [&](Real x, std::span<const Real> a) {
      // An error met before stays pending rather than being cleared here.
      if (HasError()) return 0.0L;
      for (std::size_t k = 0; k < a.size(); ++k) coefs[k]->Value = a[k];
      xv.Value = x;
      return -EvaluateEquation(eqn, 0);
    };
    UserFitOptions options;
    options.MaxIterations = s.MaxIterations;
    options.StopTolerance = s.StopTolerance;
    r = FitUserModel(model, X, Y, start, options);
  }
  s.IterationsUsed = r.Iterations;
  fit_end_ = r.End;
  converged_ = r.Converged;
  // Set however the fit ended; converged_ tells whether it succeeded.
  has_coefficients_ = true;
  A = r.A;
  MX = r.Inverse;
  // The last evaluation may have left trial values in the variables, so the coefficients of the
  // result are written back.
  for (int k = 0; k < NPars; ++k) Coefficient(ROrderA[k])->Value = A[k];
  Bias = r.Stats.Bias;
  RMS = r.Stats.RMS;
  RMSln = 0.0L;
  // The same value doCurveFit starts from; neither R2 nor RMSln is computed for a user equation.
  R2 = -1.0L;
  StdError = r.Stats.StdError;
  if (r.ClippedIndex >= 0) {
    const VariableRec& v = *Coefficient(ROrderA[r.ClippedIndex]);
    // Showing the message clears the error state, so the number of an error from the fit is held
    // and put back for the check that follows.
    const std::int32_t pending = ErrorNumber();
    ClearError();
    // The first two characters leave out the mark, so a1! is shown as a1.
    ShowFitMessage(kErrBoundHeld, kBoundBox, v.Name.substr(0, 2),
                   FormatValue(v.DisplayF, v.Value));
    SetErrorNumber(pending);
  }
  if (HasError()) {
    ReportPending();
    return false;
  }
  // Reaching the iteration limit or not converging is only told to the user; the coefficients
  // stand and the fit still returns true.
  if (r.End == UserFitEnd::IterationLimit) {
    ShowFitMessage(kMsgMaxIterations, kLimitBox);
  } else if (!r.Converged) {
    // Predicted is a fraction, so 0.05 is shown as 5 percent; kNoValue means there is no figure to
    // show.
    const std::string gain =
        r.Predicted == kNoValue
            ? std::string("its curvature matrix is singular there")
            : "by " + FormatValue({DecStyle::Auto, 3}, 100.0L * r.Predicted) +
                  " %";
    ShowFitMessage(kMsgFitNotConverged, kBoundBox,
                   std::to_string(r.Iterations), gain);
  }
  return true;
}

// Needs SetPoints first and, for a user equation, a successful CheckUserEqn. The outcome fields
// are reset before anything can return, so an early exit does not leave the last fit marked as
// converged.
bool CurveFit::doCurveFit() {
  ClearError();
  R2 = -1.0L;
  fit_end_ = UserFitEnd::Error;
  converged_ = has_coefficients_ = false;
  if (settings_.FitKind != kFitUserEquation) return FitNamedKind();
  if (settings_.FitEquation == nullptr || NPars == 0) return false;
  // As many points as coefficients are enough: three coefficients accept three points and refuse
  // two.
  if (N < NPars) {
    SetError(kErrTooFewPoints, std::to_string(NPars), std::to_string(N));
    ReportPending();
    return false;
  }
  return FitUserEquation();
}

}  // namespace kyv
