// CliTraceTest.cpp - kyv-cli builds the TRACE table after its Solve, as
// the desktop does, so a document saved with --save-as carries it.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "CliDocumentFixture.h"
#include "app/DocumentCommands.h"
#include "core/model/Globals.h"
#include "core/model/TableRecs.h"
#include "files/DocumentReader.h"
#include "tables/data/LookupTableFile.h"

namespace kyv {
namespace KYV_TEST_UID {

namespace fs = std::filesystem;

using CliTrace = CliDocumentFixture;

// x^2 = 2 from the guess 1: the iterations of x start at the guess and
// end at sqrt(2).
TEST_F(CliTrace, SavedDocumentReopensWithTheTraceTable) {
  ASSERT_FALSE(Dir().empty());
  const fs::path saved = Dir() / "out.KYV";
  const CliResult r =
      Solve("$TRACE x /50\nx^2 = 2\n", {"--save-as=" + saved.string()});
  ASSERT_EQ(r.status, kSolved) << r.err;
  StartProgram();
  DocumentOpenRequest request;
  request.FileName = saved.string();
  ASSERT_TRUE(ReadDocumentFile(ProgramSectionTable(), request));
  const std::int32_t id = LookupTableId("TRACE");
  ASSERT_GT(id, 0);
  const MultipleTableRec& table = *G().TableLists[kLookupKind][id - 1];
  ASSERT_GE(table.NR, 3);
  ASSERT_EQ(table.Links.size(), 2u);
  EXPECT_EQ(table.Links[0]->Title, "Iteration");
  EXPECT_EQ(table.Links[1]->Title.substr(0, 6), "x\rBlk ");
  EXPECT_EQ(table.Links[0]->Data[0], 1.0L);
  EXPECT_EQ(table.Links[1]->Data[0], 1.0L);  // the guess
  const Real last = table.Links[1]->Data[static_cast<std::size_t>(table.NR - 1)];
  EXPECT_NEAR(static_cast<double>(last), std::sqrt(2.0), 1e-6);
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
