// CliDocumentsTest.cpp - kyv-cli with documents: FILE read by its
// extension with its unit settings and guesses, Save As after the
// calculation, documents of a newer version, and damaged ones.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <string>

#include "CliDocumentFixture.h"
#include "app/DocumentCommands.h"
#include "core/document/Disposal.h"
#include "core/document/VariableTable.h"
#include "core/model/BlockRec.h"
#include "core/model/DocumentArea.h"
#include "core/model/Globals.h"
#include "core/model/SettingsArea.h"
#include "core/model/VariableRec.h"
#include "core/model/WindowLinksArea.h"
#include "core/settings/DefaultsFile.h"
#include "platform/Clock.h"
#include "platform/ScriptedServices.h"

namespace kyv {
namespace KYV_TEST_UID {

// x^2 = 4 has the roots 2 and -2; Newton from the stored guess -3 finds
// -2. sin(30 deg) = 0.5; sin(30 rad) = -0.98803162409286 (python3
// math.sin(30)).
constexpr double kSinDegrees = 0.5;
constexpr double kSinRadians = -0.98803162409286;
constexpr double kClose = 1e-9;
// y is printed in the default display format, three significant digits.
constexpr double kDisplayed = 5e-4;
constexpr char kEquations[] = "x^2 = 4\ny = sin(30)\n";

class CliDocuments : public CliDocumentFixture {
 protected:
  // Saves the equations above in a document `name` of Dir(), with the
  // trigonometric unit `trig` and the guess -3 for x.
  std::filesystem::path SaveDocumentNamed(const std::string& name,
                                          std::uint8_t trig) {
    ResetGlobals(std::make_unique<ScriptedServices>(),
                 std::make_unique<ManualClock>());
    SetBuiltInDefaultSettings();
    ResetDocument();
    SettingsArea& s = SettingsState();
    DocumentArea& d = DocumentState();
    s.WorkingFolder = Dir();
    s.DefaultVarInfo.fill(BuiltInDefaultVarInfo());
    WindowLinks().EquationsText.Text = kEquations;
    s.UnitInfo.Trig = trig;
    d.MainBlock->UnitInfo.Trig = trig;
    AddVariable("x");
    d.MainBlock->Variable[0]->Guess = -3.0L;
    BlockRec& main = *d.MainBlock;
    main.AlphaVar = {0, 1};
    main.NAlphaVar = 1;
    const std::filesystem::path path = Dir() / name;
    EXPECT_TRUE(SaveDocument(path.string(), /*compatible=*/false,
                             /*auto_save=*/false));
    return path;
  }

