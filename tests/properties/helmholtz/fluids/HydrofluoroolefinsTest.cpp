// HydrofluoroolefinsTest.cpp - R1234yf, R1234ze(E), R1234ze(Z) and
// R1243zf beyond the checks every fluid passes (FluidChecksTest,
// RefrigerantsTest): the vapour pressure near and above the critical
// temperature, the density ancillaries at it, and R1234yf's thermal
// conductivity with its two columns.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "core/messages/ErrorNumbers.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "properties/framework/PropertyFactory.h"
#include "properties/framework/PropertyTestFixture.h"
#include "properties/helmholtz/fluids/Hydrofluoroolefins.h"

namespace kyv {
namespace KYV_TEST_UID {

class HydrofluoroolefinsTest : public PropertyTest {
 protected:
  void SetUp() override {
    PropertyTest::SetUp();
    UseKelvinKJ();
  }
};

// The ancillary's N6/theta term lifts it to 1.2747 PCC just above TCC
// (theta held at 1e-6) and above PCC for theta below about 1.8e-4: the
// critical pressure holds it there.
TEST_F(HydrofluoroolefinsTest, R1234yfVapourPressureStopsAtTheCriticalPressure) {
  R1234yf f;
  EXPECT_EQ(f.PSat(f.TCC, 0.0L), f.PCC);
  for (Real tr : {1.0L - 1E-4L, 1.0L + 1E-7L, 1.001L, 1.2L})
    EXPECT_EQ(f.PSat(tr * f.TCC, 0.0L), f.PCC) << static_cast<double>(tr);
  // Below theta = 1.8e-4 the ancillary's own value falls again.
  EXPECT_LT(f.PSat(0.999L * f.TCC, 0.0L), f.PCC);
  EXPECT_GT(f.PSat(0.999L * f.TCC, 0.0L), 0.98L * f.PCC);
}

// Held at T/TCC = 0.999999: PCC exp(-7.2325e-6/0.999999 + ...).
TEST_F(HydrofluoroolefinsTest, R1243zfVapourPressureJustAboveTheCriticalPoint) {
  R1243zf f;
  const Real expected = f.PCC * std::exp(-7.2325E-6L / 0.999999L);
  for (Real T : {f.TCC + 0.001L, f.TCC + 30.0L}) {
    EXPECT_NEAR(f.PSat(T, 0.0L), expected, 1E-8L * f.PCC);
    EXPECT_LT(f.PSat(T, 0.0L), f.PCC);
  }
}

// Every density ancillary gives the critical density at TCC; the refined
// ones (R1234ze(E)'s liquid, both of R1243zf) then go through the
// engine's refinement, which leaves them near it.
TEST_F(HydrofluoroolefinsTest, DensityAncillariesMeetAtTheCriticalPoint) {
  const struct {
    std::int32_t substance_no;
    bool refined_f, refined_g;
  } cases[] = {{129, false, false},
               {109, true, false},
               {160, false, false},
               {165, true, true}};
  for (const auto& c : cases) {
    auto o = CreatePropertyObject(c.substance_no);
    ASSERT_NE(o, nullptr);
    GenEOS& f = dynamic_cast<GenEOS&>(*o);
    SCOPED_TRACE(c.substance_no);
    const Real rho_c = 1.0L / f.VCC;
    EXPECT_NEAR(f.rho_f(f.TCC), rho_c, (c.refined_f ? 0.1L : 1E-15L) * rho_c);
    EXPECT_NEAR(f.rho_g(f.TCC), rho_c, (c.refined_g ? 0.1L : 1E-15L) * rho_c);
    EXPECT_EQ(f.PSat(f.TCC, 0.0L), f.PCC);
  }
}

TEST_F(HydrofluoroolefinsTest, ConductivityOfSaturatedEdgesAndTwoPhase) {
  for (std::int32_t no : {129, 109}) {
    auto o = CreatePropertyObject(no);
    ASSERT_NE(o, nullptr);
    SCOPED_TRACE(no);
    for (Real x : {0.0L, 0.001L, 0.999L, 1.0L}) {
      ClearError();
      const Real k =
          Call(*o, &PropertyObject::Conductivity, {kInT, kInX}, {300.0L, x});
      EXPECT_FALSE(HasError()) << static_cast<double>(x);
      // Liquid about 0.07, vapour about 0.014 W/m-K.
      EXPECT_GT(k, 0.005L);
      EXPECT_LT(k, 0.12L);
    }
    ClearError();
    EXPECT_EQ(Call(*o, &PropertyObject::Conductivity, {kInT, kInX},
                   {300.0L, 0.5L}),
              kNoProperty);
    EXPECT_TRUE(IsError(kErrTwoPhaseState));
    EXPECT_EQ(ErrorState().MessageArgs[0], "Conductivity");
  }
}

// The correlation's column is the object's: R1234ze(E) objects use the
// second column although the operation is R1234yf's. The value at a
// known state, T and density fixed, on both bases.
struct ColumnCase {
  std::int32_t substance_no;
  Real A0, A1, A2;
  Real B1[5];
  Real B2[5];
};
const ColumnCase kColumns[] = {
    {129,
     -0.0102778L,
     0.0291098L,
     0.000860643L,
     {-0.0368219L, 0.0883226L, -0.0705909L, 0.0259026L, -0.0032295L},
     {0.0397166L, -0.077239L, 0.0664707L, -0.0249071L, 0.00336228L}},
    {109,
     -0.0103589L,
     0.0308929L,
     0.000230348L,
     {-0.0428296L, 0.0927099L, -0.0702107L, 0.0249708L, -0.00301838L},
     {0.0434288L, -0.0605844L, 0.0440187L, -0.0155082L, 0.0021019L}},
};

TEST_F(HydrofluoroolefinsTest, ConductivityUsesTheColumnOfTheObject) {
  // [K], [kPa]: gas and compressed liquid.
  const Real states[][2] = {{300.0L, 100.0L}, {250.0L, 3000.0L}};
  for (const ColumnCase& c : kColumns) {
    SCOPED_TRACE(c.substance_no);
    auto o = CreatePropertyObject(c.substance_no);
    ASSERT_NE(o, nullptr);
    GenEOS& f = dynamic_cast<GenEOS&>(*o);
    for (const auto& [T, P] : states) {
      UseKelvinKJ(Mass);
      const Real rho =
          1.0L / Call(*o, &PropertyObject::Volume, {kInT, kInP}, {T, P});
      const Real Tr = T / f.TCC;
      const Real rho_r = rho * f.VCC;
      Real expected = c.A0 + c.A1 * Tr + c.A2 * Tr * Tr;
      for (int i = 0; i < 5; ++i)
        expected += (c.B1[i] + c.B2[i] * Tr) * std::pow(rho_r, i + 1);
      EXPECT_NEAR(Call(*o, &PropertyObject::Conductivity, {kInT, kInP}, {T, P}),
                  expected, 1E-12L);
      // Per kmol: the correlation still gets kg/m3.
      UseKelvinKJ(Molar);
      EXPECT_NEAR(Call(*o, &PropertyObject::Conductivity, {kInT, kInP}, {T, P}),
                  expected, 1E-12L);
      EXPECT_FALSE(HasError());
    }
  }
}

// A class of another ID has no column.
TEST_F(HydrofluoroolefinsTest, ConductivityOfAnotherIDIsNotAvailable) {
  R1234yf f;
  f.ID = 165;
  EXPECT_EQ(f.ConductivityAt(300.0L, 5.0L), kNoProperty);
  EXPECT_TRUE(IsError(kErrPropertyData));
  EXPECT_EQ(ErrorState().MessageArgs[0], "Conductivity");
}

// No correlation of its own: the corresponding-states estimate, which
// ChungTransportTest checks; it was error 215.
TEST_F(HydrofluoroolefinsTest, R1243zfTakesTheTransportEstimate) {
  R1243zf f;
  using Op = Real (PropertyObject::*)(const PropInfoItems&);
  const struct {
    const char* name;
    Op op;
  } ops[] = {{"Viscosity", &PropertyObject::Viscosity},
             {"Conductivity", &PropertyObject::Conductivity}};
  for (const auto& op : ops) {
    SCOPED_TRACE(op.name);
    ClearError();
    EXPECT_GT(Call(f, op.op, {kInT, kInP}, {300.0L, 100.0L}), 0.0L);
    EXPECT_FALSE(HasError()) << ErrorNumber();
  }
}

}  // namespace
}  // namespace kyv
