// RefrigerantBlends.cpp - R410A, R407C, R404A and R507A as pseudo-pure
// fluids: the equations of state of Lemmon, Int. J. Thermophys. 24 (2003)
// 991, with his bubble- and dew-pressure and saturated-density ancillaries.
#include "properties/helmholtz/fluids/RefrigerantBlends.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <span>
#include <string>

#include "core/errors/Messages.h"
#include "core/errors/RunPolicies.h"
#include "core/math/GuardedMath.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"

namespace kyv {

// Terms 1..5 polynomial, 6..11 exp(-delta), 12..16 exp(-delta^2),
// 17..21 exp(-delta^3).
static constexpr std::array<PowerTerm, 21> kR410AResidual{{
    {0.987252L, 0.44L, 1},
    {-1.03017L, 1.2L, 1},
    {1.17666L, 2.97L, 1},
    {-0.138991L, 2.95L, 2},
    {0.00302373L, 0.2L, 5},
    {-2.53639L, 1.93L, 1, 1},
    {-1.9668L, 1.78L, 2, 1},
    {-0.83048L, 3.0L, 3, 1},
    {0.172477L, 0.2L, 5, 1},
    {-0.261116L, 0.74L, 5, 1},
    {-0.0745473L, 3.0L, 5, 1},
    {0.679757L, 2.1L, 1, 2},
    {-0.652431L, 4.3L, 1, 2},
    {0.0553849L, 0.25L, 4, 2},
    {-0.071097L, 7.0L, 4, 2},
    {-0.000875332L, 4.7L, 9, 2},
    {0.020076L, 13.0L, 2, 3},
    {-0.0139761L, 16.0L, 2, 3},
    {-0.018511L, 25.0L, 4, 3},
    {0.0171939L, 17.0L, 5, 3},
    {-0.00482049L, 7.4L, 6, 3},
}};
// Terms 1..5 polynomial, 6..13 exp(-delta), 14..17 exp(-delta^2),
// 18..21 exp(-delta^3).
static constexpr std::array<PowerTerm, 21> kR407CResidual{{
    {1.0588L, 0.241L, 1},
    {-1.12018L, 0.69L, 1},
    {0.629064L, 2.58L, 1},
    {-0.351953L, 1.15L, 2},
    {0.00455978L, 0.248L, 5},
    {-1.75725L, 2.15L, 1, 1},
    {-1.12009L, 2.43L, 2, 1},
    {0.0277353L, 5.3L, 2, 1},
    {0.898881L, 0.76L, 3, 1},
    {-1.17591L, 1.48L, 3, 1},
    {0.0818591L, 0.24L, 5, 1},
    {-0.0794097L, 2.86L, 5, 1},
    {-1.04047E-05L, 8.0L, 5, 1},
    {0.233779L, 3.3L, 1, 2},
    {-0.29179L, 4.7L, 1, 2},
    {0.0154776L, 0.45L, 4, 2},
    {-0.0314579L, 8.4L, 4, 2},
    {-0.00442552L, 16.2L, 2, 3},
    {-0.0101254L, 26.0L, 4, 3},
    {0.00915953L, 16.0L, 5, 3},
    {-0.00361575L, 8.7L, 6, 3},
}};
// Terms 1..7 polynomial, 8..15 exp(-delta), 16..19 exp(-delta^2),
// 20..22 exp(-delta^3).
static constexpr std::array<PowerTerm, 22> kR404AResidual{{
    {6.10984L, 0.67L, 1},
    {-7.79453L, 0.91L, 1},
    {0.0183377L, 5.96L, 1},
    {0.26227L, 0.7L, 2},
    {-0.00351688L, 6.0L, 2},
    {0.0116181L, 0.3L, 4},
    {0.00105992L, 0.7L, 6},
    {0.850922L, 1.7L, 1, 1},
    {-0.520084L, 3.3L, 1, 1},
    {-0.0464225L, 7.0L, 1, 1},
    {0.62119L, 2.05L, 2, 1},
    {-0.195505L, 4.3L, 2, 1},
    {0.336159L, 2.7L, 3, 1},
    {-0.0376062L, 1.8L, 4, 1},
    {-0.00636579L, 1.25L, 7, 1},
    {-0.0758262L, 12.0L, 2, 2},
    {-0.0221041L, 6.0L, 3, 2},
    {0.0310441L, 8.7L, 4, 2},
    {0.0132798L, 11.6L, 4, 2},
    {0.0689437L, 13.0L, 2, 3},
    {-0.0507525L, 17.0L, 3, 3},
    {0.0161382L, 16.0L, 5, 3},
}};
// Terms 1..7 polynomial, 8..15 exp(-delta), 16..19 exp(-delta^2),
// 20..22 exp(-delta^3).
static constexpr std::array<PowerTerm, 22> kR507AResidual{{
    {6.24982L, 0.692L, 1},
    {-8.07855L, 0.943L, 1},
    {0.0264843L, 5.8L, 1},
    {0.286215L, 0.77L, 2},
    {-0.00507076L, 5.84L, 2},
    {0.0109552L, 0.24L, 4},
    {0.00116124L, 0.69L, 6},
    {1.38469L, 2.0L, 1, 1},
    {-0.922473L, 3.0L, 1, 1},
    {-0.0503562L, 7.0L, 1, 1},
    {0.822098L, 2.2L, 2, 1},
    {-0.277727L, 4.3L, 2, 1},
    {0.358172L, 2.7L, 3, 1},
    {-0.0126426L, 1.2L, 4, 1},
    {-0.0060701L, 1.23L, 7, 1},
    {-0.0815653L, 12.0L, 2, 2},
    {-0.0233323L, 6.0L, 3, 2},
    {0.0352952L, 8.5L, 4, 2},
    {0.0159566L, 11.5L, 4, 2},
    {0.0755927L, 13.0L, 2, 3},
    {-0.0542007L, 17.0L, 3, 3},
    {0.0170451L, 16.2L, 5, 3},
}};

// "%%1 is a mixture. ... the critial %%2 ...": the warning of a mixture's
// critical constant.
static constexpr int kMsgMixtureCritical = 841;

// One row of numbers per blend. The constructor copies most of them into the object, while ad, bd
// and residual also feed the tables built by BlendTables.
struct BlendData {
  std::int32_t id;
  Real MW;     // [kg/kmol]
  Real TCC;    // [K]
  Real PCC;    // [kPa]
  // Multiplied by MW this gives kg/m3, since mol/dm3 and kmol/m3 are the same number.
  Real rho_c;  // [mol/dm3] reducing density
  Real TSurTenMin;  // [K]
  Real SurTenC;     // [N/m]
  Real SurTenX;
  // ad[0] and ad[1] are the constant and the factor of tau. ad[2] goes with the power bd[0], and
  // ad[3] to ad[5] go with bd[1] to bd[3] in the exponential terms.
  std::array<Real, 6> ad;
  std::array<Real, 4> bd;
  // NB and fB are the coefficients and exponents of the bubble line, ND and fD those of the dew
  // line.
  std::array<Real, 4> NB, fB, ND, fD;
  // Coefficients only: their exponents are written out in rho_f and rho_g, so the order here must
  // follow those two functions.
  std::array<Real, 6> rf, rg;
  // AG and BG are the temperature and density parts of the viscosity, AGC and BGC those of the
  // conductivity. The density parts start at rho^1.
  std::array<Real, 3> AG;
  std::array<Real, 6> BG;
  std::array<Real, 2> AGC;
  std::array<Real, 4> BGC;
  // Refers to the term arrays above without owning them; they have static lifetime, so the
  // reference stays valid.
  std::span<const PowerTerm> residual;
};

// The ideal-gas part from ad and bd, in the terms of the shared evaluator.
struct BlendIdeal {
  std::array<IdealPowerTerm, 1> power;
  std::array<PlanckEinsteinTerm, 3> planck;
  // Left empty by MakeIdeal and filled by the BlendTables constructor, once the two arrays are in
  // their final place.
  IdealTable table;
};

// TablesOf recognises a row by its address, so these four objects must be passed by reference; a
// copy of another row would be given the R410A tables.
static const BlendData kR410AData{
    .id = 142, .MW = 72.5854L, .TCC = 344.494L, .PCC = 4901.2L,
    .rho_c = 6.324L, .TSurTenMin = 200.0L, .SurTenC = 0.066245056L,
    .SurTenX = 1.2483712L,
    .ad = {36.8871L, 7.15807L, -46.87575L, 2.0623L, 5.9751L, 1.5612L},
    .bd = {-0.1L, 2.02326L, 5.00154L, 11.2484L},
    .NB = {-7.2818L, 2.5093L, -3.2695L, -2.8022L},
    .fB = {1.0L, 1.8L, 2.4L, 4.9L},
    .ND = {-7.4411L, 1.9883L, -2.4925L, -3.2633L},
    .fD = {1.0L, 1.6L, 2.4L, 5.0L},
    .rf = {-191.1086L, 1.879991L, 0.8971328L, 0.1075652L, 0.598787L, 0.0L},
    .rg = {0.8096508L, 932.9541L, -2.05208L, -14.26089L, -55.62861L,
           -5.536677L},
    // R410A's own viscosity fit (not R407C's).
    .AG = {-2.695L, 0.0585L, -2.129E-05L},
    .BG = {0.009047L, 5.784E-05L, 1.309E-07L, -2.422E-10L, 9.424E-14L,
           3.933E-17L},
    .AGC = {-8.872L, 0.0741L},
    .BGC = {0.03576L, -9.045E-06L, 4.343E-08L, -3.705E-12L},
    .residual = kR410AResidual};

static const BlendData kR407CData{
    .id = 143, .MW = 86.2036L, .TCC = 359.345L, .PCC = 4631.7L,
    .rho_c = 5.26L, .TSurTenMin = 220.0L, .SurTenC = 0.063375424L,
    .SurTenX = 1.2533592L,
    .ad = {2.13194L, 8.05008L, -14.3914L, 1.4245L, 3.9419L, 3.1209L},
    .bd = {-0.4L, 2.40437L, 5.25122L, 13.3632L},
    .NB = {0.48722L, -6.6959L, -1.4165L, -2.5109L},
    .fB = {0.54L, 0.925L, 2.7L, 4.7L},
    .ND = {-0.087077L, -6.6364L, -2.4648L, -3.4776L},
    .fD = {0.4L, 0.965L, 3.1L, 5.0L},
    .rf = {-247.0864L, 1.975751L, 1.003665L, -0.290111L, 1.204472L, 0.0L},
    .rg = {0.5302277L, 1802.064L, -1.622148L, -14.67342L, -68.07324L,
           -5.905332L},
    .AG = {-1.507L, 0.04894L, -9.305E-06L},
    .BG = {-0.003038L, 2.927E-04L, -9.559E-07L, 1.739E-09L, -1.455E-12L,
           4.756E-16L},
    .AGC = {-9.628L, 0.07638L},
    .BGC = {0.02715L, 4.963E-05L, -4.912E-08L, 2.884E-11L},
    .residual = kR407CResidual};

static const BlendData kR404AData{
    .id = 144, .MW = 97.6038L, .TCC = 345.27L, .PCC = 3734.8L,
    .rho_c = 4.94L, .TSurTenMin = 200.0L, .SurTenC = 0.048704521L,
    .SurTenX = 1.252844L,
    .ad = {7.00407L, 7.98695L, -18.8664L, 0.63078L, 3.5979L, 5.0335L},
    .bd = {-0.3L, 1.19617L, 2.32861L, 5.00188L},
    .NB = {0.061067L, -6.5646L, -3.6162L, -3.9771L},
    .fB = {0.54L, 0.965L, 3.7L, 9.0L},
    .ND = {-0.00026863L, -6.5757L, -4.1802L, -7.9102L},
    .fD = {0.1L, 0.972L, 3.8L, 9.0L},
    .rf = {35.80819L, 1.450539L, 1.09722L, 0.1125298L, 0.3715689L, 0.0L},
    .rg = {0.7160434L, -1044.298L, -2.046336L, -14.57366L, -55.05644L,
           -5.359783L},
    .AG = {0.9766L, 0.03676L, 2.938E-06L},
    .BG = {0.00226L, 1.786E-04L, -4.202E-07L, 8.489E-10L, -8.67E-13L,
           3.566E-16L},
    .AGC = {-8.624L, 0.0736L},
    .BGC = {0.03222L, 2.569E-05L, -2.693E-08L, 2.007E-11L},
    .residual = kR404AResidual};

static const BlendData kR507AData{
    .id = 145, .MW = 98.8592L, .TCC = 343.765L, .PCC = 3704.5L,
    .rho_c = 4.964L, .TSurTenMin = 220.0L, .SurTenC = 0.048523774L,
    .SurTenX = 1.251764L,
    .ad = {9.93541L, 7.9985L, -21.6054L, 0.95006L, 4.1887L, 5.5184L},
    .bd = {-0.25L, 1.05886L, 2.37081L, 5.14305L},
    .NB = {-7.4853L, 2.0115L, -2.0141L, -3.7763L},
    .fB = {1.0L, 1.5L, 2.2L, 4.6L},
    .ND = {-7.5459L, 2.338L, -2.237L, -4.1535L},
    .fD = {1.0L, 1.5L, 2.1L, 4.7L},
    .rf = {-976.2378L, 0.9476017L, 1.94269L, -1.50197L, 2.740217L, 0.0L},
    .rg = {1.04958L, -5989.845L, -2.588039L, -15.65877L, -39.29449L,
           -4.879724L},
    .AG = {-2.53L, 0.05626L, -2.323E-05L},
    .BG = {5.308E-04L, 2.234E-04L, -6.742E-07L, 1.411E-09L, -1.388E-12L,
           5.274E-16L},
    .AGC = {-8.656L, 0.07383L},
    // BGC[1]: 7.435 / 492.5^2, the same fit in reduced density as the
    // other three coefficients.
    .BGC = {0.02799L, 3.0653E-05L, -3.644E-08L, 2.609E-11L},
    .residual = kR507AResidual};

// Sorts ad and bd into the power term and the three exponential terms. The constant, linear and
// logarithmic terms are added later by BlendTables.
static BlendIdeal MakeIdeal(const BlendData& d) {
  BlendIdeal ideal{.power = {{{d.ad[2], d.bd[0]}}},
                   .planck = {{{d.ad[3], d.bd[1]},
                               {d.ad[4], d.bd[2]},
                               {d.ad[5], d.bd[3]}}},
                   .table = {}};
  return ideal;
}

// One ideal table and one residual table per blend, made once.
struct BlendTables {
  explicit BlendTables(const BlendData& d)
      : ideal(MakeIdeal(d)), residual{d.residual} {
    // Runs in the body because it has to name the arrays of this object, not those of the value
    // MakeIdeal returned. The ln tau factor is -1 for the four blends and so has no place in
    // BlendData.
    ideal.table = IdealTable{.a1 = d.ad[0],
                             .a2 = d.ad[1],
                             .ln_tau = -1.0L,
                             .powers = ideal.power,
                             .planck_einstein = ideal.planck};
  }
  // A copied table could still refer to the arrays of the object it came from, so copying is ruled
  // out.
  BlendTables(const BlendTables&) = delete;
  BlendTables& operator=(const BlendTables&) = delete;
  BlendIdeal ideal;
  ResidualTable residual;
};

// The tables are built on the first call, the four together whichever blend is asked for, and last
// until the program ends. Fluids can therefore keep pointers to them.
static const BlendTables& TablesOf(const BlendData& d) {
  static const BlendTables r410a(kR410AData);
  static const BlendTables r407c(kR407CData);
  static const BlendTables r404a(kR404AData);
  static const BlendTables r507a(kR507AData);
  if (&d == &kR407CData) return r407c;
  if (&d == &kR404AData) return r404a;
  if (&d == &kR507AData) return r507a;
  // R410A is also the answer for a row that matches none of the addresses above, so a new blend
  // needs its own static and its own test.
  return r410a;
}

// sum c_i th^e_i.
static Real ExponentSum(const std::array<Real, 4>& c,
                        const std::array<Real, 4>& e, Real theta) {
  // The exponents in the rows are positive, so the sum is 0 at theta = 0. PBub and PDew return
  // early above TCC, so theta does not go negative here.
  Real sum = 0.0L;
  for (std::size_t i = 0; i < c.size(); ++i)
    sum += c[i] * PowerReal(theta, e[i]);
  return sum;
}

}  // namespace kyv

