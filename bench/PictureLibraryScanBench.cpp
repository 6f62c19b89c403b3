// PictureLibraryScanBench.cpp - the scan the Function Information dialog
// makes when it is created: 500 .TOC files in 50 folders of a USERLIB,
// every fifth a table library, filed into the four categories.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "../tests/support/TempDir.h"
#include "library/PictureLibraries.h"

namespace kyv {

static constexpr int kFolders = 50;
static constexpr int kFilesPerFolder = 10;

static void BM_PictureLibraryScan_500Toc(benchmark::State& state) {
  TempDir dir;
  const std::filesystem::path lib = dir.path() / "USERLIB";
  for (int f = 0; f < kFolders; ++f) {
    const auto folder = lib / ("GROUP" + std::to_string(f));
    std::filesystem::create_directories(folder);
    for (int n = 0; n < kFilesPerFolder; ++n) {
      const int category = n % 5 == 4 ? 1 + f % 4 : -(1 + n % 4);
      std::ofstream(folder / ("LIB" + std::to_string(n) + ".TOC"))
          << "library\r\n"
          << category << "\r\na\r\nb\r\nc\r\nd\r\n"
          << "Entry|L.LIB|L.HLP|e.bmp|y=F(x)\r\n";
    }
  }
  for (auto _ : state) {
    PictureCatalogue c;
    ScanPictureLibraries({lib}, {}, c);
    benchmark::DoNotOptimize(c.boxes[0].Count());
  }
}
BENCHMARK(BM_PictureLibraryScan_500Toc)->Unit(benchmark::kMillisecond);

}  // namespace kyv
