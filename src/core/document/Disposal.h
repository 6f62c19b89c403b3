// Disposal.h - freeing the shared records, and the two resets the rest of
// the program calls: DisposeCompiledEquations whenever something compiled
// equations depend on changes, and ResetDocument for an empty document.
#pragma once

#include <cstdint>

namespace kyv {

struct BlockRec;
struct EquationRec;
struct ParRec;

// A new equation record in the shared store (nullptr after error 75).
EquationRec* NewEquationRec();
// A new parameter record in the shared store (nullptr after error 75).
ParRec* NewParRecHandle();

// Frees the equation and moves `handle` to its NextEqn; repeated until
// `handle` is null it frees a chain.
void DisposeEquationRec(EquationRec*& handle);
// Frees every equation of the chain that starts at `first`.
void DisposeEquationChain(EquationRec*& first);
// Frees the equation's DUPLICATE loop information.
void DisposeLoopEqnInfo(EquationRec* eqn);

// Frees the parameter chain that starts at `first`.
void DisposeParRecList(ParRec*& first);
// Keeps copies of the parameters whose units the user set.
void SaveParRecUnits(const ParRec* first);
// Frees routine `func_no` (a 1-based slot) and clears its slot.
void DisposeFuncProc(std::int32_t func_no);
// Frees the routines that are not kept and packs the table.
void PurgeFuncProcs();

// Frees the block's variables.
void ClearBlockVariables(BlockRec* block);
// Frees every block but the main block; external blocks survive a
// reset that is not a full one.
void DisposeSubBlocks();

// Frees the lookup files that do not come from a library. With
// `release_texts`, equations of the current block that call a lookup
// function lose their text (so it is compiled afresh).
void DisposeLookupFiles(bool release_texts);

// Frees the comment records, keeping those the user placed.
void ResetCommentInfo();
// Forgets the remembered random values, so new ones are drawn.
void ClearRandomValues();

// Frees the compiled equations so that the next calculation compiles
// again; `mode` 1 also purges the routines and hides the solution.
void DisposeCompiledEquations(std::int32_t mode);

// Drops what the last optimisation and uncertainty propagation found: the
// Min/Max heading, the sensitivities and the uncertainty page belong to the
// run that made them, and every compile starts a new one.
void ForgetAnalysisResults();

// Returns every part of the document to its initial state.
void ResetDocument();

}  // namespace kyv
