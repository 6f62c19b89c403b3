// NasaThermoInpTest.cpp - the conversion of NASA Glenn thermo.inp text into
// the records of NASA.DAT, read back by the program's own readers.
#include "NasaThermoInp.h"

#include "CoreFixture.h"
#include "TempDir.h"
#include "core/catalog/NasaSpecies.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/Globals.h"
#include "platform/AtomicFile.h"
#include "platform/FileRead.h"
#include "properties/framework/DataFileGases.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace kyv {
namespace KYV_TEST_UID {

namespace fs = std::filesystem;

// The file stores doubles: a value read back is the double nearest to the
// one in the text.
Real AsStored(Real x) { return static_cast<Real>(static_cast<double>(x)); }

class NasaThermoInpTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    ASSERT_FALSE(dir_.path().empty());
    G().ProgramFolder = dir_.path();
    // The heat of formation checked below is per kmol, so the specific unit is set to molar.
    G().UnitInfo.Specific = Molar;
  }

  // A failed parse is reported but does not stop the caller, so tests assert the number of species
  // before they index the result.
  static std::vector<NASARec> Parse(const std::string& text) {
    std::vector<NASARec> species;
    std::string error;
    EXPECT_TRUE(ParseThermoInp(text, species, error)) << error;
    return species;
  }

  static std::string Fixture() {
    std::string text;
    EXPECT_EQ(
        ReadWholeFile(fs::path(KYV_TEST_DATA_DIR) / "two-species.inp", text),
        0);
    return text;
  }

  // Writes the records below the program folder set in SetUp. It must run before FindNASASpecies
  // or NASAGAS is used, and a failed assertion here returns from this helper only, not from the
  // test.
  void Install(const std::vector<NASARec>& species) {
    const std::vector<std::uint8_t> bytes = NasaDatBytes(species);
    const fs::path folder = dir_.path() / "USERLIB" / "KYV_SYSTEM";
    fs::create_directories(folder);
    // The length is passed explicitly because the records are binary and may hold zero bytes.
    ASSERT_TRUE(WriteFileAtomically(
        folder / "NASA.DAT",
        std::string_view(reinterpret_cast<const char*>(bytes.data()),
                         bytes.size())));
  }

 private:
  TempDir dir_;
};

// The values below are the fixture's own columns.
TEST_F(NasaThermoInpTest, KeepsTheGasesOfTheProductsPart) {
  const std::vector<NASARec> species = Parse(Fixture());
  ASSERT_EQ(species.size(), 2u);  // not C(gr), not the reactant Air
  const NASARec& ch4 = species[0];
  EXPECT_EQ(ch4.Name, "CH4");
  EXPECT_EQ(ch4.NRanges, 2);
  EXPECT_EQ(ch4.MW, 16.0424600L);
  EXPECT_EQ(ch4.H0, -74600.0L);
  // Intervals count from 0, so index 1 is the second one, 1000 to 6000 K.
  EXPECT_EQ(ch4.TMin[1], 1000.0L);
  EXPECT_EQ(ch4.TMax[1], 6000.0L);
  const std::array<Real, 8> exponents = {-2, -1, 0, 1, 2, 3, 4, 0};
  EXPECT_EQ(ch4.N[1], exponents);
  // The text writes this number as -1.766850998D+05, so the parser has to accept a D exponent.
  EXPECT_EQ(ch4.A[0][0], -1.766850998E+05L);
  // Term 6 goes with exponent 4 in the list above, the last of the seven powers from -2 to 4.
  EXPECT_EQ(ch4.A[1][6], 1.623737207E-15L);
  EXPECT_EQ(ch4.B[1][0], 7.532066910E+04L);
  EXPECT_EQ(ch4.B[1][1], -1.219124889E+02L);
  const NASARec& ar = species[1];
  EXPECT_EQ(ar.Name, "Ar");
  EXPECT_EQ(ar.NRanges, 3);
  EXPECT_EQ(ar.TMax[2], 20000.0L);
  EXPECT_EQ(ar.A[2][0], -9.951265080E+08L);
  EXPECT_EQ(ar.B[2][1], 1.465298484E+03L);
}

