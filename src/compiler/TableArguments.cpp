// TableArguments.cpp - argument translators of the table and lookup
// functions. Names of tables and columns known while compiling become
// codes and column numbers; names known only when the equation runs become
// codes of the string variables or quoted texts that will give them.
#include "compiler/TableArguments.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "compiler/Compilation.h"
#include "compiler/CompilerSupport.h"
#include "compiler/IndexExpressions.h"
#include "compiler/VariableNames.h"
#include "core/catalog/FunctionTable.h"
#include "core/document/VariableTable.h"
#include "core/errors/Messages.h"
#include "core/errors/RunPolicies.h"
#include "core/lookup/LookupFiles.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/BlockRec.h"
#include "core/model/EquationRec.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/model/ParRec.h"
#include "core/model/TableRecs.h"
#include "core/model/Tokens.h"
#include "core/text/StringTable.h"
#include "platform/CheckedInt.h"
#include "platform/FixedText.h"
#include "tables/data/TableColumns.h"
#include "units/NamedConstants.h"

namespace kyv {

// Help contexts of the messages set here.
static constexpr std::int32_t kHelpArraysTable = 4;
static constexpr std::int32_t kHelpParametricTable = 6;
static constexpr std::int32_t kHelpLookupTable = 8;
static constexpr std::int32_t kHelpLookup = 110;
static constexpr std::int32_t kHelpLookupCol = 111;
static constexpr std::int32_t kHelpLookupRow = 112;
static constexpr std::int32_t kHelpTableValue = 124;
static constexpr std::int32_t kHelpInterpolate = 183;
static constexpr std::int32_t kHelpDifferentiate = 186;
static constexpr std::int32_t kHelpInterpolate2D = 399;

// INTERPOLATE and DIFFERENTIATE share a token; sub-codes from this one on
// differentiate.
static constexpr std::int32_t kFirstDifferentiateSubCode = 4;
// The table code of calls that leave the table out: tab 1 of the Lookup
// table window.
static constexpr std::int32_t kFirstLookupTab = -1;
// The row range of a table statistic without one.
static constexpr std::string_view kFirstRowText = "1";
static constexpr std::string_view kLastRowText = "999999";
// INTERPOLATE2D without N: a quadratic surface through the 16 points
// nearest to the target.
static constexpr std::string_view kDefaultSurfacePoints = "16";

// The table statistics of token 243 by sub-code 1 to 10.
struct TableStatRec {
  std::string_view name;    // as messages name the function
  std::int32_t help = 0;    // help context of its errors
  bool parametric = false;  // reads a Parametric, else a Lookup table
};
static constexpr std::array<TableStatRec, 10> kTableStats = {{
    {"SumParametric", 421, true},
    {"AvgParametric", 420, true},
    {"SumLookup", 423, false},
    {"AvgLookup", 422, false},
    {"StdDevParametric", 507, true},
    {"StdDevLookup", 506, false},
    {"MinParametric", 525, true},
    {"MaxParametric", 526, true},
    {"MinLookup", 528, false},
    {"MaxLookup", 527, false},
}};
static constexpr std::int32_t kLastStatSubCode = 10;
// Statistics before this one keep the equation from being solved as one
// with a single unknown.
static constexpr std::int32_t kMaxLookupSubCode = 10;

// A column argument after translation.
struct ColumnArgRec {
  std::string text;
  bool quoted = false;  // the text names the column (a quoted name)
  bool string = false;  // a string expression that gives the name later
};

// ------------------------------------------------------------ the list

// Index of the argument separator that ends the argument from `pos`, or of
// the list's ")" after the last one, passing over quotes, parentheses and
// subscripts (which hold separators of their own); npos when the list
// does not close.
static std::size_t NextSeparatorAfterSubscript(std::string_view text,
                                               std::size_t pos) {
  const char sep = G().ArgSeparator;
  int depth = 0;
  int brackets = 0;
  for (std::size_t i = pos; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\'') {
      i = text.find('\'', i + 1);
      if (i == std::string_view::npos) return i;
    } else if (c == '[') {
      ++brackets;
    } else if (c == ']' && brackets > 0) {
      --brackets;
    } else if (c == '(') {
      ++depth;
    } else if (c == ')') {
      if (depth-- == 0) return i;
    } else if (c == sep && depth == 0 && brackets == 0) {
      return i;
    }
  }
  return std::string_view::npos;
}

