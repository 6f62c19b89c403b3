// GenEOS.h - the base class of every fluid whose properties come from a
// fundamental equation of state in the reduced Helmholtz energy, and the
// class tree under it. A fluid class supplies its equation through the
// virtual Helmholtz operations; the defaults here difference what a fluid
// leaves out and find the saturation temperature by secant iteration.
//
// Reduced variables: tau = TCC / T (T in K), delta = rho * VCC (rho in
// kg/m3). With phi0 the ideal-gas and phir the residual part:
//   p = rho (R/MW) T (1 + delta phir_delta)
//   u / ((R/MW) T) = tau (phi0_tau + phir_tau)
//   s / (R/MW) = tau (phi0_tau + phir_tau) - phi0 - phir
#pragma once

#include <array>
#include <cstdint>
#include <limits>

#include "platform/Real.h"
#include "properties/framework/PropertyObject.h"

namespace kyv {

struct ChungConstants;

// The answer of a Helmholtz operation that a fluid class must supply and
// did not.
inline constexpr Real kNotSupplied = 999.0L;

class GenEOS : public PropertyObject {
 public:
  // A plain GenEOS: every constant marked as missing.
  GenEOS();

  // Constants of the fluid.
  std::int32_t ID = 0;    // substance entry of reference state and cache key
  Real TPlotLow = 0.0L;   // [K] temperature range of property plots
  Real TPLotHigh = 0.0L;  // [K]
  bool doingPropertyPlot = false;  // plot data are being generated
  Real TSurTenMin = 0.0L;  // [K] range of the surface-tension correlation
  Real TSurTenMax = 0.0L;  // [K]
  std::array<Real, 3> SurTenC{};  // [N/m] its coefficients
  std::array<Real, 3> SurTenX{};  // its exponents
  bool isBlend = false;  // pseudo-pure blend: bubble and dew pressures differ
  Real R = 0.0L;         // [kJ/kmol-K] gas constant of the equation
  Real TCC = 0.0L;       // [K] critical (reducing) temperature
  Real PCC = 0.0L;       // [kPa] critical pressure
  Real VCC = 0.0L;       // [m3/kg] critical (reducing) specific volume
  Real MW = 0.0L;        // [kg/kmol] molar mass
  Real TCorrMin = 0.0L;  // [K] temperature range of the equation
  Real TCorrMax = 0.0L;  // [K]
  Real PCorrMax = 0.0L;  // [kPa] upper pressure limit of the equation
  Real Tf = 0.0L;        // [K] triple-point temperature
  Real DipoleV = 0.0L;   // [debye] dipole moment
  Real sigmaLJ = 0.0L;   // [1E-10 m] Lennard-Jones collision diameter
  Real ek = 0.0L;        // [K] Lennard-Jones energy parameter eps/k

  // Constants in the user's units.
  Real isIdealGas() override;
  Real MolarMass() override;
  Real Tcrit() override;
  Real Pcrit() override;
  // Per kmol on a molar basis.
  Real vcrit() override;
  Real Ttriple() override;
  // Error 215 whatever the checking mode when the fluid has no dipole.
  Real diPoleF() override;
  Real LJ_ek() override;
  Real LJ_sigma() override;
  Real enthalpyoffusion() override;
  // -1 - log10(PSat(0.7 TCC, 0) / PCC).
  Real aCentricFactor() override;
  // The saturation temperature at 101.325 kPa.
  Real NormalBoilingPt() override;

  // The state of a call's two inputs (codes In1, In2, values in the
  // user's units) into the engine's state cache (HelmholtzRecs.h), for a
  // call asking for property DepVar: the codes are checked (errors 201, 28,
  // 202, 203), a state the cache holds answers at once (never for T and P),
  // else the pair's solver runs, the range is checked and the state is stored
  // in the user's units, reference offsets removed. After a failure slots 1..11
  // hold 999 and the phase is "undefined". In checking mode only the codes
  // are checked.
  void doCalc(std::int32_t NIndVars, std::int32_t DepVar, std::int32_t In1,
              std::int32_t In2, Real Value1, Real Value2);

