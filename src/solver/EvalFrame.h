// EvalFrame.h - the working state of one evaluation (private to the
// evaluator's files): its value stack, cursors into the equation's arrays
// and the flags of the equal sign. Each call has its own, so a nested
// evaluation disturbs nothing of its caller.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "core/model/EquationRec.h"
#include "platform/Real.h"
#include "solver/Evaluator.h"

namespace kyv {

struct UnitInfoRec;

struct EvalFrame {
  EvalFrame(EquationRec& e, std::int32_t routine)
      : eqn(e), routine_no(routine) {
    stack[0] = 0.0L;
  }

  EquationRec& eqn;
  std::int32_t routine_no;  // 0 for program blocks
  // Slot 0 holds 0; slots 1..kMaxEvalStack are usable, the rest is margin.
  std::array<Real, kMaxEvalStack + 6> stack;  // not cleared: 32 KB
  std::int32_t sp = 0;                        // top slot
  // Imaginary stack of complex mode: slot 0 holds 0, 1..kMaxImagStack usable.
  // Cleared only for an evaluation in complex mode, the only one that reads
  // it: its 2 KB cleared for every short real equation showed in profiles.
  std::array<Real, kMaxImagStack + 1> imag;
  std::int32_t isp = 0;
  std::size_t token = 0;          // index of the token being run
  std::size_t next_constant = 0;  // next ConArray entry
  std::size_t next_string = 0;    // next StrArray entry
  bool complex = false;           // the block runs in complex mode
  bool equal_done = false;        // an equal sign has run
  Real first_term = 0.0L;         // first top-level term, scale of last resort
  bool scale_by_divisor = false;  // x = y / z: multiply by z at the equal sign
  Real divisor = 1.0L;
  Real rd_conv = 1.0L;  // radians per angle unit
  // The unit settings of the block or routine whose statement this is;
  // null until the evaluation starts (FrameUnits).
  const UnitInfoRec* units = nullptr;
  Real a = 0.0L;        // value below the top before the token
  Real b = 0.0L;        // top before the token
  // The call reference of the list call (token 233) being run, in the
  // equation's FirstNArgFuncRefHndl chain; null until the first one runs.
  const FunctionRefRec* list_ref = nullptr;
  bool list_ref_started = false;  // list_ref has been set once
  // The call reference of the user routine call (token 208) being run, in
  // the equation's FirstFuncRefHndl chain; null until the first one runs.
  FunctionRefRec* func_ref = nullptr;
  bool func_ref_started = false;  // func_ref has been set once
  Real right_side = 0.0L;         // right operand of the equal sign
  // Index in the equation's PropFuncs of the object the next property
  // call looks at first.
  std::size_t prop_cursor = 0;
  // Set by a stop that ends the evaluation at once: the value returned.
  std::optional<Real> stop_result;
};

// Each nested call of a routine or subprogram holds an evaluator frame
// (its value stack alone is 32 KB) on the machine stack: calls that nest
// deeper end with error 1225 long before the stack does.
inline constexpr std::int32_t kMaxRoutineCallDepth = 40;

// A call of a subprogram or module inside another one solves the inner
// block anew for every new input, so the solves multiply from level to
// level. One call that the main program evaluates may run at most this
// many block solves below it (error 1321 beyond): two levels of nested
// Newton solves need some hundreds.
inline constexpr std::int64_t kMaxNestedSolves = 100000;

// Counts the routine and subprogram calls in progress.
class CallDepthGuard {
 public:
  CallDepthGuard();
  ~CallDepthGuard();
  CallDepthGuard(const CallDepthGuard&) = delete;
  CallDepthGuard& operator=(const CallDepthGuard&) = delete;
};

// The unit settings the statement computes in: its block's or routine's,
// else the document's.
[[nodiscard]] const UnitInfoRec& FrameUnits(const EvalFrame& f);

// Pushes `x`; false (error 267) when the stack is full.
[[nodiscard]] bool Push(EvalFrame& f, Real x);

// Ends the evaluation at once with `result`.
void StopWith(EvalFrame& f, Real result);

// The built-ins of tokens 198 to 248 and the families 247, 249 and 250.
void RunBuiltin(EvalFrame& f, std::int32_t token);
void RunOneArgFamily(EvalFrame& f);
void RunTwoArgFamily(EvalFrame& f);
void RunThreeArgFamily(EvalFrame& f);
// Token 208: a call of a user FUNCTION or PROCEDURE.
void RunUserFunction(EvalFrame& f);
// Token 253: output k of a SUBPROGRAM or MODULE solved for the inputs.
void RunSubprogramCall(EvalFrame& f);

// A rounded operand (sub-code, code, count) in [lo, hi]; nullopt when the
// value is NaN or outside.
std::optional<std::int32_t> RoundedOperand(Real x, std::int32_t lo,
                                           std::int32_t hi);

}  // namespace kyv
