// MartinHouStateCalcTest.cpp - the state calculation around the solvers:
// the code checks, the one-state cache and what makes it miss, the phase
// texts, the range and subcooled warnings, the transport path, the
// message naming the inputs of a call that does not converge and a stop
// request inside a solver.
#include "properties/martinhou/MartinHouStateCalc.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "MartinHouCalcFixture.h"
#include "core/errors/Messages.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/EquationRec.h"
#include "core/model/ErrorState.h"

namespace kyv {
namespace KYV_TEST_UID {

constexpr std::int32_t T = kMHCodeT;
constexpr std::int32_t P = kMHCodeP;
constexpr std::int32_t H = kMHCodeH;
constexpr std::int32_t S = kMHCodeS;
constexpr std::int32_t V = kMHCodeV;
constexpr std::int32_t X = kMHCodeX;

constexpr Real kT0 = 559.67L;  // [R] 100 F
constexpr Real kP0 = 50.0L;    // [psia]

using MartinHouStateCalcTest = MartinHouCalcTest;

TEST_F(MartinHouStateCalcTest, CodeChecks) {
  struct Case {
    const char* name;
    std::int32_t nind, asked, code1, code2;
    int error;
    std::int32_t help;
  };
  const Case cases[] = {
      {"three inputs", 3, 3, 1, 2, kErrTwoInputsNeeded, 129},
      {"no first code", 3, 3, 0, 2, kErrPropertyIndicator, 129},
      {"same codes", 2, 3, 2, 2, kErrSameInputs, 0},
      {"input asked for", 2, 2, 1, 2, kErrInputIsOutput, 129},
      {"h and u", 2, 1, 4, 3, kErrPropertyUnavailable, 0},
      {"first code 0", 2, 3, 0, 2, kErrPropertyIndicator, 129},
      {"moist-air code", 2, 3, 1, 11, kErrPropertyIndicator, 129},
  };
  Calc(T, kT0, P, kP0);
  const MHStateArray before = MartinHouRecords().MHStateCache;
  for (bool checking : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (checking ? " checking" : ""));
      ClearError();
      G().NextHelpContext = 0;
      MHStateCalcArgs a = Args(c.code1, 300.0L, c.code2, 400.0L);
      a.NIndVar = c.nind;
      a.Asked = c.asked;
      a.Checking = checking;
      MHStateCalc(a);
      // Checking tests the codes only: a pair without a solver passes.
      const bool by_solver =
          c.error == kErrPropertyUnavailable ||
          (c.nind == 2 && c.error == kErrPropertyIndicator);
      EXPECT_EQ(ErrorNumber(), checking && by_solver ? 0 : c.error);
      EXPECT_EQ(G().NextHelpContext, checking && by_solver ? 0 : c.help);
      for (std::int32_t i = 1; i <= 7; ++i)
        EXPECT_EQ(Slot(i), before[static_cast<std::size_t>(i)]) << i;
      if (!checking && by_solver) {
        EXPECT_EQ(Phase(), "undefined");
      }
    }
  }
  // A valid call in checking mode computes nothing.
  ClearError();
  MarkState();
  MHStateCalcArgs a = Args(T, 600.0L, P, 20.0L);
  a.Checking = true;
  MHStateCalc(a);
  EXPECT_FALSE(Solved());
  EXPECT_EQ(Slot(T), before[T]);
}

TEST_F(MartinHouStateCalcTest, ConversionErrorsReachTheSolver) {
  // A negative pressure: the (T, P) solver stops at its first test.
  Calc(T, kT0, P, -5.0L);
  EXPECT_TRUE(IsError(kErrNegativePressure));
  EXPECT_EQ(Phase(), "undefined");
  // Below absolute zero the (T, x) solver still runs, and its saturation
  // pressure refuses the temperature.
  ClearError();
  UseKelvinKJ();
  Calc(T, -10.0L, X, 0.5L);
  EXPECT_TRUE(IsError(kErrPropertyNoConvergenceAt));
  EXPECT_EQ(ErrorState().MessageArgs[1], "-10 K");
}

