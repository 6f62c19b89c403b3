// HelmholtzCalculation.cpp - the state calculation of every Helmholtz
// fluid: checks the input codes, answers from the one-entry state cache,
// converts the inputs to SI on a mass basis, runs the solver of the pair
// and stores the state in the user's units; and the operations that return
// one value of that state.
#include <cmath>
#include <utility>

#include "core/catalog/PropertyUnits.h"
#include "core/errors/Messages.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/EquationRec.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/text/StringTable.h"
#include "properties/helmholtz/GenEOS.h"
#include "properties/helmholtz/HelmholtzRecs.h"
#include "properties/helmholtz/HelmholtzSolvers.h"

namespace kyv {

static constexpr std::int32_t kHelpPropertyCall = 129;
static constexpr Real kFailedSlot = 999.0L;
static constexpr Real kSameInput = 1E-9L;  // user's units, absolute
static constexpr Real kSingleVapour = 100.0L;

static bool HelmholtzCalculationMolarBasis() {
  return PropertyUnitsInForce().Specific == Molar;
}

static bool IsSpecificCode(std::int32_t code) {
  return code >= kInH && code <= kInV;
}

static const SubstanceRec* EntryOf(std::int32_t id) {
  const auto& table = G().SubstanceTable;
  if (id < 0 || static_cast<std::size_t>(id) >= table.size()) return nullptr;
  return &table[static_cast<std::size_t>(id)];
}

static Real RefChoiceOf(std::int32_t id) {
  const SubstanceRec* entry = EntryOf(id);
  return entry ? static_cast<Real>(entry->RefChoice) : 0.0L;
}

// Errors 201 (28 when the first code is 0), 202 and 203.
static bool CodesAdmissible(std::int32_t NIndVars, std::int32_t DepVar,
                            std::int32_t In1, std::int32_t In2) {
  if (NIndVars != 2) {
    SetError(In1 == 0 ? kErrPropertyIndicator : kErrTwoInputsNeeded);
    G().NextHelpContext = kHelpPropertyCall;
    return false;
  }
  if (In1 == In2) {
    SetError(kErrSameInputs);
    return false;
  }
  if (In1 == DepVar || In2 == DepVar) {
    SetError(kErrInputIsOutput);
    G().NextHelpContext = kHelpPropertyCall;
    return false;
  }
  return true;
}

// A value given as the cached one: never while the current equation is
// counting its uses for a warning.
static bool SameInput(Real given, Real cached) {
  const EquationRec* eqn = G().CurrentEqn;
  if (eqn && eqn->DoWarning && eqn->CountUseWarning > 0 &&
      eqn->CountUseWarning != eqn->CountUse)
    return false;
  return std::fabs(given - cached) < kSameInput;
}

// The cached state answers a call of `id` with the sorted inputs: same
// fluid, reference choice, unit settings and inputs; never T and P.
static bool CacheAnswers(std::int32_t id, std::int32_t In1, std::int32_t In2,
                         Real Value1, Real Value2) {
  const HelmholtzStateArray& c = HelmholtzRecords().StateCache;
  const HelmholtzCacheKey& key = HelmholtzRecords().StateCacheKey;
  if (!key.Usable || !(key.Units == PropertyUnitsInForce()) ||
      key.Converted != PropertyUnitsConverted())
    return false;
  if (c[kStateSlotID] != static_cast<Real>(id)) return false;
  if (c[kStateSlotRefChoice] != RefChoiceOf(id)) return false;
  if (In1 == kInT && In2 == kInP) return false;
  return SameInput(Value1, c[In1]) && SameInput(Value2, c[In2]);
}

// An input in SI on a mass basis with the reference offset (kept in that
// basis) added.
static Real PreparedInput(const GenEOS& fluid, std::int32_t code, Real value) {
  ToSIUnits(code, value);
  if (HelmholtzCalculationMolarBasis() && IsSpecificCode(code))
    value /= fluid.MW;
  const SubstanceRec* entry = EntryOf(fluid.ID);
  if (entry && (code == kInH || code == kInU)) value += entry->HOffset;
  if (entry && code == kInS) value += entry->SOffset;
  return value;
}

static void RunSolver(HelmholtzCall& call) {
  const Real a = call.value1;
  const Real b = call.value2;
  switch (call.in1 * 10 + call.in2) {
    case 12:
      return SolveTP(call, a, b);
    case 13:
      return SolveTCaloric(call, Caloric::H);
    case 14:
      return SolveTCaloric(call, Caloric::U);
    case 15:
      return SolveTCaloric(call, Caloric::S);
    case 16:
      return SolveTv(call);
    case 17:
      return SolveTx(call);
    case 23:
      return SolvePh(call);
    case 24:
      return SolvePu(call);
    case 25:
      return SolvePs(call);
    case 26:
      return SolvePv(call);
    case 27:
      return SolvePx(call, a, b);
    case 34:
      return SetError(kErrEnthalpyAndEnergy);
    case 35:
      return SolveHS(call, /*internal=*/false);
    case 36:
      return SolveHV(call, /*internal=*/false, a, b);
    case 37:
      return SolveQualityPair(call, kInH);
    case 45:
      return SolveHS(call, /*internal=*/true);
    case 46:
      return SolveHV(call, /*internal=*/true, a, b);
    case 47:
      return SolveQualityPair(call, kInU);
    case 56:
      return SolveSv(call);
    case 57:
      return SolveQualityPair(call, kInS);
    case 67:
      return SolveQualityPair(call, kInV);
    default:
      // No solver for a code outside T ... x.
      SetError(kErrPropertyIndicator);
      G().NextHelpContext = kHelpPropertyCall;
  }
}

static void FailState() {
  HelmholtzArea& area = HelmholtzRecords();
  for (std::int32_t i = 1; i <= kStateSlotRefChoice; ++i)
    area.StateCache[i] = kFailedSlot;
  area.StateCache[kStateSlotPhase] = StoreStringValue("undefined");
  area.StateCacheKey.Usable = false;
}

static const char* PhaseText(const GenEOS& fluid, const HelmholtzCalc& st) {
  const char* text = "superheated";
  if (st.P > fluid.PCC && st.T > fluid.TCC) text = "supercritical";
  if (st.x < kSingleVapour) text = "saturated";
  if (st.x < 0.0L) text = "liquid";
  return text;
}

// The solved state into the cache in the user's units, offsets removed.
static void StoreState(const GenEOS& fluid, const HelmholtzCalc& st,
                       bool usable) {
  Real values[] = {st.T, st.P, st.h, st.u, st.s, st.v};
  const SubstanceRec* entry = EntryOf(fluid.ID);
  if (entry) {
    values[kInH - 1] -= entry->HOffset;
    values[kInU - 1] -= entry->HOffset;
    values[kInS - 1] -= entry->SOffset;
  }
  for (std::int32_t code = kInT; code <= kInV; ++code)
    FromSIUnits(code, values[code - 1]);
  const Real per = HelmholtzCalculationMolarBasis() ? fluid.MW : 1.0L;
  for (std::int32_t code = kInH; code <= kInV; ++code)
    values[code - 1] *= per;
  HelmholtzArea& area = HelmholtzRecords();
  for (std::int32_t code = kInT; code <= kInV; ++code)
    area.StateCache[code] = values[code - 1];
  area.StateCache[kInX] = st.x;
  area.StateCache[kStateSlotID] = static_cast<Real>(fluid.ID);
  area.StateCache[kStateSlotRefChoice] = RefChoiceOf(fluid.ID);
  area.StateCacheKey = HelmholtzCacheKey{PropertyUnitsInForce(),
                                         PropertyUnitsConverted(), usable};
}

}  // namespace kyv

