// DirectivesTest.cpp - the directive scanner: matching of directive words in
// the order of their table, the switch, settings and block directives, the
// queued requests and the macro lines of $RUNMACROAFTER.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "DirectiveFixture.h"
#include "TempDir.h"
#include "compiler/Compilation.h"
#include "core/document/Blocks.h"
#include "core/errors/Messages.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/Globals.h"
#include "core/model/Routines.h"

namespace kyv {
namespace KYV_TEST_UID {

// The request text a queued directive of the main program gets: owner 0
// (the main block's Tag) and the character 1.
std::string MainRequest(const std::string& argument) {
  return std::string("0\x01") + argument;
}

// Which row of the table takes a text: a longer word that begins with an
// earlier word is that directive; a text that no word begins is left to
// the other statement kinds.
TEST_F(DirectiveTest, WordsMatchAsPrefixesInTheTableOrder) {
  struct Case {
    const char* name;
    const char* text;
    bool handled;
    bool (*took)();  // the directive's effect is there
  };
  const Case cases[] = {
      {"WARNINGS is WARN", "$WARNINGS OFF", true,
       [] { return !G().FormatInfo.ShowWarnings; }},
      {"lower case", "$warn off", true,
       [] { return !G().FormatInfo.ShowWarnings; }},
      {"UNITSYSTEM is UNITS", "$UNITSYSTEM ENG", true,
       [] { return G().UnitInfo.Units == Eng; }},
      {"ARRAYS is ARRAY", "$ARRAYS ON", true,
       [] { return G().MainBlock->UseArrayTable; }},
      {"INTEGRALTABLE is INTEGRAL", "$INTEGRALTABLE t, 0.1", true,
       [] { return G().MainBlock->IntegralTableS == "T, 0.1"; }},
      {"INTEGRALAUTOSTEP comes first", "$INTEGRALAUTOSTEP VARY=5", true,
       [] { return G().MainBlock->IntegralTableS.empty(); }},
      {"EXPORTPLOT before EXPORT", "$EXPORTPLOT 1 'p.png'", true,
       [] {
         return CompilationState().ExportPlotRequests ==
                    std::vector<std::string>{"1 'p.png'"} &&
                CompilationState().ExportRequests.empty();
       }},
      {"SAVE with VARINFO at position 5", "$SAVEVARINFO", true,
       [] { return G().SaveVarInfoRequested && G().SaveVarInfoFile.empty(); }},
      {"SAVE with no known word", "$SAVEX", false, [] { return true; }},
      {"SAVELOOKUP without a blank", "$SAVELOOKUP", false,
       [] { return CompilationState().SaveTableRequests.empty(); }},
      {"REAL outside complex mode", "$REAL x", false,
       [] { return CompilationState().RealVariableList.empty(); }},
      {"unknown word", "$XYZ", false, [] { return true; }},
      {"VARINFO anywhere", "$MYVARINFO x GUESS=2", true,
       [] {
         return CompilationState().VarInfoRequests.size() == 1 &&
                CompilationState().VarInfoRequests[0].ends_with(":x GUESS=2");
       }},
      {"IFNOT before ELSE", "$IFNOT PARAMETRIC", true,
       [] {
         return CompilationState().IfActive &&
                CompilationState().IfStack.size() == 1;
       }},
      {"not a directive", "x = 1", false, [] { return true; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FreshDirectiveDocument();
    G().FormatInfo.ShowWarnings = true;
    std::string stmt = c.text;
    bool handled = !c.handled;
    ProcessDirective(stmt, handled);
    EXPECT_EQ(handled, c.handled);
    EXPECT_EQ(stmt, c.text);  // the classifier gets it unchanged
    EXPECT_EQ(G().ErrorNo, 0);
    EXPECT_TRUE(c.took());
  }
}

// "ON" and "OFF" are compared with every blank removed; any other word,
// or no argument at all, is taken and changes nothing.
TEST_F(DirectiveTest, SwitchesTakeOnlyTheirWords) {
  struct Case {
    const char* text;
    bool expected;
  };
  const Case cases[] = {
      {"$WARN OFF", false}, {"$WARN O F F", false}, {"$WARN", true},
      {"$WARN maybe", true}, {"$WARN ON", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    G().FormatInfo.ShowWarnings = true;
    EXPECT_TRUE(Directive(c.text));
    EXPECT_EQ(G().FormatInfo.ShowWarnings, c.expected);
  }
  EXPECT_TRUE(Directive("$LOCAL ON"));
  EXPECT_TRUE(Directive("$LOCAL OFF"));
  EXPECT_FALSE(G().FormatInfo.ShowLocal);
  EXPECT_TRUE(Directive("$CHECKUNITS OFF"));
  EXPECT_FALSE(CompilationState().CheckUnitsOn);
  EXPECT_TRUE(Directive("$CHECKUNITS AUTOON"));
  EXPECT_TRUE(G().FormatInfo.AutoCheckUnits);
  EXPECT_FALSE(CompilationState().CheckUnitsOn);
  EXPECT_TRUE(Directive("$UPDATEGUESSES"));
  EXPECT_TRUE(G().MainBlock->AutoUpdateGuesses);
}

// $CHECKUNITS OFF reaches the equations that follow it in the text.
TEST_F(DirectiveTest, CheckUnitsOffMarksTheEquationsThatFollow) {
  Solve("a = 1\n$CHECKUNITS OFF\nb = 2\n$CHECKUNITS ON\nc = 3");
  ASSERT_TRUE(G().CalcDone) << Boxes();
  std::vector<bool> checked;
  for (const EquationRec* e = G().MainBlock->FirstEqnHndl; e; e = e->NextEqn)
    checked.push_back(e->DoCheckUnits);
  EXPECT_EQ(checked, (std::vector<bool>{true, false, true}));
}

// Equations whose unit check the user switched off stay unchecked through
// every later compile: each compile reads the document's list, which holds
// the equations' compiled texts.
TEST_F(DirectiveTest, UncheckedEquationsStayUncheckedWhenCompiledAgain) {
  G().UncheckedEquationList = {"b=2"};
  for (int pass = 1; pass <= 2; ++pass) {
    SCOPED_TRACE(pass);
    Solve("a = 1\nb = 2\nc = 3");
    ASSERT_TRUE(G().CalcDone) << Boxes();
    std::vector<bool> checked;
    for (const EquationRec* e = G().MainBlock->FirstEqnHndl; e;
         e = e->NextEqn)
      checked.push_back(e->DoCheckUnits);
    EXPECT_EQ(checked, (std::vector<bool>{true, false, true}));
  }
}

TEST_F(DirectiveTest, StopCriteriaSetTheirFields) {
  const StopCriteriaRec before = G().StopCriteria;
  ASSERT_NE(before.Iterations, 100);
  EXPECT_TRUE(Directive("$StopCrit Iter=100, Res=1e-8"));
  EXPECT_EQ(G().StopCriteria.Iterations, 100);
  EXPECT_EQ(G().StopCriteria.ResidTol, 1e-8L);
  EXPECT_EQ(G().StopCriteria.VarChangeTol, before.VarChangeTol);
  EXPECT_TRUE(Directive("$STOPCRIT TIME = 60 VAR=2.5E-7"));
  EXPECT_EQ(G().StopCriteria.Time, 60);
  EXPECT_EQ(G().StopCriteria.VarChangeTol, 2.5e-7L);
  EXPECT_TRUE(services().boxes.empty()) << Boxes();
}

// A bad item shows message 607 in a box and leaves its field; no error is
// pending, so the compile goes on.
TEST_F(DirectiveTest, StopCriteriaSyntaxShowsMessage607AndGoesOn) {
  const char* cases[] = {"$STOPCRIT ITER 100", "$STOPCRIT ITER=1.5",
                         "$STOPCRIT TIME=abc"};
  for (const char* text : cases) {
    SCOPED_TRACE(text);
    FreshDirectiveDocument();
    const StopCriteriaRec before = G().StopCriteria;
    EXPECT_TRUE(Directive(text));
    EXPECT_EQ(G().StopCriteria, before);
    EXPECT_EQ(G().ErrorNo, 0);
    ASSERT_EQ(services().boxes.size(), 1u);
    EXPECT_EQ(services().boxes[0].text,
              "Syntax error in the $StopCriteria directive.");
    EXPECT_EQ(services().boxes[0].type, DialogType::Error);
  }
}

TEST_F(DirectiveTest, UnitSystemSetsItsSixFields) {
  UnitInfoRec& u = G().UnitInfo;
  u = UnitInfoRec{Eng, Molar, KR, baratm, Radians, kJoule, 1.0L};
  CompilationState().MainPass.statements_done = 1;  // one compiled in the old units
  EXPECT_TRUE(Directive("$UnitSystem SI C kPa J mass deg"));
  EXPECT_EQ(u.Units, SI);
  EXPECT_EQ(u.Specific, Mass);
  EXPECT_EQ(u.TUnits, CF);
  EXPECT_EQ(u.PUnits, kP);
  EXPECT_EQ(u.EUnits, Joule);
  EXPECT_EQ(u.Trig, Degrees);
  EXPECT_EQ(u.RDConv, 0.017453293L);  // the stored constant, not pi/180
  EXPECT_TRUE(G().NeedSecondPass);
  EXPECT_TRUE(G().MainBlock->HasUnitInfo);
  EXPECT_EQ(G().MainBlock->UnitInfo, u);
  EXPECT_TRUE(Directive("$UNITSYSTEM K, MPa, kJ, molar, radians"));
  EXPECT_EQ(u.TUnits, KR);
  EXPECT_EQ(u.PUnits, MPa);
  EXPECT_EQ(u.EUnits, kJoule);
  EXPECT_EQ(u.Specific, Molar);
  EXPECT_EQ(u.Trig, Radians);
  EXPECT_EQ(u.RDConv, 1.0L);
}

// "PA", "MPA", "J" and "KJ" are read only while the unit system is SI,
// tested word by word from left to right.
TEST_F(DirectiveTest, SiOnlyWordsFollowTheUnitSystemInForce) {
  UnitInfoRec& u = G().UnitInfo;
  u.Units = SI;
  u.PUnits = kP;
  EXPECT_TRUE(Directive("$UNITSYSTEM ENG PA"));
  EXPECT_EQ(u.Units, Eng);
  EXPECT_EQ(u.PUnits, kP);
  EXPECT_TRUE(Directive("$UNITSYSTEM PA SI"));
  EXPECT_EQ(u.PUnits, kP);
  EXPECT_EQ(u.Units, SI);
  EXPECT_TRUE(Directive("$UNITSYSTEM PA"));
  EXPECT_EQ(u.PUnits, Pa);
}

TEST_F(DirectiveTest, UnitSystemUnchangedAsksForNoSecondPass) {
  G().UnitInfo.Units = SI;
  CompilationState().MainPass.statements_done = 1;
  EXPECT_TRUE(Directive("$UNITSYSTEM SI"));
  EXPECT_FALSE(G().NeedSecondPass);
}

// Above every statement the new units are in force before anything is
// compiled: nothing to compile again.
TEST_F(DirectiveTest, UnitSystemAboveEveryStatementAsksForNoSecondPass) {
  G().UnitInfo.Units = SI;
  CompilationState().MainPass.statements_done = 0;
  EXPECT_TRUE(Directive("$UNITSYSTEM ENG"));
  EXPECT_EQ(G().UnitInfo.Units, Eng);
  EXPECT_FALSE(G().NeedSecondPass);
}

// Only the main program changes the program's units; a subprogram or a
// routine keeps its own, and a module refuses the directive.
TEST_F(DirectiveTest, UnitSystemOfSubprogramsRoutinesAndModules) {
  G().UnitInfo.Units = SI;
  BlockRec* sub = FindOrCreateModuleBlock("Sub1");
  ASSERT_NE(sub, nullptr);
  sub->isSubProgram = true;
  G().CurrentBlock = sub;
  EXPECT_TRUE(Directive("$UNITSYSTEM ENG"));
  EXPECT_EQ(sub->UnitInfo.Units, Eng);
  EXPECT_TRUE(sub->HasUnitInfo);
  EXPECT_EQ(G().UnitInfo.Units, SI);

  G().CurrentBlock = G().MainBlock;
  FuncProcRec& f = AddRoutine("f", 1, 0, {"x"});
  CompilationState().CurrentRoutine = 1;
  EXPECT_TRUE(Directive("$UNITSYSTEM ENG"));
  EXPECT_EQ(f.UnitInfo.Units, Eng);
  EXPECT_TRUE(f.HasUnitInfo);
  EXPECT_EQ(G().UnitInfo.Units, SI);
  CompilationState().CurrentRoutine = 0;

  BlockRec* mod = FindOrCreateModuleBlock("Mod1");
  ASSERT_NE(mod, nullptr);
  mod->isSubProgram = false;
  G().CurrentBlock = mod;
  EXPECT_FALSE(Directive("$UNITSYSTEM ENG"));
  EXPECT_EQ(G().ErrorNo, kErrUnitSystemInModule);
  EXPECT_FALSE(mod->HasUnitInfo);
}

// The English unit system chosen in the text holds for the whole compile:
// the second pass compiles every statement with it.
TEST_F(DirectiveTest, UnitSystemDirectiveCompilesTwice) {
  G().UnitInfo.Units = SI;
  Solve("x = 2\n$UNITSYSTEM ENG");
  ASSERT_TRUE(G().CalcDone) << Boxes();
  EXPECT_EQ(CompilationState().CompilePass, 2);
  EXPECT_EQ(G().UnitInfo.Units, Eng);
}

// The settings the decimal-comma and decimal-point conventions give, as
// the keyboard directive's table lists them.
TEST_F(DirectiveTest, KeyboardSwitchesTheSeparatorConvention) {
  EXPECT_TRUE(Directive("$KEYBOARD EU"));
  const Globals& g = G();
  EXPECT_EQ(g.DecimalSeparator, ',');
  EXPECT_EQ(g.AltSeparator, '.');
  EXPECT_EQ(g.OperatorChars, "\xC1)(;+-=*/\xC0^:");
  EXPECT_EQ(g.DelimiterChars, " =+-*/^(){};::[]\xC0\r\"");
  EXPECT_EQ(g.ArgSeparator, ';');
  EXPECT_EQ(g.ListSeparator, ':');
  EXPECT_EQ(g.NumberChars, "0123456789,E+-");
  EXPECT_EQ(g.DigitChars, "0123456789,");
  EXPECT_TRUE(g.NeedSecondPass);
  G().NeedSecondPass = false;
  EXPECT_TRUE(Directive("$KEYBOARD  EU"));  // already in force
  EXPECT_FALSE(g.NeedSecondPass);
  EXPECT_TRUE(Directive("$KEYBOARD US"));
  EXPECT_EQ(g.DecimalSeparator, '.');
  EXPECT_EQ(g.OperatorChars, "\xC1)(,+-=*/\xC0^:");
  EXPECT_EQ(g.DelimiterChars, " =+-*/^(){},:;[]\xC0\r\"");
  EXPECT_EQ(g.NumberChars, "0123456789.E+-");
  EXPECT_EQ(g.DigitChars, "0123456789.");
  EXPECT_TRUE(g.NeedSecondPass);
  EXPECT_TRUE(Directive("$KEYBOARD DE"));
  EXPECT_EQ(g.DecimalSeparator, '.');
}

TEST_F(DirectiveTest, MaxCallsOfARoutine) {
  struct Case {
    const char* text;
    int error;
    std::int32_t max_calls;
  };
  const Case cases[] = {
      {"$MAXCALLS 10", 0, 10},
      {"$MaxCalls = 2", kErrMaxCallsTooSmall, 3},
      {"$MAXCALLS=3", 0, 3},
      {"$MAXCALLS ten", kErrUnexpectedEvaluating, 32766},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    FreshDirectiveDocument();
    FuncProcRec& f = AddRoutine("f", 1, 0, {"x"});
    CompilationState().CurrentRoutine = 1;
    EXPECT_TRUE(Directive(c.text));
    EXPECT_EQ(G().ErrorNo, c.error);
    EXPECT_EQ(f.MaxCalls, c.max_calls);
    EXPECT_TRUE(CompilationState().MaxCallsUsed);
  }
  EXPECT_EQ(G().MessageArgs[0], "TEN");
  FreshDirectiveDocument();
  EXPECT_TRUE(Directive("$MAXCALLS 10"));
  EXPECT_EQ(G().ErrorNo, kErrMaxCallsOutsideRoutine);
}

TEST_F(DirectiveTest, RequiredOutputsOfARoutine) {
  FuncProcRec& p = AddRoutine("p", 1, 2, {"x", "y", "z"});
  CompilationState().CurrentRoutine = 1;
  EXPECT_TRUE(Directive("$REQUIREDOUTPUTS 2"));
  EXPECT_EQ(p.RequiredOuts, 2);
  EXPECT_TRUE(Directive("$REQUIREDOUT 0"));
  EXPECT_EQ(p.RequiredOuts, 1);
  EXPECT_TRUE(Directive("$REQUIREDOUT two"));
  EXPECT_EQ(p.RequiredOuts, 1);
  EXPECT_EQ(G().ErrorNo, 0);
}

TEST_F(DirectiveTest, PrivateMarksTheRoutineOrBlock) {
  EXPECT_TRUE(Directive("$PRIVATE"));
  EXPECT_FALSE(G().MainBlock->isPrivate);
  BlockRec* mod = FindOrCreateModuleBlock("M");
  ASSERT_NE(mod, nullptr);
  G().CurrentBlock = mod;
  EXPECT_TRUE(Directive("$PRIVATE"));
  EXPECT_TRUE(mod->isPrivate);
  FuncProcRec& f = AddRoutine("f", 1, 0, {"x"});
  CompilationState().CurrentRoutine = 1;
  EXPECT_TRUE(Directive("$PRIVATE"));
  EXPECT_TRUE(f.IsPrivate);
}

TEST_F(DirectiveTest, ComplexModeAndItsRealVariables) {
  EXPECT_TRUE(Directive("$COMPLEX ON j"));
  EXPECT_TRUE(G().MainBlock->doComplex);
  EXPECT_TRUE(G().FormatInfo.doComplex);
  EXPECT_TRUE(G().FormatInfo.Usingj);
  EXPECT_EQ(G().ImagUnitChar, 'j');
  EXPECT_TRUE(G().NeedSecondPass);
  EXPECT_TRUE(Directive("$REAL x, y[1,2] z"));
  EXPECT_EQ(CompilationState().RealVariableList,
            (std::vector<std::string>{"X", "Y[1,2]", "Z"}));
  G().CurrentBlock = G().MainBlock;
  for (const char* imag : {"x_i", "y[1,2]_i", "z_i"}) {
    SCOPED_TRACE(imag);
    const VariableRec* v = Var(imag);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->Value, 0.0L);
    EXPECT_EQ(v->HoldValue, 0.0L);
  }
  EXPECT_TRUE(Directive("$COMPLEX ONi"));
  EXPECT_EQ(G().ImagUnitChar, 'i');
  EXPECT_FALSE(G().FormatInfo.Usingj);
  G().NeedSecondPass = false;
  EXPECT_TRUE(Directive("$COMPLEX OFF"));
  EXPECT_FALSE(G().MainBlock->doComplex);
  EXPECT_FALSE(G().FormatInfo.doComplex);
  EXPECT_TRUE(G().NeedSecondPass);
  BlockRec* mod = FindOrCreateModuleBlock("M");
  ASSERT_NE(mod, nullptr);
  G().CurrentBlock = mod;
  EXPECT_TRUE(Directive("$COMPLEX ON"));
  EXPECT_EQ(G().ErrorNo, kErrFunctionInComplex);
}

TEST_F(DirectiveTest, ArraysTableSwitch) {
  EXPECT_TRUE(Directive("$ARRAYS ON"));
  EXPECT_TRUE(G().MainBlock->UseArrayTable);
  EXPECT_TRUE(G().FormatInfo.UseArrayWindow);
  FuncProcRec& f = AddRoutine("f", 1, 0, {"x"});
  CompilationState().CurrentRoutine = 1;
  EXPECT_TRUE(Directive("$ARRAYS ON"));
  EXPECT_TRUE(f.UseArrayTable);
  CompilationState().CurrentRoutine = 0;
  EXPECT_TRUE(Directive("$ARRAYS OFF"));
  EXPECT_FALSE(G().MainBlock->UseArrayTable);
  EXPECT_FALSE(G().FormatInfo.UseArrayWindow);
  EXPECT_TRUE(f.UseArrayTable);
}

TEST_F(DirectiveTest, IntegralTablePlaces) {
  FuncProcRec& f = AddRoutine("Fn", 1, 0, {"x"});
  CompilationState().CurrentRoutine = 1;
  EXPECT_TRUE(Directive("$INTEGRALTABLE t"));
  EXPECT_EQ(G().ErrorNo, kErrIntegralTablePlacement);
  EXPECT_EQ(G().MessageArgs[0], "Function Fn");
  f.NOuts = 1;
  G().ErrorNo = 0;
  EXPECT_TRUE(Directive("$INTEGRALTABLE t"));
  EXPECT_EQ(G().MessageArgs[0], "Procedure Fn");
  CompilationState().CurrentRoutine = 0;
  G().ErrorNo = 0;
  BlockRec* mod = FindOrCreateModuleBlock("ModuleWithAVeryLongName_x");
  ASSERT_NE(mod, nullptr);
  G().CurrentBlock = mod;
  EXPECT_TRUE(Directive("$INTEGRALTABLE t"));
  EXPECT_EQ(G().ErrorNo, kErrIntegralTablePlacement);
  EXPECT_EQ(G().MessageArgs[0], "Module ModuleWithAVeryLongName_x");
  G().ErrorNo = 0;
  mod->isSubProgram = true;
  mod->isExternal = true;
  EXPECT_TRUE(Directive("$INTEGRALTABLE t"));
  EXPECT_EQ(G().ErrorNo, 0);
  EXPECT_TRUE(mod->IntegralTableS.empty());
  ASSERT_EQ(G().WarningList.size(), 1u);
  EXPECT_EQ(G().WarningList[0],
            MessageWithArgs(kWarnIntegralTableExternal, mod->Name));
}

TEST_F(DirectiveTest, QueuedRequestsCarryTheirOwner) {
  EXPECT_TRUE(Directive("$SAVELOOKUP 'Lookup 1' out.lkt "));
  EXPECT_TRUE(Directive("$SaveTable Parametric t.csv"));
  ASSERT_EQ(CompilationState().SaveTableRequests.size(), 2u);
  EXPECT_EQ(CompilationState().SaveTableRequests[0].Entry,
            "'Lookup 1' out.lkt");
  EXPECT_EQ(CompilationState().SaveTableRequests[0].Object, 1);
  EXPECT_EQ(CompilationState().SaveTableRequests[1].Entry, "Parametric t.csv");
  EXPECT_EQ(CompilationState().SaveTableRequests[1].Object, 2);
  EXPECT_TRUE(Directive("$EXPORT 'a.txt' x y"));
  EXPECT_TRUE(Directive("$EXPORTTEXT 'b.txt' s$"));
  EXPECT_TRUE(Directive("$COPYTOLOOKUP/T 'L' 'c' 1 x"));
  EXPECT_EQ(CompilationState().ExportRequests,
            (std::vector<std::string>{MainRequest("'a.txt' x y"),
                                      MainRequest("/Q /N /H 'b.txt' s$")}));
  EXPECT_EQ(CompilationState().CopyToLookupRequests,
            std::vector<std::string>{MainRequest("/T 'L' 'C' 1 X")});
  // Inside a routine the owner is minus its slot.
  AddRoutine("f", 1, 0, {"x"});
  CompilationState().CurrentRoutine = 1;
  EXPECT_TRUE(Directive("$EXPORT 'a.txt' x"));
  EXPECT_EQ(CompilationState().ExportRequests.back(),
            std::string("-1\x01'a.txt' x"));
  EXPECT_TRUE(Directive("$SAVETABLE Parametric t.csv"));
  EXPECT_EQ(G().ErrorNo, kErrDirectiveInRoutine);
  EXPECT_EQ(G().MessageArgs[0], "$SAVETABLE");
  EXPECT_EQ(CompilationState().SaveTableRequests.size(), 2u);
}

// $IMPORT keeps its argument as written for the import reader.
TEST_F(DirectiveTest, ImportRequestsAreKeptAsWritten) {
  EXPECT_TRUE(Directive("$Import 'Data.txt' a b"));
  EXPECT_TRUE(Directive("$IMPORTTEXT"));
  EXPECT_EQ(CompilationState().ImportRequests,
            (std::vector<ImportRequestRec>{{0, "'Data.txt' a b", false},
                                           {0, "", true}}));
  BlockRec* mod = FindOrCreateModuleBlock("M");
  ASSERT_NE(mod, nullptr);
  G().CurrentBlock = mod;
  EXPECT_TRUE(Directive("$IMPORTTEXT 'x.txt' s$"));
  EXPECT_EQ(G().ErrorNo, kErrImportPlacement);
  EXPECT_EQ(G().MessageArgs[0], "$IMPORTTEXT");
  EXPECT_EQ(CompilationState().ImportRequests.size(), 2u);
}

// The entry is the block's UCName, ":" and the argument in its own case.
TEST_F(DirectiveTest, VarInfoRequestsKeepTheirBlockAndCase) {
  EXPECT_TRUE(Directive("$VARINFO T_in GUESS=300 UNITS='K'"));
  BlockRec* sub = FindOrCreateModuleBlock("Pump");
  ASSERT_NE(sub, nullptr);
  G().CurrentBlock = sub;
  EXPECT_TRUE(Directive("$VarInfo  p lower=-inf"));
  EXPECT_TRUE(Directive("$VARINFO"));
  EXPECT_EQ(CompilationState().VarInfoRequests,
            (std::vector<std::string>{
                G().MainBlock->UCName + ":T_in GUESS=300 UNITS='K'",
                "PUMP:p lower=-inf"}));
  AddRoutine("f", 1, 0, {"x"});
  CompilationState().CurrentRoutine = 1;
  EXPECT_TRUE(Directive("$VARINFO x GUESS=1"));
  EXPECT_EQ(CompilationState().VarInfoRequests.size(), 2u);
}

// Every main pass queues its requests afresh.
TEST_F(DirectiveTest, RequestsAreMadeAnewInEveryPass) {
  Solve("$EXPORT 'a.txt' x\n$VARINFO x GUESS=1\n$BOOKMARK top\nx = 1");
  ASSERT_TRUE(G().CalcDone) << Boxes();
  EXPECT_EQ(CompilationState().ExportRequests.size(), 1u);
  EXPECT_EQ(CompilationState().VarInfoRequests.size(), 1u);
  EXPECT_EQ(G().BookmarkList.size(), 1u);
  Solve("x = 1");
  EXPECT_TRUE(CompilationState().ExportRequests.empty());
  EXPECT_TRUE(CompilationState().VarInfoRequests.empty());
  EXPECT_TRUE(G().BookmarkList.empty());
}

TEST_F(DirectiveTest, SaveVarInfoFileMayComeFromAStringVariable) {
  Solve("F$ = 'info.var'\n$SAVEVARINFO F$\nx = 2");
  ASSERT_TRUE(G().CalcDone) << Boxes();
  EXPECT_TRUE(G().SaveVarInfoRequested);
  EXPECT_EQ(G().SaveVarInfoFile, "info.var");
  Solve("$SAVEVARINFO 'out.var'\nx = 2");
  EXPECT_EQ(G().SaveVarInfoFile, "'out.var'");
  Solve("x = 2");
  EXPECT_FALSE(G().SaveVarInfoRequested);
}

// File names keep the case they were typed in: on Linux 'Fig.png' and
// 'FIG.PNG' are two files, and the directives once stored the second.
TEST_F(DirectiveTest, FileNamesKeepTheirCase) {
  struct Case {
    const char* text;
    bool (*took)();
  };
  const Case cases[] = {
      {"$EXPORTPLOT 1 'Fig.png'",
       [] {
         return CompilationState().ExportPlotRequests ==
                std::vector<std::string>{"1 'Fig.png'"};
       }},
      {"$SaveVarInfo 'Out.var'",
       [] { return G().SaveVarInfoFile == "'Out.var'"; }},
      {"$SAVELOOKUP Lookup 1 'Tab.lkt'",
       [] {
         return CompilationState().SaveTableRequests.size() == 1 &&
                CompilationState().SaveTableRequests[0].Entry ==
                    "Lookup 1 'Tab.lkt'";
       }},
      {"$EXPORT 'Res.txt' x",
       [] {
         return CompilationState().ExportRequests ==
                std::vector<std::string>{MainRequest("'Res.txt' x")};
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    FreshDirectiveDocument();
    EXPECT_TRUE(Directive(c.text));
    EXPECT_EQ(G().ErrorNo, 0);
    EXPECT_TRUE(c.took());
  }
}

// The macro file is read under the name as typed, not its upper-case form
// (which here names another file).
TEST_F(DirectiveTest, RunMacroAfterReadsTheFileNamedAsTyped) {
  TempDir dir;
  std::ofstream(dir.path() / "After.emf") << "Plot 1\n";
  std::ofstream(dir.path() / "AFTER.EMF") << "Print\n";
  G().WorkingFolder = dir.path();
  Solve("$RUNMACROAFTER 'After.emf'\nx = 1");
  ASSERT_TRUE(G().CalcDone) << Boxes();
  EXPECT_EQ(CompilationState().RunMacroAfterList,
            std::vector<std::string>{"Plot 1"});
}

// Directives this version accepts but cannot act on say so, once, in the
// warnings list; the calculation goes on. $EXPORTPLOT acts (its plots are
// written after the calculation) and says nothing while compiling.
TEST_F(DirectiveTest, InactiveDirectivesWarnNamingThemselves) {
  struct Case {
    const char* text;
    int message;  // 0: no warning
  };
  const Case cases[] = {
      {"$EXPORTPLOT 1 'Fig.png'\nx = 1", 0},
      {"$RUNMACROAFTER\nPlot 1\n$ENDMACRO\nx = 1", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    FreshDirectiveDocument();
    Solve(c.text);
    ASSERT_TRUE(G().CalcDone) << Boxes();
    EXPECT_EQ(Value("x"), 1.0L);
    const std::vector<std::string> expected =
        c.message == 0 ? std::vector<std::string>{}
                       : std::vector<std::string>{GetMessageText(c.message)};
    EXPECT_EQ(G().WarningList, expected);
  }
  EXPECT_NE(GetMessageText(kWarnExportPlotInactive).find("$ExportPlot"),
            std::string::npos);
}

TEST_F(DirectiveTest, DoLastWithoutEndAndEndWithoutDoLast) {
  EXPECT_TRUE(Directive("$ENDDOLAST"));
  EXPECT_EQ(G().ErrorNo, kErrEndDoLastWithoutDoLast);
  EXPECT_EQ(G().NextHelpContext, 464);
  FreshDirectiveDocument();
  Solve("x = 1\n$DOLAST\ny = 2*x");
  EXPECT_EQ(G().LastErrorReport.Number, kErrMissingEndDoLast);
  EXPECT_FALSE(G().CalcDone);
}

// The lines up to $ENDMACRO are macro lines, never compiled; the lines
// after them keep their line numbers.
TEST_F(DirectiveTest, RunMacroAfterTakesTheFollowingLines) {
  Solve("x = 2\n$RUNMACROAFTER\n  Plot 1 {first {nested} plot}\n\n"
        "Print {open\n$EndMacro\ny = 3*x\nz = y/0");
  EXPECT_EQ(CompilationState().RunMacroAfterList,
            (std::vector<std::string>{"Plot 1 ", "Print "}));
  // The error of line 8 is reported at line 8.
  EXPECT_EQ(G().LastErrorReport.Number, kErrDivisionByZero);
  EXPECT_EQ(G().LastErrorReport.LineNo, 8);
  Solve("x = 2\n$RUNMACROAFTER\nPlot 1\n$ENDMACRO\ny = 3*x");
  ASSERT_TRUE(G().CalcDone) << Boxes();
  EXPECT_EQ(Value("y"), 6.0L);
  EXPECT_EQ(CompilationState().RunMacroAfterList,
            std::vector<std::string>{"Plot 1"});
}

TEST_F(DirectiveTest, RunMacroAfterReadsAMacroFile) {
  TempDir dir;
  std::ofstream(dir.path() / "after.emf") << "Plot 1\nPrint\n";
  G().WorkingFolder = dir.path();
  Solve("$RUNMACROAFTER 'after.emf'\nx = 1");
  ASSERT_TRUE(G().CalcDone) << Boxes();
  EXPECT_EQ(CompilationState().RunMacroAfterList,
            (std::vector<std::string>{"Plot 1", "Print"}));
  Solve("$RUNMACROAFTER 'missing.emf'\nx = 1");
  EXPECT_EQ(G().LastErrorReport.Number, kErrFileNotFound);
  EXPECT_FALSE(G().CalcDone);
}

// A missing lookup file asks whether to browse; with nobody to choose a
// file the compile stops silently.
TEST_F(DirectiveTest, OpenLookupOfAMissingFileStopsSilently) {
  EXPECT_TRUE(Directive("$OPENLOOKUP 'a.lkt'"));
  EXPECT_EQ(G().ErrorNo, kErrUserStop);
  FreshDirectiveDocument();
  AddRoutine("f", 1, 0, {"x"});
  CompilationState().CurrentRoutine = 1;
  EXPECT_FALSE(Directive("$OPENLOOKUP 'a.lkt'"));
  EXPECT_EQ(G().ErrorNo, kErrDirectiveInRoutine);
  EXPECT_EQ(G().MessageArgs[0], "$OpenLookup");
}

}  // namespace
}  // namespace kyv
