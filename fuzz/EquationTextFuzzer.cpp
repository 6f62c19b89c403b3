// EquationTextFuzzer.cpp - an equation text as a plain text file gives
// it, compiled without solving (Check/Format): directives, routines,
// blocks, loops and the compile-time solves of one-unknown equations.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "FuzzSupport.h"
#include "app/CalculationCommands.h"
#include "core/model/WindowLinksArea.h"
#include "platform/Cp1252.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  using namespace kyv;
  StartFreshProgram();
  WindowLinks().EquationsText.Text = PlainTextToCp1252(
      std::string_view(reinterpret_cast<const char*>(data), size));
  WindowLinks().EquationsText.Modified = true;
  (void)CheckFormat1Click();
  return 0;
}
