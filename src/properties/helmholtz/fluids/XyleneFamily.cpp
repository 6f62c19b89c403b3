// XyleneFamily.cpp - o-xylene, p-xylene, ethylbenzene and m-xylene: the
// equations of state of Zhou, Wu and Lemmon, J. Phys. Chem. Ref. Data 41
// (2012) 023103 (m-xylene's n1, n6, n11 to the digits of the outside fluid
// file, which its check states need), their ancillaries and generic
// transport coefficients. Each constructor copies its class's tables into
// the object's fields; the equation is evaluated from the fields.
#include "properties/helmholtz/fluids/XyleneFamily.h"

#include <array>
#include <cmath>
#include <cstddef>

#include "core/math/GuardedMath.h"

namespace kyv {

// What one member of the family puts into the fields.
struct XyleneTables {
  // Stored from index 0, while the object's ax, tx and dx count from 1: n[0] becomes ax[1]. Term
  // numbers in the comments are the 1-based ones.
  std::array<Real, 16> n;
  std::array<Real, 16> t;
  std::array<std::int32_t, 16> d;
  std::array<GaussianShape, 4> gaussian;  // terms 13..16
  // Coefficients of theta^1, 1.5, 2.5 and 5. The powers are written out in VapourPressure, as
  // those of Nf and Ng are in rho_f and rho_g, so the order here is fixed by those methods.
  std::array<Real, 4> NP;
  std::array<Real, 5> Nf;
  std::array<Real, 6> Ng;
  Real a1;
  Real a2;
  // Entry 0 is the constant part of cp0/R, the others are amplitudes of the vibrational terms.
  // Each of those tends to its full amplitude when hot, so the sum is the upper limit of cp0/R:
  // 52.2 for o-xylene.
  std::array<Real, 5> vx;
  // In kelvin; the ideal part divides by TCC when it uses them.
  std::array<Real, 5> ux;  // entry 0 unread
};

// l of o-xylene's exponential terms 8..12, which p-xylene and ethylbenzene
// share, and of m-xylene's 7..11.
static constexpr std::array<std::int32_t, 5> kSixteenTermL{2, 2, 1, 2, 1};
// Equal to kSixteenTermL in value but applied one row earlier, since m-xylene has six polynomial
// terms and not seven.
static constexpr std::array<std::int32_t, 5> kMXyleneL{2, 2, 1, 2, 1};
// Rows 1..7 are polynomial, 8..12 exponential and 13..16 Gaussian, so the density power 7 in row
// 12 goes with the last entry of kSixteenTermL.
static constexpr std::array<std::int32_t, 16> kSixteenTermD{
    5, 1, 4, 1, 1, 2, 3, 1, 3, 2, 2, 7, 1, 1, 3, 3};

static constexpr XyleneTables kOXylene{
    .n = {0.0036765156L, -0.13918171L, 0.014104203L, 1.5398899L, -2.3600925L,
          -0.44359159L, 0.19596977L, -1.0909408L, -0.21890801L, 1.1179223L,
          -0.93563815L, -0.018102996L, 1.4172368L, -0.57134695L,
          -0.081944041L, -40.682878L},
    .t = {1.0L, 0.6L, 0.91L, 0.3L, 0.895L, 1.167L, 0.435L, 2.766L, 3.8L,
          1.31L, 3.0L, 0.77L, 1.41L, 4.8L, 1.856L, 2.0L},
    .d = kSixteenTermD,
    .gaussian = {{{1.1723L, 2.442L, 1.2655L, 0.552L},
                  {1.095L, 1.342L, 0.3959L, 0.728L},
                  {1.6166L, 3.0L, 0.7789L, 0.498L},
                  {20.4L, 450.0L, 1.162L, 0.894L}}},
    .NP = {-7.6923L, 2.03118L, -2.714803L, -2.938038L},
    .Nf = {-8.345032L, 0.6025182L, 2.492648L, -1.402329L, 1.578491L},
    .Ng = {0.6141833L, -45.42527L, -1.710523L, -13.32963L, -59.78212L,
           -6.104771L},
    .a1 = 10.137376L,
    .a2 = -0.91282993L,
    // The fourth amplitude is the paper's 10.93886; the 19.93886 once
    // stored here puts h and s 0.4 % off its check states.
    .vx = {3.748798L, 4.754892L, 6.915052L, 25.84813L, 10.93886L},
    .ux = {0.0L, 225.0L, 627.0L, 1726.0L, 4941.0L},
};

// Shares the density powers and l values of o-xylene but none of its coefficients. The vx sum to
// 52.6, the high temperature limit of cp0/R.
static constexpr XyleneTables kPXylene{
    .n = {0.0010786811L, -0.103161822L, 0.0421544125L, 1.47865376L, -2.4266L,
          -0.46575193L, 0.190290995L, -1.06376565L, -0.209934069L,
          1.25159879L, -0.951328356L, -0.0269980032L, 1.3710318L,
          -0.494160616L, -0.0724317468L, -3.69464746L},
    .t = {1.0L, 0.83L, 0.83L, 0.281L, 0.932L, 1.1L, 0.443L, 2.62L, 2.5L,
          1.2L, 3.0L, 0.778L, 1.13L, 4.5L, 2.2L, 2.0L},
    .d = kSixteenTermD,
    .gaussian = {{{1.179L, 2.445L, 1.267L, 0.54944L},
                  {1.065L, 1.483L, 0.4242L, 0.7234L},
                  {1.764L, 4.971L, 0.864L, 0.4926L},
                  {13.675L, 413.0L, 1.1465L, 0.8459L}}},
    .NP = {-7.850404L, 2.218323L, -2.762186L, -3.172874L},
    .Nf = {-7.844477L, 1.217126L, 1.356925L, -0.1571197L, 0.5390365L},
    .Ng = {1.143307L, 91.71092L, -2.675329L, -14.64195L, -57.90842L,
           -5.321212L},
    .a1 = 5.9815241L,
    .a2 = -0.52477835L,
    .vx = {5.2430504L, 5.2291378L, 19.549862L, 16.656178L, 5.939091L},
    .ux = {0.0L, 414.0L, 1256.0L, 2649.0L, 6681.0L},
};

// There are three vibrational terms here, and the fourth is switched off by its zero amplitude.
// Its ux must still not be 0: 1 - exp(0) is 0, its logarithm is infinite, and 0 times that is NaN.
// With 1.0 the logarithm is finite and the product is 0.
static constexpr XyleneTables kEthylbenzene{
    .n = {0.0018109418L, -0.076824284L, 0.041823789L, 1.5059649L,
          -2.4122441L, -0.47788846L, 0.18814732L, -1.0657412L, -0.20797007L,
          1.1222031L, -0.99300799L, -0.027300984L, 1.3757894L, -0.44477155L,
          -0.07769742L, -2.16719L},
    .t = {1.0L, 1.0L, 0.92L, 0.27L, 0.962L, 1.033L, 0.513L, 2.31L, 3.21L,
          1.26L, 2.29L, 1.0L, 0.6L, 3.6L, 2.1L, 0.5L},
    .d = kSixteenTermD,
    .gaussian = {{{1.178L, 2.437L, 1.2667L, 0.5494L},
                  {1.07L, 1.488L, 0.4237L, 0.7235L},
                  {1.775L, 4.0L, 0.8573L, 0.493L},
                  {15.45L, 418.6L, 1.15L, 0.8566L}}},
    .NP = {-7.815898L, 2.491897L, -3.278066L, -2.629457L},
    .Nf = {-17.66248L, 1.435384L, 0.9804764L, 0.02871542L, 0.5237585L},
    .Ng = {0.7386942L, 111.9659L, -2.146268L, -14.44333L, -58.39452L,
           -5.369413L},
    .a1 = 5.70409L,
    .a2 = -0.52414353L,
    .vx = {5.2557889L, 9.7329909L, 11.201832L, 25.440749L, 0.0L},
    .ux = {0.0L, 585.0L, 4420.0L, 1673.0L, 1.0L},
};

// Rows 1..15; row 16 stays 0. Its Gaussian parameters are the class's own.
static constexpr XyleneTables kMXylene{
    .n = {1.2791017E-05L, 0.041063111L, 1.505996L, -2.3095875L, -0.46969L,
          0.171031L, -1.001728L, -0.3945766L, 0.6970578L, -0.3002876L,
          -0.024311L, 0.815488L, -0.330647L, -0.123393L, -0.54661L, 0.0L},
    .t = {1.0L, 0.91L, 0.231L, 0.772L, 1.205L, 0.323L, 2.7L, 3.11L, 0.768L,
          4.1L, 0.818L, 2.0L, 2.9L, 3.83L, 0.5L, 0.0L},
    .d = {8, 4, 1, 1, 2, 3, 1, 3, 2, 2, 7, 1, 1, 3, 3, 0},
    .gaussian = {},
    .NP = {-8.820394L, 5.856725L, -9.464749L, 8.46599L},
    .Nf = {1.802233L, 1.488427L, 1.000431L, 0.2844473L, 0.08462287L},
    .Ng = {0.5607647L, -125.9737L, -1.845056L, -14.66573L, -56.20071L,
           -5.682031L},
    .a1 = 12.652887L,
    .a2 = -0.45975624L,
    .vx = {2.169909L, 4.44312L, 2.862794L, 24.83298L, 16.26077L},
    .ux = {0.0L, 160.0L, 190.0L, 1333.0L, 3496.0L},
};
// These go with terms 12..15, one row earlier than in the other three fluids, and reach LoadTerms
// directly without passing through the object's Gaussian fields.
static constexpr std::array<GaussianShape, 4> kMXyleneGaussian{{
    {1.0244L, 1.66L, 1.1013L, 0.713L},
    {1.3788L, 1.9354L, 0.6515L, 0.9169L},
    {0.9806L, 1.0323L, 0.4975L, 0.6897L},
    {6.3563L, 78.0L, 1.26L, 0.7245L},
}};

// The equation's fields of `f` from `tables`; the Gaussian fields only
// when `gaussian_fields`.
static void FillFields(Xylenes& f, const XyleneTables& tables,
                       bool gaussian_fields) {
  // Shifts the 0-based tables to the 1-based fields; entry 0 of ax, tx and dx is not written.
  for (std::size_t k = 1; k <= 16; ++k) {
    f.ax[k] = tables.n[k - 1];
    f.tx[k] = tables.t[k - 1];
    f.dx[k] = tables.d[k - 1];
  }
  if (gaussian_fields) {
    // Unlike ax, the Gaussian fields count from 0: etax[0] belongs to term 13.
    for (std::size_t k = 0; k < 4; ++k) {
      f.etax[k] = tables.gaussian[k].eta;
      f.betax[k] = tables.gaussian[k].beta;
      f.gammax[k] = tables.gaussian[k].gamma;
      f.epsx[k] = tables.gaussian[k].epsilon;
    }
  }
  // The three ancillary fields have entries 1..6 but the tables hold 4, 5 and 6 values. The size
  // test comes before the access, so at k = 5 NP is set to 0 and tables.NP[4], past the end, is
  // not touched.
  for (std::size_t k = 1; k <= 6; ++k) {
    f.NP[k] = k <= tables.NP.size() ? tables.NP[k - 1] : 0.0L;
    f.Nf[k] = k <= tables.Nf.size() ? tables.Nf[k - 1] : 0.0L;
    f.Ng[k] = tables.Ng[k - 1];
  }
  f.a1 = tables.a1;
  f.a2 = tables.a2;
  f.vx = tables.vx;
  f.ux = tables.ux;
}

// theta = 1 - T/TCC.
static Real Theta(Real T, Real Tc) { return 1.0L - T / Tc; }

}  // namespace kyv

