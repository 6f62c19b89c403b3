// IntegralTranslation.cpp - translation of INTEGRAL calls.
#include "compiler/IntegralTranslation.h"

#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "compiler/Compilation.h"
#include "compiler/CompilerSupport.h"
#include "compiler/EquationOperands.h"
#include "compiler/FinishEquation.h"
#include "compiler/Identifiers.h"
#include "compiler/VariableNames.h"
#include "core/document/Bookkeeping.h"
#include "core/document/VariableTable.h"
#include "core/errors/Messages.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/model/TableRecs.h"
#include "core/model/Tokens.h"
#include "core/text/NumberText.h"
#include "core/text/TextRoutines.h"
#include "solver/IntegralTerms.h"

namespace kyv {

// INTEGRAL calls are rewritten in the equation's text so that numbers replace the name of the
// integration variable, and each call gets a record in the equation. A call is split into
// arguments, given its record, tied to its variable, then handled as the table form with two
// arguments or the differential form with more. The final text edits come last: an error before
// them leaves the name in place, though a record already made stays with the equation. The set-up
// of the Integral table shares CountIntegralVars to refresh the slots.
inline constexpr std::string_view kIntegralWord = "integral";

namespace {
// [first, last) of each argument of the call, and its ")".
struct IntegralArgs {
  // Offsets into the call's text, so an edit of that text makes the spans behind it stale.
  std::vector<std::pair<std::size_t, std::size_t>> spans;
  // Stays npos when no matching ")" is found, which the caller must test before using the spans.
  std::size_t close = std::string::npos;
};
}  // namespace

// Splits at argument separators outside parentheses, brackets and quotes.
static IntegralArgs SplitIntegralArgs(std::string_view text, std::size_t open) {
  const char sep = G().ArgSeparator;
  IntegralArgs args;
  int depth = 0;
  std::size_t start = open + 1;
  // "integral(f(a,b),x,0,1)" with a comma as separator gives the four spans "f(a,b)", "x", "0" and
  // "1": the inner comma is met at depth 1 and does not split.
  for (std::size_t i = open + 1; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\'') {
      const std::size_t quote = text.find('\'', i + 1);
      if (quote == std::string_view::npos) break;
      // Jumps to the closing quote, so separators and brackets inside a string are not counted. A
      // quote left open ends the scan with no ")" found.
      i = quote;
    } else if (c == '(' || c == '[') {
      ++depth;
    } else if ((c == ')' || c == ']') && depth > 0) {
      --depth;
    } else if (c == ')') {
      args.spans.emplace_back(start, i);
      args.close = i;
      return args;
    } else if (c == sep && depth == 0) {
      args.spans.emplace_back(start, i);
      start = i + 1;
    }
  }
  return args;
}

static std::string IntegralTranslationTrimmed(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return std::string(text);
}

// Complex mode rewrites x_r into Real(x) before the call is read; the
// integration variable is the real part x_r itself, so `name` becomes it
// again. False when `name` is no such call.
static bool TakeRealPartName(std::string& name) {
  constexpr std::string_view kRealCall = "REAL(";
  // The length test demands at least one character between the parentheses, so "Real()" is not
  // taken.
  if (name.size() <= kRealCall.size() + 1 || name.back() != ')' ||
      UpperAscii(name.substr(0, kRealCall.size())) != kRealCall)
    return false;
  // "Real(x)" turns back into "x_r".
  name = IntegralTranslationTrimmed(std::string_view(name).substr(
             kRealCall.size(), name.size() - kRealCall.size() - 1)) +
         "_r";
  return true;
}