using kyv::PropInfoItems;
using kyv::R404A;
using kyv::R407C;
using kyv::R410A;
using kyv::R507A;
using kyv::Real;

// The four blends differ only in the row they pass on; the R410A class holds the code they share.
R410A::R410A() : R410A(kR410AData) {}
R407C::R407C() : R410A(kR407CData) {}
R404A::R404A() : R410A(kR404AData) {}
R507A::R507A() : R410A(kR507AData) {}

// Both calls to TablesOf return the same object, so the residual and ideal tables belong to one
// blend. Unlike the propane family, the engine works from these tables and not from arrays in the
// object.
R410A::R410A(const BlendData& d)
    : HelmholtzFluid(&TablesOf(d).residual, &TablesOf(d).ideal.table) {
  ID = d.id;
  isBlend = true;
  R = 8.314472L;
  TCC = d.TCC;
  PCC = d.PCC;
  MW = d.MW;
  // Specific volume in m3/kg. For R410A 6.324 * 72.5854 is about 459.03 kg/m3, so VCC is about
  // 0.0021785.
  VCC = 1.0L / (d.rho_c * d.MW);
  // These limits are not in BlendData: the four blends share one range of temperature and
  // pressure.
  TCorrMin = 200.0L;
  TCorrMax = 450.0L;
  PCorrMax = 50000.0L;
  // -999 marks a constant that has no value for these blends; sigmaLJ, ek and DELTAH_Fusion are
  // marked the same way.
  Tf = -999.0L;
  TPlotLow = 225.0L;
  TPLotHigh = 425.0L;
  DipoleV = 0.0L;
  sigmaLJ = -999.0L;
  ek = -999.0L;
  DELTAH_Fusion = -999.0L;
  TSurTenMin = d.TSurTenMin;
  TSurTenMax = d.TCC;
  // One term describes the surface tension. The two remaining places get coefficient 0, so their
  // exponents of 1 have no effect.
  SurTenC = {d.SurTenC, 0.0L, 0.0L};
  SurTenX = {d.SurTenX, 1.0L, 1.0L};
  AG = d.AG;
  BG = d.BG;
  AGC = d.AGC;
  BGC = d.BGC;
  NB = d.NB;
  fB = d.fB;
  ND = d.ND;
  fD = d.fD;
  ad = d.ad;
  bd = d.bd;
  rf = d.rf;
  rg = d.rg;
  // Last, so that the constants and coefficients above are in place when it runs.
  ShiftReference();
}

