// LatexNames.h - the passes of the equation translator that turn names and
// symbols into LaTeX: primes, E notation, Greek letters, superscripts,
// accents, special characters, array indices, subscripts and boxes around
// names of several letters. Each pass rewrites a Windows-1252 text in
// place. Names and keywords are found without regard to case, LaTeX text
// exactly. In math mode the result goes inside a math environment; in text
// mode every piece of mathematics a pass makes is wrapped in "$".
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "typeset/latex/LatexReportContext.h"

namespace kyv {

// True when the `pattern` found at `pos` of `text` ends the text or is
// followed by a name delimiter other than "[".
bool IsNameEndAt(const LatexReportContext& ctx, std::string_view pattern,
                 std::string_view text, std::size_t pos);
// "_PRIME", "_DPRIME" and "_TPRIME" at the end of a name as ', '' and '''.
void ReplacePrimes(const LatexReportContext& ctx, std::string& text);
// Trailing blanks off, then one trailing CR.
void TrimTrailing(std::string& text);
// 1.5E+05 as 1.5\times 10^{5}, or in box mode as 1.5\mbox{E5}.
void ExponentToLatex(const LatexReportContext& ctx, std::string& text,
                     bool box_mode);
// The letter a-ring as \aa.
void ReplaceAring(std::string& text, bool math_mode);
// Greek letter names as their LaTeX letters; DELTA takes the rest of its
// name into a group ("DELTAT" -> "{\Delta T}").
void GreekToLatex(const LatexReportContext& ctx, std::string& text,
                  bool math_mode);
// True when `name` (any case) is one of the Greek letter names.
bool IsGreekName(std::string_view name);
// x^2 as x^{2}; in bar mode T|star as T^{star}.
void SuperscriptToLatex(const LatexReportContext& ctx, std::string& text,
                        bool math_mode, bool bar_mode);
// The name before each `suffix` under `accent` (x_dot -> \dot {x}).
std::string AccentToLatex(const LatexReportContext& ctx, std::string text,
                          std::string_view suffix, std::string_view accent,
                          bool math_mode);
// With `protect`, $ % # & { } become their markers (a final "&" stays, it
// continues the line); without, the markers become \$ \% \# \& \{ \}.
void ProtectSpecialChars(std::string& text, bool protect);
// A[i] as A_{i}; brackets after "=" and inside single quotes stay.
void ArrayIndexToSubscript(const LatexReportContext& ctx, std::string& text);
// T_1 as T_{1}; T_1_a as one subscript; x_infinity with the infinity sign.
void UnderscoreToSubscript(std::string& text, bool math_mode);
// True when no "]" follows `pos` before the next "[" or the end.
bool IsOutsideBrackets(std::string_view text, std::size_t pos);
// Names of two or more letters in \V{...} boxes.
void BoxMultiLetterNames(const LatexReportContext& ctx, std::string& text);
// A variable name as LaTeX for the report's tables (T|star -> T^{*}).
std::string VarNameToLatex(const LatexReportContext& ctx,
                           std::string_view name);

}  // namespace kyv
