// CliDocumentFixture.cpp - the parser and fixture the kyv-cli suites share.
#include "CliDocumentFixture.h"

#include <charconv>
#include <cmath>
#include <memory>
#include <sstream>

#include "app/DocumentCommands.h"
#include "core/document/Disposal.h"
#include "core/model/BlockRec.h"
#include "core/model/DocumentArea.h"
#include "core/model/Globals.h"
#include "core/model/SettingsArea.h"
#include "core/settings/DefaultPreferences.h"
#include "core/settings/DefaultsFile.h"
#include "platform/Clock.h"
#include "platform/ScriptedServices.h"
#include "tables/TableTabs.h"

namespace fs = std::filesystem;

// Turns printed lines of the form name=value into a map, so "k=2\ny=9\n\n" gives k 2 and y 9.
// Lines without an equals sign, such as the closing blank one, are skipped, and a repeated name
// keeps its last value.
std::map<std::string, double> kyv::SolutionValues(const std::string& out) {
  std::map<std::string, double> values;
  std::istringstream lines(out);
  std::string line;
  while (std::getline(lines, line)) {
    const std::size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    double value = 0;
    const char* first = line.data() + eq + 1;
    // The result code is not checked: text that is no number leaves 0, so "F$=run1.txt" stores 0
    // under F$. Characters after the number are ignored.
    std::from_chars(first, line.data() + line.size(), value);
    values[line.substr(0, eq)] = value;
  }
  return values;
}

kyv::CliResult kyv::CliDocumentFixture::Solve(
    const std::string& text, const std::vector<std::string>& args) {
  const fs::path file = Document();
  WriteBytes(file, text);
  std::vector<std::string> all = args;
  // The document path goes last, after the options.
  all.push_back(file.string());
  return RunKyvCli(all, Dir());
}

void kyv::CliDocumentFixture::ExpectValue(const ValueCase& c) {
  ExpectValue(UnitsCase{c.name, kSIKelvin, c.equations, c.variable, c.want,
                        c.relative});
}

// The units text is put before the equations, so line numbers in error messages count its lines
// too.
void kyv::CliDocumentFixture::ExpectValue(const UnitsCase& c) {
  const CliResult r = Solve(std::string(c.units) + c.equations);
  ASSERT_EQ(r.status, kSolved) << r.err;
  const auto values = SolutionValues(r.out);
  // Checked first because at() throws on a missing name.
  ASSERT_EQ(values.count(c.variable), 1U) << r.out;
  // The tolerance scales with the wanted value: 200 with relative 1e-3 allows 0.2, while a wanted
  // 0 must match exactly.
  EXPECT_NEAR(values.at(c.variable), c.want, c.relative * std::fabs(c.want))
      << r.out;
}

fs::path kyv::CliDocumentFixture::WriteFile(const std::string& name,
                                            const std::string& bytes) {
  const fs::path file = Dir() / name;
  // The name may hold subfolders, as in "web/IW_KYV_Eqns.txt"; folders that already exist are no
  // error.
  fs::create_directories(file.parent_path());
  WriteBytes(file, bytes);
  return file;
}

void kyv::CliDocumentFixture::StartProgram() {
  ResetGlobals(std::make_unique<ScriptedServices>(),
               std::make_unique<ManualClock>());
  RegisterTableFileWindowActions();
  SetBuiltInDefaultSettings();
  SetDefaultPreferences();
  ResetDocument();
  // Follows the default settings and the document reset, so the main block takes its units from
  // the settings just made.
  DocumentState().MainBlock->UnitInfo = SettingsState().UnitInfo;
  SettingsState().WorkingFolder = Dir();
  SettingsState().DefaultVarInfo.fill(BuiltInDefaultVarInfo());
}