using kyv::Real;

// The base is built before the member table_, so at this point its address may be kept but its
// contents not read. The ideal table is null because this class computes Phi_id and its tau
// derivatives itself.
kyv::o_xylene::o_xylene(NoFields) : HelmholtzFluid(&table_, nullptr) {}

// Delegates to the NoFields constructor, which the derived fluids call as well; they thereby skip
// this body and don't load o-xylene's data first.
kyv::o_xylene::o_xylene() : o_xylene(NoFields{}) {
  ID = 131;
  isBlend = false;
  R = 8.314472L;
  TCC = 630.259L;
  Tf = 248.0L;
  DipoleV = 0.45L;
  // 13.6 kJ/mol, per kmol as every fluid's.
  DELTAH_Fusion = 13600.0L;
  PCC = 3737.5L;
  MW = 106.165L;
  // Needs MW set above. 2.6845 kmol/m3 x 106.165 kg/kmol is 285.0 kg/m3, so VCC is 0.0035088
  // m3/kg.
  VCC = 1.0L / (2.6845L * MW);
  TCorrMin = 248.0L;
  TCorrMax = 700.0L;
  PCorrMax = 70000.0L;
  TPlotLow = 280.0L;
  TPLotHigh = 700.0L;
  // Has to come before LoadSixteenTerms, which reads the coefficients and Gaussian shapes back out
  // of the fields.
  FillFields(*this, kOXylene, /*gaussian_fields=*/true);
  LoadSixteenTerms();
  VisCoef = {25.0L,    248.0L, 1000.0L, -1976300.0L, 28022.0L,
             -5.9293L, 0.0L,   265.0L,  630.0L,      -10.8805L,
             1250.0L,  0.016116L, -0.000013993L};
  // TCC is one of the coefficients, so this assignment has to follow that of TCC.
  ConCoef = {2.1L, 400.0L, 825.0L, -0.00979L, 0.000074087L, 1.8418E-8L, 0.0L,
             248.0L, 600.0L, -1.7372L, 1.0282L, TCC, 0.0L};
  TSurTenMin = 250.0L;
  TSurTenMax = TCC;
  SurTenC = {0.0662L, 0.0L, 0.0L};
  SurTenX = {1.2596L, 1.0L, 1.0L};
  // Placed after the constants and both term lists are set, in all four constructors, so that the
  // equation is complete by then.
  ShiftReference();
  ek = -999.0L;
  sigmaLJ = -999.0L;
}