// A new record at the end of the current equation's chain; null after
// error 1241 or 75.
static IntegralRec* NewIntegralRec(EquationRec& eqn) {
  const auto count = static_cast<std::int32_t>(eqn.Integrals.size());
  if (count >= kMaxIntegralCallsPerEquation) {
    SetErrorWithHelp(kErrTooManyIntegralCalls, kIntegralHelpContext,
                     std::to_string(kMaxIntegralCallsPerEquation));
    return nullptr;
  }
  try {
    eqn.Integrals.push_back(std::make_unique<IntegralRec>());
  } catch (const std::bad_alloc&) {
    ReportOutOfMemory();
    return nullptr;
  }
  // The raw pointer stays good when the vector grows, since the records themselves live on the
  // heap and only their owners move.
  IntegralRec* rec = eqn.Integrals.back().get();
  // Numbers run on without gaps in the order of the calls, so each is unique within its equation.
  rec->IntegralId = kFirstIntegralRecordNo + count;
  if (count == 0) {
    eqn.FirstIntegral = rec;
  } else {
    // Next repeats the vector's order as a linked chain, so a record inserted or removed elsewhere
    // would have to keep both in step.
    eqn.Integrals[static_cast<std::size_t>(count - 1)]->Next = rec;
  }
  return rec;
}

// The integration variable's number, found or added; 0 after errors 25
// and 612.
static std::int32_t IntegrationVariable(const std::string& name,
                                        std::size_t at) {
  CheckVariableName(name);
  if (HasError() || name.empty()) {
    // Whatever CheckVariableName reported is replaced, so the user gets the message about the
    // integration variable instead. An empty name ends up with the same message.
    ClearError();
    SetErrorWithHelp(kErrIntegralVariableName, kIntegralHelpContext);
    return 0;
  }
  const std::int32_t n = FindOrAddVariable(name, EditorPosition(at));
  if (HasError()) return 0;
  const VariableRec* v = VariableAt(*BlockBeingCompiled(), n);
  // A variable set to a constant cannot also run through the integration range.
  if (v && v->InUse == kFixedInUse) {
    SetError(kErrIntegrationVarAssigned, v->Name);
    return 0;
  }
  return n;
}

// The lower limit when the compile knows it: a number, or a variable set
// to a constant.
static bool KnownLowerLimit(std::string_view text, Real& value) {
  if (text.empty()) return false;
  const char c = text.front();
  if ((c >= '0' && c <= '9') || c == '.' || c == '-' || c == kUnaryMinusMark) {
    // The marked unary minus has to become a plain "-" before the text is parsed as a number.
    std::string digits(text);
    if (digits.front() == kUnaryMinusMark) digits.front() = '-';
    std::int32_t error_pos = 0;
    value = ParseNumberText(digits, error_pos);
    return error_pos == 0;
  }
  const BlockRec& block = *BlockBeingCompiled();
  const VariableRec* v = VariableAt(block, GetVarNo(block, text));
  // Any other limit counts as unknown, which is no error: the caller then leaves the guess alone.
  if (!v || v->InUse != kFixedInUse) return false;
  value = v->Value;
  return true;
}

static void TranslateTableForm(IntegralRec& rec) {
  const Globals& g = G();
  rec.IsTableForm = true;
  if (BlockBeingCompiled() != g.MainBlock) {
    SetErrorWithHelp(kErrTableIntegralInBlock, kIntegralHelpContext);
    return;
  }
  // A missing Parametric table matters only when the compile is to be followed by a calculation,
  // so CompilesOnly lifts the demand.
  if (!HasTables(kParametricKind) && !CompilesOnly()) {
    const VariableRec* v = VariableAt(*BlockBeingCompiled(), rec.VarNo);
    SetErrorWithHelp(kErrTableIntegralColumn, kIntegralHelpContext,
                     v ? v->Name : "");
  }
}

