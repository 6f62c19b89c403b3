// MartinHouKernels.h - the Martin-Hou equation of state of the refrigerants:
// pressure P(T, v) and its two partial derivatives, enthalpy and entropy
// (ideal gas plus departure), bubble and dew pressures, saturation
// temperature, saturated-liquid density, specific volume from (T, P) and
// the latent heat. Martin, J.J. and Hou, Y.C., "Development of an equation
// of state for gases", AIChE Journal 1 (1955) 142-151.
//
// Everything is in English units: T [R], P [psia], v [ft3/lb], rho
// [lb/ft3], h [Btu/lb], s [Btu/lb-R]. The kernels read the coefficients of
// the fluid loaded by LoadMHFluid (MHCoef and MHFluidIndex of the shared
// area) and keep nothing between calls. Failures set the error number
// (210: no convergence or temperature out of range) and return -999.
#pragma once

#include <cstdint>

#include "platform/Real.h"
#include "properties/martinhou/MartinHouRecs.h"

namespace kyv {

// Entries of QQ: saturated-liquid density D1..D7; bubble-pressure S1..S6;
// gas constant R [psia-ft3/lb-R] and co-volume b [ft3/lb]; the terms
// A_i + B_i*T + C_i*e of i = 2..6 as triples from kQA2; e = exp(-k*T/Tc);
// the sixth term's volume exponent alpha and denominator coefficient c';
// cv0 = a + b0*T + c*T^2 + d*T^3 + f/T^2 [Btu/lb-R]; enthalpy and entropy
// constants X, Y; critical point; triple point (-999 not given); blend
// marker (> 0.001 a zeotropic blend); dew-pressure W1..W5 of a blend; the
// latent-heat polynomial's shift y0 and L0..L4 [Btu/lb].
inline constexpr std::int32_t kQD1 = 1;
inline constexpr std::int32_t kQS1 = 8;
inline constexpr std::int32_t kQR = 14;
inline constexpr std::int32_t kQb = 15;
inline constexpr std::int32_t kQA2 = 16;
inline constexpr std::int32_t kQk = 31;
inline constexpr std::int32_t kQAlpha = 32;
inline constexpr std::int32_t kQCPrime = 33;
inline constexpr std::int32_t kQCv0 = 34;
inline constexpr std::int32_t kQX = 39;
inline constexpr std::int32_t kQY = 40;
inline constexpr std::int32_t kQPc = 41;
inline constexpr std::int32_t kQTc = 42;
inline constexpr std::int32_t kQvc = 43;
inline constexpr std::int32_t kQTtp = 44;
inline constexpr std::int32_t kQBlend = 45;
inline constexpr std::int32_t kQW1 = 48;
inline constexpr std::int32_t kQListStart = 55;  // first latent-heat entry
inline constexpr std::int32_t kQy0 = 56;
inline constexpr std::int32_t kQL0 = 57;

// Energy conversions [Btu per psia-ft3]: J in enthalpy, entropy and latent
// heat, J' in every u = h - J'*P*v. Two constants of the equation, each
// kept where it is used.
inline constexpr Real kMHJ = 0.185053L;
inline constexpr Real kMHJPrime = 0.18509L;

// Copies `record`'s QQ into MHCoef and sets MHFluidIndex: what every
// caller does before its first kernel call.
void LoadMHFluid(const FreonPropDataRec& record, std::int32_t fluid_index);

// Whether the loaded fluid is a zeotropic blend in the two-phase formulas.
bool MHIsBlend();

Real MHPressure(Real T, Real v);
Real MHdPdv(Real T, Real v);  // at constant T
Real MHdPdT(Real T, Real v);  // at constant v
// Saturation pressure (a blend's bubble pressure) in the form the fluid
// index selects: log10 (1..8), Wagner (28), ln (others). 210 and -999
// outside 0 < T <= 20000.
Real MHPSat(Real T);
// A blend's dew pressure; 210 and -999 outside 0 < T <= 10000.
Real MHPDew(Real T);
// Two-phase pressure at quality x: bubble plus x times (dew - bubble) for
// a blend, else MHPSat.
Real MHTwoPhasePressure(Real T, Real x);
// Saturation temperature (bubble point) by a bracket search and regula
// falsi to 0.1 psia; clears the error number first; 210 after 50 steps,
// the last estimate still returned.
Real MHTSat(Real P);
Real MHRho_f(Real T);  // saturated-liquid density
// Specific volume: the saturated liquid's above the saturation pressure
// below Tc, else the vapour root; when its iteration fails twice, the
// corresponding-states estimate (210 further than 5 % from Tc).
Real MHVolume(Real T, Real P);
// Enthalpy at (T, v); P is the pressure belonging to them. 210 and -999
// for T <= 0.
Real MHEnthalpy(Real P, Real v, Real T);
Real MHEntropy(Real T, Real v);  // 210 and -999 for T <= 0
// Latent heat: a blend's polynomial away from Tc, else Clapeyron with the
// slope of the fluid's vapour-pressure form.
Real MHHfg(Real T, Real vg, Real vf, Real Psat);
// u = h - J'*P*v of MHState.
Real MHStateIntEnergy();

}  // namespace kyv