// The arguments of the call whose "(" stands at `open`, and the index of
// its ")" in `close`. Error 162 when a quote is not closed, 1 when the
// list is not.
[[nodiscard]] static bool TableArgumentsSplitArguments(
    std::string_view text, std::size_t open, std::vector<std::string>& args,
    std::size_t& close) {
  args.clear();
  std::size_t begin = open + 1;
  while (true) {
    const std::size_t end = NextSeparatorAfterSubscript(text, begin);
    if (end == std::string_view::npos) {
      const bool open_quote =
          (std::count(text.begin() + static_cast<std::ptrdiff_t>(begin),
                      text.end(), '\'') %
           2) != 0;
      SetError(open_quote ? kErrMissingQuote : kErrUnmatchedParens);
      return false;
    }
    args.emplace_back(text.substr(begin, end - begin));
    if (text[end] == ')') {
      close = end;
      break;
    }
    begin = end + 1;
  }
  // "()" holds no argument.
  if (args.size() == 1 && args[0].empty()) args.clear();
  return true;
}

// Puts `args` in place of the call's argument list and scans it again, so
// that the call state describes the new text.
static void ReplaceArguments(BuiltinCallRec& call, std::size_t close,
                             const std::vector<std::string>& args) {
  const char sep = G().ArgSeparator;
  std::string list;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (i > 0) list += sep;
    list += args[i];
  }
  call.text.replace(call.open + 1, close - call.open - 1, list);
  call.count = ScanCallArguments(call.text, call.open, /*quoted_first=*/false,
                                 nullptr, call.scan);
}

// `text` without enclosing single quotes.
static std::string_view Unquoted(std::string_view text) {
  if (text.size() >= 2 && text.front() == '\'' && text.back() == '\'')
    return text.substr(1, text.size() - 2);
  return text;
}

// A column argument as messages show it and as the given-value names of
// the interpolations are compared with it: without "#" or quotes.
static std::string ColumnNameOf(std::string_view arg) {
  if (arg.starts_with('#')) arg.remove_prefix(1);
  return std::string(Unquoted(arg));
}

// A table code in the rewritten text; a minus stands as the unary-minus
// mark, which the translator reads as a negation.
static std::string CodeText(std::int32_t code) {
  if (code >= 0) return std::to_string(code);
  return kUnaryMinusMark + std::to_string(-static_cast<std::int64_t>(code));
}

// "name=value" split at its "="; false when a part is missing.
[[nodiscard]] static bool SplitGivenValue(std::string_view arg,
                                          std::string& name,
                                          std::string& value) {
  const std::size_t eq = arg.find('=');
  if (eq == std::string_view::npos || eq == 0 || eq + 1 == arg.size())
    return false;
  name = arg.substr(0, eq);
  value = arg.substr(eq + 1);
  return true;
}

static bool HasOperator(std::string_view text) {
  return text.find_first_of("+-*/^") != std::string_view::npos;
}

static StringNameScope CompileScope() {
  Globals& g = G();
  Compilation& comp = CompilationState();
  return {comp.CurrentRoutine, g.CurrentEqn ? &g.CurrentEqn->PEqn : nullptr,
          BlockBeingCompiled()};
}

static void NoteNotOneUnknown() {
  if (EquationRec* eqn = G().CurrentEqn) eqn->OneUnknown = false;
}

// ------------------------------------------------------------ variables

// Whether the main-program variable `name` is set to a constant; gives its
// value then.
static std::optional<Real> MainConstant(std::string_view name) {
  Globals& g = G();
  const BlockRec& main = *g.MainBlock;
  const std::int32_t slot =
      FindVarHashSlot(main, UpperAscii(CutText(name, kNameCapacity)));
  const std::int32_t n = slot > 0 ? main.VarNameHashHndl[slot] : 0;
  if (n < 1 || n > main.NVars) return std::nullopt;
  const VariableRec& v = *main.Variable[n - 1];
  if (v.InUse >= 0) return std::nullopt;
  return v.Value;
}

