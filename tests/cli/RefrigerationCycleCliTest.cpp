// RefrigerationCycleCliTest.cpp - ammonia under its refrigerant number.
// The refrigeration cycles of examples/ are checked with every other
// example against the values they carry (CheckedModelsCliTest).
#include <gtest/gtest.h>

#include <string>

#include "CliDocumentFixture.h"

namespace kyv {
namespace KYV_TEST_UID {

class AmmoniaCli : public CliDocumentFixture {};

TEST_F(AmmoniaCli, RefrigerantNumberIsTheSameFluid) {
  const CliResult r = Solve(std::string(kSIKelvin) +
                            "a = Enthalpy(R717, T=300, P=500)\n"
                            "b = Enthalpy(Ammonia, T=300, P=500)\n"
                            "d = a - b\n");
  ASSERT_EQ(r.status, kSolved) << r.err << r.out;
  EXPECT_EQ(SolutionValues(r.out).at("d"), 0.0);
}

}  // namespace
}  // namespace kyv
