// ReferenceChoice.cpp - the reference choice of a substance and the
// engines' hooks on its change.
#include "properties/framework/ReferenceChoice.h"

#include <limits>
#include <utility>
#include <vector>

#include "core/model/OwnedState.h"
#include "core/model/ProgramTablesArea.h"

namespace kyv {

// The hooks of the engines registered with this shared area.
struct ReferenceChangeHooks {
  std::vector<std::function<void(std::int32_t)>> hooks;
};

}  // namespace kyv

bool kyv::ChangeReferenceChoice(std::int32_t entry, std::int32_t choice) {
  auto& table = ProgramTables().SubstanceTable;
  if (entry < 0 || static_cast<std::size_t>(entry) >= table.size())
    return false;
  if (choice < 0 || choice > std::numeric_limits<std::uint8_t>::max())
    return false;
  std::uint8_t& held = table[static_cast<std::size_t>(entry)].RefChoice;
  // The same choice again leaves every engine's values standing.
  if (held == choice) return true;
  held = static_cast<std::uint8_t>(choice);
  for (const auto& hook : OwnedState<ReferenceChangeHooks>().hooks) hook(entry);
  return true;
}

void kyv::RegisterReferenceChangeHook(
    std::function<void(std::int32_t entry)> hook) {
  OwnedState<ReferenceChangeHooks>().hooks.push_back(std::move(hook));
}
