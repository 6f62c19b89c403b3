// BuiltinArguments.cpp - argument translators of unit, scale, unit-system,
// variable, seed and run-time range arguments of built-in calls.
#include "compiler/BuiltinArguments.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "compiler/CallArguments.h"
#include "compiler/Compilation.h"
#include "compiler/CompilerSupport.h"
#include "compiler/EquationOperands.h"
#include "compiler/VariableNames.h"
#include "core/catalog/FunctionTable.h"
#include "core/errors/Messages.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/model/Routines.h"
#include "core/model/Tokens.h"
#include "core/settings/SearchFolders.h"
#include "core/text/StringTable.h"
#include "core/text/TextRoutines.h"
#include "platform/CheckedInt.h"
#include "platform/FixedText.h"
#include "units/UnitExpression.h"

namespace kyv {

inline constexpr std::int32_t kConvertHelpContext = 181;
inline constexpr std::int32_t kConvertTempHelpContext = 323;
inline constexpr std::int32_t kUnitSystemHelpContext = 128;
// The factor written when the units are known only at evaluation; the
// evaluator computes the factor itself either way.
inline constexpr std::string_view kUnknownFactorText = "9999";
// UNITSYSTEM compares this many leading characters of its word.
inline constexpr std::size_t kUnitSystemWordLength = 2;

// Where the character at `index` of the rewritten text stands in EqnText,
// for the name case of the variables found here; -1 when unknown.
static std::int32_t BuiltinArgumentsEditorPosition(std::size_t index) {
  const Compilation& comp = CompilationState();
  if (comp.StmtStart < 0) return -1;
  const std::int32_t p = comp.StmtStart + static_cast<std::int32_t>(index) - 1 +
                         comp.TextOffsetCorrection;
  return std::max(p, comp.StmtStart);
}

// Decimal text of `n` as rewritten text holds it: a minus sign is the
// unary-minus mark, which the translator reads as negation.
static std::string NumberText(std::int64_t n) {
  if (n >= 0) return std::to_string(n);
  return kUnaryMinusMark + std::to_string(-n);
}

static std::string UnitCodeText(std::int32_t string_no) {
  return std::to_string(static_cast<std::int64_t>(string_no) + kUnitTextCode);
}

// The arguments of the call whose "(" stands at `open`: [first, last) of
// each, split at the argument separators outside parentheses, brackets
// and quotes, and the index of the closing ")" (npos when it is missing).
struct ArgumentSpans {
  std::vector<std::pair<std::size_t, std::size_t>> args;
  std::size_t close = std::string::npos;
};

static ArgumentSpans SplitArguments(std::string_view text, std::size_t open) {
  const char sep = G().ArgSeparator;
  ArgumentSpans spans;
  int depth = 0;
  int brackets = 0;
  std::size_t start = open + 1;
  for (std::size_t i = open + 1; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\'') {
      const std::size_t quote = text.find('\'', i + 1);
      if (quote == std::string_view::npos) break;
      i = quote;
    } else if (c == '(') {
      ++depth;
    } else if (c == ')' && depth > 0) {
      --depth;
    } else if (c == ')') {
      spans.args.emplace_back(start, i);
      spans.close = i;
      return spans;
    } else if (c == '[') {
      ++brackets;
    } else if (c == ']' && brackets > 0) {
      --brackets;
    } else if (c == sep && depth == 0 && brackets == 0) {
      spans.args.emplace_back(start, i);
      start = i + 1;
    }
  }
  return spans;
}

// The first character of OperatorChars at or after `from`; npos if none.
static std::size_t NextOperator(std::string_view text, std::size_t from) {
  for (std::size_t i = from; i < text.size(); ++i)
    if (OperatorPosition(text[i]) != 0) return i;
  return std::string_view::npos;
}

// Replaces text[first, last) by `with`, keeping the scan's ")" in place.
static void ReplaceText(BuiltinCallRec& call, std::size_t first,
                        std::size_t last, std::string_view with) {
  call.text.replace(first, last - first, with);
  if (call.scan.Close != std::string::npos && call.scan.Close >= last)
    call.scan.Close = call.scan.Close + with.size() - (last - first);
}

// ------------------------------------------------------------ units

// A unit or scale argument as the evaluator will receive it.
struct UnitArgument {
  std::string text;  // the rewritten argument: a code, or the name as typed
  std::string unit;  // the unit text when it is known now
  bool known = false;
};

static UnitArgument StoredUnit(std::string_view unit) {
  const std::int32_t n = StoreStringValue(unit);
  if (HasError()) return {};
  return {UnitCodeText(n), std::string(unit), true};
}

