// DataFileGasTest.cpp - ideal gases from data files: species of the
// shipped NASA.DAT and gases of .IDG files in both heat-capacity forms.
#include "properties/framework/DataFileGases.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "PropertyTestFixture.h"
#include "TempDir.h"
#include "core/catalog/NasaSpecies.h"
#include "core/catalog/SubstanceTable.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/text/StringTable.h"
#include "platform/BinaryIO.h"
#include "properties/framework/IdealGasClasses.h"
#include "properties/framework/PropertyFactory.h"
#include "platform/SourceData.h"

namespace kyv {
namespace KYV_TEST_UID {

namespace fs = std::filesystem;

// NASA Glenn tables give h and s with R = 8.31451; the NASA gas evaluates
// the same polynomials with R = 8.314.
constexpr Real kRRatio = 8.314L / 8.31451L;

// Half a unit of the last decimal the published values show.
constexpr Real kTableTol = 0.05L;

// The record number of `name` in the shipped file, 0 when absent.
std::int32_t ShippedRecord(const std::string& name) {
  std::int32_t index = 0;
  FindNASASpecies(name, index);
  return index;
}

class NasaGasTest : public PropertyTest {
 protected:
  void SetUp() override {
    PropertyTest::SetUp();
    G().ProgramFolder = SourceDataFolder();
  }
};

// NASA Glenn (NASA/TP-2002-211556): CH4 Hf(298.15) = -74600 kJ/kmol and
// S(298.15, 1 bar) = 186.369 kJ/kmol-K; scaled to R = 8.314 they are the
// built-in CH4's -74595.4 and 186.36.
TEST_F(NasaGasTest, MethaneEqualsTheBuiltInGas) {
  UseKelvinKJ(Molar);
  const std::int32_t record = ShippedRecord("ch4");
  ASSERT_GT(record, 0);
  NASAGAS nasa(record);
  ASSERT_FALSE(HasError());
  CH4 builtin;
  EXPECT_NEAR(-74600.0L * kRRatio, -74595.4L, kTableTol);
  EXPECT_NEAR(Call(nasa, &PropertyObject::Enthalpy, {kInT}, {298.15L}),
              -74595.4L, kTableTol);
  EXPECT_NEAR(Call(builtin, &PropertyObject::Enthalpy, {kInT}, {298.15L}),
              -74595.4L, kTableTol);
  // The NASA gas's reference pressure is 101.3 kPa, the built-in's 100.
  EXPECT_NEAR(
      Call(nasa, &PropertyObject::Entropy, {kInT, kInP}, {298.15L, 101.3L}),
      186.369L * kRRatio, kTableTol);
  EXPECT_NEAR(
      Call(builtin, &PropertyObject::Entropy, {kInT, kInP}, {298.15L, 100.0L}),
      186.36L, kTableTol);
  EXPECT_EQ(nasa.MolarMass(), static_cast<Real>(16.04246));
}

struct HeatingCase {
  const char* name;
  Real molar_mass;  // [kg/kmol], NASA Glenn
  Real hf;          // [kJ/kmol] at 298.15 K, NASA Glenn; 0 no fuel
  int carbon, hydrogen;
};

// LHV = h(298.15) + nC 393486 + (nH/2) 241811 and HHV = LHV + (nH/2)
// 44013 kJ/kmol, with the formation enthalpies of CO2 and water vapour.
const HeatingCase kFuels[] = {
    {"CH4", 16.04246L, -74600.0L, 1, 4},
    {"C2H5OH", 46.06844L, -234950.0L, 2, 6},
    {"CO", 28.0101L, -110535.196L, 1, 0},
    {"NH3", 17.03052L, 0, 0, 0},
};

TEST_F(NasaGasTest, NameSearchFindsTheSpeciesAndTheirHeatingValues) {
  UseKelvinKJ(Mass);
  for (const HeatingCase& c : kFuels) {
    SCOPED_TRACE(c.name);
    ClearError();
    const std::int32_t record = ShippedRecord(c.name);
    ASSERT_GT(record, 0);
    NASAGAS gas(record);
    ASSERT_FALSE(HasError());
    EXPECT_EQ(gas.theNASARec.Name, c.name);
    EXPECT_NEAR(gas.MolarMass(), c.molar_mass, 1e-6L);
    if (c.hf == 0) {
      // NH3 holds the letter N: no heating value.
      gas.LowerHeatingValue();
      EXPECT_EQ(ErrorNumber(), kErrPropertyData);
      continue;
    }
    const Real lhv = (c.hf * kRRatio + c.carbon * 393486.0L +
                      c.hydrogen / 2.0L * 241811.0L) /
                     c.molar_mass;
    EXPECT_NEAR(gas.LowerHeatingValue(), lhv, 0.01L);
    EXPECT_NEAR(gas.HigherHeatingValue(),
                lhv + c.hydrogen / 2.0L * 44013.0L / c.molar_mass, 0.01L);
  }
  // Methane's published lower heating value is about 50,024 kJ/kg.
  NASAGAS methane(ShippedRecord("CH4"));
  EXPECT_NEAR(methane.LowerHeatingValue(), 50024.0L, 1.0L);
}

TEST_F(NasaGasTest, SpeciesOutsideTheTableIsAddedOnTheFly) {
  UseKelvinKJ(Mass);
  const std::int32_t before = G().NSubstances;
  const std::int32_t n = FindOrAddSubstance("HCN");
  ASSERT_EQ(n, before + 1);
  EXPECT_EQ(G().SubstanceTable[n].Kind, kKindNasaGas);
  EXPECT_EQ(FindOrAddSubstance("HCN"), n);  // found, not added again
  std::unique_ptr<PropertyObject> o = CreatePropertyObject(n);
  ASSERT_NE(o, nullptr);
  EXPECT_EQ(o->SubstanceNo, n);
  // NASA Glenn: M(HCN) = 27.02534 kg/kmol.
  EXPECT_NEAR(o->MolarMass(), 27.02534L, 1e-6L);
  EXPECT_EQ(
      StringTableText(static_cast<std::int32_t>(o->Phase(PropInfoItems{}))),
      "ideal gas (NASA)");
}

// A file written for the test: the records of `names` (valid CH4-like
// data) with the given changes.
class NasaFileTest : public PropertyTest {
 protected:
  void SetUp() override {
    PropertyTest::SetUp();
    ASSERT_FALSE(dir_.path().empty());
    G().ProgramFolder = dir_.path();
  }

