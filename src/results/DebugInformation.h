// DebugInformation.h - what the Debug window explains, as data: why the main
// program has more variables than equations or more equations than
// variables, which variables a constrained solution left at a limit and
// the equations of one partition block with their residuals (what a
// constrained solution left is in solution/ConstrainedResults.h).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Real.h"
#include "solution/ConstrainedResults.h"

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


// The equations of partition block `block_no` of `block`, in chain order,
// with their residuals.
std::vector<ResidualItem> BlockResiduals(const BlockRec& block,
                                         std::int32_t block_no);

}  // namespace kyv
