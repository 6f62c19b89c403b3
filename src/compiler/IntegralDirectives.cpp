// IntegralDirectives.cpp - the integration-step and trace directives.
#include "compiler/IntegralDirectives.h"

#include <cmath>
#include <cstdlib>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "compiler/Compilation.h"
#include "compiler/CompilerSupport.h"
#include "compiler/DirectiveText.h"
#include "core/document/IterationTrace.h"
#include "core/document/VariableTable.h"
#include "core/errors/Messages.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/settings/SearchFolders.h"
#include "core/settings/SettingRanges.h"
#include "core/text/NumberText.h"
#include "core/text/TextRoutines.h"
#include "platform/CheckedInt.h"

namespace kyv {

// Two directives are turned into global state here: step control goes into FormatInfo, and traced
// variables with their histories go into the globals. The step half cuts its text into KEY=value
// items and applies them from left to right, so a later item works on what an earlier one stored.
// The trace half reads nothing before the second pass, then appends to a one-based list and builds
// the histories only after the whole text was taken without error. Step keys are compared in upper
// case, so the text must arrive that way.
inline constexpr std::string_view kAutoStepName = "$INTEGRALAUTOSTEP";
inline constexpr int kIntegralDirectivesErrorBox = 0;
// Fallbacks of values that cannot be read: 250 fixed steps, adapting
// every step, the default step fractions and tolerances.
inline constexpr Real kFixedStepFallback = 1.0L / 250.0L;
inline constexpr std::int32_t kVaryFallback = 1;
inline constexpr Real kMaxStepFallback = 0.02L;
inline constexpr Real kMinStepFallback = 0.0005L;
inline constexpr Real kReduceFallback = 0.001L;
inline constexpr Real kIncreaseFallback = 0.00001L;
inline constexpr std::size_t kTraceWordLength = 5;  // "TRACE"

static std::vector<std::string> Items(std::string_view upper) {
  std::string text(upper);
  ReplaceAllAnsi(",", " ", text);
  // One round can leave a blank when several stood beside "=", so rounds repeat until the length
  // stops changing. "MIN  = 5, MAX=2" ends up as the items "MIN=5" and "MAX=2".
  for (std::size_t n = 0; n != text.size();) {
    n = text.size();
    ReplaceAllAnsi("= ", "=", text);
    ReplaceAllAnsi(" =", "=", text);
  }
  std::vector<std::string> items;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find(' ', start);
    const std::size_t stop = end == std::string::npos ? text.size() : end;
    // Runs of blanks, which the replaced commas also produce, give empty pieces that are dropped
    // here.
    if (stop > start) items.push_back(text.substr(start, stop - start));
    start = stop + 1;
  }
  return items;
}

// A whole number other than 0.
static std::optional<std::int32_t> WholeNumber(const std::string& value) {
  std::int32_t error_pos = 0;
  const Real x = ParseNumberText(value, error_pos);
  // "3.0" passes and "2.5" does not. The sign is kept, so -50 comes through: FIXED and Fraction
  // each deal with it in their own way.
  if (error_pos != 0 || value.empty() || x != std::trunc(x)) return {};
  const auto n = RoundToInt32(x);
  if (!n || *n == 0) return {};
  return n;
}

// Takes zero and negative numbers as they are; only empty or unreadable text leads to the
// fallback.
static Real ReadNumber(const std::string& value, Real fallback) {
  std::int32_t error_pos = 0;
  const Real x = ParseNumberText(value, error_pos);
  if (error_pos == 0 && !value.empty()) return x;
  ShowDirectiveSyntaxMessage(kAutoStepName, kIntegralDirectivesErrorBox);
  return fallback;
}

// 1/n of a whole number n above 0, else the fallback after message 607.
static Real Fraction(const std::string& value, Real fallback) {
  const auto n = WholeNumber(value);
  // MIN=2000 is stored as 0.0005. A negative count is turned down here although WholeNumber lets
  // it pass.
  if (n && *n > 0) return 1.0L / static_cast<Real>(*n);
  ShowDirectiveSyntaxMessage(kAutoStepName, kIntegralDirectivesErrorBox);
  return fallback;
}

static void ApplyAutoStepItem(const std::string& item) {
  FormatInfoRec& f = G().FormatInfo;
  const std::size_t eq = item.find('=');
  const auto has = [&](std::string_view key) { return item.starts_with(key); };
  // Keys match by their beginning, so a longer word such as "FIXEDSTEP=10" counts as FIXED. Words
  // that match no key are passed over without a message.
  const bool keyed = has("FIXED") || has("RICHARDSON") || has("VARY") ||
                     has("MIN") || has("MAX") || has("REDUCE") ||
                     has("INCREASE");
  if (!keyed) return;
  if (eq == std::string::npos) {
    // RICHARDSON standing alone is passed over quietly and leaves the setting as it was.
    if (!has("RICHARDSON"))
      ShowDirectiveSyntaxMessage(kAutoStepName, kIntegralDirectivesErrorBox);
    return;
  }
  std::string value = item.substr(eq + 1);
  while (!value.empty() && value.back() == ' ') value.pop_back();
  if (has("FIXED")) {
    const auto n = WholeNumber(value);
    if (!n)
      ShowDirectiveSyntaxMessage(kAutoStepName, kIntegralDirectivesErrorBox);
    // The sign of IntegralFixedStep is a mode switch: above 0 means fixed steps, while 0 or less
    // lets TranslateDifferentialForm choose automatic ones. Hence the absolute value: FIXED=-50
    // still gives +0.02.
    f.IntegralFixedStep =
        n ? std::fabs(1.0L / static_cast<Real>(*n)) : kFixedStepFallback;
  } else if (has("RICHARDSON")) {
    // Any value other than exactly "ON" switches it off, without a message.
    f.RichardsonExtrap = value == "ON";
  } else if (has("VARY")) {
    const auto n = WholeNumber(value);
    if (!n)
      ShowDirectiveSyntaxMessage(kAutoStepName, kIntegralDirectivesErrorBox);
    f.IntegralCutEveryNSteps = n ? *n : kVaryFallback;
    // Turns the mode to automatic but keeps the step's size: FIXED=100 followed by VARY=2 leaves
    // -0.01. In the reverse order FIXED comes last and makes the step positive again.
    if (n) f.IntegralFixedStep = -std::fabs(f.IntegralFixedStep);
  } else if (has("MIN")) {
    f.IntegralMinStep = Fraction(value, kMinStepFallback);
  } else if (has("MAX")) {
    f.IntegralMaxStep = Fraction(value, kMaxStepFallback);
  } else if (has("REDUCE")) {
    f.IntegralHalve = ReadNumber(value, kReduceFallback);
  } else {
    // INCREASE is the only key left at this point, because the test of `keyed` has sent away
    // everything else.
    f.IntegralDouble = ReadNumber(value, kIncreaseFallback);
  }
}

