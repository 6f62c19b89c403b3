// UnitTableRules.cpp - the unit rules of table functions: the table and
// column a call names, the units of that column, and the results of
// INTERPOLATE, DIFFERENTIATE, the column statistics, the uncertainty
// functions, LOOKUP, LOOKUPCOL, LOOKUPROW and TABLEVALUE.
#include "units/check/UnitCallRulesImpl.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/errors/Messages.h"
#include "core/lookup/LookupFiles.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/BlockRec.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/model/TableRecs.h"
#include "core/model/Tokens.h"
#include "core/text/StringTable.h"
#include "core/text/TextRoutines.h"
#include "platform/CheckedInt.h"
#include "platform/CompilerQuirks.h"
#include "platform/FixedText.h"
#include "tables/data/TableKinds.h"
#include "units/UnitStringAlgebra.h"

namespace kyv {

// Help context of a missing lookup table.
constexpr std::int32_t kHelpLookupTable = 8;
// Designators of this magnitude and above name a string variable.
constexpr std::int32_t kStringVarDesignator = kTableStringVarCode + 1;
// Sub-codes of token 243 that end the check.
constexpr std::int32_t kSubSumParametric = 1;
constexpr std::int32_t kSubSumLookup = 3;
// LOOKUP's sub-code of LOOKUPCELLEMPTY.
constexpr std::int32_t kSubLookupCellEmpty = 3;
// Interpolation sub-codes above this differentiate.
constexpr std::int32_t kLastInterpolateSub = 3;
// The code TableFunctionColumnError takes for TABLEVALUE.
constexpr std::int32_t kTableValueCode = 99;

namespace {
// The table a call names, once resolved.
struct CheckTable {
  LookupFileRec* file = nullptr;  // a lookup file, else a window table
  std::int32_t designator = 0;
  std::int32_t rows = 0;
  std::int32_t cols = 0;
};
}  // namespace

static std::int32_t LookupTabCount() {
  return static_cast<std::int32_t>(G().TableLists[kLookupKind].size());
}

// The designator a string variable's table name gives (main level only:
// inside a routine the name is known only while it runs).
static std::int32_t StringVariableDesignator(const UnitCheckState& s,
                                             std::int32_t designator) {
  if (s.RoutineNo != 0) return 0;
  const BlockRec* block = s.Block;
  const VariableRec* v =
      block ? VariableAt(*block, designator - kTableStringVarCode) : nullptr;
  if (!v) return 0;
  const auto n = RoundToInt32(v->Value);
  LookupFileRec* file = nullptr;
  StringNameScope scope;
  scope.block = block;
  return FindLookupTable(n ? StringTableText(*n) : v->Name, file, scope);
}

// The table argument on the top slot; the stack pointer is lowered by one.
// False with the error set when it names nothing.
static bool ResolveCheckTable(UnitCheckState& s, CheckTable& t) {
  std::int32_t d = RoundedTermValue(s.Top());
  --s.SP;
  if (std::abs(d) >= kStringVarDesignator) {
    d = StringVariableDesignator(s, d);
    if (d == 0) return false;
  }
  if (HasError()) return false;
  t.designator = d;
  Globals& g = G();
  if (d == kParametricTableNo) {
    if (!HasTables(kParametricKind)) {
      SetError(kErrTableMustExist, "Parametric");
      return false;
    }
    t.rows = g.TableNR[kParametricKind];
    t.cols = g.TableNC[kParametricKind];
    return true;
  }
  if (d <= 0 && -d <= LookupTabCount()) {
    if (!HasTables(kLookupKind)) {
      SetError(kErrLookupTableMissing);
      g.NextHelpContext = kHelpLookupTable;
      return false;
    }
    const MultipleTableRec* table =
        d == 0 ? CurrentTableOfKind(kLookupKind)
               : TableOfKind(kLookupKind, -d);
    if (table) {
      t.rows = table->NR;
      t.cols = table->NC;
    }
    return true;
  }
  for (const auto& file : g.LookupFiles) {
    if (!file || file->RefNo != d) continue;
    ReloadLookupFileIfChanged(*file);
    t.file = file.get();
    t.rows = file->NRows;
    t.cols = file->NColumns;
    return !HasError();
  }
  SetError(kErrLookupTableMissing);
  g.NextHelpContext = kHelpLookupTable;
  return false;
}

// The text after a title's first carriage return.
static std::string TitleUnitsPart(const std::string& title) {
  const std::size_t cr = title.find('\r');
  return cr == std::string::npos ? std::string() : title.substr(cr + 1);
}

static std::string WithoutBrackets(std::string units) {
  if (!units.empty() && units.front() == '[' && units.size() >= 2)
    return units.substr(1, units.size() - 2);
  return units;
}

// The units of a main-program variable, string references resolved.
static std::string MainVariableUnits(std::int32_t var_no) {
  const BlockRec* main = G().MainBlock;
  const VariableRec* v = main ? VariableAt(*main, var_no) : nullptr;
  if (!v) return {};
  std::string units = v->Units;
  ResolveUnitReference(units, kShortTextCapacity);
  return units;
}

// The units of column `col` of table `t`.
static std::string TableColumnUnits(std::int32_t col, const CheckTable& t) {
  if (t.file) {
    for (const ColumnDataRec& c : t.file->Columns) {
      if (c.ColumnNo != col) continue;
      return c.isStrVar ? std::string() : WithoutBrackets(c.theColumnUnits);
    }
    return {};
  }
  if (t.designator == kParametricTableNo) {
    if (!HasTables(kParametricKind)) {
      SetError(kErrTableMustExist, "Parametric");
      return {};
    }
    const TDataLink* link = FindLink(CurrentTableOfKind(kParametricKind), col);
    return link ? WithoutBrackets(MainVariableUnits(link->VarNo))
                : std::string();
  }
  if (!HasTables(kLookupKind)) {
    SetError(kErrLookupTableMissing);
    G().NextHelpContext = kHelpLookupTable;
    return {};
  }
  MultipleTableRec* table = TableOfKind(kLookupKind, -t.designator);
  if (t.designator == 0 || !table) table = CurrentTableOfKind(kLookupKind);
  const TDataLink* link = FindLink(table, col);
  return link ? WithoutBrackets(TitleUnitsPart(link->Title)) : std::string();
}

// A unit text that does not parse names its column in the message.
static void ParseColumnUnits(UnitCheckTerm& term, std::int32_t col) {
  ParseTermUnits(term);
  if (!HasError()) return;
  G().NextHelpContext = kHelpUnitArgument;
  ErrorState().ErrorText = AppendToFirstArgument(
      " appearing in column " + std::to_string(col) + " of the table");
}

// The column a string-number argument names in `t`.
static std::int32_t ColumnOf(Real string_no, const CheckTable& t) {
  const auto n = RoundToInt32(string_no);
  if (!n) return 0;
  const Real col = GetColumnNumber(*n, t.file, t.designator);
  return HasError() ? 0 : RoundToInt32(col).value_or(0);
}

// INTERPOLATE (1..3) and DIFFERENTIATE (4..6): method, table, result
// column, known column, direction, known value.
static UnitRuleOutcome ApplyInterpolate(UnitCheckState& s) {
  if (s.SP < 6) return UnitRuleOutcome::EndCheck;
  const std::int32_t base = s.SP - 5;
  const std::int32_t sub = RoundedTermValue(s.At(base));
  const Real first_arg = s.At(base + 2).Value;
  const Real second_arg = s.At(base + 3).Value;
  s.SP = base + 1;
  CheckTable t;
  if (!ResolveCheckTable(s, t)) return UnitRuleOutcome::EndCheck;
  std::int32_t first = ColumnOf(first_arg, t);
  std::int32_t second = ColumnOf(second_arg, t);
  if (HasError() || first == 0 || second == 0) return UnitRuleOutcome::EndCheck;
  const bool differentiate = sub > kLastInterpolateSub;
  if (differentiate && t.designator < 0) std::swap(first, second);
  const std::string u1 = TableColumnUnits(first, t);
  const std::string u2 = TableColumnUnits(second, t);
  if (HasError()) return UnitRuleOutcome::EndCheck;
  s.SP = base;
  UnitCheckTerm& result = s.Top();
  result.Value = 1.0L;
  result.Neutral = false;
  if (differentiate) {
    result.Units = "(" + u1 + ")/(" + u2 + ")";
    result.Text = "Differentiate(" + u1 + ", " + u2 + ")";
  } else {
    result.Units = u1;
    result.Text = "Interpolate()";
  }
  ParseColumnUnits(result, first);
  return UnitRuleOutcome::Continue;
}

// LOOKUP: mode, table, row, column, column flag.
static UnitRuleOutcome ApplyLookup(UnitCheckState& s) {
  if (s.SP < 5) return UnitRuleOutcome::EndCheck;
  const std::int32_t base = s.SP - 4;
  const std::int32_t sub = RoundedTermValue(s.At(base));
  const Real column = s.At(base + 3).Value;
  const bool by_name = s.At(base + 4).Value != 0.0L;
  s.SP = base + 1;
  CheckTable t;
  if (!ResolveCheckTable(s, t)) return UnitRuleOutcome::EndCheck;
  s.SP = base;
  UnitCheckTerm& result = s.Top();
  result.Value = 1.0L;
  if (sub == kSubLookupCellEmpty) {
    MakeDimensionless(result);
    result.Text = "LookupCellEmpty()";
    result.Neutral = true;
    return UnitRuleOutcome::Continue;
  }
  result.Text = "Lookup()";
  const Real col = by_name ? static_cast<Real>(ColumnOf(column, t)) : column;
  if (HasError()) return UnitRuleOutcome::EndCheck;
  if (col != std::trunc(col)) {
    // Between two columns: no one column's units.
    MakeDimensionless(result);
    result.Neutral = true;
    return UnitRuleOutcome::Continue;
  }
  const std::int32_t c = RoundToInt32(col).value_or(0);
  result.Units = TableColumnUnits(c, t);
  result.Neutral = false;
  if (HasError()) return UnitRuleOutcome::EndCheck;
  ParseColumnUnits(result, c);
  return UnitRuleOutcome::Continue;
}

// LOOKUPCOL (mode, table, row, value) and LOOKUPROW (mode, table, column,
// flag, value): a position in the table, without units.
static UnitRuleOutcome ApplyLookupSearch(UnitCheckState& s,
                                         std::int32_t token) {
  const std::int32_t args = token == kTokLookupCol ? 3 : 4;
  if (s.SP <= args) return UnitRuleOutcome::EndCheck;
  const std::int32_t base = s.SP - args;
  s.SP = base + 1;
  CheckTable t;
  if (!ResolveCheckTable(s, t)) {
    if (IsError(kErrLookupTableMissing)) ClearError();
    return UnitRuleOutcome::EndCheck;
  }
  s.SP = base;
  UnitCheckTerm& result = s.Top();
  MakeDimensionless(result);
  result.Value = 1.0L;
  result.Neutral = false;
  result.Text = token == kTokLookupCol ? "LookupCol()" : "LookupRow()";
  return UnitRuleOutcome::Continue;
}

// A table of a table window found by its tab name.
static MultipleTableRec* TabByName(std::int32_t kind, std::string_view name) {
  for (const auto& table : G().TableLists[static_cast<std::size_t>(kind)])
    if (table && EqualsNoCase(table->Name, name)) return table.get();
  return nullptr;
}

// The column a coded column argument names: a number, a string number
// (+32766) or a string variable (+65532) holding the column's name.
static TDataLink* CodedColumn(MultipleTableRec* table, Real coded) {
  const std::int32_t code = RoundToInt32(coded).value_or(0);
  std::string name;
  if (code > kColumnVariableCode) {
    const BlockRec* main = G().MainBlock;
    const VariableRec* v =
        main ? VariableAt(*main, code - kColumnVariableCode) : nullptr;
    const auto n = v ? RoundToInt32(v->Value) : std::nullopt;
    name = n ? StringTableText(*n) : std::string();
  } else if (code > kColumnStringCode) {
    name = StringTableText(code - kColumnStringCode);
  } else {
    return FindLink(table, code);
  }
  for (const auto& link : table->Links)
    if (link && EqualsNoCase(TitleNamePart(link->Title), name))
      return link.get();
  return nullptr;
}

// The units of a window column: the Parametric column's variable, or the
// unit part of a Lookup column's title.
static std::string WindowColumnUnits(std::int32_t kind, const TDataLink& link) {
  if (kind == kParametricKind) return MainVariableUnits(link.VarNo);
  return WithoutBrackets(TitleUnitsPart(link.Title));
}

namespace {
struct StatisticLabel {
  std::int32_t sub;
  std::int32_t kind;
  const char* text;
};
}  // namespace

constexpr StatisticLabel kStatistics[] = {
    {2, kParametricKind, "AvgParametric( )"},
    {4, kLookupKind, "AvgLookup( )"},
    {5, kParametricKind, "StdDevParametric( )"},
    {6, kLookupKind, "StdDevLookup( )"},
    {7, kParametricKind, "MinParametric( )"},
    {8, kParametricKind, "MaxParametric( )"},
    {9, kLookupKind, "MinLookup( )"},
    {10, kLookupKind, "MaxLookup( )"},
    {kSubProbability, kParametricKind, "Probability( )"},
};

// The result of a window column, at `slot`; false ends the check.
static bool TakeWindowColumn(UnitCheckState& s, std::int32_t slot,
                             std::int32_t kind, std::int32_t code,
                             Real table_name, Real coded_column) {
  const auto n = RoundToInt32(table_name);
  MultipleTableRec* table = n ? TabByName(kind, StringTableText(*n)) : nullptr;
  if (!table) return false;
  const TDataLink* link = CodedColumn(table, coded_column);
  if (!link) {
    TableFunctionColumnError(code);
    return false;
  }
  UnitCheckTerm& result = s.At(slot);
  result.Units = WindowColumnUnits(kind, *link);
  result.Value = 1.0L;
  result.Neutral = false;
  if (kind == kParametricKind && code == kTableValueCode &&
      !link->Data.empty() && link->Data.front() != kNoValue)
    result.Value = link->Data.front();
  s.SP = slot;
  ParseColumnUnits(result, link->Column);
  return true;
}

static UnitRuleOutcome ApplyTableStatistics(UnitCheckState& s) {
  // The sub-code lies below four arguments.
  const std::int32_t base4 = s.SP - 4;
  const std::int32_t sub4 = base4 >= 1 ? RoundedTermValue(s.At(base4)) : 0;
  if (base4 >= 1 && (sub4 == kSubSumParametric || sub4 == kSubSumLookup))
    return UnitRuleOutcome::EndCheck;
  if (base4 >= 1 && (sub4 == kSubUncertParDif || sub4 == kSubUncertPercent)) {
    // Above the sub-code: X, Y, then their variable numbers.
    UnitCheckTerm& result = s.At(base4);
    if (sub4 == kSubUncertPercent) {
      // GCC 12's optimised build misreads this one-letter copy as overlapping.
      KYV_GCC12_STRING_WARNINGS_OFF
      result.Units = "%";
      KYV_GCC12_STRING_WARNINGS_ON
      result.Factor = 0.01L;
      result.Dims.fill(0.0L);
      result.Text = "Uncert.Percent";
    } else {
      result = s.At(base4 + 1);
      DivideTerms(result, s.At(base4 + 2));
      result.Text = "Uncert.ParDif";
    }
    s.SP = base4;
    return UnitRuleOutcome::Continue;
  }
  for (const StatisticLabel& st : kStatistics) {
    if (base4 < 1 || st.sub != sub4) continue;
    if (!TakeWindowColumn(s, base4, st.kind, sub4, s.At(base4 + 1).Value,
                          s.At(base4 + 2).Value))
      return UnitRuleOutcome::EndCheck;
    s.Top().Text = st.text;
    return UnitRuleOutcome::Continue;
  }
  return UnitRuleOutcome::NoRule;
}

// TABLEVALUE: table name, row and coded column; the result takes the
// table name's slot.
static UnitRuleOutcome ApplyTableValue(UnitCheckState& s) {
  if (!HasTables(kParametricKind) && !HasTables(kLookupKind)) {
    SetError(kErrTableValueWithoutTable);
    return UnitRuleOutcome::Continue;
  }
  if (s.SP < 3) return UnitRuleOutcome::EndCheck;
  const std::int32_t slot = s.SP - 2;
  if (!TakeWindowColumn(s, slot, kParametricKind, kTableValueCode,
                        s.At(slot).Value, s.At(slot + 2).Value))
    return UnitRuleOutcome::EndCheck;
  s.Top().Text = "TableValue( )";
  return UnitRuleOutcome::Continue;
}

namespace {
struct ColumnFunction {
  std::int32_t code;
  const char* name;
  std::int32_t kind;
};
}  // namespace

constexpr ColumnFunction kColumnFunctions[] = {
    {1, "SumParametric", kParametricKind},
    {2, "AvgParametric", kParametricKind},
    {3, "SumLookup", kLookupKind},
    {4, "AvgLookup", kLookupKind},
    {5, "StdDevParametric", kParametricKind},
    {6, "StdDevLookup", kLookupKind},
    {7, "MinParametric", kParametricKind},
    {8, "MaxParametric", kParametricKind},
    {9, "MinLookup", kLookupKind},
    {10, "MaxLookup", kLookupKind},
    {kTableValueCode, "TableValue", kParametricKind},
};

void TableFunctionColumnError(std::int32_t code) {
  if (code == kSubProbability) return;
  std::string name = ErrorState().ErrorText;
  std::int32_t kind = 0;
  for (const ColumnFunction& f : kColumnFunctions) {
    if (f.code != code) continue;
    name = f.name;
    kind = f.kind;
  }
  ErrorState().ErrorText = name;
  ErrorState().NextHelpContext = 0;
  SetError(kErrColumnIndicator, name, TableKindName(kind));
}

UnitRuleOutcome ApplyTableUnitRule(UnitCheckState& s, std::int32_t token) {
  switch (token) {
    case kTokInterpolate:
      return ApplyInterpolate(s);
    case kTokTableStatistics:
      return ApplyTableStatistics(s);
    case kTokLookup:
      return ApplyLookup(s);
    case kTokLookupCol:
    case kTokLookupRow:
      return ApplyLookupSearch(s, token);
    case kTokTableValue:
      return ApplyTableValue(s);
    default:
      return UnitRuleOutcome::NoRule;
  }
}

}  // namespace kyv
