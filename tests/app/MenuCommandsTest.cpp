// MenuCommandsTest.cpp - the Options and Tables commands without windows:
// Unit System and Stop Criteria around their dialog, and opening several
// lookup files where one fails.
#include "app/MenuCommands.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ProgramFixture.h"
#include "app/CalculationCommands.h"
#include "core/document/VariableTable.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/model/TableRecs.h"

namespace kyv {
namespace KYV_TEST_UID {

class MenuCommandsTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    G().MacroMemoAdd = [this](const std::string& s) { recorded_.push_back(s); };
  }
  static Real ValueOf(const char* name) {
    G().CurrentBlock = G().MainBlock;
    return G().MainBlock->Variable[GetVarNo(name) - 1]->Value;
  }
  void Solve() {
    SetEquations("x = 3.25\ny = 2*x\n");
    RunSolveCommand(CalcWindowsRec{});
    ASSERT_TRUE(G().CalcDone);
    G().DocumentSaved = true;
  }
  std::vector<std::string> recorded_;
};

// OK checks anew, keeps the values and records; Cancel changes nothing.
TEST_F(MenuCommandsTest, SettingsOkRecompilesAndKeepsValues) {
  struct Case {
    const char* name;
    SettingsCommand command;
    bool ok;
    std::vector<std::string> recorded;
  };
  const Case kCases[] = {
      {"Unit System OK", SettingsCommand::UnitSystem, true,
       {"UNITS C kPa MASS DEG J "}},
      {"Stop Criteria OK", SettingsCommand::StopCriteria, true,
       {"StopCrit  It=250  Time=3600  Res= 1.0E-0006  Var= 1.0E-0009"}},
      {"Unit System Cancel", SettingsCommand::UnitSystem, false, {}},
      {"Stop Criteria Cancel", SettingsCommand::StopCriteria, false, {}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    Solve();
    G().UnitInfo.EUnits = Joule;  // as the dialog sets it
    G().MainBlock->UnitInfo = G().UnitInfo;
    recorded_.clear();
    const SettingsHold hold = BeginSettingsCommand();
    EndSettingsCommand(c.command, hold, c.ok);
    EXPECT_EQ(ValueOf("x"), 3.25L);
    EXPECT_EQ(ValueOf("y"), 6.5L);
    EXPECT_EQ(recorded_, c.recorded);
    EXPECT_EQ(G().DocumentSaved, !c.ok);
    EXPECT_FALSE(HasError());
    if (c.ok) {
      EXPECT_TRUE(G().CompiledOK);
    }
  }
}

// Values found in degrees C are no solution in K: a changed unit system
// leaves no solution current, an unchanged one (or Cancel) keeps it.
TEST_F(MenuCommandsTest, ChangedUnitSystemEndsTheSolution) {
  struct Case {
    const char* name;
    SettingsCommand command;
    bool change;
    bool ok;
    bool solved;
  };
  const Case kCases[] = {
      {"Unit System to K", SettingsCommand::UnitSystem, true, true, false},
      {"Preferences to K", SettingsCommand::Preferences, true, true, false},
      {"Unit System unchanged", SettingsCommand::UnitSystem, false, true,
       true},
      {"Unit System Cancel", SettingsCommand::UnitSystem, true, false, true},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    Solve();
    G().UnitInfo.TUnits = CF;
    G().MainBlock->UnitInfo = G().UnitInfo;
    const SettingsHold hold = BeginSettingsCommand();
    if (c.change) G().UnitInfo.TUnits = KR;  // as the dialog sets it
    EXPECT_EQ(EndSettingsCommand(c.command, hold, c.ok), c.change && c.ok);
    EXPECT_EQ(G().CalcDone, c.solved);
    if (!c.ok) G().UnitInfo = hold.Units;  // the dialog's Cancel
  }
}

// Three files, the second one damaged: the first is loaded and recorded,
// the failure is shown once, the third is never read.
TEST_F(MenuCommandsTest, OpenLookupStopsAtTheFirstFailure) {
  const std::filesystem::path dir = temp_.path();
  for (const char* name : {"first.txt", "third.txt"}) {
    std::ofstream(dir / name) << "1\t2\n3\t4\n";
  }
  std::ofstream(dir / "second.lkt") << "\x05" "9.3";  // cut in its head
  const std::vector<std::string> files = {(dir / "first.txt").string(),
                                          (dir / "second.lkt").string(),
                                          (dir / "third.txt").string()};
  G().DocumentSaved = true;
  const OpenLookupOutcome outcome = OpenLookupFiles(files);
  EXPECT_EQ(outcome.Loaded, 1);
  EXPECT_TRUE(outcome.Failed);
  EXPECT_EQ(recorded_, std::vector<std::string>{"OpenLookup " + files[0]});
  ASSERT_EQ(G().TableLists[kLookupKind].size(), 1u);
  ASSERT_EQ(services().boxes.size(), 1u);
  EXPECT_NE(services().boxes[0].text.find("Unexpected error while opening"), std::string::npos)
      << services().boxes[0].text;
  EXPECT_FALSE(HasError());

  // A missing file is an error with a text of its own.
  services().boxes.clear();
  recorded_.clear();
  const OpenLookupOutcome missing =
      OpenLookupFiles({(dir / "third.txt").string(),
                       (dir / "nowhere.txt").string()});
  EXPECT_EQ(missing.Loaded, 1);
  ASSERT_EQ(services().boxes.size(), 1u);
  EXPECT_NE(services().boxes[0].text.find("nowhere.txt"), std::string::npos)
      << services().boxes[0].text;
  EXPECT_EQ(G().TableLists[kLookupKind].size(), 2u);
}

}  // namespace
}  // namespace kyv
