// BlocksTest.cpp - creation of program blocks and routine parameters.
#include "core/model/BlockRec.h"

#include "CoreFixture.h"
#include "TempDir.h"
#include "core/document/Blocks.h"
#include "core/model/Globals.h"
#include "core/model/ParRec.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace kyv {
namespace KYV_TEST_UID {

using BlocksTest = CoreTest;

// The fixture has already made the main block, with tag 0 and the solver's arrays at full length.
// Code that indexes these arrays can rely on that for the main block only, since a sub-block
// leaves them empty.
TEST_F(BlocksTest, MainBlockOwnsTheSolverStructures) {
  const BlockRec& main = *G().MainBlock;
  EXPECT_EQ(main.Tag, 0);
  EXPECT_EQ(G().BlockList.size(), 1u);
  EXPECT_EQ(main.RowHead.size(), 12000u);
  EXPECT_EQ(main.ColHead.size(), 12000u);
  EXPECT_EQ(main.LSWR.size(), 12000u);
  EXPECT_EQ(main.StartElem.size(), 12001u);
  EXPECT_EQ(main.VarNameHashHndl.size(), 16001u);
  EXPECT_EQ(main.inFileName, "Main");
  EXPECT_TRUE(main.HasColon);
  EXPECT_EQ(main.CopyBInsOuts[499], kNoValue);
  EXPECT_EQ(G().CurrentBlock, G().MainBlock);
}

TEST_F(BlocksTest, SubBlockHasNoSolverStructuresAndTakesMainUnits) {
  // The units are set before the sub-block is made, because NewBlockRec takes them over at that
  // moment.
  G().MainBlock->UnitInfo.Units = Eng;
  G().MainBlock->UnitInfo.PUnits = MPa;
  BlockRec* sub = NewBlockRec();
  ASSERT_NE(sub, nullptr);
  EXPECT_EQ(sub->Tag, 1);
  EXPECT_TRUE(sub->RowHead.empty());
  EXPECT_TRUE(sub->ColHead.empty());
  EXPECT_TRUE(sub->LSWR.empty());
  EXPECT_TRUE(sub->StartElem.empty());
  EXPECT_EQ(sub->inFileName, "Main");
  EXPECT_EQ(sub->UnitInfo, G().MainBlock->UnitInfo);
  // One entry more than 12000, because the list is used from index 1.
  EXPECT_EQ(sub->VarRefNo.size(), 12001u);
}

TEST_F(BlocksTest, FindOrCreateModuleBlockIgnoresLetterCase) {
  BlockRec* made = FindOrCreateModuleBlock("Pump");
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->EndPos, 2147483647);
  ASSERT_NE(made->ModuleFuncStack, nullptr);
  EXPECT_EQ(made->ModuleFuncStack->theFuncNo, -20);
  EXPECT_EQ(made->ModuleFuncStack->ArgArraySize, 200);
  EXPECT_EQ(made->ModuleFuncStack->FuncName, "Pump");

  // Both fields are changed so that the reset by the next call shows.
  made->ModuleFuncStack->NArgs = 3;
  made->HasUnitInfo = true;
  // Finding a block by name also clears its argument count and its unit flag, so a caller must not
  // count on what an earlier use left there. The block itself stays the same, and the list does
  // not grow.
  BlockRec* found = FindOrCreateModuleBlock("PUMP");
  EXPECT_EQ(found, made);
  EXPECT_EQ(G().BlockList.size(), 2u);
  EXPECT_EQ(found->ModuleFuncStack->NArgs, 0);
  EXPECT_FALSE(found->HasUnitInfo);
}

TEST_F(BlocksTest, FindOrCreateModuleBlockNeverReturnsTheMainBlock) {
  // With these names a plain search of the block list would hit the main block. A module of that
  // name must get a block of its own, or its equations would mix with the main program's.
  G().MainBlock->Name = "Main";
  G().MainBlock->UCName = "MAIN";
  BlockRec* block = FindOrCreateModuleBlock("main");
  EXPECT_NE(block, G().MainBlock);
  EXPECT_EQ(G().BlockList.size(), 2u);
}

TEST_F(BlocksTest, ModuleBlockMadeWhileLoadingALibraryIsExternal) {
  G().LoadingLibrary = true;
  EXPECT_TRUE(FindOrCreateModuleBlock("LibMod")->isExternal);
  // The second name is new, so a new block is made and takes the flag as it stands now.
  G().LoadingLibrary = false;
  EXPECT_FALSE(FindOrCreateModuleBlock("Other")->isExternal);
}

TEST_F(BlocksTest, FindOrCreateModuleBlockRegistersSearchFolders) {
  TempDir temp;
  const auto dir = temp.path();
  // Only the first folder exists; the missing one is left out, and asking for the module again
  // adds no second entry.
  G().PreferredFolders = {dir.string(), (dir / "missing").string()};
  FindOrCreateModuleBlock("M");
  ASSERT_EQ(G().SearchFolders.size(), 1u);
  FindOrCreateModuleBlock("M");
  EXPECT_EQ(G().SearchFolders.size(), 1u);
}

