// OptimGenetic.h - the genetic method after PIKAIA (Charbonneau and Knapp,
// NCAR Technical Note TN-418+IA, 1995): individuals are points of the unit
// cube encoded as decimal digits, parents are drawn by a roulette wheel on
// fitness ranks, combined by one- or two-point crossover and mutated digit
// by digit with an adaptive rate; the whole population is replaced each
// generation and the best individual kept. The fitness is minus the value
// MinMaxContext::EvaluatePoint returns, so the fittest is the best point.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/Real.h"

namespace kyv {

class MinMaxContext;
class MinMaxSettingsRec;

// The control values; -1 takes the default.
enum GeneticControl : std::size_t {
  kGeneticPopulation = 0,      // np, 100
  kGeneticGenerations = 1,     // ngen, 500
  kGeneticDigits = 2,          // nd, 6
  kGeneticCrossover = 3,       // pcross, 0.85
  kGeneticMutationMode = 4,    // 2: uniform digit mutation, adaptive rate
  kGeneticInitialRate = 5,     // 0.005
  kGeneticMinimumRate = 6,     // 0.0005
  kGeneticMaximumRate = 7,     // 0.25
  kGeneticDifferential = 8,    // fdif, 1
  kGeneticPlan = 9,            // 1: full generational replacement
  kGeneticElitism = 10,        // 1: the best individual survives
  kGeneticPrinting = 11,       // not used
  kGeneticControlCount = 12,
};
using GeneticControls = std::array<Real, kGeneticControlCount>;

// The largest problem the method takes.
inline constexpr std::int32_t kGeneticMostCoordinates = 80;
inline constexpr std::int32_t kGeneticMostIndividuals = 256;
inline constexpr std::int32_t kGeneticMostDigits = 6;
inline constexpr const char* kGeneticTooLarge =
    " Number of parameters, population, or genes too large";

// SetGeneticControls: every negative control takes its default, the counts
// and modes the nearest integer, and the maximum rate is at least the
// minimum.
GeneticControls SetGeneticControls(GeneticControls controls);

// The driver's controls from the Min/Max settings: |Individuals|,
// |Generations| and the maximum mutation rate (slider position / 8 * 0.7,
// or the typed rate at position 0).
GeneticControls GeneticControlsFrom(const MinMaxSettingsRec& m);

// EncodeGenes: per coordinate the nd digits, most significant first, of
// the integer nearest t * 10^nd, at most 10^nd - 1.
void EncodeGenes(std::span<const Real> t, std::int32_t nd,
                 std::span<std::int8_t> genes);
// DecodeGenes: per coordinate the nd digits m, t = m * 10^-nd.
void DecodeGenes(std::span<const std::int8_t> genes, std::int32_t nd,
                 std::span<Real> t);

// SelectParent: the roulette wheel on ranks (1 the fittest) turned by
// `u` in [0, 1); the 0-based number of the individual chosen.
std::size_t SelectParent(std::span<const std::int32_t> rank, Real fdif,
                         Real u);

// One search's populations and state; the steps are public so that each
// can be watched.
class GeneticPopulation {
 public:
  GeneticPopulation(MinMaxContext& ctx, const GeneticControls& controls);

  // GeneticSearch from the scaled start point: 0 success, -1 the limits
  // (error 100 set). The best point is left in the context's state, the
  // model is not solved there again.
  std::int32_t Run(std::span<const Real> start);

  // The fitness at scaled point t (each t_i limited to 0..1, not a
  // number taken as 0).
  Real EvaluateScaledPoint(std::span<const Real> t);
  // Sorts by ascending fitness, equal fitness in number order, and sets
  // the ranks.
  void RankPopulation();
  // Two different parents, by the roulette wheel of the present ranks.
  std::array<std::size_t, 2> SelectParents();
  // Crossover of the two chromosomes, then mutation of each.
  void Breed();
  // The new generation replaces the old; the old best replaces a worse
  // first child.
  void ReplacePopulation();
  void AdjustMutationRate();

  Real* Individual(std::size_t i) { return &x_[i * n_]; }
  Real* Child(std::size_t i) { return &new_x_[i * n_]; }

  std::size_t n_;             // coordinates
  std::size_t np_;            // individuals
  std::int32_t ngen_;         // generations
  std::int32_t nd_;           // digits per coordinate
  Real pcross_, pmut_, pmut_min_, pmut_max_, fdif_;
  std::vector<Real> x_, new_x_;     // np x n coordinates in 0..1
  std::vector<Real> fitness_;       // per individual
  std::vector<std::size_t> ifit_;   // individuals by ascending fitness
  std::vector<std::int32_t> rank_;  // np - place in ifit + 1
  std::array<std::vector<std::int8_t>, 2> chromosome_;
  std::int32_t generations_done_ = 0;

 private:
  bool WithinLimits() const;
  void Seed(std::span<const Real> start);
  void MakeChildren(std::size_t pair);
  void BuildWheel();
  std::size_t TurnWheel(Real u) const;
  std::array<std::size_t, 2> ParentsFromWheel();

  MinMaxContext& ctx_;
  std::vector<Real> point_;   // its variable values
  // SelectParent's running sums for the present ranks, formed once per
  // generation instead of once per parent.
  std::vector<Real> wheel_;
  bool wheel_rising_ = true;  // no sum below the one before
};

// The genetic method as the driver runs it: the controls from `settings`,
// the search from the variables' values `start`, the generations done
// stored in the settings and the state, and the model solved at the best
// point. 0 success, -1 the limits (error 100 pending).
std::int32_t GeneticSearch(MinMaxContext& ctx, std::span<const Real> start,
                           MinMaxSettingsRec& settings);

}  // namespace kyv
