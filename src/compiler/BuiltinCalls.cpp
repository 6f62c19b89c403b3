// BuiltinCalls.cpp - the reader of built-in calls: argument counts, the
// completion of each family's argument list, and the token character that
// replaces the name.
#include "compiler/BuiltinCalls.h"

#include <memory>
#include <new>
#include <string_view>
#include <utility>

#include "compiler/BuiltinArguments.h"
#include "compiler/Compilation.h"
#include "compiler/CompilerSupport.h"
#include "compiler/EquationOperands.h"
#include "compiler/Identifiers.h"
#include "compiler/IntegralTranslation.h"
#include "compiler/SumProduct.h"
#include "compiler/TableArguments.h"
#include "compiler/VariableNames.h"
#include "core/catalog/FunctionTable.h"
#include "core/errors/Messages.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/model/Routines.h"
#include "core/model/TableRecs.h"
#include "core/model/Tokens.h"

namespace kyv {

// Help contexts of the count errors of LOOKUP, LOOKUPCOL and LOOKUPROW.
inline constexpr std::int32_t kLookupHelp = 110;
inline constexpr std::int32_t kLookupColHelp = 111;
inline constexpr std::int32_t kLookupRowHelp = 112;
// Help contexts of SUM and PRODUCT.
inline constexpr std::int32_t kSumHelp = 122;
inline constexpr std::int32_t kProductHelp = 116;
// theFuncNo of the call reference of a list function.
inline constexpr std::int32_t kListFunctionNo = -3;
// The display style STRING$(x) formats its value in: automatic, four
// digits.
inline constexpr std::string_view kDefaultStringFormat = "'A4'";

static std::string BuiltinCallsLowerAscii(std::string_view text) {
  std::string lower(text);
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return lower;
}

static void ClearErrorAndHelp() {
  ClearError();
  G().NextHelpContext = 0;
}

// Counts the arguments again after the text of the call changed.
static void Rescan(BuiltinCallRec& call) {
  call.count = ScanCallArguments(call.text, call.open, /*quoted_first=*/false,
                                 nullptr, call.scan);
}

// Inserts the separator and the argument count before the closing ")".
static void AppendArgCount(BuiltinCallRec& call) {
  call.text.insert(call.scan.Close,
                   G().ArgSeparator + std::to_string(call.count));
  Rescan(call);
}

// T(s,a1,...,an,n): the evaluator finds the sub-code below the n values,
// and moves the list-reference cursor to the record made here.
static void CompleteListCall(BuiltinCallRec& call) {
  Globals& g = G();
  Compilation& comp = CompilationState();
  FunctionRefRec* ref = nullptr;
  try {
    auto made = NewFunctionRef(std::string(call.entry.Name), kListFunctionNo,
                               kFuncRefArgBytes);
    ref = made.get();
    AppendNArgFunctionRef(std::move(made));
  } catch (const std::bad_alloc&) {
    ReportOutOfMemory();
  }
  if (HasError(g)) return;
  comp.RangeArgsInFunction = true;
  // A range whose bounds are known only when the routine runs is passed
  // as its pattern and bounds.
  if (comp.CurrentRoutine != 0 && ExpandRangeArgInRoutine(call))
    call.sub_code += kSubRunTimeRange;
  if (HasError(g)) return;
  call.count = ScanCallArguments(call.text, call.open, /*quoted_first=*/false,
                                 ref, call.scan);
}

static bool HoldsListOperator(const BuiltinCallRec& call) {
  const std::string_view args = std::string_view(call.text).substr(
      call.open, call.scan.Close - call.open);
  return args.find_first_of("+-*/^") != std::string_view::npos;
}

// SUM(term, i=a,b) is expanded into the continuation chain; without an
// index range the call is the list function of sub-code 4 or 5.
static void ReadSumProductCall(BuiltinCallRec& call) {
  const bool sum = call.token == kTokSum;
  ExpandSumProduct(sum ? '+' : '*', call);
  if (!IsError(kErrNoIndexRange)) return;
  ClearErrorAndHelp();
  call.sub_code = sum ? kSubListSum : kSubListProduct;
  call.token = kTokListFunction;
  CompleteListCall(call);
  if (HasError()) return;
  if (HoldsListOperator(call)) {
    SetErrorWithHelp(kErrMathInListFunction, sum ? kSumHelp : kProductHelp,
                     sum ? "SUM" : "PRODUCT");
    return;
  }
  AppendArgCount(call);
}

// A string expression as the only argument of ERROR or WARNING is the
// message itself.
static bool HoldsStringValue(std::string_view arg) {
  return arg.ends_with('$') || arg.find("$[") != std::string_view::npos ||
         arg.find("$(") != std::string_view::npos;
}

// ERROR and WARNING: T(s,m[,a...],n). m is the string number of the
// quoted message taken out of the list, 0 without one, or -1 when the
// first argument holds the message; n counts the values after s, so the
// evaluator never guesses the layout from the depth of its stack.
static void ReadErrorWarningArgs(BuiltinCallRec& call) {
  const char sep = G().ArgSeparator;
  const std::int32_t count = ScanCallArguments(
      call.text, call.open, /*quoted_first=*/true, nullptr, call.scan);
  if (HasError()) return;
  const std::size_t first = call.open + 1;
  const std::string args = call.text.substr(first, call.scan.Close - first);
  std::int32_t message = call.scan.StringNo;
  if (message == 0 && count == 1 && HoldsStringValue(args)) message = -1;
  // A minus sign here would be read as a subtraction of the sub-code.
  std::string list = message < 0 ? kUnaryMinusMark + std::string("1")
                                 : std::to_string(message);
  if (!args.empty()) list += sep + args;
  list += sep + std::to_string(count + 1);
  call.text.replace(first, call.scan.Close - first, list);
  Rescan(call);
}

static void CheckLookupCount(const BuiltinCallRec& call) {
  if (call.count == 2 || call.count == 3) return;
  if (call.token == kTokLookup) {
    SetErrorWithHelp(kErrLookupFormat, kLookupHelp);
  } else if (call.token == kTokLookupCol) {
    SetErrorWithHelp(kErrLookupColFormat, kLookupColHelp);
  } else {
    SetErrorWithHelp(kErrLookupRowFormat, kLookupRowHelp);
  }
}

static void TranslateIntegral(BuiltinCallRec& call) {
  if (call.count != 2 && call.count != 4 && call.count != 5) {
    SetError(kErrIntegralArguments);
    return;
  }
  TranslateIntegralCall(call);
  if (!HasError()) Rescan(call);
}

// The count check and the families translated before the general step.
static void TranslateFirst(BuiltinCallRec& call) {
  const BuiltinFunctionRec& e = call.entry;
  switch (call.token) {
    case kTokErrorWarning:
      ReadErrorWarningArgs(call);
      return;
    case kTokListFunction:
      CompleteListCall(call);
      if (!HasError()) AppendArgCount(call);
      return;
    case kTokArrayElmt:
      AppendArgCount(call);
      return;
    case kTokInterpolate:
      TranslateInterpolateCall(call);
      return;
    case kTokInterpolate2D:
      TranslateInterpolate2DCall(call);
      return;
    case kTokTableStatistics:
      if (e.UpperName.starts_with("UNCERT.")) {
        TranslateUncertParDifCall(call);
      } else if (call.sub_code == kSubProbability) {
        break;  // plain numeric arguments: the count check below
      } else {
        TranslateTableStatCall(call);
      }
      return;
    case kTokLookup:
    case kTokLookupCol:
    case kTokLookupRow:
      CheckLookupCount(call);
      return;
    case kTokIntegral:
      TranslateIntegral(call);
      return;
    default:
      break;
  }
  if (call.count == e.NArgs) return;
  SetErrorWithHelp(kErrFunctionArgCount, e.HelpContext,
                   BuiltinCallsLowerAscii(e.UpperName),
                   std::to_string(e.NArgs));
}

// TABLEVALUE(row, column) reads the first table of the Parametric window.
static void InsertFirstParametricTable(BuiltinCallRec& call) {
  if (call.count != 2 || !HasTables(kParametricKind)) return;
  const MultipleTableRec* table = TableOfKind(kParametricKind, 1);
  if (!table) return;
  call.text.insert(call.open + 1, "'" + table->Name + "'" + G().ArgSeparator);
  if (IsError(kErrFunctionArgCount)) ClearErrorAndHelp();
  Rescan(call);
}

// STRING$(x) takes the default style as its second argument.
static void InsertDefaultStringFormat(BuiltinCallRec& call) {
  if (call.count != 1 || !IsError(kErrFunctionArgCount)) return;
  ClearErrorAndHelp();
  call.text.insert(call.scan.Close,
                   G().ArgSeparator + std::string(kDefaultStringFormat));
  Rescan(call);
}

static void TranslateOneArgFamily(BuiltinCallRec& call) {
  const std::string_view name = call.entry.UpperName;
  if (name == "UNITSOF$") {
    TranslateUnitsOfCall(call);
  } else if (name == "NARRAYROWS" || name == "NARRAYCOLUMNS") {
    CompilationState().NArrayUsed = true;
    MarkNotReusable();
  }
}

static void TranslateTwoArgFamily(BuiltinCallRec& call) {
  const std::string_view name = call.entry.UpperName;
  if (name == "INTEGRALVALUE") {
    TranslateIntegralValueCall(call);
  } else if (name == "UNCERTAINTYOF") {
    TranslateUncertaintyOfCall(call);
  } else if (name == "STRING$") {
    InsertDefaultStringFormat(call);
  }
}

static void TranslateThreeArgFamily(BuiltinCallRec& call) {
  const std::string_view name = call.entry.UpperName;
  if (name == "CONVERTTEMP") {
    TranslateConvertTempCall(call);
    return;
  }
  if (name != "RANDOM" && name != "RANDG") return;
  // The seed is optional: two arguments are a complete call.
  if (call.count == 2 && IsError(kErrFunctionArgCount)) ClearErrorAndHelp();
  TranslateRandomCall(call);
}

// The families whose arguments are completed after the count check. A
// pending count error does not stop them: some accept other counts.
static void TranslateSecond(BuiltinCallRec& call) {
  switch (call.token) {
    case kTokSum:
    case kTokProduct:
      ReadSumProductCall(call);
      return;
    case kTokConvert:
      TranslateConvertCall(call);
      return;
    case kTokLookup:
    case kTokLookupCol:
    case kTokLookupRow:
      TranslateLookupCall(call);
      return;
    case kTokOneArgFamily:
      TranslateOneArgFamily(call);
      return;
    case kTokUnitSystem:
      TranslateUnitSystemCall(call);
      return;
    case kTokTwoArgFamily:
      TranslateTwoArgFamily(call);
      return;
    case kTokThreeArgFamily:
      TranslateThreeArgFamily(call);
      return;
    case kTokTableValue:
      InsertFirstParametricTable(call);
      TranslateTableValueCall(call);
      return;
    default:
      return;
  }
}

// Puts the token character in place of the name and the sub-code in front
// of the arguments; `next` is left on the token character.
static void WriteToken(BuiltinCallRec& call, std::size_t& next) {
  Globals& g = G();
  Compilation& comp = CompilationState();
  const std::size_t length = call.open - call.name_start;
  call.text.replace(call.name_start, length, 1, static_cast<char>(call.token));
  comp.TextOffsetCorrection += static_cast<std::int32_t>(length) - 1;
  call.open = call.name_start + 1;
  if (call.sub_code > 0)
    call.text.insert(call.open + 1,
                     std::to_string(call.sub_code) + g.ArgSeparator);
  next = call.name_start;
}

bool ReadBuiltinCall(std::string& text, std::size_t& next, IdentifierRec& id) {
  const BuiltinFunctionRec* entry = FindBuiltinFunction(id.Upper, id.Next);
  if (!entry) return false;
  // Library routines resolve as user routines, and the names compiled
  // apart (string values, LOOP#, Duplicate) never become a token
  // character: they go on to the other kinds of name.
  const bool pi = entry->UpperName == "PI";
  if (entry->Token < kTokSum && !pi) return false;
  ApplyNameCase(id.Typed, entry->Name, EditorPosition(id.Start),
                NameKind::Function);
  if (pi) {
    AddConstantOperand("", entry->Value);
    next = id.End;
    return true;
  }
  BuiltinCallRec call{.text = text,
                      .entry = *entry,
                      .name_start = id.Start,
                      .open = id.End,
                      .scan = {},
                      .sub_code = entry->SubCode,
                      .token = entry->Token};
  Rescan(call);
  if (HasError()) return true;
  if (entry->NArgs > 0) TranslateFirst(call);
  if (HasError() && !IsError(kErrFunctionArgCount)) return true;
  TranslateSecond(call);
  if (!HasError()) WriteToken(call, next);
  return true;
}

}  // namespace kyv