// Whether local `par_var_no` of the routine being compiled (a COMMON name
// when negative) is set to a constant.
static bool LocalIsConstant(std::int32_t par_var_no) {
  Globals& g = G();
  if (par_var_no < 0) {
    const BlockRec& main = *g.MainBlock;
    const std::int32_t n = -par_var_no;
    return n <= main.NVars && main.Variable[n - 1]->InUse < 0;
  }
  const FuncProcRec* routine = RoutineBeingCompiled();
  if (!routine) return false;
  for (const ParRec* p = routine->FirstParHndl; p; p = p->next)
    if (p->ParVarNo == par_var_no) return p->InUse < 0;
  return false;
}

// The table code of the string variable `name` that holds a table's name:
// its number + 36001 in the main program; inside a routine its local
// number + 36001, or minus (the main-program number + 36001) for a COMMON
// name. `constant` tells whether the variable is set to a constant.
static std::int32_t TableVariableCode(std::string_view name, bool& constant) {
  Globals& g = G();
  Compilation& comp = CompilationState();
  constant = false;
  if (comp.CurrentRoutine != 0) {
    const std::int32_t k = FindOrAddLocalVariable(name, -1);
    if (HasError(g)) return 0;
    constant = LocalIsConstant(k);
    return k >= 0 ? k + kTableStringVarCode : k - kTableStringVarCode;
  }
  const std::int32_t n = FindOrAddVariable(name, -1);
  if (HasError(g) || n <= 0) return 0;
  constant = BlockBeingCompiled()->Variable[n - 1]->InUse < 0;
  comp.PendingVarCodes.push_back(static_cast<Real>(n + kTableStringVarCode));
  return n + kTableStringVarCode;
}

// The number of the string variable `name` that holds a column's name:
// the block's variable, or inside a routine its parameter's ParVarNo.
// Error 78 naming `function` and `caption` when there is none; outside
// routines the second pass may know it.
static std::int32_t ColumnVariableNumber(std::string_view name,
                                         std::string_view function,
                                         std::string_view caption,
                                         std::int32_t help) {
  Globals& g = G();
  Compilation& comp = CompilationState();
  std::int32_t n = 0;
  if (comp.CurrentRoutine != 0) {
    std::int32_t in_use = 0;
    Real value = 0.0L;
    n = FindFuncPar(name, comp.CurrentRoutine, in_use, value);
    if (HasError(g)) return 0;
    if (n >= 0) return n;
  } else {
    n = GetVarNo(*BlockBeingCompiled(), name);
    if (HasError(g)) return 0;
    if (n > 0) return n;
    g.NeedSecondPass = true;
  }
  SetErrorWithHelp(kErrColumnIndicator, help, function, caption);
  return 0;
}

// A column indicator of TABLEVALUE and the table statistics: a quoted
// name or #name becomes 32766 + the name's string number, a string
// variable 65532 + its number; anything else stays.
static void CodeColumnIndicator(std::string& column, std::string_view function,
                                std::string_view caption, std::int32_t help) {
  if (column.starts_with('\'') || column.starts_with('#')) {
    const std::int32_t n = StoreStringValue(ColumnNameOf(column));
    if (HasError()) return;
    column = std::to_string(kColumnStringCode + n);
    return;
  }
  if (!IsStringVarName(column)) return;
  const std::int32_t n = ColumnVariableNumber(column, function, caption, help);
  if (HasError()) return;
  column = std::to_string(kColumnVariableCode + n);
}

