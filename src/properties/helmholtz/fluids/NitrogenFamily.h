// NitrogenFamily.h - nitrogen, argon and oxygen on the Helmholtz engine and
// the family's transport. Equations of state: nitrogen Span, Lemmon,
// Jacobsen, Wagner and Yokozeki (J. Phys. Chem. Ref. Data 29 (2000) 1361),
// argon Tegeler, Span and Wagner (J. Phys. Chem. Ref. Data 28 (1999) 779),
// oxygen Schmidt and Wagner (Fluid Phase Equilib. 19 (1985) 175).
// Viscosity and thermal conductivity of Lemmon and Jacobsen (Int. J.
// Thermophys. 25 (2004) 21), which air shares with its own coefficients.
#pragma once

#include <array>
#include <cstdint>

#include "platform/Real.h"
#include "properties/framework/PropertyObject.h"
#include "properties/helmholtz/GenEOS.h"
#include "properties/helmholtz/fluids/HelmholtzFluid.h"
#include "properties/helmholtz/fluids/HelmholtzTerms.h"

namespace kyv {

struct ChiVolumes;

extern const ResidualTable kNitrogenResidual;
extern const IdealTable kNitrogenIdeal;
extern const ResidualTable kArgonResidual;
extern const IdealTable kArgonIdeal;
extern const ResidualTable kOxygenResidual;
extern const IdealTable kOxygenIdeal;

// Substance 28, and the base of argon, oxygen and air: their viscosity and
// conductivity come from the coefficient fields each constructor fills.
class Nitrogen : public HelmholtzFluid<GenEOST1> {
 public:
  Nitrogen();

  // rho_c exp(sum a th^t), refined on the equation of state.
  Real rho_f(Real T) override;
  // rho_c exp(TCC/T sum a th^t), refined on the equation of state.
  Real rho_g(Real T) override;
  Real Viscosity(const PropInfoItems& Value) override;
  // Dilute gas, residual and critical enhancement; the enhancement's
  // reduced compressibility comes from states of the engine at the call's
  // temperature and at Tref, solved from (T, v) with warnings suppressed.
  Real Conductivity(const PropInfoItems& Value) override;

  // The collision integral exp(sum b_i (ln T*)^i), T* = T/ek.
  Real CollisionInt(Real T) const;
  // The correlations at T [K] and molar density rho [mol/dm3]: dilute-gas
  // and residual viscosity [micro Pa s], dilute-gas and residual
  // conductivity [mW/m-K].
  Real DiluteViscosity(Real T) const;
  Real ResidualViscosity(Real T, Real rho) const;
  Real DiluteConductivity(Real T) const;
  Real ResidualConductivity(Real T, Real rho) const;

  // Transport coefficients, 1-based as the correlation numbers them;
  // entries past a fluid's own terms are 0.
  std::array<Real, 7> Nmu{};  // residual viscosity N_i
  std::array<Real, 7> ptmu{};  // their tau exponents
  std::array<std::int32_t, 7> pdmu{};  // their delta exponents
  std::array<std::int32_t, 7> plmu{};  // exponents l of exp(-delta^l)
  std::array<std::int32_t, 7> Gammamu{};  // 1 where plmu is not 0
  std::array<Real, 11> Nk{};  // conductivity: 1..3 dilute gas, 4..10 residual
  std::array<Real, 11> ptk{};
  std::array<std::int32_t, 11> pdk{};
  std::array<std::int32_t, 11> plk{};
  std::array<std::int32_t, 11> gammak{};
  // The fluid's critical-enhancement constants (they differ between the
  // fluids of the correlation).
  Real xi0 = 0.0L;   // [nm] correlation-length amplitude
  Real qd = 0.0L;    // [nm] inverse cut-off wave number
  Real Tref = 0.0L;  // [K] reference temperature, twice the critical one

 protected:
  // A family member with its own equation.
  Nitrogen(const ResidualTable* residual, const IdealTable* ideal);

  // PCC exp(TCC/T sum a th^t).
  Real VapourPressure(Real T, Real Q) override;
  // Gammamu and gammak from plmu and plk.
  void DeriveExponentialFlags();

 private:
  // lambda_c [mW/m-K] at the call's state: T [K], molar density rho
  // [mol/dm3], total viscosity eta [micro Pa s]; x the state's quality.
  // The object's codes and the warnings switch are those of the call
  // again on every return.
  Real CriticalEnhancement(Real T, Real rho, Real x, Real eta);
  // The reduced compressibility PCC rho / rho_c^2 (drho/dP)_T at T [K]
  // from the states at the two molar volumes `volumes` times 1/rho; false
  // with an error pending, or when the two pressures agree.
  bool Chi(Real T, Real rho, const ChiVolumes& volumes, Real& chi);
};

// Substance 59.
class Argon : public Nitrogen {
 public:
  Argon();
  // rho_c exp(sum a th^t), not refined.
  Real rho_f(Real T) override;
  // rho_c exp(TCC/T sum a th^t), refined on the equation of state.
  Real rho_g(Real T) override;

 protected:
  Real VapourPressure(Real T, Real Q) override;
};

// Substance 31.
class Oxygen : public Nitrogen {
 public:
  Oxygen();
  // rho_c (1 + sum a th^t), not refined.
  Real rho_f(Real T) override;
  // rho_c exp(sum a th^t), not refined.
  Real rho_g(Real T) override;

 protected:
  Real VapourPressure(Real T, Real Q) override;
};

}  // namespace kyv