// A string variable names the unit: known now only when, outside routines,
// it has been set to a constant that is a string number; otherwise the
// name stays and the evaluator reads its string.
static UnitArgument StringVariableUnit(std::string_view name,
                                       std::size_t index) {
  Globals& g = G();
  Compilation& comp = CompilationState();
  MarkNotReusable();
  UnitArgument by_name{std::string(name), {}, false};
  if (comp.CurrentRoutine != 0) return by_name;
  const std::int32_t n =
      FindOrAddVariable(name, BuiltinArgumentsEditorPosition(index));
  if (HasError(g) || n <= 0) return {};
  const VariableRec& v = *BlockBeingCompiled()->Variable[n - 1];
  if (v.InUse >= 0) return by_name;
  const auto table_size = static_cast<std::int64_t>(g.StringTable.size());
  const auto string_no = RoundToInt(v.Value, 1, table_size);
  if (!string_no) return by_name;
  const auto number = static_cast<std::int32_t>(*string_no);
  return {UnitCodeText(number), StringTableText(number), true};
}

static bool IsStringVariableArgument(std::string_view arg) {
  return !arg.empty() && arg.front() != '\'' && IsStringVarName(arg);
}

static UnitArgument ConvertUnitArgument(std::string_view arg,
                                        std::size_t index) {
  // A lone "$" is the currency unit, not a string variable.
  if (arg == "$") return StoredUnit("$");
  if (IsStringVariableArgument(arg)) return StringVariableUnit(arg, index);
  const std::string unit = DeleteQuotes(arg);
  if (HasError()) return {};
  return StoredUnit(unit);
}

void TranslateConvertCall(BuiltinCallRec& call) {
  const ArgumentSpans spans = SplitArguments(call.text, call.open);
  if (call.count != 2 || spans.args.size() != 2) {
    SetErrorWithHelp(kErrConvertArguments, kConvertHelpContext);
    return;
  }
  if (HasError()) return;
  const std::string_view text = call.text;
  const auto [first1, last1] = spans.args[0];
  const auto [first2, last2] = spans.args[1];
  const UnitArgument from =
      ConvertUnitArgument(text.substr(first1, last1 - first1), first1);
  if (HasError()) return;
  const UnitArgument to =
      ConvertUnitArgument(text.substr(first2, last2 - first2), first2);
  if (HasError()) return;
  std::string factor_text(kUnknownFactorText);
  if (from.known && to.known) {
    Real factor = 1.0L;
    GetUnitConversionFactor(from.unit, to.unit, factor, factor_text);
    if (HasError()) return;
  }
  const char sep = G().ArgSeparator;
  ReplaceText(call, first1, last2,
              factor_text + sep + from.text + sep + to.text);
}

// A temperature scale: inside a routine a string parameter is referred to
// as "$-<routine>_<parameter>", which the evaluator resolves in the call.
static UnitArgument ScaleArgument(std::string_view arg, std::size_t index) {
  Globals& g = G();
  Compilation& comp = CompilationState();
  if (IsStringVariableArgument(arg) && comp.CurrentRoutine != 0) {
    const std::int32_t k =
        FindOrAddLocalVariable(arg, BuiltinArgumentsEditorPosition(index));
    if (HasError(g)) return {};
    return StoredUnit("$-" + std::to_string(comp.CurrentRoutine) + "_" +
                      std::to_string(k));
  }
  if (IsStringVariableArgument(arg)) return StringVariableUnit(arg, index);
  const std::string scale = UpperAscii(DeleteQuotes(TrimSpaces(arg)));
  if (HasError(g)) return {};
  return StoredUnit(scale);
}

void TranslateConvertTempCall(BuiltinCallRec& call) {
  if (call.count != 3) {
    SetErrorWithHelp(kErrConvertTempArguments, kConvertTempHelpContext);
    return;
  }
  if (HasError()) return;
  const ArgumentSpans spans = SplitArguments(call.text, call.open);
  if (spans.args.size() < 3) {
    SetErrorWithHelp(kErrSyntax, kConvertTempHelpContext);
    return;
  }
  const std::string_view text = call.text;
  const auto [first1, last1] = spans.args[0];
  const auto [first2, last2] = spans.args[1];
  const UnitArgument from =
      ScaleArgument(text.substr(first1, last1 - first1), first1);
  if (HasError()) return;
  const UnitArgument to =
      ScaleArgument(text.substr(first2, last2 - first2), first2);
  if (HasError()) return;
  ReplaceText(call, first1, last2, from.text + G().ArgSeparator + to.text);
}

