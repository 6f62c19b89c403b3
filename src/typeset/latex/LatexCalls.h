// LatexCalls.h - the passes of the equation translator that typeset calls:
// built-in function names by the typesetting kind of the function table,
// user and external routines in \F boxes, FACTORIAL as "!", property calls
// as the preamble's property commands, square roots and absolute values,
// derivatives written as names, named arguments and argument separators.
// Each pass rewrites a Windows-1252 text in place, in the form the
// statement writer hands it: special characters protected, and for the
// later passes every parenthesis written as " \left( " or " \right) ".
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "typeset/latex/LatexReportContext.h"

namespace kyv {

// Every call of `name` (any case) as `replacement`, its parentheses kept
// inside the argument markers; at most 26 occurrences are looked at.
void ReplaceFunctionCalls(const LatexReportContext& ctx, std::string_view name,
                          std::string_view replacement, std::string& text);
// The names of built-in functions, user routines (not those named like a
// Greek letter) and external routines at their calls.
void FunctionNamesToLatex(const LatexReportContext& ctx, std::string& text);
// FACTORIAL(n) as n!, FACTORIAL(n+1) as (n+1)!.
void FactorialToLatex(const LatexReportContext& ctx, std::string& text);
// A property call as its command, the substance in \F{...}.
void PropertyFunctionsToLatex(const LatexReportContext& ctx,
                              std::string& text);
// A "\ " after each argument separator.
void SpaceArgumentSeparators(const LatexReportContext& ctx, std::string& text);
// The first \sqrt and the first \abs{ lose the \left( \right) pair inside
// their braces.
void SqrtToLatex(std::string& text);
void AbsToLatex(std::string& text);
// A backslash typed in a name as "/"; dX\dt with both d upright.
void DerivativesToLatex(std::string& text);
// Removes every "\V" that opens a box between `first` and `last`.
void RemoveNameBoxes(std::string& text, std::size_t first, std::size_t last);
// The name of an argument written name=value, upright and unboxed.
void NamedArgumentsToLatex(const LatexReportContext& ctx, std::string& text);
// "$}" as "\$}".
void EscapeDollarBeforeBrace(std::string& text);

}  // namespace kyv
