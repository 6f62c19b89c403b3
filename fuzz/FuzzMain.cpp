// FuzzMain.cpp - one fuzz program for every reader: its name, as the
// build links it (kyv_fuzz_kyv, kyv_fuzz_xpt ...), selects the reader, so
// the instrumented engine is linked once instead of once per reader.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string_view>

#include "FuzzSupport.h"
#include "FuzzTargets.h"

namespace kyv {

namespace {

struct FuzzTarget {
  std::string_view name;  // the program's name after "kyv_fuzz_"
  void (*run)(std::span<const std::uint8_t>);
};

}  // namespace

static void FuzzKyv(std::span<const std::uint8_t> b) {
  FuzzDocumentFile(b, ".KYV");
}
static void FuzzKyz(std::span<const std::uint8_t> b) {
  FuzzDocumentFile(b, ".KYZ");
}
static void FuzzLib(std::span<const std::uint8_t> b) {
  FuzzDocumentFile(b, ".LIB");
}

// The folders of fuzz/ with their seeds carry the same names.
static constexpr FuzzTarget kTargets[] = {
    {"kyv", FuzzKyv},
    {"kyz", FuzzKyz},
    {"lib", FuzzLib},
    {"exchange", FuzzExchangeFile},
    {"xpt", FuzzXptFile},
    {"par", FuzzParametricTable},
    {"lookup_lkt", FuzzLookupTable},
    {"lookup_text", FuzzLookupText},
    {"varinfo", FuzzVarInfo},
    {"equations", FuzzEquationText},
    {"units", FuzzUnitsFile},
    {"constants", FuzzConstantsFile},
    {"xlsx", FuzzSpreadsheet},
    {"report_rtf", FuzzReportRtf},
    {"plot_template", FuzzPlotTemplate},
    {"unc", FuzzUncFile},
    {"dvi", FuzzDefaultVarInfo},
    {"mdi", FuzzDistributableSettings},
    {"mhe", FuzzUserFluid},
    {"idg", FuzzIdealGasFile},
    {"plot_clipboard", FuzzPlotClipboard},
};

static void (*g_selected)(std::span<const std::uint8_t>) = nullptr;

}  // namespace kyv

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  using namespace kyv;
  std::string_view program = *argc > 0 ? (*argv)[0] : "";
  program.remove_prefix(program.rfind('/') + 1);
  constexpr std::string_view kPrefix = "kyv_fuzz_";
  if (program.starts_with(kPrefix)) program.remove_prefix(kPrefix.size());
  for (const FuzzTarget& target : kTargets) {
    if (target.name == program) g_selected = target.run;
  }
  if (g_selected) return 0;
  std::fprintf(stderr, "Run this program as kyv_fuzz_NAME, NAME one of:");
  for (const FuzzTarget& target : kTargets)
    std::fprintf(stderr, " %.*s", static_cast<int>(target.name.size()),
                 target.name.data());
  std::fprintf(stderr, "\n");
  std::exit(2);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  kyv::g_selected(std::span(data, size));
  return 0;
}
