// VarInfoBoundCliTest.cpp - a guess given as an expression in the Variable
// Information dialog's model, saved in a document that kyv-cli then solves.
#include <gtest/gtest.h>

#include <string>

#include "CliDocumentFixture.h"
#include "ProgramFixture.h"
#include "app/DocumentCommands.h"
#include "compiler/CompileDriver.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "varinfo/VarInfoModel.h"

namespace kyv {
namespace KYV_TEST_UID {

class VarInfoBoundCliTest : public ProgramTest {};

// x^2 = 16 has the roots -4 and 4: the guess y+1 = -2 leads to -4, the
// default guess 1 to 4.
TEST_F(VarInfoBoundCliTest, SavedBoundExpressionSolvesTheSame) {
  SetEquations("x^2 = 16\ny = -3\n");
  CompileEquations(/*ShowSummary=*/false, /*SolveRequest=*/false);
  ASSERT_FALSE(HasError());
  VarInfoModel m;
  m.Open({});
  std::int32_t row = -1;
  for (std::int32_t r = 0; r < m.Entries(); ++r)
    if (m.Cell(r, kVarInfoName, false).Text == "x") row = r;
  ASSERT_GE(row, 0);
  m.SetEditText(row, kVarInfoGuess, "y+1");
  ASSERT_FALSE(m.Ok(false, false, 700, 400).Refused);
  m.Close();
  const std::filesystem::path file = temp_.path() / "bound.KYV";
  ASSERT_TRUE(SaveCheckedDocument(file.string(), false));

  const TempDir work;
  const CliResult r = RunKyvCli({file.string()}, work.path());
  ASSERT_EQ(r.status, kSolved) << r.err;
  EXPECT_NEAR(SolutionValues(r.out).at("x"), -4.0, 1e-5) << r.out;
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