void IntegralAutoStepDirective(std::string_view upper) {
  for (const std::string& item : Items(upper)) ApplyAutoStepItem(item);
}

// Entry 0 of TracedVarNos is a filler, so the scan runs from 1 up to and including TraceCount.
static bool IsTraced(std::int32_t var_no) {
  const Globals& g = G();
  for (std::int32_t k = 1; k <= g.TraceCount; ++k)
    if (g.TracedVarNos[static_cast<std::size_t>(k)] == var_no) return true;
  return false;
}

// Appends main variable `name` unless it is unknown or traced already.
static void TraceVariable(const std::string& name) {
  Globals& g = G();
  const std::int32_t v = GetVarNo(*BlockBeingCompiled(), name);
  // Tested before the limit, so repeating a traced name in a full list raises no error.
  if (v <= 0 || IsTraced(v)) return;
  if (g.TraceCount >= kMaxTracedVariables) {
    SetError(kErrTooManyTracedVariables, std::to_string(kMaxTracedVariables),
             name);
    return;
  }
  ++g.TraceCount;
  g.TracedVarNos.resize(static_cast<std::size_t>(g.TraceCount) + 1, 0);
  g.TracedVarNos[static_cast<std::size_t>(g.TraceCount)] = v;
}

static_assert(kMaxTraceLength == kIterationsRange.hi,
              "a history holds the most iterations a block may take");

// TraceLength from the text after "/": a whole number above 0, else
// ignored; above the bound error 1900 before anything is allocated.
static void SetTraceLength(const std::string& text) {
  std::int32_t error_pos = 0;
  const Real n = ParseNumberText(text, error_pos);
  if (error_pos != 0 || text.empty() || n != std::trunc(n) || !(n > 0)) return;
  // Compared as a Real, before the conversion, so a number too large for 32 bits never reaches the
  // cast below.
  if (n > static_cast<Real>(kMaxTraceLength)) {
    SetError(kErrTraceLengthLimit, std::to_string(kMaxTraceLength), text);
    return;
  }
  G().TraceLength = static_cast<std::int32_t>(n);
}

static void AllocateHistories() {
  Globals& g = G();
  const BlockRec& main = *g.MainBlock;
  try {
    g.TraceHistories.resize(static_cast<std::size_t>(g.TraceCount) + 1);
    for (std::int32_t k = 1; k <= g.TraceCount; ++k) {
      std::vector<Real>& history =
          g.TraceHistories[static_cast<std::size_t>(k)];
      // A length of 100 needs 101 entries: entry 0 holds the start mark and the iterations count
      // from 1. The entries of all traced variables are reset, including those from an earlier
      // $TRACE.
      history.assign(static_cast<std::size_t>(g.TraceLength) + 1, 0.0L);
      history[0] = kTraceHistoryStart;
      const VariableRec* v =
          VariableAt(main, g.TracedVarNos[static_cast<std::size_t>(k)]);
      // The size test covers a TraceLength of 0, where only the start mark fits.
      if (history.size() > 1) history[1] = v ? v->Guess : 0.0L;
    }
  } catch (const std::bad_alloc&) {
    ReportOutOfMemory();
  }
}

void TraceDirective(std::string_view upper) {
  Globals& g = G();
  Compilation& comp = CompilationState();
  // TraceVariable drops unknown names silently, so a name must not be looked up before the first
  // pass has gathered the variables.
  if (comp.CompilePass == 1) {
    g.NeedSecondPass = true;
    return;
  }
  std::string list(upper.size() > kTraceWordLength
                       ? upper.substr(kTraceWordLength)
                       : std::string_view());
  if (g.TracedVarNos.empty()) g.TracedVarNos.assign(1, 0);
  while (!HasError()) {
    while (!list.empty() && list.front() == ' ') list.erase(0, 1);
    if (list.empty()) break;
    const std::size_t before = list.size();
    const std::string token = GetNextToken(list);
    // A token that took nothing off the list would keep the loop going forever; removing one
    // character guarantees progress.
    if (list.size() == before) list.erase(0, 1);  // a lone separator
    if (token.starts_with("/")) {
      SetTraceLength(token.substr(1));
    } else if (!token.empty()) {
      TraceVariable(token);
    }
  }
  // After an error the variables appended so far stay in the list, but no histories are built for
  // them.
  if (!HasError()) AllocateHistories();
}

}  // namespace kyv
