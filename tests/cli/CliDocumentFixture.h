// CliDocumentFixture.h - what the kyv-cli suites share: the exit statuses,
// the parser of the solution lines, and a fixture that writes a document
// into a folder of the test's own and solves it with kyv-cli.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "CliRunner.h"
#include "TempDir.h"

namespace kyv {

inline constexpr int kSolved = 0;
inline constexpr int kFailed = 1;
inline constexpr int kUsage = 2;
// x + y = 10, x - y = 4 has the one solution x = 7, y = 3. The solution
// has one line per variable (name, "=", value, no units as none are set)
// and an empty line.
inline constexpr char kSmallSystem[] = "x + y = 10\nx - y = 4\n";
inline constexpr char kSmallSolution[] = "x=7\ny=3\n\n";
inline constexpr const char* kSIKelvin = "$UnitSystem SI K kPa kJ mass\n";

// The values of the solution lines "name=value [units]".
std::map<std::string, double> SolutionValues(const std::string& out);

// A document, the variable to read from its solution and what it should be.
struct ValueCase {
  const char* name;
  const char* equations;
  const char* variable;
  double want;
  double relative;  // tolerance
};

// The same in a unit system of its own ("$UnitSystem ..." line).
struct UnitsCase {
  const char* name;
  const char* units;
  const char* equations;
  const char* variable;
  double want;
  double relative;
};

class CliDocumentFixture : public ::testing::Test {
 protected:
  // Writes `text` to Document() and runs kyv-cli on it with `args` ahead
  // of the file name.
  CliResult Solve(const std::string& text,
                  const std::vector<std::string>& args = {});

  // Solves `c` after kSIKelvin and expects its variable within the
  // relative tolerance of the value wanted.
  void ExpectValue(const ValueCase& c);
  void ExpectValue(const UnitsCase& c);

  // Writes `bytes` to `name` below Dir(), making its folders; returns the
  // file's path.
  std::filesystem::path WriteFile(const std::string& name,
                                  const std::string& bytes);

  // The document Solve writes.
  std::filesystem::path Document() const { return Dir() / "eqns.txt"; }

  // A fresh program in this process, as the reading of a document meets
  // it, working in Dir().
  void StartProgram();

  // The test's folder, removed with everything in it after the test.
  const std::filesystem::path& Dir() const { return dir_.path(); }

 private:
  TempDir dir_;
};

}  // namespace kyv
