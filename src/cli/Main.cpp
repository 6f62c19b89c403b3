// Main.cpp - kyv-cli, the headless program: solves an equation file and
// prints the solution.
#include <charconv>
#include <cmath>
#include <exception>
#include <iostream>
#include <new>
#include <optional>
#include <string_view>

#include "cli/CliRun.h"
#include "platform/HeapPages.h"
#include "platform/SourceData.h"

namespace {

// Written to standard output for --help with exit status 0, and to standard error with the usage
// status when no file or switch is given. The option names, limits and exit codes stated here are
// separate from the parser in main, so a change to one needs the same change in the other. The
// text is streamed as it stands, without any format substitution.
constexpr std::string_view kUsage =
    "Usage: kyv-cli [OPTION]... FILE\n"
    "       kyv-cli [OPTION]... FILE.EMF [ARG]...\n"
    "       kyv-cli [OPTION]... /SOLVE FILE\n"
    "       kyv-cli [OPTION]... /SOLVEIW_KYV\n"
    "       kyv-cli [OPTION]... /SOLVETABLE FILE\n"
    "\n"
    "Solves the equations of FILE, a document (.KYV, .KYZ, .KYV_, .XPT,\n"
    "or .LIB) or a plain text file (UTF-8 or Windows-1252; \"-\" reads\n"
    "standard input), and prints the solution to\n"
    "standard output: one line name=value [units] per variable of the main\n"
    "program, in alphabetical order, then every array element, array by\n"
    "array in the order of the indices (x[2] before x[10]), then an empty\n"
    "line. Messages, warnings and the calculation summary go to standard\n"
    "error. An error is printed as \"Error N: \" and its message (\"Error: \"\n"
    "when the message has no number), with the line number and text of the\n"
    "offending statement; a control character of FILE is shown as \\x and\n"
    "two hex digits. Numbers in FILE use the decimal separator of the\n"
    "user's locale (LC_ALL, LC_NUMERIC, LANG), or the one its first line\n"
    "names: {$DS.} for the point, {$DS,} for the comma.\n"
    "\n"
    "A macro file FILE.EMF (any letter case, found as typed, also when its\n"
    "name differs in letter case) runs on a new document; the words after\n"
    "it stand for %%1, %%2 ... in its lines. Its log and the files it\n"
    "names without a folder are in its own folder. An error is printed as\n"
    "\"Error N: \" and its message with the macro line; then, when a\n"
    "calculation is current, the solution as above. Statements that need\n"
    "windows fail with error 1920. The macro writes files in its own\n"
    "folder and below; elsewhere only with --allow-writes (error 1290).\n"
    "\n"
    "Options:\n"
    "  -o, --output=OUT   write the solution to the file OUT instead of\n"
    "                     standard output, replacing it in one step; a\n"
    "                     symbolic link, FIFO, device, folder, read-only\n"
    "                     file or FILE itself is refused\n"
    "      --folder=DIR   folder of the /SOLVEIW_KYV files (default: the\n"
    "                     current folder)\n"
    "      --allow-native load the shared libraries of external\n"
    "                     routines (.DLF, .DLP, .FDL, .DLL files) that FILE\n"
    "                     names in $INCLUDE; their code runs with your\n"
    "                     rights. Without it they are refused (error 1260)\n"
    "                     and a macro's RUN starts no program (error 1925)\n"
    "      --allow-writes let FILE's directives write files outside its\n"
    "                     own folder ($EXPORT, $SAVETABLE, $SAVELOOKUP,\n"
    "                     $SAVEVARINFO, PRINT). Without it such a write is\n"
    "                     refused (error 1290); a symbolic link, FIFO,\n"
    "                     device or FILE itself is never replaced (error\n"
    "                     1292)\n"
    "      --allow-macros run the macro lines that FILE supplies\n"
    "                     ($RUNMACROAFTER) after its solution or its\n"
    "                     /SOLVETABLE runs; they can\n"
    "                     change the document and write files. Without it\n"
    "                     they are not run and a warning names them\n"
    "      --check-units  after a solution, check the units of every\n"
    "                     equation and list to standard error each one\n"
    "                     whose units are inconsistent (or that is too\n"
    "                     long to check), with the units suggested for\n"
    "                     variables that had none; unit problems do not\n"
    "                     change the exit status\n"
    "      --fix-units    as --check-units, and show each line that a\n"
    "                     mismatch of factors would be rewritten to, with\n"
    "                     the term multiplied by convert(from,to); FILE\n"
    "                     itself is not changed\n"
    "      --residuals    after a solution, print to standard output each\n"
    "                     calculated block's equations as the Residuals\n"
    "                     window copies them: block, relative and\n"
    "                     absolute residual, calls, time (ms) and the\n"
    "                     equation, separated by tabs\n"
    "      --flow         after a solution, print to standard output the\n"
    "                     order of computation as the Computational Flow\n"
    "                     window shows it: each block, under it each group\n"
    "                     with its state and largest number of calls, and\n"
    "                     under each group its equations (the Diagram\n"
    "                     window's inputs among them with\n"
    "                     --diagram-inputs)\n"
    "      --diagram-inputs  solve as with the document's main Diagram\n"
    "                     window shown: its inputs, check boxes, radio\n"
    "                     groups and drop-down choices take part\n"
    "      --recover      FILE is a document (.KYV): read only its\n"
    "                     equations, unit settings, stop criteria,\n"
    "                     variable defaults, variables with their guesses\n"
    "                     and tables, as for a damaged document, and solve\n"
    "      --save-as=OUT  after the calculation save the document as OUT,\n"
    "                     as Save As does: its extension chooses the kind\n"
    "                     (.KYV, .KYZ, .KYV_, .LIB, .XPT; any other: the\n"
    "                     equation text); OUT is replaced in one step; a\n"
    "                     symbolic link, FIFO, device, folder or read-only\n"
    "                     file is refused. A kind that cannot hold the whole\n"
    "                     document warns of the parts it leaves out\n"
    "      --compatible   with --save-as: the older .KYV layout (9.369)\n"
    "      --uncertainty=ITEMS  after the solution propagate uncertainties:\n"
    "                     \"UNCERTAINTY y, x=A0.2, z=R0.01\" (A absolute,\n"
    "                     R relative, a number or a variable), or a\n"
    "                     set-up file FILE.unc of the uncertainty dialog; with\n"
    "                     /SOLVETABLE in every run, each run's\n"
    "                     uncertainties printed in columns \"\u00b1name\"\n"
    "      --minmax=STATEMENT  instead of solving, optimise as the statement\n"
    "                     says (\"MINIMIZE /METHOD=GOLDEN f x\"), print the\n"
    "                     solution at the optimum and the optimisation's\n"
    "                     heading line to standard error; with\n"
    "                     /SOLVETABLE a MINIMIZETABLE or MAXIMIZETABLE\n"
    "                     statement optimises every run of the table\n"
    "      --minmax-calls=N  with --minmax: the function-call limit (the\n"
    "                     document's, 400 in a new one); a search that\n"
    "                     stops there prints its best point as such and\n"
    "                     fails\n"
    "      --curvefit=\"'TABLE': Y=a0*(1-exp(-a1*X))\"  after the solution\n"
    "                     fit the equation's coefficients a0 ... a9 to the\n"
    "                     columns Y and X (by name, or #n for column n) of\n"
    "                     the Lookup table or lookup file TABLE and print\n"
    "                     them with their standard errors, the rms error\n"
    "                     and the iterations made, in 10 digits; a fit that\n"
    "                     does not converge prints the coefficients it\n"
    "                     reached under \"not converged\" and exits with 1\n"
    "      --guesses=a0=500,a1=1e-4  with --curvefit: the coefficients'\n"
    "                     starting values\n"
    "      --fit-tolerance=T  with --curvefit: the fit ends after three\n"
    "                     steps in a row that each lower the sum of\n"
    "                     squares by at most T times it (default 1e-4)\n"
    "      --fit-iterations=N  with --curvefit: at most N iterations\n"
    "                     (default 100, at least 2)\n"
    "      --table=NAME   with /SOLVETABLE: solve only the Parametric table\n"
    "                     NAME (any letter case)\n"
    "      --rows=A..B    with /SOLVETABLE: solve runs A to B instead of\n"
    "                     the range stored with the document\n"
    "      --export-plots=DIR  after the calculation, whatever its outcome,\n"
    "                     write every plot tab of FILE as DIR/plotN.svg\n"
    "                     (or the --plot-format's extension)\n"
    "                     (N the tab number), each replaced in one step,\n"
    "                     and name each with its caption on standard\n"
    "                     error (\"plot1.svg: Plot 1\"). DIR must be an\n"
    "                     existing folder; a picture that cannot be\n"
    "                     written makes the exit status 1\n"
    "      --plot-format=svg|png|pdf|jpg|bmp|tif|gif  with --export-plots:\n"
    "                     the pictures' format (default svg: the plot\n"
    "                     window's page at screen size)\n"
    "      --plot-res=CODE  with --export-plots: the resolution code of\n"
    "                     the pictures (0 to 4 as in the preferences:\n"
    "                     1 screen size, 2 300 dpi, 3 600 dpi, 4 1200 dpi,\n"
    "                     0 600 dpi for SVG and PDF, 300 dpi otherwise)\n"
    "      --plot-width=PIXELS  with --export-plots: pictures of pixels\n"
    "                     this wide, their height in proportion\n"
    "      --export-diagram=DIR  after the calculation, whatever its\n"
    "                     outcome, write the Diagram window of FILE as\n"
    "                     DIR/diagram.svg and the window of each hot area\n"
    "                     as DIR/hotareaN.svg, each replaced in one step,\n"
    "                     and name each on standard error; with\n"
    "                     --plot-format=png, jpg or bmp those pictures\n"
    "                     (.png, .jpg, .bmp) as Save Diagram writes them.\n"
    "                     DIR must be an\n"
    "                     existing folder; a picture that cannot be\n"
    "                     written makes the exit status 1\n"
    "      --latex-report=OUT.tex  after the calculation write the LaTeX\n"
    "                     report of every section the document has to\n"
    "                     OUT.tex (Windows-1252), its pictures beside it;\n"
    "                     page, font and PDF options from the settings\n"
    "                     file KYV_TEX.ini of the settings folder, else\n"
    "                     the defaults. A report not made prints its\n"
    "                     numbered error and makes the exit status 1\n"
    "      --latex-pdf    with --latex-report: pdflatex makes OUT.pdf\n"
    "                     (in a private folder, without shell escapes,\n"
    "                     stopped after 120 s); with \"Delete TEX and JPG\n"
    "                     files\" set only the PDF stays\n"
    "  -h, --help         show this text and exit\n"
    "      --version      show the version and exit\n"
    "      --             end of options: every later argument is a file\n"
    "                     name\n"
    "\n"
    "Switches (any letter case):\n"
    "  /SOLVE         solve FILE and print the Main tab's copy text (the\n"
    "                 heading \"Variables in Main\", then name=value [units]\n"
    "                 lines ended by CR LF) instead of the solution lines\n"
    "  /SOLVEIW_KYV   solve IW_KYV_Eqns.txt of the --folder folder and write\n"
    "                 the solution, or the error message, to\n"
    "                 IW_KYV_Solution.csv in the same folder\n"
    "  /SOLVETABLE    solve the Parametric tables of FILE run by run over\n"
    "                 the stored range with the stored Solve Table options\n"
    "                 (update guesses, stop on error) and print each table\n"
    "                 to standard output, tab-separated: the titles with\n"
    "                 their units, then one line per run, the calculated\n"
    "                 cells of a failed run empty; several tables each\n"
    "                 under their name. Summaries and warnings go to\n"
    "                 standard error; exit status 1 when a run failed or\n"
    "                 there is no Parametric table (error 361). Ctrl-C\n"
    "                 ends the table after the run in hand\n"
    "  /HIDE, /NOSPLASH\n"
    "                 accepted; they change nothing without windows\n"
    "A FILE name given in several pieces is joined with single blanks.\n"
    "FILE and the files it names are read only when they are regular files\n"
    "no larger than a file of their kind may hold (error 1310, 1311).\n"
    "\n"
    "Nothing is asked: a message that offers more information (the Debug\n"
    "window, the constrained variables, the residuals of a block that did\n"
    "not converge) is printed without its question, followed by that\n"
    "information; any other question is answered No. Ctrl-C stops the\n"
    "compile or the calculation and prints \"interrupted\"; a save that\n"
    "has begun completes.\n"
    "\n"
    "A calculation that stops in a block it cannot solve still writes the\n"
    "values it stopped at; each variable of that block and of the later\n"
    "ones is followed by \" (not solved)\".\n"
    "\n"
    "Exit status: 0 solved (a macro: ran to its end or STOP); 1 no\n"
    "solution (an error, more variables than equations or the reverse, no\n"
    "convergence, a stop; a macro: an error or Ctrl-C), FILE cannot be read\n"
    "or the solution cannot be written; 2 bad usage, or an OUT that is\n"
    "refused.\n";

// Heads the messages that main prints itself and the version line. The help text and the hint in
// UsageError spell the name out, so a new name has to be entered there as well.
constexpr std::string_view kProgram = "kyv-cli";

// The comparison is exact and case-sensitive: "png" is accepted, while "PNG", "jpeg" and an empty
// value are refused. Callers therefore need no separate test for an empty value.
bool IsPlotFormat(std::string_view value) {
  for (std::string_view f : {"svg", "png", "pdf", "jpg", "bmp", "tif", "gif"})
    if (value == f) return true;
  return false;
}

// A whole number of at most six digits, none for any other text.
std::optional<int> WholeNumber(std::string_view text) {
  // The length limit is what keeps the sum below from overflowing: six digits reach at most
  // 999999. Leading zeros count towards the six, so "000400" is 400 but "0000400" is refused.
  if (text.empty() || text.size() > 6) return std::nullopt;
  int n = 0;
  for (char c : text) {
    // Signs, blanks and decimal points are refused along with letters, so a result is 0 or more.
    // Callers that need at least 1 or 2 test that themselves.
    if (c < '0' || c > '9') return std::nullopt;
    // Digits are taken from the left: "400" gives 4, then 40, then 400.
    n = n * 10 + (c - '0');
  }
  return n;
}

// A number of 0 or more in the C form ("1e-10"), whatever the locale.
std::optional<long double> NonNegativeNumber(std::string_view text) {
  long double v = 0.0L;
  // from_chars skips no leading blanks and accepts no plus sign, so " 1" and "+1" are refused. The
  // decimal mark is the point even where the user's locale has a comma.
  const auto [end, ec] =
      std::from_chars(text.data(), text.data() + text.size(), v);
  // The end test refuses a number with something behind it, such as "1e-4x" or "0,5", which would
  // otherwise be read as 1e-4 and 0. The finite test is needed because from_chars also reads "inf"
  // and "nan"; a value out of range is refused through ec.
  if (ec != std::errc() || end != text.data() + text.size() ||
      !std::isfinite(v) || v < 0.0L)
    return std::nullopt;
  return v;
}

// Returns the exit status so that main can report and leave in one statement. arg is the argument
// as typed, including any "=VALUE" part; a value given as a separate word is not shown.
int UsageError(std::string_view what, std::string_view arg) {
  std::cerr << kProgram << ": " << what << " '" << arg << "'\n"
            << "Try 'kyv-cli --help' for more information.\n";
  return kyv::kExitUsage;
}

// The value of an option given as "--name=VALUE" or "--name VALUE" (short:
// "-oVALUE" or "-o VALUE"); false when it is missing.
bool TakeValue(int argc, char** argv, int& i, std::string_view arg,
               std::string_view name, std::string& value) {
  // Also returns true for an empty value, as in "--output=", which is why callers that need text
  // test for empty as well. Because this form is tried before the attached short one, "-o=out.txt"
  // yields "out.txt" and not "=out.txt".
  if (arg.size() > name.size() && arg[name.size()] == '=') {
    value = std::string(arg.substr(name.size() + 1));
    return true;
  }
  // Only two-character names take an attached value: "-oout.txt" yields "out.txt". A long name
  // gets this far only when it stands alone, and then its value is the next word.
  if (name.size() == 2 && arg.size() > 2) {  // -oVALUE
    value = std::string(arg.substr(2));
    return true;
  }
  // The option was the last word, so there is nothing to take; value stays as it was and the
  // caller reports the usage error.
  if (i + 1 >= argc) return false;
  // Advances the caller's loop index, so the value is not parsed again as an option or file name.
  // The word is taken whatever it looks like: "--output --flow" names a file "--flow" and does not
  // switch the flow listing on.
  value = argv[++i];
  return true;
}

// Matches "--name" and "--name=VALUE", or "-o" and "-oVALUE".
bool IsOption(std::string_view arg, std::string_view name) {
  // A short name matches by its first two characters alone, so "-output" counts as "-o" with the
  // value "utput". "--output" is not caught, since its second character is a dash.
  if (name.size() == 2) return arg.substr(0, 2) == name;
  // Requiring the end or "=" after the name keeps options with a common beginning apart:
  // "--minmax-calls=50" does not match "--minmax", because a dash follows the name there. The
  // order of the branches in main thus does not matter for such pairs.
  return arg == name || (arg.substr(0, name.size()) == name &&
                         arg.size() > name.size() && arg[name.size()] == '=');
}

}  // namespace

