// SolidLiquidObjectTest.cpp - solids and liquids read from lookup tables:
// small fixture tables written as .LKT files into a user library, their
// column ranges, interpolation, warnings, errors, extrapolated integrals,
// constants, the fluid change by name, and the shipped water table against
// IAPWS-95.
#include "properties/substances/SolidLiquidObject.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "LktFixture.h"
#include "TempDir.h"
#include "core/catalog/PropertyUnits.h"
#include "core/model/DocumentHooks.h"
#include "core/model/EquationRec.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/settings/IncompressibleFolders.h"
#include "core/text/StringTable.h"
#include "platform/SourceData.h"
#include "properties/framework/PropertyFactory.h"
#include "properties/framework/PropertyTestFixture.h"
#include "tables/data/LookupTableFile.h"

namespace kyv {
namespace KYV_TEST_UID {

namespace fs = std::filesystem;

constexpr Real E = kNoValue;  // an empty cell

// Density only in rows 3-8, a gap in c at row 5, u and s in rows 3-8,
// "alpha" without "beta", a solid of molar mass 50.
const std::vector<LktColumn>& Gappy() {
  static const std::vector<LktColumn> t{
      {"T", {250, 300, 350, 400, 450, 500, 550, 600, 650, 700}},
      {"Rho", {E, E, 1000, 990, 980, 970, 960, 950, E, E}},
      {"c", {1.0L, 1.1L, 1.2L, 1.3L, E, 1.5L, 1.6L, 1.7L, 1.8L, 1.9L}},
      {"k", {10, 11, 12, 13, 14, 15, 16, 17, 18, 19}},
      {"mu", {1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
      {"alpha", {1e-5L, 1e-5L, 1e-5L, 1e-5L, 1e-5L, 2e-5L, 2e-5L, 2e-5L,
                 2e-5L, 2e-5L}},
      {"u", {E, E, 100, 160, 220, 280, 340, 400, E, E}},
      {"s", {E, E, 0.3L, 0.45L, 0.6L, 0.75L, 0.9L, 1.05L, E, E}},
      {"CONSTANTS", {50, 900, 0, 200}},
  };
  return t;
}

class SolidLiquidTest : public PropertyTest {
 protected:
  void SetUp() override {
    PropertyTest::SetUp();
    ASSERT_FALSE(dir_.path().empty());
    RegisterLookupFileReader();
    G().FormatInfo.ShowWarnings = true;
    G().ProgramFolder = dir_.path() / "program";
    G().ConfigFolder = dir_.path() / "config";
    G().WorkingFolder = dir_.path();
    UseKelvinKJ();
    WriteLktFile(Library() / "Gappy.LKT", Gappy());
    WriteLktFile(Library() / "Single.LKT",
               {{"T", {400}}, {"RHO", {2000}}, {"c", {0.5L}}});
    WriteLktFile(Library() / "Lower.LKT", {{"t", {300, 400}}, {"rho", {1, 2}}});
    WriteLktFile(Library() / "Air.LKT", {{"T", {300}}, {"rho", {1}}});
    WriteLktFile(Library() / "Odd.LKT",
                 {{"T", {300, 300, 400}}, {"rho", {E, E, E}}, {"c", {1, 2, 3}}});
    ListIncompressibleSubstances();
  }
  void TearDown() override { IncompressibleSubstances() = {}; }

  fs::path Library() const {
    return dir_.path() / "program" / "USERLIB" / "KYV_SYSTEM" /
           "INCOMPRESSIBLE";
  }

  static std::unique_ptr<SolidLiquidObject> Make(const std::string& name) {
    std::unique_ptr<PropertyObject> o = CreatePropertyObject(1000);
    EXPECT_NE(o, nullptr);
    auto* table = dynamic_cast<SolidLiquidObject*>(o.release());
    EXPECT_NE(table, nullptr);
    table->ExternalStrNo = FindIncompressible(name);
    EXPECT_GT(table->ExternalStrNo, 0) << name;
    return std::unique_ptr<SolidLiquidObject>(table);
  }

  static void Clear() {
    ClearError();
    G().WarningList.clear();
  }
  static std::int32_t ErrorNo() { return ErrorState().ErrorNo; }
  static std::string Arg(int i) { return ErrorState().MessageArgs[i]; }
  static std::size_t Warnings(const std::string& part) {
    std::size_t n = 0;
    for (const std::string& w : G().WarningList)
      if (w.find(part) != std::string::npos) ++n;
    return n;
  }

  using Op = Real (PropertyObject::*)(const PropInfoItems&);
  static constexpr Op kVolume = &PropertyObject::Volume;
  static constexpr Op kSpecHeat = &PropertyObject::SpecHeat;

  TempDir dir_;
};

// Each column's range is that of its rows with values; a temperature
// outside is moved to the nearer end with a warning, one on a bound or
// within 0.1 K of a single row is not.
TEST_F(SolidLiquidTest, ColumnRangesAndTheirWarnings) {
  struct Case {
    const char* table;
    Op op;
    Real T;
    Real want;
    const char* warning;  // part of the warning, null for none
  };
  const std::vector<Case> cases{
      {"Gappy", kVolume, 350, 1 / 1000.0L, nullptr},
      {"Gappy", kVolume, 600, 1 / 950.0L, nullptr},
      {"Gappy", kVolume, 375, 1 / 995.0L, nullptr},
      {"Gappy", kVolume, 300, 1 / 1000.0L, "The allowable range is "},
      {"Gappy", kVolume, 700, 1 / 950.0L, "The temperature has been set to "},
      {"Single", kVolume, 400.05L, 1 / 2000.0L, nullptr},
      {"Single", kVolume, 401, 1 / 2000.0L, "Data are only available at "},
      {"Single", kSpecHeat, 300, 0.5L, "Data are only available at "},
  };
  for (const Case& c : cases) {
    Clear();
    auto o = Make(c.table);
    const Real r = Call(*o, c.op, {kInT}, {c.T});
    EXPECT_EQ(ErrorNo(), 0) << c.table << " " << c.T;
    EXPECT_NEAR(r, c.want, 1e-12L * c.want) << c.table << " " << c.T;
    if (c.warning == nullptr) {
      EXPECT_TRUE(G().WarningList.empty()) << c.table << " " << c.T;
    } else {
      EXPECT_EQ(Warnings(c.warning), 1u) << c.table << " " << c.T;
      EXPECT_EQ(Warnings(std::string(" of ") + c.table + " is "), 1u);
    }
  }
}

// A gap inside a column's range is bridged by the rows on either side.
TEST_F(SolidLiquidTest, GapInsideAColumnIsBridged) {
  auto o = Make("Gappy");
  for (const auto& [T, want] : std::vector<std::pair<Real, Real>>{
           {450, 1.4L}, {425, 1.35L}, {475, 1.45L}, {500, 1.5L}}) {
    Clear();
    EXPECT_NEAR(Call(*o, kSpecHeat, {kInT}, {T}), want, 1e-15L) << T;
    EXPECT_EQ(ErrorNo(), 0);
  }
  // Two rows of one temperature divide by no zero.
  auto odd = Make("Odd");
  for (const auto& [T, want] : std::vector<std::pair<Real, Real>>{
           {300, 2}, {350, 2.5L}}) {
    Clear();
    EXPECT_NEAR(Call(*odd, kSpecHeat, {kInT}, {T}), want, 1e-15L) << T;
    EXPECT_EQ(ErrorNo(), 0);
  }
}

// Making a table object marks the document as reading the system library;
// a document reset clears the mark.
TEST_F(SolidLiquidTest, UsesSystemLibraryUntilTheDocumentReset) {
  IncompressibleSubstances().UsesSystemLibrary = false;
  auto o = Make("Gappy");
  EXPECT_TRUE(IncompressibleSubstances().UsesSystemLibrary);
  RunDocumentHooks(DocumentHook::OtherDocumentState);
  EXPECT_FALSE(IncompressibleSubstances().UsesSystemLibrary);
}

TEST_F(SolidLiquidTest, InputAndColumnErrors) {
  struct Case {
    const char* table;
    Op op;
    std::int32_t code;
    std::int32_t error;
    const char* arg1;
    std::int32_t help;
  };
  const std::vector<Case> cases{
      // The temperature column must be named "T" exactly.
      {"Lower", kVolume, kInT, 833, "Temperature", 0},
      {"Gappy", &PropertyObject::Viscosity, kInP, 831, "Viscosity", 397},
      {"Gappy", &PropertyObject::SurfaceTension, kInT, 833, "Surface tension",
       0},
      // Neither "beta" nor "alpha".
      {"Single", &PropertyObject::VolExpCoef, kInT, 833,
       "Volumetric expansion coefficient", 0},
      {"Single", &PropertyObject::LinearExpCoef, kInT, 833,
       "Linear expansion coefficient", 0},
      {"Gappy", &PropertyObject::Enthalpy, kInT, 832, "Gappy", 0},
      // A column without values.
      {"Odd", kVolume, kInT, 833, "Density", 0},
  };
  for (const Case& c : cases) {
    Clear();
    G().NextHelpContext = 0;
    auto o = Make(c.table);
    EXPECT_EQ(Call(*o, c.op, {c.code}, {400}), kNoProperty) << c.arg1;
    EXPECT_EQ(ErrorNo(), c.error) << c.arg1;
    EXPECT_EQ(Arg(0), c.arg1);
    if (c.error == 833) {
      EXPECT_EQ(Arg(1), c.table);
    }
    if (c.help != 0) {
      EXPECT_EQ(G().NextHelpContext, c.help);
    }
  }
}

TEST_F(SolidLiquidTest, ConductivityTakesAnyInputAsTheTemperature) {
  auto o = Make("Gappy");
  Clear();
  EXPECT_NEAR(Call(*o, &PropertyObject::Conductivity, {kInP}, {425}), 13.5L,
              1e-15L);
  EXPECT_EQ(ErrorNo(), 0);
}

TEST_F(SolidLiquidTest, ExpansionCoefficientFromTheOtherColumn) {
  auto o = Make("Gappy");
  Clear();
  EXPECT_NEAR(Call(*o, &PropertyObject::VolExpCoef, {kInT}, {300}), 3e-5L,
              1e-18L);
  EXPECT_EQ(ErrorNo(), 0);
}

// Outside the range of u and s the value runs on with the specific heat at
// the supplied temperature, which its own column clamps with its own
// warning.
TEST_F(SolidLiquidTest, IntegratedPropertiesExtrapolate) {
  struct Case {
    Op op;
    Real T;
    Real want;
    const char* extrapolated;
    std::size_t cp_warnings;
  };
  const std::vector<Case> cases{
      {&PropertyObject::IntEnergy, 200, 100 + (200 - 350) * 1.0L,
       "specific internal energy of Gappy", 1},
      {&PropertyObject::IntEnergy, 320, 100 + (320 - 350) * 1.14L,
       "specific internal energy of Gappy", 0},
      {&PropertyObject::Entropy, 800, 1.05L + 1.9L * std::log(800.0L / 600),
       "specific entropy of Gappy", 1},
      {&PropertyObject::IntEnergy, 425, 190, nullptr, 0},
  };
  for (const Case& c : cases) {
    Clear();
    auto o = Make("Gappy");
    const Real r = Call(*o, c.op, {kInT}, {c.T});
    EXPECT_EQ(ErrorNo(), 0) << c.T;
    EXPECT_NEAR(r, c.want, 1e-12L) << c.T;
    if (c.extrapolated) {
      EXPECT_EQ(Warnings(c.extrapolated), 1u) << c.T;
      EXPECT_EQ(Warnings("The value has been extrapolated."), 1u) << c.T;
    }
    EXPECT_EQ(Warnings("specific heat of Gappy"), c.cp_warnings) << c.T;
  }
}

// h = u + P v, whichever input comes first.
TEST_F(SolidLiquidTest, EnthalpyTakesTAndPInEitherOrder) {
  auto o = Make("Gappy");
  Clear();
  const Real want = 160 + 100 / 990.0L;
  EXPECT_NEAR(Call(*o, &PropertyObject::Enthalpy, {kInT, kInP}, {400, 100}),
              want, 1e-12L);
  EXPECT_NEAR(Call(*o, &PropertyObject::Enthalpy, {kInP, kInT}, {100, 400}),
              want, 1e-12L);
  EXPECT_EQ(ErrorNo(), 0);
  EXPECT_EQ(o->NIndVar, 2);
  EXPECT_EQ(o->VarType[0], kInP);
  EXPECT_EQ(o->VarType[1], kInT);
}

TEST_F(SolidLiquidTest, ConstantsAndTheMolarBasis) {
  auto o = Make("Gappy");
  Clear();
  o->NIndVar = 0;
  EXPECT_EQ(o->MolarMass(), 50);
  EXPECT_EQ(StringTableText(static_cast<std::int32_t>(o->Phase({}))),
            "incompressible solid");
  EXPECT_EQ(ErrorNo(), 0);
  // Row 5 and beyond are empty.
  EXPECT_EQ(o->NormalBoilingPt(), kNoProperty);
  EXPECT_EQ(ErrorNo(), 833);
  EXPECT_EQ(Arg(0), "NormalBoilingPt");

  Clear();
  o->NIndVar = 1;
  o->VarType = {kInT, 0, 0};
  EXPECT_EQ(o->MolarMass(), kNoProperty);
  EXPECT_EQ(ErrorNo(), 835);
  EXPECT_EQ(G().NextHelpContext, 397);

  UseKelvinKJ(Molar);
  Clear();
  EXPECT_NEAR(Call(*o, kVolume, {kInT}, {400}), 50 / 990.0L, 1e-14L);
  o->NIndVar = 0;
  EXPECT_NEAR(o->enthalpyoffusion(), 1e4L, 1e-12L);
  EXPECT_EQ(ErrorNo(), 0);
  auto single = Make("Single");
  EXPECT_EQ(Call(*single, kVolume, {kInT}, {400}), kNoProperty);
  EXPECT_EQ(ErrorNo(), 834);
  EXPECT_EQ(Arg(0), "Single");
  UseKelvinKJ(Mass);
  Clear();
  EXPECT_NEAR(Call(*single, kVolume, {kInT}, {400}), 1 / 2000.0L, 1e-15L);
  EXPECT_EQ(ErrorNo(), 0);
}

// Every call finds the table again, so an edited file counts once the
// loader's reload check has looked at it.
TEST_F(SolidLiquidTest, EditedTableIsUsedAfterTheReloadCheck) {
  auto o = Make("Single");
  Clear();
  EXPECT_NEAR(Call(*o, kVolume, {kInT}, {400}), 1 / 2000.0L, 1e-15L);
  const fs::path file = Library() / "Single.LKT";
  const auto stamp = fs::last_write_time(file);
  WriteLktFile(file, {{"T", {400}}, {"rho", {4000}}});
  fs::last_write_time(file, stamp + std::chrono::seconds(10));
  EXPECT_NEAR(Call(*o, kVolume, {kInT}, {400}), 1 / 2000.0L, 1e-15L);
  clock().AdvanceMs(100);
  EXPECT_NEAR(Call(*o, kVolume, {kInT}, {400}), 1 / 4000.0L, 1e-15L);
  EXPECT_EQ(ErrorNo(), 0);
}

// The fluid change by name: a table name gives substance 1000 at its list
// position; a substance name wins over a table of the same name.
TEST_F(SolidLiquidTest, ChangeFluidByNameFindsTables) {
  struct Case {
    const char* name;
    std::int32_t number;
    std::int32_t position;
  };
  const std::vector<Case> cases{
      {" gappy ", 1000, FindIncompressible("Gappy")},
      {"Single", 1000, FindIncompressible("Single")},
      {"Air", 1, 0},
  };
  for (const Case& c : cases) {
    Clear();
    EquationRec eqn;
    eqn.PropFuncs.push_back(CreatePropertyObject(0));
    auto* object = static_cast<PropertyObject*>(eqn.PropFuncs[0].get());
    object->NIndVar = 1;
    object->VarType = {kInT, 0, 0};
    ChangeFluidByName(StoreStringValue(c.name), eqn, object);
    EXPECT_EQ(ErrorNo(), 0) << c.name;
    EXPECT_EQ(object->SubstanceNo, c.number) << c.name;
    EXPECT_EQ(object->ExternalStrNo, c.position) << c.name;
    EXPECT_EQ(object->NIndVar, 1);
  }
}

TEST_F(SolidLiquidTest, ListsSubFoldersAndTheConfigLibrary) {
  WriteLktFile(Library() / "Metals" / "Copper.LKT", {{"T", {300}}});
  WriteLktFile(dir_.path() / "config" / "USERLIB" / "KYV_SYSTEM" /
                 "INCOMPRESSIBLE" / "Mine.LKT",
             {{"T", {300}}, {"rho", {7}}});
  ListIncompressibleSubstances();
  EXPECT_EQ(IncompressibleSubstances().names,
            (std::vector<std::string>{"Air", "Gappy", "Lower", "Odd", "Single",
                                      "Copper", "Mine"}));
  EXPECT_EQ(FindIncompressible("MINE"), 7);
  EXPECT_EQ(FindIncompressible("Water"), 0);
  Clear();
  EXPECT_NEAR(Call(*Make("mine"), kVolume, {kInT}, {300}), 1 / 7.0L, 1e-15L);
  EXPECT_EQ(ErrorNo(), 0);
}

// The shipped table of liquid water against IAPWS-95 (python3-iapws).
TEST_F(SolidLiquidTest, ShippedWaterTableMatchesIapws95) {
  G().ProgramFolder = SourceDataFolder();
  G().ConfigFolder = dir_.path() / "none";
  ListIncompressibleSubstances();
  ASSERT_EQ(IncompressibleSubstances().names,
            std::vector<std::string>{"Water_liquid"});
  std::ifstream in(std::string(KYV_TEST_DATA_DIR) +
                   "/WaterLiquidReference.csv");
  ASSERT_TRUE(in.good());
  auto o = Make("Water_liquid");
  std::string line;
  int rows = 0;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#' || line[0] == 'T') continue;
    std::stringstream fields(line);
    Real T = 0;
    Real rho = 0;
    Real cp = 0;
    char comma = 0;
    fields >> T >> comma >> rho >> comma >> cp;
    Clear();
    EXPECT_NEAR(1 / Call(*o, kVolume, {kInT}, {T}), rho, 1e-3L * rho) << T;
    EXPECT_NEAR(Call(*o, kSpecHeat, {kInT}, {T}), cp, 1e-3L * cp) << T;
    EXPECT_EQ(ErrorNo(), 0) << T;
    EXPECT_TRUE(G().WarningList.empty()) << T;
    ++rows;
  }
  EXPECT_EQ(rows, 3);
  Clear();
  o->NIndVar = 0;
  EXPECT_NEAR(o->MolarMass(), 18.015268L, 1e-12L);
  EXPECT_EQ(StringTableText(static_cast<std::int32_t>(o->Phase({}))),
            "incompressible liquid");
}

// The tables are in SI and the user works in Celsius: the inputs and
// results convert whether or not the call converts, and the call's choice
// is left as it was. 126.85 C is the 400 K row: c 1.3, rho 990, u 160,
// s 0.45; h = u + P v at 100 kPa.
struct CelsiusCase {
  const char* name;
  Real (*run)(PropertyObject&);
  Real expected;
};

TEST_F(SolidLiquidTest, CelsiusInputsWhateverTheCallConverts) {
  const CelsiusCase cases[] = {
      {"tabulated", [](PropertyObject& o) {
         o.NIndVar = 1;
         o.VarType = {kInT, 0, 0};
         return o.SpecHeat({126.85L, 0, 0});
       }, 1.3L},
      {"volume", [](PropertyObject& o) {
         o.NIndVar = 1;
         o.VarType = {kInT, 0, 0};
         return o.Volume({126.85L, 0, 0});
       }, 1 / 990.0L},
      {"integrated", [](PropertyObject& o) {
         o.NIndVar = 1;
         o.VarType = {kInT, 0, 0};
         return o.Entropy({126.85L, 0, 0});
       }, 0.45L},
      {"enthalpy", [](PropertyObject& o) {
         o.NIndVar = 2;
         o.VarType = {kInT, kInP, 0};
         return o.Enthalpy({126.85L, 100, 0});
       }, 160 + 100 / 990.0L},
      {"a constant", [](PropertyObject& o) {
         o.NIndVar = 0;
         return o.enthalpyoffusion();
       }, 200},
  };
  G().UnitInfo.TUnits = CF;
  auto o = Make("Gappy");
  for (const CelsiusCase& c : cases) {
    for (const bool found : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (found ? ", found on" : ", found off"));
      Clear();
      SetPropertyConversion(found);
      EXPECT_NEAR(c.run(*o), c.expected, 1e-9L);
      EXPECT_EQ(ErrorNo(), 0);
      EXPECT_EQ(PropertyUnitsConverted(), found);
      SetPropertyConversion(false);
    }
  }
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