TEST_F(NasaThermoInpTest, RecordsReadBackThroughTheProgramsReaders) {
  const std::vector<NASARec> species = Parse(Fixture());
  ASSERT_EQ(species.size(), 2u);
  Install(species);
  std::int32_t index = 0;
  // "ar" has to find "Ar" whatever the case. Indexes count from 1, so the second record gives 2.
  FindNASASpecies("ar", index);
  EXPECT_EQ(index, 2);
  for (std::int32_t n = 1; n <= 2; ++n) {
    const NASARec& want = species[n - 1];
    SCOPED_TRACE(want.Name);
    NASAGAS gas(n);
    ASSERT_EQ(G().ErrorNo, 0) << G().MessageArgs[2];
    const NASARec& got = gas.theNASARec;
    EXPECT_EQ(got.Name, want.Name);
    EXPECT_EQ(got.NRanges, want.NRanges);
    EXPECT_EQ(got.MW, AsStored(want.MW));
    // The loop runs over every interval slot, so those past NRanges must read back unchanged too.
    for (std::int32_t r = 0; r < kNasaMaxRanges; ++r) {
      EXPECT_EQ(got.TMin[r], AsStored(want.TMin[r]));
      EXPECT_EQ(got.TMax[r], AsStored(want.TMax[r]));
      for (std::size_t i = 0; i < kNasaTerms; ++i)
        EXPECT_EQ(got.A[r][i], AsStored(want.A[r][i]));
      EXPECT_EQ(got.B[r][0], AsStored(want.B[r][0]));
      EXPECT_EQ(got.B[r][1], AsStored(want.B[r][1]));
    }
  }
  // The polynomials give Hf = -74600 kJ/kmol with NASA's R = 8.31451;
  // the program's R = 8.314 scales it by 8.314 / 8.31451.
  NASAGAS ch4(1);
  // The factor moves -74600 to about -74595.42. The shift of 4.58 is far above the tolerance of
  // 0.01, so a result without the scaling would fail.
  const Real expected = -74600.0L * 8.314L / 8.31451L;
  EXPECT_NEAR(ch4.IntCpdt(298.15L), expected, 0.01L);
}

TEST_F(NasaThermoInpTest, RefusesSpeciesThatBreakTheLayout) {
  const std::string fixture = Fixture();
  struct BrokenCase {
    const char* name;
    std::string text;
    const char* error_start;
  };
  std::string four = fixture;
  // The match starts at the line break; adding 2 skips it and the space, landing on the interval
  // count.
  four[four.find("\n 2 g 8/99 C ") + 2] = '4';  // CH4 with 4 intervals
  // Cutting before the 1000 to 6000 K interval leaves CH4 announcing two intervals with only the
  // first present.
  std::string cut = fixture.substr(0, fixture.find("   1000.000   6000.000"));
  std::string bad_number = fixture;
  // Old and new text are both 16 characters long, so the columns after it stay in place and only
  // this coefficient is unreadable.
  bad_number.replace(bad_number.find("-1.766850998D+05"), 16,
                     "-1.7668509x8D+05");
  const BrokenCase cases[] = {
      {"gas with four intervals", four, "line 6: a gas with an interval"},
      {"text ends inside a species", cut, "line 9: the text ends"},
      {"coefficient not a number", bad_number, "line 8: no coefficient a1"},
  };
  for (const BrokenCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<NASARec> species;
    std::string error;
    EXPECT_FALSE(ParseThermoInp(c.text, species, error));
    // rfind from position 0 gives 0 only if the message begins with the expected text; whatever
    // follows is free to differ.
    EXPECT_EQ(error.rfind(c.error_start, 0), 0u) << error;
  }
}

}  // namespace
}  // namespace kyv