// Hands the value back unchanged and only adds a warning that a critical constant of a mixture is
// in question; it does not set an error.
Real R410A::MixtureCritical(Real value, const char* what) {
  const auto& table = G().SubstanceTable;
  // The ID is checked against both ends of the table before it is used as an index. Outside the
  // table the warning is still given, with an empty name.
  const std::string name =
      ID >= 0 && static_cast<std::size_t>(ID) < table.size()
          ? table[static_cast<std::size_t>(ID)].Name
          : std::string();
  if (WarningsAsked())
    AddWarning(MessageWithArgs(kMsgMixtureCritical, name, what));
  return value;
}

// The qualified call reaches the base version directly. Without GenEOS:: it would come back to
// this override and recurse without end; the same holds for the next two.
Real R410A::Tcrit() { return MixtureCritical(GenEOS::Tcrit(), "temperature"); }
Real R410A::Pcrit() { return MixtureCritical(GenEOS::Pcrit(), "pressure"); }
Real R410A::vcrit() { return MixtureCritical(GenEOS::vcrit(), "volume"); }

// Sets an error as well as returning the marker, in contrast to the critical constants, which
// return a number with a warning.
Real R410A::Ttriple() {
  SetError(kErrNotAvailable, "Triple point");
  return kNoProperty;
}

