// IdealGasClasses.h - the 22 built-in ideal gases beside air. Each class
// only loads its constants and gives the integrals of its heat capacity;
// every property is IdealG's over these.
#pragma once

#include <array>
#include <cstdint>

#include "platform/Real.h"
#include "properties/framework/IdealGas.h"

namespace kyv {

// How a gas's heat capacity is written (T in K):
enum class CpForm {
  // cp = A/T + B + C T + D T^2 + E T^3 + F/T^2 [kJ/kmol-K]
  Polynomial,
  // cp = 26.671 + 0.32324 T + 4.282E-5 T^2 - 1.6639E-7 T^3 + 5.6036E-11 T^4
  Pentane,
  // cp/R = c0 + c1 (x1/sinh x1)^2 + c3 (x2/cosh x2)^2 + c5 (x3/sinh x3)^2,
  // x1 = c2/T, x2 = c4/T, x3 = c6/T
  Hyperbolic,
  Constant,  // cp = a constant [kJ/kmol-K]
};

// The constants of one built-in gas; molar values per kmol.
struct BuiltInGasData {
  const char* Name;  // the class name, given in range warnings
  std::int32_t RecordNo;
  Real MW;            // [kg/kmol]
  Real R;             // [kJ/kmol-K]
  Real PRef;          // [kPa]
  Real hRef;          // [kJ/kmol] enthalpy of formation at 298.15 K
  Real sRef;          // [kJ/kmol-K]
  Real CpAvg;         // [kJ/kmol-K]; negative: 1.4 MW
  Real TLow, THigh;   // [K] range of property plots
  Real DipoleV;       // [debye], -99 not available
  Real DeltaHFusion;  // [kJ/kmol], -999 not available
  Real ek;            // [K]
  Real sigma;         // [Angstrom]
  // Heating values: above 0 in kJ/kg (stored times MW), else as given.
  Real HHV, LHV;
  CpForm Form;
  std::array<Real, 6> HCoef;  // A..F of the enthalpy integral
  std::array<Real, 6> SCoef;  // A..F of the entropy integral
  std::array<Real, 7> Cpc;    // the hyperbolic form's coefficients
  Real CpConstant;            // [kJ/kmol-K] of the constant form
  Real HLow, HHigh;           // [K] range of the enthalpy integral
  const char* HRangeText;
  Real SLow, SHigh;  // [K] range of the entropy integral
  const char* SRangeText;
};

// An ideal gas of the built-in data.
class BuiltInGas : public IdealG {
 public:
  explicit BuiltInGas(const BuiltInGasData& data);
  Real IntCpdt(Real T) override;
  Real IntCpDTdt(Real T) override;
  Real SpecHeat(const PropInfoItems& Value) override;

 private:
  Real HyperbolicG(Real T) const;
  Real HyperbolicS(Real T) const;
  Real HyperbolicCpOverR(Real T) const;
  const BuiltInGasData& data_;
};

#define KYV_BUILT_IN_GAS(Class)     \
  class Class : public BuiltInGas { \
   public:                          \
    Class();                        \
  };
KYV_BUILT_IN_GAS(CH4)
KYV_BUILT_IN_GAS(C2H6)
KYV_BUILT_IN_GAS(C3H8)
KYV_BUILT_IN_GAS(C4H10)
KYV_BUILT_IN_GAS(N2)
KYV_BUILT_IN_GAS(O2)
KYV_BUILT_IN_GAS(CO2)
KYV_BUILT_IN_GAS(CO)
KYV_BUILT_IN_GAS(H2)
KYV_BUILT_IN_GAS(H2O)
KYV_BUILT_IN_GAS(NO2)
KYV_BUILT_IN_GAS(SO2)
KYV_BUILT_IN_GAS(NO)
KYV_BUILT_IN_GAS(C2H4)
KYV_BUILT_IN_GAS(C2H2)
KYV_BUILT_IN_GAS(C8H18)
KYV_BUILT_IN_GAS(C2H5OH)
KYV_BUILT_IN_GAS(C5H12)
KYV_BUILT_IN_GAS(He)
KYV_BUILT_IN_GAS(Ar)
KYV_BUILT_IN_GAS(CH3OH)
#undef KYV_BUILT_IN_GAS

// C6H14 has the functions of C8H18 and names it in its warnings.
class C6H14 : public BuiltInGas {
 public:
  C6H14();
};

}  // namespace kyv
