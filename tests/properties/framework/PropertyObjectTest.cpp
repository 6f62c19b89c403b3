// PropertyObjectTest.cpp - the answers of the base class for a property
// the substance does not have: error 215 (its argument written always or
// only with the error), 118 in every case, and their behaviour in checking
// mode and over a pending error.
#include <gtest/gtest.h>

#include <string>

#include "PropertyTestFixture.h"
#include "core/errors/Messages.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"

namespace kyv {
namespace KYV_TEST_UID {

using Op = Real (PropertyObject::*)(const PropInfoItems&);

// How a default answer treats the error number and argument 1.
enum class Kind {
  Unavailable,       // 215, argument always written
  UnavailableQuiet,  // 215, argument written only with the error
  NotApplicable,     // 118 in every case
};

struct DefaultCase {
  const char* name;
  Op op;
  Kind kind;
  const char* arg;
};

const DefaultCase kDefaults[] = {
    {"Pressure", &PropertyObject::Pressure, Kind::Unavailable, "Pressure"},
    {"Viscosity", &PropertyObject::Viscosity, Kind::Unavailable, "Viscosity"},
    {"SurfaceTension", &PropertyObject::SurfaceTension, Kind::Unavailable,
     "Surface tension"},
    {"YoungsModulus", &PropertyObject::YoungsModulus, Kind::UnavailableQuiet,
     "YoungsModulus"},
    {"ElectricalResistivity", &PropertyObject::ElectricalResistivity,
     Kind::UnavailableQuiet, "ElectcricalResistitivity"},
    {"AbsHum", &PropertyObject::AbsHum, Kind::NotApplicable, "AbsSum"},
    {"WetBulb", &PropertyObject::WetBulb, Kind::NotApplicable, "Wetbulb"},
};

constexpr const char* kOldArgument = "earlier argument";

class PropertyObjectTest : public PropertyTest {};

TEST_F(PropertyObjectTest, DefaultAnswers) {
  const PropInfoItems v{1, 2, 3};
  for (const DefaultCase& c : kDefaults) {
    for (int mode = 0; mode < 3; ++mode) {
      const bool checking = mode == 1;
      const bool pending = mode == 2;
      SCOPED_TRACE(std::string(c.name) + " mode " + std::to_string(mode));
      ClearError();
      G().MessageArgs[0] = kOldArgument;
      if (pending) SetErrorNumber(G(), kErrFailedToConverge);
      PropertyObject o;
      o.Checking = checking;
      EXPECT_EQ((o.*c.op)(v), kNoProperty);
      const bool always = c.kind == Kind::NotApplicable;
      const bool raised = always || (!checking && !pending);
      const int error =
          c.kind == Kind::NotApplicable ? kErrNotApplicable : kErrPropertyData;
      const int want = raised ? error : pending ? kErrFailedToConverge : 0;
      EXPECT_EQ(ErrorNumber(), want);
      const bool written = raised || c.kind != Kind::UnavailableQuiet;
      EXPECT_EQ(G().MessageArgs[0], written ? c.arg : kOldArgument);
    }
  }
}

// Density is 1 / Volume, so a substance without volumes gives 1 / -999.
TEST_F(PropertyObjectTest, DensityIsReciprocalVolume) {
  PropertyObject o;
  EXPECT_NEAR(o.Density({1, 1, 1}), -1.0L / 999, 1e-15L);
  EXPECT_EQ(ErrorNumber(), kErrPropertyData);
  EXPECT_EQ(G().MessageArgs[0], "Volume");
}

TEST_F(PropertyObjectTest, ConstantsWithoutFluid) {
  PropertyObject o;
  EXPECT_EQ(o.isIdealGas(), 1);
  EXPECT_EQ(o.MolarMass(), kNoProperty);
  EXPECT_EQ(ErrorNumber(), kErrFluidNotSpecified);
  ClearError();
  o.Checking = true;
  o.MolarMass();
  EXPECT_FALSE(HasError());
}

}  // namespace
}  // namespace kyv
