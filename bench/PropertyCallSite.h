// PropertyCallSite.h - one equation y = <property call> as the compiler
// writes it, with the call site's object in the equation's chain, run
// through the evaluator as a benchmark.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "platform/Real.h"

namespace kyv {

// y = <token>(inputs..., 'name') for substance number `substance`, the
// inputs given by their codes in order.
void RunPropertyCallBench(benchmark::State& state, std::int32_t substance,
                          std::string_view name, std::int32_t token,
                          std::initializer_list<std::int32_t> codes,
                          std::initializer_list<Real> inputs);

}  // namespace kyv