  // The state values of the call's inputs; Temperature reports 205 for
  // 143 and 144, Volume -999 for a volume of 0, Quality never answers
  // from the cache.
  Real Temperature(const PropInfoItems& Value) override;
  Real Pressure(const PropInfoItems& Value) override;
  Real Enthalpy(const PropInfoItems& Value) override;
  Real IntEnergy(const PropInfoItems& Value) override;
  Real Entropy(const PropInfoItems& Value) override;
  Real Volume(const PropInfoItems& Value) override;
  Real Quality(const PropInfoItems& Value) override;
  // Saturation temperature of a pressure, saturation pressure of a
  // temperature, each the only input (error 213).
  Real T_sat(const PropInfoItems& Value) override;
  Real P_sat(const PropInfoItems& Value) override;
  // P exp(ln phi), ln phi = phir + delta phir_delta - ln(1 + delta
  // phir_delta); 1 in checking mode.
  Real Fugacity(const PropInfoItems& Value) override;

  // Derived properties of the call's state, in the user's units and basis.
  // Each solves the state (asking for u, or h when u is an input) and
  // returns its error value after an error of the solve or, where it
  // refuses a two-phase state (0.001 < x < 0.999), with error 214:
  // cp = R (A^2/B - C), cv = -R C, beta = A/(T B), w^2 = (R/MW) T (B -
  // A^2/C) with A = 1 + delta phir_d - delta tau phir_dt, B = 1 + 2 delta
  // phir_d + delta^2 phir_dd, C = tau^2 (phi0_tt + phir_tt).
  // cp: -1, checking 1 without a solve.
  Real SpecHeat(const PropInfoItems& Value) override;
  // cv: as SpecHeat.
  virtual Real SpecHeat_v(const PropInfoItems& Value);
  // cv for a call: SpecHeat's solve and two-phase test naming "Cv".
  Real CVF(const PropInfoItems& Value) override;
  // beta [1/K]: -1; solves in checking mode too.
  Real VolExpCoef(const PropInfoItems& Value) override;
  // Z = P MW / (R rho T) of the solved pressure: -1; solves in checking
  // mode too.
  Real Compressibility(const PropInfoItems& Value) override;
  // w [m/s]: -99 after an error or two-phase ("SoundSpeed"); in checking
  // mode -99 without evaluating anything.
  Real SoundSpeed(const PropInfoItems& Value) override;
  // kappa = -(v/P) dP/dv at constant s by a central difference of two
  // (v, s) solves: -999. The input codes and Checking are those of the
  // call again on every return.
  Real IsentropicExponent(const PropInfoItems& Value) override;
  // h_g - h_f of the one input T or P (error 836 otherwise): -999.
  Real Enthalpy_vaporization(const PropInfoItems& Value) override;
  // mu cp / k of the virtual slots: -999, and -999 without error in
  // checking mode.
  Real Prandtl(const PropInfoItems& Value) override;
  // k / (rho cp), rho from a v input when there is one: -999.
  Real ThermalDiffusivity(const PropInfoItems& Value) override;
  // alpha Pr: -999.
  Real KinematicViscosity(const PropInfoItems& Value) override;
  // sum SurTenC_k (1 - T/TCC)^SurTenX_k of the one input T: error 215
  // without data, 136 for other inputs, warning 137 outside
  // TSurTenMin..TSurTenMax.
  Real SurfaceTension(const PropInfoItems& Value) override;
  // The string number of the state's phase text; "Undefined" after an
  // error, "undefined" in checking mode.
  Real Phase(const PropInfoItems& Value) override;

  // Replaces the reference offsets of the fluid's substance entry by the
  // h and s the equation gives at the reference state of the entry's
  // RefChoice (0: only the entry "R134a"; 1 NBP, 2 ASHRAE, 3 IIR), kept
  // in kJ/kg and kJ/kg-K whatever the user's units; error 674 when the
  // fluid's critical point lies below the reference state. Invalidates
  // the cached state.
  void ShiftReference();

  // The state of the call as T [K], rho and P [kPa] for a transport
  // correlation (rho per kmol on a molar basis); error 214 naming `SF` for
  // a two-phase state, the saturated density for one at its edge (see
  // SinglePhaseDensity). Leaves the outputs alone in checking mode.
  void GetTrhoP(const char* SF, const PropInfoItems& Value, Real& T, Real& rho,
                Real& P);

