// PdfLatexRun.h - pdflatex run on a report without trusting it: in a new
// private folder holding copies of the .tex and its pictures, without
// shell escapes, reading and writing only inside that folder, killed at a
// time limit or the user's stop; the PDF is then moved beside the .tex.
#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

namespace kyv {

// The program `exe` names: a bare name along PATH, else the stored path
// ("\" allowed, any letter case); nullopt when it is no executable file.
std::optional<std::filesystem::path> FindPdfLatex(std::string_view exe);

struct PdfLatexRunResult {
  int Error = 0;  // 0, 374 or 635 (not started), 58 (stopped), 1930
  std::filesystem::path Pdf;      // beside the .tex on success
  std::filesystem::path KeptLog;  // beside the .tex after a failure
  bool Started = false;           // the program ran, whatever came of it
};

// Runs `exe` on `tex`; a failure shows its message (58 none) and leaves
// the error number clear. Nothing of the run's folder stays.
PdfLatexRunResult RunPdfLatex(const std::filesystem::path& exe,
                              const std::filesystem::path& tex,
                              const std::vector<std::filesystem::path>& pictures,
                              std::chrono::milliseconds time_limit);

}  // namespace kyv
