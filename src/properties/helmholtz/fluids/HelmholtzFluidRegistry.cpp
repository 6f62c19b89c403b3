// HelmholtzFluidRegistry.cpp - the factory entries of the Helmholtz fluid
// classes.
#include "properties/helmholtz/fluids/HelmholtzFluidRegistry.h"

#include <memory>

#include "properties/framework/PropertyFactory.h"
#include "properties/helmholtz/fluids/Air.h"
#include "properties/helmholtz/fluids/Ammonia.h"
#include "properties/helmholtz/fluids/Aromatics.h"
#include "properties/helmholtz/fluids/Butenes.h"
#include "properties/helmholtz/fluids/CarbonDioxide.h"
#include "properties/helmholtz/fluids/Cycloalkanes.h"
#include "properties/helmholtz/fluids/Dodecane.h"
#include "properties/helmholtz/fluids/EthersAndSingles.h"
#include "properties/helmholtz/fluids/GaussianRefrigerants.h"
#include "properties/helmholtz/fluids/Halocarbons.h"
#include "properties/helmholtz/fluids/Helium.h"
#include "properties/helmholtz/fluids/HeavyWater.h"
#include "properties/helmholtz/fluids/HexaneSF6.h"
#include "properties/helmholtz/fluids/Hydrofluoroolefins.h"
#include "properties/helmholtz/fluids/Hydrogens.h"
#include "properties/helmholtz/fluids/LightHydrocarbons.h"
#include "properties/helmholtz/fluids/MethaneEthane.h"
#include "properties/helmholtz/fluids/NitrogenFamily.h"
#include "properties/helmholtz/fluids/NobleGases.h"
#include "properties/helmholtz/fluids/NormalAlkanes.h"
#include "properties/helmholtz/fluids/PropaneFamily.h"
#include "properties/helmholtz/fluids/RefrigerantBlends.h"
#include "properties/helmholtz/fluids/Refrigerants.h"
#include "properties/helmholtz/fluids/RefrigerantsOwnTransport.h"
#include "properties/helmholtz/fluids/ShortFormFamilies.h"
#include "properties/helmholtz/fluids/ShortFormRefrigerants.h"
#include "properties/helmholtz/fluids/Siloxanes.h"
#include "properties/helmholtz/fluids/SmallMolecules.h"
#include "properties/helmholtz/fluids/SmallPolarFluids.h"
#include "properties/helmholtz/fluids/XyleneFamily.h"

