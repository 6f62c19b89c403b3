// FluidChecks.h - what every Helmholtz fluid class is checked with: the
// reference files of tests/properties/helmholtz/fluids/data, the property
// object of a substance named as a document names it, Richardson
// derivatives of a Helmholtz slot, and the phase equilibrium of a fluid's
// own equation of state (equal pressure and Gibbs energy), solved here
// independently of the engine's saturation ancillaries.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/Real.h"
#include "properties/framework/PropertyFactory.h"
#include "properties/helmholtz/GenEOS.h"

namespace kyv::fluid_checks {

inline std::string DataPath(const char* file) {
  return std::string(KYV_TEST_DATA_DIR) + "/../helmholtz/fluids/data/" + file;
}

// The rows of a CSV file without its comment and header lines, split at
// commas.
inline std::vector<std::vector<std::string>> CsvRows(const char* file,
                                                     const char* header) {
  std::ifstream in(DataPath(file));
  EXPECT_TRUE(in.good()) << DataPath(file);
  std::vector<std::vector<std::string>> rows;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#' || line.rfind(header, 0) == 0)
      continue;
    std::vector<std::string> fields;
    std::stringstream ss(line);
    std::string field;
    while (std::getline(ss, field, ',')) fields.push_back(field);
    rows.push_back(fields);
  }
  return rows;
}

// The rows of every data file whose name ends in `suffix`, so that each
// family of fluids keeps its reference data in a file of its own.
inline std::vector<std::vector<std::string>> CsvRowsOfAll(
    const std::string& suffix, const char* header) {
  std::vector<std::string> files;
  const std::filesystem::path dir = std::filesystem::path(DataPath(""));
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    const std::string name = entry.path().filename().string();
    if (name.size() >= suffix.size() &&
        name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
      files.push_back(name);
  }
  std::sort(files.begin(), files.end());
  std::vector<std::vector<std::string>> rows;
  for (const std::string& file : files) {
    auto more = CsvRows(file.c_str(), header);
    rows.insert(rows.end(), more.begin(), more.end());
  }
  return rows;
}

// The factory's object of the substance `name` (any case).
inline std::unique_ptr<PropertyObject> MakeNamed(const std::string& name) {
  std::string upper = name;
  std::transform(upper.begin(), upper.end(), upper.begin(), [](char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
  });
  const std::int32_t no = FindOrAddSubstance(upper);
  EXPECT_GT(no, 0) << name;
  auto o = CreatePropertyObject(no);
  EXPECT_NE(o, nullptr) << name;
  return o;
}

inline Real Number(const std::string& text) {
  Real value = 0.0L;
  const auto r = std::from_chars(text.data(), text.data() + text.size(), value);
  EXPECT_TRUE(r.ec == std::errc()) << text;
  return value;
}

// A check state of the outside fluid file.
struct StateRow {
  std::string state;
  Real T = 0, rho = 0, p = 0, h = 0, s = 0;
  Real R = 0;  // [kJ/kg-K] the equation's gas constant
};

inline std::vector<StateRow> StatesOf(const std::string& fluid) {
  std::vector<StateRow> out;
  for (const auto& f : CsvRowsOfAll("States.csv", "fluid,")) {
    if (f.size() != 8 || f[0] != fluid) continue;
    out.push_back(StateRow{f[1], Number(f[2]), Number(f[3]), Number(f[4]),
                           Number(f[5]), Number(f[6]), Number(f[7])});
  }
  return out;
}

inline StateRow StateOf(const std::string& fluid, const std::string& state) {
  for (const StateRow& r : StatesOf(fluid))
    if (r.state == state) return r;
  ADD_FAILURE() << "no state " << state << " of " << fluid;
  return {};
}

// cp0/R of the NASA Glenn polynomial of `fluid` at T, and its range.
struct NasaCp {
  Real t_low = 0, t_high = 0;
  Real a[7] = {};
  Real At(Real T) const {
    return a[0] / (T * T) + a[1] / T + a[2] +
           T * (a[3] + T * (a[4] + T * (a[5] + T * a[6])));
  }
};

inline NasaCp NasaCpOf(const std::string& fluid) {
  NasaCp cp;
  for (const auto& f : CsvRowsOfAll("NasaGlennCp.csv", "fluid,")) {
    if (f.size() != 11 || f[0] != fluid) continue;
    cp.t_low = Number(f[2]);
    cp.t_high = Number(f[3]);
    for (int i = 0; i < 7; ++i) cp.a[i] = Number(f[4 + i]);
  }
  EXPECT_GT(cp.t_high, 0.0L) << fluid;
  return cp;
}

