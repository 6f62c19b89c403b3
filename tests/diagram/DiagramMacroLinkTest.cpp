// DiagramMacroLinkTest.cpp - a link button's macro file and arguments,
// played through a runner that records what it was given.
#include "diagram/DiagramMacroLink.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ProgramFixture.h"
#include "TempDir.h"
#include "core/document/VariableTable.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/BlockRec.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "entry/EngineEntry.h"
#include "platform/Cp1252.h"

namespace kyv {
namespace KYV_TEST_UID {

namespace fs = std::filesystem;
using Words = std::vector<std::string>;

class DiagramMacroLinkTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    G().NativeLibraries = NativeLibraryPolicy::Allow;
    SetDiagramMacroRunner([this](const fs::path& file, const Words& args) {
      played_.push_back(file);
      arguments_ = args;
    });
  }
  void TearDown() override { SetDiagramMacroRunner({}); }
  static TPlotButton Link(std::string text) {
    TPlotButton b;
    b.ButtonType = TButtonType::LinkBButton;
    b.LinkButtonNo = 5;
    b.LinkButtonFileName = std::move(text);
    return b;
  }
  fs::path Macro(const std::string& name) {
    const fs::path p = dir_.path() / name;
    std::ofstream(p) << "X = 1\n";
    G().WorkingFolder = dir_.path();
    return p;
  }
  std::vector<std::string> Boxes() {
    std::vector<std::string> texts;
    for (const MessageBoxRequest& r : services().boxes) texts.push_back(r.text);
    services().boxes.clear();
    return texts;
  }
  TempDir dir_;
  std::vector<fs::path> played_;
  Words arguments_;
};

// Blanks always split, the list separator outside brackets only; a
// parenthesis gives 16 and an empty argument.
TEST_F(DiagramMacroLinkTest, ArgumentsSplitAtBlanksAndSeparators) {
  struct Case {
    const char* text;
    Words words;
    bool error16;
  };
  const Case cases[] = {
      {"a, b", {"a", "b"}, false},
      {"x[1,2]", {"x[1,2]"}, false},
      {"x [1,2]", {"x", "[1,2]"}, false},
      {"  3   4,5", {"3", "4", "5"}, false},
      {"a;b", {"a;b"}, false},
      {"f(2)", {""}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    ClearError();
    services().boxes.clear();
    std::string text = c.text;
    Words words;
    while (!text.empty() && !HasError()) words.push_back(GetMacroArgument(text, 255));
    EXPECT_EQ(words, c.words);
    EXPECT_EQ(ErrorNumber() == kErrIllegalName, c.error16);
    EXPECT_EQ(services().boxes.size(), c.error16 ? 1u : 0u);
  }
  std::string text = "(rest";
  EXPECT_EQ(GetMacroArgument(text, 2), "");
  EXPECT_EQ(text, "re");  // what follows, cut to the length
}

// A name of a main-block variable becomes its value, other words stay
// (upper-cased with the whole text).
TEST_F(DiagramMacroLinkTest, VariableArgumentsBecomeValues) {
  SetEquations("A = 2.5\nC = 4");
  ASSERT_TRUE(Compile(CalcRequest{}).compiled);
  VariableAt(*G().MainBlock, GetVarNo(*G().MainBlock, "A"))->Value = 2.5L;
  Macro("RUN.EMF");
  TPlotButton b = Link("run.emf a, b 7");
  doRunMacro(b);
  EXPECT_TRUE(Boxes().empty());
  ASSERT_EQ(played_.size(), 1u);
  EXPECT_EQ(played_[0].filename(), "RUN.EMF");
  EXPECT_EQ(arguments_, (Words{"2.5", "B", "7"}));
  EXPECT_EQ(MacroLinkArguments("X[1,2] X [1,2]"), (Words{"X[1,2]", "X", "[1,2]"}));
}

TEST_F(DiagramMacroLinkTest, FailuresShowTheirMessageAndPlayNothing) {
  TPlotButton b = Link("RUN.TXT a");
  doRunMacro(b);
  EXPECT_EQ(Boxes(), Words{"The macro file name must have a .EMF filename extension."});
  EXPECT_EQ(ErrorNumber(), kErrMacroExtension);
  ClearError();

  b = Link("GONE.EMF a");
  doRunMacro(b);
  EXPECT_EQ(Boxes(), Words{"File GONE.EMF was not found."});
  EXPECT_EQ(ErrorNumber(), kErrFileNotFound);  // left pending
  EXPECT_EQ(ErrorState().ErrorText, "File GONE.EMF was not found.");
  ClearError();

  // A parenthesis: 16, and the macro plays with the arguments before it.
  Macro("RUN.EMF");
  b = Link("RUN.EMF 1 f(2) 3");
  doRunMacro(b);
  EXPECT_EQ(Boxes().size(), 1u);
  ASSERT_EQ(played_.size(), 1u);
  EXPECT_EQ(arguments_, Words{"1"});

  // Without a runner the link says it cannot play.
  SetDiagramMacroRunner({});
  doRunMacro(b);
  const Words boxes = Boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].find("macro link"), std::string::npos) << boxes[0];
  EXPECT_EQ(played_.size(), 1u);
}

// The document's consent, asked once; a refusal plays nothing.
TEST_F(DiagramMacroLinkTest, MacroLinkAsksTheDocumentsConsent) {
  G().NativeLibraries = NativeLibraryPolicy::Ask;
  Macro("RUN.EMF");
  TPlotButton b = Link("RUN.EMF");
  services().answers = {kResultNo};
  doRunMacro(b);
  Words boxes = Boxes();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_NE(boxes[0].find("RUN.EMF"), std::string::npos) << boxes[0];
  EXPECT_NE(boxes[1].find("was not played"), std::string::npos) << boxes[1];
  EXPECT_TRUE(played_.empty());
  ClearError();
  doRunMacro(b);
  EXPECT_EQ(Boxes().size(), 1u);
  EXPECT_TRUE(played_.empty());
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
