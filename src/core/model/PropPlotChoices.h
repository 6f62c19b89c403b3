// PropPlotChoices.h - the Property Plot dialog's remembered choices, kept
// for the whole run of the program in the settings part of the shared
// area; the PROPPLOT macro statement fills the dialog through them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace kyv {

// Rows of each family of lines held; the dialog shows the first six.
inline constexpr std::size_t kPropPlotRememberedRows = 10;

struct PropPlotChoices {
  // A macro drives the dialog: it selects the entry named
  // PropPlotSubstance instead of the remembered list index.
  bool PropPlotMacroMode = false;
  std::string PropPlotSubstance;  // at most 30 characters
  // The chart: the ordinal of PropertyPlotType (0 T-s ... 6 T-h).
  std::int32_t PropPlotKind = 0;
  // Texts (at most 30 characters) and ticks of the two families' rows,
  // 1-based: index 0 is unused.
  std::array<std::string, kPropPlotRememberedRows + 1> PropPlotValues1;
  std::array<std::string, kPropPlotRememberedRows + 1> PropPlotValues2;
  std::array<bool, kPropPlotRememberedRows + 1> PropPlotOn1{};
  std::array<bool, kPropPlotRememberedRows + 1> PropPlotOn2{};
  // Lines of constant h instead of v or s on the second family.
  bool PropPlotConstantH = false;
  bool PropPlotQualityLines = true;
  // The list entry last plotted; -1 remembers nothing, so the next
  // opening starts from the substance's proposals.
  std::int32_t PropPlotListIndex = -1;
};

}  // namespace kyv