  static void ExpectSolution(const CliResult& r, double y) {
    ASSERT_EQ(r.status, kSolved) << r.err;
    const std::map<std::string, double> v = SolutionValues(r.out);
    EXPECT_NEAR(v.at("x"), -2.0, kClose);
    EXPECT_NEAR(v.at("y"), y, kDisplayed);
  }
};

TEST_F(CliDocuments, SolvesWithTheDocumentsUnitsAndGuesses) {
  ASSERT_FALSE(Dir().empty());
  struct Case {
    const char* name;
    std::uint8_t trig;
    double y;
  };
  const Case cases[] = {
      {"degrees.KYV", Degrees, kSinDegrees},
      {"radians.KYV", Radians, kSinRadians},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::filesystem::path path = SaveDocumentNamed(c.name, c.trig);
    ExpectSolution(RunKyvCli({path.string()}, Dir()), c.y);
  }
}

// CR LF as written, LF alone, or CR alone after a UTF-8 byte-order mark
// as other editors save it.
TEST_F(CliDocuments, ExchangeFileKeepsTheGuess) {
  ASSERT_FALSE(Dir().empty());
  struct Case {
    const char* name;
    const char* bom;
    const char* end;
  };
  const Case cases[] = {
      {"CR LF", "", "\r\n"},
      {"LF", "", "\n"},
      {"byte-order mark and CR", "\xEF\xBB\xBF", "\r"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string end = c.end;
    const std::filesystem::path path = WriteFile(
        "guess.kyv_",
        c.bom + ("A1.03\t0\t0\t\tLinux" + end + "1" + end + "x^2 = 4" + end +
                 "1" + end +
                 "x\t-3.0000000000000000E+00\t-infinity\tinfinity\t\tA\t3" +
                 end + "0" + end));
    const CliResult r = RunKyvCli({path.string()}, Dir());
    ASSERT_EQ(r.status, kSolved) << r.err;
    EXPECT_NEAR(SolutionValues(r.out).at("x"), -2.0, kClose);
  }
}

// Each saved kind, opened again, gives the same solution; the exchange
// file keeps no unit settings, so its sine is in the default degrees.
TEST_F(CliDocuments, SaveAsAndReopenGiveTheSameSolution) {
  ASSERT_FALSE(Dir().empty());
  const std::filesystem::path path = SaveDocumentNamed("rad.KYV", Radians);
  struct Case {
    const char* name;
    std::vector<std::string> options;
    double y;
  };
  const Case cases[] = {
      {"again.KYV", {}, kSinRadians},
      {"old.KYV", {"--compatible"}, kSinRadians},
      {"again.KYZ", {}, kSinRadians},
      {"again.XPT", {}, kSinRadians},
      {"again.KYV_", {}, kSinDegrees},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::filesystem::path out = Dir() / c.name;
    std::vector<std::string> args = c.options;
    args.push_back("--save-as=" + out.string());
    args.push_back(path.string());
    ExpectSolution(RunKyvCli(args, Dir()), kSinRadians);
    ExpectSolution(RunKyvCli({out.string()}, Dir()), c.y);
  }
}

TEST_F(CliDocuments, NewerVersionIsReadAfterItsNotice) {
  ASSERT_FALSE(Dir().empty());
  const std::filesystem::path path = SaveDocumentNamed("new.KYV", Degrees);
  std::string bytes = FileBytes(path);
  const std::string header = "X99.999";
  bytes[0] = static_cast<char>(header.size());
  bytes.replace(1, header.size(), header);
  WriteBytes(path, bytes);
  const CliResult r = RunKyvCli({path.string()}, Dir());
  ExpectSolution(r, kSinDegrees);
  EXPECT_NE(r.err.find("This file was saved with KYV version 99.999."),
            std::string::npos)
      << r.err;
}

// A header cut short; a library of no bytes, which is no text of no
// equations, or one cut short; routine settings stored with the record
// size 0, which let any count of records pass the check against the bytes
// left; an archive with a byte of its central directory changed, which
// said the zip capability was not enabled.
TEST_F(CliDocuments, DamagedDocumentFails) {
  ASSERT_FALSE(Dir().empty());
  const std::string good = FileBytes(SaveDocumentNamed("good.KYV", Degrees));
  const std::string library =
      FileBytes(SaveDocumentNamed("good.LIB", Degrees));
  std::string archive = FileBytes(SaveDocumentNamed("good.KYZ", Degrees));
  const std::size_t central = archive.find("PK\x01\x02");
  ASSERT_NE(central, std::string::npos);
  archive[central + 16] = static_cast<char>(archive[central + 16] ^ 0x5A);
  // No routine settings: the count 0 and the writer's record size, 296.
  const std::string no_settings("\0\0\0\0\x28\x01\0\0", 8);
  const std::size_t at = good.find(no_settings);
  ASSERT_NE(at, std::string::npos);
  ASSERT_EQ(good.find(no_settings, at + 1), std::string::npos);
  std::string zero_size = good;
  // 100,000 records of 0 bytes.
  zero_size.replace(at, 8, std::string("\xA0\x86\x01\0\0\0\0\0", 8));
  struct Case {
    const char* name;
    const char* file;
    std::string bytes;
  };
  const Case cases[] = {
      {"header cut short", "bad.KYV", "X9"},
      {"library of no bytes", "empty.LIB", ""},
      {"library cut short", "cut.LIB", library.substr(0, library.size() / 2)},
      {"records of size 0", "zero.KYV", zero_size},
      {"central directory changed", "bad.KYZ", archive},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::filesystem::path path = WriteFile(c.file, c.bytes);
    const CliResult r = RunKyvCli({path.string()}, Dir());
    EXPECT_EQ(r.status, kFailed);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("Error 801: "), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("Error 620"), std::string::npos) << r.err;
  }
}

// x^2 + y = 11, x + y^2 = 7 is solved by x = 3, y = 2 (9 + 2 = 11,
// 3 + 4 = 7). A document saved with the relative residual 1e-6 has it
// damaged to 1e6, which would take the guesses x = y = 1 (relative
// residuals 9/11 and 5/7) as the solution: the damaged stop criterion
// gives way to the default with a warning.
TEST_F(CliDocuments, DamagedStopCriterionTakesTheDefaultWithAWarning) {
  ASSERT_FALSE(Dir().empty());
  const std::filesystem::path text =
      WriteFile("pair.txt", "x^2 + y = 11\nx + y^2 = 7\n");
  const std::filesystem::path path = Dir() / "pair.KYV";
  CliResult r = RunKyvCli({"--save-as=" + path.string(), text.string()}, Dir());
  ASSERT_EQ(r.status, kSolved) << r.err;
  // The stop criteria record begins with the two tolerances as 10-byte
  // extended reals, the x86 long double's own bytes.
  const long double resid = 1e-6L, change = 1e-9L, damaged = 1e6L;
  std::string tolerances(20, '\0');
  std::memcpy(tolerances.data(), &resid, 10);
  std::memcpy(tolerances.data() + 10, &change, 10);
  std::string bytes = FileBytes(path);
  const std::size_t at = bytes.find(tolerances);
  ASSERT_NE(at, std::string::npos);
  std::memcpy(bytes.data() + at, &damaged, 10);
  WriteBytes(path, bytes);
  r = RunKyvCli({path.string()}, Dir());
  ASSERT_EQ(r.status, kSolved) << r.err;
  const std::map<std::string, double> v = SolutionValues(r.out);
  EXPECT_NEAR(v.at("x"), 3.0, 1e-5) << r.out;
  EXPECT_NEAR(v.at("y"), 2.0, 1e-5) << r.out;
  EXPECT_NE(r.err.find("Warning: The stored setting stop criterion Relative "
                       "Residuals = 1000000 is outside its range (above 0 up "
                       "to 1); the default 0.000001 is used instead.\n"),
            std::string::npos)
      << r.err;
}

TEST_F(CliDocuments, FailedSaveAsFails) {
  ASSERT_FALSE(Dir().empty());
  const std::filesystem::path path = SaveDocumentNamed("in.KYV", Degrees);
  const std::filesystem::path out = Dir() / "missing" / "out.KYV";
  const CliResult r =
      RunKyvCli({"--save-as=" + out.string(), path.string()}, Dir());
  EXPECT_EQ(r.status, kFailed);
  EXPECT_NE(r.err.find("not saved"), std::string::npos) << r.err;
  EXPECT_FALSE(std::filesystem::exists(out));
}

}  // namespace
}  // namespace kyv
