// SubstanceClasses.cpp - the factory entries of the substance classes.
#include "properties/substances/SubstanceClasses.h"

#include <cstdint>
#include <memory>

#include "core/model/DocumentHooks.h"
#include "properties/framework/PropertyFactory.h"
#include "properties/substances/MoistAir.h"

namespace kyv {

static constexpr std::int32_t kAirH2O = 2;  // in the substance table

static std::unique_ptr<PropertyObjectRec> MakeMoistAir() {
  return std::make_unique<PSYCH>();
}

}  // namespace kyv

void kyv::RegisterSubstanceClasses() {
  RegisterPropertyClass(kAirH2O, MakeMoistAir);
  RegisterDocumentHook(DocumentHook::PropertyCachesReset, ResetMoistAirState);
}
