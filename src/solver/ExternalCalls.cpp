// ExternalCalls.cpp - external function and procedure calls in the
// evaluator: the operands, the messages and warnings a routine returns,
// exceptions it raises, and the reuse of a procedure's outputs while its
// arguments do not change (every output of a CALL is its own evaluation),
// for CURVEFIT1D per CALL statement.
#include "solver/ExternalCalls.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "core/errors/Messages.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/Globals.h"
#include "core/model/OwnedState.h"
#include "core/text/StringTable.h"
#include "external/ExternalInvoke.h"
#include "external/ExternalLoaders.h"
#include "properties/proplibrary/PropertyLibraryBinding.h"
#include "solver/EvalConstants.h"
#include "solver/EvalFrame.h"

namespace kyv {

namespace {

// Mode a list-form call starts with; the array form starts with 0.
constexpr int kListFormMode = 1;
constexpr int kArrayFormMode = 0;
// What an output holds before the routine writes it.
constexpr double kOutputPreset = -999.0;
// Inputs that no call has, so that the next evaluation calls again: -991,
// -992, ...
constexpr double kInvalidInputBase = -990.0;

std::int32_t RoundedCount(Real x) {
  const auto n = RoundedOperand(x, std::numeric_limits<std::int32_t>::min(),
                                std::numeric_limits<std::int32_t>::max());
  return n ? *n : -1;
}

// The n values below slot `top` (inclusive), first deepest, as doubles.
std::vector<double> TakeInputs(const EvalFrame& f, std::int32_t top,
                               std::int32_t n) {
  std::vector<double> values(static_cast<std::size_t>(n));
  for (std::int32_t i = 0; i < n; ++i)
    values[static_cast<std::size_t>(i)] =
        static_cast<double>(f.stack[top - n + 1 + i]);
  return values;
}

std::string TextOf(std::int32_t string_no) {
  return string_no > 0 ? StringTableText(string_no) : std::string();
}

void SetFreeTextError(std::string_view name, std::string text) {
  SetError(kErrFreeText, name);
  ErrorState().ErrorText = std::move(text);
}

// Error 100 for a routine that raised; `gap` goes between its two texts.
void ReportRaised(std::string_view name, std::string_view gap) {
  SetFreeTextError(name, MessageWithArgs(kMsgExternalUnresolvable, name) +
                             std::string(gap) +
                             GetMessageText(kMsgExternalCheckInputs));
}

void Invalidate(ExternalProcedureRec& p) {
  for (std::size_t i = 0; i < p.CachedInputs.size(); ++i)
    p.CachedInputs[i] = kInvalidInputBase - static_cast<double>(i + 1);
  p.HasCachedOutputs = false;
}

void Remember(ExternalProcedureRec& p, std::int32_t string_no,
              const std::vector<double>& inputs,
              const std::vector<double>& outputs) {
  p.CachedString = string_no;
  p.CachedInputs = inputs;
  p.CachedOutputs = outputs;
  p.LastInputCount = static_cast<std::int32_t>(inputs.size());
  p.LastOutputCount = static_cast<std::int32_t>(outputs.size());
  p.HasCachedOutputs = true;
}

// Calls an array-form routine; false when the calculation stops.
bool CallArrayForm(ExternalProcedureRec& p, std::int32_t string_no,
                   const std::vector<double>& inputs,
                   std::vector<double>& outputs) {
  const std::string text = TextOf(string_no);
  // The outside property library's procedure is answered by its binding.
  const KyvArrayProcedure entry = p.UCName == kPropertyLibraryProcedure
                                      ? &CallExternalPropertyLibrary
                                      : p.FortranEntry;
  if (entry == nullptr) {
    SetError(kErrFunctionNotSupportedYet, p.Name);
    return false;
  }
  const ExternalCallResult r =
      CallArrayProcedure(p, text, kArrayFormMode, inputs, outputs, entry);
  if (r.raised) {
    std::fill(outputs.begin(), outputs.end(),
              std::numeric_limits<double>::infinity());
    Remember(p, string_no, inputs, outputs);
    Invalidate(p);
    ShowMessageDlg(MessageWithArgs(kMsgExternalUnresolvable, p.Name), 0,
                   /*sound=*/true);
    SetError(kErrUserStop);
    return false;
  }
  // A built-in entry reports its failure through the error number.
  if (p.UCName == kCurveFit1DName && HasError()) {
    Invalidate(p);
    return false;
  }
  if (r.mode <= 0) {
    if (r.mode < 0 && !r.text.empty()) AddWarning(r.text);
    Remember(p, string_no, inputs, outputs);
    return true;
  }
  std::fill(outputs.begin(), outputs.end(), kOutputPreset);
  Remember(p, string_no, inputs, outputs);
  Invalidate(p);
  if (r.text.empty() || r.text == text) {
    SetError(kErrExternalRoutine, std::to_string(r.mode), p.Name);
  } else {
    SetFreeTextError(p.Name, r.text);
  }
  return false;
}

// Calls a list-form routine; false when the calculation stops.
bool CallListForm(ExternalProcedureRec& p, std::int32_t string_no,
                  const std::vector<double>& inputs,
                  std::vector<double>& outputs) {
  const std::string text = TextOf(string_no);
  if (p.Entry == nullptr) {
    SetError(kErrFunctionNotSupportedYet, p.Name);
    return false;
  }
  p.HasCachedOutputs = false;
  ExternalCallResult r =
      CallListProcedure(p, text, kListFormMode, inputs, outputs);
  if (r.raised) {
    ReportRaised(p.Name, "");
    return false;
  }
  if (!text.empty() && r.text == text) r.text.clear();
  if (!r.text.empty() && r.mode >= 0) {
    SetFreeTextError(p.Name, r.text);
    return false;
  }
  if (!r.text.empty()) AddWarning(r.text);
  Remember(p, string_no, inputs, outputs);
  return true;
}

// CURVEFIT1D's latest fit of each CALL statement. Every output of a
// statement is its own evaluation, and a fit costs a pass over all its
// points: one fit serves the statement's outputs while its text argument
// and inputs stay as they were, even when other statements call CURVEFIT1D
// in between.
struct StatementFit {
  std::int32_t routine = 0;
  std::int32_t line = 0;
  std::int32_t start = 0;
  std::int32_t end = 0;
  std::int32_t string_no = -1;
  std::vector<double> inputs;
  std::vector<double> outputs;

