// PropertyFactoryTest.cpp - substance numbers to property objects, and the
// change of an equation's object for a fluid named at run time.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "PropertyTestFixture.h"
#include "TempDir.h"
#include "core/catalog/NasaSpecies.h"
#include "core/catalog/PropertyUnits.h"
#include "core/catalog/SubstanceTable.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/EquationRec.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/model/Tokens.h"
#include "core/text/StringTable.h"
#include "platform/BinaryIO.h"
#include "properties/framework/PropertyFactory.h"

namespace kyv {
namespace KYV_TEST_UID {

namespace fs = std::filesystem;

struct CreateCase {
  const char* name;
  std::int32_t number;
  Real molar_mass;  // -999: no object
  int error;
  const char* arg;
};

// Molar masses of the classes' constants: air 28.9669, N2 28.013,
// C6H14 86.172, CH3OH 32.042, H2O 18.015268 kg/kmol.
const CreateCase kCreate[] = {
    {"air", 1, 28.9669L, 0, ""},
    {"nitrogen", 12, 28.013L, 0, ""},
    {"hexane", 71, 86.172L, 0, ""},
    {"methanol", 103, 32.042L, 0, ""},
    {"steam, registered by the fluids", 26, 18.015268L, 0, ""},
    {"fluid not yet", 95, kNoProperty, kErrSubstanceNotYet, "R423A"},
    {"moist air, registered by the substances", 2, 28.967L, 0, ""},
    {"beyond the table", 1001, kNoProperty, 0, ""},
};

class PropertyFactoryTest : public PropertyTest {};

TEST_F(PropertyFactoryTest, CreatesTheClassOfEachNumber) {
  for (const CreateCase& c : kCreate) {
    SCOPED_TRACE(c.name);
    ClearError();
    std::unique_ptr<PropertyObject> o = CreatePropertyObject(c.number);
    EXPECT_EQ(ErrorNumber(), c.error);
    if (c.error != 0) {
      EXPECT_EQ(G().MessageArgs[0], c.arg);
    }
    if (c.molar_mass == kNoProperty) {
      EXPECT_EQ(o, nullptr);
      continue;
    }
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->SubstanceNo, c.number);
    EXPECT_EQ(o->MolarMass(), c.molar_mass);
    EXPECT_TRUE(G().SubstanceTable[c.number].InUse);
  }
}

// 1000, the solids and liquids stored as tables, is one class for every
// table (which its list position names); it has no table entry to mark.
TEST_F(PropertyFactoryTest, NumberOneThousandIsTheTableSubstance) {
  ClearError();
  std::unique_ptr<PropertyObject> o = CreatePropertyObject(1000);
  ASSERT_NE(o, nullptr);
  EXPECT_EQ(ErrorNumber(), 0);
  EXPECT_EQ(o->SubstanceNo, 1000);
  EXPECT_EQ(o->HelpContext, 0);
  EXPECT_EQ(o->isIdealGas(), -1);
}

// Numbers up to 79 carry their entry's help context, higher ones none.
TEST_F(PropertyFactoryTest, HelpContextOnlyUpTo79) {
  G().SubstanceTable[12].HelpContext = 4321;
  G().SubstanceTable[103].HelpContext = 4322;
  EXPECT_EQ(CreatePropertyObject(12)->HelpContext, 4321);
  EXPECT_EQ(CreatePropertyObject(103)->HelpContext, 0);
}

// An equation whose chain holds an air object and a nitrogen object.
class FluidChangeTest : public PropertyTest {
 protected:
  void SetUp() override {
    PropertyTest::SetUp();
    eqn_.PropFuncs.push_back(CreatePropertyObject(1));
    eqn_.PropFuncs.push_back(CreatePropertyObject(12));
    first_ = Object(0);
    first_->CodeCharNo = kTokEnthalpy;
    first_->NIndVar = 2;
    first_->VarType = {kInT, kInP, 0};
  }
  PropertyObject* Object(std::size_t i) {
    return static_cast<PropertyObject*>(eqn_.PropFuncs[i].get());
  }
  EquationRec eqn_;
  PropertyObject* first_ = nullptr;
};

TEST_F(FluidChangeTest, ReplacesTheObjectInItsChain) {
  PropertyObject* o = first_;
  ChangeFluidByName(StoreStringValue("  co2 "), eqn_, o);
  ASSERT_FALSE(HasError());
  EXPECT_EQ(o, Object(0));
  EXPECT_EQ(o->SubstanceNo, 9);
  EXPECT_EQ(o->MolarMass(), 44.01L);
  EXPECT_EQ(o->CodeCharNo, kTokEnthalpy);
  EXPECT_EQ(o->NIndVar, 2);
  EXPECT_EQ(o->VarType[1], kInP);
  EXPECT_EQ(Object(1)->SubstanceNo, 12);
}

TEST_F(FluidChangeTest, UnknownNameChangesNothing) {
  PropertyObject* o = first_;
  ChangeFluidByName(StoreStringValue("unobtainium"), eqn_, o);
  EXPECT_EQ(ErrorNumber(), kErrUnknownSubstance);
  EXPECT_EQ(G().MessageArgs[0], "UNOBTAINIUM");
  EXPECT_EQ(o, first_);
  EXPECT_EQ(Object(0), first_);
}

TEST_F(FluidChangeTest, ObjectOutsideTheChainIsError353) {
  std::unique_ptr<PropertyObject> stray = CreatePropertyObject(1);
  PropertyObject* o = stray.get();
  ChangeFluidByName(StoreStringValue("N2"), eqn_, o);
  EXPECT_EQ(ErrorNumber(), kErrPropertyAllocation);
  EXPECT_EQ(o, stray.get());
}

// The one-entry name cache must not outlive a change of the substance
// list: a rebuilt table or an added fluid may give a name another number.
TEST_F(FluidChangeTest, NameCacheIsClearedWhenTheSubstanceListChanges) {
  PropertyObject* o = first_;
  ChangeFluidByName(StoreStringValue("CO2"), eqn_, o);
  ASSERT_EQ(G().FluidNameCacheName, "CO2");
  BuildSubstanceTable();
  EXPECT_EQ(G().FluidNameCacheNo, -1);
  EXPECT_TRUE(G().FluidNameCacheName.empty());

  ChangeFluidByName(StoreStringValue("CO2"), eqn_, o);
  ASSERT_EQ(G().FluidNameCacheName, "CO2");
  TempDir dir;
  const auto file = dir.path() / "MyGas.idg";
  std::ofstream(file) << "MyGas\n";
  AddLibraryFluid(file);
  ASSERT_FALSE(HasError());
  EXPECT_TRUE(G().FluidNameCacheName.empty());
}

// A NASA species added to the table on its first use changes the list as
// well.
TEST_F(FluidChangeTest, NameCacheIsClearedWhenANasaSpeciesIsAdded) {
  TempDir dir;
  G().ProgramFolder = dir.path();
  const fs::path folder = dir.path() / "UserLib" / "kyv_system";
  fs::create_directories(folder);
  ByteWriter record;
  record.PutCounted("CH2O", kNasaNameCapacity);
  record.PutZeros(kNasaRecordBytes - 1 - kNasaNameCapacity);
  const std::vector<std::uint8_t> bytes = record.Take();
  std::ofstream(folder / "Nasa.dat", std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));

