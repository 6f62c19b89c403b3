// CallTrace.h - one entry of the evaluator's call trace: the chain of
// blocks and user routines that led to the statement being evaluated.
#pragma once

#include <cstdint>

namespace kyv {

struct BlockRec;
struct EquationRec;

struct CallTraceEntry {
  BlockRec* Block = nullptr;   // the block being evaluated
  std::int32_t RoutineNo = 0;  // routine slot (1-based), 0 at block level
  std::int32_t CallNo = 0;     // the block's or routine's call count
  EquationRec* Eqn = nullptr;  // the statement being evaluated
  bool External = false;       // library code: an external block or a
                               // routine from a library file
  bool Private = false;        // the block's equations are private
};

}  // namespace kyv
