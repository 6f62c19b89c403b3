// UnitCheckWalk.h - the parts of the unit check's walk that its files share:
// the comparison of two terms, suggested units, the fix-units rewrite and
// the user-routine rules. Private to units/check.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/model/ParRec.h"
#include "core/model/Routines.h"
#include "core/model/SettingsRecs.h"
#include "units/check/UnitCheck.h"

namespace kyv {

// Factor ratios and exponents closer than these count as equal.
inline constexpr Real kDimTolerance = 1e-4L;
inline constexpr Real kFactorTolerance = 1e-4L;
inline constexpr Real kAngleFactorTolerance = 1e-5L;

// Help contexts the check gives its own findings.
inline constexpr std::int32_t kHelpIfCondition = 150;

// Numbers in the check's messages: automatic style, 4 digits.
inline constexpr DecForm kCheckNumberForm{DecStyle::Auto, 4};

// Which operator asks for a comparison.
enum class CompareKind { Add, Subtract, Equals, Condition };

// Holds `a` (left) against `b` (right) and reports a mismatch.
void CompareTerms(UnitCheckState& s, UnitCheckTerm& a, UnitCheckTerm& b,
                  CompareKind kind);

// "text [units]", an empty unit text shown as "dim".
std::string TermArgument(const UnitCheckTerm& t);

// The number as the check's messages write it.
std::string CheckNumberText(Real x);

// Upper case, cut to three characters, a leading degree sign removed.
std::string ScaleText(std::string_view units);

// Fills the free text with message `number` for the pending arguments.
void SetFreeText(std::int32_t number);

// How a routine rule left the walk.
enum class WalkStep { Continue, EndLoop, EndCheck };

// A user FUNCTION or PROCEDURE call (the routine number on top).
WalkStep CheckUserRoutineCall(UnitCheckState& s);

// An IF condition inside a routine: code, left and right terms.
WalkStep CheckRoutineCondition(UnitCheckState& s);

// The routine record of slot `n`, nullptr when there is none.
FuncProcRec* CheckedRoutine(std::int32_t n);

// Parameter `n` (0: the result) of `routine`'s chain, nullptr beyond.
ParRec* RoutineParameter(const FuncProcRec& routine, std::int32_t n);

}  // namespace kyv
