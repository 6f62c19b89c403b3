// NewTableCliTest.cpp - a Parametric table made as the NEWTABLE statement
// makes it, saved in a document, and solved by kyv-cli with its columns.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "CliDocumentFixture.h"
#include "app/DocumentCommands.h"
#include "core/document/Disposal.h"
#include "core/document/VariableTable.h"
#include "core/model/DocumentArea.h"
#include "core/model/Globals.h"
#include "core/model/SettingsArea.h"
#include "core/model/TableRecs.h"
#include "core/model/WindowLinksArea.h"
#include "core/settings/DefaultPreferences.h"
#include "core/settings/DefaultsFile.h"
#include "platform/Clock.h"
#include "platform/ScriptedServices.h"
#include "tables/NewTable.h"
#include "tables/TableForm.h"
#include "tables/data/TableCells.h"

namespace kyv {
namespace KYV_TEST_UID {

namespace fs = std::filesystem;

using CliNewTable = CliDocumentFixture;

// y = 3*x + 1 over x = 1 ... 4, in a second table "Made" whose columns
// are y and x in that order.
TEST_F(CliNewTable, SavedTableIsSolvedWithItsColumns) {
  ASSERT_FALSE(Dir().empty());
  StartProgram();
  WindowLinks().EquationsText.Text = "y = 3*x + 1\n";
  for (const char* name : {"x", "y"}) AddVariable(name);
  DocumentState().ParametricColumnVars = {GetVarNo("x")};
  ASSERT_TRUE(MakeParametricTable(2, "First"));
  DocumentState().ParametricColumnVars = {GetVarNo("y"), GetVarNo("x")};
  ASSERT_TRUE(MakeParametricTable(4, "Made"));
  TableFormRec& form = *TableForms()[kParametricKind];
  for (std::int32_t run = 1; run <= 4; ++run)
    SetmyCell(form, form.MultipleTableID(), static_cast<Real>(run), 0, run, 2,
              1);
  const fs::path doc = Dir() / "made.KYV";
  ASSERT_TRUE(SaveDocument(doc.string(), /*compatible=*/false,
                           /*auto_save=*/false));

  const CliResult r =
      RunKyvCli({"--table=Made", "/SOLVETABLE", doc.string()}, Dir());
  EXPECT_EQ(r.status, kSolved) << r.err;
  const std::string expected = "y\tx\n4\t1\n7\t2\n10\t3\n13\t4\n";
  EXPECT_EQ(r.out, expected) << r.err;
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