  static NASARec Valid(const char* name) {
    NASARec rec;
    rec.Name = name;
    rec.NRanges = 1;
    rec.MW = 16.0L;
    rec.TMin[0] = 200;
    rec.TMax[0] = 1000;
    rec.A[0][2] = 4.0L;  // cp/R = 4
    return rec;
  }

  void Write(const std::vector<NASARec>& records, std::size_t cut = 0) {
    ByteWriter out;
    for (const NASARec& rec : records) PutNASARec(out, rec);
    std::vector<std::uint8_t> bytes = out.Take();
    bytes.resize(bytes.size() - cut);
    const fs::path folder = dir_.path() / "USERLIB" / "KYV_SYSTEM";
    fs::create_directories(folder);
    std::ofstream file(folder / "NASA.DAT", std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
  }

 private:
  TempDir dir_;
};

// Each was once read as given: a molar mass of 0 divided by zero in every
// property, four ranges read past the record's arrays.
TEST_F(NasaFileTest, DamagedRecordIsAnErrorOfTheConstructor) {
  struct DamagedCase {
    const char* name;
    std::int32_t record;
    std::size_t cut;  // bytes missing at the end of the file
    const char* why;
  };
  NASARec zero_mass = Valid("ZM");
  zero_mass.MW = 0;
  NASARec four_ranges = Valid("FR");
  four_ranges.NRanges = 4;
  NASARec no_ranges = Valid("NR");
  no_ranges.NRanges = 0;
  NASARec empty_range = Valid("ER");
  empty_range.TMax[0] = 100;
  Write({Valid("OK"), zero_mass, four_ranges, no_ranges, empty_range,
         Valid("CUT")},
        /*cut=*/1);
  const DamagedCase cases[] = {
      {"molar mass 0", 2, 0, "its molar mass is not positive"},
      {"four ranges", 3, 0, "it has 4 temperature ranges"},
      {"no range", 4, 0, "it has 0 temperature ranges"},
      {"empty range", 5, 0, "temperature range 1 is empty"},
      {"file ends inside the record", 6, 0, "the file does not hold it"},
      {"beyond the file", 7, 0, "the file does not hold it"},
      {"record 0", 0, 0, "the file does not hold it"},
  };
  for (const DamagedCase& c : cases) {
    SCOPED_TRACE(c.name);
    ClearError();
    NASAGAS gas(c.record);
    EXPECT_EQ(ErrorNumber(), kErrDataRecordUnusable);
    EXPECT_EQ(G().MessageArgs[0], std::to_string(c.record));
    EXPECT_EQ(G().MessageArgs[1], "NASA.DAT");
    EXPECT_EQ(G().MessageArgs[2], c.why);
  }
  ClearError();
  NASAGAS ok(1);
  EXPECT_FALSE(HasError());
}

TEST_F(NasaFileTest, MissingFileIsAnErrorOfTheFactory) {
  SubstanceRec& entry = G().SubstanceTable[++G().NSubstances];
  entry.Name = entry.UpperName = "CH4X";
  entry.Kind = kKindNasaGas;
  entry.HelpContext = 1;
  EXPECT_EQ(CreatePropertyObject(G().NSubstances), nullptr);
  EXPECT_EQ(ErrorNumber(), kErrFileNotFound);
  EXPECT_EQ(G().MessageArgs[0], "USERLIB\\KYV_SYSTEM\\NASA.DAT");
}

// A two-range record takes range 2 for every T at or above TMax[1].
TEST_F(NasaFileTest, RangeTwoServesFromTheFirstUpperLimitOn) {
  UseKelvinKJ(Molar);
  NASARec rec = Valid("TWO");
  rec.NRanges = 2;
  rec.TMin[1] = 1000;
  rec.TMax[1] = 3000;
  rec.A[1][2] = 5.0L;  // cp/R = 5 above 1000 K
  Write({rec});
  NASAGAS gas(1);
  ASSERT_FALSE(HasError());
  // h/(RT) = a3 with a constant cp/R: h = 8.314 a3 T.
  EXPECT_NEAR(gas.IntCpdt(999.0L), 8.314L * 4 * 999, 1e-9L);
  EXPECT_NEAR(gas.IntCpdt(1000.0L), 8.314L * 5 * 1000, 1e-9L);
  EXPECT_NEAR(gas.IntCpdt(2500.0L), 8.314L * 5 * 2500, 1e-9L);
  ClearError();
  G().WarningList.clear();
  gas.IntCpdt(3500.0L);
  ASSERT_EQ(G().WarningList.size(), 1u);
  EXPECT_EQ(G().WarningList[0],
            "The data for TWO are valid for temperatures between  200 and "
            "3000 K");
}

// ------------------------------------------------------------ .IDG

class IdgGasTest : public PropertyTest {
 protected:
  // Adds the fixture file `name` to the substance table; its number.
  static std::int32_t AddFixture(const char* name) {
    AddLibraryFluid(fs::path(KYV_TEST_DATA_DIR) / name);
    EXPECT_FALSE(HasError());
    return G().NSubstances;
  }
};

// PowerGas: cp = 20 + 3 (T/100) + 600/T kJ/kmol-K, h(298.15) = -50000,
// s(298.15, 100 kPa) = 200. Integrated by hand:
//   h(T) = -50000 + 20 (T - Tr) + 0.015 (T^2 - Tr^2) + 600 ln(T/Tr)
//   s(T) = 200 + 20 ln(T/Tr) + 0.03 (T - Tr) + 600 (1/Tr - 1/T)
TEST_F(IdgGasTest, PowerSeriesFileGivesItsIntegrals) {
  UseKelvinKJ(Molar);
  const std::int32_t n = AddFixture("POWERGAS.IDG");
  std::unique_ptr<PropertyObject> o = CreatePropertyObject(n);
  ASSERT_NE(o, nullptr);
  const Real Tr = 298.15L;
  for (Real T : {250.0L, 298.15L, 700.0L, 1400.0L}) {
    SCOPED_TRACE(static_cast<double>(T));
    const Real h = -50000 + 20 * (T - Tr) + 0.015L * (T * T - Tr * Tr) +
                   600 * std::log(T / Tr);
    const Real s =
        200 + 20 * std::log(T / Tr) + 0.03L * (T - Tr) + 600 * (1 / Tr - 1 / T);
    EXPECT_NEAR(Call(*o, &PropertyObject::Enthalpy, {kInT}, {T}), h, 1e-9L);
    EXPECT_NEAR(Call(*o, &PropertyObject::Entropy, {kInT, kInP}, {T, 100.0L}),
                s, 1e-12L);
  }
  EXPECT_EQ(o->MolarMass(), 20.0L);
  // Lines 20 to 37: mu = 1E-5 + 4E-8 T, k = 0.01 + 5E-5 T; then the
  // critical data.
  EXPECT_NEAR(Call(*o, &PropertyObject::Viscosity, {kInT}, {500.0L}), 3e-5L,
              1e-15L);
  EXPECT_NEAR(Call(*o, &PropertyObject::Conductivity, {kInT}, {500.0L}), 0.035L,
              1e-12L);
  EXPECT_EQ(o->Tcrit(), 190.0L);
  EXPECT_EQ(o->aCentricFactor(), 0.011L);
}

// Simpson's rule over [a, b] with 2000 panels; exact to far below the
// tolerance for the smooth hyperbolic cp.
template <class F>
Real Simpson(F f, Real a, Real b) {
  constexpr int kPanels = 2000;
  const Real h = (b - a) / kPanels;
  Real sum = f(a) + f(b);
  for (int i = 1; i < kPanels; ++i) sum += (i % 2 ? 4 : 2) * f(a + i * h);
  return sum * h / 3;
}

// HyperGas: the DIPPR equation 107 form with nitrogen's coefficients,
// cp = 29105 + 8614.9 ((1701.6/T)/sinh(1701.6/T))^2
//      + 103.47 ((909.79/T)/cosh(909.79/T))^2 J/kmol-K;
// the file ends after line 37, so there are no critical data.
TEST_F(IdgGasTest, HyperbolicFileMatchesItsIntegratedHeatCapacity) {
  UseKelvinKJ(Mass);
  const std::int32_t n = AddFixture("HYPERGAS.IDG");
  std::unique_ptr<PropertyObject> o = CreatePropertyObject(n);
  ASSERT_NE(o, nullptr);
  const Real M = 28.0134L;
  const auto cp = [&](Real T) {  // [kJ/kg-K]
    const Real a = (1701.6L / T) / std::sinh(1701.6L / T);
    const Real b = (909.79L / T) / std::cosh(909.79L / T);
    return (29105 + 8614.9L * a * a + 103.47L * b * b) / 1000 / M;
  };
  const Real h300 = Call(*o, &PropertyObject::Enthalpy, {kInT}, {300.0L});
  const Real h900 = Call(*o, &PropertyObject::Enthalpy, {kInT}, {900.0L});
  EXPECT_NEAR(h900 - h300, Simpson(cp, 300, 900), 1e-9L);
  const Real s900 =
      Call(*o, &PropertyObject::Entropy, {kInT, kInP}, {900.0L, 100.0L});
  EXPECT_NEAR(s900 - 191.6L / M,
              Simpson([&](Real T) { return cp(T) / T; }, 298.15L, 900), 1e-9L);
  ClearError();
  o->Tcrit();
  EXPECT_NE(ErrorNumber(), 0);  // not available
  ClearError();
  ASSERT_NE(static_cast<IdealG*>(o.get())->PropDataHndl, nullptr);
  EXPECT_EQ(static_cast<IdealG*>(o.get())->PropDataHndl->omega, -1.0L);
}

TEST_F(IdgGasTest, SecondObjectDoesNotOpenTheFile) {
  UseKelvinKJ(Molar);
  TempDir dir;
  const fs::path file = dir.path() / "POWERGAS.IDG";
  fs::copy_file(fs::path(KYV_TEST_DATA_DIR) / "POWERGAS.IDG", file);
  AddLibraryFluid(file);
  const std::int32_t n = G().NSubstances;
  std::unique_ptr<PropertyObject> first = CreatePropertyObject(n);
  ASSERT_NE(first, nullptr);
  fs::remove(file);
  std::unique_ptr<PropertyObject> second = CreatePropertyObject(n);
  ASSERT_NE(second, nullptr);
  EXPECT_FALSE(HasError());
  EXPECT_EQ(Call(*second, &PropertyObject::Enthalpy, {kInT}, {298.15L}),
            -50000.0L);
  // Each object has a copy of its own.
  EXPECT_NE(static_cast<IdealG*>(first.get())->PropDataHndl,
            static_cast<IdealG*>(second.get())->PropDataHndl);
}

TEST_F(IdgGasTest, UnreadableFileIsAnErrorOfTheFactory) {
  struct BadCase {
    const char* name;
    const char* file;
    int error;
    const char* arg1;
    const char* arg2;
  };
  const BadCase cases[] = {
      // Line 10 holds one number of its two, and the file ends there.
      {"file ends on line 10", "SHORTGAS.IDG", kErrReadingLine, "ShortGas",
       "10"},
      // Was read as given: T/Tn divided by zero in every property.
      {"Tn of 0", "ZEROTN.IDG", kErrReadingLine, "ZeroTn", "3"},
      {"reference temperature 0", "ZEROTREF.IDG", kErrReadingLine,
       "ZeroTref", "16"},
  };
  for (const BadCase& c : cases) {
    SCOPED_TRACE(c.name);
    ClearError();
    const std::int32_t n = AddFixture(c.file);
    EXPECT_EQ(CreatePropertyObject(n), nullptr);
    EXPECT_EQ(ErrorNumber(), c.error);
    EXPECT_EQ(G().MessageArgs[0], c.arg1);
    EXPECT_EQ(G().MessageArgs[1], c.arg2);
    EXPECT_EQ(G().SubstanceTable[n].GasData, nullptr);
  }
  // A file that went away after the table was built.
  TempDir dir;
  const fs::path file = dir.path() / "GONE.IDG";
  std::ofstream(file) << "Gone\n";
  AddLibraryFluid(file);
  fs::remove(file);
  ClearError();
  EXPECT_EQ(CreatePropertyObject(G().NSubstances), nullptr);
  EXPECT_EQ(ErrorNumber(), kErrReadFileIO);
  EXPECT_EQ(G().MessageArgs[0], "2");
}

}  // namespace
}  // namespace kyv