// Turns the arguments into one CliOptions and hands it to RunCli. The first argument that is wrong
// ends the program before anything is solved. An option given twice keeps its last value, since
// each branch overwrites the field.
int main(int argc, char** argv) {
  kyv::UseLargeHeapPages();
  kyv::CliOptions options;
  // Set by "--" and not cleared again; from then on even words that begin with a dash go to the
  // command line.
  bool options_ended = false;
  // An index is needed here rather than a range loop, because TakeValue moves i past a value given
  // as its own word.
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    // A lone "-" (standard input) and an empty word are too short to be options and are kept as
    // words, as are the slash switches. Options are recognised after FILE too, so a macro argument
    // such as "-5" has to follow "--", as in "kyv-cli m.emf -- -5". The size test also ensures
    // that arg[1] exists in the branches below.
    if (options_ended || arg.size() < 2 || arg[0] != '-') {
      options.command_line.emplace_back(arg);
      continue;
    }
    if (arg == "--") {
      // The marker itself is not kept. A second "--" is, because options_ended is tested before
      // this branch is reached.
      options_ended = true;
    } else if (arg == "--help" || arg == "-h") {
      // Help acts as soon as it is met: earlier options have no effect and later arguments are not
      // even checked. An error in an argument before it is still reported instead.
      std::cout << kUsage;
      return kyv::kExitSolved;
    } else if (arg == "--version") {
      std::cout << kProgram << ' ' << kyv::VersionText() << '\n';
      return kyv::kExitSolved;
    } else if (IsOption(arg, "--output") || IsOption(arg, "-o")) {
      std::string value;
      // Both spellings share this branch, but TakeValue finds the value by the length of the name,
      // so it must get the one that was typed. For "-oout.txt" the name "--output" would miss the
      // attached value and take the next word instead.
      const auto name = arg[1] == '-' ? "--output" : "-o";
      // The order of the two tests matters, since TakeValue fills value before it is examined. The
      // second one refuses "--output=" and an empty quoted word.
      if (!TakeValue(argc, argv, i, arg, name, value) || value.empty())
        return UsageError("option needs a file name:", arg);
      options.output = value;
    } else if (arg == "--allow-native") {
      // The allow options only ever switch a permission on; no argument withdraws one, so their
      // position among the others makes no difference.
      options.allow_native = true;
    } else if (arg == "--allow-writes") {
      options.allow_writes = true;
    } else if (arg == "--allow-macros") {
      options.allow_macros = true;
    } else if (IsOption(arg, "--save-as")) {
      std::string value;
      if (!TakeValue(argc, argv, i, arg, "--save-as", value) || value.empty())
        return UsageError("option needs a file name:", arg);
      options.save_as = value;
    } else if (IsOption(arg, "--uncertainty")) {
      std::string value;
      if (!TakeValue(argc, argv, i, arg, "--uncertainty", value) ||
          value.empty())
        return UsageError("option needs uncertainty items:", arg);
      options.uncertainty = value;
    } else if (IsOption(arg, "--minmax")) {
      std::string value;
      if (!TakeValue(argc, argv, i, arg, "--minmax", value) || value.empty())
        return UsageError("option needs a MINIMIZE or MAXIMIZE statement:",
                          arg);
      options.minmax = value;
    } else if (IsOption(arg, "--minmax-calls")) {
      std::string value;
      // The condition runs first, so value is filled before WholeNumber reads it. A missing value
      // and a malformed one both end as nullopt and share one message; an empty value needs no
      // test of its own, as WholeNumber refuses it.
      const std::optional<int> calls =
          TakeValue(argc, argv, i, arg, "--minmax-calls", value)
              ? WholeNumber(value)
              : std::nullopt;
      // WholeNumber lets 0 through, so it is refused here. The test for a missing number has to
      // stand first, because the other one reads it.
      if (!calls || *calls <= 0)
        return UsageError("option needs a number of function calls:", arg);
      options.minmax_calls = *calls;
    } else if (IsOption(arg, "--curvefit")) {
      std::string value;
      if (!TakeValue(argc, argv, i, arg, "--curvefit", value) || value.empty())
        return UsageError("option needs 'TABLE': Y=f(X):", arg);
      options.curvefit = value;
    } else if (IsOption(arg, "--guesses")) {
      std::string value;
      if (!TakeValue(argc, argv, i, arg, "--guesses", value) || value.empty())
        return UsageError("option needs guesses a0=...:", arg);
      options.guesses = value;
    } else if (IsOption(arg, "--fit-tolerance")) {
      std::string value;
      // Uses the number reader that ignores the locale, so "1e-4" means the same for every user. A
      // tolerance of exactly 0 is allowed.
      const std::optional<long double> tolerance =
          TakeValue(argc, argv, i, arg, "--fit-tolerance", value)
              ? NonNegativeNumber(value)
              : std::nullopt;
      if (!tolerance)
        return UsageError("option needs a tolerance of 0 or more:", arg);
      // The optional itself is stored, not its number, so that a given 0 stays distinct from an
      // option that was not used.
      options.fit_tolerance = tolerance;
    } else if (IsOption(arg, "--fit-iterations")) {
      std::string value;
      const std::optional<int> limit =
          TakeValue(argc, argv, i, arg, "--fit-iterations", value)
              ? WholeNumber(value)
              : std::nullopt;
      // Zero and one are whole numbers but too few iterations, so they get the same message as
      // text that is no number.
      if (!limit || *limit < 2)
        return UsageError("option needs a whole number of 2 or more:", arg);
      options.fit_iterations = limit;
    } else if (IsOption(arg, "--table")) {
      std::string value;
      if (!TakeValue(argc, argv, i, arg, "--table", value) || value.empty())
        return UsageError("option needs a table name:", arg);
      options.table = value;
    } else if (IsOption(arg, "--rows")) {
      std::string value;
      // No test for an empty value is needed: without the two dots ParseRunRange refuses it below,
      // with the message about the form of the range.
      if (!TakeValue(argc, argv, i, arg, "--rows", value))
        return UsageError("option needs runs A..B:", arg);
      // "3..7" gives runs 3 to 7, while "7..3", "0..5" and "4" give nullopt. The upper end cannot
      // be compared with a table yet, as no document is open; SetRunRange cuts it to the runs the
      // table has, so 3..50 on a table of 10 runs becomes 3..10.
      options.rows = kyv::ParseRunRange(value);
      if (!options.rows)
        return UsageError("runs must be A..B, 1 <= A <= B:", arg);
    } else if (IsOption(arg, "--export-plots")) {
      std::string value;
      if (!TakeValue(argc, argv, i, arg, "--export-plots", value) ||
          value.empty())
        return UsageError("option needs a folder:", arg);
      // Only the text is stored; whether the folder exists is not looked at during parsing.
      options.export_plots = value;
    } else if (IsOption(arg, "--export-diagram")) {
      std::string value;
      if (!TakeValue(argc, argv, i, arg, "--export-diagram", value) ||
          value.empty())
        return UsageError("option needs a folder:", arg);
      options.export_diagram = value;
    } else if (IsOption(arg, "--plot-format")) {
      std::string value;
      // A missing value and an unknown format share this message. The accepted names are listed in
      // IsPlotFormat, in this message and in the help text, so a new format has to be added to
      // each of them.
      if (!TakeValue(argc, argv, i, arg, "--plot-format", value) ||
          !IsPlotFormat(value))
        return UsageError("format must be svg, png, pdf, jpg, bmp, tif or gif:",
                          arg);
      options.plot_format = value;
    } else if (IsOption(arg, "--plot-res")) {
      std::string value;
      // Parsing asks only for a whole number and does not compare it with the codes that the help
      // text lists.
      const std::optional<int> code =
          TakeValue(argc, argv, i, arg, "--plot-res", value)
              ? WholeNumber(value)
              : std::nullopt;
      if (!code) return UsageError("option needs a resolution code:", arg);
      // Kept as an optional because 0 is itself a resolution code and must not look like an option
      // that was left out.
      options.plot_res = code;
    } else if (IsOption(arg, "--plot-width")) {
      std::string value;
      const std::optional<int> width =
          TakeValue(argc, argv, i, arg, "--plot-width", value)
              ? WholeNumber(value)
              : std::nullopt;
      // A width of 0 would leave no picture, so at least 1 is needed; the six digits of
      // WholeNumber put the upper end at 999999.
      if (!width || *width <= 0)
        return UsageError("option needs a width in pixels:", arg);
      options.plot_width = *width;
    } else if (IsOption(arg, "--latex-report")) {
      std::string value;
      if (!TakeValue(argc, argv, i, arg, "--latex-report", value) ||
          value.empty())
        return UsageError("option needs a file name:", arg);
      options.latex_report = value;
    } else if (arg == "--latex-pdf") {
      options.latex_pdf = true;
    } else if (arg == "--compatible") {
      options.compatible = true;
    } else if (arg == "--recover") {
      options.recover = true;
    } else if (arg == "--residuals") {
      options.residuals = true;
    } else if (arg == "--flow") {
      options.flow = true;
    } else if (arg == "--diagram-inputs") {
      options.diagram_inputs = true;
    } else if (arg == "--check-units") {
      options.check_units = true;
    } else if (arg == "--fix-units") {
      // The rewrites are shown as part of the unit check listing, so this option switches the
      // check on as well and works without --check-units beside it.
      options.check_units = true;
      options.fix_units = true;
    } else if (IsOption(arg, "--folder")) {
      std::string value;
      if (!TakeValue(argc, argv, i, arg, "--folder", value) || value.empty())
        return UsageError("option needs a folder:", arg);
      options.folder = value;
    } else {
      // Reached by misspelt names and by plain switches given a value: "--flow=1" ends here,
      // because those are compared as whole words.
      return UsageError("unknown option", arg);
    }
  }
  // Tested after the loop so that the two options may come in either order. An empty latex_report
  // can only mean that the option was not given, since its branch refuses an empty name.
  if (options.latex_pdf && options.latex_report.empty())
    return UsageError("option needs --latex-report:", "--latex-pdf");
  // True when only options were given, as in "kyv-cli --flow", or nothing at all. A slash switch
  // counts as a word, so "/SOLVEIW_KYV" alone passes without a file name.
  if (options.command_line.empty()) {
    std::cerr << kUsage;
    return kyv::kExitUsage;
  }
  try {
    // The streams are passed in, so results and messages go where main decides; the value RunCli
    // returns becomes the exit status unchanged.
    return kyv::RunCli(options, std::cout, std::cerr);
  } catch (const std::bad_alloc&) {
    // This handler must stand before the one for std::exception, from which bad_alloc derives;
    // otherwise it would never be chosen. It prints fixed text only and builds no string, as
    // memory has just run out.
    std::cerr << kProgram << ": out of memory\n";
  } catch (const std::exception& e) {
    std::cerr << kProgram << ": " << e.what() << '\n';
  }
  // Reached only from the two handlers above, so a run ended by an exception reports failure to
  // the shell like one without a solution.
  return kyv::kExitFailed;
}
