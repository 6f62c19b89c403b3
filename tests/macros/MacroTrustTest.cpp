// MacroTrustTest.cpp - what a macro may write without asking, and the
// question before a document's own macro lines run.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "MacroFixture.h"
#include "core/document/DocumentFileAccess.h"
#include "core/messages/ErrorNumbers.h"
#include "platform/Services.h"

namespace kyv {
namespace KYV_TEST_UID {

namespace fs = std::filesystem;

class MacroTrust : public MacroTest {};

// Inside the macro's folder it writes freely; outside it asks once per
// run (a file run, unattended, takes No); the macro file itself is never
// replaced.
TEST_F(MacroTrust, WritesOutsideTheMacroFolderAskOncePerRun) {
  G().OutsideWrites = OutsideWritePolicy::Ask;
  const fs::path m = folder_.path() / "m";
  fs::create_directory(m);
  const std::vector<std::string> lines = {
      "X=1", "EXPORT 'in.csv' X", "EXPORT '../out.csv' X",
      "EXPORT '../out2.csv' X"};
  const auto play = [&] {
    MacroRequest request;
    request.origin = MacroOrigin::MacroWindow;
    request.lines = lines;
    request.folder = m;
    G().WorkingFolder = m;
    return RunMacro(request);
  };
  services().answers = {kResultYes};
  MacroOutcome out = play();
  EXPECT_EQ(out.error, 0) << out.error_text;
  EXPECT_EQ(Boxes().size(), 1u);
  EXPECT_TRUE(fs::exists(folder_.path() / "m" / "in.csv"));
  EXPECT_TRUE(fs::exists(folder_.path() / "out2.csv"));

  services().answers = {kResultNo};
  out = play();
  EXPECT_EQ(out.error, kErrOutsideWriteRefused);
  EXPECT_EQ(Boxes().size(), 2u);  // the question and the run's error

  out = RunFile(lines, "m/run.emf");
  EXPECT_EQ(out.error, kErrOutsideWriteRefused);
  EXPECT_TRUE(Boxes().empty());

  out = RunFile({"X=1", "EXPORT 'run.emf' X"}, "m/run.emf");
  EXPECT_EQ(out.error, kErrWriteTargetRefused);
}

TEST_F(MacroTrust, DocumentMacroLinesAskOncePerDocument) {
  Globals& g = G();
  g.DocumentMacros = DocumentMacroPolicy::Ask;
  services().answers = {kResultYes};
  EXPECT_TRUE(DocumentMacroAllowed("a.kyv", "$RUNMACROAFTER"));
  EXPECT_TRUE(DocumentMacroAllowed("a.kyv", "$RUNMACROAFTER"));
  EXPECT_EQ(Boxes().size(), 1u);

  g.DocumentMacros = DocumentMacroPolicy::Refuse;
  g.WarningList.clear();
  EXPECT_FALSE(DocumentMacroAllowed("b.kyv", "m.emf"));
  ASSERT_EQ(g.WarningList.size(), 1u);
  EXPECT_NE(g.WarningList[0].find("b.kyv"), std::string::npos);
  EXPECT_NE(g.WarningList[0].find("m.emf"), std::string::npos);
  EXPECT_TRUE(Boxes().empty());
}

// A macro's own calculation never starts the document's lines: refused
// unless allowed (the log names the document), else skipped while the
// macro runs.
TEST_F(MacroTrust, DocumentLinesNeverRunInsideAMacro) {
  Globals& g = G();
  struct Case {
    DocumentMacroPolicy policy;
    const char* logged;
  };
  const Case cases[] = {
      {DocumentMacroPolicy::Refuse,
       "The macro $RUNMACROAFTER that the document (untitled) supplies was "
       "not run"},
      {DocumentMacroPolicy::Allow,
       "The macro lines to run after the calculation were not run: a macro "
       "is running."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.logged);
    g.DocumentMacros = c.policy;
    SetEquations("x = 3\n$RUNMACROAFTER\nAFTER = 1\n$ENDMACRO\n");
    EXPECT_EQ(RunFile({"SOLVE"}).error, 0);
    EXPECT_EQ(Value("x"), 3.0L);
    EXPECT_EQ(Var("AFTER"), nullptr);
    bool logged = false;
    for (const std::string& line : Log())
      logged = logged || line.starts_with(c.logged);
    EXPECT_TRUE(logged) << ::testing::PrintToString(Log());
  }
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