// A record whose equation gives no number: the volume iteration fails,
// and the message names both inputs in the user's units.
TEST_F(MartinHouStateCalcTest, NonConvergenceNamesBothInputs) {
  Calc(T, kT0, P, kP0);
  const MHStateArray before = MartinHouRecords().MHStateCache;
  MartinHouRecords().MHCoef[kQA2] = std::numeric_limits<Real>::quiet_NaN();
  struct Case {
    std::int32_t code1;
    Real value1;
    std::int32_t code2;
    Real value2;
    const char* text;
  };
  const Case cases[] = {
      {X, 0.5L, T, 400.0L,
       "Thermodynamic function call did not converge to tolerance with "
       "inputs T=400 R and x=0.5."},
      {T, 400.0L, V, 1.5L,
       "Thermodynamic function call did not converge to tolerance with "
       "inputs T=400 R and v=1.5 ft^3/lb_m."},
  };
  for (const Case& c : cases) {
    ClearError();
    Calc(c.code1, c.value1, c.code2, c.value2);
    EXPECT_TRUE(IsError(kErrPropertyNoConvergenceAt));
    EXPECT_EQ(GetMessageText(kErrPropertyNoConvergenceAt), c.text);
    EXPECT_EQ(Phase(), "undefined");
    for (std::int32_t i = 1; i <= 7; ++i)
      EXPECT_EQ(Slot(i), before[static_cast<std::size_t>(i)]) << i;
  }
}

TEST_F(MartinHouStateCalcTest, CacheAnswersOnlyTheSameState) {
  // h and s of a (T, v) state name it: answered without solving.
  Calc(T, kT0, X, 1.0L);
  const Real v = 1.2L * Slot(V);
  Calc(T, kT0, V, v);
  const MHStateArray state = MartinHouRecords().MHStateCache;
  MarkState();
  Calc(S, state[S], H, state[H]);
  EXPECT_FALSE(HasError());
  EXPECT_FALSE(Solved());
  EXPECT_EQ(MartinHouRecords().MHStateCache, state);

  // (T, P) always solves.
  Calc(T, kT0, P, kP0);
  MarkState();
  Calc(T, kT0, P, kP0);
  EXPECT_TRUE(Solved());

  // An equation collecting its warnings anew always solves.
  Calc(T, kT0, V, v);
  EquationRec eqn;
  eqn.DoWarning = true;
  eqn.CountUse = 2;
  eqn.CountUseWarning = 1;
  G().CurrentEqn = &eqn;
  MarkState();
  Calc(T, kT0, V, v);
  EXPECT_TRUE(Solved());
  G().CurrentEqn = nullptr;

  // Another fluid in between.
  Load(kMHR404A);
  Calc(T, kT0, X, 0.5L);
  const MHStateArray blend = MartinHouRecords().MHStateCache;
  Load(kMHR12);
  MarkState();
  Calc(T, kT0, V, v);
  EXPECT_TRUE(Solved());
  EXPECT_EQ(MartinHouRecords().MHStateCache, state);
  // Interleaved, each fluid keeps its own values.
  Load(kMHR404A);
  Calc(T, kT0, X, 0.5L);
  EXPECT_EQ(MartinHouRecords().MHStateCache[P], blend[P]);
  Load(kMHR12);
  Calc(T, kT0, X, 0.5L);
  EXPECT_NE(MartinHouRecords().MHStateCache[P], blend[P]);

  // The same numbers after a change of the unit system are another state.
  Calc(T, kT0, V, v);
  UseKelvinKJ();
  MarkState();
  Calc(T, kT0, V, v);
  EXPECT_TRUE(Solved());
  EXPECT_NE(Slot(P), state[P]);
}

TEST_F(MartinHouStateCalcTest, CompressedLiquidIsSolvedAndWarnedEachTime) {
  G().FormatInfo.ShowWarnings = true;
  for (std::size_t n = 1; n <= 2; ++n) {
    MarkState();
    Calc(T, 450.0L, P, 400.0L);
    EXPECT_TRUE(Solved());
    EXPECT_FALSE(HasErrorOrWarning());
    EXPECT_EQ(Slot(X), -100.0L);
    ASSERT_EQ(G().WarningList.size(), n);
    EXPECT_EQ(G().WarningList.back(),
              "Properties for R12 in the subcooled region have been "
              "estimated assuming the fluid to be incompressible.");
  }
  G().FormatInfo.ShowWarnings = false;
  Calc(T, 450.0L, P, 400.0L);
  EXPECT_EQ(G().WarningList.size(), 2u);
}

