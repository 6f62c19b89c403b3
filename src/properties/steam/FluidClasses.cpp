// FluidClasses.cpp - the factory entries of the fluid classes.
#include "properties/steam/FluidClasses.h"

#include <cstdint>
#include <memory>

#include "core/model/DocumentHooks.h"
#include "properties/framework/PropertyFactory.h"
#include "properties/steam/SteamNBS.h"
#include "properties/steam/SteamState.h"

namespace kyv {

// Substance numbers of water substance in the substance table.
static constexpr std::int32_t kSteam = 26;
static constexpr std::int32_t kWater = 30;
static constexpr std::int32_t kSteamNBS = 36;
static constexpr std::int32_t kR718 = 42;
static constexpr std::int32_t kIce = 77;

// Takes no substance number, so an object made here cannot tell which of the numbers registered
// for it was asked for.
static std::unique_ptr<PropertyObjectRec> MakeSteam() {
  return std::make_unique<SteamNBS>();
}

// Ice has no class of its own: it is a SteamNBS with isIce set before ownership passes to the
// caller.
static std::unique_ptr<PropertyObjectRec> MakeIce() {
  auto ice = std::make_unique<SteamNBS>();
  ice->isIce = true;
  return ice;
}

}  // namespace kyv

void kyv::RegisterFluidClasses() {
  // All four numbers share one maker, so 26 and 42 yield identically built objects.
  for (std::int32_t n : {kSteam, kWater, kSteamNBS, kR718})
    RegisterPropertyClass(n, MakeSteam);
  RegisterPropertyClass(kIce, MakeIce);
  RegisterDocumentHook(DocumentHook::PropertyCachesReset, ResetSteamState);
  RegisterDocumentHook(DocumentHook::PropertyCachesStale, StaleSteamState);
}
