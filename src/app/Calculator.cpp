// Calculator.cpp - the calculator's lines: preparing, translating and
// evaluating them, the checks of the variables they name, and the removal
// of its variables at closing.
#include "app/Calculator.h"

#include "compiler/CompileDriver.h"
#include "core/document/VariableTable.h"
#include "core/errors/Messages.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/BlockRec.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/model/Tokens.h"
#include "core/report/ErrorReporter.h"
#include "core/text/NumberText.h"
#include "platform/CheckedInt.h"
#include "platform/FixedText.h"
#include "solver/Evaluator.h"
#include "solver/TokenWalk.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace kyv {

inline constexpr std::string_view kExistingVariableText =
    " is an existing KYV variable and its value cannot be redefined.";
// A message argument holds at most this many characters.
inline constexpr std::size_t kCalculatorArgCapacity = 120;
// Values in this range are shown with kQueryForm; others by the default
// display format.
inline constexpr Real kQuerySmallest = 0.000001L;
inline constexpr Real kQueryLargest = 1000000.0L;
inline constexpr DecForm kQueryForm{DecStyle::FixedDecimal, 6};
// Message box kinds: plain information, and an error.
inline constexpr int kInformationBox = 0;
inline constexpr int kErrorBox = 4;

static bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string PrepareCalculatorLine(std::string_view line, std::int32_t line_no,
                                  std::string_view last_result) {
  // The digit-group character of typed numbers is the separator that is
  // not the decimal one, whatever the locale groups shown values by.
  const char group = G().AltSeparator;
  std::string s;
  int parens = 0, brackets = 0;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (c == '(') ++parens;
    if (c == ')') --parens;
    if (c == '[') ++brackets;
    if (c == ']') --brackets;
    const bool between_digits = i > 0 && i + 1 < line.size() &&
                                IsDigit(line[i - 1]) && IsDigit(line[i + 1]);
    if (c == group && parens == 0 && brackets == 0 && between_digits) continue;
    s += c;
  }
  if (line_no <= 0) return s;
  const std::size_t percent = s.find('%');
  if (percent != std::string::npos) s.replace(percent, 1, last_result);
  return s;
}

std::string ResolveIndexVariables(std::string line) {
  Globals& g = G();
  std::size_t from = 0;
  while (true) {
    const std::size_t open = line.find('[', from);
    if (open == std::string::npos || open + 1 >= line.size()) return line;
    if (IsDigit(line[open + 1])) return line;
    const std::size_t close = line.find(']', open);
    if (close == std::string::npos) return line;
    const std::string name = line.substr(open + 1, close - open - 1);
    const std::int32_t n = GetVarNo(*g.MainBlock, name);
    ClearError();
    const VariableRec* v = VariableAt(*g.MainBlock, n);
    if (v == nullptr || v->InUse == 0) return line;
    const std::optional<std::int32_t> index = RoundToInt32(v->Value);
    if (!index) return line;
    const std::string text = std::to_string(*index);
    line.replace(open + 1, close - open - 1, text);
    from = open + 1 + text.size() + 1;
  }
}

bool CheckCalculatorVariables(std::int32_t k) {
  Globals& g = G();
  const EquationRec* eqn = g.CurrentEqn;
  if (eqn == nullptr) return false;
  std::vector<std::int32_t> vars;
  ForEachVariableOperand(*eqn, [&vars](std::int32_t n) { vars.push_back(n); });
  for (std::size_t i = 0; i < vars.size(); ++i) {
    const VariableRec* v = VariableAt(*g.MainBlock, vars[i]);
    if (v == nullptr) continue;
    const auto j = static_cast<std::int32_t>(i + 1);
    if (j < k && v->InUse != 0 && v->InUse != kCalculatorInUse) {
      ShowMessageDlg(v->Name + std::string(kExistingVariableText), kErrorBox,
                     /*sound=*/true);
      return false;
    }
    if (j >= k && v->InUse == 0) {
      SetError(kErrNotDefinedYet, v->Name);
      const std::string text = GetMessageText(kErrNotDefinedYet);
      ClearError();
      ShowMessageDlg(text, kErrorBox, /*sound=*/true);
      return false;
    }
  }
  return true;
}

std::string_view CalculatorFontName(std::int32_t sfont_no) {
  switch (sfont_no) {
    case 0:  // Arial
    case 1:  // MS Sans Serif
    case 4:
    case 7:  // System
      return "Liberation Sans";
    case 2:  // Times New Roman
    case 5:  // Century SchoolBook
    case 6:  // Bookman Old Style
      return "Liberation Serif";
    case 3:  // Courier New
      return "Liberation Mono";
    default:
      return {};
  }
}

std::int32_t CalculatorFontSize(std::int32_t sfont_size_no) {
  static constexpr std::int32_t kSizes[] = {10, 8, 10, 12, 14, 18, 24};
  if (sfont_size_no < 0 || sfont_size_no >= 7) return 0;
  return kSizes[sfont_size_no];
}