namespace kyv {

// Ties substance numbers to the C++ classes that model them. One constant table holds a row per
// substance number with the class's ID and a pointer to an instance of the Make template, which
// builds that class on the heap. Registration walks the table and hands each number and creator to
// the property factory, while the accessor exposes the same rows, IDs included, as a read-only
// view. Both read the one table, so a new fluid needs its header and a row and no change to the
// functions.
template <class Fluid>
static std::unique_ptr<PropertyObjectRec> Make() {
  // Each call builds a fresh object from the class's default constructor and passes ownership to
  // the caller. The return converts to a pointer to PropertyObjectRec, so a class that doesn't
  // derive from it, or has no default constructor, fails to compile at its table row.
  return std::make_unique<Fluid>();
}

// Columns are substance number, class ID, creator. The first column has no repeats, so the order
// of rows doesn't decide which class a number gets. The second repeats where two numbers share a
// class: 41 and 50 both carry ID 50 and create ammonia, and 39 carries ID 52, that of Propane. An
// alias row must therefore copy the ID of the class's main row, not its own substance number.
static constexpr HelmholtzFluidEntry kEntries[] = {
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
    {47, 47, Make<R134a>},
    {57, 57, Make<R22_ha>},  // "R22"
    {37, 37, Make<R32>},
    {58, 58, Make<R152a>},
    {49, 49, Make<R23>},
    {17, 17, Make<R123>},
    {73, 73, Make<R125>},
    {86, 86, Make<R124>},
    {28, 28, Make<Nitrogen>},
    {31, 31, Make<Oxygen>},
    {59, 59, Make<Argon>},
    {74, 74, Make<Air_ha>},
    {142, 142, Make<R410A>},
    {143, 143, Make<R407C>},
    {144, 144, Make<R404A>},
    {145, 145, Make<R507A>},
    {157, 157, Make<R113>},
    {159, 159, Make<R1233zd>},  // "R1233zd(E)"
    {93, 93, Make<R227ea>},
    {62, 62, Make<RC318>},
    {153, 153, Make<R236ea>},
    {150, 150, Make<R236fa>},
    {154, 154, Make<R365mfc>},
    {129, 129, Make<R1234yf>},
    {109, 109, Make<R1234ze_E>},  // "R1234ze(E)"
    {160, 160, Make<R1234ze_Z>},  // "R1234ze(Z)"
    {165, 165, Make<R1243zf>},
    {33, 33, Make<Helium>},
    {55, 55, Make<NEON>},
    {75, 75, Make<XENON>},
    {87, 87, Make<KRYPTON>},
    {90, 90, Make<Fluorine>},
    {65, 65, Make<Hydrogen>},
    {104, 104, Make<ParaHydrogen>},
    {166, 166, Make<OrthoHydrogen>},
    // Sulfur hexafluoride, the cyclic and small molecules, the siloxanes.
    {83, 83, Make<SF6>},
    {68, 68, Make<Hexane>},
    {151, 151, Make<Cyclopentane>},
    {78, 78, Make<Cyclohexane>},
    {79, 79, Make<Deuterium>},
    {80, 80, Make<Ethanol>},
    {152, 152, Make<n_undecane>},
    {82, 82, Make<R143a>},
    {85, 85, Make<R116>},
    {67, 67, Make<CarbonMonoxide>},
    {105, 105, Make<MM>},
    {106, 106, Make<D4>},
    {149, 149, Make<D5>},
    {127, 127, Make<MDM>},
    {148, 148, Make<MD4M>},
    // The short forms and their neighbours.
    {137, 137, Make<neopentane>},
    {138, 138, Make<isohexane>},
    {139, 139, Make<carbonylSulfide>},
    {100, 100, Make<n_nonane>},
    {102, 102, Make<n_decane>},
    {107, 107, Make<Acetone>},
    {128, 128, Make<NitrousOxide>},
    {110, 110, Make<SulfurDioxide>},
    {140, 140, Make<Butene1>},  // "butene"
    {141, 141, Make<Isobutene>},
    {146, 146, Make<cis_2_butene>},
    {147, 147, Make<trans_2_butene>},
    {101, 101, Make<R142b>},
    {97, 97, Make<R218>},
    {98, 98, Make<R245fa>},
    {164, 164, Make<HydrogenChloride>},
    {163, 163, Make<DiethylEther>},
    {162, 162, Make<R40>},
    {99, 99, Make<R41>},
    {88, 88, Make<H2S>},  // "HydrogenSulfide"
    // Aromatics.h
    {125, 125, Make<Benzene>},
    {91, 91, Make<Toluene>},
    {64, 64, Make<Methanol>},
    // LightHydrocarbons.h
    {60, 60, Make<IsoPentane>},
    {35, 35, Make<Pentane>},
    {34, 34, Make<Ethylene>},
    {61, 61, Make<Propylene>},
    // Dodecane.h
    {89, 89, Make<n_dodecane>},
    // XyleneFamily.h
    {131, 131, Make<o_xylene>},
    {132, 132, Make<ethylbenzene>},
    {133, 133, Make<p_xylene>},
    {134, 134, Make<m_xylene>},
    // HeavyWater.h
    {161, 161, Make<D2O>},  // "DeuteriumOxide"
    // EthersAndSingles.h
    {130, 130, Make<R143m>},
    {126, 126, Make<DimethylEther>},
    {135, 135, Make<dimethylcarbonate>},
    {136, 136, Make<R161>},
    {156, 156, Make<SES36>},
};

}  // namespace kyv

// Rows come in table order, which isn't sorted by number, so finding a substance takes a scan
// rather than a binary search.
std::span<const kyv::HelmholtzFluidEntry> kyv::HelmholtzFluidEntries() {
  // The span takes its length from the array and owns nothing; the array has static storage, so
  // the view stays valid after the return.
  return kEntries;
}

// No fluid is constructed here; the factory only receives the means to do so.
void kyv::RegisterHelmholtzFluidClasses() {
  // Only the number and creator go to the factory. The ID column plays no part in this loop, so a
  // row whose ID disagrees with its class still registers without complaint; keep the two in step
  // by hand.
  for (const HelmholtzFluidEntry& entry : kEntries)
    RegisterPropertyClass(entry.substance_no, entry.create);
}
