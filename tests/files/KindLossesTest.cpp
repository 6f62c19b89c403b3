// KindLossesTest.cpp - the warnings of a save in a kind that cannot hold
// the whole document: each part it leaves out is named, and nothing that
// the kind keeps or the equation text sets again.
#include "files/KindLosses.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CoreFixture.h"
#include "core/document/Blocks.h"
#include "core/document/Disposal.h"
#include "core/document/VariableTable.h"
#include "core/errors/Messages.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/BlockRec.h"
#include "core/model/CalculationArea.h"
#include "core/model/DocumentArea.h"
#include "core/model/SettingsArea.h"
#include "core/model/TableDataArea.h"
#include "core/model/TableRecs.h"
#include "core/model/VariableRec.h"
#include "core/model/WindowLinksArea.h"
#include "tables/TableForm.h"
#include "tables/TableTabs.h"

namespace kyv {
namespace KYV_TEST_UID {

VariableRec& NewVariable(const char* name) {
  AddVariable(name);
  return *DocumentState().CurrentBlock->Variable.back();
}

void SetRadians() { DocumentState().MainBlock->UnitInfo.Trig = Radians; }

void RadiansByDirective() {
  SetRadians();
  DocumentState().MainBlock->HasUnitInfo = true;
}

void FewIterations() { SettingsState().StopCriteria.Iterations = 10; }

void FewIterationsByDirective() {
  FewIterations();
  WindowLinks().EquationsText.Text = "$StopCriteria Iterations=10\nx = 1";
}

void Guess() { NewVariable("x").Guess = -3.0L; }

void OwnUnits() {
  VariableRec& v = NewVariable("L");
  v.Units = "ft";
  v.AutoSetUnits = false;
}

void DegreeUnits() {
  VariableRec& v = NewVariable("T");
  v.Units = "\xB0" "C";
  v.AutoSetUnits = false;
}

void EngineeringFormat() {
  NewVariable("P").DisplayF = {DecStyle::EngDecimal, 3};
}

// Units an equation gave, and those its array's later elements take from
// the first one, are given again by the text.
void UnitsOfTheText() {
  VariableRec& first = NewVariable("x[1]");
  first.Units = "m";
  first.AutoSetUnits = true;
  NewVariable("x[2]");
  VariableRec& t = NewVariable("T");
  t.Units = "C";
  t.AutoSetUnits = true;
}

// The compile's copy of a module variable takes its settings from the
// module at each compile.
void ModuleCopy() { NewVariable("@1\\1.a").Guess = 7.0L; }

void Strings() { NewVariable("a$"); }

// A guess of a module's own variable, kept with the module's block.
void ModuleGuess() {
  DocumentArea& d = DocumentState();
  BlockRec* block = FindOrCreateModuleBlock("half");
  ASSERT_NE(block, nullptr);
  block->inEqnWindow = true;
  d.CurrentBlock = block;
  NewVariable("b").Guess = 7.0L;
  d.CurrentBlock = d.MainBlock;
}

void ParametricTables(int count) {
  DocumentArea& d = DocumentState();
  NewVariable("u");
  TableData().TableNR[kParametricKind] = 2;
  TableData().TableNC[kParametricKind] = 1;
  d.ParametricColumnVars = {GetVarNo("u")};
  TableFormRec& form = *CreateTableWindow(kParametricKind);
  for (int i = 1; i < count; ++i) ASSERT_NE(MultipleTableSetup(form), nullptr);
}

void OneTable() { ParametricTables(1); }
void TwoTables() { ParametricTables(2); }

void LookupTableNamed(const char* name) {
  TableDataArea& d = TableData();
  d.TableNR[kLookupKind] = 2;
  d.TableNC[kLookupKind] = 1;
  TableFormRec& form = *CreateTableWindow(kLookupKind);
  form.TableName() = name;
  MultipleTableRefresh(form);
}

void NamedLookup() { LookupTableNamed("Props"); }
// The name a Lookup table read back gets, in another letter case.
void LookupNamedAsReadBack() { LookupTableNamed("LOOKUP 1"); }

class KindLossesTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    RegisterTableResetHook();  // each case starts without tables
    ResetDocument();
  }
};