// The value of the index variable `index` when it is fixed now: a constant
// local (or main-program) variable inside a routine; outside routines a
// variable set to a constant or, in a table run, its Parametric cell.
static std::optional<Real> FixedIndexValue(std::string_view index) {
  Globals& g = G();
  Compilation& comp = CompilationState();
  if (comp.CurrentRoutine != 0) {
    std::int32_t in_use = 0;
    Real value = 0.0L;
    const std::int32_t k =
        FindFuncPar(index, comp.CurrentRoutine, in_use, value);
    if (HasError(g)) return std::nullopt;
    if (k >= 0 && in_use < 0) return value;
    return MainConstant(index);
  }
  const std::int32_t n = GetVarNo(*BlockBeingCompiled(), index);
  if (HasError(g) || n <= 0) return std::nullopt;
  const VariableRec& v = *BlockBeingCompiled()->Variable[n - 1];
  if (v.InUse < 0) return v.Value;
  if (TableRowNumber() > 0) return ParametricRunValue(n);
  return std::nullopt;
}

// X$[i] with i fixed now becomes X$[<value of i>]. Errors 76 (no "]") and
// 14 (an index not known now).
[[nodiscard]] static bool ResolveBracketIndex(std::string& name) {
  const std::size_t open = name.find('[');
  if (open == std::string::npos) return true;
  const std::size_t close = name.find(']', open);
  if (close == std::string::npos) {
    SetError(kErrUnmatchedBrackets);
    return false;
  }
  const std::string index = name.substr(open + 1, close - open - 1);
  if (!index.empty() && IsAsciiDigit(index[0])) return true;
  const std::optional<Real> value = FixedIndexValue(index);
  const std::optional<std::int32_t> n =
      value && !HasError() ? RoundToInt32(*value) : std::nullopt;
  if (!n) {
    SetError(kErrBadSubscript);
    return false;
  }
  name.replace(open + 1, close - open - 1, std::to_string(*n));
  return true;
}

// ------------------------------------------------------------ columns

static void TableMustExist(std::int32_t kind) {
  switch (kind) {
    case kParametricKind:
      SetErrorWithHelp(kErrTableMustExist, kHelpParametricTable, "Parametric");
      return;
    case kArraysKind:
      SetErrorWithHelp(kErrTableMustExist, kHelpArraysTable, "Arrays");
      return;
    case kIntegralKind:
      return;
    default:
      SetErrorWithHelp(kErrTableMustExist, kHelpLookupTable, "Lookup");
      return;
  }
}

// The number of column `name` of the lookup file `code`.
static std::optional<std::int32_t> FileColumn(std::string_view name,
                                              std::int32_t code) {
  const auto& files = G().LookupFiles;
  if (static_cast<std::size_t>(code) <= files.size() && files[code - 1]) {
    for (const ColumnDataRec& column : files[code - 1]->Columns)
      if (EqualsNoCase(column.theColumnName, name)) return column.ColumnNo;
  }
  SetError(kErrColumnNotFound, name);
  return std::nullopt;
}

// The number of column `name` of table window `kind`: in the tab of
// `code`, or in the window's first table. Nothing, and for the Integral
// table no error either, when there is no window.
static std::optional<std::int32_t> WindowColumn(std::string_view name,
                                                std::int32_t code,
                                                std::int32_t kind) {
  Globals& g = G();
  if (code == 0 || !HasTables(kind)) {
    TableMustExist(kind);
    return std::nullopt;
  }
  const auto& tables = g.TableLists[kind];
  const MultipleTableRec* table = nullptr;
  if (code < 0 && -static_cast<std::int64_t>(code) <=
                      static_cast<std::int64_t>(tables.size())) {
    table = tables[-code - 1].get();
  } else if (!tables.empty()) {
    table = tables[0].get();
  }
  if (table) {
    for (const auto& link : table->Links)
      if (link && EqualsNoCase(ColumnTitleName(link.get()), name))
        return link->Column;
  }
  SetError(kErrColumnNotFound, name);
  return std::nullopt;
}

