// LatexSectionText.h - text helpers the report's section writers share:
// user text made safe for LaTeX text mode, the table and plot caption
// routines, and a line built up piece by piece (plain replacement is the
// translator's `ReplaceEvery`).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "typeset/latex/LatexEquations.h"
#include "typeset/latex/LatexReportContext.h"

namespace kyv {

// User text (titles, comments, string values) for LaTeX text mode: the
// characters TeX gives a meaning (\ $ % # & { } _ ^ ~) written as
// themselves.
std::string EscapeLatexText(std::string_view text);

// User text inside math: $ % # & { } as \$ \% \# \& \{ \}, "\" as
// "\backslash", "~" as "\sim".
std::string EscapeLatexMath(std::string_view text);

// A description of a table or plot: "\" as "$\backslash$", CR LF pairs
// joined by " \newline ", $ % # & { } _ ^ ~ escaped.
std::string DescriptionToLatex(std::string_view text);

// A table name or plot caption set as math inside a heading: blanks as
// "\;", parentheses as \left( \right), accents, "%" escaped; cut to
// `max_length` after each step.
void CaptionToLatex(const LatexReportContext& ctx, std::string& text,
                    std::size_t max_length);
// "&" escaped and "_x" up to the next blank as a math subscript.
void CaptionSubscripts(std::string& text, std::size_t max_length);

// A heading's caption: " " + `name` through both caption routines.
std::string HeadingCaption(const LatexReportContext& ctx,
                           std::string_view name);

// Pieces of one line, written with its line end when asked.
class LatexLine {
 public:
  explicit LatexLine(LatexLineSink& sink) : sink_(sink) {}
  LatexLine& operator<<(std::string_view piece) {
    text_ += piece;
    return *this;
  }
  // Writes what was added (also when nothing was) and starts anew.
  void End() {
    sink_.WriteLine(text_);
    text_.clear();
  }
  // Writes the pending pieces, if any.
  void Flush() {
    if (!text_.empty()) End();
  }

 private:
  LatexLineSink& sink_;
  std::string text_;
};

}  // namespace kyv
