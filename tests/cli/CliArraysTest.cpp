// CliArraysTest.cpp - kyv-cli builds the Arrays table a calculation makes
// without any window: a document saved after it holds the table's tab and
// values, and the web-server mode keeps arrays out of a table.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "CliDocumentFixture.h"
#include "app/DocumentCommands.h"
#include "core/document/Disposal.h"
#include "core/model/DocumentArea.h"
#include "core/model/Globals.h"
#include "core/model/SettingsArea.h"
#include "core/model/TableRecs.h"
#include "core/settings/DefaultPreferences.h"
#include "core/settings/DefaultsFile.h"
#include "files/DocumentReader.h"
#include "platform/Clock.h"
#include "platform/ScriptedServices.h"
#include "tables/TableForm.h"
#include "tables/TableTabs.h"
#include "tables/TableWindow.h"
#include "tables/data/TableKinds.h"

namespace kyv {
namespace KYV_TEST_UID {

namespace fs = std::filesystem;

// X[i] = i^2 for i = 1..5: the squares 1, 4, 9, 16, 25.
constexpr char kSquares[] = "DUPLICATE i=1,5\n X[i]=i*i\nEND\n";

using CliArrays = CliDocumentFixture;

TEST_F(CliArrays, SavedDocumentReopensWithTheArraysTable) {
  ASSERT_FALSE(Dir().empty());
  const fs::path saved = Dir() / "out.KYV";
  const CliResult r = Solve(std::string("$ARRAYS ON\n") + kSquares,
                            {"--save-as=" + saved.string()});
  ASSERT_EQ(r.status, kSolved) << r.err;
  StartProgram();
  DocumentOpenRequest request;
  request.FileName = saved.string();
  ASSERT_TRUE(ReadDocumentFile(ProgramSectionTable(), request));
  const TableFormRec* form = TableForms()[kArraysKind].get();
  ASSERT_NE(form, nullptr);
  const std::int32_t tab = ArrayTablePosition("Main", nullptr);
  ASSERT_EQ(tab, 1);
  const MultipleTableRec& table = *G().TableLists[kArraysKind][0];
  EXPECT_EQ(table.NR, 5);
  ASSERT_EQ(table.Links.size(), 1U);
  EXPECT_EQ(table.Links[0]->Title, "X[i]");
  ASSERT_EQ(table.Links[0]->Data.size(), 6U);
  for (std::size_t row = 0; row < 5; ++row)
    EXPECT_EQ(table.Links[0]->Data[row], (row + 1) * (row + 1)) << row;
}

// The web-server mode solves without the Arrays table, even when the text
// asks for it: its solution file lists the array elements among the other
// variables.
TEST_F(CliArrays, SolveIWListsArraysInItsSolutionFile) {
  ASSERT_FALSE(Dir().empty());
  const fs::path work = Dir() / "web";
  fs::create_directory(work);
  WriteFile("web/IW_KYV_Eqns.txt",
            std::string("$ARRAYS ON\n") + kSquares + "s=X[5]\n");
  const CliResult r =
      RunKyvCli({"/SOLVEIW_KYV", "--folder", work.string()}, Dir());
  EXPECT_EQ(r.status, kSolved) << r.err;
  EXPECT_EQ(FileBytes(work / "IW_KYV_Solution.csv"),
            "Variables in Main\r\ns=25 \r\nX[1]=1 \r\nX[2]=4 \r\nX[3]=9 \r\n"
            "X[4]=16 \r\nX[5]=25 \r\n\r\n");
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
