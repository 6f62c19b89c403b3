// PostfixTranslator.h - the translator of statements into the postfix
// token code of an EquationRec (tokens in core/Tokens.h): the entry points
// for a source statement and for one equation, the operator-precedence
// translator of rewritten text, and the token appender.
#pragma once

#include <cstdint>
#include <string>

namespace kyv {

struct BlockRec;

// Error code of a statement that the rewriting replaced by generated
// equations (an array assignment); the translator turns it into success.
inline constexpr std::int32_t kArrayAssignmentDone = -900;

// Appends `token` to CurrentEqn's code; error 75 (token not stored) when
// memory runs out.
void AppendToken(std::int32_t token);

// Translates rewritten text of the form "(" lhs ")=(" rhs ")" + end mark
// into tokens of CurrentEqn; `text` is consumed (left empty). Operators of
// equal precedence group from the left, a^b^c included. Errors 1, 3, 16,
// 85, 229 and those of the operand readers.
void TranslateToPostfix(std::string& text);

// Moves the newest pending call reference to CurrentEqn's call chain and
// emits token 208; error 229 when none is pending.
void AttachPendingFunctionRef();

// Translates one equation line of the current block or routine into a new
// CurrentEqn (see NewEquationRec). `stmt_start` and `stmt_end` give the
// statement's range in EqnText (-1 when it has none), `line_no` its line.
// `is_condition` is set for the condition of an IF. After translation the
// shapes of the code that fix values and units are applied
// (FinishEquation).
void TranslateEquation(std::string& text, std::int32_t stmt_start,
                       std::int32_t stmt_end, bool is_condition,
                       std::int32_t line_no);

// The translation entry for one source statement; callers outside the
// document's equation list pass -1 for the three numbers.
void TranslateStatement(std::string& text, std::int32_t stmt_start,
                        std::int32_t stmt_end, std::int32_t line_no);

// TranslateStatement of a stand-alone statement (no place in EqnText) as
// one of `block`'s, outside a compile; the block in hand stays as it was.
void TranslateStatementIn(BlockRec& block, std::string& text);

}  // namespace kyv