TEST_F(MartinHouStateCalcTest, PhaseTexts) {
  const Real Tc = MartinHouRecords().MHCoef[kQTc];
  const Real Pc = MartinHouRecords().MHCoef[kQPc];
  struct Case {
    const char* name;
    std::int32_t code2;
    Real T, value2;
    const char* phase;
  };
  const Case cases[] = {
      {"above both", P, Tc + 10.0L, Pc + 10.0L, "supercritical"},
      {"at Pc", P, Tc + 10.0L, Pc, "superheated"},
      {"x = 0", X, 500.0L, 0.0L, "saturated"},
      {"x = 1", X, 500.0L, 1.0L, "saturated"},
      {"liquid above Pc", P, 500.0L, Pc + 10.0L, "liquid"},
  };
  for (const Case& c : cases) {
    ClearError();
    Calc(T, c.T, c.code2, c.value2);
    EXPECT_FALSE(HasError()) << c.name;
    EXPECT_EQ(Phase(), c.phase) << c.name;
  }
}

TEST_F(MartinHouStateCalcTest, PressureRangeWarningInPsia) {
  Load(kMHR404A);
  G().FormatInfo.ShowWarnings = true;
  const std::string text =
      "Pressure is out of range.  The allowable range is 0 to 600 [psia].";
  struct Case {
    const char* name;
    Real pmax, p;
    bool si, show, warned;
  };
  const Case cases[] = {
      {"above", 600.0L, 610.0L, false, true, true},
      {"above, SI", 600.0L, 610.0L / 0.145084L, true, true, true},
      {"at the limit", 600.0L, 600.0L, false, true, false},
      {"no limit", 0.0L, 610.0L, false, true, false},
      {"warnings off", 600.0L, 610.0L, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    G().WarningList.clear();
    G().FormatInfo.ShowWarnings = c.show;
    if (c.si)
      UseKelvinKJ();
    else
      UseEnglish();
    pmax_ = c.pmax;
    Calc(T, c.si ? 400.0L : 720.0L, P, c.p);
    EXPECT_FALSE(HasErrorOrWarning());
    EXPECT_NEAR(Slot(P), c.p, 1E-9L * c.p);
    if (c.warned) {
      ASSERT_EQ(G().WarningList.size(), 1u);
      EXPECT_EQ(G().WarningList[0], text);
    } else {
      EXPECT_TRUE(G().WarningList.empty());
    }
  }
}

TEST_F(MartinHouStateCalcTest, TransportPathAtTc) {
  const Real Tc = MartinHouRecords().MHCoef[kQTc];
  Calc(T, kT0, V, 3.0L);
  UseKelvinKJ();  // the path ignores the user's units
  MHStateCalcArgs a = Args(T, Tc, P, 600.0L);
  a.Asked = kMHAskedTransport;
  MHStateCalc(a);
  EXPECT_FALSE(HasError());
  EXPECT_EQ(Slot(V), MHVolume(Tc, 600.0L));
  EXPECT_EQ(Slot(kMHSlotPSat), 9.99E99L);
  for (std::int32_t i : {1, 2, 3, 4, 5, 7, 9, 10})
    EXPECT_EQ(Slot(i), kNoValue) << i;
  a.Value1 = 500.0L;
  MHStateCalc(a);
  EXPECT_EQ(Slot(kMHSlotPSat), MHPSat(500.0L));
  // The next ordinary call solves.
  UseEnglish();
  MarkState();
  Calc(T, kT0, V, 3.0L);
  EXPECT_TRUE(Solved());
}

// A stop request while the (T, s) search iterates ends it with 58.
TEST_F(MartinHouStateCalcTest, StopRequestEndsASolver) {
  services().stop_requested = true;
  Calc(T, kT0, S, 0.3L);
  EXPECT_TRUE(IsError(kErrUserStop));
  EXPECT_EQ(Phase(), "undefined");
}

}  // namespace KYV_TEST_UID
}  // namespace kyv
