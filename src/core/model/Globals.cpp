// Globals.cpp - the one instance of the shared area.
#include "core/model/Globals.h"

#include "platform/ConsoleServices.h"

namespace kyv {

// Keeps the single shared area, builds it on first use and hands out references to the whole or to
// one of its parts. The part accessors return the same object seen as one of its bases, so a
// reference kept across ResetGlobals dangles.
static std::unique_ptr<Globals> g_globals;

Globals::Globals() {
  services = std::make_unique<ConsoleServices>();
  clock = std::make_unique<SystemClock>();
}

Globals::~Globals() = default;

Globals& G() {
  if (!g_globals) ResetGlobals();
  return *g_globals;
}

ErrorStateRec& ErrorState() { return G(); }
DocumentArea& DocumentState() { return G(); }
TableDataArea& TableData() { return G(); }
SettingsArea& SettingsState() { return G(); }
ProgramTablesArea& ProgramTables() { return G(); }
CalculationArea& CalculationState() { return G(); }
WindowLinksArea& WindowLinks() { return G(); }
OwnedStateStore& OwnedStates() { return G().OwnedRecords; }

// The counter lies outside the shared area, so numbering goes on after a reset and no key is
// repeated.
std::size_t OwnedStateStore::NewKey() {
  static std::size_t next = 0;
  return next++;
}

void ResetGlobals(std::unique_ptr<Services> services,
                  std::unique_ptr<Clock> clock) {
  g_globals.reset();  // the old console services release SIGINT first
  g_globals = std::make_unique<Globals>();
  if (services) g_globals->services = std::move(services);
  if (clock) g_globals->clock = std::move(clock);
  auto main = std::make_unique<BlockRec>();
  InitBlockRec(*main, /*is_main=*/true, g_globals->UnitInfo);
  // The plain pointers are taken before the move below empties main; BlockList then owns the
  // block.
  g_globals->MainBlock = main.get();
  g_globals->CurrentBlock = main.get();
  g_globals->BlockList.push_back(std::move(main));
}

}  // namespace kyv
