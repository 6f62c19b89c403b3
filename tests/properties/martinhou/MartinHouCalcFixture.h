// MartinHouCalcFixture.h - the property fixture with a Martin-Hou fluid
// loaded and a call of the state calculation as a refrigerant object makes
// it: R12 and the blend R404A_MH, English or SI units.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "CoreFixture.h"
#include "core/catalog/SubstanceTable.h"
#include "core/model/Globals.h"
#include "core/settings/DefaultPreferences.h"
#include "properties/martinhou/MartinHouFluids.h"
#include "properties/martinhou/MartinHouKernels.h"
#include "properties/martinhou/MartinHouStateCalc.h"

namespace kyv {

struct MHTestFluid {
  std::int32_t index;        // Martin-Hou fluid index
  std::int32_t SubstanceNo;  // its entry in the substance table
  bool isBlend;
  Real MW;  // [kg/kmol]
};
inline constexpr MHTestFluid kMHR12{2, 16, false, 120.913L};
inline constexpr MHTestFluid kMHR404A{23, 46, true, 97.604L};

// The engine needs no property class: the built-in preferences and the
// substance table (the help contexts) are enough.
class MartinHouCalcTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    SetDefaultPreferences();
    BuildSubstanceTable();
    UseEnglish();
    Load(kMHR12);
  }

  void Load(const MHTestFluid& f) {
    fluid_ = f;
    const FreonPropDataRec* record = GetFreonPropData(f.index);
    ASSERT_NE(record, nullptr);
    LoadMHFluid(*record, f.index);
  }

  // R, psia, Btu on the given basis.
  static void UseEnglish(SpecificBasis basis = Mass) {
    UnitInfoRec& u = G().UnitInfo;
    u.Units = Eng;
    u.TUnits = KR;
    u.PUnits = kP;
    u.EUnits = kJoule;
    u.Specific = basis;
  }

  // K, kPa, kJ on the given basis.
  static void UseKelvinKJ(SpecificBasis basis = Mass) {
    UnitInfoRec& u = G().UnitInfo;
    u.Units = SI;
    u.TUnits = KR;
    u.PUnits = kP;
    u.EUnits = kJoule;
    u.Specific = basis;
  }

  MHStateCalcArgs Args(std::int32_t code1, Real value1, std::int32_t code2,
                       Real value2) const {
    MHStateCalcArgs a;
    a.SubstanceNo = fluid_.SubstanceNo;
    a.isBlend = fluid_.isBlend;
    a.MW = fluid_.MW;
    a.PMax = pmax_;
    a.Code1 = code1;
    a.Code2 = code2;
    a.Value1 = value1;
    a.Value2 = value2;
    return a;
  }

  // The state of (code1, value1), (code2, value2) in MHStateCache.
  void Calc(std::int32_t code1, Real value1, std::int32_t code2,
            Real value2) {
    MHStateCalc(Args(code1, value1, code2, value2));
  }

  static Real Slot(std::int32_t i) {
    return MartinHouRecords().MHStateCache[static_cast<std::size_t>(i)];
  }
  static std::string Phase() {
    const auto n = static_cast<std::size_t>(Slot(kMHSlotPhase));
    return n >= 1 ? G().StringTable[n - 1] : std::string();
  }
  // Marks MHState, so that a test sees whether a call solved.
  static void MarkState() { MartinHouRecords().MHState.T = -12345.0L; }
  static bool Solved() { return MartinHouRecords().MHState.T != -12345.0L; }

  MHTestFluid fluid_ = kMHR12;
  Real pmax_ = 0.0L;
};

}  // namespace kyv
