// FuncInfoBench.cpp - entering each catalogue of the Function Information
// dialog's model, lists and example made anew: the math functions, the
// property functions of each substance kind (the NASA kind lists every
// species of NASA.DAT) and the library routines with the routine table
// full of library routines.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "core/catalog/SubstanceTable.h"
#include "core/model/Globals.h"
#include "library/FuncInfoModel.h"
#include "platform/SourceData.h"

namespace kyv {

static constexpr std::int32_t kLibraryRoutines = 750;

static void StartCatalogue() {
  ResetGlobals();
  G().ProgramFolder = SourceDataFolder();
  BuildSubstanceTable();
  for (std::int32_t i = 1; i <= kLibraryRoutines; ++i) {
    auto r = std::make_unique<FuncProcRec>();
    r->Name = "Routine" + std::to_string(i);
    r->HeadText = "FUNCTION " + r->Name + "(a,b)";
    r->FromLibrary = true;
    r->LibFileName = "routines.lib";
    G().FuncProcTable[static_cast<std::size_t>(i)] = std::move(r);
  }
  G().NFuncProcs = kLibraryRoutines;
}

// Argument: 1 the math catalogue, 3 the library routines, 10 + k the
// property catalogue on substance kind k.
static void BM_FuncInfo_EnterCatalogue(benchmark::State& state) {
  StartCatalogue();
  const auto which = static_cast<std::int32_t>(state.range(0));
  FuncInfoModel model;
  for (auto _ : state) {
    model.CurrentButton = kNoCatalogue;
    model.FormActivate();
    if (which == kLibraryCatalogue) {
      model.UserlibraryClick();
      model.RoutineTreeClick(0, kLibraryRoutines);
    } else if (which >= 10) {
      model.KindClick(static_cast<SubstanceKind>(which - 10));
    }
    benchmark::DoNotOptimize(model.Example);
  }
  state.counters["items"] = model.ItemList.Count() + model.GroupList.Count();
}
BENCHMARK(BM_FuncInfo_EnterCatalogue)
    ->Arg(kMathCatalogue)
    ->Arg(kLibraryCatalogue)
    ->Arg(10 + static_cast<int>(SubstanceKind::RealFluids))
    ->Arg(10 + static_cast<int>(SubstanceKind::NASA))
    ->Arg(10 + static_cast<int>(SubstanceKind::Brines))
    ->Arg(10 + static_cast<int>(SubstanceKind::IdealGases))
    ->Arg(10 + static_cast<int>(SubstanceKind::AirH2O))
    ->Unit(benchmark::kMillisecond);

}  // namespace kyv
