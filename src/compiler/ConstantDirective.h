// ConstantDirective.h - $CONSTANT name value [SI units [English value
// [English units]]]: a named constant of the document, whose value may be a
// short expression of numbers and other named constants.
#pragma once

#include <string>
#include <string_view>

#include "platform/Real.h"

namespace kyv {

// Defines the constant; `text` is the directive as written after the word
// "CONSTANT", blanks removed at its start, with " =" and "= " made "=".
// Errors: 99 (no value), 771, 245, 480, 3, 4 of the expressions, and those
// of AddConstant (492 ...).
void ConstantDirective(std::string text);

// Whether a value text holds an operator or a constant's name: one of
// "+", "-", "*", "/", "#".
bool HasConstantOperator(std::string_view text);

// The value of `text`: numbers and named constants joined by "*", "/",
// "+" and "-" with the usual precedence, left to right within a level; a
// "-" at the start negates the first operand. Errors: 771 (parentheses), 3
// (an operator without a value on its left), 4 (division by zero), 245
// (a string name), 480 (an unknown constant).
Real EvaluateConstantExpression(std::string_view text);

}  // namespace kyv
