// PropertiesCliTest.cpp - property function calls solved end to end by
// kyv-cli: air's published values, a state found through two calls of one
// function, English units, a fluid named by a string variable, and the
// errors and warnings of property calls.
#include <gtest/gtest.h>

#include <string>

#include "CliDocumentFixture.h"
#include "LktFixture.h"

namespace kyv {
namespace KYV_TEST_UID {

class PropertiesCli : public CliDocumentFixture {};

// kyv-cli prints four significant digits: 5e-4 relative.
const ValueCase kValues[] = {
    // h = 8702.525767 / 28.9669 kJ/kg; s = 165.157677 / 28.9669 kJ/kg-K.
    {"air enthalpy", "h = Enthalpy(Air, T=300)\n", "h", 300.43, 5e-4},
    {"air entropy", "s = Entropy(Air, T=300, P=101.325)\n", "s", 5.7016, 5e-4},
    {"air viscosity", "mu = Viscosity(Air, T=300)\n", "mu", 1.857e-5, 5e-4},
    // Cengel and Boles, Thermodynamics, table A-17: h(1000 K) - h(300 K)
    // = 1046.04 - 300.19 kJ/kg; two calls of one function in one equation.
    {"two enthalpies", "Enthalpy(Air, T=T2) - Enthalpy(Air, T=300) = 745.85\n",
     "T2", 1000, 1e-3},
    // R = 8.31434 / 28.9669 kJ/kg-K: v = R T / P at 300 K and 100 kPa.
    {"air volume", "v = Volume(Air, T=300, P=100)\n", "v", 0.86109, 5e-4},
    // A call inside another call of the same function, with its inputs in
    // another order: v_N2 = 8.31434 * 300 / (28.013 * 100) = 0.89040 m3/kg,
    // v = 8.31434 * 300 / (28.9669 * 100 v_N2) = 0.96707 m3/kg.
    {"nested calls of one function",
     "v = Volume(Air, T=300, P=100*Volume(N2, P=100, T=300))\n", "v", 0.96707,
     5e-4},
    // NASA Glenn: M(N2) = 28.0134, M(CO2) = 44.0095 kg/kmol.
    {"fluid by string", "F$ = 'n2'\nM = MolarMass(F$)\n", "M", 28.013, 5e-4},
    // NASA Glenn CO2: Hf = -393510 kJ/kmol, H(500) - H(298.15) = 8305
    // kJ/kmol; the built-in data gives -393486 + 8305 = -385181 kJ/kmol.
    {"carbon dioxide", "h = Enthalpy(CO2, T=500)\n", "h", -385181 / 44.01,
     5e-4},
    // NASA Glenn polynomials, evaluated with the program's R = 8.314
    // instead of 8.31451: HCN (27.02534 kg/kmol) h(500 K) = 140959
    // kJ/kmol; C2H5OH (46.06844) h(500 K) = -218601 kJ/kmol, which the
    // built-in ethanol matches.
    {"NASA species by name", "h = Enthalpy(HCN, T=500)\n", "h",
     140959 / 27.02534, 5e-4},
    {"ethanol", "h = Enthalpy(C2H5OH, T=500)\n", "h", -218601 / 46.06844, 5e-4},
    // LHV = h(298.15) + nC 393486 + (nH/2) 241811 kJ/kmol, HHV adds (nH/2)
    // 44013: dimethyl ether, Hf = -184110 kJ/kmol, gives 28833 kJ/kg
    // (published: 28.8 MJ/kg); 1-propanol, Hf = -255200, M = 60.09502,
    // gives an HHV of 34422 kJ/kg.
    {"NASA heating value by string",
     "F$ = 'ch3och3'\nL = LowerHeatingValue(F$)\n", "L",
     (-184110 * (8.314 / 8.31451) + 2 * 393486.0 + 3 * 241811.0) / 46.06844,
     5e-4},
    {"NASA name with a comma", "H = HigherHeatingValue('C3H8O,1propanol')\n",
     "H",
     (-255200 * (8.314 / 8.31451) + 3 * 393486.0 + 4 * 241811.0 + 4 * 44013.0) /
         60.09502,
     5e-4},
};

TEST_F(PropertiesCli, SolvesPropertyCalls) {
  for (const ValueCase& c : kValues) {
    SCOPED_TRACE(c.name);
    ExpectValue(c);
  }
}

// Air at 300 K and 100 kPa through the other state and transport
// functions, on a mass basis and on a molar one (M = 28.9669 kg/kmol).
// R = 8.31434 / 28.9669 = 0.287032 kJ/kg-K; cp(300 K) = 1.005 and
// k = cp/cv = 1.400 (Cengel and Boles, table A-2); c = sqrt(k R T);
// conductivity from the data record's polynomial 0.001002328 +
// 9.043956E-5 T - 2.902134E-8 T^2 + 4.639952E-12 T^3 W/m-K.
const ValueCase kOtherFunctions[] = {
    {"temperature from h", "T = Temperature(Air, h=300.43)\n", "T", 300, 5e-4},
    {"temperature from P and s", "T = Temperature(Air, P=101.325, s=5.7016)\n",
     "T", 300, 5e-4},
    {"pressure", "P = Pressure(Air, T=300, v=0.861096)\n", "P", 100, 5e-4},
    {"internal energy", "u = IntEnergy(Air, T=300)\n", "u",
     300.43 - 0.287032 * 300, 5e-4},
    {"density", "rho = Density(Air, T=300, P=100)\n", "rho",
     100 / (0.287032 * 300), 5e-4},
    {"cp", "c_p = Cp(Air, T=300)\n", "c_p", 1.005, 1e-3},
    {"cv", "c_v = Cv(Air, T=300)\n", "c_v", 1.005 - 0.287032, 1e-3},
    {"isentropic exponent", "k = IsentropicExponent(Air, T=300)\n", "k", 1.4,
     1e-3},
    {"sound speed", "c = SoundSpeed(Air, T=300)\n", "c", 347.21,
     1e-3},  // sqrt(1.4 * 287.032 * 300)
    {"conductivity", "k = Conductivity(Air, T=300)\n", "k", 0.0256476, 5e-4},
    {"molar enthalpy",
     "$UnitSystem SI K kPa kJ molar\nh = Enthalpy(Air, T=300)\n", "h", 8702.53,
     5e-4},
    {"molar entropy",
     "$UnitSystem SI K kPa kJ molar\ns = Entropy(Air, T=300, P=101.325)\n", "s",
     165.158, 5e-4},
};

TEST_F(PropertiesCli, SolvesTheOtherPropertyFunctions) {
  for (const ValueCase& c : kOtherFunctions) {
    SCOPED_TRACE(c.name);
    ExpectValue(c);
  }
}

// CH4 + 2 O2 + 7.52 N2 -> CO2 + 2 H2O + 7.52 N2, adiabatic, reactants at
// 298.15 K: the NASA Glenn polynomials put the flame at 2325.7 K (python,
// bisection on the products' enthalpy); the built-in fits are to be within
// 0.3 % of it. The guess keeps the search off the fits' spurious root near
// 1.6 K, far outside their range.
TEST_F(PropertiesCli, MethaneFlameTemperatureOfTheBuiltInGases) {
  const CliResult r = Solve(
      "$UnitSystem SI K kPa kJ molar\n"
      "$VARINFO T GUESS=2000 LOWER=300 UPPER=4000\n"
      "T_R = 298.15\n"
      "H_R = Enthalpy(CH4, T=T_R) + 2*Enthalpy(O2, T=T_R)"
      " + 7.52*Enthalpy(N2, T=T_R)\n"
      "h_CO2 = Enthalpy(CO2, T=T)\n"
      "h_H2O = Enthalpy(H2O, T=T)\n"
      "h_N2 = Enthalpy(N2, T=T)\n"
      "H_R = h_CO2 + 2*h_H2O + 7.52*h_N2\n");
  ASSERT_EQ(r.status, kSolved) << r.err;
  EXPECT_NEAR(SolutionValues(r.out).at("T"), 2325.7, 0.003 * 2325.7) << r.out;
  EXPECT_EQ(r.err.find("Warning"), std::string::npos) << r.err;
}

TEST_F(PropertiesCli, NasaSpeciesIsAnIdealGasOfItsOwnPhase) {
  const CliResult r =
      Solve(std::string(kSIKelvin) + "p$ = Phase$(NH3, T=500, P=100)\n");
  ASSERT_EQ(r.status, kSolved) << r.err;
  EXPECT_NE(r.out.find("p$=ideal gas (NASA)"), std::string::npos) << r.out;
}

// 540 R is 300 K; 1 Btu/lb_m = 2.326 kJ/kg.
TEST_F(PropertiesCli, EnglishUnits) {
  const CliResult r =
      Solve("$UnitSystem Eng R psia Btu mass\nh = Enthalpy(Air, T=540)\n");
  ASSERT_EQ(r.status, kSolved) << r.err;
  EXPECT_NEAR(SolutionValues(r.out).at("h"), 300.43 / 2.326, 0.05);
}

// A property call in the condition of a routine's IF, written with blanks
// after the comma: its "T = T" is an input, not a comparison (the blanks
// once made it one, and the call then named no substance, error 29).
// h(300 K) = 300.43 and h(1000 K) = 1046 kJ/kg lie either side of 500.
TEST_F(PropertiesCli, PropertyCallInAnIfCondition) {
  const CliResult r = Solve(std::string(kSIKelvin) +
                            "FUNCTION f(T)\n"
                            "  IF (Enthalpy(Air, T = T) > 500) THEN\n"
                            "    f := 1\n"
                            "  ELSE\n"
                            "    f := 2\n"
                            "  ENDIF\n"
                            "END\n"
                            "a = f(300)\n"
                            "b = f(1000)\n");
  ASSERT_EQ(r.status, kSolved) << r.err;
  const auto values = SolutionValues(r.out);
  EXPECT_EQ(values.at("a"), 2);
  EXPECT_EQ(values.at("b"), 1);
}

// A routine with a unit system of its own rebuilds the object for its
// units: 26.85 C is 300 K.
TEST_F(PropertiesCli, RoutineWithItsOwnUnits) {
  const CliResult r = Solve(std::string(kSIKelvin) +
                            "FUNCTION hc(T)\n"
                            "  $UnitSystem SI C kPa kJ mass\n"
                            "  hc := Enthalpy(Air, T=T)\n"
                            "END\n"
                            "h = hc(26.85)\n");
  ASSERT_EQ(r.status, kSolved) << r.err;
  EXPECT_NEAR(SolutionValues(r.out).at("h"), 300.43, 0.05);
}

struct ErrorCase {
  const char* name;
  const char* equations;
  const char* message;
};

const ErrorCase kErrors[] = {
    {"letter K", "h = Enthalpy(Air, K=300)\n", "Error 28: "},
    {"no inputs", "h = Enthalpy(Air)\n", "Error 27: "},
    {"unknown name", "h = Enthalpy(Unobtainium, T=300)\n",
     "Error 29: Unobtainium is not a recognized substance name."},
    {"temperature from pressure", "T = Temperature(Air, P=100)\n",
     "Error 104: "},
    {"fluid without data", "h = Enthalpy(R423A, T=400, P=100)\n",
     "Error 215: R423A data are not available"},
};

TEST_F(PropertiesCli, ReportsPropertyCallErrors) {
  for (const ErrorCase& c : kErrors) {
    SCOPED_TRACE(c.name);
    const CliResult r = Solve(std::string(kSIKelvin) + c.equations);
    EXPECT_EQ(r.status, kFailed);
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
  }
}

// Ethylene glycol 30 % at 20 C (68 F): 1038.05 kg/m^3, the check value
// published with its correlation (1 lb/ft^3 = 16.0185 kg/m^3); h - u is
// P v.
TEST_F(PropertiesCli, BrinePropertiesInSIAndEnglishUnits) {
  struct Case {
    const char* units;
    const char* T;
    const char* P;
    double v, Pv;
  };
  const Case cases[] = {
      {"$UnitSystem SI C kPa kJ mass\n", "20", "101.3", 1.0 / 1038.05,
       101.3 / 1038.05},
      {"$UnitSystem Eng F psia Btu mass\n", "68", "14.7",
       16.0185 / 1038.05, 14.7 * 6.894757 / 1038.05 / 2.326},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.units);
    const std::string call = std::string("EG, T=") + c.T + ", C=30";
    const CliResult r = Solve(std::string(c.units) + "h = Enthalpy(" + call +
                              ", P=" + c.P + ")\nu = IntEnergy(" + call +
                              ")\nv = Volume(" + call + ")\nd = h - u\n");
    ASSERT_EQ(r.status, kSolved) << r.err;
    const auto values = SolutionValues(r.out);
    EXPECT_NEAR(values.at("v"), c.v, 5e-4 * c.v) << r.out;
    EXPECT_NEAR(values.at("d"), c.Pv, 5e-3 * c.Pv) << r.out;
  }
}

TEST_F(PropertiesCli, RangeWarningNamesTheGas) {
  const CliResult r =
      Solve(std::string(kSIKelvin) + "mu = Viscosity(Air, T=2500)\n");
  ASSERT_EQ(r.status, kSolved) << r.err;
  EXPECT_NE(r.err.find("Warning: Temperature is out of range for Viscosity "
                       "of Air."),
            std::string::npos)
      << r.err;
}

// Solids and liquids stored as tables: the shipped liquid water, and a
// user's table in the config folder's library. IAPWS-95 (python3-iapws)
// gives cp = 4.17965 kJ/kg-K for the saturated liquid at 313.15 K, and
// v = 1 / 996.513 m^3/kg at 300 K (tests/properties/data).
TEST_F(PropertiesCli, SolidsAndLiquidsFromTables) {
  WriteLktFile(Dir() / "config" / "kyv" / "USERLIB" / "KYV_SYSTEM" /
                   "INCOMPRESSIBLE" / "Aluminum.LKT",
               {{"T", {250, 300, 350}},
                {"rho", {2700, 2700, 2700}},
                {"c", {0.9, 0.9, 0.9}},
                {"u", {-45, 0, 45}}});
  const ValueCase values[] = {
      {"heat exchanger through a string variable",
       "F$ = 'Water_liquid'\nm = 0.5\nT_in = 20 + 273.15\n"
       "T_out = 60 + 273.15\ncp = Cp(F$, T=(T_in + T_out) / 2)\n"
       "Q = m * cp * (T_out - T_in)\n",
       "Q", 0.5 * 4.17965 * 40, 1e-3},
      {"water by its literal name", "v = Volume(Water_liquid, T=300)\n", "v",
       1 / 996.513, 1e-3},
      // h = u + P v = 0 + 100 / 2700 kJ/kg.
      {"user table", "h = Enthalpy(Aluminum, T=300, P=100)\n", "h",
       100.0 / 2700, 5e-4},
      {"user table through a string variable",
       "A$ = 'aluminum'\nh = Enthalpy(A$, P=100, T=300)\n", "h", 100.0 / 2700,
       5e-4},
  };
  for (const ValueCase& c : values) {
    SCOPED_TRACE(c.name);
    ExpectValue(c);
  }
  const CliResult type = Solve(std::string(kSIKelvin) +
                               "F$ = 'Water_liquid'\nt$ = FluidType$(F$)\n"
                               "s$ = FluidType$(Water_liquid)\n");
  ASSERT_EQ(type.status, kSolved) << type.err;
  EXPECT_NE(type.out.find("t$=SL fluid\n"), std::string::npos) << type.out;
  EXPECT_NE(type.out.find("s$=SL fluid\n"), std::string::npos) << type.out;
  // Found by name (not error 29), but Enthalpy wants T and P.
  for (const char* call : {"h = Enthalpy(Aluminum, T=300)\n",
                           "A$ = 'Aluminum'\nh = Enthalpy(A$, T=300)\n"}) {
    const CliResult r = Solve(std::string(kSIKelvin) + call);
    EXPECT_EQ(r.status, kFailed) << call;
    EXPECT_NE(r.err.find("Error 832: The Enthalpy function for Aluminum "
                         "requires temperature (T) and pressure (P)"),
              std::string::npos)
        << r.err;
  }
}

}  // namespace
}  // namespace kyv
