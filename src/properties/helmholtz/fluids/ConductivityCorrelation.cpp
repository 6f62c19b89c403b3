// ConductivityCorrelation.cpp - the conductivity correlations of the form
// of Assael, Huber, Perkins et al., with their printed coefficients.
#include "properties/helmholtz/fluids/ConductivityCorrelation.h"

#include <cmath>
#include <numbers>

#include "core/model/ErrorState.h"
#include "properties/framework/ChungTransport.h"
#include "properties/helmholtz/GenEOS.h"
#include "properties/helmholtz/Polynomial.h"

namespace kyv {

// Assael et al. 2011, normal hydrogen: Tc 33.145 K, rho_c 31.262 kg/m3.
extern const ConductivityCorrelation kNormalHydrogenConductivity{
    33.145L,
    31.262L,
    {-3.40976E-1L, 4.58820L, -1.45080L, 3.26394E-1L, 3.16939E-3L, 1.90592E-4L,
     -1.13900E-6L},
    {1.38497E+2L, -2.21878E+1L, 4.57151L, 1.0L},
    {3.63081E-2L, -2.07629E-2L, 3.14810E-2L, -1.43097E-2L, 1.74980E-3L},
    {1.83370E-3L, -8.86716E-3L, 1.58260E-2L, -1.06283E-2L, 2.80673E-3L},
    1.5E-10L,
    0.052L,
    1.2415L,
    1.01L,
    1.0L / 4.0E-10L};

// Assael et al. 2011, parahydrogen: Tc 32.938 K, rho_c 31.32274344 kg/m3.
extern const ConductivityCorrelation kParaHydrogenConductivity{
    32.938L,
    31.32274344L,
    {-1.24500L, 3.10212E+2L, -3.31004E+2L, 2.46016E+2L, -6.57810E+1L,
     1.08260E+1L, -5.19659E-1L, 1.43979E-2L},
    {1.42304E+4L, -1.93922E+4L, 1.58379E+4L, -4.81812E+3L, 7.28639E+2L,
     -3.57365E+1L, 1.0L},
    {2.65975E-2L, -1.33826E-3L, 1.30219E-2L, -5.67678E-3L, -9.23380E-5L},
    {-1.21727E-3L, 3.66663E-3L, 3.88715E-3L, -9.21055E-3L, 4.00723E-3L},
    1.5E-10L,
    0.052L,
    1.2415L,
    1.01L,
    1.0L / 5.0E-10L};

// Vassiliou et al. 2015, n-pentane: Tc 469.7 K, rho_c 232 kg/m3.
extern const ConductivityCorrelation kPentaneConductivity{
    469.7L,
    232.0L,
    {-3.96685E-3L, 3.53805E-2L, 5.11554E-3L, -1.08585E-1L, 1.79573E-1L,
     3.92128E-2L},
    {2.71636L, -5.76265L, 6.77885L, -5.91350E-1L, 1.0L},
    {7.76054E-4L, 1.17655E-1L, -1.33101E-1L, 5.34026E-2L, -6.87930E-3L},
    {7.97696E-3L, -7.85888E-2L, 9.16089E-2L, -3.70431E-2L, 5.09620E-3L},
    2.27E-10L,
    0.058L,
    1.239L,
    1.02L,
    1.0L / 6.68E-10L};

// Vassiliou et al. 2015, isopentane: Tc 460.35 K, rho_c 236 kg/m3.
extern const ConductivityCorrelation kIsoPentaneOwnConductivity{
    460.35L,
    236.0L,
    {7.73049E-4L, -1.59754E-2L, 2.18987E-1L, -3.29556E-1L, 2.81075E-1L,
     5.33260E-2L},
    {5.10467L, -8.12044L, 8.11607L, -2.94969E-1L, 1.0L},
    {-1.17507E-2L, -1.61346E-2L, 5.27254E-2L, -2.74940E-2L, 4.54817E-3L},
    {5.14003E-3L, 5.58445E-2L, -9.51474E-2L, 4.75268E-2L, -7.29296E-3L},
    2.27E-10L,
    0.058L,
    1.239L,
    1.02L,
    1.0L / 6.64E-10L};

// The universal exponent nu of the correlation length.
static constexpr Real kConductivityCorrelationNu = 0.63L;
static constexpr Real kBoltzmann = 1.380649E-23L;  // [J/K]
// The reference temperature of the compressibility, over TCC.
static constexpr Real kReferenceOverTc = 1.5L;

Real ConductivityCorrelation::Dilute(Real T) const {
  const Real Tr = T / Tc;
  return Polynomial(A, Tr) / Polynomial(B, Tr);
}

Real ConductivityCorrelation::Residual(Real T, Real rho) const {
  const Real Tr = T / Tc;
  const Real rho_r = rho / rho_c;
  Real sum = 0.0L;
  Real power = 1.0L;
  for (std::size_t i = 0; i < B1.size(); ++i) {
    power *= rho_r;
    sum += (B1[i] + B2[i] * Tr) * power;
  }
  return sum;
}

// 1 + 2 delta phir_d + delta^2 phir_dd, so (dP/drho)_T = R T times it.
static Real PressureSlope(GenEOS& f, Real tau, Real delta) {
  return 1.0L + 2.0L * delta * f.dPhi_res_delta(tau, delta) +
         delta * delta * f.dPhi_res_delta_delta(tau, delta);
}

Real ConductivityCorrelation::CriticalEnhancement(GenEOS& f, Real T, Real rho,
                                                  Real eta) const {
  if (rho <= 0.0L || eta <= 0.0L) return 0.0L;
  const Real R = f.R / f.MW * 1000.0L;  // [J/kg-K]
  const Real rho_crit = 1.0L / f.VCC;   // [kg/m3]
  const Real delta = rho * f.VCC;
  const Real tau = f.TCC / T;
  const Real slope = PressureSlope(f, tau, delta);
  const Real T_ref = kReferenceOverTc * f.TCC;
  const Real slope_ref = PressureSlope(f, 1.0L / kReferenceOverTc, delta);
  // Delta chi = Pc rho / rho_c^2 ((drho/dP)_T - Tref/T (drho/dP)_Tref).
  const Real drho_dp = 1.0L / (R * T * slope);
  const Real drho_dp_ref = 1.0L / (R * T_ref * slope_ref);
  const Real d_chi = f.PCC * 1000.0L * rho / (rho_crit * rho_crit) *
                     (drho_dp - T_ref / T * drho_dp_ref);
  if (!(d_chi > 0.0L)) return 0.0L;
  const Real xi =
      xi0 * std::pow(d_chi / Gamma, kConductivityCorrelationNu / gamma);  // [m]
  const Real cv =
      -R * tau * tau *
      (f.dPhi_id_tau_tau(tau, delta) + f.dPhi_res_tau_tau(tau, delta));
  const Real lift = 1.0L + delta * f.dPhi_res_delta(tau, delta) -
                    delta * tau * f.dPhi_res_delta_tau(tau, delta);
  const Real cp = cv + R * lift * lift / slope;
  // Omega = 2/pi ((cp - cv)/cp atan(qD xi) + cv/cp qD xi),
  // Omega0 = 2/pi (1 - exp(-1 / (1/(qD xi) + (qD xi rho_c/rho)^2 / 3))).
  constexpr Real kPi = std::numbers::pi_v<Real>;
  const Real y = qD * xi;
  const Real omega = 2.0L / kPi * ((cp - cv) / cp * std::atan(y) + cv / cp * y);
  const Real y_c = y * rho_crit / rho;
  const Real omega0 =
      2.0L / kPi * (1.0L - std::exp(-1.0L / (1.0L / y + y_c * y_c / 3.0L)));
  // dlambda_c = rho cp R_D kB T / (6 pi eta xi) (Omega - Omega0).
  return rho * cp * R_D * kBoltzmann * T / (6.0L * kPi * eta * xi) *
         (omega - omega0);
}

Real ConductivityCorrelation::At(GenEOS& f, Real T, Real rho, Real eta) const {
  return Dilute(T) + Residual(T, rho) + CriticalEnhancement(f, T, rho, eta);
}

Real EnhancementViscosity(GenEOS& f, Real T, Real rho) {
  const ChungConstants c = ChungConstantsOf(f);
  if (HasError()) return 0.0L;
  return ChungViscosity(c, T, rho / (f.MW * 1000.0L));
}

}  // namespace kyv
