// SubstanceClasses.cpp - the factory entries of the substance classes.
#include "properties/substances/SubstanceClasses.h"

#include <cstdint>
#include <memory>
#include <utility>

#include "core/model/DocumentHooks.h"
#include "core/model/SubstanceRec.h"
#include "core/settings/IncompressibleFolders.h"
#include "properties/framework/PropertyFactory.h"
#include "properties/substances/BrineObject.h"
#include "properties/substances/MoistAir.h"
#include "properties/substances/NH3H2O.h"
#include "properties/substances/SolidLiquidObject.h"

namespace kyv {

// Ties substance numbers to functions that build a new property object, so that the factory can
// pick a class by number. RegisterSubstanceClasses does all the registering, and it also installs
// the document hooks that put shared state back.
static constexpr std::int32_t kAirH2O = 2;  // in the substance table
static constexpr std::int32_t kAmmoniaWaterNo = 158;

static std::unique_ptr<PropertyObjectRec> MakeMoistAir() {
  return std::make_unique<PSYCH>();
}

static std::unique_ptr<PropertyObjectRec> MakeAmmoniaWater() {
  return std::make_unique<NH3H2O>();
}

static std::unique_ptr<PropertyObjectRec> MakeSolidLiquid() {
  return std::make_unique<SolidLiquidObject>();
}

template <std::int32_t number>
static std::unique_ptr<PropertyObjectRec> MakeBrine() {
  return std::make_unique<BrineClass<number>>();
}

// The brine number is a template argument of BrineClass, so each number needs its own MakeBrine
// instance at compile time. The fold makes one registration per offset, in ascending order.
template <std::int32_t... offsets>
static void RegisterBrines(std::integer_sequence<std::int32_t, offsets...>) {
  (RegisterPropertyClass(kFirstBrineNo + offsets,
                         MakeBrine<kFirstBrineNo + offsets>),
   ...);
}

}  // namespace kyv

void kyv::RegisterSubstanceClasses() {
  RegisterPropertyClass(kAirH2O, MakeMoistAir);
  // Both end numbers are included, hence the + 1: a range from 10 to 12 would need the offsets 0,
  // 1 and 2.
  RegisterBrines(
      std::make_integer_sequence<std::int32_t,
                                 kLastBrineNo - kFirstBrineNo + 1>{});
  RegisterPropertyClass(kIncompressibleSubstanceNo, MakeSolidLiquid);
  // Clears the mark that constructing a SolidLiquidObject leaves on the document.
  RegisterDocumentHook(DocumentHook::OtherDocumentState, [] {
    IncompressibleSubstances().UsesSystemLibrary = false;
  });
  RegisterDocumentHook(DocumentHook::PropertyCachesReset, ResetMoistAirState);
  RegisterPropertyClass(kAmmoniaWaterNo, MakeAmmoniaWater);
  RegisterDocumentHook(DocumentHook::PropertyCachesReset,
                       ResetAmmoniaWaterState);
}
