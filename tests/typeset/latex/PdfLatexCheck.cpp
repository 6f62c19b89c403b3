// PdfLatexCheck.cpp - pdflatex run through the program runner.
#include "PdfLatexCheck.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string_view>

#include "TempDir.h"
#include "core/host/ProgramRunner.h"

namespace kyv {

namespace fs = std::filesystem;

// Compiles a LaTeX document with pdflatex and reports the outcome as a string that is empty on
// success. HasPdfLatex looks through PATH so that a caller can ask first; PdfLatexErrors does not
// call it.
bool HasPdfLatex() {
  const char* path = std::getenv("PATH");
  if (path == nullptr) return false;
  std::string_view rest = path;
  // The last entry has no colon: substr then takes all that is left, and the loop ends after it.
  while (!rest.empty()) {
    const std::size_t colon = rest.find(':');
    const fs::path dir(std::string(rest.substr(0, colon)));
    std::error_code ec;
    if (!dir.empty() && fs::exists(dir / "pdflatex", ec)) return true;
    if (colon == std::string_view::npos) break;
    rest.remove_prefix(colon + 1);
  }
  return false;
}

static std::string ErrorLines(const fs::path& log) {
  std::ifstream in(log, std::ios::binary);
  std::string line, errors;
  while (std::getline(in, line))
    if (line.starts_with("!")) errors += line + "\n";
  return errors;
}

std::string PdfLatexErrors(const std::string& document) {
  TempDir dir;
  if (dir.path().empty()) return "no temporary folder";
  const fs::path tex = dir.path() / "check.tex";
  // The unnamed stream closes at the end of this statement, so the file is complete before
  // pdflatex reads it.
  std::ofstream(tex, std::ios::binary) << document;
  const std::string command =
      "pdflatex -no-shell-escape -halt-on-error -interaction=batchmode "
      "-output-directory=\"" +
      dir.path().string() + "\" \"" + tex.string() + "\"";
  if (!ExecuteAndWait(command, /*show_after=*/false))
    return "pdflatex did not start";
  // A missing log yields no lines, which leaves the verdict to the PDF check.
  const std::string errors = ErrorLines(dir.path() / "check.log");
  if (!errors.empty()) return errors;
  if (!fs::exists(dir.path() / "check.pdf")) return "no PDF";
  return {};
}

}  // namespace kyv