// f'(x) by Richardson extrapolation of central differences at h and h/2.
inline Real Richardson(const std::function<Real(Real)>& f, Real x, Real h) {
  const auto central = [&](Real step) {
    return (f(x + step) - f(x - step)) / (2.0L * step);
  };
  const Real d1 = central(h);
  const Real d2 = central(h / 2.0L);
  return d2 + (d2 - d1) / 3.0L;
}

// Every exact Helmholtz slot of `f` at (tau, delta) within 1E-10
// (relative, 1 added) of Richardson differences of the slot below it, with
// steps of 1E-4 tau and 1E-4 delta.
inline void ExpectExactDerivatives(GenEOS& f, Real tau, Real delta) {
  constexpr Real kTol = 1E-10L;
  constexpr Real kStep = 1E-4L;
  const auto in_delta = [&](auto g) {
    return Richardson([&](Real d) { return g(tau, d); }, delta, kStep * delta);
  };
  const auto in_tau = [&](auto g) {
    return Richardson([&](Real t) { return g(t, delta); }, tau, kStep * tau);
  };
  const auto phir = [&](Real t, Real d) { return f.phi_res(t, d); };
  const auto phir_d = [&](Real t, Real d) { return f.dPhi_res_delta(t, d); };
  const auto phir_t = [&](Real t, Real d) { return f.dPhi_res_tau(t, d); };
  const auto phi0 = [&](Real t, Real d) { return f.Phi_id(t, d); };
  const auto phi0_t = [&](Real t, Real d) { return f.dPhi_id_tau(t, d); };
  const struct {
    const char* name;
    Real exact;
    Real numeric;
  } slots[] = {
      {"phir_d", f.dPhi_res_delta(tau, delta), in_delta(phir)},
      {"phir_t", f.dPhi_res_tau(tau, delta), in_tau(phir)},
      {"phir_dd", f.dPhi_res_delta_delta(tau, delta), in_delta(phir_d)},
      {"phir_dt", f.dPhi_res_delta_tau(tau, delta), in_tau(phir_d)},
      {"phir_tt", f.dPhi_res_tau_tau(tau, delta), in_tau(phir_t)},
      {"phi0_t", f.dPhi_id_tau(tau, delta), in_tau(phi0)},
      {"phi0_tt", f.dPhi_id_tau_tau(tau, delta), in_tau(phi0_t)},
  };
  for (const auto& s : slots)
    EXPECT_LE(std::fabs(s.exact - s.numeric),
              kTol * (1.0L + std::fabs(s.exact)))
        << s.name << " " << static_cast<double>(s.exact) << " vs "
        << static_cast<double>(s.numeric);
}

// The saturated liquid and vapour of the equation of state at T [K]:
// equal reduced pressure delta (1 + delta phir_d) and equal reduced Gibbs
// energy delta phir_d + phir + ln delta, by Newton's method from the
// given densities [kg/m3].
struct Equilibrium {
  bool converged = false;
  Real p = 0;      // [kPa]
  Real rho_l = 0;  // [kg/m3]
  Real rho_v = 0;
};

inline Equilibrium SolveEquilibrium(GenEOS& f, Real T, Real rho_l,
                                    Real rho_v) {
  const Real tau = f.TCC / T;
  Real dl = rho_l * f.VCC;
  Real dv = rho_v * f.VCC;
  const auto J = [&](Real d) {
    return d * (1.0L + d * f.dPhi_res_delta(tau, d));
  };
  const auto K = [&](Real d) {
    return d * f.dPhi_res_delta(tau, d) + f.phi_res(tau, d) + std::log(d);
  };
  const auto dJ = [&](Real d) {
    return 1.0L + 2.0L * d * f.dPhi_res_delta(tau, d) +
           d * d * f.dPhi_res_delta_delta(tau, d);
  };
  const auto dK = [&](Real d) {
    return 2.0L * f.dPhi_res_delta(tau, d) +
           d * f.dPhi_res_delta_delta(tau, d) + 1.0L / d;
  };
  Equilibrium eq;
  for (int i = 0; i < 100; ++i) {
    const Real F1 = J(dl) - J(dv);
    const Real F2 = K(dl) - K(dv);
    const Real a = dJ(dl), b = -dJ(dv), c = dK(dl), d = -dK(dv);
    const Real det = a * d - b * c;
    const Real step_l = (F1 * d - F2 * b) / det;
    const Real step_v = (a * F2 - c * F1) / det;
    dl -= step_l;
    dv -= step_v;
    if (std::fabs(step_l / dl) < 1E-15L && std::fabs(step_v / dv) < 1E-15L) {
      eq.converged = true;
      break;
    }
  }
  eq.rho_l = dl / f.VCC;
  eq.rho_v = dv / f.VCC;
  eq.p = eq.rho_v * f.R / f.MW * T * (1.0L + dv * f.dPhi_res_delta(tau, dv));
  return eq;
}

}  // namespace kyv::fluid_checks
