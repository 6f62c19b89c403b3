// EquationTextFuzzer.cpp - an equation text as a plain text file gives
// it, compiled without solving (Check/Format): directives, routines,
// blocks, loops and the compile-time solves of one-unknown equations.
#include "FuzzTargets.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "FuzzSupport.h"
#include "app/CalculationCommands.h"
#include "core/model/WindowLinksArea.h"
#include "platform/Cp1252.h"

void kyv::FuzzEquationText(std::span<const std::uint8_t> bytes) {
  StartFreshProgram();
  WindowLinks().EquationsText.Text = PlainTextToCp1252(std::string_view(
      reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  WindowLinks().EquationsText.Modified = true;
  (void)RunCheckFormatCommand();
}
