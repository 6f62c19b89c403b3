// HelmholtzFluidRegistry.cpp - the factory entries of the Helmholtz fluid
// classes.
#include "properties/helmholtz/fluids/HelmholtzFluidRegistry.h"

#include <array>
#include <memory>

#include "properties/framework/PropertyFactory.h"
#include "properties/helmholtz/fluids/Ammonia.h"
#include "properties/helmholtz/fluids/CarbonDioxide.h"
#include "properties/helmholtz/fluids/MethaneEthane.h"
#include "properties/helmholtz/fluids/NormalAlkanes.h"
#include "properties/helmholtz/fluids/PropaneFamily.h"

namespace kyv {

template <class Fluid>
static std::unique_ptr<PropertyObjectRec> Make() {
  return std::make_unique<Fluid>();
}

static constexpr auto kEntries = std::to_array<HelmholtzFluidEntry>({
    {41, 50, Make<ammonia>},  // "R717"
    {50, 50, Make<ammonia>},  // "Ammonia"
    {81, 81, Make<n_octane>},
    {84, 84, Make<n_heptane>},
    {29, 29, Make<CarbonDioxide>},
    {43, 29, Make<CarbonDioxide>},  // "R744"
    {51, 51, Make<Methane>},
    {48, 48, Make<Ethane>},
    {39, 52, Make<Propane>},  // "R290"
    {52, 52, Make<Propane>},
    {40, 54, Make<n_butane>},  // "R600"
    {54, 54, Make<n_butane>},  // "n-Butane"
    {53, 53, Make<Isobutane>},
    {155, 53, Make<Isobutane>},  // "R600a"
});

}  // namespace kyv

std::span<const kyv::HelmholtzFluidEntry> kyv::HelmholtzFluidEntries() {
  return kEntries;
}

void kyv::RegisterHelmholtzFluidClasses() {
  for (const HelmholtzFluidEntry& entry : kEntries)
    RegisterPropertyClass(entry.substance_no, entry.create);
}