  bool IsOf(const EvalFrame& f) const {
    return routine == f.routine_no && line == f.eqn.LineNo &&
           start == f.eqn.SelBeg && end == f.eqn.SelEnd;
  }
};

// Run state of the solver: forgotten when a calculation starts and with
// the document (RegisterSolverDocumentHooks).
struct StatementFitList {
  std::vector<StatementFit> fits;
};

std::vector<StatementFit>& StatementFits() {
  return OwnedState<StatementFitList>().fits;
}

// The outputs of the statement's fit, fitting afresh when its arguments
// changed; null when the calculation stops.
const std::vector<double>* FitOfStatement(const EvalFrame& f,
                                          ExternalProcedureRec& p,
                                          std::int32_t string_no,
                                          const std::vector<double>& inputs,
                                          std::int32_t m) {
  std::vector<StatementFit>& fits = StatementFits();
  auto it = std::find_if(fits.begin(), fits.end(),
                         [&](const StatementFit& s) { return s.IsOf(f); });
  if (it != fits.end() && it->string_no == string_no &&
      it->outputs.size() == static_cast<std::size_t>(m) &&
      it->inputs == inputs)
    return &it->outputs;
  if (it == fits.end()) {
    fits.push_back({f.routine_no, f.eqn.LineNo, f.eqn.SelBeg, f.eqn.SelEnd,
                    -1, {}, {}});
    it = fits.end() - 1;
  }
  // A failed fit leaves nothing to answer from.
  it->string_no = -1;
  it->outputs.clear();
  std::vector<double> outputs(static_cast<std::size_t>(m), kOutputPreset);
  if (!CallArrayForm(p, string_no, inputs, outputs)) return nullptr;
  it->string_no = string_no;
  it->inputs = inputs;
  it->outputs = p.CachedOutputs;
  return &it->outputs;
}

}  // namespace

bool ReusesLatestOutputs(const ExternalProcedureRec& p, std::int32_t string_no,
                         std::span<const double> inputs, std::int32_t m) {
  if (p.UCName == kCurveFit1DName || !p.HasCachedOutputs) return false;
  if (p.CachedString != string_no || p.LastOutputCount != m ||
      p.LastInputCount != static_cast<std::int32_t>(inputs.size()))
    return false;
  if (!std::equal(inputs.begin(), inputs.end(), p.CachedInputs.begin(),
                  p.CachedInputs.end()))
    return false;
  if (!p.IsFortran) return true;
  return std::all_of(p.CachedOutputs.begin(), p.CachedOutputs.end(),
                     [](double x) { return std::isfinite(x); });
}

void ForgetExternalProcedureCalls() {
  for (ExternalProcedureRec& p : G().External.Procedures) {
    p.CachedString = -1;
    p.HasCachedOutputs = false;
  }
  StatementFits().clear();
}

void RunExternalFunction(EvalFrame& f) {
  const std::int32_t n = RoundedCount(f.stack[f.sp]) - 1;
  if (n < 0 || f.sp < n + 3) {
    SetError(kErrStackError);
    return;
  }
  const std::vector<double> inputs = TakeInputs(f, f.sp - 1, n);
  f.sp -= n + 1;
  const std::int32_t string_no = RoundedCount(f.stack[f.sp]);
  const std::int32_t number = RoundedCount(f.stack[f.sp - 1]);
  f.sp -= 1;  // the result takes the function number's slot
  f.func_ref = f.func_ref_started ? (f.func_ref ? f.func_ref->next : nullptr)
                                  : f.eqn.FirstFuncRefHndl;
  f.func_ref_started = true;
  const ExternalFunctionRec* fn = FindExternalFunction(number);
  if (fn == nullptr || fn->Entry == nullptr) {
    SetError(kErrExternalProcNotFound);
    StopWith(f, kFailedResult);
    return;
  }
  const std::string text = TextOf(string_no);
  double value = 0.0;
  ExternalCallResult r = CallExternalFunction(*fn, text, kListFormMode,
                                              inputs, value);
  if (r.raised) {
    f.stack[f.sp] = kFailedResult;
    ReportRaised(fn->Name, "  ");
    StopWith(f, kFailedResult);
    return;
  }
  f.stack[f.sp] = static_cast<Real>(value);
  if (string_no > 0 && r.text == text) r.text.clear();
  if (r.text.empty()) return;
  if (r.mode < 0) {
    AddWarning(r.text);
    return;
  }
  f.stack[f.sp] = 0.0L;
  SetFreeTextError(fn->Name, r.text);
}

void RunExternalProcedure(EvalFrame& f) {
  const std::int32_t k = RoundedCount(f.stack[f.sp]);
  const std::int32_t number = RoundedCount(f.stack[f.sp - 1]);
  const std::int32_t m = RoundedCount(f.stack[f.sp - 2]);
  const std::int32_t n = RoundedCount(f.stack[f.sp - 3]);
  if (n < 0 || m < 1 || k < 1 || k > m || f.sp < n + 5) {
    SetError(kErrStackError);
    return;
  }
  const std::vector<double> inputs = TakeInputs(f, f.sp - 4, n);
  f.sp -= 4 + n;
  const std::int32_t string_no = RoundedCount(f.stack[f.sp]);
  ExternalProcedureRec* p = FindExternalProcedure(number);
  if (p == nullptr) {
    SetError(kErrExternalProcNotFound);
    f.stack[f.sp] = kFailedResult;
    return;
  }
  const std::vector<double>* outputs = &p->CachedOutputs;
  if (p->UCName == kCurveFit1DName) {
    outputs = FitOfStatement(f, *p, string_no, inputs, m);
  } else if (!ReusesLatestOutputs(*p, string_no, inputs, m)) {
    std::vector<double> fresh(static_cast<std::size_t>(m), kOutputPreset);
    const bool ok = p->IsFortran
                        ? CallArrayForm(*p, string_no, inputs, fresh)
                        : CallListForm(*p, string_no, inputs, fresh);
    if (!ok) outputs = nullptr;
  }
  if (outputs == nullptr) {
    f.stack[f.sp] = kFailedResult;
    return;
  }
  const double v = (*outputs)[static_cast<std::size_t>(k - 1)];
  // A built-in entry's infinity stands for "no value" (an rms of as many
  // points as coefficients).
  f.stack[f.sp] = IsBuiltinProcedure(*p) && std::isinf(v) && v > 0.0
                      ? kNoValue
                      : static_cast<Real>(v);
}

}  // namespace kyv
