// UserLibraryCliTest.cpp - kyv-cli with the user's own library folder (the
// config folder's USERLIB): library routines the scan loads at start,
// library files equations include by $USERLIB or by path, and a gas data
// file of the library.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <string>

#include "CliDocumentFixture.h"
#include "CliRunner.h"

namespace kyv {
namespace KYV_TEST_UID {

class UserLibraryCli : public CliDocumentFixture {
 protected:
  // The config folder kyv-cli is given is config/kyv below the test's.
  std::string UserLib(const std::string& name) const {
    return "config/kyv/USERLIB/" + name;
  }
  double Value(const CliResult& r, const std::string& name) const {
    const auto values = SolutionValues(r.out);
    const auto it = values.find(name);
    return it == values.end() ? NAN : it->second;
  }
};

// A FUNCTION of a .LIB in the user's library is called by an equation
// file: 4*pi, and a PROCEDURE's two outputs.
TEST_F(UserLibraryCli, RoutinesOfTheUsersLibraryAreCalled) {
  WriteFile(UserLib("geometry.LIB"),
            "FUNCTION CircleArea(r)\n  CircleArea := pi*r^2\nEND\n"
            "PROCEDURE Box(a, b : area, perimeter)\n  area := a*b\n"
            "  perimeter := 2*(a + b)\nEND\n");
  const CliResult r =
      Solve("A = CircleArea(2)\nCALL Box(3, 4 : S, P)\n");
  ASSERT_EQ(r.status, kSolved) << r.err;
  // Printed to four significant digits.
  EXPECT_NEAR(Value(r, "A"), 12.566370614359172, 5e-4 * 12.57);  // 4*pi
  EXPECT_DOUBLE_EQ(Value(r, "S"), 12.0);
  EXPECT_DOUBLE_EQ(Value(r, "P"), 14.0);
}

// The library manager's list decides what loads at start: a library
// marked "N" is not loaded, and a document calling its routine fails as
// one calling a routine that never existed, with exit status 1.
TEST_F(UserLibraryCli, LibraryMarkedNoInTheManagersListIsNotLoaded) {
  const std::string equations = "A = CircleArea(2)\n";
  const CliResult never = Solve(equations);
  ASSERT_EQ(never.status, 1) << never.err;
  const struct {
    const char* name;
    const char* choice;  // "" writes no list
    bool loaded;
  } cases[] = {{"no list", "", true},
               {"marked Y", " Y", true},
               {"marked N", " N", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string lib = UserLib("geometry.LIB");
    WriteFile(lib, "FUNCTION CircleArea(r)\n  CircleArea := pi*r^2\nEND\n");
    const std::filesystem::path list = Dir() / UserLib("LibraryManager.txt");
    std::filesystem::remove(list);
    if (*c.choice)
      WriteFile(UserLib("LibraryManager.txt"),
                (Dir() / lib).string() + c.choice + "\r\n");
    const CliResult r = Solve(equations);
    if (c.loaded) {
      ASSERT_EQ(r.status, kSolved) << r.err;
      EXPECT_NEAR(Value(r, "A"), 12.566370614359172, 5e-4 * 12.57);  // 4*pi
    } else {
      EXPECT_EQ(r.status, 1);
      EXPECT_EQ(r.err, never.err);
    }
  }
}

// The command-line program shows no start-up box: no write test of the
// settings folder, no loading notice, nothing made there.
TEST_F(UserLibraryCli, StartRunsNoWriteTestAndShowsNoBox) {
  const CliResult r = Solve(kSmallSystem);
  ASSERT_EQ(r.status, kSolved) << r.err;
  EXPECT_EQ(r.out.find("Loading files"), std::string::npos);
  for (const auto& entry : std::filesystem::recursive_directory_iterator(Dir()))
    EXPECT_NE(entry.path().filename(), "KYV.tmp") << entry.path();
  EXPECT_FALSE(std::filesystem::exists(Dir() / "config/kyv"));
}

// A library the scan does not load (its folder has an extension) is
// loaded by $INCLUDE $USERLIB\...; another by its path beside the file.
TEST_F(UserLibraryCli, IncludedLibrariesCompileAndSolve) {
  WriteFile(UserLib("only.inc/cube.LIB"),
            "FUNCTION Cube(x)\n  Cube := x^3\nEND\n");
  WriteFile("libs/twice.LIB", "FUNCTION Twice(x)\n  Twice := 2*x\nEND\n");
  const CliResult r = Solve(
      "$INCLUDE $USERLIB\\only.inc\\cube.LIB\n"
      "$INCLUDE libs\\twice.LIB\n"
      "B = Cube(3) + Twice(5)\n");
  ASSERT_EQ(r.status, kSolved) << r.err;
  EXPECT_DOUBLE_EQ(Value(r, "B"), 37.0);
  const CliResult without = Solve("B = Cube(3)\n");
  EXPECT_NE(without.status, kSolved) << "not loaded at start";
}

// A gas file of the user's library is a fluid: with cp = 20 + 3 (T/100)
// + 6 (100/T) kJ/kmol-K and M = 20 kg/kmol, h(400 K) - h(300 K) =
// [20*100 + 1.5e-2*(400^2 - 300^2) + 600*ln(4/3)] / 20 = 161.1305 kJ/kg
// (hand integration), and cp(300 K) = 31 / 20 = 1.55 kJ/kg-K; values are
// printed to four significant digits.
TEST_F(UserLibraryCli, GasFileOfTheLibraryResolves) {
  WriteFile(UserLib("MyGas.IDG"),
            "MyGas\n20.0\n100\n200\n1500\n20  0\n3   1\n6  -1\n"
            "0 0\n0 0\n0 0\n0 0\n0 0\n0 0\n0 0\n"
            "298.15\n100\n-50000\n200\n0\n0\n"
            "200\n1000\n1E-5\n4E-8\n0\n0\n0\n0\n"
            "200\n1000\n0.01\n5E-5\n0\n0\n0\n0\n"
            "190.0 4600.0 0.006 0.011\n");
  const CliResult r = Solve(std::string(kSIKelvin) +
                            "h1 = Enthalpy(MyGas, T=300)\n"
                            "h2 = Enthalpy(MyGas, T=400)\n"
                            "dh = h2 - h1\nc = Cp(MyGas, T=300)\n");
  ASSERT_EQ(r.status, kSolved) << r.err;
  EXPECT_NEAR(Value(r, "dh"), 161.1305, 5e-4 * 161.1);
  EXPECT_NEAR(Value(r, "c"), 1.55, 1e-9);
}

// A library with an error says so, naming the library; the equations
// that do not need it still solve.
TEST_F(UserLibraryCli, BrokenLibraryIsNamed) {
  WriteFile(UserLib("broken.LIB"), "FUNCTION Bad(x)\n  Bad := (x\nEND\n");
  const CliResult r = Solve("y = 2\n");
  EXPECT_EQ(r.status, kSolved) << r.err;
  EXPECT_NE(r.err.find("Library file "), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("broken.LIB: "), std::string::npos) << r.err;
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
