// CliRecoverTest.cpp - kyv-cli --recover: a document read as far as its
// tables (equations, unit settings, variables with their guesses, tables)
// and solved, while whatever follows the tables is damaged.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "CliDocumentFixture.h"
#include "core/document/Disposal.h"
#include "core/document/VariableTable.h"
#include "core/model/BlockRec.h"
#include "core/model/DocumentArea.h"
#include "core/model/Globals.h"
#include "core/model/SettingsArea.h"
#include "core/model/TableDataArea.h"
#include "core/model/TableRecs.h"
#include "core/model/WindowLinksArea.h"
#include "core/settings/DefaultsFile.h"
#include "files/BlockSections.h"
#include "files/DocumentSections.h"
#include "files/DocumentWriter.h"
#include "files/SettingsSections.h"
#include "files/TableSections.h"
#include "platform/Clock.h"
#include "platform/ScriptedServices.h"
#include "tables/TableForm.h"
#include "tables/TableTabs.h"

namespace kyv {
namespace KYV_TEST_UID {

class CliRecover : public CliDocumentFixture {
 protected:
  // A document whose equations have two roots (the guess -1 picks x = -2),
  // a sine of 30 in the document's radians, and a value from its Lookup
  // table "Props"; the bytes behind its tables are garbage.
  std::filesystem::path WriteDamagedDocument() {
    ResetGlobals(std::make_unique<ScriptedServices>(),
                 std::make_unique<ManualClock>());
    RegisterTableFileWindowActions();
    SetBuiltInDefaultSettings();
    ResetDocument();
    SettingsArea& s = SettingsState();
    DocumentArea& d = DocumentState();
    s.WorkingFolder = Dir();
    WindowLinks().EquationsText.Text =
        "x^2 = 4\ny = sin(30)\nz = Lookup('Props', 2, 1)\n";
    // The defaults of a variable as the program starts with them.
    s.DefaultVarInfo.fill(BuiltInDefaultVarInfo());
    s.UnitInfo.Trig = Radians;
    d.MainBlock->UnitInfo.Trig = Radians;
    AddVariable("x");
    d.MainBlock->Variable[0]->Guess = -1.0L;
    TableData().TableNR[kLookupKind] = 3;
    TableData().TableNC[kLookupKind] = 1;
    TableFormRec& form = *CreateTableWindow(kLookupKind);
    form.TableName() = "Props";
    CurrentTableOf(form)->Links[0]->Data = {1.5L, 5.5L, 9.5L, kNoValue};
    MultipleTableRefresh(form);

    DocumentSectionTable sections;
    RegisterSettingsSections(sections);
    RegisterBlockSections(sections);
    RegisterTableSections(sections);
    for (std::int32_t n = kPlotsSection; n <= kLastSection; ++n) {
      sections.Register(n, {{}, [](DocumentReadContext&) {},
                            [](DocumentWriteContext&) {}});
    }
    const std::filesystem::path path = Dir() / "Damaged.KYV";
    EXPECT_TRUE(WriteDocumentFile(sections, {path.string(), false}));
    std::string bytes = FileBytes(path);
    bytes += std::string(64, '\xFF');
    WriteBytes(path, bytes);
    return path;
  }
};

// By hand: x^2 = 4 from the guess -1 gives -2; sin(30 rad) =
// -0.988031624 (python3 math.sin); row 2 of the table is 5.5.
TEST_F(CliRecover, SolvesADocumentWithItsSettingsGuessesAndTables) {
  ASSERT_FALSE(Dir().empty());
  const std::filesystem::path path = WriteDamagedDocument();
  const CliResult r = RunKyvCli({"--recover", path.string()}, Dir());
  ASSERT_EQ(r.status, kSolved) << r.err;
  const std::map<std::string, double> v = SolutionValues(r.out);
  EXPECT_NEAR(v.at("x"), -2.0, 1e-9);
  EXPECT_NEAR(v.at("y"), -0.9880316241, 1e-3);
  EXPECT_NEAR(v.at("z"), 5.5, 1e-9);
}

// A file that is no document is refused with the read error.
TEST_F(CliRecover, RefusesAFileThatIsNoDocument) {
  ASSERT_FALSE(Dir().empty());
  const std::filesystem::path path = WriteFile("Short.KYV", "X9");
  const CliResult r = RunKyvCli({"--recover", path.string()}, Dir());
  EXPECT_EQ(r.status, kFailed);
  EXPECT_NE(r.err.find("Unexpected error while opening the file"),
            std::string::npos)
      << r.err;
}

}  // namespace
}  // namespace kyv
