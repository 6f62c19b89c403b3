// HelmholtzClasses.cpp - the factory entries of the Helmholtz fluids.
#include "properties/helmholtz/HelmholtzClasses.h"

#include <cstdint>
#include <memory>

#include "core/model/DocumentHooks.h"
#include "properties/framework/PropertyFactory.h"
#include "properties/framework/ReferenceChoice.h"
#include "properties/helmholtz/HelmholtzRecs.h"
#include "properties/helmholtz/SteamIAPWS.h"

namespace kyv {

// Water's entry in the substance table.
static constexpr std::int32_t kSteamIAPWS = 56;

// A reference change leaves this value in slots 1..11 of the last state,
// which then answers no call.
static constexpr Real kStaleState = 999.0L;
static constexpr std::int32_t kReferenceStaleSlots = 11;

static std::unique_ptr<PropertyObjectRec> MakeSteamIAPWS() {
  return std::make_unique<stm_IAPWS>();
}

// The last state was found under the reference choice that changed (or
// another): no call may take it again.
static void StaleHelmholtzStateCache(std::int32_t /*entry*/) {
  HelmholtzArea& area = HelmholtzRecords();
  for (std::int32_t i = 1; i <= kReferenceStaleSlots; ++i)
    area.StateCache[static_cast<std::size_t>(i)] = kStaleState;
  area.StateCacheKey.Usable = false;
}

}  // namespace kyv

void kyv::ResetHelmholtzStateCache() {
  HelmholtzArea& area = HelmholtzRecords();
  area.StateCache.fill(0.0L);
  area.StateCacheKey = HelmholtzCacheKey{};
}

void kyv::RegisterHelmholtzClasses() {
  RegisterPropertyClass(kSteamIAPWS, kyv::MakeSteamIAPWS);
  RegisterDocumentHook(DocumentHook::PropertyCachesReset,
                       ResetHelmholtzStateCache);
  RegisterReferenceChangeHook(StaleHelmholtzStateCache);
}