// Bubble and dew pressure differ for these blends, so a single saturation temperature or pressure
// is refused here and the two lines are offered through PBub and PDew.
Real R410A::T_sat(const PropInfoItems&) { return NotApplicable("T_sat"); }
Real R410A::P_sat(const PropInfoItems&) { return NotApplicable("P_sat"); }

Real R410A::PBub(Real T) {
  // Above TCC theta would be negative under fractional powers, so the pressure stays at PCC. The
  // curve joins without a step, because the sum is 0 at TCC.
  if (T > TCC) return PCC;
  return PCC * std::exp(TCC / T * ExponentSum(NB, fB, 1.0L - T / TCC));
}

Real R410A::PDew(Real T) {
  if (T >= TCC) return PCC;
  // For R410A at 0.9 TCC this gives about 2241 kPa against about 2248 from PBub, so the dew line
  // lies slightly below the bubble line.
  return PCC * std::exp(TCC / T * ExponentSum(ND, fD, 1.0L - T / TCC));
}

Real R410A::VapourPressure(Real T, Real Q) {
  // Linear between the two lines, with Q = 0 on the bubble line and Q = 1 on the dew line. Q = 0.5
  // in the case above gives about 2245 kPa. Q is not limited to 0..1 here.
  return (1.0L - Q) * PBub(T) + Q * PDew(T);
}

