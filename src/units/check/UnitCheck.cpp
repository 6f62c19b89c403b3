// UnitCheck.cpp - the walk of the unit check over one compiled equation:
// the entry conditions, the operand tokens, the arithmetic operators and
// the end rules. Comparisons live in UnitCompare.cpp, user-routine calls
// and routine IF conditions in UnitUserCalls.cpp, the other calls in
// UnitCallRules.cpp.
#include "units/check/UnitCheck.h"

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "core/errors/Messages.h"
#include "core/errors/RunPolicies.h"
#include "core/math/GuardedMath.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/BlockRec.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/model/PropertyObject.h"
#include "core/model/TableRecs.h"
#include "core/model/Tokens.h"
#include "core/text/NumberText.h"
#include "core/text/StringTable.h"
#include "core/text/TextRoutines.h"
#include "platform/CheckedInt.h"
#include "platform/FixedText.h"
#include "solver/TokenWalk.h"
#include "units/NamedConstants.h"
#include "units/UnitExpression.h"
#include "units/UnitStringAlgebra.h"
#include "units/check/UnitCheckWalk.h"

namespace kyv {

namespace {

// Exponents of magnitude at or below this, or at or above the cap, make a
// power dimensionless: x^0 and the x^100 of a huge power carry no units.
constexpr Real kZeroExponent = 1e-12L;
constexpr Real kExponentCap = 99.0L;

// The value of a power term: 0.5^e keeps the value finite for any base.
constexpr Real kPowerBase = 0.5L;

constexpr char kUnitCheckDegreeSign = '\xB0';

// What became of one token.
enum class Step { Continue, EndLoop, EndCheck, Skip };

// The tabs shown in the Parametric and Lookup table windows, which table
// rules may switch; put back when the token loop completes.
class ShownTables {
 public:
  ShownTables() {
    const TableDataArea& d = TableData();
    for (std::int32_t kind : {kParametricKind, kLookupKind}) {
      if (!HasTables(kind)) continue;
      ids_[kind] = d.CurrentTableID[kind];
      names_[kind] = d.CurrentTableName[kind];
    }
  }
  void Restore() const {
    TableDataArea& d = TableData();
    for (std::int32_t kind : {kParametricKind, kLookupKind}) {
      if (!HasTables(kind)) continue;
      d.CurrentTableID[kind] = ids_[kind];
      d.CurrentTableName[kind] = names_[kind];
    }
  }

