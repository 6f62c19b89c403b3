// CatalogueExamplesCliTest.cpp - every property example the Function
// Information dialog offers for one substance of each kind, written into
// an equation file with its inputs given and solved by kyv-cli: no example
// may show a form the equation language refuses.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "CliDocumentFixture.h"
#include "LktFixture.h"
#include "core/catalog/SubstanceTable.h"
#include "core/model/Globals.h"
#include "core/settings/IncompressibleFolders.h"
#include "library/FuncInfoModel.h"
#include "library/IncompressibleCatalogue.h"
#include "library/PicLibPages.h"
#include "platform/SourceData.h"
#include "tables/data/LookupTableFile.h"

namespace kyv {
namespace KYV_TEST_UID {

class CatalogueExamplesCli : public CliDocumentFixture {};

struct KindCase {
  const char* name;
  SubstanceKind kind;
  const char* substance;  // start of its entry in the substance list
  // Equations that give every input an example of this kind names, in one
  // state (SI, C, kPa, kJ, mass).
  const char* inputs;
  // A constant of the substance and its published value; "" none.
  const char* function;
  double want;
  double relative;
};

struct Example {
  std::string function;  // the property function's name
  std::string line;      // "eK=call" ("eK$" for a text result)
};

// The examples of every property of `c`, in list order.
std::vector<Example> Examples(const KindCase& c) {
  FuncInfoModel model;
  model.KindClick(c.kind);
  std::int32_t substance = -1;
  for (std::size_t i = 0; i < model.GroupList.Items.size(); ++i)
    if (model.GroupList.Items[i].Text.rfind(c.substance, 0) == 0) {
      substance = static_cast<std::int32_t>(i);
      break;
    }
  EXPECT_GE(substance, 0) << c.substance;
  model.ChooseGroup(substance);
  std::vector<Example> lines;
  for (std::int32_t p = 0; p < model.ItemList.Count(); ++p) {
    model.ChooseItem(p);
    const std::string& example = model.Example;
    const std::size_t eq = example.find('=');
    EXPECT_NE(eq, std::string::npos) << example;
    if (eq == std::string::npos) continue;
    const bool text = eq > 0 && example[eq - 1] == '$';
    const std::size_t open = example.find('(');
    lines.push_back({example.substr(eq + 1, open - eq - 1),
                     "e" + std::to_string(p + 1) + (text ? "$" : "") +
                         example.substr(eq)});
  }
  return lines;
}

TEST_F(CatalogueExamplesCli, EveryPropertyExampleSolves) {
  // Water: molar mass 18.015268 kg/kmol (IAPWS-95), critical temperature
  // 647.096 K = 373.946 C; N2: 28.0134 kg/kmol (CIAAW atomic weights);
  // moist air at 25 C, 50 %, 100 kPa: humidity ratio 0.00995 kg/kg
  // (0.622 pv/(P - pv) with pv = 0.5 * 3.1699 kPa, IAPWS saturation);
  const KindCase cases[] = {
      {"real fluid", SubstanceKind::RealFluids, "Water",
       "T=150\nP=200\nv=Volume(Water,T=T,P=P)\nu=IntEnergy(Water,T=T,P=P)\n"
       "h=Enthalpy(Water,T=T,P=P)\ns=Entropy(Water,T=T,P=P)\n",
       "T_crit", 373.946, 1e-3},
      {"ideal gas", SubstanceKind::IdealGases, "N2",
       "T=300\nP=100\nv=Volume(N2,T=T,P=P)\nu=IntEnergy(N2,T=T)\n"
       "h=Enthalpy(N2,T=T)\ns=Entropy(N2,T=T,P=P)\n",
       "MolarMass", 28.0134, 1e-3},
      {"moist air", SubstanceKind::AirH2O, "AirH2O",
       "T=25\nrh=0.5\nP1=100\nh=Enthalpy(AirH2O,T=T,r=rh,P=P1)\n"
       "omega=HumRat(AirH2O,T=T,r=rh,P=P1)\n"
       "DP=DewPoint(AirH2O,T=T,r=rh,P=P1)\n"
       "wb=WetBulb(AirH2O,T=T,r=rh,P=P1)\n",
       "HumRat", 0.00995, 0.01},
      {"brine", SubstanceKind::Brines, "EG (", "T=20\nC=30\nP=100\n", "", 0,
       0},
      {"NASA", SubstanceKind::NASA, "N2",
       "T=500\nP=100\ns=Entropy(N2,T=T,P=P)\nv=Volume(N2,T=T,P=P)\n",
       "MolarMass", 28.0134, 1e-3},
  };
  for (const KindCase& c : cases) {
    SCOPED_TRACE(c.name);
    StartProgram();
    G().ProgramFolder = SourceDataFolder();
    BuildSubstanceTable();
    G().UnitInfo.Units = SI;
    G().UnitInfo.TUnits = CF;
    G().UnitInfo.PUnits = kP;
    G().UnitInfo.EUnits = kJoule;
    G().UnitInfo.Specific = Mass;
    const std::vector<Example> examples = Examples(c);
    ASSERT_FALSE(examples.empty());
    std::string text = "$UnitSystem SI C kPa kJ mass\n" + std::string(c.inputs);
    for (const Example& e : examples) text += e.line + "\n";
    const CliResult r = Solve(text);
    ASSERT_EQ(r.status, kSolved) << text << r.err << r.out;
    const std::map<std::string, double> values = SolutionValues(r.out);
    bool checked = false;
    for (const Example& e : examples) {
      const std::string name = e.line.substr(0, e.line.find('='));
      if (name.back() == '$') continue;
      ASSERT_TRUE(values.count(name)) << e.line << "\n" << r.out;
      EXPECT_TRUE(std::isfinite(values.at(name))) << e.line;
      if (e.function != c.function) continue;
      EXPECT_NEAR(values.at(name), c.want, std::fabs(c.want) * c.relative)
          << e.line;
      checked = true;
    }
    EXPECT_EQ(checked, *c.function != '\0') << c.function;
  }
}

// The incompressible catalogue's example for a user's table in the config
// folder's USERLIB, solved with the temperature given: the table's value at
// 300 K.
TEST_F(CatalogueExamplesCli, IncompressibleExampleOfAUsersTableSolves) {
  const std::filesystem::path config = Dir() / "config" / "kyv";
  WriteLktFile(config / "USERLIB" / "KYV_SYSTEM" / "INCOMPRESSIBLE" /
                   "Aluminum.LKT",
               {{"T", {250, 300, 350}}, {"c", {0.86, 0.9, 0.94}}});
  StartProgram();
  RegisterLookupFileReader();
  G().ProgramFolder = SourceDataFolder();
  G().ConfigFolder = config;
  ListIncompressibleSubstances();
  G().UnitInfo.Units = SI;
  G().UnitInfo.EUnits = kJoule;
  FuncInfoModel model(std::make_unique<UserLibraryFuncInfo>());
  model.ShowTopic = [](std::int32_t) {};
  model.FormActivate();
  model.KindClick(SubstanceKind::Incompressible);
  model.ChooseItem(model.ItemList.IndexOf("Cp [kJ/kg-K]"));
  model.ChooseGroup(model.GroupList.IndexOf("Aluminum"));
  ASSERT_EQ(model.Example, "c=Cp(Aluminum, T=T)");
  const CliResult r =
      Solve(std::string(kSIKelvin) + "T=300\n" + model.Example + "\n");
  ASSERT_EQ(r.status, kSolved) << r.err << r.out;
  const std::map<std::string, double> values = SolutionValues(r.out);
  ASSERT_TRUE(values.count("c")) << r.out;
  EXPECT_NEAR(values.at("c"), 0.9, 1e-9);
}

// A table library in the config folder's USERLIB: its grid's row gives the
// example, which calls the library's routine, loaded at start, and solves
// to that row's value of the fixture table.
TEST_F(CatalogueExamplesCli, TableLibraryExampleSolvesToTheTablesValue) {
  const std::filesystem::path walls = Dir() / "config" / "kyv" / "USERLIB" /
                                      "WALLS";
  WriteLktFile(walls / "RVALUES.LKT", {{"Material", {}, {"Brick", "Pine"}},
                                       {"R", {0.17L, 1.2L}}});
  WriteFile("config/kyv/USERLIB/WALLS/Rvalues.TOC",
            "Rvalues\r\n4\r\n-\r\n-\r\n-\r\n-\r\nRVALUES.LKT\r\n1\r\n2\r\n2\r\n");
  WriteFile("config/kyv/USERLIB/WALLS/Rvalues.LIB",
            "FUNCTION Rvalues(Name$)\n"
            "  IF (Name$ = 'Brick') THEN\n"
            "    Rvalues := LOOKUP('RVALUES.LKT', 1, 'R')\n"
            "  ELSE\n"
            "    Rvalues := LOOKUP('RVALUES.LKT', 2, 'R')\n"
            "  ENDIF\n"
            "END\n");
  StartProgram();
  RegisterLookupFileReader();
  G().ProgramFolder = Dir() / "prog";
  G().ConfigFolder = Dir() / "config" / "kyv";
  FuncInfoModel model(std::make_unique<UserLibraryFuncInfo>());
  model.ShowTopic = [](std::int32_t) {};
  model.PictureCatalogueClick(kLastPictureCatalogue);
  ASSERT_EQ(model.PicLibs().table.grid.rows.size(), 3u);
  model.GridListClick(1);
  ASSERT_EQ(model.Example, "R=Rvalues('Brick')");
  const CliResult r = Solve(model.Example + "\n");
  ASSERT_EQ(r.status, kSolved) << r.err << r.out;
  const std::map<std::string, double> values = SolutionValues(r.out);
  ASSERT_TRUE(values.count("R")) << r.out;
  EXPECT_NEAR(values.at("R"), 0.17, 1e-9);
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
