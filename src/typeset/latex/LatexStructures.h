// LatexStructures.h - the passes of the equation translator that turn the
// structure of a statement into LaTeX: divisions as \frac or a slash,
// INTEGRAL calls as integrals with limits, SUM and PRODUCT as \sum and
// \prod with limits, CONVERT calls as the factor and the ratio of the units.
// Each pass rewrites a Windows-1252 text in place; keywords are found
// without regard to case.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "typeset/latex/LatexReportContext.h"

namespace kyv {

// Drops the outer parentheses of "(...)" when they belong together.
void StripOuterParens(std::string& text);
// An operand without name delimiters (trimmed in place); a name of two or
// more characters that is not a number and holds no "_", "|" or "\" is
// boxed as \V{...}.
bool IsSimpleOperand(const LatexReportContext& ctx, std::string& operand);
// The first "/" as \frac, or as a kept slash between simple operands.
void ConvertFirstFraction(const LatexReportContext& ctx, std::string& text);
// Every "/" as \frac or a slash; the result.
std::string FractionsToLatex(const LatexReportContext& ctx, std::string text);

// A keyword from `begin` to `end` stands as a call: it starts the text or
// follows a name delimiter, and "(" follows it or it ends the text.
bool IsCallAt(const LatexReportContext& ctx, std::string_view text,
              std::size_t begin, std::size_t end);

// One INTEGRAL call (the later of the first two) as \int with its limits
// and differential; true when one was converted.
bool IntegralToLatex(const LatexReportContext& ctx, std::string& text);

// SUM or PRODUCT (`name`) calls with an index assignment as \sum or \prod
// with limits; the built-in's \mbox form is found as well as a user's \F.
void SumProductToLatex(const LatexReportContext& ctx, std::string_view name,
                       std::string& text);

// A unit of a CONVERT call as the unit table is asked for it.
std::string NormalizeConvertUnit(std::string_view unit);
// CONVERT(a, b) as the factor and the ratio of the units; "?" when the
// units do not convert, and the error is cleared.
void ConvertToLatex(const LatexReportContext& ctx, std::string& text);

}  // namespace kyv
