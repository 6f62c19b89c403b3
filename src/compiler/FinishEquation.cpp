// FinishEquation.cpp - units and values fixed at translation.
#include "compiler/FinishEquation.h"

#include <cstddef>
#include <string>
#include <vector>

#include "compiler/Compilation.h"
#include "compiler/CompilerSupport.h"
#include "core/document/Bookkeeping.h"
#include "core/errors/Messages.h"
#include "core/errors/RunPolicies.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/model/Routines.h"
#include "core/model/Tokens.h"
#include "core/text/StringTable.h"
#include "platform/CheckedInt.h"
#include "platform/FixedText.h"
#include "solver/TokenWalk.h"
#include "units/NamedConstants.h"
#include "units/UnitExpression.h"

namespace kyv {

// Index of the angle among the nine dimension exponents.
inline constexpr std::size_t kAngleDimension = 4;
// Code lengths of the shapes.
inline constexpr std::size_t kShortShape = 4;     // x = c
inline constexpr std::size_t kNegatedShape = 5;   // x = -c
// The sign change adds a word to x = c: variable token, its number, constant token, negate token,
// "=". A named constant is just as long, because its token is followed by its index, so the word
// at position 2 has to tell the two apart.
inline constexpr std::size_t kComplexShape = 6;   // complex x = c
inline constexpr std::size_t kConvertShape = 11;  // x = c * CONVERT(u1, u2)

namespace {

// The words of CurrentEqn's code as the shapes read them.
struct Shape {
  const std::vector<std::int32_t>& w;
  const EquationRec& eqn;
  std::size_t NPols() const { return w.size(); }
  std::size_t NCons() const { return eqn.ConArray.size(); }
  // A word past the end reads as 0, so a shape test may look at a position before the length is
  // known to reach it.
  std::int32_t operator[](std::size_t i) const {
    return i < w.size() ? w[i] : 0;
  }
  // Units of the first constant as a string number; callers take 0 as no units.
  std::int32_t Units1() const {
    return eqn.ConUnitsArray.empty() ? 0 : eqn.ConUnitsArray[0];
  }
  bool Constant() const {
    return (NPols() == kShortShape && w[2] == kTokConstant) ||
           (NPols() == kNegatedShape && w[2] == kTokConstant &&
            w[3] == kTokNegate);
  }
  bool NamedConstant() const {
    return NPols() == kNegatedShape && w[2] == kTokNamedConstant;
  }
};

}  // namespace

// String numbers run from 1 to the size of the table inclusive: with 3 strings, 3 passes and 0 and
// 4 do not.
static bool IsStringNumber(std::int32_t s) {
  return s > 0 && s <= static_cast<std::int32_t>(G().StringTable.size());
}

// Unlike string numbers, indexes into ConstantList start at 0, so the size itself is already out
// of range.
static bool InConstantList(std::int32_t k) {
  return k >= 0 && k < static_cast<std::int32_t>(G().ConstantList.size());
}

template <class Rec>
static void SetUnits(Rec& rec, const std::string& text) {
  rec.Units = CutText(text, kNameCapacity);
  rec.AutoSetUnits = false;
}

// Parses a unit text without disturbing the error state; false when the
// text is no unit expression.
static bool TryParseUnits(const std::string& text, UnitDims& dims) {
  Globals& g = G();
  const std::int32_t kept_error = ErrorNumber(g);
  const auto kept_args = g.MessageArgs;
  // Starting from a cleared state makes the HasError test answer for this parse alone. The saved
  // number and arguments go back afterwards, so an earlier error survives and a failed parse
  // leaves none behind.
  ClearError(g);
  ParseUnitExpression(text, dims);
  const bool ok = !HasError(g);
  SetErrorNumber(g, kept_error);
  g.MessageArgs = kept_args;
  return ok;
}

// A unit code of CONVERT or CONVERTTEMP as a string number; 0, which
// numbers no string, for a constant that is no code, so that the caller
// leaves the units alone.
static std::int32_t UnitCode(Real constant) {
  const auto q = RoundToInt32(constant);
  if (!q) return 0;
  // A value above kUnitTextCode carries the string number on top of that offset, so kUnitTextCode
  // + 7 gives 7; a value at or below it is returned unchanged.
  return *q > kUnitTextCode ? *q - kUnitTextCode : *q;
}

// The units of the constant come first, the units of the statement's comment overwrite them, and a
// named constant counts only when neither applied. s[1] is the number of links to follow from the
// head of the list, so 0 is the first parameter.
static void SetParameterUnits(const Shape& s) {
  Globals& g = G();
  Compilation& comp = CompilationState();
  const FuncProcRec* routine = RoutineBeingCompiled();
  if (!routine || s[1] < 0) return;
  ParRec* p = routine->FirstParHndl;
  for (std::int32_t k = 0; p && k < s[1]; ++k) p = p->next;
  if (!p) return;
  bool set = false;
  if (s.Constant() && s.Units1() > 0) {
    SetUnits(*p, StringTableText(s.Units1()));
    set = true;
  }
  if (comp.StmtUnitsLine != 0 && s.eqn.LineNo == comp.StmtUnitsLine) {
    const std::size_t equal = s.eqn.PEqn.find('=');
    if (equal != std::string::npos) {
      // Only a plain name on the left takes the comment's units. "P:=5" is cut to "P:" and then to
      // "P"; a left side with a delimiter other than a bracket is passed over, and the units stay
      // pending.
      std::string name = s.eqn.PEqn.substr(0, equal);
      if (name.ends_with(':')) name.pop_back();
      if (name.find_first_of(g.DelimiterCharsNoBrackets) == std::string::npos) {
        SetUnits(*p, comp.StmtUnits);
        comp.StmtUnitsLine = 0;  // the comment's units are used once
        set = true;
      }
    }
  }
  if (set || !s.NamedConstant() || !InConstantList(s[3])) return;
  std::string units;
  ConstantValue(g.ConstantList[static_cast<std::size_t>(s[3])], units);
  SetUnits(*p, units);
}

// The target units come from the fourth constant. The variable takes them when the converted
// constant has no units, or when its units parse and agree in dimension; otherwise it keeps what
// it had.
static void SetConversionUnits(const Shape& s, VariableRec& v) {
  const std::int32_t f = s.Units1();
  const std::int32_t q = UnitCode(s.eqn.ConArray[3]);
  UnitDims from{};
  const bool from_known =
      IsStringNumber(f) && TryParseUnits(StringTableText(f), from);
  if (!IsStringNumber(q)) return;
  UnitDims to{};
  if (!TryParseUnits(StringTableText(q), to)) return;
  if (f == 0 || (from_known && SameUnitDimensions(from, to)))
    SetUnits(v, StringTableText(q));
}

// Tests the shapes in turn and stops at the first that fits, even if that one then sets nothing.
// Variable numbers start at 1; a number outside the block leaves v null, so each branch has to
// test v before it writes.
static void SetVariableUnits(const Shape& s) {
  Globals& g = G();
  BlockRec& block = *BlockBeingCompiled();
  const std::int32_t n = s[1];
  const bool in_range = n >= 1 && n <= block.NVars;
  VariableRec* v = in_range ? block.Variable[n - 1].get() : nullptr;
  if (s.NamedConstant()) {
    if (!v || !InConstantList(s[3])) return;
    std::string units;
    ConstantValue(g.ConstantList[static_cast<std::size_t>(s[3])], units);
    SetUnits(*v, units);
    return;
  }
  if (s.Constant()) {
    if (v && s.Units1() != 0) SetUnits(*v, StringTableText(s.Units1()));
    return;
  }
  // The constants at words 2, 3, 4 and 6 are ConArray[0] to ConArray[3], which is why four of them
  // are required before SetConversionUnits reads the last.
  const bool convert = s.NPols() == kConvertShape && s[2] == kTokConstant &&
                       s[3] == kTokConstant && s[4] == kTokConstant &&
                       s[6] == kTokConstant && s[8] == kTokConvert;
  if (convert) {
    if (v && s.NCons() >= 4) SetConversionUnits(s, *v);
    return;
  }
  // RANDOM, RGB and COPY$ share the family and the shape; only the
  // sub-code (constant 1) tells CONVERTTEMP apart.
  const bool convert_temp = s.NPols() == kConvertShape &&
                            s[2] == kTokConstant && s[3] == kTokConstant &&
                            s[5] == kTokConstant && s[7] == kTokConstant &&
                            s[9] == kTokThreeArgFamily && s.NCons() >= 3 &&
                            s.eqn.ConArray[0] == kSubConvertTemp;
  if (convert_temp) {
    if (!v) return;
    // The constant at word 5 is the third one, hence ConArray[2]. In contrast to CONVERT, its
    // units are taken without comparing dimensions.
    const std::int32_t q = UnitCode(s.eqn.ConArray[2]);
    if (IsStringNumber(q)) SetUnits(*v, StringTableText(q));
    return;
  }
  // A complex z = 5 is coded as variable token, number of z_r, imaginary token, number of z_i,
  // constant token, "=": six words. Both parts receive the same units.
  const bool complex = block.doComplex && s.NPols() == kComplexShape &&
                       s[2] == kTokImagPart && s[4] == kTokConstant &&
                       s.Units1() > 0;
  if (!complex || !v) return;
  SetUnits(*v, StringTableText(s.Units1()));
  const std::int32_t imag = s[3];
  if (imag >= 1 && imag <= block.NVars)
    SetUnits(*block.Variable[imag - 1], v->Units);
}

void SetUnitsFromEquation() {
  const Globals& g = G();
  const Compilation& comp = CompilationState();
  const EquationRec* eqn = g.CurrentEqn;
  if (!eqn || eqn->PolArray.size() < 3) return;
  const Shape s{eqn->PolArray, *eqn};
  if (comp.CurrentRoutine != 0) {
    if (s[0] == kTokParameter) SetParameterUnits(s);
    return;
  }
  if (s[0] == kTokVariable) SetVariableUnits(s);
}

// Leaving out the angle lets rad/s and 1/s agree.
bool SameUnitDimensions(const UnitDims& a, const UnitDims& b) {
  for (std::size_t i = 0; i < a.size(); ++i)
    if (i != kAngleDimension && a[i] != b[i]) return false;
  return true;
}

// A link number of 0 or less, or beyond NVars, leaves that bound as it stands. The values are
// copied at this moment and do not follow later changes of the other variable.
void CopyLinkedBounds(std::int32_t n) {
  BlockRec& block = *BlockBeingCompiled();
  if (n < 1 || n > block.NVars) return;
  VariableRec& v = *block.Variable[n - 1];
  const auto value_of = [&](std::int32_t k) {
    return block.Variable[k - 1]->Value;
  };
  if (v.LowerVarNo > 0 && v.LowerVarNo <= block.NVars)
    v.Lower = value_of(v.LowerVarNo);
  if (v.UpperVarNo > 0 && v.UpperVarNo <= block.NVars)
    v.Upper = value_of(v.UpperVarNo);
}

// The argument is evaluated before the call, so an error raised while computing it is caught by
// the HasError test and nothing changes.
void AssignVariableConstant(Real value) {
  Globals& g = G();
  Compilation& comp = CompilationState();
  EquationRec* eqn = g.CurrentEqn;
  if (!eqn || eqn->PolArray.size() < 2 || HasError(g)) return;
  BlockRec& block = *BlockBeingCompiled();
  const std::int32_t n = eqn->PolArray[1];
  if (n < 1 || n > block.NVars) return;
  VariableRec& v = *block.Variable[n - 1];
  // Every negative InUse counts as set, kFixedInUse and kIntegrationInUse among them: after x = 3,
  // a second x = 4 finds -1 here and reports an error instead of overwriting the 3.
  if (v.InUse < 0) {
    // A Diagram input cannot override what the equations or a table set.
    SetError(CompilesDiagramInput() ? kErrDiagramInputSetElsewhere
                                    : kErrValueSetTwice,
             v.Name);
    return;
  }
  v.Value = value;
  if (!comp.CompileForInfo) CopyLinkedBounds(n);
  v.InUse = kFixedInUse;
  eqn->Skip = true;
  eqn->Res = 0.0L;
  eqn->LHS = 0.0L;
  eqn->RelRes = 0.0L;
  eqn->Block = kFixedEqnBlock;
  // A skipped equation must give up its reference to the variable and its place in NEqns, or the
  // block would go on counting an equation that is not solved.
  RemoveVarRefNo(*BlockBeingCompiled(), n);
  --block.NEqns;
}

// Searches by ParVarNo, not by position in the list. Without a match nothing changes, and an
// earlier value is overwritten without an error.
void AssignParameterConstant(std::int32_t k, Real value) {
  FuncProcRec* routine = RoutineBeingCompiled();
  if (!routine) return;
  for (ParRec* p = routine->FirstParHndl; p; p = p->next) {
    if (p->ParVarNo != k) continue;
    p->Value = value;
    p->InUse = kFixedInUse;
    return;
  }
}

static void FixParameter(const Shape& s) {
  if (s[0] != kTokParameter) return;
  const EquationRec& eqn = s.eqn;
  if (s.NCons() == 1 && s.NPols() == kShortShape) {
    if (s[2] == kTokConstant) AssignParameterConstant(s[1], eqn.ConArray[0]);
    return;
  }
  if (s.NCons() == 1 && s.NPols() == kNegatedShape) {
    if (s[2] == kTokConstant && s[3] == kTokNegate)
      AssignParameterConstant(s[1], -eqn.ConArray[0]);
    return;
  }
  // A string is fixed through its number: with string number 12 in StrArray[0], the parameter's
  // Value becomes 12.
  if (s[2] == kTokString && s.NPols() == kShortShape && !eqn.StrArray.empty())
    AssignParameterConstant(s[1], eqn.StrArray[0]);
}

static void FixVariable(const Shape& s) {
  Globals& g = G();
  if (s[0] != kTokVariable) return;
  const EquationRec& eqn = s.eqn;
  if (s.NCons() == 1 && s.NPols() == kShortShape) {
    if (s[2] == kTokConstant) AssignVariableConstant(eqn.ConArray[0]);
    return;
  }
  if (s.NamedConstant()) {
    if (!InConstantList(s[3])) return;
    // Needed only for the call; SetUnitsFromEquation has already applied the units.
    std::string units;
    AssignVariableConstant(
        ConstantValue(g.ConstantList[static_cast<std::size_t>(s[3])], units));
    return;
  }
  if (s.NPols() == kShortShape) {
    if (s[2] == kTokTableRunNo) {
      g.UsesTableRun = true;
      AssignVariableConstant(TableRowNumber());
    } else if (s[2] == kTokString && !eqn.StrArray.empty()) {
      AssignVariableConstant(eqn.StrArray[0]);
    }
    return;
  }
  if (s.NCons() == 1 && s.NPols() == kNegatedShape && s[2] == kTokConstant &&
      s[3] == kTokNegate)
    AssignVariableConstant(-eqn.ConArray[0]);
}

void FinishEquation() {
  const Globals& g = G();
  const Compilation& comp = CompilationState();
  const EquationRec* eqn = g.CurrentEqn;
  // The shapes describe finished code, which ends with "=".
  if (!eqn || eqn->PolArray.size() < 3 || eqn->PolArray.back() != kTokEquals)
    return;
  // Units come first because stand-alone and table set-up translations want them too, but return
  // before a value is fixed.
  SetUnitsFromEquation();
  if (comp.StandAloneTranslation || comp.TableSetupCompile) return;
  const Shape s{eqn->PolArray, *eqn};
  if (comp.CurrentRoutine != 0) {
    FixParameter(s);
    return;
  }
  FixVariable(s);
}

bool HasSingleUnknown() {
  const Globals& g = G();
  const EquationRec* eqn = g.CurrentEqn;
  if (!eqn) return false;
  const BlockRec& block = *BlockBeingCompiled();
  const auto& code = eqn->PolArray;
  std::int32_t unknowns = 0;
  for (std::size_t i = 0; i < code.size(); ++i) {
    const std::int32_t token = code[i];
    const bool variable = token == kTokVariable || token == kTokImagPart;
    if (!TokenHasOperandWord(token) || i + 1 >= code.size()) continue;
    // Steps over the operand word so that it is not taken for a token. With y fixed, x = y * 2
    // counts 1 and gives true; x = x + 1 counts x twice and gives false.
    const std::int32_t v = code[++i];
    if (!variable || v < 1 || v > block.NVars) continue;
    const VariableRec& var = *block.Variable[v - 1];
    if (var.InUse == kIntegrationInUse || var.CommonVarNo > 0) return false;
    if (var.InUse != kFixedInUse) ++unknowns;
  }
  return unknowns == 1;
}

}  // namespace kyv
