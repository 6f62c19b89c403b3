// ProceduralStatements.h - the statements of FUNCTION and PROCEDURE bodies
// that run in order: labels, GOTO and RETURN, ":=" assignments, one-line
// IF-THEN-ELSE with its conditional jump, REPEAT-UNTIL, PRINT and BEEP.
#pragma once

#include <cstdint>
#include <string>

namespace kyv {

struct TestInfoRec;

// A source statement of a routine body: REPEAT and UNTIL, a leading
// label, PRINT and BEEP are rewritten, then the IF or the plain statement
// is translated. Errors 9, 80, 91, 162, 314 and those of the pieces.
void TranslateRoutineStatement(std::string& text, std::int32_t stmt_start,
                               std::int32_t stmt_end, std::int32_t line_no);

// The routine side of TranslateEquation, on text without blanks: a GOTO
// (or RETURN) becomes its two tokens, ":=" becomes "=", and a leading
// label goes to the equation. False when nothing is left to translate
// (a GOTO, a label alone, or an error: 33, 86, 87, 88).
[[nodiscard]] bool PrepareRoutineEquation(std::string& text, bool is_condition);

// Rewrites an IF condition into a call of the condition token per
// comparison and connective, equated to 0; `negate` for IFNOT. Errors 89
// and 100 (two comparisons in one group).
void CodeConditions(std::string& cond, bool negate);

// Links the IF `test` to the equation just made: its THEN statement goes
// on there, and so does a false condition without ELSE. Clears `test`.
void LinkPendingTest(TestInfoRec*& test);

}  // namespace kyv
