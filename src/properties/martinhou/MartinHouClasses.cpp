// MartinHouClasses.cpp - the Martin-Hou engine's factory entries and
// document hooks.
#include "properties/martinhou/MartinHouClasses.h"

#include <cstdint>
#include <memory>

#include "core/catalog/SubstanceTable.h"
#include "core/model/DocumentHooks.h"
#include "core/model/Globals.h"
#include "properties/framework/PropertyFactory.h"
#include "properties/martinhou/MartinHouBlends.h"
#include "properties/martinhou/MartinHouFluidClasses.h"
#include "properties/martinhou/MartinHouRecs.h"

namespace kyv {

// The slots a document reset and a stale step overwrite.
static constexpr std::int32_t kLastResetSlot = 6;
static constexpr std::int32_t kLastStaleSlot = 10;

// Gives each class a plain function of its own, so that a constexpr table can hold its address.
// Every call builds a new object owned by the caller.
template <class Fluid>
static std::unique_ptr<PropertyObjectRec> Make() {
  return std::make_unique<Fluid>();
}

// One class serves all user fluids, so the number has to reach the constructor.
static std::unique_ptr<PropertyObjectRec> MakeUserFluid(
    std::int32_t substance_no) {
  return std::make_unique<UserFluid>(substance_no);
}

struct MHClassEntry {
  std::int32_t substance_no;
  PropertyClassCreator create;
};

// Keyed by substance number, which is not the RefNo of the constants: R407C_MH is 44 here and 21
// in its table.
static constexpr MHClassEntry kClassEntries[] = {
    {3, Make<Ammonia_MH>}, {15, Make<R11>},       {16, Make<R12>},
    {18, Make<R13>},       {19, Make<R134a_MH>},  {20, Make<R14>},
    {21, Make<R22>},       {22, Make<R114>},      {23, Make<R500>},
    {24, Make<R502>},      {32, Make<Propane_MH>}, {38, Make<R141b>},
    {44, Make<R407C_MH>},  {45, Make<R410A_MH>},  {46, Make<R404A_MH>},
    {63, Make<R507A_MH>},  {76, Make<R508B>},     {95, Make<R423A>},
    {108, Make<R1234yf_mh>}, {111, Make<HFE7500>}};

// A rebuilt substance table drops every record and the fluid of the last
// state; an entry given to another fluid drops that entry's record.
static void DropRecords(std::int32_t substance_no) {
  MartinHouArea& mh = MartinHouRecords();
  if (substance_no == kAllSubstances) {
    for (auto& record : mh.FreonPropDataTable) record.reset();
    // The built-in fluids count their RefNo from 1, so 0 matches none of them.
    mh.MHCachedFluid = 0;
    return;
  }
  // Both ends are valid slots; a number outside them has no record here and is ignored.
  if (substance_no >= 0 && substance_no <= kMaxMHFluidIndex)
    mh.FreonPropDataTable[static_cast<std::size_t>(substance_no)].reset();
}

}  // namespace kyv

kyv::MartinHouArea& kyv::MartinHouRecords() {
  OwnedStateStore& store = OwnedStates();
  // Has to be tested before Get: the hook is registered only by a call that finds no area yet,
  // which keeps DropRecords from being added on every access.
  if (!store.Has<MartinHouArea>()) RegisterSubstanceEntryHook(DropRecords);
  return store.Get<MartinHouArea>();
}

void kyv::ResetMHStateCache() {
  MartinHouArea& mh = MartinHouRecords();
  // Slots count from 1; slot 0 and those above kLastResetSlot keep their values.
  for (std::int32_t i = 1; i <= kLastResetSlot; ++i)
    mh.MHStateCache[i] = kUnavailableProperty;
  mh.SearchStart = MHSearchStartRec{};
}

void kyv::StaleMHStateCache() {
  MHStateArray& slots = MartinHouRecords().MHStateCache;
  // Unlike the reset above, this leaves SearchStart alone.
  for (std::int32_t i = 1; i <= kLastStaleSlot; ++i) slots[i] = kNoValue;
}

void kyv::RegisterMartinHouClasses() {
  for (const MHClassEntry& entry : kClassEntries)
    RegisterPropertyClass(entry.substance_no, entry.create);
  RegisterFluidFileClass(MakeUserFluid);
  RegisterDocumentHook(DocumentHook::PropertyCachesReset, ResetMHStateCache);
  RegisterDocumentHook(DocumentHook::PropertyCachesStale, StaleMHStateCache);
}