  // The Helmholtz operations, in SI: T [K], P [kPa], densities [kg/m3].
  // Phi_id and phi_res answer 999 until a fluid supplies them; the
  // derivatives are central differences of the slot they differentiate,
  // D = (f(k1 x) - f(k2 x)) / (k1 x - k2 x), with k1, k2 = 1 +- 1e-4
  // (1 +- 1e-3 for dPhi_res_tau).
  virtual Real Phi_id(Real tau, Real delta);
  virtual Real phi_res(Real tau, Real delta);
  virtual Real dPhi_res_delta(Real tau, Real delta);
  virtual Real dPhi_res_delta_delta(Real tau, Real delta);
  virtual Real dPhi_res_delta_tau(Real tau, Real delta);
  virtual Real dPhi_id_tau(Real tau, Real delta);
  virtual Real dPhi_id_tau_tau(Real tau, Real delta);
  virtual Real dPhi_res_tau(Real tau, Real delta);
  virtual Real dPhi_res_tau_tau(Real tau, Real delta);
  // phir_delta_delta for the slope of a Newton step: exact where the fluid
  // has it, also where dPhi_res_delta_delta keeps a difference so that
  // the saturation states keep their bits; that slot by default.
  virtual Real dPhi_res_delta_delta_step(Real tau, Real delta);
  // Saturation pressure at quality Q (0 bubble, 1 dew; a pure fluid
  // ignores Q); 999 until a fluid supplies it.
  virtual Real PSat(Real T, Real Q);
  virtual Real PBub(Real T);  // PSat(T, 0)
  virtual Real PDew(Real T);  // PSat(T, 1)
  // Saturation temperature by a damped secant iteration on PSat from
  // 0.7 TCC. Clears a pending error first; error 210 after 101 iterations,
  // with the last iterate returned.
  virtual Real TSat(Real P, Real Q);
  // Ancillary saturated liquid and vapour densities; 999 until supplied.
  virtual Real rho_f(Real T);
  virtual Real rho_g(Real T);

  // The saturation state the engine works with, in SI. A pure fluid's is
  // the phase equilibrium of its equation (HelmholtzSaturation.h), the
  // ancillaries being only its start; a blend's, and a pure fluid's where
  // the equilibrium has no solution (at and just below the critical point),
  // are the ancillaries PSat, rho_f, rho_g and TSat. The last temperature
  // and the last pressure solved are kept: the solvers ask for one
  // saturation state many times in a row.
  Real SatPressure(Real T, Real Q);
  Real SatLiquidDensity(Real T);
  Real SatVapourDensity(Real T);
  // Bounds of a pure fluid's saturation pressure at T below TCC: the
  // equation's saturation states at the grid temperatures TCC i / 1000
  // on either side of T (the vapour pressure rises with T), solved once
  // and shared by every object of the fluid, with a liquid density
  // between theirs as a start. False for a blend and where either state
  // is not the equation's.
  struct SaturationBounds {
    Real P_low = 0.0L;    // [kPa]
    Real P_high = 0.0L;   // [kPa]
    Real rho_liq = 0.0L;  // [kg/m3] start of a liquid density search
  };
  bool SatPressureBounds(Real T, SaturationBounds& bounds);
  // The cell of the saturation grid whose two states bracket P (a pure
  // fluid, P below PCC), searched from the grid temperature above
  // T_lowest up to three cells below TCC; false where they do not. The
  // enthalpies only tell the side of the dome; they bound nothing.
  struct SaturationCell {
    Real T_low = 0.0L;   // [K] grid temperature, P_sat(T_low) <= P
    Real T_high = 0.0L;  // [K] the next, P < P_sat(T_high)
    Real step = 0.0L;    // [K] T_high - T_low
    Real h_liq = 0.0L;   // [kJ/kg] lower saturated-liquid h of the two
    Real h_vap = 0.0L;   // [kJ/kg] higher saturated-vapour h of the two
  };
  bool SaturationCellOf(Real P, Real T_lowest, SaturationCell& cell);
  // A, B and C of the derived properties at (tau, delta): A = 1 + d phir_d
  // - d tau phir_dt, B = 1 + 2 d phir_d + d^2 phir_dd, C = tau^2 (phi0_tt
  // + phir_tt). With `exact_dd` phir_dd is dPhi_res_delta_delta_step's,
  // for the slope of a Newton step.
  struct DerivativeGroups {
    Real A = 0.0L;
    Real B = 0.0L;
    Real C = 0.0L;
  };
  DerivativeGroups GroupsAt(Real tau, Real delta, bool exact_dd);
  // Newton on the equation's vapour pressure from TSat's temperature;
  // TSat's errors (a pending error is cleared), and error 210 when Newton
  // does not converge.
  Real SatTemperature(Real P, Real Q);

