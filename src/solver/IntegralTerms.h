// IntegralTerms.h - the running sums of INTEGRAL calls: the slots of a
// block's integration variables, the value of a term at the current point
// and one trapezoidal step with its step control.
//
// Each term sums trapezoids, I += (f_prev + f_now) * dx / 2. The step
// control compares a full step with two half steps (step doubling, as in
// Press et al., Numerical Recipes, 3rd ed., section 17.2):
//   r = |(I_half - I_full) / I_half|
// r < IncreaseTol enlarges the next step, r > ReduceTol halves the step and
// takes it again.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/Real.h"

namespace kyv {

// Help of the integral functions, named by their errors.
inline constexpr std::int32_t kIntegralHelpContext = 107;

struct BlockRec;
struct EquationRec;
struct IntegralRec;
struct IntegralSlot;

// |I_half| at or below this counts as no integral: the step is doubled.
inline constexpr Real kTinyHalfIncrement = 1e-12L;
// What an exact zero integral becomes outside the Jacobian, so that the
// term is never taken for an absent value.
inline constexpr Real kZeroIntegral = 1e-999L;
// Integrand of a call whose variable is not the one being integrated.
inline constexpr Real kForeignIntegrand = -999.0L;

// Which limit a slot rebuild enforces on the number of integration
// variables.
enum class SlotRebuild {
  Compile,  // error 315, the slots found so far stay
  Solve,    // error 316, no slot stays
};

// Rebuilds the slots of `block` from the differential INTEGRAL calls of
// its equations (and of `extra`, an equation not chained yet; may be
// null): each variable gets a slot in the order of the calls, each call
// its TermNo. The Integral table fields of a variable's slot are kept.
// Returns the number of differential calls (0 after an error).
std::int32_t RebuildIntegralSlots(BlockRec& block, EquationRec* extra,
                                  SlotRebuild kind);

// Error 369 when a slot with several terms shares partition blocks with
// another slot (their FirstBlock..LastBlock set).
void CheckIntegralSlotRanges(BlockRec& block);

// The slot (1-based) of integration variable `var_no`, 0 when none.
std::int32_t FindIntegralVar(const BlockRec& block, std::int32_t var_no);

// Clears the running sums of `rec` for a new integration.
void ResetIntegralRec(IntegralRec& rec);

// The value of the term at `x`: the sum up to the last step plus the
// trapezoid to x, with the integrand FNow the evaluator stored.
Real EvalIntegral(IntegralRec& rec, Real x);

// Completes one step of a differential term at `x`; sets the slot's Redo
// and Fraction for the driver.
void IntegralStep(IntegralRec& rec, IntegralSlot& slot, Real x);

// Ends a Parametric table run for every INTEGRAL(f, x) of `block`: the
// trapezoid from the previous run to this one joins its sum. The table
// runs call it after each run they solved.
void StepTableIntegrals(BlockRec& block);

// Error 484 when a limit of the INTEGRAL call whose token stands at `call`
// in `eqn`'s code is an unknown of the partition block being solved or of
// a later one: its value would change while the variable is stepped.
// Checked only while `eqn` shows warnings.
void CheckIntegralLimits(std::size_t call, const EquationRec& eqn,
                         const BlockRec& block);

}  // namespace kyv