// Builds the term lists from consecutive rows of ax, tx and dx: first `polynomial` rows, then one
// per entry of l, then one per Gaussian shape. The three counts together must not exceed 16, the
// last row FillFields writes.
void kyv::o_xylene::LoadTerms(std::int32_t polynomial,
                              std::span<const std::int32_t> l,
                              std::span<const GaussianShape> gaussian) {
  // Emptied first, so a repeated call replaces the terms and does not add them a second time.
  power_.clear();
  gaussian_.clear();
  // One counter runs through all three loops; where a group starts follows from the lengths of
  // those before it.
  std::size_t k = 1;
  for (std::int32_t i = 0; i < polynomial; ++i, ++k)
    power_.push_back(PowerTerm{ax[k], tx[k], dx[k]});
  for (std::int32_t l_k : l) {
    power_.push_back(PowerTerm{ax[k], tx[k], dx[k], l_k});
    ++k;
  }
  // Coefficient and the two powers come from the fields, the shape from the argument. That lets
  // m-xylene supply shapes of its own.
  for (const GaussianShape& g : gaussian) {
    gaussian_.push_back(GaussianTerm{ax[k], tx[k], dx[k], g.eta, g.beta,
                                     g.gamma, g.epsilon});
    ++k;
  }
  // Set after the last push_back, because a growing vector may move its storage and a view taken
  // earlier would point at the old place. table_ is refilled in place, as the base was given its
  // address.
  table_ = ResidualTable{.power = power_, .gaussian = gaussian_};
}

