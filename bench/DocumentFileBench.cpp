// DocumentFileBench.cpp - a 10 MB document (a Lookup table of a million
// values behind two equations) saved and opened as .KYV and .KYZ in this
// process, and kyv-cli opening, solving and saving it with --save-as.
#include "app/DocumentCommands.h"
#include "core/document/Disposal.h"
#include "core/document/VariableTable.h"
#include "core/model/BlockRec.h"
#include "core/model/DocumentArea.h"
#include "core/model/Globals.h"
#include "core/model/TableRecs.h"
#include "core/model/VariableRec.h"
#include "core/settings/DefaultsFile.h"
#include "files/DocumentReader.h"
#include "platform/ScriptedServices.h"
#include "tables/TableTabs.h"
#include "RunKyvCli.h"

#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <random>
#include <string>

namespace kyv {
namespace KYV_BENCH_UID {

namespace fs = std::filesystem;

// 1,000,000 Extended values: 10 MB of table data.
constexpr std::int32_t kRows = 1000000;
// A fixed seed makes each run fill the table with the same values, so times and file sizes can be
// compared between runs.
constexpr std::uint32_t kSeed = 20261215;

// Owns the temporary folder and the two input files. The constructor builds the document once in
// the globals and saves it in both formats, and the destructor deletes the folder with all that
// the benchmarks wrote there. The save benchmarks take no document of their own: they save what
// the globals hold at that time.
class DocumentFiles {
 public:
  DocumentFiles() {
    std::string pattern =
        (fs::temp_directory_path() / "kyv-bench-XXXXXX").string();
    if (mkdtemp(pattern.data())) dir_ = pattern;
    BuildDocument();
    (void)SaveDocument(Path("big.KYV"), false, false);
    (void)SaveDocument(Path("big.KYZ"), false, false);
  }
  ~DocumentFiles() {
    // The error code keeps remove_all from throwing on a file system error, which inside a
    // destructor would end the program.
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  std::string Path(const char* name) const { return (dir_ / name).string(); }

 private:
  void BuildDocument() {
    ResetGlobals(std::make_unique<ScriptedServices>());
    SetBuiltInDefaultSettings();
    ResetDocument();
    Globals& g = G();
    g.WorkingFolder = dir_;
    // The second equation reads row 7, column 1 of a table called 'Big', so the name, row count
    // and column count set below must keep matching it.
    g.EquationsText.Text = "x^2 = 4\ny = Lookup('Big', 7, 1)\n";
    g.DefaultVarInfo.fill(BuiltInDefaultVarInfo());
    AddVariable("x");
    // x^2 = 4 has the roots -2 and 2; a guess of -3 starts on the side of -2. Variable[0] is the x
    // added just above.
    g.MainBlock->Variable[0]->Guess = -3.0L;
    // The counts are set before the table window is created. The fill loop below writes by index
    // without resizing, so it relies on Data already having kRows entries.
    g.TableNR[kLookupKind] = kRows;
    g.TableNC[kLookupKind] = 1;
    TableFormRec& form = *CreateTableWindow(kLookupKind);
    form.TableName() = "Big";
    std::mt19937 random(kSeed);
    std::uniform_real_distribution<double> value(-1e6, 1e6);
    std::vector<Real>& data = CurrentTableOf(form)->Links[0]->Data;
    for (std::int32_t i = 0; i < kRows; ++i)
      data[static_cast<std::size_t>(i)] = value(random);
    // The loop writes straight into the column's data, past the form, so the refresh has to follow
    // it.
    MultipleTableRefresh(form);
  }

  fs::path dir_;
};

// The static object is built on the first call and shared by all benchmarks here. Each of them
// calls this before its timing loop, which keeps the costly setup out of the figures.
const DocumentFiles& Files() {
  static const DocumentFiles files;
  return files;
}

void BM_SaveDocument_10MB(benchmark::State& state, const char* name) {
  const std::string path = Files().Path(name);
  bool ok = true;
  // The save stands left of && so that it still runs after an earlier failure; with ok first,
  // later passes would time nothing.
  for (auto _ : state) ok = SaveDocument(path, false, false) && ok;
  state.counters["ok"] = ok;
  // The rate counts bytes of the file on disk, so the KYZ figure refers to the size of the .KYZ
  // file, not to the table data in memory.
  state.SetBytesProcessed(state.iterations() *
                          static_cast<std::int64_t>(fs::file_size(path)));
}
BENCHMARK_CAPTURE(BM_SaveDocument_10MB, KYV, "big.KYV")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SaveDocument_10MB, KYZ, "big.KYZ")
    ->Unit(benchmark::kMillisecond);

void BM_ReadDocumentFile_10MB(benchmark::State& state, const char* name) {
  const std::string path = Files().Path(name);
  bool ok = true;
  for (auto _ : state) {
    ok = ReadDocumentFile(ProgramSectionTable(), {path}) && ok;
  }
  state.counters["ok"] = ok;
}
BENCHMARK_CAPTURE(BM_ReadDocumentFile_10MB, KYV, "big.KYV")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ReadDocumentFile_10MB, KYZ, "big.KYZ")
    ->Unit(benchmark::kMillisecond);

void BM_KyvCliSaveAs_10MB(benchmark::State& state, const char* name,
                          const char* out) {
  const std::string path = Files().Path(name);
  // The output goes into the same temporary folder under another name, so the input stays as it
  // was and the cleanup removes both.
  const std::string target = Files().Path(out);
  int status = 0;
  for (auto _ : state) status = RunKyvCli({"--save-as=" + target, path});
  state.counters["exit_status"] = status;
}
BENCHMARK_CAPTURE(BM_KyvCliSaveAs_10MB, KYV, "big.KYV", "out.KYV")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_KyvCliSaveAs_10MB, KYZ, "big.KYZ", "out.KYZ")
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kyv
