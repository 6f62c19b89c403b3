// XyleneFamilyTest.cpp - the xylene family beyond the checks every fluid
// passes (FluidChecksTest): the ancillaries at the critical temperature,
// fields that the equation does not read, and the enthalpies of fusion and
// Lennard-Jones parameters the classes store.
#include <gtest/gtest.h>

#include <memory>

#include "core/messages/ErrorNumbers.h"
#include "core/model/ErrorState.h"
#include "properties/framework/PropertyTestFixture.h"
#include "properties/helmholtz/fluids/XyleneFamily.h"

namespace kyv {
namespace KYV_TEST_UID {

class XyleneFamilyTest : public PropertyTest {
 protected:
  void SetUp() override {
    PropertyTest::SetUp();
    UseKelvinKJ(Molar);
  }
};

struct Member {
  const char* name;
  std::unique_ptr<o_xylene> (*make)();
  Real enthalpy_of_fusion;  // [kJ/kmol], 0: none
  bool has_lennard_jones;
};

template <class Fluid>
std::unique_ptr<o_xylene> MakeMember() {
  return std::make_unique<Fluid>();
}

// The enthalpies of fusion are per kmol (once stored per mol); p-xylene's
// is its own 17.11 kJ/mol, not ethylbenzene's 9.2 (CRC Handbook).
const Member kMembers[] = {
    {"o-xylene", MakeMember<o_xylene>, 13600.0L, false},
    {"p-xylene", MakeMember<p_xylene>, 17110.0L, true},
    {"ethylbenzene", MakeMember<ethylbenzene>, 9200.0L, false},
    {"m-xylene", MakeMember<m_xylene>, 0.0L, true},
};

TEST_F(XyleneFamilyTest, AncillariesMeetAtTheCriticalPoint) {
  for (const Member& m : kMembers) {
    SCOPED_TRACE(m.name);
    auto f = m.make();
    EXPECT_EQ(f->PSat(f->TCC, 0.0L), f->PCC);
    EXPECT_EQ(f->PSat(f->TCC + 10.0L, 0.0L), f->PCC);
    EXPECT_NEAR(f->rho_f(f->TCC), 1.0L / f->VCC, 1E-12L);
    EXPECT_NEAR(f->rho_g(f->TCC), 1.0L / f->VCC, 1E-12L);
    EXPECT_LT(f->PSat(0.9L * f->TCC, 0.0L), f->PCC);
  }
}

TEST_F(XyleneFamilyTest, EnthalpyOfFusionAndLennardJonesParameters) {
  for (const Member& m : kMembers) {
    SCOPED_TRACE(m.name);
    auto f = m.make();
    ClearError();
    const Real h = f->enthalpyoffusion();
    if (m.enthalpy_of_fusion > 0.0L) {
      EXPECT_EQ(h, m.enthalpy_of_fusion);
      EXPECT_FALSE(HasError());
    } else {
      EXPECT_TRUE(IsError(kErrPropertyData));
    }
    ClearError();
    f->LJ_ek();
    EXPECT_EQ(IsError(kErrPropertyData), !m.has_lennard_jones);
  }
}

// vx[4] = 0: whatever ux[4] holds, its term adds nothing.
TEST_F(XyleneFamilyTest, EthylbenzeneIgnoresItsFourthTemperature) {
  ethylbenzene f;
  const Real tau = 1.3L;
  const Real delta = 0.7L;
  const Real phi = f.Phi_id(tau, delta);
  const Real phi_t = f.dPhi_id_tau(tau, delta);
  const Real phi_tt = f.dPhi_id_tau_tau(tau, delta);
  for (Real u : {1.0L, 250.0L, 5000.0L}) {
    f.ux[4] = u;
    EXPECT_EQ(f.Phi_id(tau, delta), phi);
    EXPECT_EQ(f.dPhi_id_tau(tau, delta), phi_t);
    EXPECT_EQ(f.dPhi_id_tau_tau(tau, delta), phi_tt);
  }
}

// m-xylene's fifteen terms leave row 16 and the Gaussian fields at 0, and
// its residual part does not read them.
TEST_F(XyleneFamilyTest, MXyleneLeavesItsUnusedFieldsZero) {
  m_xylene f;
  EXPECT_EQ(f.ax[16], 0.0L);
  EXPECT_EQ(f.tx[16], 0.0L);
  EXPECT_EQ(f.dx[16], 0);
  for (std::size_t k = 0; k < 4; ++k) {
    EXPECT_EQ(f.etax[k], 0.0L);
    EXPECT_EQ(f.betax[k], 0.0L);
    EXPECT_EQ(f.gammax[k], 0.0L);
    EXPECT_EQ(f.epsx[k], 0.0L);
  }
  EXPECT_EQ(f.DELTAH_Fusion, 0.0L);
  const Real phir = f.phi_res(1.1L, 0.9L);
  f.ax[16] = 5.0L;
  f.tx[16] = 1.0L;
  f.dx[16] = 2;
  f.etax = {1.0L, 1.0L, 1.0L, 1.0L};
  EXPECT_EQ(f.phi_res(1.1L, 0.9L), phir);
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
