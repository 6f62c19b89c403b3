// MartinHouStateCalc.cpp - the Martin-Hou state calculation: code checks,
// the one-state cache, unit conversion, the solver of each input pair and
// the phase text and warnings of the result.
#include "properties/martinhou/MartinHouStateCalc.h"

#include <cmath>
#include <string>
#include <utility>

#include "core/catalog/PropertyUnits.h"
#include "core/errors/Messages.h"
#include "core/errors/RunPolicies.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/EquationRec.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/text/NumberText.h"
#include "core/text/StringTable.h"
#include "properties/martinhou/MartinHouFluids.h"
#include "properties/martinhou/MartinHouKernels.h"
#include "properties/martinhou/MartinHouSolvers.h"

namespace kyv {

namespace {

// Turns one property call with two coded inputs into a full state, or into an error number.
// MHStateCalc screens and sorts the inputs, tries CacheAnswers, converts to English units and lets
// RunSolver leave a state in MHState, which it then converts in place and copies to MHStateCache.
// The cache holds one state, and its slots count only together with MHCachedFluid and
// MHCacheUnits. Outcomes travel through the global error number, so the places where it is tested
// fix what still runs after a failed solve.
constexpr std::int32_t kHelpPropertyCall = 129;
constexpr Real kSameInput = 1E-9L;  // user's units, absolute
constexpr Real kNoSatPressure = 9.99E99L;
constexpr std::size_t kMartinHouStateCalcArgLimit = 120;
constexpr std::size_t kMartinHouStateCalcWarningLimit = 255;

// Returns a reference, so callers convert a field in place. Any code outside 1 to 6 lands on x, so
// callers pass only codes 1 to 7.
Real& Field(MHStateRec& st, std::int32_t code) {
  switch (code) {
    case kMHCodeT:
      return st.T;
    case kMHCodeP:
      return st.P;
    case kMHCodeH:
      return st.h;
    case kMHCodeU:
      return st.u;
    case kMHCodeS:
      return st.s;
    case kMHCodeV:
      return st.v;
    default:
      return st.x;
  }
}

// Reports no match while the current equation has a positive CountUseWarning that differs from
// CountUse, which forces a new solve. Otherwise the test is an absolute difference: 300 and
// 300.0000000005 match, 300 and 300.00000001 do not.
bool SameInput(Real given, Real cached) {
  const EquationRec* eqn = G().CurrentEqn;
  if (eqn && eqn->DoWarning && eqn->CountUseWarning > 0 &&
      eqn->CountUseWarning != eqn->CountUse)
    return false;
  return std::fabs(given - cached) < kSameInput;
}

// The last state answers the call: same fluid, units and inputs; never
// (T, P), never a compressed liquid (its warnings are due again).
bool CacheAnswers(std::int32_t Code1, std::int32_t Code2, Real Value1,
                  Real Value2) {
  const MartinHouArea& mh = MartinHouRecords();
  const MHStateArray& c = mh.MHStateCache;
  if (mh.MHCachedFluid != mh.MHFluidIndex) return false;
  if (!(mh.MHCacheUnits == PropertyUnitsInForce())) return false;
  if (Code1 == kMHCodeT && Code2 == kMHCodeP) return false;
  // The negated comparison also turns away a NaN quality, which a plain x < 0 would let through.
  if (!(c[kMHCodeX] >= 0.0L)) return false;
  return SameInput(Value1, c[static_cast<std::size_t>(Code1)]) &&
         SameInput(Value2, c[static_cast<std::size_t>(Code2)]);
}

void TransportState(Real T, Real P) {
  MartinHouArea& mh = MartinHouRecords();
  mh.MHState.P = P;
  // The wipe has to come first, because slots 6 and 8 lie inside the range and are filled just
  // below. Slot 12 keeps its phase text.
  for (std::size_t i = 1; i <= 10; ++i) mh.MHStateCache[i] = kNoValue;
  mh.MHStateCache[kMHCodeV] = MHVolume(T, P);
  mh.MHStateCache[kMHSlotPSat] =
      T < mh.MHCoef[kQTc] ? MHPSat(T) : kNoSatPressure;
  // With slots 1 to 5 and 7 wiped, a later ordinary call must not be answered from here.
  mh.MHCachedFluid = kMHNoCachedFluid;
}

// Runs the solver of the sorted pair; false for the pairs whose 210 stays
// (no 217 naming the inputs).
bool RunSolver(std::int32_t Code1, std::int32_t Code2, MHSolveCall& call) {
  // The key relies on sorted codes: T with x gives 1 * 10 + 7 = 17, while the reverse order would
  // give 71 and fall to the default.
  switch (Code1 * 10 + Code2) {
    case 12:
      call.isBlend ? MHSolveTPBlend(call) : MHSolveTP(call);
      return true;
    case 13:
      MHSolveTh(call);
      return true;
    case 14:
      MHSolveTu(call);
      return true;
    case 15:
      MHSolveTs(call);
      return true;
    case 16:
      MHSolveTv(call);
      return true;
    case 17:
      MHSolveTx(call);
      return true;
    case 23:
      // (P, h) keeps its 210.
      call.isBlend ? MHSolvePhBlend(call) : MHSolvePh(call);
      return false;
    case 24:
      MHSolvePu(call);
      return true;
    case 25:
      MHSolvePs(call);
      return true;
    case 26:
      MHSolvePv(call);
      return true;
    case 27:
      MHSolvePx(call);
      return true;
    case 34:
      // h with u is a known pair without a solver, so it gets its own error number instead of the
      // default's.
      SetError(kErrPropertyUnavailable);
      return false;
    case 35:
      MHSolveHs(call, /*useU=*/false);
      return true;
    case 36:
      MHSolveHv(call, /*useU=*/false);
      return true;
    case 37:
      MHSolveHx(call);
      return true;
    case 45:
      MHSolveHs(call, /*useU=*/true);
      return true;
    case 46:
      MHSolveHv(call, /*useU=*/true);
      return true;
    case 47:
      MHSolveUx(call);
      return true;
    case 56:
      MHSolveSv(call);
      return true;
    case 57:
      MHSolveSx(call);
      return true;
    case 67:
      MHSolveVx(call);
      return true;
    default:
      // No solver for the pair.
      SetError(kErrPropertyIndicator);
      G().NextHelpContext = kHelpPropertyCall;
      return false;
  }
}

std::string CodeLetter(std::int32_t code) {
  // The leading '?' fills index 0 so that a code is its own index: 5 gives 's'. The code must lie
  // in 0 to 7.
  static constexpr char kLetters[] = "?TPhusvx";
  return std::string(1, kLetters[code]);
}

std::string InputText(std::int32_t code, Real value) {
  std::string text = FormatValue(G().MessageDecForm, value);
  if (code != kMHCodeX) {
    text += ' ';
    text += PropUnitsText(code);
  }
  return text.substr(0, kMartinHouStateCalcArgLimit);
}

// 217 naming both inputs, as MHState holds them, in the user's units.
void NonConvergence(std::int32_t Code1, std::int32_t Code2, Real MW) {
  MHStateRec& st = MartinHouRecords().MHState;
  // These references convert MHState itself, so the two fields must not be converted again
  // afterwards.
  Real& a = Field(st, Code1);
  Real& b = Field(st, Code2);
  FromEnglishUnits(Code1, a, MW);
  if (Code2 != kMHCodeX) FromEnglishUnits(Code2, b, MW);
  SetError(kErrPropertyNoConvergenceAt, CodeLetter(Code1),
           InputText(Code1, a), CodeLetter(Code2), InputText(Code2, b));
}

const char* PhaseText(const MHStateRec& st) {
  // Later tests override earlier ones, so a negative quality reads "liquid" even above both
  // critical constants.
  const QQArray& q = MartinHouRecords().MHCoef;
  const char* text = "superheated";
  if (st.P > q[kQPc] && st.T > q[kQTc]) text = "supercritical";
  if (st.x < kMHVapourQuality) text = "saturated";
  if (st.x < 0.0L) text = "liquid";
  return text;
}

void SetWarning(const std::string& text) {
  std::string& kept = ErrorState().ErrorText;
  kept = text.substr(0, kMartinHouStateCalcWarningLimit);
  AddWarning(kept);
}

// The range is always written in psia, whatever the user's units.
void PressureRangeWarning(Real PMax) {
  Globals& g = G();
  // This sets the shared warning format, which stays in force after the call.
  g.WarningDecForm = DecForm{DecStyle::Auto, 4};
  std::string range = "0 to ";
  range += FormatValue(g.WarningDecForm, PMax);
  range += " [psia]";
  SetWarning(MessageWithArgs(kErrPressureRange, range, "", ""));
}

}  // namespace

void MHStateCalc(const MHStateCalcArgs& args) {
  Globals& g = G();
  MartinHouArea& mh = MartinHouRecords();
  std::int32_t Code1 = args.Code1;
  std::int32_t Code2 = args.Code2;
  Real Value1 = args.Value1;
  Real Value2 = args.Value2;
  if (args.NIndVar != 2) {
    SetError(Code1 == 0 ? kErrPropertyIndicator : kErrTwoInputsNeeded);
    g.NextHelpContext = kHelpPropertyCall;
    return;
  }
  if (Code1 == Code2) return SetError(kErrSameInputs);
  if (Code1 == args.Asked || Code2 == args.Asked) {
    SetError(kErrInputIsOutput);
    g.NextHelpContext = kHelpPropertyCall;
    return;
  }
  // A check ends here, before the values are used or the records change.
  if (args.Checking) return;
  // Each value moves with its code: (x, 0.5) and (T, 300) become (T, 300) and (x, 0.5).
  if (Code1 > Code2) {
    std::swap(Code1, Code2);
    std::swap(Value1, Value2);
  }
  if (args.Asked >= kMHAskedTransport) {
    // T and P in R and psia whatever the codes say.
    return TransportState(Value1, Value2);
  }
  // Since the codes are sorted, one lower and one upper bound cover both. CacheAnswers indexes the
  // cache by code and needs this test first.
  const bool known = Code1 >= kMHCodeT && Code2 <= kMHCodeX;
  if (known && CacheAnswers(Code1, Code2, Value1, Value2)) return;
  MHSolveCall call;
  call.isBlend = args.isBlend;
  call.SubstanceNo = args.SubstanceNo;
  call.MW = args.MW;
  call.WarningsHeld = args.WarningsHeld;
  if (known) {
    // 143 and 144 stay pending: each solver decides where it stops.
    if (Code1 != kMHCodeX) ToEnglishUnits(Code1, Value1, args.MW);
    if (Code2 != kMHCodeX) ToEnglishUnits(Code2, Value2, args.MW);
  }
  call.first = Value1;
  call.second = Value2;
  const bool names_inputs = RunSolver(Code1, Code2, call);
  if (names_inputs && IsError(kErrPropertyNoConvergence))
    NonConvergence(Code1, Code2, args.MW);
  // Stored before the error test, so a failed solve does not leave the previous phase text behind.
  mh.MHStateCache[kMHSlotPhase] =
      static_cast<Real>(StoreStringValue("undefined"));
  if (HasError()) return;
  MHStateRec& st = mh.MHState;
  // The phase is judged while T and P are still in the English units of the critical constants.
  mh.MHStateCache[kMHSlotPhase] =
      static_cast<Real>(StoreStringValue(PhaseText(st)));
  FromEnglishUnits(kMHCodeT, st.T, args.MW);
  const bool show = WarningsAsked();
  // PMax is in psia, so this test must precede the loop that converts P.
  if (args.PMax > 0.0L && st.P > args.PMax && show)
    PressureRangeWarning(args.PMax);
  // Starts at P because T is already converted, and stops at v because quality has no unit.
  for (std::int32_t code = kMHCodeP; code <= kMHCodeV; ++code)
    FromEnglishUnits(code, Field(st, code), args.MW);
  for (std::int32_t code = kMHCodeT; code <= kMHCodeX; ++code)
    mh.MHStateCache[static_cast<std::size_t>(code)] = Field(st, code);
  // Fluid and units are recorded once all seven slots are written, so they vouch for a complete
  // state.
  mh.MHCachedFluid = mh.MHFluidIndex;
  mh.MHCacheUnits = PropertyUnitsInForce();
  if (st.x == kMHLiquidQuality && !HasError() && show) {
    SetWarning(MessageWithArgs(kMsgSubcooledEstimate,
                               MHFluidName(mh.MHFluidIndex)));
    ClearError();
  }
}

}  // namespace kyv
