// PropertyCallsTest.cpp - property calls compiled by the compiler and run
// by the evaluator: each call site's own object in chain order, nested
// calls of one function included, error 328 when a call finds none left,
// a fluid named by a string variable that swaps the object only when
// the name changes, and the answer of a call site's last clean call for a
// repeat of its inputs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "compiler/CompilerFixture.h"
#include "core/catalog/SubstanceTable.h"
#include "core/errors/Messages.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/settings/DefaultPreferences.h"
#include "core/text/StringTable.h"
#include "properties/framework/PropertyObject.h"
#include "solver/Evaluator.h"
#include "solver/ResidualSweep.h"

namespace kyv {
namespace KYV_TEST_UID {

// Air: h(300 K) = 8702.525767 / 28.9669 kJ/kg; N2: h(298.15 K) = its
// enthalpy of formation, 0. Molar masses N2 28.013, CO2 44.01 kg/kmol.
constexpr Real kAirH300 = 8702.525767L / 28.9669L;
constexpr Real kTolerance = 1e-9L;  // of values near 1..300

class PropertyCallsTest : public CompilerTest {
 protected:
  void SetUp() override {
    CompilerTest::SetUp();
    SetDefaultPreferences();
    BuildSubstanceTable();
    UnitInfoRec& u = G().CurrentBlock->UnitInfo;
    u.TUnits = KR;
    u.EUnits = kJoule;
    G().UnitInfo = u;
  }

  static EquationRec& Compiled(const std::string& statement) {
    Translate(statement);
    EXPECT_FALSE(HasError()) << ErrorNumber();
    return *G().CurrentEqn;
  }

  static VariableRec& MutableVar(const std::string& name) {
    return *G().CurrentBlock->Variable[GetVarNo(name) - 1];
  }

  static PropertyObject* Object(EquationRec& e, std::size_t i) {
    return static_cast<PropertyObject*>(e.PropFuncs.at(i).get());
  }
};

TEST_F(PropertyCallsTest, EachCallUsesItsOwnObjectInChainOrder) {
  EquationRec& e = Compiled("y = Enthalpy(Air, T=300) - Enthalpy(N2, T=a)");
  ASSERT_EQ(e.PropFuncs.size(), 2U);
  MutableVar("y").Value = 100;
  MutableVar("a").Value = 298.15L;
  for (int pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(pass);
    EXPECT_NEAR(EvaluateEquation(e, 0), 100 - kAirH300, kTolerance);
    EXPECT_FALSE(HasError());
  }
}

// A call inside the inputs of another call of the same function runs
// first, so it must find its own object first. Ideal-gas law, R = 8.31434
// kJ/kmol-K, M = 28.9669 (air) and 28.013 (N2) kg/kmol:
// v_N2(300 K, 100 kPa) = 8.31434 * 300 / (28.013 * 100) m3/kg, then
// v_air(300 K, 100 v_N2 kPa) = 8.31434 * 300 / (28.9669 * 100 v_N2).
constexpr Real kN2V300 = 8.31434L * 300 / (28.013L * 100);
constexpr Real kNestedAirV = 8.31434L * 300 / (28.9669L * 100 * kN2V300);

struct NestedCase {
  const char* name;
  const char* statement;
  Real want;  // y minus the right-hand side, with y = 0
};

const NestedCase kNested[] = {
    {"same inputs", "y = Enthalpy(Air, T=300 + 0*Enthalpy(N2, T=a))",
     -kAirH300},
    {"inputs in another order",
     "y = Volume(Air, T=300, P=100*Volume(N2, P=100, T=a))", -kNestedAirV},
    {"two levels",
     "y = Enthalpy(Air, T=300 + 0*Enthalpy(N2, T=a + 0*Enthalpy(CO2, T=a)))",
     -kAirH300},
};

TEST_F(PropertyCallsTest, NestedCallOfTheSameFunctionUsesItsOwnObject) {
  for (const NestedCase& c : kNested) {
    SCOPED_TRACE(c.name);
    EquationRec& e = Compiled(c.statement);
    MutableVar("y").Value = 0;
    MutableVar("a").Value = 300;
    std::vector<const PropertyObject*> made;
    for (std::size_t i = 0; i < e.PropFuncs.size(); ++i)
      made.push_back(Object(e, i));
    for (int pass = 0; pass < 2; ++pass) {
      SCOPED_TRACE(pass);
      EXPECT_NEAR(EvaluateEquation(e, 0), c.want, kTolerance);
      EXPECT_FALSE(HasError()) << ErrorNumber();
    }
    // Each call found the object of its own fluid: none was swapped.
    for (std::size_t i = 0; i < made.size(); ++i)
      EXPECT_EQ(Object(e, i), made[i]) << i;
  }
}

TEST_F(PropertyCallsTest, CallWithoutAnObjectLeftIsError328) {
  EquationRec& e = Compiled("y = Enthalpy(Air, T=300) + Enthalpy(Air, T=a)");
  e.PropFuncs.pop_back();
  MutableVar("a").Value = 400;
  EXPECT_EQ(EvaluateEquation(e, 0), -999);
  EXPECT_EQ(ErrorNumber(), kErrNestedPropertyCalls);
}

TEST_F(PropertyCallsTest, StringFluidSwapsOnlyWhenTheNameChanges) {
  EquationRec& e = Compiled("M = MolarMass(F$)");
  MutableVar("M").Value = 0;
  MutableVar("F$").Value = StoreStringValue("N2");
  EXPECT_NEAR(EvaluateEquation(e, 0), -28.013L, kTolerance);
  const PropertyObject* n2 = Object(e, 0);
  EXPECT_NEAR(EvaluateEquation(e, 0), -28.013L, kTolerance);
  EXPECT_EQ(Object(e, 0), n2);
  MutableVar("F$").Value = StoreStringValue("co2");
  EXPECT_NEAR(EvaluateEquation(e, 0), -44.01L, kTolerance);
  EXPECT_NE(Object(e, 0), n2);
  EXPECT_FALSE(HasError());
}

TEST_F(PropertyCallsTest, UnknownStringFluidIsError29) {
  EquationRec& e = Compiled("h = Enthalpy(F$, T=300)");
  MutableVar("F$").Value = StoreStringValue("Kryptonite");
  EvaluateEquation(e, 0);
  EXPECT_EQ(ErrorNumber(), kErrUnknownSubstance);
  EXPECT_EQ(G().MessageArgs[0], "KRYPTONITE");
}

// h = 2 T, counting its calls; warns or fails where a test asks.
class CountingObject : public PropertyObject {
 public:
  enum class Outcome { Clean, PendingWarning, ListedWarning, Error };