  // A secant iteration on the density that makes the equation's pressure
  // equal PSat(T, Q): Q >= 1 the vapour branch (never above the critical
  // density), Q <= 0 the liquid branch (never below it). Returns the input
  // `rho` when the pressure misses by 0.1 % or more, and while the
  // saturation solve takes its start values; never raises an error.
  Real Improve_rho(Real T, Real rho, Real Q);

  // Checks a state's temperature (IType 1, K), pressure (2, kPa) or
  // quality (7) against the equation's limits: a temperature outside them
  // and a pressure above PCorrMax are warnings, a pressure of 0 or less is
  // error 140, a quality outside 0..1 error 211. Does nothing while the
  // solver evaluates derivatives.
  void CheckRange(std::int32_t IType, Real Value);

  // Property-plot data (HelmholtzPlots.cpp): code 1 the constants, the
  // default values of a family of lines, or the points of the line at
  // Info[NCode], all in the user's units. Points whose solve fails are
  // left out; doingPropertyPlot is set only while it runs. Codes it does
  // not know change nothing.
  void Plots(std::int32_t Code, std::int32_t& NCode, InfoArray& Info,
             std::int32_t& N, XYArrayPtr& theXData,
             XYArrayPtr& theYData) override;

 protected:
  // Leaves every field 0: a fluid class sets the constants it has.
  struct FluidConstants {};
  explicit GenEOS(FluidConstants) {}

  // Error 215 with `what`, unless checking or an error is pending.
  Real MissingConstant(const char* what);
  // Solves the call's state for property `code` and returns its slot.
  Real StateValue(std::int32_t code, const PropInfoItems& Value);
  // T_sat and P_sat: the state at x = 0.5 of the one input `code`.
  Real SaturationValue(std::int32_t code, const char* name, const char* input,
                       const PropInfoItems& Value);
  // The property code a derived operation asks for: u, or h when u is an
  // input.
  std::int32_t DerivedCode() const;
  // Solves the call's state for a derived operation, Checking off for the
  // solve when `solve_when_checking`; false with an error pending.
  bool SolveDerivedState(const PropInfoItems& Value, bool solve_when_checking);
  // Error 214 with `label`, the quality and help context `help` when the
  // cached state is two-phase.
  static bool RefusesTwoPhase(const char* label, std::int32_t help);
  // The cached state as T [K] and mass density [kg/m3] with its tau and
  // delta.
  struct ReducedState {
    Real T = 0.0L;
    Real rho = 0.0L;
    Real tau = 0.0L;
    Real delta = 0.0L;
  };
  ReducedState CachedReducedState();
  // The density [kg/m3] a property of a state of quality x takes: a state
  // at the edge of the two-phase region (0 < x <= 0.001, 0.999 <= x < 1)
  // is evaluated at the saturated liquid or vapour density, not at the
  // mixture's.
  Real SinglePhaseDensity(Real T, Real x, Real rho);
  // The groups at a reduced state, phir_dd the derived properties' own.
  DerivativeGroups GroupsAt(const ReducedState& r);
  // The state of a transport call; SolveTransportState is false in
  // checking mode and with an error pending (two-phase: 214 naming
  // "Viscosity" or "Conductivity").
  struct TransportState {
    Real T = 0.0L;        // [K]
    Real x = 0.0L;        // quality as cached
    Real v = 0.0L;        // [m3/kg]
    Real rho_r = 0.0L;    // VCC / v
    Real v_molar = 0.0L;  // [m3/mol]
  };
  bool SolveTransportState(const PropInfoItems& Value, bool viscosity,
                           TransportState& st);

 private:
  // The saturation state at one temperature.
  struct SaturationMemo {
    Real T = -1.0L;  // [K], negative: none yet (a NaN would raise
                     // an invalid operation in the comparison)
    Real P = 0.0L;                // [kPa]
    Real rho_liq = 0.0L;          // [kg/m3]
    Real rho_vap = 0.0L;          // [kg/m3]
    bool from_equation = false;   // false: the ancillaries' values
  };
  const SaturationMemo& SaturationAt(Real T);
  // The equation's saturation state at T from the ancillaries into `m`;
  // false where it has none.
  bool EquationSaturation(Real T, SaturationMemo& m);
  // A grid state: EquationSaturation's P and liquid density at T with
  // the saturated enthalpies [kJ/kg].
  bool GridSaturation(Real T, Real& P, Real& rho_liq, Real& h_liq,
                      Real& h_vap);

