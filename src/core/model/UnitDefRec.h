// UnitDefRec.h - one unit of the units table: its name, its factor to the
// base units of its dimension, its nine dimension exponents and the name of
// the dimension it is listed under.
#pragma once

#include <array>
#include <string>

#include "platform/Real.h"

namespace kyv {

// Dimension exponents in the order of the letters L, M, T, D, A, C, N, $, I;
// D is temperature and A angle. Index 0 holds L.
inline constexpr int kNumUnitDims = 9;
using UnitDims = std::array<Real, kNumUnitDims>;

struct UnitDefRec {
  std::string Name;     // as written in the units file, at most 40 chars
  std::string UCName;   // Name in upper case; every lookup compares this
  Real Factor = 1.0L;   // value in this unit * Factor = value in base units
  UnitDims Dims{};      // exponents of the nine base dimensions
  std::string DimName;  // the dimension's name, blanks before "(" kept
};

}  // namespace kyv