// Returns the fit directly, with no refinement on the equation of state.
Real R410A::rho_f(Real T) {
  const Real rho_c = 1.0L / VCC;
  if (T > TCC) return rho_c;
  const Real theta = 1.0L - T / TCC;
  // The whole exponent 12 goes through IntPower, the fractional ones through PowerReal. For R410A
  // at theta = 0.1 the bracket is about 2.168, which gives about 995 kg/m3; at theta = 0 it is 1
  // and the result is rho_c.
  return rho_c * (1.0L + rf[0] * IntPower(theta, 12) +
                  rf[1] * PowerReal(theta, 0.33L) +
                  rf[2] * PowerReal(theta, 0.5L) +
                  rf[3] * PowerReal(theta, 1.5L) +
                  rf[4] * PowerReal(theta, 2.5L));
}

Real R410A::rho_g(Real T) {
  const Real rho_c = 1.0L / VCC;
  if (T > TCC) return rho_c;
  const Real theta = 1.0L - T / TCC;
  // Here the sum is an exponent, not a factor as in rho_f, so the density stays positive. For
  // R410A at theta = 0.1 it is about -1.586, which gives about 94 kg/m3. The terms are not in
  // order of exponent, so each coefficient must keep its index.
  return rho_c *
         std::exp(rg[0] * PowerReal(theta, 0.1L) +
                  rg[1] * PowerReal(theta, 13.9L) +
                  rg[2] * PowerReal(theta, 0.2L) +
                  rg[3] * PowerReal(theta, 2.4L) +
                  rg[4] * PowerReal(theta, 5.8L) +
                  rg[5] * PowerReal(theta, 0.8L));
}

