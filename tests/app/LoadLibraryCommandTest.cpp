// LoadLibraryCommandTest.cpp - Load Library's files loaded one by one:
// the loop stops at a failing file after its message, files before it
// stay loaded, each is recorded while a macro is recorded, and what the
// user was editing stays.
#include "app/LoadLibraryCommand.h"

#include "ProgramFixture.h"
#include "core/document/DocumentStatus.h"
#include "core/model/Globals.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace kyv {
namespace KYV_TEST_UID {

namespace fs = std::filesystem;

// Puts small library files into a temporary folder, passes their paths to LoadLibraryFiles in one
// list and then reads the outcome from the returned LoadLibraryRun and from the global state.
// Write makes the files and HasRoutine looks for the routines they define. One test puts a damaged
// file in the middle of the list, the other loads a clean list. Both also check that the equations
// text and the changed flag of the open document are as they were before the load.
class LoadLibraryCommandTest : public ProgramTest {
 protected:
  // The stream is a temporary, so the file is flushed and closed before the path is returned.
  // Binary mode keeps the line ends exactly as given.
  fs::path Write(const std::string& name, const std::string& text) {
    const fs::path file = dir_.path() / name;
    std::ofstream(file, std::ios::binary) << text;
    return file;
  }
  static bool HasRoutine(const std::string& upper_name) {
    const Globals& g = G();
    // The table counts from 1 and may hold empty entries, hence the null test. The comparison is
    // exact, so callers pass the name in capitals.
    for (std::int32_t n = 1; n <= g.NFuncProcs; ++n) {
      const auto& r = g.FuncProcTable[static_cast<std::size_t>(n)];
      if (r && r->UCName == upper_name) return true;
    }
    return false;
  }
  TempDir dir_;
};

TEST_F(LoadLibraryCommandTest, StopsAtTheFirstFailureKeepingEarlierFiles) {
  const fs::path twice =
      Write("twice.LIB", "FUNCTION Twice(x)\n  Twice := 2*x\nEND\n");
  // The parenthesis is never closed, which makes this file fail.
  const fs::path bad = Write("bad.LIB", "FUNCTION Bad(x)\n  Bad := (x\nEND\n");
  const fs::path thrice =
      Write("thrice.LIB", "FUNCTION Thrice(x)\n  Thrice := 3*x\nEND\n");
  SetEquations("y = 1\n");
  MarkSaved(StatusReason::DocumentWritten);
  std::vector<std::string> recorded;
  G().MacroMemoAdd = [&](const std::string& line) { recorded.push_back(line); };

  const LoadLibraryRun run = LoadLibraryFiles({twice, bad, thrice});
  // The hook refers to the local vector, so it is taken out before that vector goes.
  G().MacroMemoAdd = nullptr;

  EXPECT_EQ(run.loaded, 1u);
  EXPECT_TRUE(run.failed);
  EXPECT_TRUE(HasRoutine("TWICE"));
  EXPECT_FALSE(HasRoutine("THRICE"));
  EXPECT_FALSE(services().boxes.empty());
  // The failing file is recorded too, although it is not counted in loaded; the third leaves no
  // line.
  EXPECT_EQ(recorded, (std::vector<std::string>{"LoadLib " + twice.string(),
                                                "LoadLib " + bad.string()}));
  EXPECT_EQ(G().EquationsText.Text, "y = 1\n");
  EXPECT_FALSE(DocumentChanged());
  EXPECT_FALSE(G().LoadingLibrary);
}

TEST_F(LoadLibraryCommandTest, AllFilesLoadAndAChangedDocumentStaysChanged) {
  const fs::path twice =
      Write("twice.LIB", "FUNCTION Twice(x)\n  Twice := 2*x\nEND\n");
  const fs::path thrice =
      Write("thrice.LIB", "FUNCTION Thrice(x)\n  Thrice := 3*x\nEND\n");
  SetEquations("z = 2\n");
  // The reverse of the saved document above: a load must not clear the changed mark either.
  MarkChanged(StatusReason::EquationsEdited);
  const LoadLibraryRun run = LoadLibraryFiles({twice, thrice});
  EXPECT_EQ(run.loaded, 2u);
  EXPECT_FALSE(run.failed);
  EXPECT_TRUE(HasRoutine("TWICE"));
  EXPECT_TRUE(HasRoutine("THRICE"));
  EXPECT_TRUE(services().boxes.empty());
  EXPECT_EQ(G().EquationsText.Text, "z = 2\n");
  EXPECT_TRUE(DocumentChanged());
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
