// CliDocumentsTest.cpp - kyv-cli with documents: FILE read by its
// extension with its unit settings and guesses, Save As after the
// calculation, documents of a newer version, and damaged ones.
#include <gtest/gtest.h>

#include <cmath>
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

TEST_F(CliDocuments, DamagedDocumentFails) {
  ASSERT_FALSE(Dir().empty());
  const std::filesystem::path path = WriteFile("bad.KYV", "X9");
  const CliResult r = RunKyvCli({path.string()}, Dir());
  EXPECT_EQ(r.status, kFailed);
  EXPECT_NE(r.err.find("Error 801: "), std::string::npos) << r.err;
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
