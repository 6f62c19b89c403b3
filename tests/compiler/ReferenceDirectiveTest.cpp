// ReferenceDirectiveTest.cpp - $REFERENCE: the reference state chosen for a
// fluid of the Helmholtz-energy engine, its aliases and errors, and how
// long a choice lasts.
#include "compiler/ReferenceDirective.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "DirectiveFixture.h"
#include "compiler/Compilation.h"
#include "core/catalog/SubstanceTable.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/Globals.h"
#include "properties/framework/ReferenceChoice.h"

namespace kyv {
namespace KYV_TEST_UID {

class ReferenceTest : public DirectiveTest {
 protected:
  void SetUp() override {
    DirectiveTest::SetUp();
    BuildSubstanceTable();
  }

  // The reference choice of the substance named `name`; -1 when none.
  static int Choice(const std::string& name) {
    for (const SubstanceRec& s : G().SubstanceTable)
      if (s.Name == name) return s.RefChoice;
    return -1;
  }
};

TEST_F(ReferenceTest, DesignationsAndAliases) {
  struct Case {
    const char* text;
    const char* substance;
    int choice;
  };
  const Case cases[] = {
      {"$REFERENCE R134a NBP", "R134a", 1},
      {"$Reference R744 IIR", "CarbonDioxide", 3},
      {"$REFERENCE Steam_IAPWS ASHRAE", "Steam_IAPWS", 2},
      {"$REFERENCE R134a, NBP", "R134a", 1},  // "," is the separator
      {"$REFERENCE R134a,IIR", "R134a", 3},
      {"$REFERENCE n-Butane DFT", "n-Butane", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    FreshDirectiveDocument();
    BuildSubstanceTable();
    EXPECT_TRUE(Directive(c.text));
    EXPECT_EQ(G().ErrorNo, 0);
    EXPECT_EQ(Choice(c.substance), c.choice);
    EXPECT_TRUE(G().NeedSecondPass);
    ASSERT_EQ(CompilationState().ReferenceStateList.size(), 1u);
    EXPECT_EQ(CompilationState().ReferenceStateList[0].second, c.choice);
  }
  // The alias leaves the entry of its own name alone.
  FreshDirectiveDocument();
  BuildSubstanceTable();
  EXPECT_TRUE(Directive("$Reference R744 IIR"));
  EXPECT_EQ(Choice("R744"), 0);
}

TEST_F(ReferenceTest, ErrorsNameWhatIsWrong) {
  struct Case {
    const char* text;
    int error;
    const char* arg;
  };
  const Case cases[] = {
      {"$REFERENCE R134a", kErrDirectiveFormat, "$REFERENCE"},
      {"$REFERENCE R134a XYZ", kErrReferenceDesignation, "XYZ"},
      {"$REFERENCE R134a NBPX", kErrReferenceDesignation, "NBPX"},
      {"$REFERENCE Water NBP", kErrReferenceFixed, "Water"},
      {"$REFERENCE Nonesuch NBP", kErrUnknownSubstance, "NONESUCH"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    FreshDirectiveDocument();
    BuildSubstanceTable();
    EXPECT_TRUE(Directive(c.text));
    EXPECT_EQ(G().ErrorNo, c.error);
    EXPECT_EQ(G().MessageArgs[0], c.arg);
    EXPECT_EQ(Choice("R134a"), 0);
    EXPECT_TRUE(CompilationState().ReferenceStateList.empty());
  }
}

TEST_F(ReferenceTest, OnlyInTheMainProgram) {
  AddRoutine("f", 1, 0, {"x"});
  CompilationState().CurrentRoutine = 1;
  EXPECT_TRUE(Directive("$REFERENCE R134a NBP"));
  EXPECT_EQ(G().ErrorNo, kErrReferencePlacement);
  EXPECT_EQ(Choice("R134a"), 0);
}

// The same choice again asks for nothing; a changed one asks for a second
// pass.
TEST_F(ReferenceTest, OnlyAChangeAsksForASecondPass) {
  EXPECT_TRUE(Directive("$REFERENCE R134a NBP"));
  G().NeedSecondPass = false;
  EXPECT_TRUE(Directive("$REFERENCE R134a NBP"));
  EXPECT_FALSE(G().NeedSecondPass);
  EXPECT_TRUE(Directive("$REFERENCE R134a IIR"));
  EXPECT_TRUE(G().NeedSecondPass);
  EXPECT_EQ(CompilationState().ReferenceStateList,
            (std::vector<std::pair<std::string, std::int32_t>>{{"R134A", 3}}));
}

// A choice is made through the property framework, so the engines that
// keep values under the old one hear of it; the choice in force named
// again, or reset when none is set, tells them nothing.
TEST_F(ReferenceTest, EnginesHearOnlyChanges) {
  std::int32_t r134a = 0;
  const auto& table = G().SubstanceTable;
  for (std::size_t n = 0; n < table.size(); ++n)
    if (table[n].Name == "R134a") r134a = static_cast<std::int32_t>(n);
  ASSERT_GT(r134a, 0);
  std::vector<std::int32_t> heard;
  RegisterReferenceChangeHook(
      [&heard](std::int32_t entry) { heard.push_back(entry); });
  struct Step {
    const char* name;
    std::function<void()> run;
    std::vector<std::int32_t> heard;
  };
  const Step steps[] = {
      {"a new choice", [] { ASSERT_TRUE(Directive("$REFERENCE R134a NBP")); },
       {r134a}},
      {"the same again",
       [] { ASSERT_TRUE(Directive("$REFERENCE R134a NBP")); }, {}},
      {"the compile's reset", [] { ResetReferenceStates(); }, {r134a}},
      {"a reset with none set", [] { ResetReferenceStates(); }, {}},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    heard.clear();
    step.run();
    EXPECT_EQ(heard, step.heard);
  }
}

// A choice lasts as long as its directive stays in the text; both passes
// of one compile see it.
TEST_F(ReferenceTest, ChoiceLastsWhileTheDirectiveStays) {
  Solve("x = 1\n$REFERENCE R134a NBP");
  ASSERT_TRUE(G().CalcDone) << Boxes();
  EXPECT_EQ(CompilationState().CompilePass, 2);
  EXPECT_EQ(Choice("R134a"), 1);
  EXPECT_EQ(CompilationState().ReferenceStateList.size(), 1u);
  Solve("x = 1");
  ASSERT_TRUE(G().CalcDone) << Boxes();
  EXPECT_EQ(CompilationState().CompilePass, 1);
  EXPECT_EQ(Choice("R134a"), 0);
  EXPECT_TRUE(CompilationState().ReferenceStateList.empty());
}

}  // namespace
}  // namespace kyv
