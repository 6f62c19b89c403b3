// ConstantsFixture.h - shared set-up of the named-constant tests: records
// built field by field, the warnings that engine code hands out, and exact
// values of physical constants and unit definitions.
#pragma once

#include <string>
#include <vector>

#include "UnitsFixture.h"
#include "core/model/ConstantRec.h"
#include "core/model/Globals.h"

namespace kyv {

// CODATA 2018 (exact since the 2019 SI): speed of light [m/s], Planck
// constant [J-s], and the molar gas constant N_A * k [J/mol-K].
inline constexpr Real kSpeedOfLight = 299792458.0L;
inline constexpr Real kPlanck = 6.62607015e-34L;
inline constexpr Real kGasConstant = 8.31446261815324L;
// Standard atmosphere [kPa], and [psia]: 101325 Pa over the exact psi
// 0.45359237 kg * 9.80665 m/s^2 / (0.0254 m)^2 = 6894.757293168361 Pa.
inline constexpr Real kAtmKPa = 101.325L;
inline constexpr Real kPsiPa = 6894.7572931683613367L;
inline constexpr Real kAtmPsia = 101325.0L / kPsiPa;

inline ConstantRec NumericConstant(std::string name, Real si,
                                   std::string si_units, Real eng,
                                   std::string eng_units,
                                   std::string description = "a constant") {
  ConstantRec c;
  c.Name = std::move(name);
  c.Description = std::move(description);
  c.Value = {si, eng};
  c.Units = {std::move(si_units), std::move(eng_units)};
  return c;
}

class ConstantsTest : public UnitsTest {
 protected:
  void SetUp() override {
    UnitsTest::SetUp();
    G().AddWarning = [this](const std::string& text) {
      warnings_.push_back(text);
    };
  }

  const std::vector<std::string>& warnings() const { return warnings_; }

  static std::vector<std::string> ListNames() {
    std::vector<std::string> names;
    for (const ConstantRec& c : G().ConstantList) names.push_back(c.Name);
    return names;
  }

  static const ConstantRec* Find(const std::string& name) {
    for (const ConstantRec& c : G().ConstantList) {
      if (c.Name == name) return &c;
    }
    return nullptr;
  }

 private:
  std::vector<std::string> warnings_;
};

}  // namespace kyv
