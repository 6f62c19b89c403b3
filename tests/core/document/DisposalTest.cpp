// DisposalTest.cpp - freeing of shared records, DisposeCompiledEquations
// and ResetDocument.
#include "core/document/Disposal.h"

#include "CoreFixture.h"
#include "core/document/Blocks.h"
#include "core/document/VariableTable.h"
#include "core/model/BlockRec.h"
#include "core/model/DocumentHooks.h"
#include "core/model/Globals.h"
#include "core/model/TableRecs.h"
#include "core/model/Tokens.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace kyv {
namespace KYV_TEST_UID {

// Checks which shared records are freed, and which survive, when routines, blocks, equations or
// the whole document are disposed of. Equations and parameters belong to stores in the globals,
// while blocks and routines hold plain handles to them, so the tests look at both the handles and
// the store sizes. Records from a library outlive an ordinary disposal and go only when FullReset
// is set. Registered hooks note their calls in a local vector, which shows what the disposal told
// the rest of the program and in what order.
class DisposalTest : public CoreTest {
 protected:
  // A chain of `count` equations in `block`.
  static void AddEquations(BlockRec& block, int count) {
    for (int i = 0; i < count; ++i) {
      EquationRec* eqn = NewEquationRec();
      // Appends at the tail and keeps both the first and the last handle right, so a second call
      // on the same block extends its chain.
      if (block.LastEqnHndl) {
        block.LastEqnHndl->NextEqn = eqn;
      } else {
        block.FirstEqnHndl = eqn;
      }
      block.LastEqnHndl = eqn;
    }
  }

