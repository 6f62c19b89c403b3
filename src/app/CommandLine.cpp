// CommandLine.cpp - parsing of the program's command line.
#include "app/CommandLine.h"

#include <string_view>

#include "core/model/CalculationArea.h"
#include "platform/FixedText.h"

namespace kyv {

// Turns the argument list into a CommandLineRec in two passes. The first pass handles switches and
// a macro file, the second joins what is left into the document name. The second pass is skipped
// once a macro file or /SOLVEIW_KYV has set name_taken.
inline constexpr std::size_t kMaxExtensionLength = 8;

static std::string_view TrimBlanks(std::string_view s) {
  const auto first = s.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const auto last = s.find_last_not_of(" \t");
  return s.substr(first, last - first + 1);
}

// The extension with its dot, at most eight characters; empty when none.
static std::string_view ExtensionOf(std::string_view arg) {
  // Searching for separators along with the dot keeps a dotted folder from counting: "C:\A.B\FILE"
  // stops at the last backslash and gives no extension.
  const auto dot = arg.find_last_of(".\\/");
  if (dot == std::string_view::npos || arg[dot] != '.') return {};
  return arg.substr(dot, kMaxExtensionLength);
}

bool IsCommandLineSwitch(std::string_view arg) {
  static constexpr std::string_view kSwitches[] = {
      "/SOLVEIW_KYV", "/SOLVETABLE", "/SOLVE", "/HIDE", "/NOSPLASH"};
  const std::string upper = UpperAscii(TrimBlanks(arg));
  if (upper.size() < 2 || upper.front() != '/') return false;
  for (const std::string_view s : kSwitches)
    if (upper == s) return true;
  if (upper.find("/MULT") != std::string::npos) return true;
  if (upper.find("/DIAGRAMINPUT") != std::string::npos) return true;
  // "/3" is a switch, while "/0" and "/data" are not and stay file names.
  return upper[1] >= '1' && upper[1] <= '9';
}

CommandLineRec ParseCommandLine(const std::vector<std::string>& args) {
  CommandLineRec cl;
  bool name_taken = false;
  for (const std::string& raw : args) {
    const std::string arg = UpperAscii(TrimBlanks(raw));
    // This test comes first so that words after the macro file, even "/HIDE", are kept as its
    // arguments and not acted on.
    if (cl.NamesMacro) {
      cl.MacroArguments.push_back(raw);
    } else if (arg == "/SOLVEIW_KYV") {
      cl.BatchCommand = kBatchSolveIW;
      cl.CommandLineDocument = kSolveIWDocumentName;
      name_taken = true;
      cl.StartHidden = true;
    } else if (arg == "/SOLVETABLE") {
      cl.BatchCommand = kBatchSolveTable;
    } else if (arg == "/SOLVE") {
      cl.BatchCommand = kBatchSolve;
      cl.StartHidden = true;
    } else if (ExtensionOf(arg) == ".EMF") {
      cl.NamesMacro = true;
      cl.CommandLineMacro = arg;
      cl.MacroFileAsTyped = std::string(TrimBlanks(raw));
      name_taken = true;
    } else if (arg == "/HIDE") {
      cl.StartHidden = true;
    } else if (arg == "/NOSPLASH") {
      cl.ShowStartupBox = false;
    }
  }
  if (name_taken) return cl;
  for (const std::string& raw : args) {
    // Switches the first pass ignores, such as "/3", are still kept out of the name here.
    if (TrimBlanks(raw).empty() || IsCommandLineSwitch(raw)) continue;
    if (!cl.CommandLineDocument.empty()) cl.CommandLineDocument += ' ';
    cl.CommandLineDocument += raw;
  }
  return cl;
}

}  // namespace kyv