using kyv::GenEOS;
using kyv::PropInfoItems;
using kyv::Real;

void GenEOS::doCalc(std::int32_t NIndVars, std::int32_t DepVar,
                    std::int32_t In1, std::int32_t In2, Real Value1,
                    Real Value2) {
  const std::int32_t pending = ErrorNumber();
  ClearError();
  if (!CodesAdmissible(NIndVars, DepVar, In1, In2)) return;
  if (Checking) return;
  if (In1 > In2) {
    std::swap(In1, In2);
    std::swap(Value1, Value2);
  }
  const bool known_codes = In1 >= kInT && In2 <= kInX;
  if (known_codes && CacheAnswers(ID, In1, In2, Value1, Value2)) {
    SetErrorNumber(pending);
    return;
  }
  HelmholtzCall call(*this);
  call.in1 = In1;
  call.in2 = In2;
  if (known_codes) {
    call.value1 = PreparedInput(*this, In1, Value1);
    call.value2 = PreparedInput(*this, In2, Value2);
  }
  RunSolver(call);
  if (HasError()) return FailState();
  const HelmholtzCalc& st = call.state;
  if (!doingPropertyPlot) {
    CheckRange(kInT, st.T);
    CheckRange(kInP, st.P);
    HelmholtzRecords().StateCache[kStateSlotPhase] =
        StoreStringValue(PhaseText(*this, st));
  }
  // A state whose range check failed is reported, but may not answer a
  // later call as a success.
  StoreState(*this, st, /*usable=*/!HasError());
}

Real GenEOS::StateValue(std::int32_t code, const PropInfoItems& Value) {
  doingPropertyPlot = false;
  doCalc(NIndVar, code, VarType[0], VarType[1], Value[0], Value[1]);
  return HelmholtzRecords().StateCache[code];
}

Real GenEOS::Temperature(const PropInfoItems& Value) {
  const Real T = StateValue(kInT, Value);
  if (IsError(kErrNegativeTemperature) || IsError(kErrNegativePressure))
    SetError(kErrPropertyUnavailable);
  return T;
}

Real GenEOS::Pressure(const PropInfoItems& Value) {
  return StateValue(kInP, Value);
}

Real GenEOS::Enthalpy(const PropInfoItems& Value) {
  return StateValue(kInH, Value);
}

Real GenEOS::IntEnergy(const PropInfoItems& Value) {
  return StateValue(kInU, Value);
}

Real GenEOS::Entropy(const PropInfoItems& Value) {
  return StateValue(kInS, Value);
}

Real GenEOS::Volume(const PropInfoItems& Value) {
  const Real v = StateValue(kInV, Value);
  return v == 0.0L ? kNoProperty : v;
}

Real GenEOS::Quality(const PropInfoItems& Value) {
  HelmholtzRecords().StateCache[kStateSlotID] = 0.0L;
  return StateValue(kInX, Value);
}
