// DistributableBuildBench.cpp - a distributable program's file written from
// a 30 MB program and ten 1 MB documents (their texts inverted on the
// way), without the library copies of a bundle. Goal: under 0.5 s.
#include "app/DistributableBuild.h"
#include "app/ProgramInit.h"
#include "core/model/Globals.h"
#include "platform/ScriptedServices.h"
#include "platform/SourceData.h"

#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace kyv {
namespace KYV_BENCH_UID {

namespace fs = std::filesystem;

void WriteFile(const fs::path& file, const std::vector<char>& bytes) {
  std::ofstream(file, std::ios::binary)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void BM_WriteDistributableProgram_30MB(benchmark::State& state) {
  ResetGlobals(std::make_unique<ScriptedServices>());
  G().ProgramFolder = SourceDataFolder();
  InitializeProgram();
  std::string pattern =
      (fs::temp_directory_path() / "kyv-bench-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) {
    state.SkipWithError("no temporary folder");
    return;
  }
  const fs::path dir(pattern);
  WriteFile(dir / "program", std::vector<char>(30u << 20, 'p'));
  DistributableSetup setup;
  for (int i = 1; i <= 10; ++i) {
    // A document whose whole body is equation text.
    std::vector<char> doc(1u << 20, 'e');
    const std::uint32_t length = static_cast<std::uint32_t>(doc.size() - 20);
    for (int k = 0; k < 4; ++k) doc[16 + static_cast<std::size_t>(k)] =
        static_cast<char>((length >> (8 * k)) & 0xFF);
    fs::path file = dir / "d";
    file += std::to_string(i);
    file += ".KYV";
    WriteFile(file, doc);
    setup.Rec.SetSlot(EntryFileNameOffset(i), file.string());
    setup.Rec.SetSlot(EntryMenuTextOffset(i), "d");
  }
  setup.FillRecord(0);
  for (auto _ : state) {
    fs::remove(dir / "out");
    StandAloneRec rec = setup.Rec;
    if (WriteDistributableProgram(dir / "out", dir / "program", rec, {}, 0) != 0)
      state.SkipWithError("write failed");
  }
  fs::remove_all(dir);
}
BENCHMARK(BM_WriteDistributableProgram_30MB)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kyv