// A column argument of the lookup and interpolation functions: a column
// number becomes '#n'; a quoted name (any name when `need_name`) of a
// table known now becomes '#n' of its column; a name of a table known only
// at run time stays quoted; a string expression and any other name (a
// variable or expression giving the number) stay as they are.
// Errors 93, 94, 304, 356.
static ColumnArgRec ResolveColumnArg(std::string_view arg, std::int32_t code,
                                     std::int32_t kind, bool need_name) {
  ColumnArgRec r;
  if (arg.empty()) {
    SetError(need_name ? kErrColumnNameExpected : kErrColumnParameter);
    return r;
  }
  std::string text(arg);
  if (text.front() == '#') {
    text.front() = '\'';
    text.push_back('\'');
  }
  if (IsAsciiDigit(text.front()) && !HasOperator(text)) {
    if (need_name) {
      SetError(kErrColumnNameExpected);
      return r;
    }
    r.text = "'#" + text + "'";
    r.quoted = true;
    return r;
  }
  r.quoted = need_name;
  if (Unquoted(text).size() != text.size()) {
    text = std::string(Unquoted(text));
    r.quoted = true;
  }
  const std::string upper = UpperAscii(text);
  if (upper.ends_with('$') || upper.find("$[") != std::string::npos ||
      upper.find("CONCAT$(") != std::string::npos) {
    r.string = true;
    r.quoted = false;
  }
  if (r.quoted && std::abs(code) < kTableStringVarCode) {
    const std::optional<std::int32_t> column =
        code > 0 ? FileColumn(text, code) : WindowColumn(text, code, kind);
    if (HasError()) return r;
    if (column) {
      r.text = "'#" + std::to_string(*column) + "'";
      return r;
    }
  }
  r.text = text;
  // A string expression must stay one, or its value would be taken for
  // the name.
  if ((r.quoted || need_name) && !r.string) r.text = "'" + text + "'";
  return r;
}

// ------------------------------------------------------------ tables

// The text of the string constant `name` (ending in "#$"); the name itself
// when there is no such constant, so that the table search reports it.
static std::string StringConstantText(std::string_view name) {
  const std::int32_t k = ConstantNumber(name);
  if (k < 0) return std::string(name);
  return G().ConstantList[static_cast<std::size_t>(k)].TextV[0];
}

// The table code of the first argument of LOOKUP, LOOKUPCOL, LOOKUPROW.
static std::int32_t LookupTableCode(std::string_view arg) {
  LookupFileRec* file = nullptr;
  if (arg.starts_with('\'')) {
    const std::size_t close = arg.find('\'', 1);
    if (close == std::string_view::npos) {
      SetError(kErrMissingQuote);
      return 0;
    }
    return FindLookupTable(arg.substr(1, close - 1), file, CompileScope());
  }
  if (UpperAscii(arg).ends_with("#$"))
    return FindLookupTable(StringConstantText(arg), file, CompileScope());
  if (!IsStringVarName(arg)) return FindLookupTable(arg, file, CompileScope());
  std::string name(arg);
  if (!ResolveBracketIndex(name)) return 0;
  bool constant = false;
  const std::int32_t code = TableVariableCode(name, constant);
  if (HasError()) return 0;
  // A table name that can change makes the equation unsolvable for one
  // unknown, unless the main program fixes it.
  if (!constant || CompilationState().CurrentRoutine != 0) NoteNotOneUnknown();
  return code;
}

// The table code of the first argument of the interpolation functions.
static std::int32_t InterpolateTableCode(std::string_view arg) {
  if (IsStringVarName(arg)) {
    bool constant = false;
    const std::int32_t code = TableVariableCode(arg, constant);
    if (HasError()) return 0;
    if (!constant) NoteNotOneUnknown();
    return code;
  }
  LookupFileRec* file = nullptr;
  return FindLookupTable(Unquoted(arg), file, CompileScope());
}

// The table kind whose window holds the columns of table `code` in the
// interpolation functions.
static std::int32_t InterpolateKind(std::int32_t code) {
  return code == kParametricTableNo ? kParametricKind : kLookupKind;
}

static void LookupFormatError(std::int32_t token) {
  switch (token) {
    case kTokLookupCol:
      SetErrorWithHelp(kErrLookupColFormat, kHelpLookupCol);
      return;
    case kTokLookupRow:
      SetErrorWithHelp(kErrLookupRowFormat, kHelpLookupRow);
      return;
    default:
      SetErrorWithHelp(kErrLookupFormat, kHelpLookup);
      return;
  }
}

}  // namespace kyv