void Calculator::Activate() {
  Globals& g = G();
  g.CurrentBlock = g.MainBlock;
  HoldNVars = g.MainBlock ? g.MainBlock->NVars : 0;
}


// Shows the pending error through the error reporter.
static void ReportPending() {
  std::int32_t error = ErrorNumber();
  ReportError(error, -1, -1, -1);
  ClearError();
}

static void ShowNotValid(std::string_view line) {
  SetError(kMsgNotCalculatorInput,
           CutText(UpperAscii(line), kCalculatorArgCapacity));
  const std::string text = GetMessageText(kMsgNotCalculatorInput);
  ClearError();
  ShowMessageDlg(text, kInformationBox, /*sound=*/false);
}

// Evaluates CurrentEqn once; false (reported) on an error. `value` is the
// left side minus the right side, `right_side` the right side.
static bool EvaluateLine(Real& value, Real& right_side) {
  EquationRec* eqn = G().CurrentEqn;
  if (eqn == nullptr) return false;
  const PlainEvaluation plain;
  value = EvaluateRoutineStatement(*eqn, 0, right_side);
  if (!HasError()) return true;
  ReportPending();
  return false;
}

CalculatorOutcome Calculator::Evaluate(std::string_view line,
                                       std::int32_t line_no) {
  ClearError();
  G().UserStop = false;
  if (line.empty()) return {};
  // Translation would cut a longer line silently.
  if (line.size() >= kCalculatorLineCapacity) {
    ShowNotValid(line);
    return {};
  }
  std::string s =
      ResolveIndexVariables(PrepareCalculatorLine(line, line_no, LastResult));
  if (!s.empty() && s.front() == '?') return Query(s.substr(1));
  if (s.find('=') != std::string::npos) return Define(std::move(s));
  return Command(s);
}

CalculatorOutcome Calculator::Query(std::string line) {
  const StandAloneScope stand_alone;
  line += "=0";
  TranslateStandAloneStatement(line);
  if (HasError()) {
    ReportPending();
    return {};
  }
  if (!CheckCalculatorVariables(1)) return {};
  Real value = 0.0L, right_side = 0.0L;
  if (!EvaluateLine(value, right_side)) return {};
  const Real magnitude = std::fabs(value);
  const DecForm form = magnitude >= kQuerySmallest && magnitude <= kQueryLargest
                           ? kQueryForm
                           : DecForm{DecStyle::Auto, G().AutoSigDigits};
  CalculatorOutcome out;
  out.Action = CalculatorAction::Show;
  out.Result = FormatValue(form, value);
  LastResult = out.Result;
  const char group = G().ThousandSeparator;  // as FormatValue groups
  LastResult.erase(std::remove(LastResult.begin(), LastResult.end(), group),
                   LastResult.end());
  return out;
}

CalculatorOutcome Calculator::Define(std::string line) {
  const std::string typed = line;
  const StandAloneScope stand_alone;
  TranslateStandAloneStatement(line);
  if (IsError(kErrNoEqualSign)) {
    ClearError();
    return {};
  }
  if (HasError()) {
    ReportPending();
    return {};
  }
  const EquationRec* eqn = G().CurrentEqn;
  // Only a variable can be defined: "3=x" names none.
  if (eqn == nullptr || eqn->PolArray.size() < 2 ||
      eqn->PolArray[0] != kTokVariable) {
    ShowNotValid(typed);
    return {};
  }
  if (!CheckCalculatorVariables(2)) return {};
  Real value = 0.0L, right_side = 0.0L;
  if (!EvaluateLine(value, right_side)) return {};
  VariableRec* v = VariableAt(*G().MainBlock, eqn->PolArray[1]);
  if (v == nullptr) return {};
  v->Value = right_side;
  v->InUse = kCalculatorInUse;
  return {};
}

CalculatorOutcome Calculator::Command(std::string_view line) {
  const std::string word = UpperAscii(line);
  CalculatorOutcome out;
  if (word == "CLEAR") {
    out.Action = CalculatorAction::Clear;
  } else if (word == "EXIT") {
    out.Action = CalculatorAction::Exit;
  } else if (word == "SOLVE") {
    out.Action = CalculatorAction::Solve;
  } else {
    ShowNotValid(line);
  }
  return out;
}

void Calculator::Close() {
  Globals& g = G();
  if (g.MainBlock == nullptr) return;
  BlockRec& main = *g.MainBlock;
  // Only the calculator's own variables at the end can go without
  // renumbering others; a compile meanwhile may have made the count smaller.
  const std::int32_t keep = std::min(HoldNVars, main.NVars);
  std::int32_t n = main.NVars;
  while (n > keep) {
    const VariableRec* v = VariableAt(main, n);
    if (v == nullptr || (v->InUse != 0 && v->InUse != kCalculatorInUse)) break;
    --n;
  }
  if (n == main.NVars) return;
  main.NVars = n;
  main.Variable.resize(static_cast<std::size_t>(n));
  RebuildVarNameHash(main);
}

}  // namespace kyv