void TranslateUnitSystemCall(BuiltinCallRec& call) {
  const std::string& text = call.text;
  const std::size_t quote = call.open + 1;
  if (call.count != 1 || quote >= text.size() || text[quote] != '\'') {
    SetErrorWithHelp(kErrUnitSystemArgument, kUnitSystemHelpContext);
    return;
  }
  const std::size_t close_quote = text.find('\'', quote + 1);
  if (close_quote == std::string::npos) {
    SetError(kErrQuoteMissing);
    return;
  }
  std::string word =
      UpperAscii(text.substr(quote + 1, close_quote - quote - 1));
  if (word.size() > kUnitSystemWordLength) word.resize(kUnitSystemWordLength);
  const auto codes = UnitSystemCodes();
  const auto found = std::find(codes.begin(), codes.end(), word);
  if (found == codes.end()) {
    SetErrorWithHelp(kErrUnitSystemArgument, kUnitSystemHelpContext);
    return;
  }
  const auto code = static_cast<std::int64_t>(found - codes.begin()) + 1;
  ReplaceText(call, quote, close_quote + 1, std::to_string(code));
}

// ------------------------------------------------------------ variables

void TranslateIntegralValueCall(BuiltinCallRec& call) {
  Globals& g = G();
  if (HasError(g)) return;
  const ArgumentSpans spans = SplitArguments(call.text, call.open);
  const bool complete = spans.close != std::string::npos &&
                        spans.args.size() >= 2 &&
                        spans.args[0].second > spans.args[0].first &&
                        spans.close > spans.args[1].first;
  if (!complete) {
    SetError(kErrFunctionFormat, "IntegralValue");
    return;
  }
  // The second argument runs from the first separator to the ")".
  const std::size_t first = spans.args[1].first;
  std::string_view name(call.text);
  name = name.substr(first, spans.close - first);
  if (name.size() >= 2 && name.front() == '\'' && name.back() == '\'')
    name = name.substr(1, name.size() - 2);
  const std::int32_t n =
      FindOrAddVariable(name, BuiltinArgumentsEditorPosition(first));
  if (HasError(g)) return;
  ReplaceText(call, first, spans.close, NumberText(n));
  if (g.CurrentEqn) g.CurrentEqn->OneUnknown = false;
}

// The only argument of the call, up to the first operator character,
// which must be its ")": [first, close). Error 3 otherwise.
static bool SingleNameArgument(const BuiltinCallRec& call, std::size_t& first,
                               std::size_t& close) {
  first = call.open + 1;
  close = NextOperator(call.text, first);
  if (close == std::string::npos || call.text[close] != ')' || close == first) {
    SetError(kErrSyntax);
    return false;
  }
  return true;
}

void TranslateUncertaintyOfCall(BuiltinCallRec& call) {
  if (HasError()) return;
  std::size_t first = 0;
  std::size_t close = 0;
  if (!SingleNameArgument(call, first, close)) return;
  const std::string name =
      DeleteQuotes(std::string_view(call.text).substr(first, close - first));
  if (HasError()) return;
  const std::int32_t n =
      FindOrAddVariable(name, BuiltinArgumentsEditorPosition(first));
  if (HasError()) return;
  ReplaceText(call, first, close, name + G().ArgSeparator + NumberText(n));
}

void TranslateUncertParDifCall(BuiltinCallRec& call) {
  Globals& g = G();
  if (HasError(g)) return;
  const std::string_view text = call.text;
  const std::size_t first1 = call.open + 1;
  const std::size_t end1 = NextOperator(text, first1);
  if (end1 == std::string::npos || text[end1] != g.ArgSeparator ||
      end1 == first1) {
    SetError(kErrSyntax);
    return;
  }
  const std::size_t first2 = end1 + 1;
  const std::size_t end2 = NextOperator(text, first2);
  if (end2 == std::string::npos || text[end2] != ')' || end2 == first2) {
    SetError(kErrSyntax);
    return;
  }
  const std::int32_t n1 =
      FindOrAddVariable(text.substr(first1, end1 - first1),
                        BuiltinArgumentsEditorPosition(first1));
  if (HasError(g)) return;
  const std::int32_t n2 =
      FindOrAddVariable(text.substr(first2, end2 - first2),
                        BuiltinArgumentsEditorPosition(first2));
  if (HasError(g)) return;
  const char sep = g.ArgSeparator;
  ReplaceText(call, end2, end2, sep + NumberText(n1) + sep + NumberText(n2));
}

