// BlockPartition.h - splits the equations of a program block into the
// smallest groups that must be solved together, in an order in which each
// group needs only itself and earlier groups: an incidence structure of
// equations by open variables, a maximum matching of rows to columns, and
// the strongly connected components of the matched dependency graph.
#pragma once

#include <cstdint>

namespace kyv {

struct BlockRec;

// With a block: makes it current and partitions it. With null: frees the
// structures of all blocks and partitions every block whose RowHead is
// allocated, stopping after the first error, then makes the main program
// current. Leaves Blocks, StartElem, the rows and columns permuted into
// block order (block b on rows and columns StartElem[b-1]+1..StartElem[b];
// of a square system only the diagonal blocks' nodes remain), the Block of
// every equation, and Extra, DebugBlock, DebugUse and DidJCCalc of the
// variables. Errors 26 (more than 12,000 referenced variables) and 307 are
// shown at once; a stop request (58) ends the partition without blocks.
void PartitionBlocks(BlockRec* block);

// Frees every node of the block's structure and empties its row and column
// lists; with null, does so for every block and makes the main program
// current.
void FreeSparseMatrix(BlockRec* block);

// Frees the solver's structures at every document reset.
void RegisterSolverDocumentHooks();

}  // namespace kyv
