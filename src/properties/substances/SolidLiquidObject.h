// SolidLiquidObject.h - solids and liquids whose properties are lookup
// tables (substance 1000): one file per substance in the INCOMPRESSIBLE
// folders of the user libraries, with a temperature column "T" in K, one
// column per property in SI units and a "CONSTANTS" column. Properties are
// interpolated linearly in temperature; a temperature outside a column's
// data is moved to its nearer end with a warning, except for the
// integrated properties (u, s, intK), which are extrapolated.
#pragma once

#include <cstdint>
#include <string>

#include "platform/Real.h"
#include "properties/framework/PropertyObject.h"

namespace kyv {

struct ColumnDataRec;
struct LookupFileRec;

// Columns of the tabulated properties.
enum class TableProperty {
  Density,
  SpecHeat,
  Conductivity,
  Viscosity,
  P_sat,
  SurfaceTension,
  ElectricalResistivity,
  VolExpCoef,
  LinearExpCoef,
  TotalThermalExp,
  YoungsModulus,
  PoissonsRatio,
  UltimateStress,
  YieldStress,
  Emissivity,
  Enthalpy_vaporization,
  IntEnergy,
  Entropy,
  intK,
};

class SolidLiquidObject : public PropertyObject {
 public:
  // Marks the document as reading the system library.
  SolidLiquidObject();

  Real isIdealGas() override;
  Real MolarMass() override;
  Real Tcrit() override;
  Real Pcrit() override;
  Real vcrit() override;
  Real diPoleF() override;
  Real Enthalpy(const PropInfoItems& Value) override;
  Real IntEnergy(const PropInfoItems& Value) override;
  Real Entropy(const PropInfoItems& Value) override;
  Real Volume(const PropInfoItems& Value) override;
  Real SpecHeat(const PropInfoItems& Value) override;
  Real CVF(const PropInfoItems& Value) override;
  Real Viscosity(const PropInfoItems& Value) override;
  Real Conductivity(const PropInfoItems& Value) override;
  Real Prandtl(const PropInfoItems& Value) override;
  Real SurfaceTension(const PropInfoItems& Value) override;
  Real VolExpCoef(const PropInfoItems& Value) override;
  Real aCentricFactor() override;
  Real P_sat(const PropInfoItems& Value) override;
  Real enthalpyoffusion() override;
  Real Phase(const PropInfoItems& Value) override;
  Real FreezingPt(const PropInfoItems& Value) override;
  Real ElectricalResistivity(const PropInfoItems& Value) override;
  Real LinearExpCoef(const PropInfoItems& Value) override;
  Real TotalThermalExp(const PropInfoItems& Value) override;
  Real YoungsModulus(const PropInfoItems& Value) override;
  Real PoissonsRatio(const PropInfoItems& Value) override;
  Real UltimateStress(const PropInfoItems& Value) override;
  Real YieldStress(const PropInfoItems& Value) override;
  Real Emissivity(const PropInfoItems& Value) override;
  Real NormalBoilingPt() override;
  Real Enthalpy_vaporization(const PropInfoItems& Value) override;
  Real Debye_T() override;
  Real intK(const PropInfoItems& Value) override;
  Real Enthalpy_formation() override;
  Real HigherHeatingValue() override;
  Real LowerHeatingValue() override;
  Real ThermalDiffusivity(const PropInfoItems& Value) override;
  Real KinematicViscosity(const PropInfoItems& Value) override;

  std::string TableName;      // SubstanceName + ".LKT"
  std::string SubstanceName;  // for messages
  std::int32_t NRows = 0;

 private:
  // Finds (and reloads when changed) the table of list entry
  // ExternalStrNo; false with the error set.
  bool GetLookupTable();
  // The T range of the rows where column `col` holds values; false with
  // error 833 (naming `prop`, or "Temperature" without a "T" column).
  bool GetTRange(const char* col, const char* prop, Real& Tmin, Real& Tmax);
  // `Tin` (user's unit) in K, moved into Tmin..Tmax with a warning.
  void CheckT(const char* prop, Real Tmin, Real Tmax, Real Tin, Real& TK);
  // The column's value at TK, between the nearest rows that hold values.
  Real InterpolateV(Real TK);
  bool Check0Input(const char* name);
  bool Check1Input(const char* name);
  // Row `n` of the CONSTANTS column; -999 with error 833 when absent.
  Real GetConstant(std::int32_t n, const char* prop);
  // `v` times the molar mass on a molar basis (error 834 without one).
  Real CheckMolar(const char* prop, Real v);

  // The property of `p` at the first input, in SI, before any molar rule;
  // -999 with the error set on failure.
  Real TabulatedSI(TableProperty p, const PropInfoItems& Value);
  // TabulatedSI converted to the user's units and basis.
  Real Tabulated(TableProperty p, const PropInfoItems& Value);
  // u, s or intK, extrapolated outside the data.
  Real Integrated(TableProperty p, const PropInfoItems& Value);
  // The specific volume in m^3/kg; -999 with the error set.
  Real VolumeSI(const PropInfoItems& Value);
  // VolExpCoef and LinearExpCoef: the other column times `factor` when
  // the own column is missing.
  Real Expansion(TableProperty own, TableProperty other, Real factor,
                 const char* full_name, const PropInfoItems& Value);
  // A constant with its conversion kind and input check; with `convert` in
  // the user's units whatever the call's conversion says, else as it says.
  Real Constant(std::int32_t row, const char* prop, const char* check,
                std::int32_t kind, bool convert);
  // kJ/kmol constants per mass on a mass basis.
  Real PerMoleConstant(std::int32_t row, const char* prop);

  LookupFileRec* aLookupFileHndl = nullptr;
  const ColumnDataRec* TColumnDataHndl = nullptr;
  const ColumnDataRec* aColumnDataHndl = nullptr;
  bool ColumnMissing = false;  // the last GetTRange found no such column
  std::string ColumnProp;      // and the property it was asked for
  std::string TU;              // " " and the user's temperature unit
};

}  // namespace kyv