  // Per object: each property call owns its object, and the engine runs
  // on one thread.
  SaturationMemo saturation_memo_;
  Real tsat_memo_P_ = -1.0L;  // [kPa], negative: none yet
  Real tsat_memo_T_ = 0.0L;                                   // [K]
  // Set while the ancillaries give start values: Improve_rho then returns
  // its input unrefined.
  bool ancillary_start_ = false;
};

// The fluids with the generic transport correlations.
class GenEOST1 : public GenEOS {
 public:
  GenEOST1() = default;
  // Entry 0 the form code, 1..2 the dilute-gas range [K], 3..6 its
  // coefficients, 7..8 the liquid range [K] (entry 7 negative: no liquid
  // data), 9..12 its coefficients.
  std::array<Real, 13> ConCoef{};  // generic conductivity coefficients
  std::array<Real, 13> VisCoef{};  // generic viscosity coefficients

  // A liquid (x <= 0.99, T <= TCC) takes the liquid correlation in T,
  // anything else the dilute-gas term plus the Stiel-Thodos dense-fluid
  // term (error 140 above a reduced density of 2.6 for a polar fluid).
  // A side without a correlation of the fluid's own takes the Chung
  // estimate. -999 after an error, also in checking mode (without one).
  Real Viscosity(const PropInfoItems& Value) override;
  // x < 0.99 the liquid correlation, else dilute gas plus the dense-gas
  // term; error 141 and -1 above a reduced density of 2.8. A side without
  // a correlation of the fluid's own takes the Chung estimate.
  Real Conductivity(const PropInfoItems& Value) override;

 protected:
  explicit GenEOST1(FluidConstants c) : GenEOS(c) {}

  // Liquid viscosity and conductivity [Pa s, W/m-K] of the correlations
  // in T; outside their range warning 137 (error 137 when the value is
  // not finite and positive), error 215 without data.
  Real LiquidViscosity(Real T);
  Real LiquidConductivity(Real T);
  // Dilute-gas viscosity [Pa s] of the form `form`, with the range check.
  Real DiluteGasViscosity(std::int32_t form, Real T);
  // Dilute-gas conductivity [W/m-K] of ConCoef, with the range check.
  Real DiluteGasConductivity(Real T);
  // Stiel-Thodos dense-fluid viscosity [micropoise]; above a reduced
  // density of 2.6 a warning 140, and error 140 when `limit_is_error`.
  Real DenseViscosity(Real rho_r, bool polar, bool limit_is_error);
  // Stiel-Thodos dense-gas conductivity [W/m-K]; error 141 above 2.8.
  Real DenseConductivity(Real rho_r);
  // Warning 137 for T outside [t_min, t_max] of a correlation (error 137
  // when `as_error`), naming the property ("viscosity" or "thermal
  // conductivity") and the fluid.
  void TransportRangeWarning(const char* property, Real t_min, Real t_max,
                             Real T, bool as_error);
  // Whether the fluid has no correlation of its own on that side at T:
  // the one the correlations would answer with error 215.
  bool LacksViscosity(bool liquid, Real T) const;
  bool LacksConductivity(bool liquid, Real T) const;
  // The Chung estimate [Pa s, W/m-K] at the state, warning 137 outside
  // the temperatures its collision integral was fitted over.
  Real EstimatedViscosity(const TransportState& st);
  Real EstimatedConductivity(const TransportState& st);
};

// The fluids whose Helmholtz terms and transport coefficients the object
// holds. Arrays are indexed as the equations number their terms; the
// entries below the first number are unused.
class GenEOST2 : public GenEOS {
 public:
  GenEOST2() = default;
  Real Tt = 0.0L;     // [K] triple point
  Real Pt = 0.0L;     // [kPa]
  Real rhotl = 0.0L;  // [mol/dm3] triple-point liquid density
  Real rhotv = 0.0L;  // [mol/dm3] triple-point vapour density
  Real sigma = 0.0L;  // [nm] Lennard-Jones diameter of the transport
  Real eps_k = 0.0L;  // [K] its eps/k
  // Transport coefficients.
  Real C0 = 0.0L;
  Real Eg = 0.0L;
  std::array<Real, 5> Fv{};   // 1..4
  std::array<Real, 8> Ev{};   // 1..7
  std::array<Real, 9> Et{};   // 1..8
  std::array<Real, 3> Gt{};   // 1..2
  std::array<Real, 10> Gi{};  // 1..9
  // Ideal-gas part: ln delta + a1 + a2 tau + a3 ln tau
  //   + sum(k = 4..7) a_k ln(1 - exp(-n_k tau)).
  std::array<Real, 11> a_id{};  // 1..10, 1..7 in use
  std::array<Real, 10> n_id{};  // 4..9
  // Residual terms aa_i delta^d_i tau^ta_i, i = 1..19.
  std::array<Real, 20> aa{};
  std::array<Real, 20> ta{};
  std::array<std::int32_t, 20> d{};