Real R410A::ViscosityAt(Real T, Real rho) const {
  Real dense = 0.0L;
  // Counts down from the last coefficient; the test comes before the decrement, so the unsigned
  // index ends cleanly after 0. Each pass adds and then multiplies, so BG[k] ends up with rho^(k +
  // 1) and the sum is 0 at zero density.
  for (std::size_t k = BG.size(); k-- > 0;) dense = (dense + BG[k]) * rho;
  // For R410A at 300 K and zero density the bracket is -2.695 + 17.55 - 1.916, about 12.94, and
  // the result about 1.294E-5.
  return (AG[0] + T * (AG[1] + T * AG[2]) + dense) * 1E-6L;
}

Real R410A::ConductivityAt(Real T, Real rho) const {
  // The same scheme as in ViscosityAt, with four coefficients, so the highest power is rho^4.
  Real dense = 0.0L;
  for (std::size_t k = BGC.size(); k-- > 0;) dense = (dense + BGC[k]) * rho;
  // The temperature part is linear here. For R410A at 300 K and zero density it is -8.872 + 22.23
  // = 13.358, scaled to 0.013358.
  return (AGC[0] + AGC[1] * T + dense) * 1E-3L;
}

Real R410A::Viscosity(const PropInfoItems& Value) {
  // Hands OwnTransport the formula as a function of T and rho and leaves it to find these from the
  // request. The flag says which of the two properties is meant and must agree with the formula
  // passed.
  return OwnTransport(Value, /*viscosity=*/true,
                      [this](Real T, Real rho) { return ViscosityAt(T, rho); });
}

Real R410A::Conductivity(const PropInfoItems& Value) {
  return OwnTransport(Value, /*viscosity=*/false, [this](Real T, Real rho) {
    return ConductivityAt(T, rho);
  });
}