void kyv::o_xylene::LoadSixteenTerms() {
  std::array<GaussianShape, 4> gaussian{};
  for (std::size_t k = 0; k < gaussian.size(); ++k)
    gaussian[k] = GaussianShape{etax[k], betax[k], gammax[k], epsx[k]};
  // 7 polynomial + 5 exponential + 4 Gaussian terms use up rows 1..16 exactly.
  LoadTerms(7, kSixteenTermL, gaussian);
}

Real kyv::o_xylene::Phi_id(Real tau, Real delta) {
  // Needs tau and delta above zero for the logarithms. The 1 taken from vx[0] turns cp0/R into
  // cv0/R, which is what the ln tau term carries.
  Real phi = std::log(delta) + a1 + a2 * tau + (vx[0] - 1.0L) * std::log(tau);
  // ux tau / TCC is simply ux / T. For o-xylene at 300 K the first term has 225/300 = 0.75, so it
  // adds 4.754892 ln(1 - 0.4724) = -3.040.
  for (std::size_t k = 1; k <= 4; ++k)
    phi += vx[k] * std::log(1.0L - std::exp(-ux[k] * tau / TCC));
  return phi;
}

// The density argument is unnamed because ln delta drops out of the tau derivative. The same holds
// for dPhi_id_tau_tau.
Real kyv::o_xylene::dPhi_id_tau(Real tau, Real) {
  Real phi_t = a2 + (vx[0] - 1.0L) / tau;
  for (std::size_t k = 1; k <= 4; ++k) {
    const Real u = ux[k] / TCC;
    const Real e = std::exp(-u * tau);
    // Derivative of ln(1 - exp(-u tau)). This must stay in step with Phi_id, since the energy and
    // enthalpy rest on it.
    phi_t += vx[k] * u * e / (1.0L - e);
  }
  return phi_t;
}

