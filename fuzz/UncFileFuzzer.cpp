// UncFileFuzzer.cpp - an uncertainty set-up file (".unc") opened in the
// uncertainty dialog over a compiled document, and the propagation
// request it makes.
#include "FuzzTargets.h"

#include <cstdint>
#include <span>

#include "FuzzSupport.h"
#include "analysis/UncertaintyDlgModel.h"

// Measured and calculated variables, a string and an array for the
// lines to name.
static constexpr char kDocument[] =
    "a = 2\nb = 3\ny = a * b\nn$ = 'name'\nv[1] = a\nv[2] = y + v[1]\n";

void kyv::FuzzUncFile(std::span<const std::uint8_t> bytes) {
  StartFreshProgram();
  CompileFuzzDocument(kDocument);
  const auto file = PutScratchFile("input.unc", bytes);
  UncertaintyDlgModel model(/*table_mode=*/false);
  model.Fill();
  model.OpenUncFile(file);
  model.StoreMeasuredSetup();
  (void)model.Request();
  (void)model.StatementItems(/*names_of_sources=*/true);
}