void TranslateUnitsOfCall(BuiltinCallRec& call) {
  Globals& g = G();
  Compilation& comp = CompilationState();
  if (HasError(g)) return;
  std::size_t first = 0;
  std::size_t close = 0;
  if (!SingleNameArgument(call, first, close)) return;
  const std::string name =
      DeleteQuotes(std::string_view(call.text).substr(first, close - first));
  if (HasError(g)) return;
  const std::int32_t position = BuiltinArgumentsEditorPosition(first);
  const std::int32_t n = comp.CurrentRoutine != 0
                             ? FindOrAddLocalVariable(name, position)
                             : FindOrAddVariable(name, position);
  if (HasError(g)) return;
  ReplaceText(call, first, close, NumberText(n));
}

// ------------------------------------------------------------ RANDOM

void TranslateRandomCall(BuiltinCallRec& call) {
  Globals& g = G();
  if (call.count != 2 && call.count != 3) return;
  if (call.count == 2) {
    const std::size_t close = MatchingParen(call.text, call.open);
    if (close == std::string::npos) {
      SetError(kErrSyntax);
      return;
    }
    // The seed is optional: the reader's count check does not apply.
    if (IsError(g, kErrFunctionArgCount)) {
      ClearError(g);
      g.NextHelpContext = 0;
    }
    const std::string seed = g.ArgSeparator + std::to_string(kNoRandomSeed);
    ReplaceText(call, close, close, seed);
    call.count = 3;
  }
  // Fresh values are drawn per call in a routine and per table run in the
  // main program, so neither may be taken from an earlier result.
  if (FuncProcRec* routine = RoutineBeingCompiled()) {
    routine->UsesTableRunNo = true;
  } else {
    g.UsesTableRun = true;
  }
  MarkNotReusable();
}

// ------------------------------------------------------------ ranges

static bool IsWholeLiteral(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), IsAsciiDigit);
}

// The range "..": its subscripted name text[name_start, close] and its
// bounds [lower_first, dots) and [dots + 2, upper_last).
struct RangeArgument {
  std::size_t name_start = 0;
  std::size_t lower_first = 0;
  std::size_t dots = 0;
  std::size_t upper_last = 0;
  std::size_t close = 0;  // the name's "]"
};

// Finds the range of the subscript whose ".." is at `dots` and whose "["
// is the last one before it; false when the subscript is malformed.
static bool FindRangeArgument(std::string_view text, std::size_t open,
                              std::size_t dots, RangeArgument& range) {
  const char sep = G().ArgSeparator;
  range = RangeArgument{};
  const std::size_t bracket = text.rfind('[', dots);
  if (bracket == std::string_view::npos || bracket <= open) return false;
  range.dots = dots;
  range.lower_first = bracket + 1;
  const std::size_t before = text.rfind(sep, dots);
  if (before != std::string_view::npos && before > bracket)
    range.lower_first = before + 1;
  range.upper_last = std::string_view::npos;
  int depth = 0;
  for (std::size_t i = dots + 2; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '[' || c == '(') ++depth;
    if ((c == ')' || c == ']') && depth > 0) {
      --depth;
      continue;
    }
    if (depth > 0) continue;
    if (c == sep && range.upper_last == std::string_view::npos)
      range.upper_last = i;
    if (c != ']') continue;
    if (range.upper_last == std::string_view::npos) range.upper_last = i;
    range.close = i;
    break;
  }
  if (range.close == 0) return false;
  range.name_start = FindWordStart(text, bracket);
  return !HasError();
}

bool ExpandRangeArgInRoutine(BuiltinCallRec& call) {
  if (!RoutineBeingCompiled()) return false;
  std::string& text = call.text;
  const std::size_t close = MatchingParen(text, call.open);
  if (close == std::string::npos) return false;
  RangeArgument range;
  std::string lower;
  std::string upper;
  for (std::size_t dots = text.find("..", call.open + 1);;
       dots = text.find("..", range.upper_last)) {
    if (dots == std::string::npos || dots > close) return false;
    if (!FindRangeArgument(text, call.open, dots, range)) return false;
    lower = text.substr(range.lower_first, dots - range.lower_first);
    upper = text.substr(dots + 2, range.upper_last - dots - 2);
    // Literal bounds are expanded into the elements when compiled.
    if (!IsWholeLiteral(lower) || !IsWholeLiteral(upper)) break;
  }
  std::string pattern =
      text.substr(range.name_start, range.close + 1 - range.name_start);
  pattern.replace(range.lower_first - range.name_start,
                  range.upper_last - range.lower_first, 1, kRangeElementMark);
  const std::int32_t n = StoreStringValue(pattern);
  if (HasError()) return false;
  const char sep = G().ArgSeparator;
  ReplaceText(call, range.name_start, range.close + 1,
              std::to_string(n) + sep + lower + sep + upper);
  return true;
}

}  // namespace kyv
