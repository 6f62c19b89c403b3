// UnitsFixture.h - shared set-up of the units tests: a fresh shared area,
// readable dimension exponents, a small units table, and a UNITS.TXT
// written into a temporary folder.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <limits>
#include <string>
#include <string_view>
#include <utility>

#include "CoreFixture.h"
#include "TempDir.h"
#include "core/model/Globals.h"
#include "core/model/UnitDefRec.h"
#include "units/UnitsTable.h"

namespace kyv {

// Exponents by letter: Dims({{'L', 2}, {'M', 1}, {'T', -2}}).
inline UnitDims Dims(std::initializer_list<std::pair<char, Real>> powers) {
  UnitDims dims{};
  const std::string_view letters(kUnitDimLetters);
  for (const auto& [letter, power] : powers) {
    dims[letters.find(letter)] += power;
  }
  return dims;
}

// The exponents as text, so a failing comparison shows them.
inline std::string DimsText(const UnitDims& dims) {
  std::string text;
  for (int k = 0; k < kNumUnitDims; ++k) {
    if (dims[k] == 0) continue;
    text += kUnitDimLetters[k];
    text += std::to_string(static_cast<double>(dims[k]));
    text += ' ';
  }
  return text.empty() ? "none" : text;
}

// |actual - expected| <= tolerance * |expected|.
inline ::testing::AssertionResult RelativelyNear(Real actual, Real expected,
                                                 Real tolerance) {
  const Real error = std::fabs(actual - expected);
  if (error <= tolerance * std::fabs(expected)) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure()
         << "actual " << static_cast<double>(actual) << " expected "
         << static_cast<double>(expected) << " relative error "
         << static_cast<double>(error / std::fabs(expected));
}

// Exact definitions (NIST SP 811, Appendix B).
inline constexpr Real kFoot = 0.3048L;           // m
inline constexpr Real kPoundMass = 0.45359237L;  // kg

class UnitsTest : public CoreTest {
 protected:
  static void AddUnit(std::string name, Real factor, const UnitDims& dims,
                      std::string dim_name = "Test ") {
    UnitDefRec unit;
    unit.UCName = name;
    for (char& c : unit.UCName) {
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    unit.Name = std::move(name);
    unit.Factor = factor;
    unit.Dims = dims;
    unit.DimName = std::move(dim_name);
    G().UnitList.push_back(std::move(unit));
  }

  // The table the unit-expression examples assume.
  static void UseExampleTable() {
    AddUnit("m", 1.0L, Dims({{'L', 1}}));
    AddUnit("ft", kFoot, Dims({{'L', 1}}));
    AddUnit("s", 1.0L, Dims({{'T', 1}}));
    AddUnit("kg", 1.0L, Dims({{'M', 1}}));
    AddUnit("lbm", kPoundMass, Dims({{'M', 1}}));
    AddUnit("K", 1.0L, Dims({{'D', 1}}));
    AddUnit("J", 1.0L, Dims({{'M', 1}, {'L', 2}, {'T', -2}}));
    AddUnit("kJ", 1000.0L, Dims({{'M', 1}, {'L', 2}, {'T', -2}}));
    AddUnit("N", 1.0L, Dims({{'M', 1}, {'L', 1}, {'T', -2}}));
    AddUnit("W", 1.0L, Dims({{'M', 1}, {'L', 2}, {'T', -3}}));
  }

  static void UseDecimalComma() {
    G().DecimalSeparator = ',';
    G().ThousandSeparator = '.';
    G().ArgSeparator = ';';
  }

  // Writes `content` as file `name` of the temporary folder.
  void WriteFile(const std::string& content,
                 const std::string& name = "UNITS.TXT") {
    std::ofstream out(dir_.path() / name, std::ios::binary);
    out << content;
  }

  const std::filesystem::path& folder() const { return dir_.path(); }

 private:
  TempDir dir_;
};

}  // namespace kyv
