// CommandLineTest.cpp - the command line: batch commands, the document
// name, the macro file and the start-up switches.
#include "app/CommandLine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/model/Globals.h"

namespace kyv {
namespace KYV_TEST_UID {

// Feeds word lists to ParseCommandLine and compares the returned CommandLineRec field by field.
// The first test walks a table in which each row states the whole expected outcome, so a switch
// that disturbs an unrelated field fails too. The second looks at the words before and after a
// macro file.
struct CommandLineCase {
  const char* name;
  std::vector<std::string> args;
  std::int32_t batch;
  // Words that are not switches are joined by one blank, and switches between them drop out:
  // "/nosplash", "aB", "/HIDE", "Cd.TXT" gives "aB Cd.TXT". Stays empty when the words name a
  // macro file.
  const char* document;
  // True for /HIDE, but also for /SOLVE and the web mode without it; /SOLVETABLE leaves it false.
  bool hidden;
  bool startup_box;
  const char* macro;  // empty: no macro file
};

TEST(CommandLine, ParsesSwitchesAndDocumentName) {
  const CommandLineCase kCases[] = {
      {"no arguments", {}, kBatchNone, "", false, true, ""},
      {"document only", {"Pump.kyv"}, kBatchNone, "Pump.kyv", false, true, ""},
      {"solve hides",
       {"/SOLVE", "a.txt"},
       kBatchSolve,
       "a.txt",
       true,
       true,
       ""},
      {"lower-case switch",
       {"/solve", "a.txt"},
       kBatchSolve,
       "a.txt",
       true,
       true,
       ""},
      {"switch trimmed",
       {" /Solve ", "a.txt"},
       kBatchSolve,
       "a.txt",
       true,
       true,
       ""},
      {"solve table is not hidden",
       {"/SOLVETABLE", "t.txt"},
       kBatchSolveTable,
       "t.txt",
       false,
       true,
       ""},
      {"web mode names its document",
       {"/solveiw_kyv", "other.txt"},
       kBatchSolveIW,
       "IW_KYV_Eqns.txt",
       true,
       true,
       ""},
      {"hide and nosplash",
       {"/HIDE", "/NOSPLASH", "x.txt"},
       kBatchNone,
       "x.txt",
       true,
       false,
       ""},
      {"name with a blank in two pieces",
       {"My", "Pump.txt"},
       kBatchNone,
       "My Pump.txt",
       false,
       true,
       ""},
      {"pieces keep the case typed",
       {"/nosplash", "aB", "/HIDE", "Cd.TXT"},
       kBatchNone,
       "aB Cd.TXT",
       true,
       false,
       ""},
      {"copy switches are not names",
       {"/MULT", "/DiagramInput=d.txt", "/2", "a.txt"},
       kBatchNone,
       "a.txt",
       false,
       true,
       ""},
      {"absolute file name",
       {"/SOLVE", "/home/u/Pump.txt"},
       kBatchSolve,
       "/home/u/Pump.txt",
       true,
       true,
       ""},
      {"unknown slash word is a file name",
       {"/SOLVEX"},
       kBatchNone,
       "/SOLVEX",
       false,
       true,
       ""},
      {"macro file takes the name",
       {"run.emf", "doc.txt"},
       kBatchNone,
       "",
       false,
       true,
       "RUN.EMF"},
      {"macro extension in a folder",
       {"/home/u/m.Emf"},
       kBatchNone,
       "",
       false,
       true,
       "/HOME/U/M.EMF"},
      {"extension of the folder only",
       {"a.emf/doc.txt"},
       kBatchNone,
       "a.emf/doc.txt",
       false,
       true,
       ""},
  };
  for (const CommandLineCase& c : kCases) {
    SCOPED_TRACE(c.name);
    const CommandLineRec cl = ParseCommandLine(c.args);
    EXPECT_EQ(cl.BatchCommand, c.batch);
    EXPECT_EQ(cl.CommandLineDocument, c.document);
    EXPECT_EQ(cl.StartHidden, c.hidden);
    EXPECT_EQ(cl.ShowStartupBox, c.startup_box);
    // The macro name is expected in upper case, folders included: "/home/u/m.Emf" becomes
    // "/HOME/U/M.EMF". Document names keep their case.
    EXPECT_EQ(cl.CommandLineMacro, c.macro);
    // The std::string makes this compare characters; two plain char pointers would be compared by
    // address.
    EXPECT_EQ(cl.NamesMacro, std::string(c.macro) != "");
  }
}

// The words after a macro file are its arguments, in any form.
TEST(CommandLine, WordsAfterAMacroFileAreItsArguments) {
  const CommandLineRec cl =
      ParseCommandLine({"/HIDE", "Run.emf", "3", "abc", "/SOLVE"});
  // Keeps the case that CommandLineMacro loses.
  EXPECT_EQ(cl.MacroFileAsTyped, "Run.emf");
  // The outer parentheses keep the preprocessor from splitting the braced list at its commas into
  // extra macro arguments.
  EXPECT_EQ(cl.MacroArguments,
            (std::vector<std::string>{"3", "abc", "/SOLVE"}));
  // "/SOLVE" stands behind Run.emf, so it starts no batch command, while "/HIDE" before it still
  // counts as a switch.
  EXPECT_EQ(cl.BatchCommand, kBatchNone);
  EXPECT_TRUE(cl.StartHidden);
}

}  // namespace
}  // namespace kyv
