// LatexEquations.h - the Equations section of the LaTeX report: the
// equation text split into statements and comments, each statement
// translated by the passes of the translator in a fixed order and written
// in a display environment, comments as text, directives verbatim and
// procedural code indented by its blocks. The same writer makes the text
// of "Copy as LaTeX".
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "typeset/latex/LatexReportContext.h"

namespace kyv {

// Every `from` in `text` replaced by `to`; replacements are not searched
// again.
void ReplaceEvery(std::string& text, std::string_view from,
                  std::string_view to);

// Writes the section for `text` (Windows-1252 equation text) to the
// context's sink; the section heading only when `with_heading` (a report,
// not a copy). Starts from a fresh section state.
void WriteEquationsSection(LatexReportContext& ctx, std::string_view text,
                           bool with_heading);
// The same for the document's Equations text.
void WriteEquationsSection(LatexReportContext& ctx);

// Translates one statement, or one comment starting with a double quote,
// and writes it.
void StatementToLatex(LatexReportContext& ctx, std::string line);

// Whether the "[" at `bracket` of `text` opens units (after a number)
// rather than an array index or an array constant.
bool IsUnitsBracket(const LatexReportContext& ctx, std::string_view text,
                    std::size_t bracket);

// The position of the "}" that ends the brace comment opening at `open`,
// nested braces counted; the text's last position when none does.
std::size_t SkipBraceComment(std::string_view text, std::size_t open);

// Cuts each text in single quotes out of `line` into the section's list,
// leaving a marker in its place; RestoreStringConstants puts them back
// as "\SC{...}" with LaTeX's special characters escaped.
void ExtractStringConstants(LatexReportContext& ctx, std::string& line);
void RestoreStringConstants(LatexReportContext& ctx, std::string& line);

// Sets the keywords of procedural code in `text` and keeps the block
// state; KeywordToLatex sets one keyword, true when it opened or closed
// something (a one-line IF or ELSE with a statement after it does not).
bool KeywordToLatex(const LatexReportContext& ctx, std::string_view keyword,
                    std::string& text);
void KeywordsToLatex(LatexReportContext& ctx, std::string& text);
// The "\I " of each block level the line of `text` stands in.
std::string IndentationFor(LatexReportContext& ctx, std::string_view text);

// "Copy as LaTeX": the LaTeX of `buffer` (equations, each ended by CR LF;
// NULs ignored) with the report's commands expanded, so the text stands
// without the report's preamble. Nothing is written to a file.
std::string EquationsLatexText(std::string_view buffer);

}  // namespace kyv
