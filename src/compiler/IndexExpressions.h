// IndexExpressions.h - whole numbers the compiler must know while it
// compiles: array subscripts, which become part of names (X[3]), and the
// limits of DUPLICATE loops, SUM and PRODUCT. Operands are numbers, named
// constants, the table run number and variables already fixed; in the
// first pass an operand not yet known gives a placeholder and asks for a
// second pass.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/Real.h"

namespace kyv {

// Placeholders of the first pass (and of the table set-up dialogs): an
// index naming a variable without a value yet, and the bases from which
// a variable's number n is counted down (-n + base).
inline constexpr std::int32_t kUnknownIndexPlaceholder = -9990;
inline constexpr std::int32_t kNewVariablePlaceholderBase = -9900;
inline constexpr std::int32_t kTableSetupPlaceholderBase = -990;

// The subscript text [begin, end) of `text`: "*" and "/" before "+" and
// "-", left to right, in Reals with "/" a real division, then rounded half
// to even. Errors 4, 14 (help context 4, or 190 after a string name), 245,
// 378, 480, 481 (an index of a routine parameter, resolved at run time),
// 660, 661, 900; or a placeholder.
std::int32_t EvalIndexExpression(std::string_view text, std::size_t begin,
                                 std::size_t end);

// EvalIndexExpression for a result window that shows a subscript by its
// value: none after an error or for a name without a value (the subscript
// is then shown as typed). Leaves the error state clear.
std::optional<std::int32_t> ShownIndexValue(std::string_view text,
                                            std::size_t begin,
                                            std::size_t end);

// A DUPLICATE, SUM or PRODUCT limit: -1 with error 227 (naming
// `loop_var` in upper case, help context 102) when it cannot be known.
std::int32_t EvalLoopLimit(std::string_view limit, std::string_view loop_var);

// The whole-number evaluator behind EvalLoopLimit: parentheses group,
// "/" divides whole numbers truncating toward zero; -999 after an error
// (2, 4, 58, 227, 230, 245, 480, 667, 900).
std::int32_t EvalIntExpression(std::string_view text);

// The value of the first Parametric column of variable `var_no` whose cell
// in the current table run holds a usable index (below 32766 in
// magnitude); nullopt when none does. Leaves the error state as it was.
std::optional<Real> ParametricRunValue(std::int32_t var_no);

}  // namespace kyv
