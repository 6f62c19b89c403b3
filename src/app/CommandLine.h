// CommandLine.h - the program's command line: the batch command, the
// document or macro file named on it and the start-up switches.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kyv {

// The document of the /SOLVEIW_KYV batch command.
inline constexpr char kSolveIWDocumentName[] = "IW_KYV_Eqns.txt";

// What the command line asks for.
struct CommandLineRec {
  std::int32_t BatchCommand = 0;    // a BatchModeKind of Globals.h
  std::string CommandLineDocument;  // as typed; empty when none
  std::string CommandLineMacro;     // upper case; empty when none
  bool NamesMacro = false;          // a macro file is named
  std::string MacroFileAsTyped;     // the macro file's name as typed
  std::vector<std::string> MacroArguments;  // the words after it: %%1 ...
  bool StartHidden = false;
  bool ShowStartupBox = true;  // cleared by /NOSPLASH
};

// Whether `arg` (trimmed, any letter case) is a switch: "/" followed by
// one of the program's switch words, an argument containing /MULT or
// /DIAGRAMINPUT, or "/" and a digit. Any other argument beginning with "/"
// is an absolute file name.
bool IsCommandLineSwitch(std::string_view arg);

// Reads `args` (without the program name) in order. Each is compared
// upper-cased and trimmed. The arguments that are no switch are joined by
// single blanks into the document name (a name with blanks arrives in
// pieces) unless /SOLVEIW_KYV or a macro file took the name. The words
// after a macro file are its arguments.
CommandLineRec ParseCommandLine(const std::vector<std::string>& args);

}  // namespace kyv
