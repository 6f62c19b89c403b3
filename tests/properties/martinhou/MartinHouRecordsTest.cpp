// MartinHouRecordsTest.cpp - the Martin-Hou records fitted to reference
// equations of state (MartinHouRecords.inc) against the reference values
// of data/MartinHouReference.csv, both written by tools/martin-hou-fit.py:
// the fit procedure calibrated on R12 against R12's published record, the
// records' saturation, vapour volumes and isobaric differences, their
// critical point and shape, a refrigeration cycle on the kernels, and the
// Helmholtz classes of the same equations against the same rows (a check
// of the generator's evaluator, independent of the fit).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "properties/framework/PropertyFactory.h"
#include "properties/framework/PropertyTestFixture.h"
#include "properties/helmholtz/GenEOS.h"
#include "properties/helmholtz/fluids/FluidChecks.h"
#include "properties/martinhou/MartinHouFluids.h"
#include "properties/martinhou/MartinHouKernels.h"

namespace kyv {
namespace KYV_TEST_UID {

using fluid_checks::Number;

// SI to the engine's English units.
constexpr Real kKPaPerPsia = 6.894757293168361L;
constexpr Real kKgM3PerLbFt3 = 16.01846337396014L;
constexpr Real kKJKgPerBtuLb = 2.326L;
constexpr Real kKJKgKPerBtuLbR = 4.1868L;
constexpr Real kTZero = 419.67L;  // [R] -40 F, where the liquid's h, s = 0
constexpr Real kAtmosphere = 14.695948775513L;  // [psia]

constexpr std::int32_t kR12 = 2;
constexpr std::int32_t kR407C = 21;

// R12 fitted by the same procedure as the records, for the calibration.
struct FittedRecord {
  std::int32_t index;
  QQArray QQ;
  VCArray VisCoef;
  VCArray ConCoef;
};
constexpr FittedRecord kR12Fitted[] = {
#include "properties/martinhou/data/R12FittedRecord.inc"
};

struct SatRow {
  Real T, P_bubble, P_dew, rho_l, rho_v, hfg;  // SI
};
struct StateRow {
  Real T, P, rho, h, s, cp, cv, w, Z, f;
};
struct CycleRow {
  std::int32_t point;
  Real T, P, rho, h, s, x;
};
struct Reference {
  std::map<std::string, std::vector<SatRow>> sat;
  std::map<std::string, std::vector<StateRow>> state;
  std::vector<CycleRow> cycle;
};

const Reference& Csv() {
  static const Reference ref = [] {
    Reference r;
    const std::string file = std::string(KYV_TEST_DATA_DIR) +
                             "/../martinhou/data/MartinHouReference.csv";
    std::ifstream in(file);
    EXPECT_TRUE(in.good()) << file;
    std::string line;
    while (std::getline(in, line)) {
      if (line.empty() || line[0] == '#') continue;
      std::vector<std::string> f;
      std::stringstream ss(line);
      std::string field;
      while (std::getline(ss, field, ',')) f.push_back(field);
      std::vector<Real> n;
      for (std::size_t i = 2; i < f.size(); ++i) n.push_back(Number(f[i]));
      if (f[0] == "sat" && n.size() == 6) {
        r.sat[f[1]].push_back({n[0], n[1], n[2], n[3], n[4], n[5]});
      } else if (f[0] == "state" && n.size() == 10) {
        r.state[f[1]].push_back(
            {n[0], n[1], n[2], n[3], n[4], n[5], n[6], n[7], n[8], n[9]});
      } else if (f[0] == "cycle" && n.size() == 7) {
        r.cycle.push_back({static_cast<std::int32_t>(n[0]), n[1], n[2], n[3],
                           n[4], n[5], n[6]});
      } else {
        ADD_FAILURE() << "bad row " << line;
      }
    }
    return r;
  }();
  return ref;
}

Real Dev(Real value, Real expected) { return std::fabs(value / expected - 1); }

// The saturated liquid's h and s at T [R] as the engine forms them: the
// vapour at the bubble pressure less the latent heat.
void LiquidHs(Real T, Real& h, Real& s) {
  const Real Ps = MHPSat(T);
  const Real vg = MHVolume(T, Ps);
  const Real hfg = MHHfg(T, vg, 1.0L / MHRho_f(T), Ps);
  h = MHEnthalpy(Ps, vg, T) - hfg;
  s = MHEntropy(T, vg) - hfg / T;
}

// Bounds (fractions) of a record against the reference rows.
struct Bounds {
  Real psat, pdew, rho_f, hfg, v_low, v_high, dh, ds;
};

// Every check of the loaded record against the rows of `name`.
void ExpectMeetsReference(const std::string& name, const Bounds& b) {
  const Reference& ref = Csv();
  ASSERT_FALSE(ref.sat.at(name).empty());
  const Real vc = MartinHouRecords().MHCoef[kQvc];
  for (const SatRow& r : ref.sat.at(name)) {
    SCOPED_TRACE(static_cast<double>(r.T));
    const Real T = 1.8L * r.T;
    const Real Ps = MHPSat(T);
    EXPECT_LE(Dev(Ps, r.P_bubble / kKPaPerPsia), b.psat);
    if (MHIsBlend()) {
      EXPECT_LE(Dev(MHPDew(T), r.P_dew / kKPaPerPsia), b.pdew);
    }
    EXPECT_LE(Dev(MHRho_f(T), r.rho_l / kKgM3PerLbFt3), b.rho_f);
    const Real hfg = MHHfg(T, MHVolume(T, Ps), 1.0L / MHRho_f(T), Ps);
    EXPECT_LE(Dev(hfg, r.hfg / kKJKgPerBtuLb), b.hfg);
    EXPECT_FALSE(HasError());
  }
  // Isobars: differences from the first state of each.
  const StateRow* first = nullptr;
  Real h0 = 0, s0 = 0;
  std::int32_t volumes = 0, differences = 0;
  for (const StateRow& r : ref.state.at(name)) {
    SCOPED_TRACE(static_cast<double>(r.T));
    const Real T = 1.8L * r.T;
    const Real P = r.P / kKPaPerPsia;
    const Real v = MHVolume(T, P);
    const Real rho = r.rho / kKgM3PerLbFt3;
    if (rho * vc <= 1.0L) {
      EXPECT_LE(Dev(v, 1.0L / rho), rho * vc < 0.5L ? b.v_low : b.v_high);
      ++volumes;
    }
    const Real h = MHEnthalpy(P, v, T);
    const Real s = MHEntropy(T, v);
    if (first == nullptr || first->P != r.P) {
      first = &r;
      h0 = h;
      s0 = s;
      continue;
    }
    EXPECT_LE(Dev(h - h0, (r.h - first->h) / kKJKgPerBtuLb), b.dh);
    EXPECT_LE(Dev(s - s0, (r.s - first->s) / kKJKgKPerBtuLbR), b.ds);
    ++differences;
  }
  EXPECT_GE(volumes, 12);
  EXPECT_GE(differences, 15);
  EXPECT_FALSE(HasError());
}

constexpr Bounds kFitBounds{0.005L, 0.005L, 0.005L, 0.01L,
                            0.005L, 0.02L,  0.01L,  0.01L};
// The fit of R12 meets its published record's check values within these:
// 0.3 % for Psat and 0.5 % for v at 200 F. The record's own values lie
// 0.7 to 0.8 % from Marx's equation at 0 F (v'' 1.6098 against 1.6230
// ft3/lb, hfg 68.754 against 69.245 Btu/lb) and 0.84 % in the enthalpy
// difference to 200 F, 100 psia (28.362 against 28.125 Btu/lb); the fit
// follows the equation within 0.15 % there.
constexpr Real kCalPsat = 0.003L;
constexpr Real kCalVolume = 0.005L;
constexpr Real kCalSaturated = 0.0075L;
constexpr Real kCalEnthalpyDifference = 0.0095L;
// R12's published record against Marx's equation from 0.45 to 0.98 Tc:
// an outside check of the kernels, within the record's own distance from
// the equation (1.1 % in Psat at 0.45 Tc, 4.9 % in hfg at 0.98 Tc, 3.2 %
// in isobaric differences near the dew line).
constexpr Bounds kPublishedR12Bounds{0.012L, 0.0L,   0.0075L, 0.05L,
                                     0.01L,  0.02L,  0.035L,  0.035L};

// The indexes with a fitted record (all complete built-in records but
// R12's published one).
std::vector<std::int32_t> FittedIndexes() {
  std::vector<std::int32_t> out;
  for (std::int32_t i = 1; i <= kMHBuiltInFluids; ++i) {
    FreonPropDataRec record;
    if (i != kR12 && FillBuiltInRecord(i, record)) out.push_back(i);
  }
  return out;
}

class MartinHouRecordsTest : public PropertyTest {};

TEST_F(MartinHouRecordsTest, FitProcedureReproducesR12PublishedRecord) {
  FreonPropDataRec fitted;
  fitted.QQ = kR12Fitted[0].QQ;
  LoadMHFluid(fitted, kR12);
  // The published record's check values at 0 F saturated and 200 F, 100
  // psia.
  const Real T0 = 459.67L, T1 = 659.67L, P1 = 100.0L;
  const Real Ps = MHPSat(T0);
  EXPECT_LE(Dev(Ps, 23.834L), kCalPsat);
  const Real vg = MHVolume(T0, Ps);
  EXPECT_LE(Dev(vg, 1.6098L), kCalSaturated);
  const Real v1 = MHVolume(T1, P1);
  EXPECT_LE(Dev(v1, 0.54410L), kCalVolume);
  EXPECT_LE(Dev(MHEnthalpy(P1, v1, T1) - MHEnthalpy(Ps, vg, T0),
                105.63L - 77.268L),
            kCalEnthalpyDifference);
  EXPECT_LE(Dev(MHHfg(T0, vg, 1.0L / MHRho_f(T0), Ps), 68.754L),
            kCalSaturated);
  EXPECT_FALSE(HasError());
}

TEST_F(MartinHouRecordsTest, R12PublishedRecordMeetsTheReference) {
  LoadMHFluid(*GetFreonPropData(kR12), kR12);
  ExpectMeetsReference("R12", kPublishedR12Bounds);
}

TEST_F(MartinHouRecordsTest, FittedRecordsMeetTheReference) {
  const std::vector<std::int32_t> fitted = FittedIndexes();
  // R13, R14, R22_MH, R134a_MH, Ammonia_MH, R404A, R507A, R1234yf_MH; the
  // others miss a bound (see the README beside the records).
  EXPECT_EQ(fitted, (std::vector<std::int32_t>{3, 4, 5, 9, 10, 23, 24, 27}));
  for (const std::int32_t index : fitted) {
    SCOPED_TRACE(MHFluidName(index));
    LoadMHFluid(*GetFreonPropData(index), index);
    ExpectMeetsReference(MHFluidName(index), kFitBounds);
  }
}

// R407C's published dew pressure, kept in its (refused) record, lies
// within 1.7 % of its reference from 0.6 Tc up; at 200 K, below the
// range it was published for, 4.8 % under it.
TEST_F(MartinHouRecordsTest, R407CPublishedDewPressure) {
  FreonPropDataRec record;
  EXPECT_FALSE(FillBuiltInRecord(kR407C, record));
  LoadMHFluid(record, kR407C);
  for (const SatRow& r : Csv().sat.at("R407C")) {
    SCOPED_TRACE(static_cast<double>(r.T));
    const Real T = 1.8L * r.T;
    const Real dev = Dev(MHPDew(T), r.P_dew / kKPaPerPsia);
    EXPECT_LE(dev, T >= 0.6L * record.QQ[kQTc] ? 0.017L : 0.05L);
  }
  EXPECT_FALSE(HasError());
}

TEST_F(MartinHouRecordsTest, CriticalPointShapeAndReferenceState) {
  for (const std::int32_t index : FittedIndexes()) {
    SCOPED_TRACE(MHFluidName(index));
    const FreonPropDataRec& r = *GetFreonPropData(index);
    LoadMHFluid(r, index);
    const QQArray& q = r.QQ;
    const Real Tc = q[kQTc], Pc = q[kQPc], vc = q[kQvc], R = q[kQR];
    const Real d = vc - q[kQb];
    EXPECT_LE(Dev(MHPressure(Tc, vc), Pc), 1E-9L);
    EXPECT_LE(std::fabs(MHdPdv(Tc, vc)), 1E-9L * R * Tc / (d * d));
    // d2P/dv2 of the terms (no fitted record has a sixth term but R11's,
    // whose c' is 0).
    const Real e = std::exp(-q[kQk]);
    Real d2 = 2.0L * R * Tc / (d * d * d);
    for (std::int32_t i = 2; i <= 5; ++i) {
      const std::int32_t j = kQA2 + 3 * (i - 2);
      d2 += i * (i + 1) * (q[j] + q[j + 1] * Tc + q[j + 2] * e) /
            std::pow(d, i + 2);
    }
    const Real alpha = q[kQAlpha];
    d2 += (q[kQA2 + 12] + q[kQA2 + 13] * Tc + q[kQA2 + 14] * e) * alpha *
          alpha * std::exp(-alpha * vc);
    EXPECT_LE(std::fabs(d2), 1E-9L * 2.0L * R * Tc / (d * d * d));
    // Sixth term only where the table gives one (R11).
    if (index != 1) {
      for (std::int32_t j : {28, 29, 30, 32, 33}) {
        EXPECT_EQ(q[j], 0.0L) << j;
      }
    }
    if (MHIsBlend()) {
      for (Real T = 0.45L * Tc; T < 0.99L * Tc; T += 0.02L * Tc) {
        EXPECT_GT(MHPSat(T), MHPDew(T)) << static_cast<double>(T);
      }
    }
    // h = 0 and s = 0 of the saturated liquid at -40 F (R14: at its
    // normal boiling point, its critical point lying below -40 F).
    Real T0 = kTZero;
    if (Tc <= kTZero) {
      Real lo = 0.5L * Tc, hi = Tc;
      for (int i = 0; i < 80; ++i) {
        const Real mid = (lo + hi) / 2.0L;
        (MHPSat(mid) < kAtmosphere ? lo : hi) = mid;
      }
      T0 = (lo + hi) / 2.0L;
    }
    Real h = 0, s = 0;
    LiquidHs(T0, h, s);
    EXPECT_NEAR(h, 0.0L, 0.01L);
    EXPECT_NEAR(s, 0.0L, 1E-4L);
    EXPECT_FALSE(HasError());
  }
}

// Transport is fitted for no fluid: those without the table's
// coefficients have no correlation (range starts -1).
TEST_F(MartinHouRecordsTest, TransportOnlyWhereTheTableGivesIt) {
  for (const std::int32_t index : FittedIndexes()) {
    SCOPED_TRACE(MHFluidName(index));
    const FreonPropDataRec& r = *GetFreonPropData(index);
    const bool given = index == 1 || index == 4;
    const bool blend = index >= 21 && index <= 24;
    if (given || blend) continue;
    for (const VCArray* c : {&r.VisCoef, &r.ConCoef}) {
      EXPECT_EQ((*c)[1], -1.0L);
      EXPECT_EQ((*c)[7], -1.0L);
    }
  }
}

// The ideal cycle of the reference on R134a_MH's kernels.
TEST_F(MartinHouRecordsTest, RefrigerationCycleOfR134a) {
  const std::int32_t index = 9;
  ASSERT_NE(GetFreonPropData(index), nullptr);
  LoadMHFluid(*GetFreonPropData(index), index);
  const std::vector<CycleRow>& c = Csv().cycle;
  ASSERT_EQ(c.size(), 4u);
  const Real Te = 1.8L * c[0].T, Tk = 1.8L * c[2].T;
  const Real Pe = MHPSat(Te), Pk = MHPSat(Tk);
  EXPECT_LE(Dev(Pe, c[0].P / kKPaPerPsia), 0.005L);
  EXPECT_LE(Dev(Pk, c[2].P / kKPaPerPsia), 0.005L);
  const Real v1 = MHVolume(Te, Pe);
  const Real h1 = MHEnthalpy(Pe, v1, Te), s1 = MHEntropy(Te, v1);
  // The compressor's exit: the temperature at Pk with s = s1, bisected.
  Real lo = Tk, hi = 1.5L * Tk;
  for (int i = 0; i < 80; ++i) {
    const Real mid = (lo + hi) / 2.0L;
    (MHEntropy(mid, MHVolume(mid, Pk)) < s1 ? lo : hi) = mid;
  }
  const Real T2 = (lo + hi) / 2.0L;
  const Real h2 = MHEnthalpy(Pk, MHVolume(T2, Pk), T2);
  Real h3 = 0, s3 = 0;
  LiquidHs(Tk, h3, s3);
  const Real q_ref = (c[0].h - c[2].h) / kKJKgPerBtuLb;
  const Real w_ref = (c[1].h - c[0].h) / kKJKgPerBtuLb;
  EXPECT_LE(Dev(h1 - h3, q_ref), 0.01L);
  EXPECT_LE(Dev(h2 - h1, w_ref), 0.01L);
  EXPECT_NEAR(T2 / 1.8L, c[1].T, 1.0L);
  EXPECT_LE(Dev((h1 - h3) / (h2 - h1), q_ref / w_ref), 0.02L);
  EXPECT_FALSE(HasError());
}

// The Helmholtz class of the same equation gives the rows' pressures,
// densities, cp and w: the generator's evaluator of the equation's terms
// checked against ours, whatever the fit. Both on the gas constant of the
// fluid file, P / (rho T Z) of the rows, where a class's molar mass or
// gas constant is a later one (R134a's differs by 8.5E-6).
TEST_F(MartinHouRecordsTest, HelmholtzClassesGiveTheReferenceRows) {
  // R134a's and R507A's classes hold constants rounded differently (up to
  // 5E-6 in P, 6E-6 in R507A's liquid density); R407C's dew and R507A's
  // ancillaries are other published sets than the file's.
  struct Case {
    const char* name;
    std::int32_t substance;
    Real tol;
    bool file_ancillaries;
  };
  const Case cases[] = {{"R134a_MH", 47, 5E-6L, false},
                        {"Ammonia_MH", 50, 1E-6L, false},
                        {"R410A", 142, 1E-6L, true},
                        {"R407C", 143, 1E-6L, false},
                        {"R404A", 144, 1E-6L, true},
                        {"R507A", 145, 1E-5L, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Real kTol = c.tol;
    auto object = CreatePropertyObject(c.substance);
    ASSERT_NE(object, nullptr);
    GenEOS& f = dynamic_cast<GenEOS&>(*object);
    const StateRow& any = Csv().state.at(c.name).front();
    const Real Rs = any.P / (any.rho * any.T * any.Z);  // [kJ/kg-K]
    const auto pressure = [&](Real T, Real rho) {
      const Real delta = rho * f.VCC;
      return rho * Rs * T *
             (1.0L + delta * f.dPhi_res_delta(f.TCC / T, delta));
    };
    // The density at (T, P) by Newton's method from `rho`.
    const auto density = [&](Real T, Real P, Real rho) {
      for (int i = 0; i < 50; ++i) {
        const Real tau = f.TCC / T, delta = rho * f.VCC;
        const Real slope =
            Rs * T *
            (1.0L + 2.0L * delta * f.dPhi_res_delta(tau, delta) +
             delta * delta * f.dPhi_res_delta_delta(tau, delta));
        rho -= (pressure(T, rho) - P) / slope;
      }
      return rho;
    };
    for (const StateRow& r : Csv().state.at(c.name)) {
      SCOPED_TRACE(static_cast<double>(r.T));
      const Real tau = f.TCC / r.T, delta = r.rho * f.VCC;
      const Real pd = f.dPhi_res_delta(tau, delta);
      const Real pdd = f.dPhi_res_delta_delta(tau, delta);
      const Real pdt = f.dPhi_res_delta_tau(tau, delta);
      const Real tt = f.dPhi_id_tau_tau(tau, delta) +
                      f.dPhi_res_tau_tau(tau, delta);
      const Real num = std::pow(1.0L + delta * pd - delta * tau * pdt, 2);
      const Real den = 1.0L + 2.0L * delta * pd + delta * delta * pdd;
      const Real cp = -Rs * tau * tau * tt + Rs * num / den;
      const Real w = std::sqrt(1000.0L * Rs * r.T * (den - num / (tau * tau * tt)));
      EXPECT_LE(Dev(pressure(r.T, r.rho), r.P), kTol);
      EXPECT_LE(Dev(density(r.T, r.P, r.rho * 0.99L), r.rho), kTol);
      EXPECT_LE(Dev(cp, r.cp), kTol);
      EXPECT_LE(Dev(w, r.w), kTol);
    }
    for (const SatRow& r : Csv().sat.at(c.name)) {
      SCOPED_TRACE(static_cast<double>(r.T));
      // The liquid's density at its pressure, the vapour's pressure at
      // its density (each the well-conditioned way round; near the
      // critical point neither is).
      if (r.T < 0.95L * f.TCC) {
        EXPECT_LE(Dev(density(r.T, r.P_bubble, r.rho_l), r.rho_l), kTol);
      }
      EXPECT_LE(Dev(pressure(r.T, r.rho_v), r.P_dew), kTol);
      if (c.file_ancillaries) {
        EXPECT_LE(Dev(f.PBub(r.T), r.P_bubble), kTol);
        EXPECT_LE(Dev(f.PDew(r.T), r.P_dew), kTol);
      }
      if (!f.isBlend) {
        const auto eq = fluid_checks::SolveEquilibrium(f, r.T, r.rho_l,
                                                       r.rho_v);
        ASSERT_TRUE(eq.converged);
        EXPECT_LE(Dev(eq.p * Rs / (f.R / f.MW), r.P_bubble), kTol);
      }
    }
  }
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