static void TranslateDifferentialForm(IntegralRec& rec, std::int32_t count,
                                      std::string_view lower) {
  Globals& g = G();
  g.CurrentEqn->CallsFunction = true;
  // A count of 0 alone is no reason to stop; it takes an error as well.
  if (CountIntegralVars() == 0 && HasError()) return;
  rec.StepGiven = count == 5;
  // A step typed in the call wins over the directive. Otherwise a stored step of -0.01 selects
  // automatic steps, and +0.01 keeps them fixed.
  rec.AutoStep = !rec.StepGiven && g.FormatInfo.IntegralFixedStep <= 0.0L;
  VariableRec* v = VariableAt(*BlockBeingCompiled(), rec.VarNo);
  if (!v) return;
  Real start = 0.0L;
  // In integral(f,x,2,5) the guess of x becomes 2, the point where the integration begins.
  if (KnownLowerLimit(IntegralTranslationTrimmed(lower), start)) v->Guess = start;
  // The reference must come off before InUse is overwritten, because afterwards this test would
  // see the integration mark instead of the earlier use.
  if (v->InUse > 0) RemoveVarRefNo(*BlockBeingCompiled(), rec.VarNo);
  v->InUse = kIntegrationInUse;
}

void TranslateIntegralCall(BuiltinCallRec& call) {
  Globals& g = G();
  Compilation& comp = CompilationState();
  if (comp.CurrentRoutine > 0) {
    SetErrorWithHelp(kErrIntegralInRoutine, kIntegralHelpContext);
    return;
  }
  if (!g.CurrentEqn) return;
  IntegralArgs args = SplitIntegralArgs(call.text, call.open);
  // At least two arguments must exist, as the second span is read below without another check.
  if (args.close == std::string::npos || args.spans.size() < 2) {
    SetErrorWithHelp(kErrFunctionSyntax, kIntegralHelpContext, kIntegralWord);
    return;
  }
  IntegralRec* rec = NewIntegralRec(*g.CurrentEqn);
  if (!rec) return;
  auto [name_first, name_last] = args.spans[1];
  std::string name = IntegralTranslationTrimmed(
      std::string_view(call.text).substr(name_first, name_last - name_first));
  if (BlockBeingCompiled()->doComplex && TakeRealPartName(name)) {
    // The equation integrates a real part: it stays one real equation.
    call.text.replace(name_first, name_last - name_first, name);
    g.CurrentEqn->RealonLeft = true;
    // "Real(x)" has shrunk to "x_r", so the old offsets of the limits and of ")" no longer fit and
    // the call is split again.
    args = SplitIntegralArgs(call.text, call.open);
    std::tie(name_first, name_last) = args.spans[1];
  }
  rec->VarNo = IntegrationVariable(name, name_first);
  if (HasError()) return;
  if (call.count == 2) {
    TranslateTableForm(*rec);
  } else {
    // Relies on call.count agreeing with the split: a count other than 2 must come with at least
    // three spans.
    const auto [low_first, low_last] = args.spans[2];
    TranslateDifferentialForm(
        *rec, call.count,
        std::string_view(call.text).substr(low_first, low_last - low_first));
  }
  if (HasError()) return;
  MarkNotReusable();
  // Behind the integrand: the variable's number and the record number;
  // a call without its own step gets the placeholder step.
  const char sep = g.ArgSeparator;
  // The end of the call is edited before the name. Replacing the name first would shift the text
  // and make args.close point to the wrong place.
  if (call.count == 4)
    call.text.insert(args.close, std::string(1, sep) + kNoStepText);
  // With variable number 7 and record number 12, "f,x,0,1" becomes "f,7,12,0,1" followed by the
  // placeholder step, so the call gains an argument here too.
  call.text.replace(
      name_first, name_last - name_first,
      std::to_string(rec->VarNo) + sep + std::to_string(rec->IntegralId));
}

// Callers use the rebuilt slots as much as the count: SetupIntegralTable throws the number away
// and then searches the slots.
std::int32_t CountIntegralVars() {
  Globals& g = G();
  return RebuildIntegralSlots(*BlockBeingCompiled(), g.CurrentEqn,
                              SlotRebuild::Compile);
}

}  // namespace kyv
