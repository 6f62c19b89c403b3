// UnitCheck.h - the unit check of one compiled equation: its stack of
// terms, the state of one check, and the entry points. The check walks the
// same postfix tokens the evaluator runs, but on terms that carry a unit
// text, its factor and exponents instead of numbers. UnitCheck.cpp holds the
// walk, the operators and the comparison of two terms; UnitCallRules.cpp
// holds what each function, property, routine, table and external call does
// to the stack.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/model/EquationRec.h"
#include "core/model/SettingsRecs.h"
#include "core/model/UnitDefRec.h"
#include "platform/Real.h"

namespace kyv {

// One term of the equation on the check's stack.
struct UnitCheckTerm {
  // A representative value (the variable's value or guess, the constant):
  // it picks IF branches, exponents, sub-codes, indices and string numbers.
  Real Value = 1.0L;
  std::string Text;   // the term as messages quote it
  std::string Units;  // empty or "dim": dimensionless
  Real Factor = 1.0L;  // of Units relative to the base units
  UnitDims Dims{};     // exponents in the order of the units file's letters
  // A constant or counter: not held against others in IF conditions,
  // trigonometric arguments and list functions.
  bool Neutral = false;
};

// Slots 1..kUnitCheckStackSize hold terms; slot 0 is scratch.
inline constexpr std::int32_t kUnitCheckStackSize = 120;

// Exponent positions of temperature and angle in UnitDims.
inline constexpr std::size_t kTemperatureDim = 3;
inline constexpr std::size_t kAngleDim = 4;

// A fix-units rewrite of one line of the equation text, handed back to the
// Equations window (or kyv-cli) to apply to its text model: the Length
// characters at Start (0-based, in the line) become Replacement.
struct UnitFixEdit {
  std::int32_t LineNo = 0;
  std::int32_t Start = 0;
  std::int32_t Length = 0;
  std::string Replacement;
};

// Everything one check holds; made fresh for each call.
struct UnitCheckState {
  EquationRec* Equation = nullptr;
  std::int32_t HelpContext = 0;  // given to mismatch reports
  std::int32_t RoutineNo = 0;    // 0: an equation of the current block
  bool FixUnits = false;
  UnitInfoRec UnitCheckInfo;  // unit system the check works in

  std::array<UnitCheckTerm, kUnitCheckStackSize + 1> Stack;
  std::int32_t SP = 0;  // the top slot; 0 when the stack is empty

  std::size_t Pos = 0;               // PolArray index of the token in hand
  std::size_t NextConstant = 0;      // next ConArray / ConUnitsArray entry
  std::size_t NextString = 0;        // next StrArray entry
  std::size_t NextPropertyObject = 0;  // index into PropFuncs after the last match

  std::string RelativeScaleSeen;  // "C" or "F", the last relative scale met
  std::string AbsoluteScaleSeen;  // "K" or "R", the last absolute scale met
  bool TemperatureDifferenceSeen = false;
  bool ConvertTempSeen = false;

  std::vector<UnitFixEdit> Edits;  // fix-units rewrites made by this check

  UnitCheckTerm& Top() { return Stack[static_cast<std::size_t>(SP)]; }
  UnitCheckTerm& At(std::int32_t slot) {
    return Stack[static_cast<std::size_t>(slot)];
  }
};

// How a call rule left the check.
enum class UnitRuleOutcome {
  Continue,  // result term in place (or an error set): the loop goes on
  EndCheck,  // the check ends at once, without the end rules
  NoRule,    // the token has no rule: it is passed over
};

// What one check found.
enum class UnitCheckOutcome {
  Skipped,     // nothing to check: disabled, too few units, a string equation
  Consistent,  // checked, and no problem found
  Problem,     // the error state holds the problem and its text
  NotChecked,  // too long for the check's stack: no verdict either way
};

// The outcome of one check and the fix-units rewrites it asks for.
struct UnitCheckResult {
  UnitCheckOutcome Outcome = UnitCheckOutcome::Skipped;
  std::vector<UnitFixEdit> Edits;
};

// Checks the units of one compiled equation: of the current block when
// RoutineNo is 0, else of that user routine. A problem is left in the
// error state (number, arguments, free text, help context); callers clear
// the error number first. FixUnits asks for a rewrite of a factor mismatch.
UnitCheckResult CheckEquationUnits(EquationRec* Equation,
                                   std::int32_t HelpContext,
                                   std::int32_t RoutineNo, bool FixUnits);

// The value UnitsOK of the checked equation takes for `result`: the error
// number, kUnitsNotChecked when there was no verdict.
std::int32_t UnitsOKOf(const UnitCheckResult& result);

// Sets Factor and Dims from Units ("dim" and empty are dimensionless).
// Leaves the error of an unknown unit set, as ParseUnitExpression does.
void ParseTermUnits(UnitCheckTerm& term);

// Makes `term` dimensionless: empty Units, Factor 1, every exponent 0.
void MakeDimensionless(UnitCheckTerm& term);

// left := left / right as the "/" operator combines units, factors,
// exponents and values (factor and value divided only by a non-zero
// divisor; Neutral of both); Text is left to the caller.
void DivideTerms(UnitCheckTerm& left, const UnitCheckTerm& right);

// The rules of the function and call tokens 198..255 other than user
// FUNCTION/PROCEDURE calls (208), which the walk handles itself.
UnitRuleOutcome ApplyCallUnitRule(UnitCheckState& s, std::int32_t token);

}  // namespace kyv