void kyv::TranslateTableValueCall(BuiltinCallRec& call) {
  std::vector<std::string> args;
  std::size_t close = 0;
  if (!TableArgumentsSplitArguments(call.text, call.open, args, close) ||
      args.empty())
    return;
  CodeColumnIndicator(args.back(), "TableValue", "Parametric table",
                      kHelpTableValue);
  if (HasError()) return;
  ReplaceArguments(call, close, args);
}

void kyv::TranslateTableStatCall(BuiltinCallRec& call) {
  Globals& g = G();
  const std::int32_t sub_code = call.sub_code;
  assert(sub_code >= 1 && sub_code <= kLastStatSubCode &&
         "a table statistic has sub-code 1 to 10");
  if (sub_code < 1 || sub_code > kLastStatSubCode) return;
  const TableStatRec& stat =
      kTableStats[static_cast<std::size_t>(sub_code - 1)];
  std::vector<std::string> args;
  std::size_t close = 0;
  if (!TableArgumentsSplitArguments(call.text, call.open, args, close)) return;
  if (args.size() != 1 && args.size() != 2 && args.size() != 4) {
    SetErrorWithHelp(kErrFreeText, stat.help);
    g.ErrorText = "Wrong number of arguments for " + std::string(stat.name);
    return;
  }
  const auto& parametric = g.TableLists[kParametricKind];
  if (args.size() == 1 && HasTables(kParametricKind) &&
      !parametric.empty() && parametric[0]) {
    args.insert(args.begin(), "'" + parametric[0]->Name + "'");
    if (IsError(g, kErrFunctionArgCount)) {
      ClearError(g);
      g.NextHelpContext = 0;
    }
  }
  if (args.size() >= 2) {
    CodeColumnIndicator(args[1], stat.name,
                        stat.parametric ? "Parametric Table" : "Lookup Table",
                        stat.help);
    if (HasError(g)) return;
  }
  if (args.size() < 4) {
    args.emplace_back(kFirstRowText);
    args.emplace_back(kLastRowText);
  }
  if (sub_code < kMaxLookupSubCode) NoteNotOneUnknown();
  ReplaceArguments(call, close, args);
}

void kyv::TranslateLookupCall(BuiltinCallRec& call) {
  const std::int32_t token = call.entry.Token;
  std::vector<std::string> args;
  std::size_t close = 0;
  if (!TableArgumentsSplitArguments(call.text, call.open, args, close)) return;
  if (args.size() != 2 && args.size() != 3) {
    LookupFormatError(token);
    return;
  }
  std::int32_t code = kFirstLookupTab;
  if (args.size() == 3) {
    code = LookupTableCode(args[0]);
    if (HasError()) return;
    args[0] = CodeText(code);
  } else {
    args.insert(args.begin(), CodeText(code));
  }
  const std::size_t column = token == kTokLookup      ? 2
                             : token == kTokLookupRow ? 1
                                                      : 0;
  if (column > 0) {
    const std::int32_t kind =
        code == kParametricTableNo ? kIntegralKind : kLookupKind;
    const ColumnArgRec c = ResolveColumnArg(args[column], code, kind,
                                            /*need_name=*/false);
    if (HasError()) return;
    // The flag tells the evaluator whether to convert a name to a number.
    args[column] =
        c.text + G().ArgSeparator + (c.quoted || c.string ? "1" : "0");
  }
  ReplaceArguments(call, close, args);
}