TEST_F(BlocksTest, NewParRecRecognisesStringNames) {
  struct NameCase {
    const char* name;
    bool is_string;
  };
  // A string name has "$" as its last character or directly before the "[" of an index. A "$"
  // inside the brackets or in the middle of the name does not count.
  const NameCase cases[] = {
      {"S$", true},    {"T$[3]", true}, {"X[2]", false},   {"x", false},
      {"A[$]", false}, {"A$b", false},  {"N$[i,2]", true},
  };
  for (const NameCase& c : cases) {
    SCOPED_TRACE(c.name);
    ParRec p;
    // The routine's number comes before the parameter's own number; the next test reads them back
    // as inFuncNo 4 and ParVarNo 9.
    NewParRec(p, 1, 2, c.name);
    EXPECT_EQ(p.IsStringVar, c.is_string);
    EXPECT_EQ(p.DisplayF.Style,
              c.is_string ? DecStyle::StrVar : DecStyle::Auto);
    EXPECT_EQ(p.DisplayF.Digits, 4);
  }
}

TEST_F(BlocksTest, NewParRecFillsTheDefaults) {
  ParRec p;
  // A record may be used again, so old units must not survive.
  p.Units = "stale";
  NewParRec(p, 4, 9, "a_very_long_parameter_name_over_30");
  // The name has 34 characters and is cut to 30; the upper-case copy is made from the same 30.
  EXPECT_EQ(p.Name, "a_very_long_parameter_name_ove");
  EXPECT_EQ(p.UCName, "A_VERY_LONG_PARAMETER_NAME_OVE");
  EXPECT_EQ(p.ParVarNo, 9);
  EXPECT_EQ(p.inFuncNo, 4);
  EXPECT_EQ(p.Value, kNotSet);
  EXPECT_EQ(p.ArrayNo, -32766);
  EXPECT_EQ(p.ValueInt, -32766);
  EXPECT_EQ(p.Show, 1);
  EXPECT_TRUE(p.Units.empty());
  EXPECT_FALSE(p.SetUnits);
}

TEST_F(BlocksTest, NewParRecTakesOverTheFirstKeptSetting) {
  auto keep = [](const char* name, const char* routine, int func_no,
                 const char* units) {
    auto saved = std::make_unique<ParRec>();
    saved->Name = name;
    // In a kept setting UCName holds the name of the routine, not the parameter's own name in
    // upper case.
    saved->UCName = routine;
    saved->inFuncNo = func_no;
    saved->Units = units;
    saved->DisplayF = {DecStyle::FixedDecimal, 2};
    saved->Show = 0;
    G().KeptParSettings.push_back(std::move(saved));
  };
  auto routine = std::make_unique<FuncProcRec>();
  routine->UCName = "FLOW";
  G().FuncProcTable[5] = std::move(routine);
  keep("other", "FLOW", 5, "kg");
  keep("Rate", "NOTFLOW", 9, "m");  // wrong routine: skipped
  keep("rate", "FLOW", 8, "kg/s");  // matched by the routine's name
  keep("RATE", "FLOW", 5, "g/s");   // would match too, but comes later

  ParRec p;
  // A setting fits if the parameter's name agrees in any case and either the routine's name or its
  // number agrees. The first entry fails on the name, the second on both routine tests, and the
  // third fits through FLOW although its number is 8.
  NewParRec(p, 5, 1, "Rate");
  EXPECT_EQ(p.Units, "kg/s");
  EXPECT_TRUE(p.SetUnits);
  EXPECT_EQ(p.DisplayF, (DecForm{DecStyle::FixedDecimal, 2}));
  EXPECT_EQ(p.Show, 0);
  // The setting used is taken out of the list, so the remaining "g/s" entry moves from index 3 to
  // 2.
  ASSERT_EQ(G().KeptParSettings.size(), 3u);
  EXPECT_EQ(G().KeptParSettings[2]->Units, "g/s");
}

// A document stores the routine's name as it was written, not upper case.
TEST_F(BlocksTest, KeptSettingMatchesTheRoutineNameInAnyCase) {
  auto routine = std::make_unique<FuncProcRec>();
  routine->Name = "PumpFlow";
  routine->UCName = "PUMPFLOW";
  G().FuncProcTable[3] = std::move(routine);
  auto saved = std::make_unique<ParRec>();
  saved->Name = "dP";
  saved->UCName = "PumpFlow";
  saved->inFuncNo = 7;  // the routine had another number when saved
  saved->Units = "kPa";
  G().KeptParSettings.push_back(std::move(saved));
  ParRec p;
  // Two things match in spite of case here: "dp" with "dP", and "PumpFlow" with the routine's
  // "PUMPFLOW".
  NewParRec(p, 3, 2, "dp");
  EXPECT_EQ(p.Units, "kPa");
  EXPECT_TRUE(G().KeptParSettings.empty());
}

TEST_F(BlocksTest, KeptSettingWithoutUnitsKeepsItsSetUnitsFlag) {
  auto saved = std::make_unique<ParRec>();
  saved->Name = "Q";
  // No routine name is given, so the number alone makes the match.
  saved->inFuncNo = 2;
  saved->SetUnits = false;
  G().KeptParSettings.push_back(std::move(saved));
  ParRec p;
  NewParRec(p, 2, 1, "q");
  // Kept units set the flag, as "kg/s" does above; without units the stored false is taken over.
  EXPECT_FALSE(p.SetUnits);
  EXPECT_TRUE(G().KeptParSettings.empty());
}

}  // namespace
}  // namespace kyv
