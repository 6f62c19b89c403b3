// IntegralRecs.h - the records of equation-based integration: one
// IntegralRec per INTEGRAL call of an equation, and one IntegralSlot per
// integration variable of a block. The compiler fills them, the evaluator
// and the solve driver work on them during the integration.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/Real.h"

namespace kyv {

// StepsSinceChange of a new record: the first step may adapt at once.
inline constexpr std::int32_t kStepsSinceChangeAtStart = 100;

// Phases of a step check (IntegralRec::StepPhase).
enum class StepCheck : std::int32_t {
  None = 0,        // no check under way
  FullUndone = 1,  // full step taken and undone; first half step pending
  FirstHalf = 2,   // first half step done
  SecondHalf = 3,  // second half step done
  Complete = 4,    // the comparison is made
};

// One INTEGRAL call of an equation, chained in call order from the
// equation's FirstIntegral.
struct IntegralRec {
  std::int32_t IntegralId = 0;  // 88881 for the first call, +1 for each next
  std::int32_t VarNo = 0;       // integration variable in the block
  bool IsTableForm = false;     // INTEGRAL(f, x) over the Parametric runs
  // The step is controlled by comparing a full step with two half steps
  // (four-argument form without a fixed step fraction).
  bool AutoStep = false;
  // Five-argument form: the call's own last argument is the step of the
  // integration variable. Otherwise the step is the slot's Fraction of the
  // interval.
  bool StepGiven = false;
  bool LimitsTaken = false;    // the first evaluation of this solve took them
  std::int32_t Slot = 0;       // index of the variable's IntegralSlot (1-based)
  std::int32_t TermNo = 0;     // ordinal among the calls of the same variable
  std::int32_t NSteps = 0;     // completed steps
  std::int32_t EvalCount = 0;  // evaluations since the last step
  std::int32_t StepsSinceChange = kStepsSinceChangeAtStart;
  StepCheck StepPhase = StepCheck::None;
  Real FPrev = 0.0L;  // integrand at the last completed step
  Real FNow = 0.0L;   // integrand at the current point
  Real DX = 0.0L;     // change of the variable since the last step
  Real Value = 0.0L;  // integral up to the last completed step
  Real XLast = 0.0L;  // variable's value at the last completed step
  // Step check: half-step sum minus full-step increment; the integral
  // before the step under check; the full step's increment; the sum of the
  // half steps' increments.
  Real StepDiff = 0.0L;
  Real StartValue = 0.0L;
  Real FullIncrement = 0.0L;
  Real HalfIncrement = 0.0L;
  IntegralRec* Next = nullptr;  // next call of the same equation
};

// One integration variable of a block (BlockRec::IntegralInfo, entries
// 1..NEqnIntegralVars).
struct IntegralSlot {
  std::int32_t VarNo = 0;  // the integration variable
  // Partition blocks solved at every step: the first and last block of
  // the equations that use the variable (the last one widened to every
  // block while an Integral table records, or to the blocks of the
  // recorded variables).
  std::int32_t FirstBlock = 0;
  std::int32_t LastBlock = 0;
  std::int32_t NTerms = 0;  // differential INTEGRAL calls of the variable
  bool InSubBlock = false;  // the block is a SUBPROGRAM or MODULE
  // The step follows Fraction * (End - Start) (no call gives its own step).
  bool AutoStep = false;
  bool Redo = false;     // the last step is taken again with the new step
  bool Pending = false;  // a step check is under way: go on at the end
  // The step as a fraction of the interval, halved and enlarged by the
  // step control.
  Real Fraction = 0.0L;
  Real Step = 0.0L;             // signed step of the variable
  Real Start = 0.0L;            // lower limit (where the integration begins)
  Real End = 0.0L;              // upper limit
  Real Current = 0.0L;          // the variable's value at this step
  Real Previous = 0.0L;         // its value at the previous step
  Real RememberedStart = 0.0L;  // limits as first taken; kNoValue before
  Real RememberedEnd = 0.0L;
  // Integral table: entry 0 the integration variable, 1..NTableVars the
  // recorded variables; the output increment (0: every step, or the
  // given step); the rows written; whether the table was sized for this
  // solve; whether a row is written at every step.
  std::int32_t NTableVars = 0;
  std::vector<std::int32_t> TableVars;
  Real TableStep = 0.0L;
  std::int32_t TableRow = 0;
  bool TablePrepared = false;
  bool EveryStep = false;
};

}  // namespace kyv
