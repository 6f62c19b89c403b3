// NewtonAllocationTest.cpp - Newton iterations after the first allocate
// nothing: the right-hand side, the factorisation's workspace and the
// nodes of the fill-in are sized when the block starts and reused. The
// allocations of this test program are counted by its own operator new.
#include "solver/NewtonSolver.h"

#include "SolverFixture.h"
#include "solver/BlockPartition.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

// Read by the global operator new below, so outside the file's own
// namespace.
static std::atomic<std::int64_t> g_allocations{0};

// GCC takes the malloc under a replaced operator new for a mismatch.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
  ++g_allocations;
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace kyv {
namespace KYV_TEST_UID {

class NewtonAllocationTest : public SolverTest {};

// An arrowhead of n unknowns with a dense last equation, from the default
// guess 1: R_i = x_i^2 + 2 x_i - i/n - s for i < n, R_n = s - sum x_i / n.
// The residuals are read straight from the block's variables, so the
// evaluations themselves allocate nothing.
TEST_F(NewtonAllocationTest, LaterIterationsAllocateNothing) {
  constexpr std::int32_t n = 60;
  std::vector<std::int32_t> x(n);
  for (std::int32_t i = 1; i < n; ++i) x[i] = Var("x" + std::to_string(i));
  const std::int32_t s = Var("s");
  std::vector<std::int32_t> all(x.begin() + 1, x.end());
  all.push_back(s);
  std::vector<EquationRec*> rows;
  for (std::int32_t i = 1; i < n; ++i) rows.push_back(Eqn({x[i], s}));
  EquationRec* dense = Eqn(all);
  PartitionBlocks(&Main());
  ASSERT_EQ(Main().Blocks, 1);
  SolveContext ctx;
  std::int64_t at_second_iteration = -1;
  ctx.evaluate = [&](EquationRec& e) -> Real {
    if (Main().Iteration >= 2 && at_second_iteration < 0)
      at_second_iteration = g_allocations.load();
    const auto value = [&](std::int32_t v) { return At(v).Value; };
    Real r = 0.0L;
    if (&e == dense) {
      Real sum = 0.0L;
      for (std::int32_t i = 1; i < n; ++i) sum += value(x[i]);
      r = value(s) - sum / n;
    } else {
      for (std::int32_t i = 1; i < n; ++i) {
        if (rows[i - 1] != &e) continue;
        const Real xi = value(x[i]);
        r = xi * xi + 2 * xi - static_cast<Real>(i) / n - value(s);
      }
    }
    e.LHS = 1.0L;
    e.RelRes = r;
    return r;
  };
  Main().RowStart = 1;
  Main().RowStop = Main().StartElem[1];
  ctx.rhs.assign(Main().NVarRefNo + 1, 0.0L);
  ctx.start_tick = G().clock->TickCount();
  SolveBlockNewton(ctx, Main(), 1);
  const std::int64_t at_end = g_allocations.load();
  ASSERT_EQ(G().ErrorNo, 0);
  ASSERT_GE(Main().Iteration, 3);
  ASSERT_GE(at_second_iteration, 0);
  EXPECT_EQ(at_end - at_second_iteration, 0);
  // The solution: x_i = sqrt(1 + i/n + s) - 1.
  for (std::int32_t i = 1; i < n; ++i)
    EXPECT_NEAR(At(x[i]).Value,
                std::sqrt(1 + static_cast<Real>(i) / n + At(s).Value) - 1,
                1e-6L);
}

}  // namespace
}  // namespace kyv
