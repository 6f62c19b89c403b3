// VarInfoRenameCliTest.cpp - variables renamed in the Variable Information
// dialog's model, the document solved and saved, and kyv-cli solving the
// saved document to the same values under the new names.
#include <gtest/gtest.h>

#include <string>

#include "CliDocumentFixture.h"
#include "ProgramFixture.h"
#include "app/DocumentCommands.h"
#include "compiler/CompileDriver.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "entry/EngineEntry.h"
#include "varinfo/VarInfoModel.h"

namespace kyv {
namespace KYV_TEST_UID {

class VarInfoRenameCliTest : public ProgramTest {};

// x^2 = 16 has the roots -4 and 4: the guess -3 of x leads to -4 and must
// survive the rename; T[] becomes Y[] and M's a becomes a2.
TEST_F(VarInfoRenameCliTest, RenamedDocumentSolvesTheSame) {
  SetEquations(
      "MODULE M(a : b)\n  b = 2*a {a doubled}\nEND\n"
      "x^2 = 16\n"
      "DUPLICATE i=1,3\n  T[i] = i*x\nEND\n"
      "CALL M(T[2] : z)\n");
  CompileEquations(/*ShowSummary=*/false, /*SolveRequest=*/false);
  ASSERT_FALSE(HasError()) << ErrorNumber();
  VarInfoModel m;
  m.Open({});
  m.SetShowArrays(false);
  auto type_name = [&](const std::string& row, const std::string& name) {
    for (std::int32_t r = 0; r < m.Entries(); ++r)
      if (m.Cell(r, kVarInfoName, false).Text == row)
        m.SetEditText(r, kVarInfoName, name);
  };
  for (std::int32_t r = 0; r < m.Entries(); ++r)
    if (m.Cell(r, kVarInfoName, false).Text == "x")
      m.SetEditText(r, kVarInfoGuess, "-3");
  type_name("x", "Xnew");
  type_name("T[]", "Y[]");
  for (std::size_t i = 0; i < m.Items().size(); ++i)
    if (m.Items()[i].Caption == "Module M")
      m.SelectItem(static_cast<std::int32_t>(i));
  type_name("a", "a2");
  const VarInfoOkResult ok = m.Ok(false, false, 700, 400);
  ASSERT_FALSE(ok.StayOpen);
  ASSERT_TRUE(ok.TextChanged);
  m.Close();
  EXPECT_EQ(G().EquationsText.Text,
            "MODULE M(a2 : b)\n  b = 2*a2 {a doubled}\nEND\n"
            "Xnew^2 = 16\n"
            "DUPLICATE i=1,3\n  Y[i] = i*Xnew\nEND\n"
            "CALL M(Y[2] : z)\n");
  CompileAndSolve(/*show_summary=*/false, /*solve_request=*/true);
  ASSERT_FALSE(HasError()) << ErrorNumber();
  const std::filesystem::path file = temp_.path() / "renamed.KYV";
  ASSERT_TRUE(SaveCheckedDocument(file.string(), false));

  const TempDir work;
  const CliResult r = RunKyvCli({file.string()}, work.path());
  ASSERT_EQ(r.status, kSolved) << r.err;
  const auto values = SolutionValues(r.out);
  EXPECT_NEAR(values.at("Xnew"), -4.0, 1e-5) << r.out;
  EXPECT_NEAR(values.at("Y[3]"), -12.0, 1e-5) << r.out;
  EXPECT_NEAR(values.at("z"), -16.0, 1e-5) << r.out;
  EXPECT_EQ(values.count("x"), 0u) << r.out;
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