Real kyv::o_xylene::dPhi_id_tau_tau(Real tau, Real) {
  Real phi_tt = -(vx[0] - 1.0L) / (tau * tau);
  for (std::size_t k = 1; k <= 4; ++k) {
    const Real u = ux[k] / TCC;
    const Real e = std::exp(-u * tau);
    // Every part is negative for positive vx, and cp0/R = 1 - tau^2 phi_tt. At 300 K the 225 K
    // term of o-xylene gives 4.754892 x 0.9544 = 4.54, already close to its full amplitude.
    phi_tt -= vx[k] * u * u * e / ((1.0L - e) * (1.0L - e));
  }
  return phi_tt;
}

Real kyv::o_xylene::VapourPressure(Real T, Real) {
  const Real th = Theta(T, TCC);
  // At and above TCC the pressure is exactly PCC; the fluids of SmallPolarFluids.cpp stop at T/TCC
  // = 0.999999 instead.
  if (th <= 0.0L) return PCC;
  const Real sum = NP[1] * th + NP[2] * PowerReal(th, 1.5L) +
                   NP[3] * PowerReal(th, 2.5L) + NP[4] * IntPower(th, 5);
  // TCC / T is the 1/Tr factor. For o-xylene at T/TCC = 0.7, 441.2 K, the sum is -2.1149, the
  // exponent -3.0213 and the pressure 182 kPa.
  return PCC * TryExp(sum * TCC / T);
}

// Nf[1] belongs to theta^12 and the exponent 0.33 is not one third.
Real kyv::o_xylene::rho_f(Real T) {
  // At TCC theta is 0, the powers vanish and the result is the critical density 1 / VCC. For
  // o-xylene at theta = 0.3 the bracket is 2.618, which gives 746 kg/m3.
  const Real th = Theta(T, TCC);
  return (1.0L + Nf[1] * PowerReal(th, 12.0L) + Nf[2] * PowerReal(th, 0.33L) +
          Nf[3] * PowerReal(th, 0.5L) + Nf[4] * PowerReal(th, 1.5L) +
          Nf[5] * PowerReal(th, 2.5L)) /
         VCC;
}

// Ng[2] belongs to theta^13.9.
Real kyv::o_xylene::rho_g(Real T) {
  // Here the sum is an exponent, not added to 1 as in rho_f; at theta = 0 both give 1 / VCC, so
  // the two branches meet. For o-xylene at theta = 0.3 it is -3.927, giving 5.6 kg/m3.
  const Real th = Theta(T, TCC);
  return TryExp(Ng[1] * PowerReal(th, 0.1L) + Ng[2] * PowerReal(th, 13.9L) +
                Ng[3] * PowerReal(th, 0.2L) + Ng[4] * PowerReal(th, 2.4L) +
                Ng[5] * PowerReal(th, 5.8L) + Ng[6] * PowerReal(th, 0.8L)) /
         VCC;
}

// Inherits the methods of o_xylene unchanged; the difference lies in the fields filled here, which
// those methods read.
kyv::p_xylene::p_xylene() : o_xylene(NoFields{}) {
  ID = 133;
  isBlend = false;
  R = 8.314472L;
  TCC = 616.168L;
  Tf = 286.4L;
  // Zero by symmetry: the two methyl groups face each other across the ring.
  DipoleV = 0.0L;
  // 17.11 kJ/mol (CRC Handbook); the 9.2 once stored is ethylbenzene's.
  DELTAH_Fusion = 17110.0L;
  PCC = 3531.5L;
  MW = 106.165L;
  // 2.69392 x 106.165 is 286.0 kg/m3.
  VCC = 1.0L / (2.69392L * MW);
  TCorrMin = 286.4L;
  TCorrMax = 700.0L;
  PCorrMax = 200000.0L;
  TPlotLow = 290.0L;
  TPLotHigh = 700.0L;
  FillFields(*this, kPXylene, /*gaussian_fields=*/true);
  LoadSixteenTerms();
  // TCC serves as the upper limit of the liquid range, so it has to be set by now.
  VisCoef = {25.0L,    286.0L, 1000.0L, -1722600.0L, 25098.0L,
             -2.8232L, 0.0L,   288.0L,  TCC,         -12.4655L,
             1440.0L,  0.01991L, -0.000016994L};
  ConCoef = {2.1L, 400.0L, 825.0L, -0.0087L, 0.000047349L, 5.8829E-8L, 0.0L,
             286.0L, 585.0L, -1.7354L, 1.0254L, TCC, 0.0L};
  TSurTenMin = 180.0L;
  TSurTenMax = TCC;
  SurTenC = {0.0625L, 0.0L, 0.0L};
  SurTenX = {1.225L, 1.0L, 1.0L};
  ShiftReference();
  ek = 490.0L;
  sigmaLJ = 4.428L;
}