  PropertyObject* o = first_;
  ChangeFluidByName(StoreStringValue("CO2"), eqn_, o);
  ASSERT_EQ(G().FluidNameCacheName, "CO2");
  const std::int32_t before = G().NSubstances;
  EXPECT_EQ(FindOrAddSubstance("CH2O"), before + 1);
  ASSERT_FALSE(HasError()) << ErrorNumber();
  EXPECT_TRUE(G().FluidNameCacheName.empty());
  EXPECT_EQ(G().FluidNameCacheNo, -1);
}

// Whether a property call converts belongs to the call: making an object,
// a substance's constant, chart data or a moist-air operation leaves it as
// it was found, on or off. A constant is in the user's units either way:
// R134a's critical temperature 374.18 K (Tillner-Roth and Baehr 1994) is
// 101.03 C.
struct LeftAsFoundCase {
  const char* name;
  std::int32_t substance;
  std::function<Real(PropertyObject&)> run;
  Real expected;  // NaN: not compared
};

class ConversionLeftAsFoundTest : public PropertyTest {
 protected:
  static Real ChartData(PropertyObject& o) {
    std::int32_t ncode = 0, n = 0;
    InfoArray info{};
    XYArrayPtr x, y;
    o.Plots(1, ncode, info, n, x, y);
    return kNoProperty;
  }
  // T = 25 C, phi = 0.5, P = 101.325 kPa.
  static PropInfoItems MoistInputs(PropertyObject& o) {
    o.Checking = false;
    o.NIndVar = 3;
    o.VarType = {kInT, kInRelHum, kInP};
    return {25.0L, 0.5L, 101.325L};
  }
};

TEST_F(ConversionLeftAsFoundTest, EnginesLeaveTheConversionAsTheyFoundIt) {
  const Real none = std::nan("");
  const LeftAsFoundCase cases[] = {
      {"making air", 1, [](PropertyObject&) { return kNoProperty; }, none},
      {"a Helmholtz fluid's constant", 47,
       [](PropertyObject& o) { return o.Tcrit(); }, 101.03L},
      {"steam's constant", 26, [](PropertyObject& o) { return o.Pcrit(); },
       none},
      {"an ideal gas's constant", 9,
       [](PropertyObject& o) { return o.Enthalpy_formation(); }, none},
      {"steam chart data", 26, ChartData, none},
      {"ideal-gas chart data", 1, ChartData, none},
      {"psychrometric chart data", 2, ChartData, none},
      {"moist air with a pressure input", 2,
       [](PropertyObject& o) { return o.AbsHum(MoistInputs(o)); }, none},
      {"moist air entropy", 2,
       [](PropertyObject& o) { return o.Entropy(MoistInputs(o)); }, none},
      {"moist air viscosity", 2,
       [](PropertyObject& o) { return o.Viscosity(MoistInputs(o)); }, none},
  };
  UseKelvinKJ();
  G().UnitInfo.TUnits = CF;
  for (const LeftAsFoundCase& c : cases) {
    for (const bool found : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (found ? ", found on" : ", found off"));
      ClearError();
      SetPropertyConversion(found);
      std::unique_ptr<PropertyObject> o = CreatePropertyObject(c.substance);
      ASSERT_NE(o, nullptr);
      const Real r = c.run(*o);
      EXPECT_EQ(PropertyUnitsConverted(), found);
      if (!std::isnan(c.expected)) {
        EXPECT_NEAR(r, c.expected, 0.01L);
      }
      SetPropertyConversion(false);
    }
  }
}

}  // namespace
}  // namespace kyv
