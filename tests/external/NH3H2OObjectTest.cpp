// NH3H2OObjectTest.cpp - the ammonia-water property object against a
// stand-in procedure that counts its calls (routines/FakeNH3H2O.cc): the
// combination codes, the held-call shortcut, messages, exceptions, unit
// systems and the liquid correlations.
#include "properties/substances/NH3H2O.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>

#include "RoutineFiles.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/settings/IncompressibleFolders.h"
#include "external/ExternalLoaders.h"
#include "properties/framework/PropertyFactory.h"
#include "properties/framework/PropertyTestFixture.h"
#include "properties/substances/AmmoniaWaterRecs.h"

namespace kyv {
namespace KYV_TEST_UID {

// Selects the ammonia-water object in CreatePropertyObject.
constexpr std::int32_t kAmmoniaWater = 158;
const char* const kCombinationText =
    "Ammonia-water properties cannot be determined with this combination "
    "of input parameters.  See the online help.";

class NH3H2OObject : public PropertyTest {
 protected:
  void SetUp() override {
    PropertyTest::SetUp();
    UseKelvinKJ();
    // Must come before the object is created: without the procedure in the lists, construction
    // reports kErrExternalProcNotFound and the check of ErrorNo below would fail.
    LoadExternalRoutineFile(RoutineFile("nh3h2o/NH3H2O.dlp"));
    object_ = CreatePropertyObject(kAmmoniaWater);
    ASSERT_NE(object_, nullptr);
    ASSERT_EQ(G().ErrorNo, 0);
  }

  // Returns the record in the live list, so the count read through it is current. If the name is
  // missing, an empty static record stands in and the reference stays valid.
  ExternalProcedureRec& Procedure() {
    for (auto& p : G().External.Procedures)
      if (p.UCName == "NH3H2O") return p;
    static ExternalProcedureRec none;
    return none;
  }
  int Calls() { return CallsCounted(Procedure()); }

  // Passes the property as a member pointer, so one helper serves the different properties; codes
  // and values are matched by position.
  template <class Op>
  Real Get(Op op, std::initializer_list<std::int32_t> codes,
           std::initializer_list<Real> values) {
    return Call(*object_, op, codes, values);
  }

