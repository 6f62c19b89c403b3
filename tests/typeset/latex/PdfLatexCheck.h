// PdfLatexCheck.h - an outside check of generated LaTeX: pdflatex compiles
// it in a temporary folder, without shell escapes, stopping at the first
// error.
#pragma once

#include <string>

namespace kyv {

// True when a pdflatex program is on the search path.
bool HasPdfLatex();

// Compiles `document` (Windows-1252, a whole .tex file). Empty when a PDF
// came out without an error; otherwise the log's error lines, or a note of
// what went wrong.
std::string PdfLatexErrors(const std::string& document);

}  // namespace kyv