void kyv::TranslateInterpolateCall(BuiltinCallRec& call) {
  const bool differentiate = call.sub_code >= kFirstDifferentiateSubCode;
  const std::string_view function =
      differentiate ? "Differentiate" : "Interpolate";
  const std::int32_t help =
      differentiate ? kHelpDifferentiate : kHelpInterpolate;
  std::vector<std::string> args;
  std::size_t close = 0;
  if (!TableArgumentsSplitArguments(call.text, call.open, args, close)) return;
  if (args.size() != 3 && args.size() != 4) {
    SetErrorWithHelp(kErrFunctionFormat, help, function);
    return;
  }
  std::int32_t code = kFirstLookupTab;
  if (args.size() == 4) {
    code = InterpolateTableCode(args[0]);
    if (HasError()) return;
    args.erase(args.begin());
  }
  const std::int32_t kind = InterpolateKind(code);
  ColumnArgRec result = ResolveColumnArg(args[0], code, kind, true);
  if (HasError()) return;
  ColumnArgRec known = ResolveColumnArg(args[1], code, kind, true);
  if (HasError()) return;
  std::string given;
  std::string value;
  if (!SplitGivenValue(args[2], given, value)) {
    SetErrorWithHelp(kErrFunctionFormat, help, function);
    return;
  }
  const std::string dependent = ColumnNameOf(args[0]);
  const std::string independent = ColumnNameOf(args[1]);
  std::string direction = "1";
  if (EqualsNoCase(given, dependent)) {
    // Given the result column: the other one is sought, and a derivative
    // is the reciprocal.
    std::swap(result, known);
    direction = std::string(1, kUnaryMinusMark) + "1";
  } else if (!EqualsNoCase(given, independent)) {
    SetError(kErrIndependentVariable, independent, dependent, function, given);
    G().NextHelpContext = help;
    return;
  }
  ReplaceArguments(call, close,
                   {CodeText(code), result.text, known.text, direction, value});
}

void kyv::TranslateInterpolate2DCall(BuiltinCallRec& call) {
  static constexpr std::string_view kFunction = "Interpolate2D";
  Globals& g = G();
  std::vector<std::string> args;
  std::size_t close = 0;
  if (!TableArgumentsSplitArguments(call.text, call.open, args, close)) return;
  if (args.size() != 6 && args.size() != 7) {
    SetErrorWithHelp(kErrFunctionArgCount, kHelpInterpolate2D, kFunction,
                     "6 or 7");
    return;
  }
  if (args.size() == 6)
    args.push_back(kUnaryMinusMark + std::string(kDefaultSurfacePoints));
  const std::int32_t code = InterpolateTableCode(args[0]);
  if (HasError(g)) return;
  const std::int32_t kind = InterpolateKind(code);
  std::array<std::string, 3> names;
  std::array<std::string, 3> columns;
  for (std::size_t i = 0; i < 3; ++i) {
    const ColumnArgRec c = ResolveColumnArg(args[i + 1], code, kind, true);
    if (HasError(g)) return;
    names[i] = ColumnNameOf(args[i + 1]);
    columns[i] = c.text;
  }
  if (EqualsNoCase(names[0], names[1]) || EqualsNoCase(names[0], names[2]) ||
      EqualsNoCase(names[1], names[2])) {
    SetErrorWithHelp(kErrThreeColumnNames, kHelpInterpolate2D, kFunction);
    return;
  }
  std::array<std::string, 2> given;
  std::array<std::string, 2> values;
  for (std::size_t i = 0; i < 2; ++i) {
    if (!SplitGivenValue(args[i + 4], given[i], values[i])) {
      SetErrorWithHelp(kErrFunctionFormat, kHelpInterpolate2D, kFunction);
      return;
    }
  }
  if (EqualsNoCase(given[0], given[1])) {
    SetError(kErrColumnUsedTwice, given[1], kFunction);
    return;
  }
  std::array<std::int32_t, 2> picks{};
  for (std::size_t i = 0; i < 2; ++i) {
    for (std::size_t k = 0; k < 3 && picks[i] == 0; ++k)
      if (EqualsNoCase(given[i], names[k]))
        picks[i] = static_cast<std::int32_t>(k) + 1;
    if (picks[i] != 0) continue;
    SetError(kErrIndependentVariable,
             names[1] + g.ArgSeparator + " " + names[0], names[2], kFunction,
             given[i]);
    return;
  }
  ReplaceArguments(call, close,
                   {CodeText(code), columns[0], columns[1], columns[2],
                    std::to_string(picks[0]), std::to_string(picks[1]),
                    values[0], values[1], args[6]});
}
