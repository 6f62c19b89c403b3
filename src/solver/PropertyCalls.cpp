// PropertyCalls.cpp - property function calls in the evaluator.
#include "solver/PropertyCalls.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>

#include "core/catalog/PropertyUnits.h"
#include "core/errors/Messages.h"
#include "core/errors/WarningsAdded.h"
#include "core/messages/ErrorNumbers.h"
#include "core/model/BlockRec.h"
#include "core/model/EquationRec.h"
#include "core/model/ErrorState.h"
#include "core/model/Globals.h"
#include "core/model/SubstanceRec.h"
#include "core/model/Tokens.h"
#include "core/settings/IncompressibleFolders.h"
#include "core/text/StringTable.h"
#include "properties/framework/PropertyDispatch.h"
#include "properties/framework/PropertyFactory.h"
#include "solver/EvalConstants.h"
#include "solver/EvalFrame.h"
#include "solver/EvalSupport.h"
#include "solver/FileQueries.h"

namespace kyv {

static constexpr std::int32_t kSubIsIdealGas = 5;
static constexpr std::int32_t kSubFluidType = 12;
static constexpr std::int32_t kRoundLimit = 2147483647;
static constexpr std::int32_t kSubPhase = 11;  // of kTokStateFunction

static PropertyObject* ObjectAt(EquationRec& eqn, std::size_t i) {
  if (i >= eqn.PropFuncs.size()) return nullptr;
  return static_cast<PropertyObject*>(eqn.PropFuncs[i].get());
}

// The unused object of `token`: the one under the cursor, else the first
// of the chain. Moves the cursor past it; null when none is left.
static PropertyObject* TakeObject(EvalFrame& f, std::int32_t token) {
  EquationRec& eqn = f.eqn;
  std::size_t at = f.prop_cursor;
  PropertyObject* o = ObjectAt(eqn, at);
  if (o == nullptr || o->CodeCharNo != token) {
    o = nullptr;
    for (at = 0; at < eqn.PropFuncs.size(); ++at) {
      PropertyObject* c = ObjectAt(eqn, at);
      if (c->CodeCharNo != token) continue;
      o = c;
      break;
    }
  }
  if (o == nullptr) return nullptr;
  o->CodeCharNo = -token;
  f.prop_cursor = at + 1;
  return o;
}

static std::int32_t Rounded(Real x) {
  return RoundedOperand(x, -kRoundLimit, kRoundLimit).value_or(0);
}

// The statement computes in other unit settings than the main program,
// which compiled the objects.
static bool MainUnitsDiffer(const EvalFrame& f) {
  const Globals& g = G();
  return g.MainBlock != nullptr &&
         !SamePropertyUnits(FrameUnits(f), g.MainBlock->UnitInfo);
}

// Swaps `o` for the object of the fluid named by string `d`; the new
// object remembers `d`, so the same name keeps it.
static void ChangeFluid(EvalFrame& f, std::int32_t d, PropertyObject*& o) {
  ChangeFluidByName(d, f.eqn, o);
  // A table-stored substance keeps its list position there.
  if (!HasError() && o->SubstanceNo != kIncompressibleSubstanceNo)
    o->ExternalStrNo = d;
}

// Whether string `d` names the fluid `o` was made for.
static bool NamesFluidOf(std::int32_t d, const PropertyObject& o) {
  if (o.SubstanceNo != kIncompressibleSubstanceNo) return d == o.ExternalStrNo;
  // The same list position means the same trimmed upper-case name, which
  // therefore names no substance either.
  return o.ExternalStrNo > 0 &&
         FindIncompressible(StringTableText(d)) == o.ExternalStrNo;
}

// Pops the designator and the inputs into `value`; leaves sp on the first
// input's slot. False when an error stops the call.
static bool PopPropertyInputs(EvalFrame& f, PropertyObject*& o,
                              PropInfoItems& value) {
  const std::int32_t d = Rounded(f.stack[f.sp]);
  --f.sp;
  if (d != 0 && !NamesFluidOf(d, *o)) {
    ChangeFluid(f, d, o);
  } else if (d != 0 && MainUnitsDiffer(f)) {
    ChangeFluidByName(d, f.eqn, o);
  }
  if (HasError()) return false;
  const std::int32_t n = std::clamp(o->NIndVar, 0, 3);
  if (f.sp < n) {
    SetError(kErrSyntaxNameBlank);
    return false;
  }
  for (std::int32_t i = n; i >= 1; --i) value[i - 1] = f.stack[f.sp--];
  ++f.sp;
  return true;
}

// The type text of isIdealGas's value.
static Real FluidTypeText(Real kind) {
  switch (Rounded(kind)) {
    case 0:
      return StoreStringValue("Real");
    case 1:
      return StoreStringValue("Ideal");
    case -1:
      return StoreStringValue("Incompressible");
    case -2:
      return StoreStringValue("Brine");
    case -3:
      return StoreStringValue("Mixture");
    default:
      return StoreStringValue("Unknown");
  }
}

static void RunSubstanceConstant(EvalFrame& f, PropertyObject*& o) {
  const std::int32_t d = Rounded(f.stack[f.sp]);
  if (d > 0 && !NamesFluidOf(d, *o)) ChangeFluid(f, d, o);
  if (f.sp < 2) {
    SetError(kErrSyntaxNameBlank);
    return;
  }
  --f.sp;
  const std::int32_t sub = Rounded(f.stack[f.sp]);
  Real& result = f.stack[f.sp];
  const bool named_solid = (sub == kSubIsIdealGas || sub == kSubFluidType) &&
                           IsError(kErrUnknownSubstance) &&
                           IsListedIncompressibleFluid(d);
  if (named_solid) {
    result = sub == kSubIsIdealGas ? -1.0L : StoreStringValue("SL fluid");
    return;
  }
  if (HasError()) return;
  if (sub == kSubFluidType && o->SubstanceNo == kIncompressibleSubstanceNo) {
    result = StoreStringValue("SL fluid");
    return;
  }
  if (sub == kSubFluidType) {
    result = FluidTypeText(o->isIdealGas());
    return;
  }
  if (const auto r = CallConstantOperation(*o, sub)) result = *r;
}

// Tokens whose sub-code lies below the inputs.
static bool HasSubCode(std::int32_t token) {
  return token == kTokVolume || token == kTokStateFunction ||
         token == kTokSaturation || token == kTokSolidLiquidBrine;
}

// An error after popping ends these at once with -999.
static bool StopsAtOnce(std::int32_t token) {
  return token == kTokStateFunction || token == kTokSaturation ||
         token == kTokSolidLiquidBrine;
}

// Phase answers a string, which is stored afresh at each call.
static bool AnswersString(std::int32_t token, std::int32_t sub) {
  return token == kTokStateFunction && sub == kSubPhase;
}

// The operation, and whether it handed a warning to the warnings list.
static std::optional<Real> OperationWarns(PropertyObject& o, std::int32_t token,
                                          std::int32_t sub,
                                          const PropInfoItems& value,
                                          bool& warned) {
  const std::uint64_t before = WarningsAdded();
  const std::optional<Real> r = CallStateOperation(o, token, sub, value);
  warned = WarningsAdded() != before;
  return r;
}

// The operation, or the answer of its call site's last call when that had
// the same operation, inputs and unit settings. A one-unknown solve
// evaluates its equation several times and a Jacobian once per column, so
// a call whose inputs do not move would be solved again and again. Only a
// call that found no error or warning pending, raised none and listed no
// warning is kept: a repeat of it could only give the same answer.
static std::optional<Real> StateOperation(PropertyObject& o, std::int32_t token,
                                          std::int32_t sub,
                                          const PropInfoItems& value,
                                          const UnitInfoRec& units) {
  Globals& g = G();
  PropertyCallMemo& memo = o.LastCall;
  const bool clean = !HasErrorOrWarning(g) && !o.Checking;
  if (clean && memo.valid && memo.token == token && memo.sub == sub &&
      memo.value == value && memo.units == units)
    return memo.result;
  bool warned = false;
  const std::optional<Real> r = OperationWarns(o, token, sub, value, warned);
  memo.valid = clean && r && !warned && !HasErrorOrWarning(g) &&
               !AnswersString(token, sub);
  if (!memo.valid) return r;
  memo.token = token;
  memo.sub = sub;
  memo.value = value;
  memo.units = units;
  memo.result = *r;
  return r;
}

static void RunStateCall(EvalFrame& f, std::int32_t token, PropertyObject*& o) {
  PropInfoItems value{};
  const bool popped = PopPropertyInputs(f, o, value);
  if (!popped && !HasError()) return;
  if (HasError() && StopsAtOnce(token)) {
    StopWith(f, kFailedResult);
    return;
  }
  std::int32_t sub = 0;
  if (HasSubCode(token)) {
    if (f.sp < 2) {
      SetError(kErrSyntaxNameBlank);
      return;
    }
    --f.sp;
    sub = Rounded(f.stack[f.sp]);
  }
  const bool always = token == kTokVolume;
  if (!popped || (HasError() && !always)) return;
  // The inputs are in the statement's units, and so is the result.
  const PropertyConversion converted(true);
  if (const auto r = StateOperation(*o, token, sub, value, FrameUnits(f)))
    f.stack[f.sp] = *r;
}

}  // namespace kyv

void kyv::ResetPropertyMarks(EquationRec& eqn) {
  for (auto& o : eqn.PropFuncs) o->CodeCharNo = std::abs(o->CodeCharNo);
}

void kyv::RunPropertyCall(EvalFrame& f, std::int32_t token) {
  PropertyObject* o = TakeObject(f, token);
  if (o == nullptr) {
    SetError(kErrNestedPropertyCalls);
    StopWith(f, kFailedResult);
    return;
  }
  {
    // The call starts with the conversion it finds and puts it back.
    const PropertyCallUnits units(FrameUnits(f), PropertyUnitsConverted());
    if (token == kTokSubstanceConstant) {
      RunSubstanceConstant(f, o);
    } else {
      RunStateCall(f, token, o);
    }
  }
  if (f.complex) {
    f.isp = std::min<std::int32_t>(f.sp, kMaxImagStack);
    f.imag[f.isp] = 0.0L;
  }
}
