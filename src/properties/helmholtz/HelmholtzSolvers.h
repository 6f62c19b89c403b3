// HelmholtzSolvers.h - the pair solvers of a Helmholtz state calculation
// and the context they share; private to the Helmholtz engine. Every
// solver works on the context's state variables (SI on a mass basis) and
// reports failure through the error state.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <random>
#include <string>

#include "core/math/SecantStep.h"
#include "platform/Real.h"
#include "properties/helmholtz/HelmholtzState.h"

namespace kyv {

class GenEOS;

// The fixed-seed generator of a search's restarts, seeded on its first
// draw: few calls restart, and seeding costs more than a (T, P) solve.
class RestartRandom {
 public:
  using result_type = std::mt19937_64::result_type;
  static constexpr result_type min() { return std::mt19937_64::min(); }
  static constexpr result_type max() { return std::mt19937_64::max(); }
  result_type operator()() {
    if (!engine_) engine_.emplace(kSeed);
    return (*engine_)();
  }

 private:
  static constexpr std::uint64_t kSeed = 29;
  std::optional<std::mt19937_64> engine_;
};

// One state calculation: made by GenEOS::doCalc for each call and shared
// only by the solvers nested in it.
struct HelmholtzCall {
  explicit HelmholtzCall(GenEOS& f);

  GenEOS& fluid;
  HelmholtzCalc state;     // T, P, v, u, h, s, x of the calculation
  std::int32_t in1 = 0;    // input codes, in1 < in2
  std::int32_t in2 = 0;
  Real value1 = 0.0L;      // inputs in SI; h, u, s, v per unit mass
  Real value2 = 0.0L;
  std::int32_t count = 0;  // iterations of the search in hand
  SecantState bracket;     // that search's secant bracket
  // Restarts of a temperature search that went negative; a fixed seed
  // keeps solutions reproducible and the user's RANDOM stream untouched.
  RestartRandom random;
};

// How one secant search runs: the residual r(y) evaluates the state at y
// into the call (r = given - computed unless a solver says otherwise).
struct SearchRule {
  Real y1 = 0.0L;             // start
  Real y2 = 0.0L;             // second point
  Real tolerance = 0.0L;      // |r| below it ends the search
  std::int32_t limit = 50;    // iterations before the search gives up
  std::function<Real(Real)> residual;
  // Moves a trial point after the secant step (the negative guards).
  std::function<void(Real y1, Real& y2)> guard;
  // Halving also runs while this holds (e.g. a negative density).
  std::function<bool(Real y)> keep_halving;
  // A trial point that must not be evaluated (the halving moves it).
  std::function<bool(Real y)> skip_evaluation;
  // Halving runs only while |y2 - y1| exceeds this (0: always), and the
  // search also ends when |y2 - y1| falls below it.
  Real step_floor = 0.0L;
  bool clear_error_in_halving = false;
  bool guard_in_halving = false;  // the guard also moves halved points
  // Go back to the secant point when the halving ends farther off.
  bool keep_better_secant_point = false;
};

// The outcome of a search.
struct SearchResult {
  Real y = 0.0L;  // last trial point
  Real r = 0.0L;  // its residual
};

// The shared loop: secant step with its bracket, guard, evaluation, up to
// 19 halvings towards the previous point, until |r| < tolerance, the
// count passes the limit or an error is pending. call.count holds the
// iterations used.
SearchResult SecantSearch(HelmholtzCall& call, const SearchRule& rule);
// The same loop from two points already evaluated.
SearchResult SecantSearchFrom(HelmholtzCall& call, const SearchRule& rule,
                              Real y1, Real r1, Real y2, Real r2);

// R / MW [kJ/kg-K].
Real SpecificGasConstant(const GenEOS& fluid);

// The state's h, u, s or v by input code, and the letter messages name an
// input by.
Real FieldOf(const HelmholtzCalc& state, std::int32_t code);
const char* InputLetter(std::int32_t code);

// An SI mass-basis input in the user's units with a blank and its unit.
std::string InputValueText(const HelmholtzCall& call, std::int32_t code,
                           Real value);

// Error 217 naming the two inputs with their SI mass-basis values, shown
// in the user's units.
void SetNoConvergence(HelmholtzCall& call, const char* letter1,
                      std::int32_t code1, Real value1, const char* letter2,
                      std::int32_t code2, Real value2);

// The saturated liquid and vapour at T (GenEOS's saturation state).
struct SaturationEnds {
  HelmholtzCalc f;
  HelmholtzCalc g;
};
SaturationEnds EndsAt(GenEOS& fluid, Real T);

// The quality solvers' test: -1e-6 < x < 0 is 0; outside 0..1 error 211.
bool QualityInRange(Real& x);

// Temperature pairs and the quality pairs.
void SolveTP(HelmholtzCall& call, Real T, Real P);
enum class Caloric { H, U, S };
void SolveTCaloric(HelmholtzCall& call, Caloric kind);
void SolveTv(HelmholtzCall& call);
void SolveTx(HelmholtzCall& call);
void SolvePx(HelmholtzCall& call, Real P, Real x);
// Code kInH, kInU, kInS or kInV of the property given with x.
void SolveQualityPair(HelmholtzCall& call, std::int32_t code);

// Pressure, volume and caloric pairs.
void SolvePh(HelmholtzCall& call);
void SolvePu(HelmholtzCall& call);
void SolvePs(HelmholtzCall& call);
void SolvePv(HelmholtzCall& call);
// h (or u when `internal`) with v, both per unit mass in SI.
void SolveHV(HelmholtzCall& call, bool internal, Real z, Real v);
void SolveHS(HelmholtzCall& call, bool internal);
void SolveSv(HelmholtzCall& call);

}  // namespace kyv
