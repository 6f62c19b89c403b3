// LatexCommandRows.h - the report preamble's command definitions as the
// report format fixes them, shared by the preamble and compile tests.
#pragma once

namespace kyv {

// The 41 definitions, in their order.
inline const char* const kDefinitions[41] = {
    "\\newcommand{\\abs}[1]{\\left|#1\\right|}",
    "\\newcommand{\\F}[1]{\\mbox{$#1$}}",
    "\\newcommand{\\K}[1]{\\mbox{\\sf#1\\ \\ \\mit}}",
    "\\newcommand{\\KS}[1]{\\mbox{\\sf\\ \\ #1\\ \\ \\mit}}",
    "\\newcommand{\\SC}[1]{\\mbox{`#1'}\\  }",
    "\\newcommand{\\V}[1]{\\mbox{$ #1 $}}",
    "\\newcommand{\\I}{\\mbox{\\hspace{0.20in}}}",
    "\\newcommand{\\temperature}{\\mathrm{T}}",
    "\\newcommand{\\pressure}{\\mathrm{P}}",
    "\\newcommand{\\volume}{\\mathrm{v}}",
    "\\newcommand{\\density}{\\mathrm{\\rho}}",
    "\\newcommand{\\intenergy}{\\mathrm{u}}",
    "\\newcommand{\\enthalpy}{\\mathrm{h}}",
    "\\newcommand{\\entropy}{\\mathrm{s}}",
    "\\newcommand{\\molarmass}{\\mathrm{MW}}",
    "\\newcommand{\\enthalpyfusion}{\\mathrm{\\Delta h_{fusion}}}",
    "\\newcommand{\\quality}{\\mathrm{x}}",
    "\\newcommand{\\viscosity}{\\mathrm{\\mu}}",
    "\\newcommand{\\conductivity}{\\mathrm{k}}",
    "\\newcommand{\\prandtl}{\\mathrm{P_r}}",
    "\\newcommand{\\cp}{\\mathrm{c_p}}",
    "\\newcommand{\\cv}{\\mathrm{c_v}}",
    "\\newcommand{\\specheat}{\\mathrm{c_p}}",
    "\\newcommand{\\soundspeed}{\\mathrm{c}}",
    "\\newcommand{\\wetbulb}{\\mathrm{wb}}",
    "\\newcommand{\\humrat}{\\mathrm{\\omega}}",
    "\\newcommand{\\acentricfactor}{\\mathrm{\\omega}}",
    "\\newcommand{\\relhum}{\\mathrm{\\phi}}",
    "\\newcommand{\\dewpoint}{\\mathrm{DP}}",
    "\\newcommand{\\volexpcoef}{\\mathrm{\\beta}}",
    "\\newcommand{\\compressibilityfactor}{\\mathrm{Z}}",
    "\\newcommand{\\surfacetension}{\\mathrm{\\gamma}}",
    "\\newcommand{\\tcrit}{\\mathrm{T_{crit}}}",
    "\\newcommand{\\pcrit}{\\mathrm{P_{crit}}}",
    "\\newcommand{\\vcrit}{\\mathrm{v_{crit}}}",
    "\\newcommand{\\ttriple}{\\mathrm{T_{triple}}}",
    "\\newcommand{\\fugacity}{\\mathrm{fugacity}}",
    "\\newcommand{\\tsat}{\\mathrm{T_{sat}}}",
    "\\newcommand{\\psat}{\\mathrm{P_{sat}}}",
    "\\newcommand{\\eklj}{\\mathrm{ek_{LJ}}}",
    "\\newcommand{\\sigmalj}{\\mathrm{\\sigma_{LJ}}}",
};

// The property commands no definition covers, each with the property
// function's name as the catalogue spells it.
inline const char* const kProvided[23][2] = {
    {"isidealgas", "isIdealGas"},
    {"dipole", "Dipole"},
    {"freezingpt", "FreezingPt"},
    {"electricalresistivity", "ElectricalResistivity"},
    {"linearexpcoef", "LinearExpCoef"},
    {"totalthermalexp", "TotalThermalExp"},
    {"youngsmodulus", "YoungsModulus"},
    {"poissonsratio", "PoissonsRatio"},
    {"ultimatestress", "UltimateStress"},
    {"yieldstress", "YieldStress"},
    {"emissivity", "Emissivity"},
    {"normalboilingpt", "NormalBoilingPt"},
    {"enthalpyvaporization", "Enthalpy\\_vaporization"},
    {"molarmasssoln", "MolarMass\\_soln"},
    {"isentropicexponent", "IsentropicExponent"},
    {"debyet", "Debye\\_T"},
    {"intk", "IntK"},
    {"massfraction", "MassFraction"},
    {"enthalpyformation", "Enthalpy\\_formation"},
    {"higherheatingvalue", "HigherHeatingValue"},
    {"lowerheatingvalue", "LowerHeatingValue"},
    {"thermaldiffusivity", "ThermalDiffusivity"},
    {"kinematicviscosity", "KinematicViscosity"},
};

}  // namespace kyv