 private:
  std::int32_t ids_[kLookupKind + 1] = {};
  std::string names_[kLookupKind + 1];
};

}  // namespace

std::string CheckNumberText(Real x) { return FormatValue(kCheckNumberForm, x); }

std::string ScaleText(std::string_view units) {
  std::string text = UpperAscii(units.substr(0, 3));
  if (!text.empty() && text.front() == kUnitCheckDegreeSign) text.erase(0, 1);
  return text;
}

void SetFreeText(std::int32_t number) {
  ErrorState().ErrorText = GetMessageText(number);
}

FuncProcRec* CheckedRoutine(std::int32_t n) {
  const Globals& g = G();
  if (n < 1 || n > g.NFuncProcs ||
      static_cast<std::size_t>(n) >= g.FuncProcTable.size())
    return nullptr;
  return g.FuncProcTable[static_cast<std::size_t>(n)].get();
}

ParRec* RoutineParameter(const FuncProcRec& routine, std::int32_t n) {
  ParRec* p = routine.FirstParHndl;
  for (std::int32_t i = 0; p && i < n; ++i) p = p->next;
  return p;
}

std::int32_t UnitsOKOf(const UnitCheckResult& result) {
  if (result.Outcome == UnitCheckOutcome::NotChecked) return kUnitsNotChecked;
  return ErrorNumber();
}

// --------------------------------------------------------------- entry

static bool IsCallToken(std::int32_t token) {
  return (token >= kTokUserFunction && token <= kTokSolidLiquidBrine) ||
         token == kTokInterpolate ||
         (token >= kTokTableStatistics && token <= kTokLookupRow) ||
         token == kTokTableValue;
}

// An equation is worth a check when it relates two quantities with units
// or calls something that imposes units.
static bool CarriesUnits(const EquationRec& eqn, std::int32_t routine_no) {
  const std::int32_t var_token = routine_no == 0 ? kTokVariable : kTokParameter;
  std::int32_t count = 0;
  bool calls = false;
  for (std::int32_t u : eqn.ConUnitsArray)
    if (u >= 1) {
      count = 1;
      break;
    }
  WalkTokens(eqn, [&](std::int32_t token, std::int32_t) {
    if (token == var_token) ++count;
    if (IsCallToken(token) || token == kTokNamedConstant) calls = true;
    return !calls;
  });
  return calls || count > 1;
}

static bool IsExempt(const EquationRec& eqn) {
  return eqn.EType == RealImagType::imagPart || !eqn.DoCheckUnits ||
         eqn.isDiagramEqn || eqn.isVarInfoEqn;
}

// Property objects matched in an earlier check become free again.
static void FreePropertyObjects(EquationRec& eqn) {
  for (auto& object : eqn.PropFuncs)
    if (object && object->CodeCharNo < 0)
      object->CodeCharNo = -object->CodeCharNo;
}

// ------------------------------------------------------------ operands

static std::int32_t NextWord(UnitCheckState& s) {
  const auto& code = s.Equation->PolArray;
  if (s.Pos + 1 >= code.size()) return 0;
  return code[++s.Pos];
}

// The next free slot, or error 267 when the stack is full.
static UnitCheckTerm* PushSlot(UnitCheckState& s) {
  if (s.SP >= kUnitCheckStackSize) {
    SetError(kErrTooManyArguments);
    SetFreeText(kErrTooManyArguments);
    return nullptr;
  }
  ++s.SP;
  UnitCheckTerm& t = s.Top();
  t = UnitCheckTerm{};
  return &t;
}

// Trims blanks, makes "-" read "dim".
static std::string CleanUnits(std::string units) {
  units = std::string(TrimSpaces(units));
  if (units == "-") units = "dim";
  return units;
}

// Units reading ANY are no unit of the table: such a term is taken as it
// is, and the comparisons accept it against anything.
static bool AcceptsAnyUnits(UnitCheckTerm& t) {
  if (!IsError(kErrUnknownUnit) && !IsError(kErrUnknownUnitStar)) return false;
  if (UpperAscii(t.Units).find("ANY") == std::string::npos) return false;
  ClearError();
  t.Factor = 1.0L;
  t.Dims.fill(0.0L);
  return true;
}

// Parses a term's units; an unknown unit names the variable it came from
// and ends the check.
static bool ParseOperandUnits(UnitCheckTerm& t, std::string_view name) {
  ParseTermUnits(t);
  if (!HasError()) return true;
  if (AcceptsAnyUnits(t)) return true;
  ErrorState().NextHelpContext = kHelpUnknownUnit;
  const std::string text = AppendToFirstArgument(
      " appearing in variable " + CutText(name, kMessageArgCapacity));
  ErrorState().ErrorText = text;
  return false;
}

// A string's units: the text it holds when that is a known unit.
static void StringTermUnits(UnitCheckTerm& t, Real value) {
  const auto number = RoundToInt32(value);
  t.Units.clear();
  if (number && *number > 0) t.Units = StringTableText(*number);
  ParseTermUnits(t);
  if (!HasError()) return;
  ClearError();
  MakeDimensionless(t);
}

// The temperature scales a pushed term names, remembered for the scale
// rules of subtractions and the equals sign.
static void NoteTemperatureScales(UnitCheckState& s, const UnitCheckTerm& t) {
  if (t.Dims[kTemperatureDim] == 0.0L) return;
  if (UpperAscii(t.Units) == "W/K") return;
  const std::string& u = t.Units;
  for (std::size_t i = 0; i < u.size(); ++i) {
    if (!s.RelativeScaleSeen.empty() && !s.AbsoluteScaleSeen.empty()) return;
    const char c = u[i];
    if (c != 'F' && c != 'C' && c != 'R' && c != 'K') continue;
    if (!IsStandaloneName(u, static_cast<std::int32_t>(i + 1))) continue;
    const std::string letter(1, c);
    if (c == 'R' || c == 'K') {
      s.AbsoluteScaleSeen = letter;
    } else if (u != "1/" + letter) {
      s.RelativeScaleSeen = letter;
    }
  }
}

static Step PushConstant(UnitCheckState& s) {
  const EquationRec& eqn = *s.Equation;
  const std::size_t k = s.NextConstant++;
  UnitCheckTerm* t = PushSlot(s);
  if (!t) return Step::EndCheck;
  t->Value = k < eqn.ConArray.size() ? eqn.ConArray[k] : 0.0L;
  const std::int32_t units_no =
      k < eqn.ConUnitsArray.size() ? eqn.ConUnitsArray[k] : 0;
  if (units_no >= 1) t->Units = CleanUnits(StringTableText(units_no));
  if (t->Units == "dim" || t->Units == "-") t->Units.clear();
  t->Text = CheckNumberText(t->Value);
  t->Neutral = true;
  if (!ParseOperandUnits(*t, t->Text)) return Step::EndCheck;
  NoteTemperatureScales(s, *t);
  return Step::Continue;
}

// A variable of the current block (or of the main block for a COMMON
// name inside a routine). A string equation passes unchecked.
static Step PushVariable(UnitCheckState& s, const VariableRec* v,
                         bool first_term, bool routine_value) {
  UnitCheckTerm* t = PushSlot(s);
  if (!t) return Step::EndLoop;
  if (!v) return Step::Continue;
  t->Text = v->Name;
  if (v->isStringVar) {
    t->Value = v->Value;
    StringTermUnits(*t, v->Value);
    return first_term ? Step::Skip : Step::Continue;
  }
  t->Value = v->InUse == -1 || routine_value ? v->Value : v->Guess;
  if (v->DisplayF.Style == DecStyle::TimeForm) {
    t->Units = "hr";
  } else {
    std::string units = v->Units;
    StringUnitText(units, kShortTextCapacity, 0, s.Block);
    t->Units = CleanUnits(units);
  }
  if (!ParseOperandUnits(*t, v->Name)) return Step::EndCheck;
  NoteTemperatureScales(s, *t);
  return Step::Continue;
}

static const VariableRec* BlockVariable(const BlockRec* block, std::int32_t n) {
  return block ? VariableAt(*block, n) : nullptr;
}

// A parameter or local of the routine being checked; a negative number
// names a main-block variable.
static Step PushParameter(UnitCheckState& s, std::int32_t n) {
  if (n < 0) {
    // Only variables and named constants let a full stack end the loop.
    if (s.SP >= kUnitCheckStackSize) {
      (void)PushSlot(s);  // error 267
      return Step::EndCheck;
    }
    return PushVariable(s, BlockVariable(G().MainBlock, -n), false, true);
  }
  const FuncProcRec* routine = CheckedRoutine(s.RoutineNo);
  const ParRec* p = routine ? RoutineParameter(*routine, n) : nullptr;
  if (!p) return Step::EndLoop;
  UnitCheckTerm* t = PushSlot(s);
  if (!t) return Step::EndCheck;
  t->Text = p->Name;
  t->Value = p->Value;
  if (p->IsStringVar) {
    StringTermUnits(*t, p->Value);
    if (t->Units == "-") t->Units = "dim";
    return Step::Continue;
  }
  if (p->DisplayF.Style == DecStyle::TimeForm) {
    t->Units = "hr";
  } else {
    std::string units = p->Units;
    StringUnitText(units, kShortTextCapacity, s.RoutineNo, s.Block);
    t->Units = CleanUnits(units);
  }
  ParseTermUnits(*t);
  // A unit taken from a string the routine has not set yet is forgiven.
  const bool unset_string_units =
      t->Units.find('$') != std::string::npos && s.Equation->CountUse == 0;
  if (HasError() && unset_string_units &&
      (IsError(kErrUnknownUnit) || IsError(kErrUnknownUnitStar))) {
    ClearError();
    MakeDimensionless(*t);
  }
  if (HasError()) {
    ClearError();
    if (!ParseOperandUnits(*t, p->Name)) return Step::EndCheck;
  }
  return Step::Continue;
}

static Step PushNamedConstant(UnitCheckState& s, std::int32_t n) {
  UnitCheckTerm* t = PushSlot(s);
  if (!t) return Step::EndLoop;
  t->Neutral = true;
  const auto& list = G().ConstantList;
  if (n < 0 || static_cast<std::size_t>(n) >= list.size())
    return Step::Continue;
  const ConstantRec& c = list[static_cast<std::size_t>(n)];
  t->Value = ConstantValue(c, t->Units);
  t->Text = c.Name;
  if (!ParseOperandUnits(*t, c.Name)) return Step::EndCheck;
  return Step::Continue;
}

// A dimensionless operand that is no quantity of its own.
static Step PushNeutral(UnitCheckState& s, std::string_view text, Real value) {
  UnitCheckTerm* t = PushSlot(s);
  if (!t) return Step::EndCheck;
  t->Text = std::string(text);
  t->Value = value;
  t->Neutral = true;
  return Step::Continue;
}

static Step PushString(UnitCheckState& s) {
  const EquationRec& eqn = *s.Equation;
  const std::size_t k = s.NextString++;
  const Real number = k < eqn.StrArray.size() ? eqn.StrArray[k] : 0;
  return PushNeutral(s, {}, number);
}

static Step RunOperand(UnitCheckState& s, std::int32_t token) {
  const bool first_term = s.Pos == 0;
  switch (token) {
    case kTokConstant:
      return PushConstant(s);
    case kTokVariable:
      return PushVariable(s, BlockVariable(s.Block, NextWord(s)),
                          first_term, false);
    case kTokParameter:
      return PushParameter(s, NextWord(s));
    case kTokString:
      return PushString(s);
    case kTokTableRunNo:
      return PushNeutral(s, "TableRun#", TableRowNumber());
    case kTokTableName:
      return PushNeutral(s, "TableName$", 1.0L);
    case kTokLoopCount:
      return PushNeutral(s, "Loop#", 1.0L);
    case kTokPixelsPerInch:
      return PushNeutral(s, "PixelsPerInch#", 1.0L);
    case kTokNamedConstant:
      return PushNamedConstant(s, NextWord(s));
    case kTokImagUnit: {
      const Step step = PushNeutral(s, "i", 1.0L);
      if (s.SP >= 1) s.Top().Neutral = false;
      return step;
    }
    case kTokImagPart:
      NextWord(s);
      return Step::Continue;
    case kTokEnd:
      return Step::EndLoop;
    case kTokGoto:
      return Step::EndCheck;
    default:
      return Step::Continue;  // DEG/RAD marks and separators carry no term
  }
}

// ----------------------------------------------------------- operators

static void MultiplyTerms(UnitCheckTerm& l, const UnitCheckTerm& r) {
  l.Neutral = l.Neutral && r.Neutral;
  if (!l.Units.empty() && !r.Units.empty()) {
    l.Units =
        ParenthesizeIfCompound(l.Units) + "*" + ParenthesizeIfCompound(r.Units);
  } else if (!r.Units.empty()) {
    l.Units = ParenthesizeIfCompound(r.Units);
  } else if (!l.Units.empty()) {
    l.Units = ParenthesizeIfCompound(l.Units);
  }
  l.Factor *= r.Factor;
  l.Value *= r.Value;
  for (std::size_t i = 0; i < l.Dims.size(); ++i) l.Dims[i] += r.Dims[i];
  l.Text = ParenthesizeIfSum(l.Text) + "*" + ParenthesizeIfSum(r.Text);
}

static bool IsRelativeScale(std::string_view units) {
  const std::string scale = ScaleText(units);
  return scale == "C" || scale == "F";
}

static void Divide(UnitCheckState& s, UnitCheckTerm& l,
                   const UnitCheckTerm& r) {
  if (IsRelativeScale(l.Units) && IsRelativeScale(r.Units) &&
      !s.TemperatureDifferenceSeen) {
    SetError(kErrTemperatureRatio, l.Units);
    SetFreeText(kErrTemperatureRatio);
  }
  DivideTerms(l, r);
  // A divisor that is a product or quotient keeps its parentheses too:
  // "h/k*t" would read as (h/k)*t.
  const bool compound = r.Text.find_first_of("+-*/") != std::string::npos;
  l.Text = ParenthesizeIfSum(l.Text) + "/" +
           (compound ? Parenthesize(r.Text) : r.Text);
}

static bool HasUnits(const UnitCheckTerm& t) {
  if (t.Units.empty() || UpperAscii(t.Units) == "DIM") return false;
  Real sum = 0.0L;
  for (Real d : t.Dims) sum += std::fabs(d);
  return sum > 0.0L;
}

// base ^ exponent: the exponent must be dimensionless.
static Step Power(UnitCheckState& s) {
  const UnitCheckTerm& e = s.Top();
  if (HasUnits(e)) {
    SetError(kErrFreeText, e.Units);
    SetFreeText(kMsgExponentUnits);
    return Step::EndCheck;
  }
  --s.SP;
  UnitCheckTerm& base = s.Top();
  const UnitCheckTerm& exponent = s.At(s.SP + 1);
  const Real x = exponent.Value;
  const std::string x_text = ParenthesizeIfCompound(CheckNumberText(x));
  base.Text = "(" + base.Text + ")^" + x_text;
  base.Neutral = base.Neutral && exponent.Neutral;
  if (std::fabs(x) <= kZeroExponent || std::fabs(x) >= kExponentCap) {
    MakeDimensionless(base);
    base.Value = 1.0L;
    return Step::Continue;
  }
  base.Units = base.Units.empty()
                   ? "dim"
                   : ParenthesizeIfCompound(base.Units) + "^" + x_text;
  base.Value = std::pow(kPowerBase, x);
  base.Factor = PowerReal(base.Factor, x);
  for (Real& d : base.Dims) d *= x;
  return Step::Continue;
}

// +, -, = and the binary operators: the right term is popped.
static Step Binary(UnitCheckState& s, std::int32_t token) {
  --s.SP;
  UnitCheckTerm& l = s.Top();
  UnitCheckTerm& r = s.At(s.SP + 1);
  switch (token) {
    case kTokPlus:
      l.Value += r.Value;
      CompareTerms(s, l, r, CompareKind::Add);
      l.Text += "+" + r.Text;
      return Step::Continue;
    case kTokMinus:
      l.Value -= r.Value;
      if (IsRelativeScale(l.Units)) s.TemperatureDifferenceSeen = true;
      CompareTerms(s, l, r, CompareKind::Subtract);
      l.Text += "-" + r.Text;
      return Step::Continue;
    case kTokEquals:
      l.Value -= r.Value;
      CompareTerms(s, l, r, CompareKind::Equals);
      l.Text = ParenthesizeIfCompound(l.Text + "=" + r.Text);
      return Step::Continue;
    case kTokTimes:
      MultiplyTerms(l, r);
      return Step::Continue;
    case kTokDivide:
      Divide(s, l, r);
      return Step::Continue;
    default:
      return Step::Continue;
  }
}

static Step RunOperator(UnitCheckState& s, std::int32_t token) {
  const std::int32_t needed = token == kTokNegate ? 1 : 2;
  if (s.SP < needed) {
    SetError(kErrSyntaxNameBlank);
    SetFreeText(kErrSyntaxNameBlank);
    return Step::EndLoop;
  }
  if (token == kTokNegate) {
    s.Top().Value = -s.Top().Value;
    return Step::Continue;
  }
  if (token == kTokPower) return Power(s);
  return Binary(s, token);
}

// --------------------------------------------------------------- calls

static Step FromWalkStep(WalkStep step) {
  switch (step) {
    case WalkStep::Continue:
      return Step::Continue;
    case WalkStep::EndLoop:
      return Step::EndLoop;
    case WalkStep::EndCheck:
      return Step::EndCheck;
  }
  return Step::Continue;
}

static Step RunCall(UnitCheckState& s, std::int32_t token) {
  if (token == kTokUserFunction) return FromWalkStep(CheckUserRoutineCall(s));
  if (token == kTokCondition && s.RoutineNo != 0)
    return FromWalkStep(CheckRoutineCondition(s));
  switch (ApplyCallUnitRule(s, token)) {
    case UnitRuleOutcome::Continue:
      return Step::Continue;
    case UnitRuleOutcome::EndCheck:
      return Step::EndCheck;
    case UnitRuleOutcome::NoRule:
      break;
  }
  // ERROR, WARNING and INTERPOLATE2D give the check nothing to go on.
  if (token == kTokErrorWarning || token == kTokInterpolate2D)
    return Step::EndCheck;
  return Step::Continue;
}

static Step RunToken(UnitCheckState& s, std::int32_t token) {
  if (token < 0) return RunOperand(s, token);
  if (token >= kTokPlus && token <= kTokPower) return RunOperator(s, token);
  if (token >= kTokErrorWarning && token <= kTokExternalFunction)
    return RunCall(s, token);
  return Step::Continue;
}

// ---------------------------------------------------------------- walk

static bool LoopGoesOn(const UnitCheckState& s) {
  const ErrorStateRec& e = ErrorState();
  return s.Pos < s.Equation->PolArray.size() && ErrorNumber(e) <= 0 &&
         !e.UserStop;
}

static void PrepareState(UnitCheckState& s, BlockRec* block,
                         EquationRec& eqn, std::int32_t help_context,
                         std::int32_t routine_no, bool fix_units) {
  s.Block = block;
  s.Equation = &eqn;
  s.HelpContext = help_context;
  s.RoutineNo = routine_no;
  s.FixUnits = fix_units;
  const FuncProcRec* routine = CheckedRoutine(routine_no);
  if (routine) {
    s.UnitCheckInfo = routine->UnitInfo;
  } else if (block) {
    s.UnitCheckInfo = block->UnitInfo;
  }
}

UnitCheckResult CheckEquationUnits(EquationRec* Equation,
                                   std::int32_t HelpContext,
                                   std::int32_t RoutineNo, bool FixUnits) {
  return CheckEquationUnits(G().CurrentBlock, Equation, HelpContext,
                            RoutineNo, FixUnits);
}

UnitCheckResult CheckEquationUnits(BlockRec* Block,
                                   EquationRec* Equation,
                                   std::int32_t HelpContext,
                                   std::int32_t RoutineNo, bool FixUnits) {
  UnitCheckResult result;
  if (!Equation || IsExempt(*Equation) || !CarriesUnits(*Equation, RoutineNo))
    return result;
  ErrorState().NextHelpContext = 0;
  ErrorState().ErrorText.clear();
  FreePropertyObjects(*Equation);
  // The state is large (120 terms): keep it off the call stack.
  auto state = std::make_unique<UnitCheckState>();
  UnitCheckState& s = *state;
  PrepareState(s, Block, *Equation, HelpContext, RoutineNo, FixUnits);
  const ShownTables shown;
  Step step = Step::Continue;
  for (; LoopGoesOn(s); ++s.Pos) {
    step = RunToken(s, s.Equation->PolArray[s.Pos]);
    if (step != Step::Continue) break;
  }
  result.Edits = std::move(s.Edits);
  if (step == Step::Skip) return result;  // a string equation
  if (step == Step::EndCheck) {
    result.Outcome = IsError(kErrTooManyArguments)
                         ? UnitCheckOutcome::NotChecked
                     : HasError() ? UnitCheckOutcome::Problem
                                  : UnitCheckOutcome::Consistent;
    return result;
  }
  if (!HasError() && s.SP != 1) {
    SetError(kErrSyntaxNameBlank);
    SetFreeText(kErrSyntaxNameBlank);
  }
  shown.Restore();
  if (IsError(kErrTooManyArguments)) {
    // Too long for the stack: no finding, but no verdict either.
    ClearError();
    result.Outcome = UnitCheckOutcome::NotChecked;
    return result;
  }
  result.Outcome =
      HasError() ? UnitCheckOutcome::Problem : UnitCheckOutcome::Consistent;
  return result;
}

}  // namespace kyv
