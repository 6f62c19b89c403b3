// IdealGasData.h - the data record of an ideal gas: transport correlations
// with their ranges, critical and triple-point data and the gas's name,
// and the records of the built-in gases.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "platform/Real.h"

namespace kyv {

// Record numbers of the built-in gases (Air first, CH3OH last).
inline constexpr std::int32_t kFirstBuiltInGasRecord = 201;
inline constexpr std::int32_t kLastBuiltInGasRecord = 223;

// Form codes of the transport correlations (T in K, Tr = T / Tc).
inline constexpr std::int32_t kFormPolynomial = 0;  // c1 + c2 T + ...
inline constexpr std::int32_t kFormPower = 1;       // c1 T^c2 / (...)
inline constexpr std::int32_t kFormKinetic = 2;     // 1e-6 sqrt(T) / (...)
inline constexpr std::int32_t kFormReduced = 3;     // series in sqrt(Tr)
inline constexpr std::int32_t kFormCarbonDioxide = 4;
inline constexpr std::int32_t kFormSqrtSeries = 5;  // series in sqrt(T)

// The built-in gases fill the transport, critical and triple-point fields;
// a gas of a data file also fills the heat-capacity correlation and the
// reference state at the end.
struct AirPropDataRec {
  // V1[0] the viscosity form code, V1[1..6] its coefficients; viscosity
  // in Pa-s.
  std::array<Real, 8> V1{};
  Real VTL = 0.0L;  // [K] range of the viscosity correlation
  Real VTH = 0.0L;  // [K]
  // C1[0] the conductivity form code, C1[1..7] its coefficients; W/m-K.
  std::array<Real, 8> C1{};
  Real CTL = 0.0L;           // [K] range of the conductivity correlation
  Real CTH = 0.0L;           // [K]
  Real Tc = 0.0L;            // [K] critical temperature, < 0.001 not available
  Real Pc = 0.0L;            // [kPa] critical pressure, < 0.001 not available
  Real vc = 0.0L;            // [m3/kg] critical volume, < 1e-9 not available
  Real omega = 0.0L;         // acentric factor, < -0.5 not available
  Real Tf = 0.0L;            // [K] triple-point temperature
  std::string_view GasName;  // named in range warnings
  Real MW = 0.0L;            // [kg/kmol]
  // [K] normalising temperature of the heat-capacity series; negative
  // selects the hyperbolic form.
  Real Tn = 0.0L;
  Real TUpper = 0.0L;  // [K] range of the heat-capacity correlation
  Real TLower = 0.0L;  // [K]
  // Coefficients and exponents of the heat-capacity terms.
  std::array<Real, 10> CpC{};
  std::array<Real, 10> CpP{};
  Real Tref = 0.0L;  // [K] reference state
  Real PRef = 0.0L;  // [kPa]
  Real hRef = 0.0L;  // [kJ/kmol]
  Real sRef = 0.0L;  // [kJ/kmol-K]
  Real extra1 = 0.0L;
  Real extra2 = 0.0L;
};

// The record of built-in gas `record_no` (kFirstBuiltInGasRecord ..
// kLastBuiltInGasRecord), shared by every object of the gas and constant
// for the whole run; null for any other number.
const AirPropDataRec* GetIdealGasData(std::int32_t record_no);

}  // namespace kyv