// The warning of a save: the parts' texts in the order of `parts`.
std::vector<std::string> Warning(const std::string& file,
                                 const std::vector<int>& parts) {
  if (parts.empty()) return {};
  std::string list;
  for (const int part : parts) {
    if (!list.empty()) list += "; ";
    list += GetMessageText(part);
  }
  return {MessageWithArgs(kWarnSavedInPart, file, list)};
}

TEST_F(KindLossesTest, NamesWhatTheKindLeavesOut) {
  struct Case {
    const char* name;
    void (*set)();
    const char* file;
    std::vector<int> parts;
  };
  const Case cases[] = {
      {"new document as text", nullptr, "a.txt", {}},
      {"radians as text", SetRadians, "a.txt", {kMsgPartSettings}},
      {"radians as exchange", SetRadians, "a.KYV_", {kMsgPartSettings}},
      {"radians as export", SetRadians, "a.XPT", {}},
      {"radians of $UnitSystem as text", RadiansByDirective, "a.txt", {}},
      {"stop criteria as library", FewIterations, "a.LIB",
       {kMsgPartSettings}},
      {"stop criteria of the text as library", FewIterationsByDirective,
       "a.LIB", {}},
      {"guess as library", Guess, "a.LIB", {kMsgPartVarInfo}},
      {"guess as exchange", Guess, "a.KYV_", {}},
      {"units as text", OwnUnits, "a.txt", {kMsgPartVarInfo}},
      {"units of the text as text", UnitsOfTheText, "a.txt", {}},
      {"module copy as text", ModuleCopy, "a.txt", {}},
      {"string variable as text", Strings, "a.txt", {}},
      {"string variable as exchange", Strings, "a.KYV_", {}},
      {"module guess as library", ModuleGuess, "a.LIB", {}},
      {"module guess as export", ModuleGuess, "a.XPT",
       {kMsgPartBlockVarInfo}},
      {"module guess as exchange", ModuleGuess, "a.KYV_",
       {kMsgPartBlockVarInfo}},
      {"module guess as text", ModuleGuess, "a.txt", {kMsgPartVarInfo}},
      {"degree sign as exchange", DegreeUnits, "a.KYV_",
       {kMsgPartUnitsFormats}},
      {"degree sign as export", DegreeUnits, "a.XPT", {}},
      {"engineering format as exchange", EngineeringFormat, "a.KYV_",
       {kMsgPartUnitsFormats}},
      {"table as exchange", OneTable, "a.KYV_", {kMsgPartTables}},
      {"table as export", OneTable, "a.XPT", {}},
      {"two tables as export", TwoTables, "a.XPT", {kMsgPartOtherTables}},
      {"named lookup as export", NamedLookup, "a.XPT", {kMsgPartTableNames}},
      {"lookup named as read back as export", LookupNamedAsReadBack, "a.XPT",
       {}},
      {"named lookup as document", NamedLookup, "a.KYV", {}},
      {"named lookup as text", NamedLookup, "a.txt", {kMsgPartTables}},
      {"two tables as text", TwoTables, "a.TXT", {kMsgPartTables}},
      {"everything as document", TwoTables, "a.KYV", {}},
      {"everything as archive", SetRadians, "a.kyz", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetDocument();
    CalculationState().WarningList.clear();
    WindowLinks().EquationsText.Text = "x = 1";
    if (c.set) c.set();
    ASSERT_FALSE(HasError());
    WarnOfPartsNotSaved(std::string("/tmp/") + c.file);
    EXPECT_EQ(CalculationState().WarningList, Warning(c.file, c.parts));
  }
}

// Every part that an exchange text can leave out, in one line that is not
// cut; the folder of a name written with "\" is no part of it.
TEST_F(KindLossesTest, AllPartsFitInOneWarning) {
  SetRadians();
  DegreeUnits();
  OneTable();
  WarnOfPartsNotSaved("C:\\work\\a long document name.KYV_");
  ASSERT_EQ(CalculationState().WarningList.size(), 1u);
  EXPECT_EQ(CalculationState().WarningList[0],
            "a long document name.KYV_ keeps only part of a document; not "
            "saved in it: unit settings and stop criteria; Parametric and "
            "Lookup tables; degree signs in units and some display formats.");
}

}  // namespace
}  // namespace kyv