  Real Enthalpy(const PropInfoItems& value) override {
    ++calls;
    if (outcome == Outcome::PendingWarning) SetErrorNumber(G(), -1);
    if (outcome == Outcome::ListedWarning) AddWarning("a warning");
    if (outcome == Outcome::Error) SetError(kErrPropertyData, "h");
    return 2 * value[0];
  }

  int calls = 0;
  Outcome outcome = Outcome::Clean;
};

// Puts a counting object in the place of the compiled object of `e`'s
// only call.
CountingObject& CountCalls(EquationRec& e) {
  auto counting = std::make_unique<CountingObject>();
  const auto& made = static_cast<const PropertyObjectRec&>(*e.PropFuncs.at(0));
  static_cast<PropertyObjectRec&>(*counting) = made;
  CountingObject& o = *counting;
  e.PropFuncs.at(0) = std::move(counting);
  return o;
}

struct RepeatCase {
  const char* name;
  void (*between)(CountingObject& o);  // what happens between two calls
  int calls;
};

const RepeatCase kRepeats[] = {
    {"same inputs", [](CountingObject&) {}, 1},
    {"another input",
     [](CountingObject&) {
       G().CurrentBlock->Variable[GetVarNo("a") - 1]->Value = 301;
     },
     2},
    {"other units",
     [](CountingObject&) { G().CurrentBlock->UnitInfo.TUnits = CF; }, 2},
    {"the compiler probes", [](CountingObject& o) { o.Checking = true; }, 2},
    {"a warning pending", [](CountingObject&) { SetErrorNumber(G(), -1); },
     2},
};

TEST_F(PropertyCallsTest, RepeatOfACleanCallIsAnsweredFromIt) {
  for (const RepeatCase& c : kRepeats) {
    SCOPED_TRACE(c.name);
    FreshDocument();
    SetUp();
    EquationRec& e = Compiled("y = Enthalpy(Air, T=a)");
    CountingObject& o = CountCalls(e);
    MutableVar("y").Value = 0;
    MutableVar("a").Value = 300;
    EXPECT_EQ(EvaluateEquation(e, 0), -600);
    c.between(o);
    const Real a = MutableVar("a").Value;
    EXPECT_EQ(EvaluateEquation(e, 0), -2 * a);
    EXPECT_EQ(o.calls, c.calls);
  }
}

TEST_F(PropertyCallsTest, CallThatWarnsOrFailsIsMadeAgain) {
  for (const auto outcome : {CountingObject::Outcome::PendingWarning,
                             CountingObject::Outcome::ListedWarning,
                             CountingObject::Outcome::Error}) {
    SCOPED_TRACE(static_cast<int>(outcome));
    FreshDocument();
    SetUp();
    EquationRec& e = Compiled("y = Enthalpy(Air, T=300)");
    CountingObject& o = CountCalls(e);
    o.outcome = outcome;
    for (int pass = 0; pass < 2; ++pass) {
      ClearError(G());
      EvaluateEquation(e, 0);
    }
    EXPECT_EQ(o.calls, 2);
  }
}

// The secant evaluates the equation four times or more; its property call
// has the same inputs every time.
TEST_F(PropertyCallsTest, OneUnknownSolveMakesItsPropertyCallOnce) {
  EquationRec& e = Compiled("h = Enthalpy(Air, T=300)");
  CountingObject& o = CountCalls(e);
  VariableRec& h = MutableVar("h");
  h.Guess = 1;
  h.Lower = -1e10L;
  h.Upper = 1e10L;
  SolveContext ctx;
  ctx.evaluate = MakeEquationEvaluator();
  std::int32_t counter = 0;
  bool solved = false;
  SolveOneEquation(ctx, e, counter, solved, /*random=*/false);
  ASSERT_TRUE(solved);
  EXPECT_NEAR(h.Value, 600, kTolerance);
  EXPECT_GE(ctx.counters.evaluations, 4);
  EXPECT_EQ(o.calls, 1);
}

}  // namespace
}  // namespace kyv