  // Routine `name` in slot `slot`, with one parameter whose units the user
  // set; returns the routine.
  static FuncProcRec& AddRoutine(int slot, const char* name, bool library) {
    auto routine = std::make_unique<FuncProcRec>();
    routine->Name = name;
    routine->UCName = name;
    routine->FromLibrary = library;
    ParRec* par = NewParRecHandle();
    // The routine is not in the table yet at this point, so the units are set by hand on the lines
    // below.
    NewParRec(*par, slot, 1, "Flow");
    par->Units = "kg/s";
    par->SetUnits = true;
    routine->FirstParHndl = par;
    FuncProcRec& ref = *routine;
    // Moving the unique_ptr does not move the routine itself, so the reference taken above stays
    // valid.
    G().FuncProcTable[slot] = std::move(routine);
    // Slots count from 1, and the count rises to the highest slot used, so filling slot 3 alone
    // would give 3.
    G().NFuncProcs = std::max(G().NFuncProcs, slot);
    return ref;
  }
};

TEST_F(DisposalTest, PurgeKeepsLibraryRoutinesAndPacksTheTable) {
  AddRoutine(1, "F1", false);
  AddRoutine(2, "LIBF", true);
  AddRoutine(3, "F3", false);
  G().CompiledOK = true;
  PurgeFuncProcs();
  // F1 and F3 go and LIBF moves from slot 2 to slot 1. The freed slots must be null, so that no
  // entry is left beyond the count.
  EXPECT_EQ(G().NFuncProcs, 1);
  ASSERT_NE(G().FuncProcTable[1], nullptr);
  EXPECT_EQ(G().FuncProcTable[1]->Name, "LIBF");
  EXPECT_EQ(G().FuncProcTable[2], nullptr);
  EXPECT_EQ(G().FuncProcTable[3], nullptr);
  EXPECT_FALSE(G().CompiledOK);
  EXPECT_EQ(G().ParStore.size(), 1u);  // only the library routine's

  // With FullReset even library routines go, and the parameter store empties with them.
  G().FullReset = true;
  PurgeFuncProcs();
  EXPECT_EQ(G().NFuncProcs, 0);
  EXPECT_EQ(G().FuncProcTable[1], nullptr);
  EXPECT_EQ(G().ParStore.size(), 0u);
}

TEST_F(DisposalTest, UserSetUnitsSurviveARecompileOfTheRoutine) {
  AddRoutine(1, "PUMPFLOW", false);
  // Disposing of the routine saves the units the user set, filed under its upper-case name. The
  // slot would not do as a key, since it can change at the next compile.
  DisposeFuncProc(1);
  ASSERT_EQ(G().KeptParSettings.size(), 1u);
  EXPECT_EQ(G().KeptParSettings[0]->UCName, "PUMPFLOW");
  // The routine is compiled again, into slot 2 this time.
  auto again = std::make_unique<FuncProcRec>();
  again->UCName = "PUMPFLOW";
  // The routine must be in its slot before NewParRec runs, because the slot number is that call's
  // only link to the routine's name.
  G().FuncProcTable[2] = std::move(again);
  ParRec par;
  NewParRec(par, 2, 1, "flow");
  EXPECT_EQ(par.Units, "kg/s");
  EXPECT_TRUE(par.SetUnits);
  // The parameter matched although it is now spelled "flow" instead of "Flow". Kept settings are
  // used up once applied, so they cannot be applied a second time.
  EXPECT_TRUE(G().KeptParSettings.empty());
}

TEST_F(DisposalTest, SubBlocksGoButExternalOnesSurvive) {
  FindOrCreateModuleBlock("Local1");
  // A block counts as external when it is created while this flag is set, so the flag is raised
  // around this one call only.
  G().LoadingLibrary = true;
  BlockRec* lib = FindOrCreateModuleBlock("LibModule");
  G().LoadingLibrary = false;
  FindOrCreateModuleBlock("Local2");
  lib->inUse = true;
  G().MainBlock->StartPos = 40;
  G().MainBlock->VarInfoEqnList = {"$VarInfo X"};
  DisposeSubBlocks();
  ASSERT_EQ(G().BlockList.size(), 2u);
  // The list owns its blocks through pointers, so closing the gap left by Local1 moves the entry
  // from index 2 to 1 while the address in lib stays valid. Its Tag keeps the old position.
  EXPECT_EQ(G().BlockList[1].get(), lib);
  EXPECT_FALSE(lib->inUse);
  EXPECT_EQ(lib->Tag, 2);  // not renumbered
  EXPECT_EQ(G().MainBlock->StartPos, 0);
  EXPECT_TRUE(G().MainBlock->VarInfoEqnList.empty());
  G().FullReset = true;
  DisposeSubBlocks();
  // Only the main block is left; it is emptied, never removed.
  EXPECT_EQ(G().BlockList.size(), 1u);
}

TEST_F(DisposalTest, DisposeCompiledEquationsClearsOnlyWhatCompilingSets) {
  BlockRec& main = *G().MainBlock;
  AddVariable("auto_units");
  AddVariable("user_units");
  VariableRec& a = *main.Variable[0];
  VariableRec& u = *main.Variable[1];
  a.Units = "kPa";
  a.AutoSetUnits = true;
  u.Units = "m";
  u.Guess = 3.5L;
  // Both variables get the same compile results, so any difference afterwards comes from
  // AutoSetUnits alone: units found by the program are cleared, units and guesses entered by the
  // user stay.
  for (VariableRec* v : {&a, &u}) {
    v->InUse = 4;
    v->ArrayNo = 2;
    v->CommonVarNo = 1;
  }
  main.CopyBInsOuts[7] = 1.5L;
  AddEquations(main, 3);
  G().CompiledOK = true;
  std::vector<DocumentHook> ran;
  for (DocumentHook h :
       {DocumentHook::HideSolution, DocumentHook::PropertyCachesStale})
    RegisterDocumentHook(h, [&ran, h] { ran.push_back(h); });

  DisposeCompiledEquations(0);
  EXPECT_FALSE(G().CompiledOK);
  EXPECT_EQ(main.FirstEqnHndl, nullptr);
  EXPECT_EQ(main.LastEqnHndl, nullptr);
  EXPECT_EQ(G().EquationStore.size(), 0u);
  EXPECT_TRUE(a.Units.empty());
  EXPECT_FALSE(a.AutoSetUnits);
  EXPECT_EQ(u.Units, "m");
  EXPECT_EQ(u.Guess, 3.5L);
  EXPECT_EQ(u.InUse, 0);
  EXPECT_EQ(u.ArrayNo, kNotArrayElement);
  EXPECT_EQ(u.CommonVarNo, 0);
  EXPECT_EQ(main.CopyBInsOuts[7], kNoValue);
  // The variables themselves stay; only the fields filled by compiling are reset.
  EXPECT_EQ(main.NVars, 2);
  EXPECT_EQ(ran, std::vector<DocumentHook>{DocumentHook::PropertyCachesStale});

  ran.clear();
  // Argument 1 also runs HideSolution, ahead of the cache hook, while 0 left it out. The document
  // is already empty here, so repeating the disposal must do no harm.
  DisposeCompiledEquations(1);
  EXPECT_EQ(ran,
            (std::vector<DocumentHook>{DocumentHook::HideSolution,
                                       DocumentHook::PropertyCachesStale}));
}

TEST_F(DisposalTest, ExternalBlockEquationsSurviveUnlessFullReset) {
  G().LoadingLibrary = true;
  BlockRec* lib = FindOrCreateModuleBlock("LibModule");
  G().LoadingLibrary = false;
  AddEquations(*lib, 2);
  DisposeCompiledEquations(0);
  // The library block keeps its chain here because FullReset is still off; the same call frees it
  // once the flag is set.
  EXPECT_NE(lib->FirstEqnHndl, nullptr);
  G().FullReset = true;
  DisposeCompiledEquations(0);
  EXPECT_EQ(lib->FirstEqnHndl, nullptr);
  EXPECT_EQ(G().EquationStore.size(), 0u);
}

TEST_F(DisposalTest, FreeingAChainTwiceFreesNothingTwice) {
  BlockRec& main = *G().MainBlock;
  AddEquations(main, 3);
  // The copy is needed because the call sets the handle passed to it to null.
  EquationRec* stale = main.FirstEqnHndl;
  DisposeEquationChain(main.FirstEqnHndl);
  EXPECT_EQ(G().EquationStore.size(), 0u);
  DisposeEquationChain(stale);  // a stale handle: refused, no walk
  EXPECT_EQ(stale, nullptr);
}

TEST_F(DisposalTest, LoopInformationFreesItsLoopEquation) {
  EquationRec* eqn = NewEquationRec();
  EquationRec* loop_eqn = NewEquationRec();
  EquationRec* after = NewEquationRec();
  loop_eqn->NextEqn = after;  // cut before the loop equation is freed
  eqn->LoopEqnInfo = std::make_unique<LoopEqnRec>();
  eqn->LoopEqnInfo->LoopEqnHndl = loop_eqn;
  eqn->LoopEqnInfo->LoopIndexInfo = std::make_unique<LoopIndexRec>();
  // Only the loop equation goes. It is cut from its successor first, as freeing it as a chain
  // would take "after" along too. The equation that owned the information stays.
  DisposeLoopEqnInfo(eqn);
  EXPECT_EQ(eqn->LoopEqnInfo, nullptr);
  EXPECT_FALSE(G().EquationStore.Owns(loop_eqn));
  EXPECT_TRUE(G().EquationStore.Owns(after));
}

TEST_F(DisposalTest, LookupFilesOfLibrariesSurvive) {
  auto add_file = [](const char* name, bool library) {
    auto file = std::make_unique<LookupFileRec>();
    file->theFileName = name;
    file->inLibraryFile = library;
    G().LookupFiles.push_back(std::move(file));
  };
  // Library and document files alternate, so the removal must skip over entries and still keep the
  // survivors in order.
  add_file("a.txt", false);
  add_file("lib.txt", true);
  add_file("b.csv", false);
  add_file("lib2.txt", true);
  BlockRec& main = *G().MainBlock;
  AddEquations(main, 3);
  EquationRec* first = main.FirstEqnHndl;
  EquationRec* second = first->NextEqn;
  EquationRec* third = second->NextEqn;
  first->PEqn = "y=lookup('a';1;2)";
  first->PolArray = {-1, kTokLookup, kTokLookupCol, -21};  // two calls
  second->PEqn = "x=2*y";
  second->PolArray = {-2, -1, 8, -21};
  third->PEqn = "z=lookuprow('a';2;3)";
  third->PolArray = {-1, kTokLookupRow, -21};

  // With release_texts set, equations that call a lookup lose their text, whichever lookup token
  // they use. One call or two makes no difference.
  DisposeLookupFiles(/*release_texts=*/true);
  ASSERT_EQ(G().LookupFiles.size(), 2u);
  EXPECT_EQ(G().LookupFiles[0]->theFileName, "lib.txt");
  EXPECT_EQ(G().LookupFiles[1]->theFileName, "lib2.txt");
  EXPECT_TRUE(first->PEqn.empty());
  EXPECT_EQ(second->PEqn, "x=2*y");  // no lookup call: text kept
  EXPECT_TRUE(third->PEqn.empty());
}

TEST_F(DisposalTest, ResetCommentInfoKeepsPlacedComments) {
  CommentInfoRec placed;
  placed.Start = 5;
  placed.OffsetY = -3;
  G().CommentChain = {CommentInfoRec{}, placed, CommentInfoRec{}};
  G().KeptCommentChain = {CommentInfoRec{}};
  ResetCommentInfo();
  EXPECT_TRUE(G().CommentChain.empty());
  // The placed comment moves to the kept chain and replaces what was kept before, while the blank
  // ones are dropped.
  ASSERT_EQ(G().KeptCommentChain.size(), 1u);
  EXPECT_EQ(G().KeptCommentChain[0].Start, 5);
}

TEST_F(DisposalTest, ResetDocumentLeavesAnEmptyDocument) {
  Globals& g = G();
  AddVariable("X");
  AddEquations(*g.MainBlock, 2);
  AddRoutine(1, "F1", false);
  FindOrCreateModuleBlock("Sub");
  // Points at a block the reset will free, so the reset has to set this back to the main block.
  g.CurrentBlock = g.BlockList[1].get();
  g.ErrorNo = 323;
  g.CompiledOK = g.CalcDone = true;
  g.DocumentSaved = false;
  g.KeyVarComments = {"", "key"};
  g.KeyVarCount = 1;
  g.MacroVarCount = 1;
  g.MacroVarList = {1};
  g.CallTraceList.resize(1);
  g.RandomValueList = {{"site", 0.25L}};
  g.LongStringList = {u"a long text"};
  g.UncertaintySetup.NMeasured = 1;
  g.UncertaintySetup.MeasuredVarNo[1] = 4;
  g.UncertaintySetup.Values[3] = 0.5L;
  // Equations are also held outside the block chains. With the 2 in the main block these add 1, 1
  // and 2, so all 6 must go for the store to reach 0.
  g.StandAloneEqn = NewEquationRec();
  g.MacroEquations = {NewEquationRec()};
  g.KeptEqnChain = NewEquationRec();
  g.KeptEqnChain->NextEqn = NewEquationRec();
  g.WarningsEnabled = false;
  g.DefaultFormatInfo.ConditionNumberMaxExp = 20;  // out of range: repaired
  // The font differs between the defaults and the current format to show which one wins: the
  // current font number and size survive, while PrintColor goes back to its default.
  g.DefaultFormatInfo.SFontNo = 1;
  g.DefaultStopCriteria.Iterations = 77;
  g.DefaultUnitInfo.Units = Eng;
  g.FormatInfo.SFontNo = 6;
  g.FormatInfo.SFontSizeNo = 3;
  g.FormatInfo.PrintColor = true;
  g.MinMaxSettings.SetIndividuals(90);
  g.MinMaxSettings.Bytes[400] = 5;
  g.CustomColors = {"ColorA=FFFFFF"};
  g.DocumentWindows.Slots[4].Left = 300;
  g.DocumentWindows.LastActiveSlot = 12;

  std::vector<DocumentHook> ran;
  const DocumentHook order[] = {
      DocumentHook::ResetStart,
      DocumentHook::HelpMenu,
      DocumentHook::Diagram,
      DocumentHook::Report,
      DocumentHook::EquationsWindow,
      DocumentHook::MainWindowCaption,
      DocumentHook::Tables,
      DocumentHook::Plots,
      DocumentHook::SolverStructure,
      DocumentHook::Windows,
      DocumentHook::OtherDocumentState,
      DocumentHook::PropertyCachesReset,
      DocumentHook::ActiveWindow,
      DocumentHook::DefaultVarInfoFile,
      DocumentHook::EquationsUndo,
  };
  // Registered in reverse: the reset's own order must win.
  for (int i = std::size(order) - 1; i >= 0; --i) {
    const DocumentHook h = order[i];
    // The hook is captured by value because h ends with each pass of the loop, whereas ran
    // outlives the reset. Each hook also checks that Resetting is still set while it runs.
    RegisterDocumentHook(h, [&ran, h] {
      EXPECT_TRUE(G().Resetting);
      ran.push_back(h);
    });
  }
  ResetDocument();

  // Comparing whole vectors proves that each hook ran exactly once, in this order.
  EXPECT_EQ(ran, std::vector<DocumentHook>(std::begin(order), std::end(order)));
  EXPECT_FALSE(g.Resetting);
  EXPECT_EQ(g.MainBlock->NVars, 0);
  // Looking the name up as well shows that the name search was cleared along with the count; 0
  // means not found.
  EXPECT_EQ(GetVarNo("X"), 0);
  EXPECT_EQ(g.MainBlock->FirstEqnHndl, nullptr);
  EXPECT_EQ(g.EquationStore.size(), 0u);
  EXPECT_EQ(g.BlockList.size(), 1u);
  EXPECT_EQ(g.CurrentBlock, g.MainBlock);
  EXPECT_EQ(g.NFuncProcs, 0);
  EXPECT_EQ(g.ErrorNo, 0);
  EXPECT_FALSE(g.CompiledOK);
  EXPECT_FALSE(g.CalcDone);
  EXPECT_TRUE(g.DocumentSaved);
  EXPECT_TRUE(g.KeyVarComments.empty());
  EXPECT_EQ(g.KeyVarCount, 0);
  EXPECT_EQ(g.MacroVarCount, 0);
  EXPECT_TRUE(g.MacroVarList.empty());
  EXPECT_TRUE(g.CallTraceList.empty());
  EXPECT_TRUE(g.RandomValueList.empty());
  EXPECT_TRUE(g.LongStringList.empty());
  // A cleared uncertainty set-up numbers no measured variable.
  EXPECT_EQ(g.UncertaintySetup.NMeasured, 0);
  EXPECT_EQ(g.UncertaintySetup.MeasuredVarNo[1], -1);
  EXPECT_EQ(g.UncertaintySetup.Values[3], 0.0L);
  EXPECT_EQ(g.StandAloneEqn, nullptr);
  EXPECT_TRUE(g.MacroEquations.empty());
  EXPECT_EQ(g.KeptEqnChain, nullptr);
  EXPECT_TRUE(g.WarningsEnabled);
  // The default of 20 is copied into the current format and corrected to 7 there.
  EXPECT_EQ(g.FormatInfo.ConditionNumberMaxExp, 7);
  EXPECT_EQ(g.FormatInfo.SFontNo, 6);
  EXPECT_EQ(g.FormatInfo.SFontSizeNo, 3);
  EXPECT_FALSE(g.FormatInfo.PrintColor);
  EXPECT_EQ(g.StopCriteria.Iterations, 77);
  EXPECT_EQ(g.UnitInfo.Units, Eng);
  EXPECT_EQ(g.MinMaxSettings, MinMaxSettingsRec());
  EXPECT_EQ(g.MinMaxSettings.Individuals(), 32);
  EXPECT_EQ(g.CustomColors.size(), 16u);
  EXPECT_EQ(g.CustomColors.front(), "ColorA=000000");
  EXPECT_EQ(g.DocumentWindows.Slots[4].Left, 20);
  EXPECT_EQ(g.DocumentWindows.LastActiveSlot, 1);
}

TEST_F(DisposalTest, LibraryLoadKeepsTablesAndPlots) {
  std::vector<DocumentHook> ran;
  for (DocumentHook h : {DocumentHook::Tables, DocumentHook::Plots})
    RegisterDocumentHook(h, [&ran, h] { ran.push_back(h); });
  G().LoadingLibrary = true;
  ResetDocument();
  // Loading a library resets the document but must leave the user's tables and plots alone, so
  // neither hook may run.
  EXPECT_TRUE(ran.empty());
}

TEST_F(DisposalTest, DistributableResetSwitchesOffAutomaticUnitChecks) {
  G().DefaultFormatInfo.AutoCheckUnits = true;
  ResetDocument();
  EXPECT_TRUE(G().FormatInfo.AutoCheckUnits);
  G().DistributableMode = true;
  ResetDocument();
  // The default was set to true once, before the first reset, and still the second one ends with
  // false: distributable mode overrides it.
  EXPECT_FALSE(G().FormatInfo.AutoCheckUnits);
}

}  // namespace
}  // namespace kyv