  // 1e-6 (eta0 + eta1 rho_m + d_eta) [Pa s] of the fields above, rho_m in
  // mol/dm3; -999 after an error, also in checking mode.
  Real Viscosity(const PropInfoItems& Value) override;
  // Modified Eucken dilute-gas term plus rho_m (B + C rho_m)/(1 + D rho_m).
  Real Conductivity(const PropInfoItems& Value) override;

 protected:
  explicit GenEOST2(FluidConstants c) : GenEOS(c) {}

  // The dilute-gas viscosity C0 sqrt(T) / (sigma^2 Omega) [micropoise].
  Real DiluteGasViscosity(Real T) const;
};

// The fluids without transport data.
class GenEOST3 : public GenEOS {
 public:
  GenEOST3() = default;

  // Error 215 and -1, in checking mode too.
  Real Viscosity(const PropInfoItems& Value) override;
  Real Conductivity(const PropInfoItems& Value) override;

 protected:
  explicit GenEOST3(FluidConstants c) : GenEOS(c) {}
};

// Generic transport with a liquid scheme of its own.
class GenEOST4 : public GenEOST1 {
 public:
  GenEOST4() = default;
  // Hard-sphere reference volume vo0 + vo1 Tr + vo2 Tr^2 [cm3/mol].
  std::array<Real, 3> vo{};
  // Liquid conductivity factor co0 + co1 (Tr - 1); co0 = -999: no data.
  std::array<Real, 2> co{};

  // x <= 0.99 the hard-sphere liquid scheme, else the dilute-gas term
  // plus the polar dense-fluid term (only a warning above 2.6).
  Real Viscosity(const PropInfoItems& Value) override;
  // A vapour-side state (x >= 0.999) takes the dilute-gas path, any other
  // the hard-sphere scheme (error 142 without data).
  Real Conductivity(const PropInfoItems& Value) override;

 protected:
  explicit GenEOST4(FluidConstants c) : GenEOST1(c) {}

  // The hard-sphere reference volume [m3/mol] at a reduced temperature.
  Real HardSphereVolume(Real Tr) const;
};

// The xylene family's terms and ancillaries.
class Xylenes : public GenEOST1 {
 public:
  Xylenes() = default;
  // Residual terms ax_i delta^dx_i tau^tx_i, i = 1..16; terms 13..16 also
  // exp(-eta (delta - eps)^2 - beta (tau - gamma)^2) with their entries
  // 0..3 of etax, betax, gammax, epsx.
  std::array<Real, 17> ax{};
  std::array<Real, 17> tx{};
  std::array<std::int32_t, 17> dx{};
  std::array<Real, 4> etax{};
  std::array<Real, 4> betax{};
  std::array<Real, 4> gammax{};
  std::array<Real, 4> epsx{};
  // Vapour pressure, saturated liquid and vapour density ancillaries, 1..6.
  std::array<Real, 7> NP{};
  std::array<Real, 7> Nf{};
  std::array<Real, 7> Ng{};
  // Ideal-gas part ln delta + a1 + a2 tau + (vx0 - 1) ln tau
  //   + sum(k = 1..4) vx_k ln(1 - exp(-ux_k tau / TCC)), ux in K.
  Real a1 = 0.0L;
  Real a2 = 0.0L;
  std::array<Real, 5> vx{};
  std::array<Real, 5> ux{};

 protected:
  explicit Xylenes(FluidConstants c) : GenEOST1(c) {}
};

// The corresponding-states estimate's constants of a fluid: a dipole
// moment the fluid does not state counts as none, and no fluid that takes
// it associates.
ChungConstants ChungConstantsOf(GenEOS& fluid);

}  // namespace kyv
