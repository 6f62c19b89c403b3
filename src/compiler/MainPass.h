// MainPass.h - one pass of the compiler over the Equations text: lines are
// read, continued lines joined, cut into statements at the list separator,
// stripped of comments and handed in a fixed order to the directive,
// routine, block, COMMON and DUPLICATE handling and to the translator; at
// the end of the text the open constructs are checked and the calculation
// or the compile summary follows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace kyv {

// One pass; see CompileSequence for the arguments. True when the pass
// ended ready to calculate: the caller solves, then calls ClosePass.
[[nodiscard]] bool PreprocessEquations(bool ShowSummary, bool SolveRequest);

// Settles CompiledOK (and CalcDone on failure) at the end of a pass; after
// the calculation when the pass ended ready for one.
void ClosePass();

// A stop request ended the last pass.
bool PassStoppedByUser();

// Applies $IF skipping to a statement and hands it on to ClassifyStatement.
// `positions` holds each character's position in EqnText (empty: the
// statement has no place in the text). The statement begins at `from`: a
// line's rest behind a separator comes with the whole line (MainPassRec's
// `pending` and `pending_from`), so that it is never copied.
void StatementGate(std::string stmt, std::vector<std::int32_t> positions = {},
                   bool from_pending = false, std::size_t from = 0);

// A line of an included text file, or the rest of one behind a statement
// separator (beginning at `from`): a $INCLUDE goes to the include
// handling, any other statement to StatementGate.
void DispatchIncludedLine(std::string line, bool from_pending,
                          std::size_t from = 0);

// Cuts off the rest behind a statement separator, keeping it in the pass's
// `pending` line, strips comments and dispatches the statement that begins
// at `from`.
void ClassifyStatement(std::string stmt, std::vector<std::int32_t> positions,
                       bool from_pending, std::size_t from = 0);

// Translates a statement that no handler took, in the current block or
// routine, with the statement range and line in hand; a main-program
// equation with one unknown is solved at once, and in complex mode the
// imaginary part follows.
void TranslateKeptStatement(const std::string& stmt);

// Index of the statement separator in `line`, npos when it holds none.
std::size_t FindStatementSeparator(const std::string& line);

// Tabs, NULs, carriage returns and end-of-file characters become blanks.
void NormalizeBlanks(std::string& stmt);

// Removes trailing blanks; when the line then ends with "&" removes it too
// and returns true.
bool EndsWithContinuation(std::string& line);

// Position of the next line end at or after `from` in EqnText.
std::size_t FindLineEnd(std::size_t from);

// Drops the variable-information links of `block` that no longer hold.
void PruneVarInfoEqns(struct BlockRec& block);

// Frees the kept equations marked not reusable; the rest become the
// current block's chain.
void PruneKeptEqnChain();

// Frees the kept equations of the previous compile.
void DisposeKeptEqnChain();

// 1-based line of Equations-text position `pos` (0 when unknown).
std::int32_t LineOfPosition(std::int32_t pos);

}  // namespace kyv