// Not a xylene, but its equation has the same 7 + 5 + 4 structure and the same powers of density,
// so the loader and ancillary methods of o_xylene fit it.
kyv::ethylbenzene::ethylbenzene() : o_xylene(NoFields{}) {
  ID = 132;
  isBlend = false;
  R = 8.314472L;
  TCC = 617.12L;
  Tf = 178.2L;
  DipoleV = 0.24L;
  // 9.2 kJ/mol, per kmol as every fluid's.
  DELTAH_Fusion = 9200.0L;
  PCC = 3622.4L;
  MW = 106.165L;
  // 2.741016 x 106.165 is 291.0 kg/m3.
  VCC = 1.0L / (2.741016L * MW);
  TCorrMin = 178.2L;
  TCorrMax = 700.0L;
  PCorrMax = 60000.0L;
  TPlotLow = 280.0L;
  TPLotHigh = 700.0L;
  // Also brings in the idle fourth vibrational term, which the ideal part still evaluates on each
  // call.
  FillFields(*this, kEthylbenzene, /*gaussian_fields=*/true);
  LoadSixteenTerms();
  VisCoef = {25.0L,    409.0L, 1000.0L, -426700.0L, 24735.0L,
             -5.4264L, 0.0L,   210.0L,  TCC,        -8.2585L,
             830.65L,  0.010784L, -0.000010618L};
  ConCoef = {2.1L, 400.0L, 825.0L, -0.00797L, 0.000040572L, 6.7289E-8L, 0.0L,
             178.0L, 586.0L, -1.7498L, 1.0437L, TCC, 0.0L};
  TSurTenMin = 180.0L;
  TSurTenMax = TCC;
  SurTenC = {0.06575L, 0.0L, 0.0L};
  SurTenX = {1.2596L, 1.0L, 1.0L};
  ShiftReference();
  ek = -999.0L;
  sigmaLJ = -999.0L;
}

// Has 15 terms where the other three have 16, so it calls LoadTerms itself; LoadSixteenTerms would
// put each group one row out of place.
kyv::m_xylene::m_xylene() : o_xylene(NoFields{}) {
  ID = 134;
  isBlend = false;
  R = 8.314472L;
  TCC = 616.89L;
  Tf = 225.3L;
  DipoleV = 0.3L;
  PCC = 3534.6L;
  MW = 106.165L;
  // The equation's reducing density (Zhou et al. 2012): 2.6665 kmol/m3
  // put every density 0.056 % high.
  VCC = 1.0L / (2.665L * MW);
  TCorrMin = 225.3L;
  TCorrMax = 700.0L;
  PCorrMax = 200000.0L;
  TPlotLow = 280.0L;
  TPLotHigh = 700.0L;
  // With false, etax, betax, gammax and epsx are left alone; the empty shapes in kMXylene are not
  // copied.
  FillFields(*this, kMXylene, /*gaussian_fields=*/false);
  // 6 + 5 + 4 uses rows 1..15, so the zero row 16 does not enter the equation.
  LoadTerms(6, kMXyleneL, kMXyleneGaussian);
  VisCoef = {25.0L,    250.0L, 1000.0L, -2162000.0L, 27820.0L,
             -6.0531L, 0.0L,   225.0L,  TCC,         -9.0517L,
             924.6L,   0.012583L, -0.00001185L};
  ConCoef = {2.1L, 400.0L, 825.0L, -0.00375L, 0.000029995L, 7.4603E-8L, 0.0L,
             225.0L, 600.0L, -1.7286L, 1.0193L, TCC, 0.0L};
  TSurTenMin = 225.0L;
  TSurTenMax = TCC;
  SurTenC = {0.06484L, 0.0L, 0.0L};
  SurTenX = {1.2596L, 1.0L, 1.0L};
  ShiftReference();
  ek = 502.0L;
  sigmaLJ = 5.433L;
}
