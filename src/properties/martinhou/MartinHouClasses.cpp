// MartinHouClasses.cpp - the Martin-Hou engine's document hooks.
#include "properties/martinhou/MartinHouClasses.h"

#include <cstdint>

#include "core/model/DocumentHooks.h"
#include "core/model/Globals.h"

namespace kyv {

// The slots a document reset and a stale step overwrite.
static constexpr std::int32_t kLastResetSlot = 6;
static constexpr std::int32_t kLastStaleSlot = 10;

}  // namespace kyv

void kyv::ResetMHStateCache() {
  MHStateArray& slots = G().MartinHou.MHStateCache;
  for (std::int32_t i = 1; i <= kLastResetSlot; ++i)
    slots[i] = kUnavailableProperty;
}

void kyv::StaleMHStateCache() {
  MHStateArray& slots = G().MartinHou.MHStateCache;
  for (std::int32_t i = 1; i <= kLastStaleSlot; ++i) slots[i] = kNoValue;
}

void kyv::RegisterMartinHouClasses() {
  RegisterDocumentHook(DocumentHook::PropertyCachesReset, ResetMHStateCache);
  RegisterDocumentHook(DocumentHook::PropertyCachesStale, StaleMHStateCache);
}
