// CliRun.h - one run of kyv-cli: reads the equation file that the command
// line names, solves it and writes the solution text; messages, warnings
// and the calculation summary go to standard error.
#pragma once

#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "cli/CliSolveTable.h"

namespace kyv {

// Exit statuses.
inline constexpr int kExitSolved = 0;
inline constexpr int kExitFailed = 1;  // no solution, an error, a stop
inline constexpr int kExitUsage = 2;

struct CliOptions {
  // The program's own switches (/SOLVE ...) and the pieces of the
  // document name, in the order given.
  std::vector<std::string> command_line;
  std::filesystem::path output;  // the solution goes here, not to stdout
  // Folder of the /SOLVEIW_KYV files; empty: the current folder.
  std::filesystem::path folder;
  bool check_units = false;  // list the unit problems after a solution
  bool fix_units = false;    // and the rewrites that fix factor mismatches
  bool residuals = false;    // print the residuals listing after a solution
  bool flow = false;         // print the computational flow after a solution
  // Solve as with the main Diagram window shown: its inputs take part.
  bool diagram_inputs = false;
  // Load the native libraries (external routines) the document names;
  // without it they are refused.
  bool allow_native = false;
  // Let the document write files outside its own folder; without it such
  // writes are refused.
  bool allow_writes = false;
  // Run the macro lines the document supplies ($RUNMACROAFTER); without
  // it they are not run and a warning says so.
  bool allow_macros = false;
  // FILE is a binary document read as far as its tables (equations,
  // settings records, variables and tables), as for a damaged one.
  bool recover = false;
  // After the calculation the document is saved here as Save As does
  // (the kind by the extension); empty: not saved.
  std::string save_as;
  bool compatible = false;  // save in the older binary layout
  // After the solution, propagate the uncertainties these items ask for
  // ("UNCERTAINTY y, x=A0.2, z=R0.01") and print them; empty: none.
  std::string uncertainty;
  // Optimise as this MINIMIZE or MAXIMIZE statement says instead of
  // solving; empty: solve.
  std::string minmax;
  // The optimisation's function-call limit; 0: the document's.
  int minmax_calls = 0;
  // After the solution, fit "'TABLE': Y=f(X)" to two columns of a Lookup
  // table from the coefficient guesses "a0=500,a1=1e-4" and print it;
  // empty: none.
  std::string curvefit;
  std::string guesses;
  // The fit's stopping tolerance and iteration limit; none: the defaults.
  std::optional<long double> fit_tolerance;
  std::optional<int> fit_iterations;
  // /SOLVETABLE: the Parametric table to solve (empty: every one) and the
  // runs (none: the range stored with the document).
  std::string table;
  std::optional<RunRange> rows;
  // After the calculation every plot tab is written here as plotN.svg;
  // empty: none.
  std::filesystem::path export_plots;
  // After the calculation the Diagram windows are written here as
  // diagram.svg and hotareaN.svg; empty: none.
  std::filesystem::path export_diagram;
  // The pictures' format (svg, png, pdf, jpg, bmp, tif or gif), the
  // PlotCopyRes code of this run (none: the preference's) and a width in
  // pixels for pictures of pixels (0: by the code's scale).
  std::string plot_format = "svg";
  std::optional<int> plot_res;
  int plot_width = 0;
  // After the calculation the LaTeX report of every section the document
  // has is written here (options from the settings file KYV_TEX.ini);
  // empty: none. With latex_pdf pdflatex makes its PDF beside it.
  std::filesystem::path latex_report;
  bool latex_pdf = false;
};

// Whether `file` is read as a document by its extension (".KYV", ".KYZ",
// ".KYV_", ".XPT", ".LIB") rather than as an equation text file.
bool IsDocumentFile(const std::filesystem::path& file);

// Runs kyv-cli; returns the exit status.
int RunCli(const CliOptions& options, std::ostream& out, std::ostream& err);

}  // namespace kyv
