// OptimGenetic.cpp - the genetic method over preallocated populations: no
// allocation happens inside the generations.
#include "analysis/OptimGenetic.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "analysis/MinMaxContext.h"
#include "core/errors/RunPolicies.h"
#include "core/errors/StopPoll.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/AnalysisResults.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/model/MinMaxSettings.h"
#include "core/model/MinMaxSettingsFields.h"
#include "platform/Services.h"

namespace kyv {

inline constexpr GeneticControls kGeneticDefaults = {
    100, 500, 6, 0.85L, 2, 0.005L, 0.0005L, 0.25L, 1, 1, 1, 0};
// The slider's positions 1 to 8 give position / 8 * 0.7.
inline constexpr Real kMutationSliderTop = 0.7L;
inline constexpr Real kMutationSliderSteps = 8.0L;
// AdjustMutationRate: a population this alike (relative difference of
// the best and the median fitness) mutates more, this diverse less, by
// this factor.
inline constexpr Real kAlikePopulation = 0.05L;
inline constexpr Real kDiversePopulation = 0.25L;
inline constexpr Real kMutationFactor = 1.5L;
inline constexpr Real kTwoPointShare = 0.5L;
inline constexpr char kGeneticCaption[] = "Optimization Progress";

GeneticControls SetGeneticControls(GeneticControls c) {
  for (std::size_t i = 0; i < c.size(); ++i)
    if (c[i] < 0.0L) c[i] = kGeneticDefaults[i];
  for (const std::size_t i : {kGeneticPopulation, kGeneticGenerations,
                              kGeneticDigits, kGeneticMutationMode,
                              kGeneticPlan, kGeneticElitism, kGeneticPrinting})
    c[i] = std::round(c[i]);
  c[kGeneticMaximumRate] =
      std::max(c[kGeneticMaximumRate], c[kGeneticMinimumRate]);
  return c;
}

GeneticControls GeneticControlsFrom(const MinMaxSettingsRec& m) {
  GeneticControls c;
  c.fill(-1.0L);
  c[kGeneticPopulation] = std::abs(m.Individuals());
  c[kGeneticGenerations] = std::abs(m.Generations());
  const std::int32_t step = m.MutationPosition();
  c[kGeneticMaximumRate] =
      step != 0 ? step / kMutationSliderSteps * kMutationSliderTop
                : std::fabs(m.MutationRate());
  return c;
}

// 10^nd, formed exactly by products while it fits the 64-bit mantissa
// (5^27 < 2^64), as a general power there costs more than the digits.
static Real DigitScale(std::int32_t nd) {
  constexpr std::int32_t kExactPowers = 27;
  if (nd < 0 || nd > kExactPowers) return std::pow(10.0L, static_cast<Real>(nd));
  Real scale = 1.0L;
  for (std::int32_t d = 0; d < nd; ++d) scale *= 10.0L;
  return scale;
}

void EncodeGenes(std::span<const Real> t, std::int32_t nd,
                 std::span<std::int8_t> genes) {
  const Real scale = DigitScale(nd);
  const auto top = static_cast<std::int64_t>(scale) - 1;
  for (std::size_t i = 0; i < t.size(); ++i) {
    std::int64_t m = std::clamp<std::int64_t>(std::llround(t[i] * scale), 0, top);
    for (std::int32_t d = nd; d-- > 0;) {
      genes[i * static_cast<std::size_t>(nd) + static_cast<std::size_t>(d)] =
          static_cast<std::int8_t>(m % 10);
      m /= 10;
    }
  }
}

void DecodeGenes(std::span<const std::int8_t> genes, std::int32_t nd,
                 std::span<Real> t) {
  const Real scale = DigitScale(nd);
  for (std::size_t i = 0; i < t.size(); ++i) {
    std::int64_t m = 0;
    for (std::int32_t d = 0; d < nd; ++d)
      m = 10 * m + genes[i * static_cast<std::size_t>(nd) +
                         static_cast<std::size_t>(d)];
    t[i] = static_cast<Real>(m) / scale;
  }
}

// s_i = (np + 1) + fdif (np + 1 - 2 rank_i) sums to np (np + 1).
std::size_t SelectParent(std::span<const std::int32_t> rank, Real fdif,
                         Real u) {
  const auto np = static_cast<Real>(rank.size());
  const Real dice = u * np * (np + 1.0L);
  Real s = 0.0L;
  for (std::size_t i = 0; i < rank.size(); ++i) {
    s += (np + 1.0L) + fdif * (np + 1.0L - 2.0L * rank[i]);
    if (s >= dice) return i;
  }
  return rank.size() - 1;
}

GeneticPopulation::GeneticPopulation(MinMaxContext& ctx,
                                     const GeneticControls& controls)
    : n_(ctx.Count()), ctx_(ctx) {
  const GeneticControls c = SetGeneticControls(controls);
  // Sizes past the limits count as just past them: Run refuses them.
  np_ = static_cast<std::size_t>(std::clamp<Real>(
      c[kGeneticPopulation], 0, kGeneticMostIndividuals + 1));
  ngen_ = static_cast<std::int32_t>(
      std::min<Real>(c[kGeneticGenerations], INT32_MAX));
  nd_ = static_cast<std::int32_t>(
      std::min<Real>(c[kGeneticDigits], kGeneticMostDigits + 1));
  pcross_ = c[kGeneticCrossover];
  pmut_min_ = c[kGeneticMinimumRate];
  pmut_max_ = c[kGeneticMaximumRate];
  pmut_ = std::clamp(c[kGeneticInitialRate], pmut_min_, pmut_max_);
  fdif_ = c[kGeneticDifferential];
  if (!WithinLimits()) return;
  x_.assign(np_ * n_, 0.0L);
  new_x_.assign(np_ * n_, 0.0L);
  fitness_.assign(np_, 0.0L);
  ifit_.assign(np_, 0);
  rank_.assign(np_, 0);
  wheel_.assign(np_, 0.0L);
  for (auto& chromosome : chromosome_)
    chromosome.assign(n_ * static_cast<std::size_t>(nd_), 0);
  point_.assign(n_, 0.0L);
}

// Below two individuals there are no pairs to breed.
bool GeneticPopulation::WithinLimits() const {
  return n_ <= kGeneticMostCoordinates && np_ <= kGeneticMostIndividuals &&
         nd_ <= kGeneticMostDigits && np_ >= 2 && nd_ >= 1;
}

Real GeneticPopulation::EvaluateScaledPoint(std::span<const Real> t) {
  ctx_.TakeBounds();
  for (std::size_t i = 0; i < n_; ++i) {
    const Real s = t[i] > 1.0L ? 1.0L : (t[i] >= 0.0L ? t[i] : 0.0L);
    point_[i] = ctx_.lower[i] + s * (ctx_.upper[i] - ctx_.lower[i]);
  }
  MinMaxStateRec& state = ctx_.State();
  const Real before = state.BestValue;
  const Real r = ctx_.EvaluatePoint(point_);
  if (state.BestValue != before) state.BestGeneration = state.Generations;
  return -r;
}

// Insertion sort keeps equal fitness in number order.
void GeneticPopulation::RankPopulation() {
  for (std::size_t i = 0; i < np_; ++i) ifit_[i] = i;
  for (std::size_t i = 1; i < np_; ++i) {
    const std::size_t v = ifit_[i];
    std::size_t at = i;
    for (; at > 0 && fitness_[ifit_[at - 1]] > fitness_[v]; --at)
      ifit_[at] = ifit_[at - 1];
    ifit_[at] = v;
  }
  for (std::size_t place = 0; place < np_; ++place)
    rank_[ifit_[place]] = static_cast<std::int32_t>(np_ - place);
}

std::array<std::size_t, 2> GeneticPopulation::SelectParents() {
  BuildWheel();
  return ParentsFromWheel();
}

// The sums as SelectParent forms them, so that a draw chooses the same
// individual.
void GeneticPopulation::BuildWheel() {
  const auto np = static_cast<Real>(np_);
  Real s = 0.0L;
  wheel_rising_ = true;
  for (std::size_t i = 0; i < np_; ++i) {
    const Real before = s;
    s += (np + 1.0L) + fdif_ * (np + 1.0L - 2.0L * rank_[i]);
    wheel_[i] = s;
    if (!(s >= before)) wheel_rising_ = false;
  }
}

// SelectParent on the sums: the first individual whose sum reaches the
// dice, found by halving where the sums only rise.
std::size_t GeneticPopulation::TurnWheel(Real u) const {
  const auto np = static_cast<Real>(np_);
  const Real dice = u * np * (np + 1.0L);
  std::size_t i = 0;
  if (wheel_rising_) {
    i = static_cast<std::size_t>(
        std::lower_bound(wheel_.begin(), wheel_.end(), dice) - wheel_.begin());
  } else {
    while (i < np_ && !(wheel_[i] >= dice)) ++i;
  }
  return i < np_ ? i : np_ - 1;
}

std::array<std::size_t, 2> GeneticPopulation::ParentsFromWheel() {
  const std::size_t first = TurnWheel(ctx_.Random());
  std::size_t second = first;
  while (second == first) second = TurnWheel(ctx_.Random());
  return {first, second};
}

namespace {

// "pmut > u" decided on the draw's bits: u = bits 2^-64 exactly, so
// pmut > u is bits < pmut 2^64, and for whole bits bits < ceil(pmut 2^64).
// A gene costs one draw, and most are not mutated.
struct DrawBelow {
  bool every = false;
  std::uint64_t below = 0;
  bool operator()(std::uint64_t bits) const { return every || bits < below; }
};

DrawBelow DrawBelowOf(Real p) {
  constexpr Real kDraws = 0x1p64L;
  const Real scaled = p * kDraws;
  if (!(scaled > 0.0L)) return {};
  const Real up = std::ceil(scaled);
  if (up >= kDraws) return {true, 0};
  return {false, static_cast<std::uint64_t>(up)};
}

}  // namespace

void GeneticPopulation::Breed() {
  const std::size_t genes = n_ * static_cast<std::size_t>(nd_);
  auto position = [&] {
    return static_cast<std::size_t>(ctx_.Random() * static_cast<Real>(genes));
  };
  const DrawBelow mutates = DrawBelowOf(pmut_);
  if (pcross_ > ctx_.Random()) {
    std::size_t a = position(), b = genes - 1;
    if (ctx_.Random() >= kTwoPointShare) {
      b = position();
      if (b < a) std::swap(a, b);
    }
    std::swap_ranges(chromosome_[0].begin() + static_cast<std::ptrdiff_t>(a),
                     chromosome_[0].begin() + static_cast<std::ptrdiff_t>(b) + 1,
                     chromosome_[1].begin() + static_cast<std::ptrdiff_t>(a));
  }
  for (auto& chromosome : chromosome_)
    for (std::int8_t& gene : chromosome)
      if (mutates(ctx_.RandomBits()))
        gene = static_cast<std::int8_t>(ctx_.Random() * 10.0L);
}

// Pair p fills places 2p and 2p + 1; with an odd population the last place
// takes the first child of one more crossover.
void GeneticPopulation::MakeChildren(std::size_t pair) {
  const std::array<std::size_t, 2> parents = ParentsFromWheel();
  for (std::size_t k = 0; k < 2; ++k)
    EncodeGenes({Individual(parents[k]), n_}, nd_, chromosome_[k]);
  Breed();
  for (std::size_t k = 0; k < 2 && 2 * pair + k < np_; ++k)
    DecodeGenes(chromosome_[k], nd_, {Child(2 * pair + k), n_});
}

void GeneticPopulation::ReplacePopulation() {
  const std::size_t best = ifit_[np_ - 1];
  if (EvaluateScaledPoint({Child(0), n_}) < fitness_[best])
    std::copy_n(Individual(best), n_, Child(0));
  x_.swap(new_x_);
  for (std::size_t i = 0; i < np_; ++i)
    fitness_[i] = EvaluateScaledPoint({Individual(i), n_});
  RankPopulation();
}

// rdif = |f_b - f_m| / (|f_b| + |f_m|): the fitness is signed here, so the
// magnitudes, and 0 for two zeros.
void GeneticPopulation::AdjustMutationRate() {
  const Real fb = fitness_[ifit_[np_ - 1]];
  const Real fm = fitness_[ifit_[np_ / 2 - 1]];
  const Real sum = std::fabs(fb) + std::fabs(fm);
  const Real rdif = sum > 0.0L ? std::fabs(fb - fm) / sum : 0.0L;
  if (rdif <= kAlikePopulation)
    pmut_ = std::min(pmut_max_, kMutationFactor * pmut_);
  else if (rdif >= kDiversePopulation)
    pmut_ = std::max(pmut_min_, pmut_ / kMutationFactor);
}

// The start, the corners 0 and 1, then per coordinate k and other
// coordinate l the start with t_k = 1 and t_l = 0, then random points.
void GeneticPopulation::Seed(std::span<const Real> start) {
  std::size_t filled = 0;
  auto add = [&](auto&& fill) {
    if (filled == np_) return;
    Real* t = Individual(filled);
    fill(t);
    fitness_[filled] = EvaluateScaledPoint({t, n_});
    ++filled;
  };
  add([&](Real* t) { std::copy_n(start.begin(), n_, t); });
  add([&](Real* t) { std::fill_n(t, n_, 0.0L); });
  add([&](Real* t) { std::fill_n(t, n_, 1.0L); });
  for (std::size_t k = 0; k < n_ && filled < np_; ++k) {
    for (std::size_t l = 0; l < n_ && filled < np_; ++l) {
      if (l == k) continue;
      add([&](Real* t) {
        std::copy_n(start.begin(), n_, t);
        t[k] = 1.0L;
        t[l] = 0.0L;
      });
    }
  }
  while (filled < np_)
    add([&](Real* t) {
      for (std::size_t i = 0; i < n_; ++i) t[i] = ctx_.Random();
    });
}

std::int32_t GeneticPopulation::Run(std::span<const Real> start) {
  Globals& g = G();
  MinMaxStateRec& state = ctx_.State();
  state.PopulationSize = static_cast<std::int32_t>(np_);
  state.Generations = 0;
  if (!WithinLimits()) {
    g.ErrorText = kGeneticTooLarge;
    SetErrorNumber(g, kErrFreeText);
    return -1;
  }
  Seed(start);
  RankPopulation();
  generations_done_ = 0;
  for (std::int32_t gen = 1; gen <= ngen_ && !ctx_.stop; ++gen) {
    state.Generations = gen;
    generations_done_ = gen;
    static const std::string caption = kGeneticCaption;
    g.services->UpdateProgress(static_cast<double>(gen) / ngen_, caption);
    BuildWheel();
    for (std::size_t pair = 0; pair < (np_ + 1) / 2; ++pair) MakeChildren(pair);
    ReplacePopulation();
    AdjustMutationRate();
    CheckUserAbort();
    if (g.UserStop) ctx_.stop = true;
  }
  return 0;
}

std::int32_t GeneticSearch(MinMaxContext& ctx, std::span<const Real> start,
                           MinMaxSettingsRec& settings) {
  std::vector<Real> scaled(ctx.Count(), 0.0L);
  ctx.TakeBounds();
  for (std::size_t i = 0; i < ctx.Count(); ++i)
    scaled[i] = (start[i] - ctx.lower[i]) / (ctx.upper[i] - ctx.lower[i]);
  ctx.ResetBest(start);
  GeneticPopulation population(ctx, GeneticControlsFrom(settings));
  const std::int32_t code = population.Run(scaled);
  SetMinMaxGenerationsDone(settings, population.generations_done_);
  if (code == 0 && !ctx.SolveAtBest()) {
    // The best point's solution failed this time: once more with the
    // warnings shown, so the user sees why.
    const ShownWarnings shown;
    (void)ctx.SolveAtBest();
  }
  return code;
}

}  // namespace kyv
