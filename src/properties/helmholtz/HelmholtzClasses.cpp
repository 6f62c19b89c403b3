// HelmholtzClasses.cpp - the factory entries of the Helmholtz fluids.
#include "properties/helmholtz/HelmholtzClasses.h"

#include <cstdint>
#include <memory>

#include "properties/framework/PropertyFactory.h"
#include "properties/helmholtz/SteamIAPWS.h"

namespace kyv {

// Water's entry in the substance table.
static constexpr std::int32_t kSteamIAPWS = 56;

static std::unique_ptr<PropertyObjectRec> MakeSteamIAPWS() {
  return std::make_unique<stm_IAPWS>();
}

}  // namespace kyv

void kyv::RegisterHelmholtzClasses() {
  RegisterPropertyClass(kSteamIAPWS, kyv::MakeSteamIAPWS);
}