  std::unique_ptr<PropertyObject> object_;
};

// The inputs may come in any of the orders listed; they are sorted by kind, and the kinds form the
// digits of the code: 1 for T, 2 for P, 3 for x, 4 for h. So P, T, x = 500, 350, 0.4 becomes code
// 123 with the values 350, 5, 0.4, where 500 kPa has turned into 5 bar.
TEST_F(NH3H2OObject, InputsMakeTheCodeAndTheProcedureUnits) {
  struct Case {
    const char* what;
    std::initializer_list<std::int32_t> codes;
    std::initializer_list<Real> values;
    std::int32_t code;       // expected combination code, 0: not checked
    Real in1, in2, in3;      // its values in K, bar, kg/kg, kJ/kg
    std::int32_t error;      // expected error, 0 none
    const char* text;        // free text of error 100
  };
  const Case cases[] = {
      {"P,T,x", {kInP, kInT, kInAmmoniaX}, {500, 350, 0.4L}, 123, 350, 5, 0.4L, 0, ""},
      {"x,P,T", {kInAmmoniaX, kInP, kInT}, {0.4L, 500, 350}, 123, 350, 5, 0.4L, 0, ""},
      {"P,x,h", {kInP, kInAmmoniaX, kInH}, {500, 0.4L, 100}, 234, 5, 0.4L, 100, 0, ""},
      {"h,x,P", {kInH, kInAmmoniaX, kInP}, {100, 0.4L, 500}, 234, 5, 0.4L, 100, 0, ""},
      {"T,P,h", {kInT, kInP, kInH}, {350, 500, 100}, 124, 0, 0, 0, kErrFreeText,
       kCombinationText},
      {"x = 1.2", {kInT, kInP, kInAmmoniaX}, {350, 500, 1.2L}, 0, 0, 0, 0,
       kErrFreeText, "Mass fraction (x) must be between 0 and 1"},
      {"q = -0.1", {kInT, kInP, kInX}, {350, 500, -0.1L}, 0, 0, 0, 0,
       kErrQualityRange, ""},
      {"two inputs", {kInT, kInP}, {350, 500}, 0, 0, 0, 0, kErrFreeText,
       "Illegal inputs specified for NH3H2O"},
      {"wet bulb", {kInT, kInP, kInWetBulb}, {350, 500, 300}, 0, 0, 0, 0,
       kErrFreeText, "Illegal inputs specified for NH3H2O"},
  };
  for (const Case& c : cases) {
    ClearError(G());
    const int before = Calls();
    // The quality is none of these inputs.
    const Real q = Get(&PropertyObject::Quality, c.codes, c.values);
    const AmmoniaWaterArea& a = AmmoniaWaterRecords();
    // The code is compared for T, P, h too: 124 is formed first and then refused as a combination
    // the object does not support.
    if (c.code != 0) {
      EXPECT_EQ(a.Code, c.code) << c.what;
    }
    EXPECT_EQ(G().ErrorNo, c.error) << c.what;
    if (c.error == kErrFreeText) {
      EXPECT_EQ(G().ErrorText, c.text) << c.what;
    }
    // Bad input has to be caught before the procedure is reached, so the result is -999 and the
    // call count has not moved.
    if (c.error != 0) {
      EXPECT_EQ(q, -999.0L) << c.what;
      EXPECT_EQ(Calls(), before) << c.what;
      continue;
    }
    // The tolerance leaves room for rounding in the unit conversion.
    EXPECT_NEAR(a.Inputs[0], c.in1, 1e-12L) << c.what;
    EXPECT_NEAR(a.Inputs[1], c.in2, 1e-12L) << c.what;
    EXPECT_NEAR(a.Inputs[2], c.in3, 1e-12L) << c.what;
  }
}

// Pressure is asked for while it is also an input. The object answers with an error and a help
// topic instead of handing the input back, and the procedure is not called.
TEST_F(NH3H2OObject, OwnInputAsResultIsErrorWithoutACall) {
  const int before = Calls();
  EXPECT_EQ(Get(&PropertyObject::Pressure, {kInT, kInP, kInAmmoniaX},
                {350, 500, 0.4L}),
            -999.0L);
  EXPECT_EQ(G().ErrorNo, kErrInputIsOutput);
  EXPECT_EQ(G().NextHelpContext, 129);
  EXPECT_EQ(Calls(), before);
}

// Two identical calls reach the procedure once, a third again; the held
// call's results follow the units in force when they are read.
TEST_F(NH3H2OObject, RepeatedCallIsHeldOnceInTheCurrentUnits) {
  const int before = Calls();
  // Pressure, mass fraction and enthalpy do not depend on the temperature unit, so the change of
  // TUnits below leaves the inputs identical and can affect the result alone.
  const auto T = [&] {
    return Get(&PropertyObject::Temperature, {kInP, kInAmmoniaX, kInH},
               {500, 0.4L, 100});
  };
  EXPECT_NEAR(T(), 350.0L, 1e-9L);
  G().UnitInfo.TUnits = CF;
  // Answered from the held call, yet in Celsius: 350 - 273.15 = 76.85. Results therefore have to
  // be held in fixed units and converted when read.
  EXPECT_NEAR(T(), 350.0L - 273.15L, 1e-9L);
  EXPECT_EQ(Calls(), before + 1);
  EXPECT_NEAR(T(), 350.0L - 273.15L, 1e-9L);
  // The held results served one repeat; the third request reaches the procedure although nothing
  // changed since the second.
  EXPECT_EQ(Calls(), before + 2);
  EXPECT_EQ(G().ErrorNo, 0);
}

TEST_F(NH3H2OObject, ProcedureMessagesAndFailures) {
  struct Case {
    const char* what;
    Real pick;              // third input, read by the stand-in
    std::int32_t error;
    std::string text;
    bool result_stands;
  };
  const std::string raised =
      "An unresolvable error was encountered while trying to access "
      "NH3H2O.  Check to ensure that the inputs to this external routine "
      "are correct.";
  const Case cases[] = {
      {"warning", 0.77L, 0, "", true},
      {"message with mode 0", 0.66L, kErrFreeText, "fake error", false},
      {"exception", 0.55L, kErrFreeText, raised, false},
      {"not a number", 0.33L, kErrFreeText, raised, false},
      {"x above 1", 0.44L, kErrFreeText,
       "The calculated mass fraction is not between 0 and 1.  The specified "
       "state may not exist. Check the inputs",
       false},
  };
  for (const Case& c : cases) {
    ClearError(G());
    // Without this the warning count below could include warnings from earlier work.
    G().WarningList.clear();
    const Real v = Get(&PropertyObject::Volume, {kInT, kInP, kInAmmoniaX},
                       {350, 500, c.pick});
    EXPECT_EQ(G().ErrorNo, c.error) << c.what;
    if (c.error == kErrFreeText) {
      EXPECT_EQ(G().ErrorText, c.text) << c.what;
    }
    if (c.result_stands) {
      EXPECT_NEAR(v, 0.002L, 1e-12L) << c.what;
      // One warning for the one call: the text must be neither lost nor added twice.
      EXPECT_EQ(std::count(G().WarningList.begin(), G().WarningList.end(),
                           "fake warning"),
                1)
          << c.what;
      continue;
    }
    EXPECT_EQ(v, -999.0L) << c.what;
    // Nothing of a failed call is reused: the same call reaches it again.
    ClearError(G());
    // Taken after the failed call, so the difference of one belongs to the repeat alone. After a
    // success such a repeat would have been answered from the held results.
    const int before = Calls();
    (void)Get(&PropertyObject::Volume, {kInT, kInP, kInAmmoniaX},
              {350, 500, c.pick});
    EXPECT_EQ(Calls(), before + 1) << c.what;
  }
}

// Leaves out the loading of the procedure, so the object is created with none in the lists.
class NH3H2OWithoutProcedure : public PropertyTest {};

TEST_F(NH3H2OWithoutProcedure, ConstructionAndCallsGive382) {
  // Starts from false, so that finding true after construction shows the constructor sets it, even
  // though the procedure is missing.
  IncompressibleSubstances().UsesSystemLibrary = false;
  const auto o = CreatePropertyObject(kAmmoniaWater);
  // A missing procedure is reported through ErrorNo; the object is still returned, so callers must
  // look at the error and not at the pointer.
  ASSERT_NE(o, nullptr);
  EXPECT_EQ(G().ErrorNo, kErrExternalProcNotFound);
  EXPECT_EQ(G().MessageArgs[0], "NH3H2O");
  EXPECT_TRUE(IncompressibleSubstances().UsesSystemLibrary);
  // Clears the constructor's error, so that the one checked at the end comes from the enthalpy
  // call.
  ClearError(G());
  UseKelvinKJ();
  EXPECT_EQ(Call(*o, &PropertyObject::Enthalpy, {kInT, kInP, kInAmmoniaX},
                 {350, 500, 0.4L}),
            -999.0L);
  EXPECT_EQ(G().ErrorNo, kErrExternalProcNotFound);
  // The setting is shared state that outlives this test, so it is put back.
  IncompressibleSubstances().UsesSystemLibrary = false;
}

// The same state in three unit systems must reach the procedure as 350 K and 5 bar. For the
// English row, (170.33 + 459.67) / 1.8 = 350 K and 72.51887 / 14.50377 = 5 bar; the enthalpy goes
// the other way, 100 / 2.326 = 42.99 Btu/lb.
TEST_F(NH3H2OObject, UnitSystemsReachTheProcedureAlike) {
  struct Case {
    const char* what;
    UnitSystem units;
    TemperatureUnits t;
    PressureUnits p;
    Real T, P;      // 350 K and 5 bar in these units
    Real h;         // the stand-in's 100 kJ/kg in these units
  };
  const Case cases[] = {
      {"C, kPa", SI, CF, kP, 76.85L, 500, 100},
      {"K, bar", SI, KR, baratm, 350, 5, 100},
      {"F, psia", Eng, CF, kP, 170.33L, 72.51887L, 100 / 2.326L},
  };
  for (const Case& c : cases) {
    ClearError(G());
    G().UnitInfo.Units = c.units;
    G().UnitInfo.TUnits = c.t;
    G().UnitInfo.PUnits = c.p;
    const Real h = Get(&PropertyObject::Enthalpy, {kInT, kInP, kInAmmoniaX},
                       {c.T, c.P, 0.4L});
    ASSERT_EQ(G().ErrorNo, 0) << c.what;
    const AmmoniaWaterArea& a = AmmoniaWaterRecords();
    EXPECT_NEAR(a.Inputs[0], 350.0L, 1e-9L) << c.what;
    // Wider than the temperature's tolerance because the psia value is given to seven digits.
    EXPECT_NEAR(a.Inputs[1], 5.0L, 1e-6L) << c.what;
    EXPECT_NEAR(h, c.h, 1e-3L) << c.what;
  }
}

TEST_F(NH3H2OObject, LiquidCorrelationsNeedTheirPhase) {
  // Code 128 echoes the quality: 0 is liquid enough, 0.01 is not.
  const Real mu = Get(&PropertyObject::Viscosity, {kInT, kInP, kInX},
                      {350, 500, 0.0L});
  EXPECT_EQ(G().ErrorNo, 0);
  // A range for the order of magnitude, not a reference value: the point here is that the
  // correlation answers for a quality of 0.
  EXPECT_GT(mu, 1e-4L);
  EXPECT_LT(mu, 1e-3L);
  EXPECT_EQ(Get(&PropertyObject::Viscosity, {kInT, kInP, kInX},
                {350, 500, 0.01L}),
            -999.0L);
  EXPECT_EQ(G().ErrorText,
            "Viscosity is only valid for liquid solutions of ammonia-water");
  // Each refusal is checked by its text, so the error before it is cleared first.
  ClearError(G());
  EXPECT_EQ(Get(&PropertyObject::Conductivity, {kInT, kInP, kInX},
                {350, 500, 0.5L}),
            -999.0L);
  EXPECT_EQ(G().ErrorText,
            "Conductivity is only valid for liquid solutions of ammonia-water");
  ClearError(G());
  // Liquid (q = -100) has no surface tension here.
  EXPECT_EQ(Get(&PropertyObject::SurfaceTension, {kInT, kInP, kInAmmoniaX},
                {350, 500, 0.4L}),
            -999.0L);
  EXPECT_EQ(G().ErrorText, "SurfaceTension is only valid for saturated solutions.");
}

// Saturated liquid (code 138, q = 0) at 293.15 K: water's surface tension
// at x = 0 (IAPWS R1-76: 72.74 mN/m) and ammonia's correlation at x = 1
// (0.1028 (1 - T/405.4)^1.211 - 0.09453 (1 - T/405.4)^5.585 N/m).
TEST_F(NH3H2OObject, SurfaceTensionEndsAreThePureFluids) {
  const Real water = Get(&PropertyObject::SurfaceTension,
                         {kInT, kInAmmoniaX, kInX}, {293.15L, 0.0L, 0.0L});
  // 72.74 mN/m is 0.07274 N/m; the tolerance of 1e-4 N/m is 0.1 mN/m.
  EXPECT_EQ(G().ErrorNo, 0);
  EXPECT_NEAR(water, 0.07274L, 1e-4L);
  // About 0.2769. The two terms are then 0.02171 and 0.00007, so the expected value is near 0.0216
  // N/m.
  const Real t = 1.0L - 293.15L / 405.4L;
  const Real ammonia_ref =
      0.1028L * std::pow(t, 1.211L) - 0.09453L * std::pow(t, 5.585L);
  const Real ammonia = Get(&PropertyObject::SurfaceTension,
                           {kInT, kInAmmoniaX, kInX}, {293.15L, 1.0L, 0.0L});
  EXPECT_EQ(G().ErrorNo, 0);
  EXPECT_NEAR(ammonia, ammonia_ref, 1e-4L);
}

// Properties the object does not provide answer -999 and name themselves in the message. The name
// is the one shown to the user, so it can differ from the method's, as "SpecHeat (Cp)" does for
// SpecHeat.
TEST_F(NH3H2OObject, FixedAnswers) {
  EXPECT_EQ(object_->isIdealGas(), -3.0L);
  struct Case {
    const char* name;
    Real (PropertyObject::*op)(const PropInfoItems&);
  };
  const Case cases[] = {{"SpecHeat (Cp)", &PropertyObject::SpecHeat},
                        {"Cv", &PropertyObject::CVF},
                        {"Prandtl", &PropertyObject::Prandtl},
                        {"SoundSpeed", &PropertyObject::SoundSpeed},
                        {"VolExpCoef", &PropertyObject::VolExpCoef}};
  for (const Case& c : cases) {
    ClearError(G());
    EXPECT_EQ(Get(c.op, {kInT, kInP, kInAmmoniaX}, {350, 500, 0.4L}), -999.0L);
    EXPECT_EQ(G().ErrorNo, kErrNotImplementedFor) << c.name;
    EXPECT_EQ(G().MessageArgs[0], c.name);
    EXPECT_EQ(G().MessageArgs[1], "NH3H2O");
  }
  ClearError(G());
  // Takes no inputs, so it is called on the object directly instead of through Get.
  EXPECT_EQ(object_->MolarMass(), -999.0L);
  EXPECT_EQ(G().MessageArgs[0], "MolarMass");
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
