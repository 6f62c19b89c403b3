// LatexPreamble.h - the preamble of a LaTeX report (packages, page
// geometry, colours, the short commands the equation translator writes,
// the title block), the expansion of those commands for LaTeX copied to the
// clipboard, where no preamble exists, and the colour names of the
// program's colour numbers.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "typeset/latex/LatexReportContext.h"

namespace kyv {

// Writes the preamble, "\begin{document}" and the title block to the
// context's sink. A geometry edit that is no number leaves its line out.
void WritePreamble(const LatexReportContext& ctx);

// The LaTeX colour name of colour number `n` (0 to 16); "black" for any
// other number.
std::string_view ColorNameByNumber(std::int32_t n);

// Replaces the preamble's commands in one line of LaTeX by self-contained
// equivalents; strips colour commands, "\!" and "^{}".
void ExpandPreambleMacros(std::string& line);

// Every line of `latex_text` (lines ended by CR LF) expanded, each ended
// by CR LF.
std::string ExpandLatexText(std::string_view latex_text);

// Puts ExpandLatexText of `latex_text` on the clipboard once.
void CopyLatexTextToClipboard(std::string_view latex_text);

}  // namespace kyv
