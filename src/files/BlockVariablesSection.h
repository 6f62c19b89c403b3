// BlockVariablesSection.h - the variables of a program block as a document
// stores them (the main block's section, and each sub-block of the
// sub-block section), and the sub-block section of subprograms and
// modules that documents and library files carry.
#pragma once

#include <cstdint>

#include "files/SectionIO.h"

namespace kyv {

struct BlockRec;

// Stored variable record sizes: the current one (behind a size prefix),
// the compatible one (the fields up to the format code) and that of
// documents before 3.2.
inline constexpr std::int32_t kStoredVariableBytes = 338;
inline constexpr std::int32_t kCompatibleVariableBytes = 122;
inline constexpr std::int32_t kOldVariableBytes = 124;
// The stored head of a sub-block: the leading fields of its BlockRec, the
// last of them cut.
inline constexpr std::int32_t kBlockHeaderBytes = 133;

// Reads a block variables list into `block`. A count equal to
// the block's NVars overwrites its records in place, keeping each one's
// InUse; any other count replaces them. Errors: 397 above the variable
// limit, 801 for a count or record the file cannot hold, 75 without
// memory.
void ReadMainVariables(DocumentReadContext& context, BlockRec& block);

// Writes `block`'s variables. Every variable's DebugUse becomes
// its position; for the main block, each Parametric column's VarNoCopy
// then follows its variable's position.
void WriteBlockVariables(DocumentWriteContext& context, BlockRec& block);

// Reads the sub-block section: each stored block is found or made by name
// and its variables read; then the Integral tables' new columns are linked
// to their blocks' variables.
void ReadSubBlocks(DocumentReadContext& context);

// Writes the subprograms and modules of the Equations window with their
// variables.
void WriteSubBlocks(DocumentWriteContext& context);

}  // namespace kyv
