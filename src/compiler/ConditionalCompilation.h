// ConditionalCompilation.h - $IF, $IFNOT, $ELSE and $ENDIF: the open
// sections (IfStack, IfActive) and the conditions, read while the text is
// compiled: the command that caused the compile, the table run, the
// Diagram window, the integral table, the unit system, and the text of a
// string variable or constant. The main pass skips the statements of a
// false section.
#pragma once

#include <string>
#include <string_view>

namespace kyv {

// $IF condition (`negate` false) or $IFNOT condition: opens a section and
// sets IfActive by the condition. `upper` is the directive's upper-case
// text without its "$".
void IfDirective(std::string_view upper, bool negate);

// $ELSE: inverts the innermost section. Error 682 without an open section,
// except in a first pass that a second one follows.
void ElseDirective();

// $ENDIF: closes the innermost section; error 682 without one.
void EndIfDirective();

// The value of `text`, which begins with "IF " and may join conditions by
// " AND " and " OR ". There is no precedence: the text is split at its
// first operator, so A OR B AND C is A or (B and C).
bool EvaluateIfExpression(std::string text);

// The value of one condition beginning with "IF " (at most 255
// characters). Errors 681, 684, 673 and 343 report what cannot be read.
bool EvaluateIfCondition(std::string_view text);

// Removes parentheses that enclose the whole of `text`, at most five
// pairs, with the blanks around them.
void StripOuterParentheses(std::string& text);

}  // namespace kyv
