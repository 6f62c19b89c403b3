// PropertyBenchUnits.h - the fresh program state the property benchmarks
// run in: default preferences, the substance table, and SI units with K,
// kPa, kJ on a mass basis, converted at every call as in a solved equation.
#pragma once

namespace kyv {

void UsePropertyBenchUnits();

}  // namespace kyv
