// HelmholtzFluidRegistry.cpp - the factory entries of the Helmholtz fluid
// classes.
#include "properties/helmholtz/fluids/HelmholtzFluidRegistry.h"

#include <array>
#include <memory>

#include "properties/framework/PropertyFactory.h"
#include "properties/helmholtz/fluids/Ammonia.h"
#include "properties/helmholtz/fluids/NormalAlkanes.h"

namespace kyv {

template <class Fluid>
static std::unique_ptr<PropertyObjectRec> Make() {
  return std::make_unique<Fluid>();
}

static constexpr std::array<HelmholtzFluidEntry, 4> kEntries{{
    {41, 50, Make<ammonia>},  // "R717"
    {50, 50, Make<ammonia>},  // "Ammonia"
    {81, 81, Make<n_octane>},
    {84, 84, Make<n_heptane>},
}};

}  // namespace kyv

std::span<const kyv::HelmholtzFluidEntry> kyv::HelmholtzFluidEntries() {
  return kEntries;
}

void kyv::RegisterHelmholtzFluidClasses() {
  for (const HelmholtzFluidEntry& entry : kEntries)
    RegisterPropertyClass(entry.substance_no, entry.create);
}
