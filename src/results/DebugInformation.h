// DebugInformation.h - what the Debug window explains, as data: why the main
// program has more variables than equations or more equations than
// variables, which variables a constrained solution left at a limit and
// which equations it left above the residual tolerance, and the equations
// of one partition block with their residuals.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/model/SettingsRecs.h"
#include "platform/Real.h"

namespace kyv {

struct BlockRec;
struct EquationRec;

// A variable of a Debug-mode list.
struct DebugVariableItem {
  std::string name;        // display name
  std::int32_t block = 0;  // partition block of the equation that lists it
  std::int32_t line = 0;   // Equations-text line of that equation
};

// The Debug-mode analysis of a program block.
struct DebugModeInfo {
  // Variables minus equations: positive under-specified, negative
  // over-specified.
  std::int32_t missing = 0;
  // Partition block at which the system first lacks an equation; 0 when
  // over-specified, Blocks + 1 when no block lacks one.
  std::int32_t bad_block = 0;
  // Under-specified: the variables one of which likely lacks an equation,
  // in alphabetical order, each with the block of the equation that first
  // involves it.
  std::vector<DebugVariableItem> listed;
  // Over-specified: the equations that may be redundant, in list order.
  std::vector<const EquationRec*> redundant;
  // Variables that appear only once in the equations, alphabetically,
  // each with the line of its equation (block 0).
  std::vector<DebugVariableItem> once_only;
};

// The Debug window's analysis of `block` (the main program), which the
// partition (PartitionBlocks) has numbered: the under-specified variable
// list from the first partition block without an equation, or the
// duplicate and redundant equations, and the variables used once. Uses
// and overwrites Extra, DebugUse and DebugBlock of the block's variables.
DebugModeInfo AnalyseDebugMode(BlockRec& block);

// A variable whose value sits on one of its limits.
struct ConstrainedVariableItem {
  std::string name;                 // display name
  const BlockRec* block = nullptr;  // its program or subprogram
  DecForm form;                     // its display format
  Real value = 0.0L;
  Real lower = 0.0L;  // limits in force (a limit variable's value)
  Real upper = 0.0L;
  bool at_lower = false;  // on the lower limit, else on the upper one
};

// An equation with its residuals after a solve.
struct ResidualItem {
  const EquationRec* equation = nullptr;
  const BlockRec* block = nullptr;  // its program or subprogram
  Real residual = 0.0L;             // left side minus right side
  Real relative = 0.0L;             // relative residual
};

// The constrained mode's lists: of the main program and every subprogram
// in use that was called, the variables whose value is within 1e-99 of a
// limit, and the equations whose relative residual exceeds the residual
// tolerance.
struct ConstrainedInfo {
  std::vector<ConstrainedVariableItem> variables;
  std::vector<ResidualItem> equations;
};
ConstrainedInfo AnalyseConstrained();

// The equations of partition block `block_no` of `block`, in chain order,
// with their residuals.
std::vector<ResidualItem> BlockResiduals(const BlockRec& block,
                                         std::int32_t block_no);

}  // namespace kyv
